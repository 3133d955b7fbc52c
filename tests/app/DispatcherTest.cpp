/*
 * Drives the main component's message dispatcher and checks what it does. Each test posts a typed
 * message with up to three integer arguments, then checks one or more of: the SysEx the simulated
 * instrument received, the edit buffer and flags, timers, dialogs and the MIDI log. Before a post,
 * a test usually clears the instrument's sent list, and where a waiting dump or load could add
 * frames, ends all transfers first. Dialog answers and chosen files are set on the dialogs stub
 * ahead of the post. Incoming SysEx is fed with instrument.send followed by exchange.
 */
#include "support/MainComponentFixture.h"
#include "support/SysexFrame.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"

using namespace nelvor::test;

// Every TEST_F here starts from a built, connected main component.
class DispatcherTest : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        build();
        connect();
        // Stopped so the load that the connection starts cannot send requests into the frames a
        // test compares.
        main->stopTimer (TimerLoadAllStart);
    }
};

// One table row: a message type, its three arguments and every frame it must send, in order; an
// empty list means the message must send nothing.
struct SendCase
{
    const char* name;
    int type, a, b, c;
    std::vector<Bytes> expected;
};

TEST_F (DispatcherTest, SingleValueMessagesGoOutByteExact)
{
    // Values above 127 go out as two 7-bit bytes, high part first: 300 becomes 0x02, 0x2C (2*128 +
    // 44), and 200 becomes 0x01, 0x48 (128 + 72). The parameter numbers 226 and 224 are split the
    // same way, into 0x01, 0x62 and 0x01, 0x60. Hardware parameter 20 carries b and c as two byte
    // pairs. The last five rows pass a number outside its range, or an unknown type, and must
    // produce no frame.
    const SendCase cases[] = {
        { "macro param", MsgSetMacroParam, 5, 300, 0, { frame ({ 0x02, 0x15, 0x00, 0x05, 0x02, 0x2C, 0x00 }) } },
        { "hardware 0..15", MsgSetHardwareParam, 3, 200, 0, { frame ({ 0x02, 0x16, 0x00, 0x03, 0x01, 0x48, 0x00 }) } },
        { "hardware key", MsgSetHardwareParam, 20, 0x1234, 0x0102, { frame ({ 0x02, 0x16, 0x00, 0x14, 0x12, 0x34, 0x01, 0x02, 0x00 }) } },
        { "hardware above 40", MsgSetHardwareParam, 41, 1, 1, {} },
        { "store hardware", MsgStoreHardware, 0, 0, 0, { frame ({ 0x02, 0x16, 0x00, 0x7F, 0x00, 0x7F, 0x00 }) } },
        { "global param", MsgSetGlobalParam, 5, 200, 0, { frame ({ 0x02, 0x08, 0x00, 0x05, 0x01, 0x48, 0x00 }) } },
        { "real wave sensitivity", MsgSetRealWaveSensi, 0x1234, 0, 0, { frame ({ 0x7C, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00 }) } },
        { "modified mark", MsgSendModifiedMark, 226, 1, 0, { frame ({ 0x02, 0x09, 0x01, 0x62, 0x00, 0x01, 0x00 }) } },
        { "midi cc slot", MsgSetMidiCcSlot, 3, 74, 0, { frame ({ 0x02, 0x19, 0x00, 0x03, 0x00, 0x4A, 0x00 }) } },
        { "clock start/stop", MsgClockStartStop, 20, 2, 0, { frame ({ 0x02, 0x08, 0x00, 0x14, 0x02, 0x00, 0x00 }) } },
        { "category filter 224", MsgSetCategoryFilter, 224, 1, 0, { frame ({ 0x02, 0x09, 0x01, 0x60, 0x00, 0x01, 0x00 }) } },
        { "request hardware", MsgRequestHardware, 0, 0, 0, { frame ({ 0x01, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00 }) } },
        { "request global", MsgRequestGlobal, 0, 0, 0, { frame ({ 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00 }), frame ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }) } },
        { "request macro", MsgRequestMacro, 0, 0, 0, { frame ({ 0x03, 0x12, 0x15 }) } },
        { "request categories", MsgRequestCategories, 0, 0, 0, { frame ({ 0x03, 0x15, 0x00, 0x18 }) } },
        { "rate sync flags", MsgRateSyncFlags, 0, 0, 0, { frame ({ 0x02, 0x09, 0x00, 0x24, 0x00, 0x00, 0x00 }) } },
        { "unknown type", 0x8001, 1, 2, 3, {} },
        { "parameter out of range", MsgSetPatchParam, 188, 1, 0, {} },
        { "negative parameter", MsgSetPatchParam, -1, 1, 0, {} },
        { "revert out of range", MsgRevertParam, 500, 0, 0, {} },
        { "touch curve out of range", MsgSendTouchCurve, 5, 0, 0, {} },
    };

    // The rows share one component, so each row clears state before it posts; otherwise a frame
    // from the row before would be counted here.
    for (const auto& tc : cases)
    {
        // Nothing answers here: each case starts with no dump or load waiting.
        main->endAllTransfers();
        instrument.clearSent();
        post (tc.type, tc.a, tc.b, tc.c);
        EXPECT_EQ (instrument.getSent(), tc.expected) << tc.name;
    }
}

