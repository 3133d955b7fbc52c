// What never reached the instrument is not owed for ever, on the simulated
// instrument and the test's clock: after a silence (an instrument that hears
// nothing, a cable out), or with Device Out on another port, the editor talks to
// the instrument again as soon as it answers. The connection's load then ends
// whole and sends what the user saved meanwhile.

#include "LoadedEditorFixture.h"

#include "library/category_manage.h"
#include "pages/settings/allOther.h"
#include "support/SysexFrame.h"
#include "widgets/CustomComboBox.h"

#include <functional>

using namespace nelvor::test;

namespace
{
constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;

/** The most the record may owe after any silence: a request and a barrier for
    each of the shortest waits in the span after which what is owed was lost. */
constexpr int mostOwedAfterASilence = 2 * OwedAnswers::lostAfter / Waits::versionsReply;

enum class Silence
{
    deaf,    // the ports stay, the instrument hears nothing
    cableOut // the ports are gone, and what was sent on them went nowhere
};

class SilenceTest : public LoadedEditorFixture
{
protected:
    void SetUp() override
    {
        LoadedEditorFixture::SetUp();
        testClock = 0;
        dueAt.clear();
        // The instrument's own traffic keeps the watchdog armed, as on a real
        // connection.
        receive (frame ({ SysexCmdUnlogged, 0x00 }));
    }

    void fallSilent (Silence silence)
    {
        if (silence == Silence::deaf)
            instrument.setSilent (true);
        else
            instrument.vanish();
    }

    void answerAgain (Silence silence)
    {
        if (silence == Silence::deaf)
            instrument.setSilent (false);
        else
            instrument.reappear();
    }

    /** Runs until the editor has loaded the instrument whole since `line` and
        nothing runs, at most `limit` on the test's clock. */
    bool runUntilLoadedWhole (int line, std::int64_t limit = 3 * minute)
    {
        return runFor (limit, [this, line] { return loadedWholeSince (line) && ! main->transferRunning() && ! main->isTimerRunning (TimerLoadAllStart); });
    }

    bool loadedWholeSince (int line) const
    {
        const auto lines = statusLines();
        const int patches = lines.indexOf ("Load all patches OK.", false, line);
        return patches >= 0 && lines.indexOf ("Change patch OK.", false, patches) >= 0;
    }

    void expectMemoryAsOnTheInstrument()
    {
        for (size_t i = 0; i < main->patchMemory.size(); ++i)
            ASSERT_EQ (main->patchMemory[i], model.memory.patches[i] & 0x7F) << "slot " << i / 188;
    }

    void useOutput (int index)
    {
        main->deviceOutCombo->setSelectedItemIndex (index, juce::sendNotificationSync);
        drainMessages();
    }

    void refresh()
    {
        main->buttonClicked (main->refreshButton.get());
        drainMessages();
    }

    /** A GLOBAL save kept while the instrument heard nothing, then the load of
        the connection on which it answers again, which the silence fell in: the
        load has ended, and what its start sent of the save goes once more when
        the start's poll fires. Nothing runs yet. */
    void runUntilTheResend()
    {
        fallSilent (Silence::deaf);
        main->globalPage->setGlobalSetting (2, 5, false);
        post (MsgDumpGlobal);
        runFor (45 * second);
        answerAgain (Silence::deaf);
        ASSERT_TRUE (runFor (3 * minute, [this] { return main->resendingUnanswered; })) << statusLines().joinIntoString (" | ");
        ASSERT_TRUE (main->isTimerRunning (TimerLoadAllStart));
        ASSERT_FALSE (main->transferRunning());
    }
};
} // namespace

