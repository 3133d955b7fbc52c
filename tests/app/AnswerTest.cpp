// Every answer of the instrument goes to what it answers, on the simulated
// instrument: a refused load request is the load's, never a dump's; every copy of
// a save owes its answer and a save sent again carries what the editor holds now;
// no "OK" is said for what the instrument does not hold; and category changes the
// instrument refused stay the user's.

#include "LoadedEditorFixture.h"

#include "library/category_manage.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"

#include <functional>

using namespace nelvor::test;

namespace
{
class AnswerTest : public LoadedEditorFixture
{
protected:
    /** Hands the held replies over one at a time; at each "OK" line of `okText`
        that appears, records whether the instrument held what was saved. */
    void exchangeWatchingOk (const juce::String& okText, const std::function<bool()>& instrumentHoldsIt)
    {
        int seen = statusLines().strings.indexOf (okText) >= 0 ? countOf (okText) : 0;
        exchangeUntil ([&] {
            const int now = countOf (okText);
            for (; seen < now; ++seen)
                okWhileNotHeld += instrumentHoldsIt() ? 0 : 1;
            return false;
        });
    }

    /** Fires the wait of the settings saves and lets what follows run. */
    void settingsWaitRunsOut (int globalHeld)
    {
        main->fire (TimerSettingsDump);
        exchangeWatchingOk ("Dump Global OK.", [this, globalHeld] { return (model.memory.global[2] & 0x7F) == globalHeld; });
    }

    /** GLOBAL setting 2 set to 5 and saved, the save's message lost on its way;
        then up to `waits` of the saves' waits run out, each "OK" watched. */
    void saveFiveWithItsDumpLost (int waits)
    {
        main->globalPage->setGlobalSetting (2, 5, false);
        model.dropOn (RequestKind::GlobalDump);
        post (MsgDumpGlobal);
        exchangeWatchingOk ("Dump Global OK.", [this] { return (model.memory.global[2] & 0x7F) == 5; });
        for (int i = 0; i < waits && main->isTimerRunning (TimerSettingsDump); ++i)
            settingsWaitRunsOut (5);
    }

    /** An earlier save's answer lost, then GLOBAL setting 2 set to 3 and saved:
        that save's answer is taken for the earlier one's, so when its wait runs
        out it settles and goes once more. */
    void saveThreeAfterALostAnswer()
    {
        model.dropOn (RequestKind::GlobalDump);
        post (MsgDumpGlobal);
        exchange();
        main->fire (TimerSettingsDump);
        main->globalPage->setGlobalSetting (2, 3, false);
        post (MsgDumpGlobal);
        exchange();
    }

    /** The watchdog cuts what runs; the next connection is made, its load held
        back: the user is quicker than the load. What the instrument owes stays
        queued, and comes on the ports opened again. */
    void reconnectWithoutItsLoad()
    {
        main->fire (TimerWatchdog);
        main->fire (TimerConnect);
        main->stopTimer (TimerLoadAllStart);
        main->midiLog->clearLog();
    }

    /** A connection's load, run until it asks for the initial and the current
        patch: their replies wait, not handed over yet. */
    void loadUntilItsLastTwoRequests()
    {
        main->fire (TimerWatchdog);
        main->fire (TimerConnect);
        main->fire (TimerLoadAllStart);
        ASSERT_TRUE (exchangeUntil ([this] { return main->initPatchAwaited != 0 && main->currentPatchAwaited != 0; }));
    }

    void expectSlotsAsOnTheInstrument (int first, int count)
    {
        for (int slot = first; slot < first + count; ++slot)
            for (int i = 0; i < MainContentComponent::numPatchParams; ++i)
                ASSERT_EQ (main->patchMemory.slot (slot / 128, slot % 128)[i],
                           model.memory.patch (slot / 128, slot % 128)[i])
                    << "slot " << slot << " value " << i;
    }

    void TearDown() override
    {
        LoadedEditorFixture::TearDown();
        okWhileNotHeld = 0;
    }

    int okWhileNotHeld = 0; // "OK" lines logged while the instrument did not hold what was saved
};
} // namespace

