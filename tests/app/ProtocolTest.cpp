#include "support/MainComponentFixture.h"
#include "support/FileSizeLimit.h"
#include "support/InstrumentModel.h"
#include "support/SysexFrame.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabMacro.h"
#include "widgets/MidiEventLog.h"

#include <functional>

using namespace nelvor::test;

namespace
{
/** A patch-saved report of the instrument for (bank, patch) with the given name. */
Bytes patchSaved (int bank, int patch, const char* name, bool goodChecksum = true)
{
    Bytes m (200, 0);
    const juce::uint8 head[] = { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x06, 0x01, 0x00, 0x00 };
    std::copy (std::begin (head), std::end (head), m.begin());
    for (int i = 0; i < 188; ++i)
        m[(size_t) (10 + i)] = (juce::uint8) (i % 100);
    m[12] = (juce::uint8) bank;
    m[13] = (juce::uint8) patch;
    const auto length = std::strlen (name);
    for (size_t i = 0; i < 10; ++i)
        m[10 + 178 + i] = (juce::uint8) (i < length ? name[i] : ' ');
    int sum = 0x06 + 0x01;
    for (int i = 10; i <= 197; ++i)
        sum += m[(size_t) i];
    m[198] = (juce::uint8) ((sum + (goodChecksum ? 0 : 1)) & 0x7F);
    m[199] = 0xF7;
    return m;
}
} // namespace

class ProtocolTest : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        build();
        connect();
        main->stopTimer (TimerLoadAllStart);
    }

    /** Whether a status line with this text was logged at or after row `from`. */
    bool loggedSince (int from, const juce::String& text) const
    {
        for (int i = from; i < main->midiLog->getNumRows(); ++i)
            if (main->midiLog->getStore().getRowText (i) == text)
                return true;
        return false;
    }

    juce::String lastLogRow() const
    {
        const int rows = main->midiLog->getNumRows();
        return rows > 0 ? main->midiLog->getStore().getRowText (rows - 1) : juce::String();
    }

    /** The key-scan switches (76) the editor sent. */
    std::vector<Bytes> keyScanSwitches() const
    {
        std::vector<Bytes> out;
        for (const auto& m : instrument.getSent())
            if (m.size() > 6 && m[6] == 0x76)
                out.push_back (m);
        return out;
    }

    InstrumentModel model; // answers only where a test attaches it
};

TEST_F (ProtocolTest, RequestSendersProduceTheirBytes)
{
    struct Case
    {
        const char* name;
        std::function<void (MainContentComponent&)> call;
        Bytes expected;
    };

    const Case cases[] = {
        { "MACRO", [] (MainContentComponent& m) { m.loadMacroStep(); }, frame ({ 0x03, 0x12, 0x15 }) },
        { "GLOBAL", [] (MainContentComponent& m) { m.loadGlobalStep(); }, frame ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }) },
        { "MIDI CC", [] (MainContentComponent& m) { m.loadMidiCcStep(); }, frame ({ 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00 }) },
        { "HARDWARE 3", [] (MainContentComponent& m) { m.touchCurveLoadIndex = 3; m.loadHardwareStep(); }, frame ({ 0x01, 0x16, 0x03, 0x00, 0x00, 0x00, 0x00 }) },
        { "CATEGORY 0", [] (MainContentComponent& m) { m.requestCategory (0); }, frame ({ 0x03, 0x15, 0x00, 0x18 }) },
        { "CATEGORY 31", [] (MainContentComponent& m) { m.requestCategory (31); }, frame ({ 0x03, 0x15, 0x1F, 0x37 }) },
        { "patch", [] (MainContentComponent& m) { m.loadBank = 2; m.loadPatch = 100; m.requestPendingPatch(); }, frame ({ 0x01, 0x01, 0x02, 0x64 }) },
        { "key scan on", [] (MainContentComponent& m) { m.sendKeyScanMonitor (1); }, frame ({ 0x76, 0x01, 0x00, 0x00 }) },
        { "key scan off", [] (MainContentComponent& m) { m.sendKeyScanMonitor (0); }, frame ({ 0x76, 0x00, 0x00, 0x00 }) },
    };

    for (const auto& c : cases)
    {
        instrument.clearSent();
        c.call (*main);
        EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { c.expected })) << c.name;
    }

    instrument.clearSent();
    main->requestVersions();
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { frame ({ 0x00, 0x00 }), frame ({ 0x74, 0x01, 0x00 }) }));
    EXPECT_EQ (main->globalPage->getSerialNumber(), "---");
    EXPECT_EQ (main->getTimerInterval (TimerVersions), 1000);
}