TEST_F (DispatcherTest, PatchParametersFollowTheStoreRule)
{
    // Without this the modified mark would not go out and the third expected frame would be
    // missing.
    enableModifiedMark();

    // The 14-bit cutoff: the low part goes first.
    post (MsgSetPatchParam, 106, 300, 0);
    // 300 is split into 2 and 44 (2*128 + 44); the high part lands in 106 and the low part in 107.
    // The sent frames go out 107 first, then 106, then the mark.
    EXPECT_EQ (main->editBuffer[106], 2);
    EXPECT_EQ (main->editBuffer[107], 44);
    // ...and the patch is now marked modified, which the instrument hears as 226 = 1.
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { frame ({ 0x02, 0x09, 0x00, 0x6B, 0x00, 44, 0x00 }), frame ({ 0x02, 0x09, 0x00, 0x6A, 0x00, 2, 0x00 }), frame ({ 0x02, 0x09, 0x01, 0x62, 0x00, 1, 0x00 }) }));
    EXPECT_TRUE (main->editBufferModified);

    // 103 stores and sends but does not mark the patch.
    main->editBufferModified = false;
    main->patchSelectorPanel->resetModifiedState();
    instrument.clearSent();
    post (MsgSetPatchParam, 103, 90, 0);
    EXPECT_EQ (main->editBuffer[103], 90);
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { frame ({ 0x02, 0x09, 0x00, 0x67, 0x00, 90, 0x00 }) }));

    // An offset parameter stores value + 64.
    instrument.clearSent();
    // 10 + 64 = 74 is both stored and sent.
    post (MsgSetPatchParam, 27, 10, 0);
    EXPECT_EQ (main->editBuffer[27], 74);
    EXPECT_EQ (instrument.getSent().front(), frame ({ 0x02, 0x09, 0x00, 0x1B, 0x00, 74, 0x00 }));

    // A bit field changes one bit; an unknown bit changes nothing but still sends.
    main->editBuffer[24] = 0x42;
    main->editBufferModified = false;
    instrument.clearSent();
    // Mask 4 with value 1 sets that bit, so 0x42 becomes 0x46; mask 64 with value 0 then clears
    // 0x40, giving 0x06.
    post (MsgSetPatchParam, 24, 1, 4);
    EXPECT_EQ (main->editBuffer[24], 0x46);
    post (MsgSetPatchParam, 24, 0, 64);
    EXPECT_EQ (main->editBuffer[24], 0x06);
    EXPECT_TRUE (main->editBufferModified);
    main->editBufferModified = false;
    // Mask 3 is not one of the known bits, so the byte stays 0x06 and the patch is not marked, yet
    // the frame still goes out.
    post (MsgSetPatchParam, 24, 1, 3);
    EXPECT_EQ (main->editBuffer[24], 0x06);
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x02, 0x09, 0x00, 0x18, 0x00, 0x06, 0x00 }));
}