// A refused GLOBAL load request has the bytes of a refused GLOBAL save: while the
// load waits, it is the load's. A save whose answer came late, a refused load,
// then a second save lost on the way while the late answer arrives: neither the
// refusal nor the late answer closes the second save.
TEST_F (AnswerTest, ARefusedLoadRequestIsTheLoadsNeverASavesAnswer)
{
    main->globalPage->setGlobalSetting (2, 3, false);
    model.delayOn (RequestKind::GlobalDump); // stored, its answer held until the next save
    post (MsgDumpGlobal);
    exchange();
    main->fire (TimerSettingsDump);
    ASSERT_EQ (statusLines(), juce::StringArray ("Dump Global fail.", "Kept for the next connection: the GLOBAL settings."));

    main->midiLog->clearLog();
    model.refuseOn (RequestKind::Global);
    post (MsgRequestGlobal);
    runFiring ({ TimerMidiCc, TimerGlobal });
    EXPECT_EQ (model.requestCount (RequestKind::Global), 2) << "asked again once";
    EXPECT_EQ (countOf ("Dump Global fail."), 0) << "no save ran";
    EXPECT_EQ (countOf ("Load Global data OK."), 1);
    EXPECT_EQ (main->globalPage->getGlobalSetting (2), 3);

    main->midiLog->clearLog();
    saveFiveWithItsDumpLost (6);

    EXPECT_EQ (okWhileNotHeld, 0);
    EXPECT_FALSE (main->transferRunning());
    EXPECT_EQ (main->globalPage->getGlobalSetting (2), 5);
    EXPECT_TRUE ((model.memory.global[2] & 0x7F) == 5 || statusLines().contains ("Dump Global fail."))
        << "the instrument holds 5, or a line says it does not";
}

// A save's answer that comes after its wait, once a later save of the block has
// also ended unstored and is kept for the next connection, says no "OK": it would
// read as the kept save's. The kept save goes at the next connection.
TEST_F (AnswerTest, ALateAnswerSaysNoOkOverAKeptLaterSave)
{
    const auto runOutTheSave = [this] {
        for (int i = 0; i < 20 && main->isTimerRunning (TimerSettingsDump); ++i)
            main->fire (TimerSettingsDump); // nothing handed over
    };
    main->globalPage->setGlobalSetting (2, 3, false);
    post (MsgDumpGlobal);
    runOutTheSave();
    main->globalPage->setGlobalSetting (2, 5, false);
    model.dropOn (RequestKind::GlobalDump);
    post (MsgDumpGlobal);
    runOutTheSave();
    ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::global, 0 }));

    main->midiLog->clearLog();
    exchange();
    EXPECT_EQ (countOf ("Dump Global OK."), 0) << statusLines().joinIntoString (" | ");
    EXPECT_EQ (model.memory.global[2] & 0x7F, 3);

    reconnectWithoutItsLoad();
    main->fire (TimerLoadAllStart);
    runFiring ({ TimerSettingsDump });
    EXPECT_EQ (model.memory.global[2] & 0x7F, 5);
    EXPECT_TRUE (statusLines().contains ("Dump Global OK."));
}

// The same with a patch: a save the watchdog cut while its answer was late, a
// refused one-patch load, then a second save lost on the way.
TEST_F (AnswerTest, ARefusedPatchRequestIsTheLoadsNeverADumpsAnswer)
{
    const auto holdsEdit = [this] (int v) { return [this, v] { return model.memory.patch (0, 0)[20] == v; }; };
    main->editBuffer[20] = (model.memory.patch (0, 0)[20] + 1) & 0x7F;
    const int first = main->editBuffer[20];
    model.delayOn (RequestKind::PatchDump);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    exchange();
    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    main->stopTimer (TimerLoadAllStart); // the user is quicker than the load
    main->midiLog->clearLog();

    model.refuseOn (RequestKind::Patch);
    const int requestsBefore = model.requestCount (RequestKind::Patch);
    post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0);
    runFiring ({ TimerPatches });
    EXPECT_EQ (model.requestCount (RequestKind::Patch) - requestsBefore, 2) << "asked again once";
    EXPECT_EQ (countOf ("Dump patch fail!"), 0) << "no dump ran";
    EXPECT_EQ (countOf ("Load patch OK."), 1);

    main->editBuffer[20] = (first + 1) & 0x7F;
    const int second = main->editBuffer[20];
    model.dropOn (RequestKind::PatchDump);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    exchangeWatchingOk ("Dump patch OK.", holdsEdit (second));
    for (int i = 0; i < 8 && main->isTimerRunning (TimerPatchDump); ++i)
    {
        main->fire (TimerPatchDump);
        exchangeWatchingOk ("Dump patch OK.", holdsEdit (second));
    }
    EXPECT_EQ (okWhileNotHeld, 0);
    EXPECT_FALSE (main->transferRunning());
}