// An instrument that hears nothing, or whose cable is out, while the editor goes
// on reconnecting; a GLOBAL save made meanwhile is kept. However long the
// silence, once the instrument answers the connection's load ends whole and sends
// the kept save, and meanwhile the record never owes more than the last span of
// waits sent.
TEST_F (SilenceTest, AfterAnySilenceTheConnectionsLoadEndsWholeAndSendsWhatWasKept)
{
    const struct
    {
        const char* name;
        Silence silence;
        std::int64_t lasting;
    } rows[] = {
        { "deaf for 45 s", Silence::deaf, 45 * second },
        { "deaf for 10 minutes", Silence::deaf, 10 * minute },
        { "deaf for an hour", Silence::deaf, 60 * minute },
        { "the cable out for 45 s", Silence::cableOut, 45 * second },
        { "the cable out for 10 minutes", Silence::cableOut, 10 * minute },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        startAfresh();
        fallSilent (row.silence);
        main->globalPage->setGlobalSetting (2, 5, false);
        post (MsgDumpGlobal);
        int most = 0;
        onFired = [&] (int) { most = std::max (most, main->owedAnswers.getOwedCount()); };
        runFor (row.lasting);
        onFired = [] (int) {};
        EXPECT_TRUE (statusLines().contains ("Kept for the next connection: the GLOBAL settings."));
        EXPECT_LE (most, mostOwedAfterASilence);

        answerAgain (row.silence);
        const int line = statusLines().size();
        ASSERT_TRUE (runUntilLoadedWhole (line)) << statusLines().joinIntoString (" | ", line);
        expectMemoryAsOnTheInstrument();
        EXPECT_EQ (model.memory.global[2] & 0x7F, 5) << statusLines().joinIntoString (" | ", line);
        EXPECT_TRUE (main->saveLedger.isEmpty());
    }
}