TEST_F (DispatcherTest, GlobalSettingsShowTheTempoAndCarryTheClockSwitch)
{
    // 130 goes out as 0x01, 0x02 (128 + 2) and also shows on the tempo label.
    post (MsgSetGlobalParam, 11, 130, 0);
    EXPECT_EQ (main->tempoValueLabel->getText(), "130");
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x02, 0x08, 0x00, 0x0B, 0x01, 0x02, 0x00 }));

    // For setting 20 the switch state on the aux page, not b, fills the high byte: 0x02 when on,
    // 0x00 when off. The posted value 1 stays in the low byte.
    main->auxPage->setClockStartStop (true);
    post (MsgSetGlobalParam, 20, 1, 0);
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x02, 0x08, 0x00, 0x14, 0x02, 0x01, 0x00 }));
    main->auxPage->setClockStartStop (false);
    post (MsgSetGlobalParam, 20, 1, 0);
    EXPECT_EQ (instrument.getSent().back(), frame ({ 0x02, 0x08, 0x00, 0x14, 0x00, 0x01, 0x00 }));
}

TEST_F (DispatcherTest, ATouchCurveGoesOutLastValueFirstWithItsChecksum)
{
    // Curve 2 is filled with i/2, so its first value is 0 and its last 127. That makes the
    // reversed order show in the dump.
    for (int i = 0; i < 256; ++i)
        main->expertPage->touchCurves[2][i] = (juce::uint8) (i / 2);

    post (MsgSendTouchCurve, 2);
    const auto sent = instrument.getSent();
    ASSERT_EQ (sent.size(), (size_t) 1);
    const auto& dump = sent[0];
    ASSERT_EQ (dump.size(), (size_t) 270);
    // A 270-byte dump is 12 header bytes, 256 curve values, one checksum byte and the closing
    // 0xF7.
    EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 12), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x00, 0x14, 0x00, 0x02, 0x00 }));
    // Byte 12 holds curve[255] = 127 and byte 267 holds curve[0] = 0, because the values go out
    // last one first.
    EXPECT_EQ (dump[12], 127);
    EXPECT_EQ (dump[267], 0);
    // The checksum adds a fixed seed to the 256 data bytes and keeps the low 7 bits.
    int sum = 0x16 + 2;
    for (int i = 12; i < 268; ++i)
        sum += dump[(size_t) i];
    EXPECT_EQ (dump[268], sum & 0x7F);
    EXPECT_EQ (dump[269], 0xF7);
    EXPECT_TRUE (std::all_of (dump.begin() + 1, dump.end() - 1, [] (juce::uint8 v) { return v < 0x80; }));
}