TEST_F (AnswerTest, ARefusedCategoryRequestIsTheLoadsAndSaysNoDumpFailed)
{
    model.refuseOn (RequestKind::Category);
    post (MsgRequestCategories);
    runFiring ({ TimerCategory });
    EXPECT_EQ (model.requestCount (RequestKind::Category), 4) << "categories 0, 1 and the absent 2, one asked again";
    EXPECT_EQ (countOf ("Dump CATEGORY fail."), 0);
    EXPECT_EQ (countOf ("Load CATEGORY OK!"), 1);
    EXPECT_EQ (main->categoryManager->getCategoryCount(), 2);
}

// Answers late past several waits, and a later save lost: every copy that went
// out owes its answer, so none of them is taken for the lost save's.
TEST_F (AnswerTest, EveryCopyOfASaveOwesItsAnswer)
{
    main->globalPage->setGlobalSetting (2, 3, false);
    post (MsgDumpGlobal);
    main->fire (TimerSettingsDump); // its answer late: not handed over yet
    main->globalPage->setGlobalSetting (2, 4, false);
    post (MsgDumpGlobal);
    main->fire (TimerSettingsDump);
    main->fire (TimerSettingsDump);

    saveFiveWithItsDumpLost (8);

    EXPECT_EQ (okWhileNotHeld, 0);
    EXPECT_FALSE (main->transferRunning());
}

// A save sent once more goes as the page holds it then: a value the page sent at
// once after the save is not undone by it.
TEST_F (AnswerTest, ASaveSentAgainCarriesWhatThePageHoldsNow)
{
    saveThreeAfterALostAnswer();
    main->globalPage->setGlobalSetting (2, 5, false);
    post (MsgSetGlobalParam, 2, 5);
    exchange();
    main->midiLog->clearLog();
    for (int i = 0; i < 6 && main->isTimerRunning (TimerSettingsDump); ++i)
        settingsWaitRunsOut (5);

    EXPECT_EQ (okWhileNotHeld, 0);
    EXPECT_EQ (model.memory.global[2] & 0x7F, 5);
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump Global OK."));
}

// A save sent once more and then acknowledged is stored: nothing of it is kept,
// and the next connection does not send it again over what the instrument holds
// by then (here changed on its own panel).
TEST_F (AnswerTest, ASaveSentAgainAndAcknowledgedIsNotSentAgainAtTheNextConnection)
{
    saveThreeAfterALostAnswer();
    main->globalPage->setGlobalSetting (2, 5, false);
    post (MsgSetGlobalParam, 2, 5);
    exchange();
    for (int i = 0; i < 6 && main->isTimerRunning (TimerSettingsDump); ++i)
        settingsWaitRunsOut (5);
    ASSERT_FALSE (main->transferRunning());
    ASSERT_EQ (model.memory.global[2] & 0x7F, 5);

    model.memory.global[2] = 7;
    model.clearRequestLog();
    main->midiLog->clearLog();
    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    runFiring (withTheLoad ({ TimerSettingsDump }), 400);
    ASSERT_TRUE (statusLines().contains ("Load all patches OK.")) << statusLines().joinIntoString (" | ");
    EXPECT_EQ (model.requestCount (RequestKind::GlobalDump), 0);
    EXPECT_EQ (model.memory.global[2] & 0x7F, 7);
    EXPECT_EQ (main->globalPage->getGlobalSetting (2), 7);
}