TEST_F (ProtocolTest, AVersionsReplyShowsTheVersionsAndStartsTheMacroStep)
{
    main->requestVersions();
    receive (frame ({ 0x00, 0x00, 0x01, 0x09, 0x00, 0x05, 0x00, 0x03 }));
    EXPECT_EQ (main->deviceFirmware2Version, 265);
    EXPECT_EQ (main->deviceFirmware1Version, 5);
    EXPECT_EQ (main->deviceResourceVersion, 3);
    EXPECT_EQ (main->versionsRequested, 0);
    EXPECT_TRUE (main->isTimerRunning (TimerMacro));

    bool logged = false;
    for (int i = 0; i < main->midiLog->getNumRows(); ++i)
        logged = logged || main->midiLog->getStore().getRowText (i) == "Get versions.";
    EXPECT_TRUE (logged);
}

TEST_F (ProtocolTest, ADeviceIdReplyFillsTheSerialNumber)
{
    receive (frame ({ 0x74, 0x01, 0x41, 0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B }));
    EXPECT_EQ (main->globalPage->getSerialNumber(), "N123456781aab");

    // Without the validity flag the line stays as it was.
    main->globalPage->setSerialNumber ("---");
    receive (frame ({ 0x74, 0x01, 0x01, 0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B }));
    EXPECT_EQ (main->globalPage->getSerialNumber(), "---");
}

TEST_F (ProtocolTest, UnloggedMessagesStillKeepTheWatchdogAlive)
{
    main->stopTimer (TimerWatchdog);
    const int rows = main->midiLog->getNumRows();
    receive (frame ({ 0x77, 0x01, 0x02 }));
    receive (frame ({ 0x02, 0x18, 0x00, 0x30, 0x01, 0x02, 0x00 }));
    EXPECT_EQ (main->midiLog->getNumRows(), rows);
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 12000);
}

TEST_F (ProtocolTest, ATouchCurveSizedReplyIsLoggedInRowsOf32)
{
    Bytes block = frame ({ 0x02, 0x00, 0x14 });
    block.insert (block.end() - 1, 258, 0x11);
    ASSERT_EQ (block.size(), (size_t) 268);
    const int rows = main->midiLog->getNumRows();
    receive (block);
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 9);
    EXPECT_EQ (main->midiLog->getStore().getRowText (rows + 8).length(), 12 * 3);
}

TEST_F (ProtocolTest, ASentSysExOf70BytesIsOneMessageRowAndTwoContinuationRows)
{
    Bytes message (70, 0x05);
    message.front() = 0xF0;
    message.back() = 0xF7;
    const int rows = main->midiLog->getNumRows();
    main->sendSysEx (message.data(), (int) message.size());
    ASSERT_EQ (main->midiLog->getNumRows(), rows + 3);
    EXPECT_TRUE (main->midiLog->getStore().getRowText (rows).startsWith ("F0 05 05"));
    EXPECT_EQ (main->midiLog->getStore().getRowText (rows + 1).length(), 32 * 3);
    EXPECT_EQ (main->midiLog->getStore().getRowText (rows + 2), " 05 05 05 05 05 f7");
}

TEST_F (ProtocolTest, TheOnScreenKeyboardPlaysOnTheSendChannel)
{
    main->sendChannelCombo->setSelectedItemIndex (2, juce::dontSendNotification);
    main->keyboardState.noteOn (1, 60, 1.0f);
    main->keyboardState.noteOff (1, 60, 0.5f);
    main->keyboardState.noteOn (1, 61, 0.001f);
    main->keyboardState.noteOn (2, 62, 1.0f); // another channel: not ours
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { { 0x92, 60, 0x7F }, { 0x92, 60, 0x00 }, { 0x92, 61, 0x01 } }));
}