// The reset goes out after "Yes" only, and only when nothing started while the
// question was open: the load that a connection starts can begin under it, and
// beside that load the editor would read a mix of old and factory patches.
TEST_F (DispatcherTest, FactoryResetAsksFirst)
{
    const auto reset = frame ({ 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 });
    const auto versionsRequest = frame ({ 0x00, 0x00 });
    const auto deviceIdRequest = frame ({ 0x74, 0x01, 0x00 });

    struct Case
    {
        const char* name;
        bool yes;
        bool loadStartsWhileAsked;
        std::vector<Bytes> sent;
        juce::StringArray lines;
    };
    // In the third row the load that starts under the question sends its first two requests and no
    // reset. The busy line goes to the status log instead.
    const Case cases[] = {
        { "no", false, false, {}, {} },
        { "yes", true, false, { reset }, {} },
        { "yes, the load of the connection started under the question", true, true, { versionsRequest, deviceIdRequest }, { "Nelvor is busy! Try again later." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main->endAllTransfers();
        instrument.clearSent();
        main->midiLog->clearLog();
        dialogs.shown.clear();
        dialogs.answers = { c.yes };
        dialogs.whileAsking = nullptr;
        // whileAsking runs while the question is open, so the load timer fires between the
        // question and the answer.
        if (c.loadStartsWhileAsked)
            dialogs.whileAsking = [this] { main->fire (TimerLoadAllStart); };

        post (MsgFactoryReset);

        ASSERT_EQ (dialogs.shown.size(), (size_t) 1);
        EXPECT_EQ (dialogs.shown[0].title, "Factory reset");
        EXPECT_EQ (dialogs.shown[0].text, "Do you really want to factory reset?");
        EXPECT_EQ (instrument.getSent(), c.sent);
        EXPECT_EQ (statusLines(), c.lines);
    }
}

TEST_F (DispatcherTest, RenamesAreAlwaysTenAllowedCharacters)
{
    // Each name becomes exactly ten characters. Short names are padded with spaces and long ones
    // cut. The non-ASCII letter and the characters *, ~ and ! each become a space, and an empty
    // name becomes ten spaces.
    const std::pair<juce::String, std::string> cases[] = {
        { "abc", "abc       " },
        { "Pildrake_(1)", "Pildrake_(" },
        { juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4ss*~!")), "B ss      " },
        { "", "          " },
    };

    main->currentBank = 2;
    main->currentPatch = 9;
    for (const auto& [name, expected] : cases)
    {
        instrument.clearSent();
        // The name as the selector's name editor holds it once opened on it.
        juce::TextEditor editor;
        editor.setText (name, false);
        // Hands the name editor to the selector as if it had just opened on the name label, which
        // is where MsgRenamePatch takes the text from.
        main->patchSelectorPanel->editorShown (main->patchSelectorPanel->nameLabel.get(), editor);
        post (MsgRenamePatch);

        // The ten name bytes come right after this fixed header, and the single 0xF7 closes the
        // message.
        Bytes message { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x05, 0x02, 0x09 };
        message.insert (message.end(), expected.begin(), expected.end());
        message.push_back (0xF7);
        EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { message })) << name;
        // The same ten bytes are also stored in the edit buffer at 178 through 187.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (main->editBuffer[178 + i], expected[(size_t) i]);
        EXPECT_TRUE (main->nameEditPending);
        EXPECT_TRUE (main->editBufferModified);
    }
}

TEST_F (DispatcherTest, SelectingAPatchMasksItsNumbersAndWaitsForAModifiedPatchToBeSaved)
{
    // 5 keeps its low two bits (1) and 200 its low seven (72).
    post (MsgSelectPatch, 5, 200);
    EXPECT_EQ (main->currentBank, 1);
    EXPECT_EQ (main->currentPatch, 72);

    main->editBufferModified = true;
    instrument.clearSent();
    // With a modified patch nothing is sent. The choice is kept as pending and the save dialog
    // opens, while the current slot stays where it was.
    post (MsgSelectPatch, 3, 7);
    EXPECT_TRUE (instrument.getSent().empty());
    EXPECT_TRUE (main->selectPending);
    EXPECT_EQ (main->pendingSelectBank, 3);
    EXPECT_EQ (main->pendingSelectPatch, 7);
    EXPECT_TRUE (main->transferDialog->isVisible());
    EXPECT_EQ (main->transferDialog->getMode(), TransferModeSavePatch);
    EXPECT_EQ (main->currentBank, 1);

    // Cancelling drops the edits and selects the waiting patch.
    main->transferDialog->setVisible (false);
    // The dialog is hidden before the cancel is posted, as its own close would do.
    post (MsgTransferCancel);
    EXPECT_FALSE (main->selectPending);
    EXPECT_EQ (main->currentBank, 3);
    EXPECT_EQ (main->currentPatch, 7);
    EXPECT_TRUE (main->tabs->isEnabled());

    // With an incomplete patch memory the modified state is dropped and it selects at once.
    main->patchMemory = PatchMemory (std::vector<int> (10));
    main->editBufferModified = true;
    post (MsgSelectPatch, 0, 1);
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_FALSE (main->selectPending);
}

// The versions awaited by the load: stored, and the MACRO step follows. A late
// copy of the reply shows the versions again and starts nothing more.
TEST_F (DispatcherTest, VersionsAreStoredAndTheMacroStepFollows)
{
    // Requesting arms the versions timer and the request counter, which the reply must clear.
    main->requestVersions();
    instrument.clearSent();
    // The three arguments are stored in order as firmware 2, firmware 1 and resource version.
    post (MsgVersions, 0x0105, 0x0203, 0x0301);
    EXPECT_FALSE (main->isTimerRunning (TimerVersions));
    EXPECT_EQ (main->versionsRequested, 0);
    EXPECT_EQ (main->deviceFirmware2Version, 0x0105);
    EXPECT_EQ (main->deviceFirmware1Version, 0x0203);
    EXPECT_EQ (main->deviceResourceVersion, 0x0301);
    EXPECT_TRUE (main->isTimerRunning (TimerMacro));
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { frame ({ 0x03, 0x12, 0x15 }) }));

    // A later copy still updates the stored version, but the sent count stays 1, so no second
    // macro request goes out.
    post (MsgVersions, 0x0106, 0x0203, 0x0301);
    EXPECT_EQ (main->deviceFirmware2Version, 0x0106);
    EXPECT_EQ (instrument.getSentCount(), (size_t) 1);
}