// A copy counts as owed only when it went out: with the output closed the save's
// dump starts, sends nothing and gives up owing nothing, so the next save's
// acknowledgement is its own.
TEST_F (AnswerTest, APatchThatDidNotGoOutOwesNoAnswer)
{
    main->midiOutput.reset();
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    ASSERT_NE (main->patchDumpActive, 0) << "the dump started";
    EXPECT_EQ (main->patchDumpAnswers.getOwed(), 0);
    runFiring ({ TimerPatchDump });
    ASSERT_EQ (main->patchDumpActive, 0) << "the dump gave up";

    post (MsgOpenOutputDevice);
    ASSERT_NE (main->midiOutput, nullptr);
    main->midiLog->clearLog();
    const int saved = (model.memory.patch (0, 0)[20] + 1) & 0x7F;
    main->patchMemory[20] = saved;
    main->selectPatch (0, 0);
    exchange();
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    EXPECT_EQ (runFiring ({ TimerPatchDump }), 0) << "no wait runs out";
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump patch OK."));
    EXPECT_EQ (model.memory.patch (0, 0)[20], saved);
}

// A settled save that cannot go again (the output closed before the barrier's
// reply) owes no answer: the next save's acknowledgement is its own.
TEST_F (AnswerTest, ASettledSaveThatDidNotGoAgainOwesNoAnswer)
{
    saveThreeAfterALostAnswer();
    main->fire (TimerSettingsDump); // settles: a barrier goes out
    main->midiOutput.reset();
    exchange();
    main->fire (TimerSettingsDump);
    ASSERT_FALSE (main->transferRunning());
    EXPECT_EQ (statusLines().strings.getLast(), "Kept for the next connection: the GLOBAL settings.");

    post (MsgOpenOutputDevice);
    ASSERT_NE (main->midiOutput, nullptr);
    main->midiLog->clearLog();
    main->globalPage->setGlobalSetting (2, 6, false);
    post (MsgDumpGlobal);
    exchange();
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump Global OK."));
    EXPECT_EQ (model.memory.global[2] & 0x7F, 6);
    EXPECT_FALSE (main->transferRunning());
}

// A spell of lost replies leaves barriers owed whose replies never come: each
// would take the reply of a barrier sent later. Once the instrument answers
// again, a save is stored within one wait, not given up because of them.
TEST_F (AnswerTest, BarriersWhoseRepliesWereLostDoNotCostALaterSaveItsWaits)
{
    model.silentFor (RequestKind::DeviceId);
    saveThreeAfterALostAnswer();
    for (int i = 0; i < 20 && main->isTimerRunning (TimerSettingsDump); ++i)
    {
        main->fire (TimerSettingsDump);
        exchange();
    }
    ASSERT_FALSE (main->transferRunning());
    ASSERT_GE (model.requestCount (RequestKind::DeviceId), 3);
    ASSERT_GT (main->owedAnswers.getBarriersAwaited(), 1);

    model.clearFaults();
    main->midiLog->clearLog();
    main->globalPage->setGlobalSetting (2, 6, false);
    post (MsgDumpGlobal);
    exchangeWatchingOk ("Dump Global OK.", [this] { return (model.memory.global[2] & 0x7F) == 6; });
    int waits = 0;
    for (; waits < 20 && main->isTimerRunning (TimerSettingsDump); ++waits)
        settingsWaitRunsOut (6);

    EXPECT_LE (waits, 1);
    EXPECT_EQ (okWhileNotHeld, 0);
    EXPECT_EQ (model.memory.global[2] & 0x7F, 6);
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump Global OK."));
    EXPECT_TRUE (main->saveLedger.isEmpty());
}