TEST_F (ProtocolTest, GlobalAndPatchEchoesSetControlsWithoutSendingBack)
{
    receive (frame ({ 0x02, 0x08, 0x00, 0x0B, 0x00, 0x1E, 0x00 })); // tempo 30: ignored
    EXPECT_EQ (main->auxPage->getTempo(), 120);
    receive (frame ({ 0x02, 0x08, 0x00, 0x0B, 0x00, 0x78, 0x00 })); // tempo 120
    EXPECT_EQ (main->tempoValueLabel->getText(), "120");
    receive (frame ({ 0x02, 0x08, 0x00, 0x0B, 0x01, 0x10, 0x00 })); // tempo 144
    EXPECT_EQ (main->auxPage->getTempo(), 144);
    EXPECT_EQ (main->tempoValueLabel->getText(), "144");

    receive (frame ({ 0x02, 0x08, 0x00, 0x14, 0x02, 0x01, 0x00 })); // clock on, setting 20 = 1
    EXPECT_TRUE (main->auxPage->getClockStartStop());
    EXPECT_EQ (main->globalPage->getGlobalSetting (20), 1);

    receive (frame ({ 0x02, 0x08, 0x00, 0x01, 0x00, 0x07, 0x00 }));
    EXPECT_EQ (main->globalPage->getGlobalSetting (1), 7);

    instrument.clearSent();
    receive (frame ({ 0x02, 0x09, 0x00, 0x64, 0x00, 0x10, 0x00 })); // parameter 100: nothing
    EXPECT_EQ (main->editBuffer[100], 0);
    EXPECT_TRUE (instrument.getSent().empty());
}

TEST_F (ProtocolTest, LevelReportsShowAsPercent)
{
    receive (frame ({ 0x7E, 0x17, 0x00, 127 }));
    EXPECT_TRUE (main->globalPage->levelMeter.isVisible());
    EXPECT_EQ (main->globalPage->levelMeter.getValue(), 100.0);
    receive (frame ({ 0x7E, 0x17, 0x00, 64 }));
    EXPECT_EQ (main->globalPage->levelMeter.getValue(), 50.0);
}

TEST_F (ProtocolTest, APatchSavedOnTheInstrumentIsStoredAndNamed)
{
    receive (patchSaved (2, 5, "Warm Pad"));
    const auto start = (size_t) (2 * 128 + 5) * 188;
    EXPECT_EQ (main->patchMemory[start + 2], 2);
    EXPECT_EQ (main->patchMemory[start + 50], 50);
    EXPECT_EQ (main->patchSelectorPanel->getPatchName (2, 5), "Warm Pad  ");
    EXPECT_EQ (lastLogRow(), "Save patch OK.");

    receive (patchSaved (1, 1, "Broken", false));
    EXPECT_EQ (main->patchMemory[(size_t) (1 * 128 + 1) * 188 + 50], 0);
    EXPECT_EQ (lastLogRow(), "Patch data error.");
}