TEST_F (DispatcherTest, ConnectedStartsTheLoadOnlyWithBothPorts)
{
    // With both ports open, connecting arms the load start at 200 ms instead of loading at once.
    post (MsgConnected);
    EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));
    EXPECT_EQ (main->getTimerInterval (TimerLoadAllStart), 200);

    main->stopTimer (TimerLoadAllStart);
    // Only the output is open here, so a connect message starts none of the three timers.
    instrument.setPorts ({ "Nelvor" }, { "other" });
    main->closeMidiInput();
    main->connectionState = ConnectionOutputOpen;
    post (MsgConnected);
    EXPECT_FALSE (main->isTimerRunning (TimerLoadAllStart));
    EXPECT_FALSE (main->isTimerRunning (TimerConnect));
    EXPECT_FALSE (main->isTimerRunning (TimerReconnect));
}

TEST_F (DispatcherTest, ChoosingAnotherPortReopensItWithoutTouchingTheConnectionState)
{
    const int opens = instrument.getOutputOpens();
    // Index 0 of the output list is the port named "nelvor". Reopening it counts one more open but
    // keeps the connection state as it was.
    main->deviceOutCombo->setSelectedItemIndex (0, juce::dontSendNotification);
    post (MsgOpenOutputDevice);
    EXPECT_EQ (instrument.getOutputOpens(), opens + 1);
    EXPECT_EQ (instrument.getLastOpenedOutputName(), "nelvor");
    EXPECT_EQ (main->connectionState, ConnectionConnected);

    const int inputs = instrument.getInputOpens();
    main->deviceInCombo->setSelectedItemIndex (0, juce::dontSendNotification);
    post (MsgOpenInputDevice);
    EXPECT_EQ (instrument.getInputOpens(), inputs + 1);
    EXPECT_TRUE (instrument.isInputRunning());
}

TEST_F (DispatcherTest, ProgressClosedReenablesAndArmsTheWatchdog)
{
    // The tabs are disabled and moved off the first tab so the post can be seen to undo both.
    main->setMainControlsEnabled (false);
    main->tabs->setCurrentTabIndex (3);
    post (MsgProgressClosed);
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_EQ (main->tabs->getCurrentTabIndex(), 0);
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 2000);
}

TEST_F (DispatcherTest, TheCategoryManagerTogglesWithTheSelector)
{
    // Each post swaps which of the two panels is visible.
    post (MsgToggleCategoryManager);
    EXPECT_TRUE (main->categoryManager->isVisible());
    EXPECT_FALSE (main->patchSelectorPanel->isVisible());
    post (MsgToggleCategoryManager);
    EXPECT_FALSE (main->categoryManager->isVisible());
    EXPECT_TRUE (main->patchSelectorPanel->isVisible());
}

TEST_F (DispatcherTest, AnUpdateWithoutTheInstrumentSaysSo)
{
    // The file is chosen first, then the ports.
    main->connectionState = 0;
    // A file is scripted, so the open chooser is answered. The check that the instrument is there
    // comes only after it, as a second dialog.
    dialogs.filesToOpen.push_back (scratchFolder().getChildFile ("any.bin"));
    post (MsgUpdateFromFile);
    ASSERT_EQ (dialogs.shown.size(), (size_t) 2);
    EXPECT_EQ (dialogs.shown[0].kind, "open");
    EXPECT_EQ (dialogs.shown[1].title, "Error");
    EXPECT_EQ (dialogs.shown[1].text, "Nelvor is not connected!");
    EXPECT_EQ (dialogs.shown[1].button, "OK");

    // With an image to update from, the built-in road asks for the ports the same way.
    const std::vector<juce::uint8> image (16);
    // The built-in path only asks about the connection when there is an image; here 16 zero bytes
    // are enough. The image is cleared again at the end.
    main->builtInImage = { image.data(), image.size() };
    main->connectionState = 0;
    dialogs.shown.clear();
    post (MsgUpdateFirmware);
    ASSERT_EQ (dialogs.shown.size(), (size_t) 1);
    EXPECT_EQ (dialogs.shown[0].text, "Nelvor is not connected!");
    main->builtInImage = {};
}