// Category changes the instrument refused, or that found no instrument, stay the
// user's: they go at the next load of a connection before the categories are read
// back, and when the instrument refuses them again they are kept, shown as the
// user saved them, for the connection after.
TEST_F (AnswerTest, CategoryChangesTheInstrumentDidNotStoreStayTheUsers)
{
    post (MsgRequestCategories);
    exchange();
    auto& manager = *main->categoryManager;
    const auto everyWait = withTheLoad ({ TimerCategoryDump });
    const auto loadOfAConnection = [&] {
        main->fire (TimerReconnect);
        drainMessages();
        runFiring (everyWait, 100);
    };

    // Left while offline: kept, then sent before the load reads them back.
    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    main->midiLog->clearLog();
    changeCategory (0, 0x305);
    EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is not connected!", "Kept for the next connection: 1 category."));
    loadOfAConnection();
    EXPECT_EQ (model.memory.categories[0].refs, (std::vector<int> { 0x000, 0x109, 0x305 }));
    EXPECT_EQ (manager.getCategoryRefs (0)[2], 0x305);
    EXPECT_TRUE (main->saveLedger.isEmpty());

    // Refused at the load's start, and the load fails before it reads them back;
    // then refused again at the next load, which reads the instrument back: the
    // manager shows the user's, which are kept for the connection after.
    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    changeCategory (1, 0x207);
    model.clearFaults();
    model.refuseNext (RequestKind::CategoryDump, 100);
    model.silentFor (RequestKind::Macro);
    main->midiLog->clearLog();
    loadOfAConnection();
    ASSERT_TRUE (statusLines().contains ("Kept for the next connection: 1 category."));
    ASSERT_TRUE (statusLines().contains ("Load all fail!"));
    ASSERT_EQ (manager.getCategoryRefs (1)[model.memory.categories[1].refs.size()], 0x207);

    model.clearFaults();
    model.refuseNext (RequestKind::CategoryDump, 100);
    main->fire (TimerWatchdog);
    main->midiLog->clearLog();
    main->fire (TimerConnect);
    runFiring (everyWait, 100);
    EXPECT_TRUE (statusLines().contains ("Kept for the next connection: 1 category."));
    EXPECT_TRUE (statusLines().contains ("Load CATEGORY OK!"));
    EXPECT_NE (model.memory.categories[1].refs.back(), 0x207);
    ASSERT_EQ (manager.getCategoryRefs (1)[model.memory.categories[1].refs.size()], 0x207) << "the user's, not the instrument's";

    // The next "Exit" sends what changed since; the next connection what is kept.
    model.clearFaults();
    main->midiLog->clearLog();
    changeCategory (0, 0x306);
    exchange();
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump CATEGORY OK."));
    EXPECT_EQ (model.memory.categories[0].refs.back(), 0x306);
    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    runFiring (everyWait, 100);
    EXPECT_EQ (model.memory.categories[1].refs.back(), 0x207);
    EXPECT_TRUE (main->saveLedger.isEmpty());
}

// The load of a connection ends by asking for the initial and the current patch.
// Their replies, later than their wait, still come in the order asked: they are
// used up by the requests that asked for them, whatever the user starts next.
// None is stored in a slot asked for later, or taken for the patch chosen on the
// instrument over the user's edit.
TEST_F (AnswerTest, RepliesLaterThanTheEndOfAConnectionsLoadLandNowhereElse)
{
    model.memory.currentPatch = 1; // A002 is chosen on the instrument
    const int edited = (model.memory.patch (0, 1)[20] + 5) & 0x7F;

    struct Road
    {
        const char* name;
        std::function<void()> next;
        const char* okText;
        int firstSlot, slots; // as on the instrument after the OK
    };
    const Road roads[] = {
        { "a bank loaded", [this] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0); }, "Load bank patches OK.", 0, 128 },
        { "all patches loaded", [this] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeAll, 0); }, "Load all patches OK.", 0, 512 },
        { "a patch loaded", [this] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0); }, "Load patch OK.", 0, 1 },
        { "the user's edit of A002 saved with its bank",
          [this, edited] {
              selector().setCurrentPatch (0, 1);
              post (MsgSelectPatch, 0, 1);
              post (MsgSetPatchParam, 20, edited, 0);
              post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
          },
          "Dump bank patches OK.", 0, 128 },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        loadUntilItsLastTwoRequests();
        main->fire (TimerPatches); // their wait runs out
        ASSERT_EQ (statusLines().strings.getLast(), "Load current patch fail!");
        main->midiLog->clearLog();

        road.next();
        runFiring ({ TimerPatches, TimerPatchDump });

        const auto lines = statusLines();
        EXPECT_TRUE (lines.contains (road.okText)) << lines.joinIntoString (" | ");
        EXPECT_FALSE (lines.contains ("Change patch OK."));
        EXPECT_FALSE (lines.contains ("Load init patch OK."));
        EXPECT_FALSE (main->transferRunning());
        expectSlotsAsOnTheInstrument (road.firstSlot, road.slots);
    }

    // The save: the instrument and the editor hold the user's A002.
    EXPECT_EQ (model.memory.patch (0, 1)[20], edited);
    EXPECT_EQ (main->editBuffer[20], edited);
}