TEST_F (ProtocolTest, BankDumpsWalkOnAcknowledgementsAndEndOnRefusals)
{
    ASSERT_TRUE (main->startPatchDump (PatchRangeBank, 1, 0));
    for (int i = 0; i < 127; ++i)
        receive (frame ({ 0x7E, 0x00, 0x01 }));
    EXPECT_EQ (main->dumpPatch, 127);
    EXPECT_EQ (main->patchDumpActive, 1);
    receive (frame ({ 0x7E, 0x00, 0x01 }));
    EXPECT_EQ (main->patchDumpActive, 0);
    EXPECT_EQ (lastLogRow(), "Dump bank patches OK.");

    // Acknowledged by 7E 01 instead, a bank dump ends after the first patch; the
    // patches it had not sent are held for the next connection, with a line.
    ASSERT_TRUE (main->startPatchDump (PatchRangeBank, 1, 0));
    const int rows = main->midiLog->getNumRows();
    receive (frame ({ 0x7E, 0x01 }));
    EXPECT_EQ (main->patchDumpActive, 0);
    EXPECT_TRUE (loggedSince (rows, "Dump patch OK."));
    EXPECT_EQ (lastLogRow(), "Dump bank patches stopped: 127 patches kept for the next connection.");
    const auto held = main->saveLedger.keys (SaveLedger::Kind::patch);
    ASSERT_EQ (held.size(), (size_t) 127);
    EXPECT_EQ (held.front().index, 128 + 1);
    EXPECT_EQ (held.back().index, 128 + 127);

    // Four refusals of one patch's dump: three resends, then the dump ends.
    ASSERT_TRUE (main->startPatchDump (PatchRangeOne, 1, 0));
    for (int i = 0; i < 3; ++i)
    {
        const int before = main->midiLog->getNumRows();
        instrument.clearSent();
        receive (frame ({ 0x7F, 0x01 }));
        EXPECT_TRUE (loggedSince (before, "Dump patch fail.Retry..."));
        ASSERT_EQ (instrument.getSent().size(), (size_t) 1);
        EXPECT_EQ (instrument.getSent()[0].size(), (size_t) 200); // the same patch again
    }
    const int beforeEnd = main->midiLog->getNumRows();
    receive (frame ({ 0x7F, 0x01 }));
    EXPECT_EQ (main->patchDumpActive, 0);
    EXPECT_TRUE (loggedSince (beforeEnd, "Dump patch fail.Exit dump"));
    EXPECT_EQ (lastLogRow(), "Kept for the next connection: 1 patch.");
}

// "Save to Nelvor" of all patches: every slot goes out once, A001 to D128 in
// order, each on the acknowledgement of the one before, and the instrument then
// holds the editor's memory.
TEST_F (ProtocolTest, SavingAllPatchesSendsEverySlotOnceInOrder)
{
    model.attachTo (instrument);
    for (size_t i = 0; i < main->patchMemory.size(); ++i)
        main->patchMemory[i] = (int) ((i * 7 + i / 188) % 128);
    main->selectPatch (0, 0);
    drainMessages();
    instrument.clearSent();

    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeAll, 0);
    exchange();
    EXPECT_EQ (main->patchDumpActive, 0);

    std::vector<int> slots;
    for (const auto& m : instrument.getSent())
        if (InstrumentModel::classify (m) == RequestKind::PatchDump)
            slots.push_back (m[8] << 8 | m[9]);
    ASSERT_EQ (slots.size(), (size_t) 512);
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ (slots[(size_t) k], (k / 128) << 8 | (k % 128)) << k;
    EXPECT_EQ (model.memory.patches, main->patchMemory.getValues());
    EXPECT_EQ (lastLogRow(), "Dump all patches OK.");
}

// The master tune runs 0..1023: a GLOBAL reply with more leaves it as it was (not
// at the knob's end), and still sets the other settings.
TEST_F (ProtocolTest, AGlobalReplyTakesTheMasterTuneOnlyBelow1024)
{
    const auto globalRequest = frame ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 });
    const struct
    {
        int sent, shown;
    } cases[] = { { 500, 500 }, { 1024, 500 }, { 0x3FFF, 500 }, { 1023, 1023 }, { 0, 0 } };

    int setting1 = 1;
    for (const auto& c : cases)
    {
        model.memory.global[0] = c.sent;
        model.memory.global[1] = ++setting1;
        receive (model.respond (globalRequest).front());
        EXPECT_EQ (main->globalPage->getGlobalSetting (0), c.shown) << c.sent;
        EXPECT_EQ (main->globalPage->getGlobalSetting (1), setting1) << c.sent;
        EXPECT_EQ (lastLogRow(), "Load Global data OK.");
    }
}

TEST_F (ProtocolTest, ARefusedPatchEndsAnAllPatchesDump)
{
    ASSERT_TRUE (main->startPatchDump (PatchRangeAll, 0, 0));
    const int rows = main->midiLog->getNumRows();
    receive (frame ({ 0x7F, 0x00, 0x01 }));
    EXPECT_EQ (main->patchDumpActive, 0);
    EXPECT_TRUE (loggedSince (rows, "Dump patch fail!"));
    EXPECT_EQ (lastLogRow(), "Kept for the next connection: 512 patches.");
}