TEST_F (DispatcherTest, TransferExecuteClosesTheDialogOnlyForKnownModes)
{
    // The button opens the transfer dialog and disables the tabs, the state the execute message
    // must end.
    main->buttonClicked (main->loadFromDeviceButton.get());
    post (MsgTransferExecute, 9, 0, 0);
    EXPECT_TRUE (main->transferDialog->isVisible());
    EXPECT_FALSE (main->tabs->isEnabled());

    // Mode 2 is one the dispatcher knows, so the dialog closes, the tabs come back and b is kept
    // as the transfer scope.
    post (MsgTransferExecute, 2, 1, 0);
    EXPECT_FALSE (main->transferDialog->isVisible());
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_EQ (main->transferScope, 1);
}

TEST_F (DispatcherTest, SettingsFileChoosersCarryTheirTitles)
{
    // The choosers are shown through the dialogs stub; for the second one the stub's text field
    // holds the file pattern.
    post (MsgSaveGlobalFile);
    post (MsgSaveExpertFile);
    ASSERT_EQ (dialogs.shown.size(), (size_t) 2);
    EXPECT_EQ (dialogs.shown[0].title, "save Global parameters to file...");
    EXPECT_EQ (dialogs.shown[1].title, "save SETUP parameters to file...");
    EXPECT_EQ (dialogs.shown[1].text, "*.syx");
}

TEST_F (DispatcherTest, IncomingSysExReachesTheReaderThroughTheInput)
{
    // The watchdog is stopped first so that its restart can only come from the incoming message.
    main->stopTimer (TimerWatchdog);
    const int rows = main->midiLog->getNumRows();
    instrument.send (frame ({ 0x40, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 }));
    // One logged row, and the watchdog rearmed at 12000 ms, show that the message passed the input
    // and reached the reader.
    exchange();
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 1);
    EXPECT_TRUE (main->isTimerRunning (TimerWatchdog));
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 12000);

    // Foreign and short SysEx are dropped at the input.
    instrument.send ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x01, 0x00, 0x00, 0xF7 });
    instrument.send ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0xF7 });
    instrument.send ({ 0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x00, 0xF7 });
    exchange();
    // None of the three messages differs from a frame in the same way, yet none adds a row.
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 1);
}

// A message laid out as the editor protocol but carrying another maker's id, or
// the maker's id with a model byte that is neither the editor's nor the update's,
// is someone else's: it is neither logged nor read, whichever byte differs.
TEST_F (DispatcherTest, SysExOfAnotherMakerOrModelChangesNothing)
{
    // The setting's value before is kept so the test can check that the rejected messages left it
    // alone.
    const int settingBefore = main->globalPage->getGlobalSetting (1);
    const int rows = main->midiLog->getNumRows();
    main->stopTimer (TimerWatchdog);

    // Three-byte entries replace the maker id. Four-byte entries keep it and change the model byte
    // that follows it.
    for (const auto& id : { Bytes { 0x01, 0x20, 0x54 }, Bytes { 0x00, 0x21, 0x54 }, Bytes { 0x00, 0x20, 0x55 }, Bytes { 0x41, 0x10, 0x42 },
                            Bytes { 0x00, 0x20, 0x54, 0x00 }, Bytes { 0x00, 0x20, 0x54, 0x20 }, Bytes { 0x00, 0x20, 0x54, 0x22 },
                            Bytes { 0x00, 0x20, 0x54, 0x7C }, Bytes { 0x00, 0x20, 0x54, 0x7F } })
    {
        auto m = frame ({ 0x02, 0x08, 0x00, 0x01, 0x00, settingBefore + 1, 0x00 }); // GLOBAL setting 1
        // The id is copied over the frame's header from byte 1 on, so only these bytes differ from
        // the accepted message below.
        std::copy (id.begin(), id.end(), m.begin() + 1);
        instrument.send (m);
    }
    exchange();

    EXPECT_EQ (main->globalPage->getGlobalSetting (1), settingBefore);
    EXPECT_EQ (main->midiLog->getNumRows(), rows);
    EXPECT_FALSE (main->isTimerRunning (TimerWatchdog));

    // The same message with the instrument's id is taken.
    instrument.send (frame ({ 0x02, 0x08, 0x00, 0x01, 0x00, settingBefore + 1, 0x00 }));
    exchange();
    // The same payload with the instrument's own header changes the setting, so the earlier
    // rejection came from the header alone.
    EXPECT_EQ (main->globalPage->getGlobalSetting (1), settingBefore + 1);
}