// A reconnection stops the connection's load while its request of a block is
// owed, its reply late; meanwhile the user changes a value of that block, sent at
// once. The late reply answers the request of the load that ended: it is read into
// no page and says no "OK". The new load, still at its versions step, reads the
// instrument's values when it asks for them itself.
TEST_F (AnswerTest, TheReplyToALoadAReconnectionStoppedIsReadNowhere)
{
    struct Road
    {
        const char* name;
        int MainContentState::*step;
        const char* okText;
        std::function<void()> change; // sent at once; the instrument takes it
        std::function<int()> shown;
        int changed;
    };
    const Road roads[] = {
        { "MACRO", &MainContentState::macroLoadActive, "Load MACRO OK.",
          [this] {
              main->macroPage->setMacroSetting (2, 46);
              post (MsgSetMacroParam, 2, 46);
              model.memory.macro[2] = 46;
          },
          [this] { return main->macroPage->getMacroSetting (2); }, 46 },
        { "GLOBAL", &MainContentState::globalLoadActive, "Load Global data OK.",
          [this] {
              main->globalPage->setGlobalSetting (2, 6, false);
              post (MsgSetGlobalParam, 2, 6);
              model.memory.global[2] = 6;
          },
          [this] { return main->globalPage->getGlobalSetting (2); }, 6 },
        { "MIDI CC", &MainContentState::midiCcLoadActive, "Load MIDI CC OK.",
          [this] {
              main->globalPage->setCcSlotFromNumber (0, 50);
              post (MsgSetMidiCcSlot, 0, 50);
              model.memory.midiCc[0] = 50;
          },
          [this] {
              int numbers[16];
              main->getMidiCcNumbers (numbers);
              return numbers[0];
          },
          50 },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        main->fire (TimerWatchdog);
        main->fire (TimerConnect);
        main->fire (TimerLoadAllStart);
        ASSERT_TRUE (exchangeUntil ([&] { return main.get()->*(road.step) != 0; }));
        road.change();

        main->fire (TimerWatchdog);
        main->fire (TimerConnect);
        main->fire (TimerLoadAllStart);
        main->midiLog->clearLog();
        ASSERT_TRUE (exchangeUntil ([this] { return main->versionsRequested == 0; }));
        EXPECT_EQ (road.shown(), road.changed);
        EXPECT_FALSE (statusLines().contains (road.okText));

        runFiring (loadTimers);
        EXPECT_EQ (countOf (road.okText), 1);
        EXPECT_EQ (road.shown(), road.changed);
    }
}

// The HARDWARE values come after the last touch curve. A reconnection stops a
// HARDWARE load whose last curve is late, and the user changes a value at once
// and loads HARDWARE again before those values come: they answer the ended
// request. The new load, still waiting for its curves, neither shows them nor
// ends on them; it reads the instrument's values after its own last curve.
TEST_F (AnswerTest, TheHardwareValuesOfAStoppedLoadDoNotEndALaterOne)
{
    post (MsgRequestHardware);
    ASSERT_TRUE (exchangeUntil ([this] { return main->touchCurveLoadIndex == 5; }));
    main->expertPage->setExpertSetting (7, 0, 77);
    post (MsgSetHardwareParam, 7, 77);
    model.memory.hardware[7] = 77;

    reconnectWithoutItsLoad();
    post (MsgRequestHardware);
    ASSERT_TRUE (exchangeUntil ([this] { return main->touchCurveLoadIndex > 0 || main->hardwareLoadActive == 0; }));
    EXPECT_NE (main->hardwareLoadActive, 0);
    EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 77);
    EXPECT_FALSE (statusLines().contains ("Load HARDWARE OK."));

    runFiring (loadTimers);
    EXPECT_EQ (statusLines(), juce::StringArray ("Load HARDWARE OK."));
    EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 77);
}