TEST_F (ProtocolTest, BlockAcknowledgementsAndRefusalsAreLogged)
{
    const std::pair<Bytes, const char*> cases[] = {
        { frame ({ 0x7E, 0x00, 0x00 }), "Dump Global OK." },
        { frame ({ 0x7E, 0x00, 0x13 }), "Dump Hardware OK." },
        { frame ({ 0x7E, 0x00, 0x14 }), "Dump Touch curve OK." },
        { frame ({ 0x7E, 0x00, 0x12 }), "Dump MACRO OK." },
        { frame ({ 0x7E, 0x00, 0x16 }), "Dump MIDI CC OK." },
        { frame ({ 0x7E, 0x00, 0x15 }), "Dump CATEGORY OK." },
        { frame ({ 0x7F, 0x00, 0x00 }), "Dump Global fail." },
        { frame ({ 0x7F, 0x00, 0x13 }), "Dump Hardware fail." },
        { frame ({ 0x7F, 0x00, 0x14 }), "Dump Touch curve fail." },
        { frame ({ 0x7F, 0x00, 0x12 }), "Dump MACRO fail." },
        { frame ({ 0x7F, 0x00, 0x16 }), "Dump MIDI CC fail." },
        { frame ({ 0x7F, 0x00, 0x15 }), "Dump CATEGORY fail." },
    };

    for (const auto& [message, text] : cases)
    {
        receive (message);
        EXPECT_EQ (lastLogRow(), text);
    }
}

TEST_F (ProtocolTest, HardwareSettingFortyEndsTheHardwareStepOnlyWhileItRuns)
{
    const int rows = main->midiLog->getNumRows();
    receive (frame ({ 0x02, 0x16, 0x00, 0x28, 0x00, 0x01, 0x00, 0x02, 0x00 }));
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 1); // only the message itself

    // The connection's load, its HARDWARE step waiting for an answer that never comes.
    model.attachTo (instrument);
    model.silentFor (RequestKind::Hardware);
    main->fire (TimerLoadAllStart);
    exchange();
    ASSERT_NE (main->hardwareLoadActive, 0);
    instrument.setResponder (nullptr);
    instrument.clearSent();
    receive (frame ({ 0x02, 0x16, 0x00, 0x28, 0x00, 0x01, 0x00, 0x02, 0x00 }));
    EXPECT_EQ (main->hardwareLoadActive, 0);
    EXPECT_FALSE (main->isTimerRunning (TimerHardware));
    EXPECT_TRUE (main->isTimerRunning (TimerCategory));
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { frame ({ 0x03, 0x15, 0x00, 0x18 }) }));
}

TEST_F (ProtocolTest, TheKeyScanReportFollowsTheExpertTab)
{
    main->tabs->setCurrentTabIndex (5);
    main->expertPage->setSettingsShown (true);
    receive (frame ({ 0x77, 0x00 }));
    EXPECT_TRUE (main->scanStreamOn);
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x76, 0x01, 0x00, 0x00 }));

    main->tabs->setCurrentTabIndex (0);
    receive (frame ({ 0x77, 0x00 }));
    EXPECT_FALSE (main->scanStreamOn);
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x76, 0x00, 0x00, 0x00 }));

    // The tab shown with its settings hidden shows no key-scan values: the report stays off.
    main->expertPage->setSettingsShown (false);
    main->tabs->setCurrentTabIndex (5);
    instrument.clearSent();
    receive (frame ({ 0x77, 0x00 }));
    EXPECT_FALSE (main->scanStreamOn);
    EXPECT_TRUE (keyScanSwitches().empty());
}