// Device Out on a look-alike port while the input still hears the instrument:
// what the user saves there is kept. With Device Out back on the instrument, the
// connection's load sends it, the instrument stores it, and nothing is kept or
// refused as busy any more.
TEST_F (SilenceTest, WhatFailedOnAnotherOutputIsStoredOnceTheOutputIsBack)
{
    const struct
    {
        const char* name;
        std::function<void()> save;
        juce::String kept;
        std::function<bool()> stored;
    } rows[] = {
        { "the categories' Save+Write",
          [this] {
              post (MsgRequestCategories);
              exchange();
              auto& manager = *main->categoryManager;
              post (MsgToggleCategoryManager);
              while (manager.getCategoryCount() < 16)
                  manager.addCategory();
              manager.selectCategory (0);
              manager.categoryData.appendItem (0x305);
              post (MsgRefreshCategoryLists);
              useOutput (0);
              // Not stored, the user tries again, and again.
              for (int attempt = 0; attempt < 3; ++attempt)
              {
                  runFor (minute, [this] { return ! main->transferRunning(); });
                  manager.buttonClicked (&manager.saveWriteButton);
                  drainMessages();
              }
          },
          "Kept for the next connection: 16 categories.",
          [this] { return model.memory.categories[0].refs.back() == 0x305 && model.memory.categories[15].name.isNotEmpty(); } },
        { "a bank saved",
          [this] {
              useOutput (0);
              for (int p = 0; p < 128; ++p)
                  main->patchMemory.slot (1, p)[20] = 99;
              main->patchSelectorPanel->setCurrentPatch (1, 0);
              main->transferScope = TransferScopeBank;
              for (int attempt = 0; attempt < 3; ++attempt)
              {
                  runFor (minute, [this] { return ! main->transferRunning(); });
                  main->savePatchesToDevice();
                  drainMessages();
              }
          },
          "Kept for the next connection: 128 patches.",
          [this] {
              for (int p = 0; p < 128; ++p)
                  if (model.memory.patch (1, p)[20] != 99)
                      return false;
              return true;
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        startAfresh();
        instrument.hearOnlyOn ("Nelvor");
        ownTrafficEvery = 5 * second; // the input still hears the instrument
        row.save();
        runFor (minute, [this] { return ! main->transferRunning(); });
        ASSERT_TRUE (statusLines().contains (row.kept)) << statusLines().joinIntoString (" | ");

        // The user puts Device Out back and presses Refresh.
        useOutput (2);
        const int line = statusLines().size();
        refresh();
        const bool loaded = runUntilLoadedWhole (line);
        const auto after = statusLines().joinIntoString (" | ", line);
        EXPECT_TRUE (loaded) << after;
        EXPECT_TRUE (row.stored());
        EXPECT_TRUE (main->saveLedger.isEmpty());
        EXPECT_FALSE (after.contains ("Nelvor is busy! Try again later.") || after.contains ("Kept for the next connection")) << after;
        if (loaded)
            expectMemoryAsOnTheInstrument();
    }
}

// Connecting to an instrument that answers nothing sends what the load's first
// steps send: six pairs of the versions and device-id requests a second apart,
// then the MACRO request.
TEST_F (SilenceTest, ConnectingToASilentInstrumentSendsSixPairsAndThenTheMacroRequest)
{
    instrument.setSilent (true);
    main->fire (TimerWatchdog); // the ports closed, the reconnection due
    instrument.clearSent();
    main->midiLog->clearLog();
    testClock = 0;
    dueAt.clear();

    // Each message the editor sends, with the moment it went, from the first one.
    juce::StringArray sent;
    std::int64_t first = -1;
    onFired = [&] (int) {
        for (const auto& m : instrument.getSent())
        {
            first = first < 0 ? testClock : first;
            juce::String text ("at " + juce::String (testClock - first) + ":");
            for (size_t i = 6; i + 1 < m.size(); ++i)
                text << juce::String::formatted (" %02X", m[i]);
            sent.add (text);
        }
        instrument.clearSent();
    };
    runFor (20 * second, [&] { return sent.size() > 0 && sent[sent.size() - 1].endsWith ("03 12 15"); });

    juce::StringArray expected;
    for (int pair = 0; pair <= MainContentComponent::loadRetries; ++pair)
    {
        expected.add ("at " + juce::String (pair * second) + ": 00 00");
        expected.add ("at " + juce::String (pair * second) + ": 74 01 00");
    }
    expected.add ("at " + juce::String ((MainContentComponent::loadRetries + 1) * second) + ": 03 12 15");
    EXPECT_EQ (sent, expected);

    const auto lines = statusLines();
    const int ignore = lines.indexOf ("Load version fail! Ignore");
    EXPECT_GE (ignore, 0);
    EXPECT_EQ (lines.indexOf ("Load version fail! Retry...", false, ignore), -1);
    EXPECT_EQ (countOf ("Load version fail! Retry..."), MainContentComponent::loadRetries);
}

// The instrument hears nothing while a connection's load asks for the versions,
// then answers again: the load goes on and ends. A later load's versions reply is
// taken for one of those unanswered requests; its barrier's reply then shows its
// own request answered or lost, and the load goes on without a time-out.
TEST_F (SilenceTest, ALoadWhoseBarrierHasAnsweredWaitsForNoTimeOut)
{
    instrument.setSilent (true);
    refresh();
    runFor (minute, [this] { return main->macroLoadActive != 0; });
    instrument.setSilent (false);
    ASSERT_TRUE (runUntilLoadedWhole (0));
    ASSERT_TRUE (statusLines().contains ("Load version fail! Ignore"));

    main->midiLog->clearLog();
    refresh();
    main->fire (TimerReconnect);
    drainMessages();
    main->fire (TimerLoadAllStart);
    exchange();
    EXPECT_TRUE (loadedWholeSince (0)) << statusLines().joinIntoString (" | ");
    EXPECT_FALSE (statusLines().contains ("Load version fail! Retry..."));
}

// The instrument's ports vanish and come back 30 s later, in every order of
// "Refresh", the watchdog and the vanishing, among them "Refresh" just as a
// reconnection's load is about to start. Once the ports are back the editor
// reconnects by itself and loads the instrument whole.
TEST_F (SilenceTest, InEveryOrderOfRefreshTheWatchdogAndVanishingPortsTheEditorReconnectsByItself)
{
    const auto watchdog = [this] {
        main->fire (TimerWatchdog);
        drainMessages();
    };
    // The watchdog said the instrument was lost; it is back, and the
    // reconnection's load is about to start.
    const auto reconnectedAfterTheWatchdog = [this, watchdog] {
        instrument.vanish();
        watchdog();
        ASSERT_TRUE (statusLines().contains ("Device lost, try to connect again..."));
        instrument.reappear();
        main->fire (TimerConnect);
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        ASSERT_TRUE (main->isTimerRunning (TimerLoadAllStart));
    };
    const struct
    {
        const char* name;
        std::function<void()> lose;
    } orders[] = {
        { "Refresh as the reconnection's load is about to start, the ports vanishing then",
          [&] {
              reconnectedAfterTheWatchdog();
              refresh();
              instrument.vanish();
          } },
        { "the ports vanishing as the reconnection's load is about to start, then Refresh",
          [&] {
              reconnectedAfterTheWatchdog();
              instrument.vanish();
              refresh();
          } },
        { "Refresh, then the ports vanishing", [&] {
             refresh();
             instrument.vanish();
         } },
        { "the ports vanishing, then Refresh", [&] {
             instrument.vanish();
             refresh();
         } },
        { "the ports vanishing, the watchdog, then Refresh", [&] {
             instrument.vanish();
             watchdog();
             refresh();
         } },
        { "the ports vanishing, Refresh, then the watchdog", [&] {
             instrument.vanish();
             refresh();
             watchdog();
         } },
    };

    for (const auto& order : orders)
    {
        SCOPED_TRACE (order.name);
        startAfresh();
        order.lose();
        runFor (30 * second);
        instrument.reappear();
        const int line = statusLines().size();
        ASSERT_TRUE (runUntilLoadedWhole (line, minute)) << statusLines().joinIntoString (" | ");
        expectMemoryAsOnTheInstrument();
    }
}

// After a connection's load that a silence fell in, what the instrument did not
// answer of the user's saves goes once more, and no load follows. A patch saved
// to the editor alone just before it goes is not read back over, and no line
// says it would be. What the instrument refuses of it is said kept once.
TEST_F (SilenceTest, NoLoadFollowsTheResendAfterAConnectionsLoad)
{
    for (const bool refused : { false, true })
    {
        SCOPED_TRACE (refused ? "the resend refused" : "the resend stored");
        startAfresh();
        runUntilTheResend();
        if (refused)
            model.refuseNext (RequestKind::GlobalDump, InstrumentModel::always);
        const int saved = (model.memory.patch (0, 3)[20] + 1) & 0x7F;
        main->editBuffer[20] = saved;
        const int line = statusLines().size();
        post (MsgOpenSavePatchDialog);
        post (MsgTransferExecute, TransferModeSavePatch, TransferScopeEditorOnly, 0x0003);
        ASSERT_EQ (main->patchMemory.slot (0, 3)[20], saved);

        EXPECT_TRUE (runFor (minute, [this] { return ! main->transferRunning() && ! main->isTimerRunning (TimerLoadAllStart); }));
        auto lines = statusLines();
        lines.removeRange (0, line);
        const auto after = lines.joinIntoString (" | ");
        EXPECT_FALSE (after.contains ("to the editor only")) << after;
        EXPECT_FALSE (after.contains ("Load all start")) << after;
        EXPECT_EQ (main->patchMemory.slot (0, 3)[20], saved);
        EXPECT_EQ (countOf (lines, "Kept for the next connection: the GLOBAL settings."), refused ? 1 : 0) << after;
        EXPECT_EQ ((model.memory.global[2] & 0x7F) == 5, ! refused);
        EXPECT_EQ (main->saveLedger.keeps ({ SaveLedger::Kind::global, 0 }), refused);
    }
}

// The watchdog cuts that resend: the next connection's load sends what is still
// kept and then reads the instrument whole, as every connection's load does.
TEST_F (SilenceTest, AResendCutByTheWatchdogLeavesTheNextConnectionAWholeLoad)
{
    runUntilTheResend();
    main->fire (TimerLoadAllStart);
    ASSERT_TRUE (main->transferRunning());
    main->fire (TimerWatchdog);
    ASSERT_TRUE (statusLines().contains ("Device lost, try to connect again..."));

    // The instrument's own traffic keeps the watchdog from connecting again.
    ownTrafficEvery = 5 * second;
    const int line = statusLines().size();
    ASSERT_TRUE (runUntilLoadedWhole (line)) << statusLines().joinIntoString (" | ", line);
    expectMemoryAsOnTheInstrument();
    EXPECT_EQ (model.memory.global[2] & 0x7F, 5);
    EXPECT_TRUE (main->saveLedger.isEmpty());
}