// A load cut by the watchdog while the instrument's refusal of its request is
// on its way: after the reconnection that refusal is used up by the request it
// refuses, never taken for the answer of a save made since.
TEST_F (AnswerTest, TheRefusalOfALoadThatEndedAnswersNoSave)
{
    struct Road
    {
        const char* name;
        std::function<void()> load, save;
        const char* okText;
        std::function<bool()> instrumentHoldsIt;
    };
    const Road roads[] = {
        // GLOBAL saved twice (3, then 5), the second message lost.
        { "GLOBAL",
          [this] {
              model.refuseOn (RequestKind::Global);
              post (MsgRequestGlobal);
          },
          [this] {
              main->globalPage->setGlobalSetting (2, 3, false);
              post (MsgDumpGlobal);
              main->globalPage->setGlobalSetting (2, 5, false);
              model.dropOn (RequestKind::GlobalDump);
              post (MsgDumpGlobal);
          },
          "Dump Global OK.", [this] { return (model.memory.global[2] & 0x7F) == 5; } },
        // A bank saved: the refusal of a patch request is the long form, as a
        // refused patch of a bank's dump would be.
        { "a patch",
          [this] {
              model.setPatchAnswers (false, false);
              model.refuseOn (RequestKind::Patch);
              post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0);
          },
          [this] {
              for (int p = 0; p < 128; ++p)
                  main->patchMemory.slot (0, p)[30] = 99;
              main->editBuffer[30] = 99;
              post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
          },
          "Dump bank patches OK.", [this] { return model.memory.patch (0, 0)[30] == 99 && model.memory.patch (0, 127)[30] == 99; } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        road.load(); // its replies wait, not handed over
        reconnectWithoutItsLoad();
        road.save();
        exchangeWatchingOk (road.okText, road.instrumentHoldsIt);
        for (int i = 0; i < 12 && main->transferRunning(); ++i)
        {
            for (int timer : { TimerSettingsDump, TimerPatchDump })
                if (main->isTimerRunning (timer))
                    main->fire (timer);
            exchangeWatchingOk (road.okText, road.instrumentHoldsIt);
        }

        EXPECT_EQ (okWhileNotHeld, 0);
        EXPECT_FALSE (main->transferRunning());
        EXPECT_TRUE (road.instrumentHoldsIt()) << statusLines().joinIntoString (" | ");
        EXPECT_TRUE (statusLines().contains (road.okText));
    }
}

// Two one-patch loads cut by the watchdog while their replies are on their way:
// the first one's reply late, refused or damaged. Each answer is used up by the
// request it answers, and the bank load after them finds every patch in its slot.
TEST_F (AnswerTest, TheRepliesOfTwoCutLoadsLandInNoSlotOfALaterLoad)
{
    const std::function<void()> firstReplies[] = {
        [] {},
        [this] { model.refuseOn (RequestKind::Patch); },
        [this] { model.corruptOn (RequestKind::Patch); },
    };
    const char* names[] = { "late", "refused", "damaged" };

    for (size_t i = 0; i < std::size (firstReplies); ++i)
    {
        SCOPED_TRACE (names[i]);
        startAfresh();
        firstReplies[i]();
        for (int patch : { 4, 5 })
        {
            selector().setCurrentPatch (0, patch);
            post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0);
            reconnectWithoutItsLoad();
        }

        // The instrument's bank A changes, so that each slot shows what it got.
        for (int p = 0; p < 128; ++p)
            model.memory.patch (0, p)[100] = (model.memory.patch (0, p)[100] + 1) & 0x7F;
        post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0);
        EXPECT_EQ (runFiring ({ TimerPatches }), 0) << "no wait runs out";

        EXPECT_EQ (statusLines().strings.getLast(), "Load bank patches OK.");
        expectSlotsAsOnTheInstrument (0, 128);
    }
}

// A patch dump refused in the block form (7F 00 01) ends with its line, and the
// refusal answers its copy: the next save is answered at once, and needs no wait
// or barrier.
TEST_F (AnswerTest, ABlockFormRefusalAnswersThePatchItRefused)
{
    model.setPatchAnswers (false, false);
    model.refuseOn (RequestKind::PatchDump);
    main->editBuffer[30] = 99;
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    exchange();
    ASSERT_EQ (statusLines(), juce::StringArray ("Dump patch fail!", "Kept for the next connection: 1 patch."));
    ASSERT_FALSE (main->transferRunning());

    main->midiLog->clearLog();
    instrument.clearSent();
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    exchange();
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump patch OK."));
    EXPECT_FALSE (main->transferRunning());
    EXPECT_EQ (model.memory.patch (0, 0)[30], 99);
    EXPECT_EQ (model.requestCount (RequestKind::DeviceId), 0);
}