// The switch goes out on an instrument message, but never beside a transfer: it
// waits for the first message after the transfer's end, and the report counts as
// on or off only once the switch went out.
TEST_F (ProtocolTest, TheKeyScanSwitchWaitsUntilTheTransferHasEnded)
{
    struct Road
    {
        const char* name;
        std::function<void()> start, end;
        bool outputOpen = true; // closed, nothing can go out: the report's state alone tells
    };
    const Road roads[] = {
        { "a bank load, its replies arriving",
          [this] {
              model.attachTo (instrument);
              model.dropOn (RequestKind::Patch, 5);
              post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0);
              exchange();
              ASSERT_NE (main->patchLoadActive, 0);
          },
          [this] {
              main->fire (TimerPatches);
              exchange();
              ASSERT_EQ (main->patchLoadActive, 0);
              instrument.setResponder (nullptr);
          } },
        // "Update firmware" from the image the program carries, answered "Yes":
        // no loader answers, so the update ends when its step waits run out.
        { "an update",
          [this] {
              startUpdate();
              ASSERT_NE (main->updateActive, 0);
          },
          [this] {
              runUpdateWaitsOut();
              ASSERT_EQ (main->updateActive, 0);
          } },
        // A settings save is a transfer too: the switch would come between the
        // save and its answer.
        { "a GLOBAL save waiting for its answer",
          [this] {
              model.attachTo (instrument);
              model.dropOn (RequestKind::GlobalDump);
              post (MsgDumpGlobal);
              exchange();
              ASSERT_TRUE (main->isTimerRunning (TimerSettingsDump));
          },
          [this] {
              runFiring ({ TimerSettingsDump });
              ASSERT_FALSE (main->transferRunning());
              instrument.setResponder (nullptr);
          } },
        // Without an output the switch cannot go out, and the report is not
        // switched; it goes once the port is open again.
        { "the output closed", [this] { main->midiOutput.reset(); },
          [this] {
              post (MsgOpenOutputDevice);
              ASSERT_NE (main->midiOutput, nullptr);
          },
          false },
    };

    main->tabs->setCurrentTabIndex (5);
    main->expertPage->setSettingsShown (true);
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        for (const bool on : { true, false })
        {
            SCOPED_TRACE (on ? "turned on" : "turned off");
            main->tabs->setCurrentTabIndex (on ? 5 : 0);
            instrument.clearSent();
            road.start();
            receive (frame ({ 0x77, 0x00 }));
            if (road.outputOpen)
            {
                EXPECT_TRUE (keyScanSwitches().empty());
            }
            EXPECT_EQ (main->scanStreamOn, ! on);

            road.end();
            instrument.clearSent();
            receive (frame ({ 0x77, 0x00 }));
            EXPECT_EQ (keyScanSwitches(), (std::vector<Bytes> { frame ({ 0x76, on ? 0x01 : 0x00, 0x00, 0x00 }) }));
            EXPECT_EQ (main->scanStreamOn, on);
        }
    }
}

// Every reply this reader acts on, cut short at every length: nothing but the log
// and the watchdog may change, and nothing may be read past the message.
TEST_F (ProtocolTest, TruncatedRepliesChangeNothing)
{
    const Bytes replies[] = {
        frame ({ 0x00, 0x00, 0x01, 0x09, 0x00, 0x05, 0x00, 0x03 }),
        frame ({ 0x74, 0x01, 0x41, 0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B }),
        patchSaved (2, 5, "Warm Pad"),
        frame ({ 0x02, 0x08, 0x00, 0x0B, 0x01, 0x10, 0x00 }),
        frame ({ 0x02, 0x08, 0x00, 0x05, 0x00, 0x07, 0x00 }),
        frame ({ 0x02, 0x15, 0x00, 0x02, 0x00, 0x33, 0x00 }),
        frame ({ 0x02, 0x16, 0x00, 0x28, 0x00, 0x01, 0x00, 0x02, 0x00 }),
        frame ({ 0x7E, 0x17, 0x00, 127 }),
        frame ({ 0x7E, 0x00, 0x01 }),
        frame ({ 0x7F, 0x01 }),
    };

    for (const auto& full : replies)
    {
        for (size_t keep = 7; keep + 1 < full.size(); ++keep)
        {
            Bytes cut (full.begin(), full.begin() + (long) keep);
            cut.push_back (0xF7);

            // Set by hand: a patch dump, the HARDWARE step and a versions
            // request all waiting at once, which no real transfers do (they run
            // one at a time), so that each reader would act on its reply.
            main->patchDumpActive = true;
            main->patchDumpMode = 0;
            const int hardwareLoad = main->owedAnswers.newOwner();
            const int versions = main->owedAnswers.newOwner();
            main->hardwareLoadActive = hardwareLoad;
            main->versionsRequested = versions;
            const auto memoryBefore = main->patchMemory;
            const auto serialBefore = main->globalPage->getSerialNumber();
            const int tempoBefore = main->auxPage->getTempo();
            const int macroBefore = main->macroPage->getMacroSetting (2);
            instrument.clearSent();

            // Straight to the reader: the input's own filter would drop the shortest.
            main->handleDeviceSysEx ((int) cut.size(), cut.data());

            EXPECT_EQ (main->patchMemory, memoryBefore) << keep;
            EXPECT_EQ (main->globalPage->getSerialNumber(), serialBefore) << keep;
            EXPECT_EQ (main->auxPage->getTempo(), tempoBefore) << keep;
            EXPECT_EQ (main->macroPage->getMacroSetting (2), macroBefore) << keep;
            EXPECT_TRUE (main->patchDumpActive) << keep;
            EXPECT_EQ (main->hardwareLoadActive, hardwareLoad) << keep;
            EXPECT_EQ (main->versionsRequested, versions) << keep;
            EXPECT_TRUE (instrument.getSent().empty()) << keep;
        }
    }
}