TEST_F (DispatcherTest, TheReaderSeesAtMostItsWorkCopyOfAnOverlongMessage)
{
    auto* message = new CCustomMessage (MsgIncomingSysEx, 0, 0, 0);
    // a is the message's length, 60000 here, far more than the data area holds.
    message->a = 60000; // claims more than any message can hold
    for (int i = 0; i < CCustomMessage::dataSize; ++i)
        message->data[i] = (juce::uint8) (i & 0x7F);
    message->data[0] = 0xF0;
    message->data[6] = 0x40; // a command nobody acts on: it is only logged
    const int rows = main->midiLog->getNumRows();
    main->postMessage (message);
    // The posted message is handled only when the queue is drained.
    drainMessages();

    // 512 bytes: one message row and 15 continuation rows of 32 bytes.
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 16);
}

TEST (CustomMessage, NeverCopiesMoreThanItsDataArea)
{
    std::vector<juce::uint8> big (10000, 0x55);
    // The length is cut to the data area: a becomes dataSize, b stays 0, and the last byte of the
    // area is still copied.
    CCustomMessage m (MsgIncomingSysEx, (juce::uint16) big.size(), big.data());
    EXPECT_EQ (m.a, CCustomMessage::dataSize);
    EXPECT_EQ (m.b, 0);
    EXPECT_EQ (m.data[CCustomMessage::dataSize - 1], 0x55);

    // A null pointer with length 0 leaves a at 0 and the data zeroed.
    CCustomMessage empty (MsgIncomingSysEx, 0, nullptr);
    EXPECT_EQ (empty.a, 0);
    EXPECT_EQ (empty.data[0], 0);
}

TEST_F (DispatcherTest, DumpRequestsSendWholeSevenBitBlocks)
{
    struct Case
    {
        int type;
        size_t length;
        Bytes head;
    };

    const Case cases[] = {
        { MsgDumpGlobal, 62, { 0x02, 0x00, 0x00, 0x00 } },
        { MsgDumpMidiCc, 28, { 0x02, 0x00, 0x16, 0x00 } },
        { MsgDumpMacro, 76, { 0x02, 0x00, 0x12, 0x00 } },
        { MsgSaveInitPatch, 200, { 0x02, 0x01, 0x04, 0x00 } },
    };

    // A stored value wider than 7 bits. The check below passes only if every dump brings it down
    // to 7-bit bytes.
    main->editBuffer[50] = 0x1FF; // a stored value too wide for 7 bits
    for (const auto& c : cases)
    {
        main->endAllTransfers(); // nothing answers the dump before
        instrument.clearSent();
        post (c.type);
        const auto sent = instrument.getSent();
        ASSERT_EQ (sent.size(), (size_t) 1) << c.type;
        EXPECT_EQ (sent[0].size(), c.length) << c.type;
        // Bytes 6 to 9 are the start of each request's payload, right after the fixed header.
        EXPECT_EQ (Bytes (sent[0].begin() + 6, sent[0].begin() + 10), c.head) << c.type;
        EXPECT_TRUE (std::all_of (sent[0].begin() + 1, sent[0].end() - 1, [] (juce::uint8 v) { return v < 0x80; })) << c.type;
    }

    // The initial patch is now the edit buffer, kept as bank 4, patch 0.
    EXPECT_EQ (main->initPatch[2], 4);
    // Only the last row, MsgSaveInitPatch, sets these: the init patch is stored as bank 4, patch
    // 0, and a patch dump to bank 4 is left active.
    EXPECT_EQ (main->initPatch[3], 0);
    EXPECT_EQ (main->patchDumpActive, 1);
    EXPECT_EQ (main->dumpBank, 4);
}

TEST_F (DispatcherTest, TheSavePatchButtonOpensTheDialogOnTheCurrentSlot)
{
    main->currentBank = 1;
    main->currentPatch = 3;
    // The dialog opens in save mode with the main tabs disabled until it closes.
    post (MsgOpenSavePatchDialog);
    EXPECT_TRUE (main->transferDialog->isVisible());
    EXPECT_EQ (main->transferDialog->getMode(), TransferModeSavePatch);
    EXPECT_FALSE (main->tabs->isEnabled());
}