// The input hands a SysEx over whole or not at all: one exactly as long as the
// receive buffer is taken, one byte longer is dropped, and nothing is written
// past either buffer (the connection state lies right after the update's).
TEST_F (ProtocolTest, SysExLongerThanTheHandOverIsDroppedAtTheInput)
{
    auto sysEx = [] (int modelByte, size_t length) {
        Bytes m (length, 0x11);
        const Bytes head { 0xF0, 0x00, 0x20, 0x54, (juce::uint8) modelByte, 0x00, 0x40, 0x00 };
        std::copy (head.begin(), head.end(), m.begin());
        m.back() = 0xF7;
        return m;
    };
    const auto connection = main->connectionState;

    for (const auto& [length, taken] : { std::pair<size_t, bool> { 8193, false }, { 9000, false }, { 8192, true } })
    {
        const int rows = main->midiLog->getNumRows();
        receive (sysEx (0x21, length));
        EXPECT_EQ (main->midiLog->getNumRows() > rows, taken) << length;

        // The update's reader logs nothing and, with no update running, reads nothing.
        receive (sysEx (0x7D, length));
        EXPECT_EQ ((int) main->connectionState, (int) connection) << length;
    }
}

TEST_F (ProtocolTest, SavingTheLogToAPathThatCannotBeOpenedSaysWhere)
{
    const auto path = scratchFolder().getChildFile ("no-such-folder").getChildFile ("log.txt");
    dialogs.filesToSave.push_back (path);
    main->buttonClicked (main->saveLogButton.get());

    ASSERT_FALSE (dialogs.shown.empty());
    EXPECT_EQ (dialogs.shown.front().title, "save MIDI messages to file...");
    EXPECT_EQ (dialogs.shown.back().kind, "alert");
    EXPECT_EQ (dialogs.shown.back().title, "Error");
    EXPECT_EQ (dialogs.shown.back().text, "Error saving messages to file!" + path.getFullPathName());

    // A path that can be written gets the log, line by line.
    const auto good = scratchFolder().getChildFile ("log-test.txt");
    dialogs.filesToSave.push_back (good);
    main->buttonClicked (main->saveLogButton.get());
    EXPECT_TRUE (good.existsAsFile());
    EXPECT_TRUE (good.loadFileAsString().contains ("\r\n"));
    good.deleteFile();
}

#if ! JUCE_WINDOWS
TEST_F (ProtocolTest, SavingTheLogOverAFileOnAFullDiskLeavesTheOldFileWhole)
{
    const auto dir = scratchFolder().getNonexistentChildFile ("log", {}, false);
    ASSERT_TRUE (dir.createDirectory());
    const auto existing = dir.getChildFile ("messages.txt");
    ASSERT_TRUE (existing.replaceWithText (juce::String::repeatedString ("Get versions.\r\n", 20)));
    juce::MemoryBlock before;
    ASSERT_TRUE (existing.loadFileAsData (before));

    main->midiLog->clearLog();
    for (int i = 0; i < 200; ++i)
        main->logStatus ("Load patch OK.");
    const auto shown = dialogs.shown.size();

    // The file-size limit stands in for a full disk: the new log cannot be written whole.
    {
        const FileSizeLimit fullDisk (1000);
        ASSERT_TRUE (fullDisk.applied);
        dialogs.filesToSave.push_back (existing);
        main->buttonClicked (main->saveLogButton.get());
    }

    ASSERT_EQ (dialogs.shown.size(), shown + 2); // the save chooser, then the alert
    EXPECT_EQ (dialogs.shown.back().kind, "alert");
    EXPECT_EQ (dialogs.shown.back().text, "Error saving messages to file!" + existing.getFullPathName());
    juce::MemoryBlock after;
    ASSERT_TRUE (existing.loadFileAsData (after));
    EXPECT_EQ (after.toString(), before.toString());
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing left beside it, hidden or not";

    // With room on the disk the same save replaces it.
    dialogs.filesToSave.push_back (existing);
    main->buttonClicked (main->saveLogButton.get());
    EXPECT_EQ (dialogs.shown.size(), shown + 3) << "no alert";
    EXPECT_EQ (existing.loadFileAsString(), juce::String::repeatedString ("Load patch OK.\r\n", 200));
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    dir.deleteRecursively();
}
#endif

TEST_F (ProtocolTest, SelectingAPatchNeverReadsPastAShortMemory)
{
    main->patchMemory = PatchMemory (std::vector<int> (100));
    main->editBuffer[5] = 42;
    instrument.clearSent();
    main->selectPatch (3, 127);
    drainMessages();
    EXPECT_EQ (main->editBuffer[5], 42);
    EXPECT_TRUE (instrument.getSent().empty());
}

// Random editor-protocol messages of every length: whatever arrives, the reader
// neither reads past the message (checked under AddressSanitizer) nor leaves a
// value the instrument could not take in the patch memory.
TEST_F (ProtocolTest, RandomMessagesLeaveTheEditorSound)
{
    juce::Random random (20261212);
    const juce::uint8 commands[] = { 0x00, 0x02, 0x06, 0x74, 0x77, 0x7E, 0x7F };
    const juce::uint8 subs[] = { 0x00, 0x01, 0x08, 0x09, 0x15, 0x16, 0x17, 0x18 };
    const juce::uint8 blocks[] = { 0x00, 0x01, 0x12, 0x13, 0x14, 0x15, 0x16 };

    // The transfers' flags are set by hand, at random, so that the readers run in
    // combinations no real transfer reaches (they run one at a time).
    main->loadAllActive = true;
    for (int i = 0; i < 3000; ++i)
    {
        const int length = 8 + random.nextInt (300);
        Bytes m ((size_t) length);
        for (auto& b : m)
            b = (juce::uint8) random.nextInt (0x80);
        const juce::uint8 head[] = { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00 };
        std::copy (std::begin (head), std::end (head), m.begin());
        m[6] = commands[random.nextInt ((int) std::size (commands))];
        m[7] = subs[random.nextInt ((int) std::size (subs))];
        if (length > 8)
            m[8] = blocks[random.nextInt ((int) std::size (blocks))];
        m.back() = 0xF7;

        main->patchDumpActive = random.nextBool();
        main->patchLoadActive = random.nextBool() ? main->owedAnswers.newOwner() : 0;
        main->hardwareLoadActive = random.nextBool() ? main->owedAnswers.newOwner() : 0;
        main->handleDeviceSysEx ((int) m.size(), m.data());
    }
    drainMessages();

    ASSERT_EQ (main->patchMemory.size(), (size_t) 96256);
    EXPECT_TRUE (std::all_of (main->patchMemory.begin(), main->patchMemory.end(), [] (int v) { return v >= 0 && v < 0x80; }));
    for (const auto& sent : instrument.getSent())
        EXPECT_TRUE (std::all_of (sent.begin() + 1, sent.end() - 1, [] (juce::uint8 v) { return v < 0x80; }));
}
