// A connection beside a transfer, on the simulated instrument: "Refresh" and the
// port lists are refused while a transfer runs; the watchdog ends it with a line,
// what a dump had not had stored goes to the instrument before the reconnection's
// load reads it back, and a reply owed from before lands in no other slot. While
// the ports are closed for a reconnection, what would reach the instrument is
// refused.

#include "LoadedEditorFixture.h"

#include "library/PatchFileTestSupport.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "device/SysexCodes.h"
#include "widgets/CustomComboBox.h"

#include <functional>

using namespace nelvor::test;

namespace
{
/** The patch value the user edits in the dumps' roads. */
constexpr int editedValue = 20;

class ConnectionTest : public LoadedEditorFixture
{
protected:
    int* editorPatch (int bank, int patch) { return main->patchMemory.slot (bank, patch); }

    /** The user's edit of value 20 in slots [first, first + count), in the editor
        only; the current patch's edit is in its edit buffer, which a save takes. */
    void editPatches (int first, int count)
    {
        edited.assign (512, -1);
        for (int slot = first; slot < first + count; ++slot)
        {
            auto* values = editorPatch (slot / 128, slot % 128);
            values[editedValue] = edited[(size_t) slot] = (model.memory.patch (slot / 128, slot % 128)[editedValue] + 1) & 0x7F;
            if (slot == 0)
                main->editBuffer[editedValue] = values[editedValue];
        }
    }

    /** The slots whose value 20 the instrument does not hold as the user set it.
        (Not the editor's: a load reads the instrument's back into it.) */
    int editsNotOnTheInstrument (int first, int count)
    {
        int missing = 0;
        for (int slot = first; slot < first + count; ++slot)
            if (model.memory.patch (slot / 128, slot % 128)[editedValue] != edited[(size_t) slot])
                ++missing;
        return missing;
    }

    /** The slots whose values differ between the editor and the instrument. */
    int slotsUnlikeTheInstrument()
    {
        int unlike = 0;
        for (int slot = 0; slot < 512; ++slot)
            if (! std::equal (editorPatch (slot / 128, slot % 128), editorPatch (slot / 128, slot % 128) + 188,
                              model.memory.patch (slot / 128, slot % 128)))
                ++unlike;
        return unlike;
    }

    /** The instrument's own change of value 20 in slots [first, first + count):
        what a load brings. */
    void changeOnTheInstrument (int first, int count)
    {
        for (int slot = first; slot < first + count; ++slot)
        {
            auto& v = model.memory.patch (slot / 128, slot % 128)[editedValue];
            v = (v + 5) & 0x7F;
        }
    }

    /** Lets the traffic and every wait of a transfer or a load run to their end. */
    int finish() { return runFiring (withTheLoad (dumpTimers), 400); }

    /** "Refresh" on an idle editor, and the load of the reconnection. */
    void refreshAndLoad()
    {
        ASSERT_FALSE (main->transferRunning());
        main->buttonClicked (main->refreshButton.get());
        drainMessages();
        ASSERT_TRUE (main->isTimerRunning (TimerReconnect));
        main->fire (TimerReconnect);
        drainMessages();
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        finish();
    }

    /** Whether the editor sent a message with this command and sub-command. */
    bool sent (int command, int sub) const
    {
        for (const auto& m : instrument.getSent())
            if (m.size() > 7 && m[4] == 0x21 && m[6] == command && m[7] == sub)
                return true;
        return false;
    }

    void selectOtherOutput()
    {
        // "nelvor" (0) beside the open "Nelvor" (2).
        main->deviceOutCombo->setSelectedItemIndex (0, juce::sendNotificationSync);
        drainMessages();
    }

    std::vector<int> edited; // value 20 of each slot as editPatches() set it, -1 where it did not
};

struct Cut
{
    const char* name;
    std::function<void()> act;
};

// Row: a transfer that waits at the moment of the connection, for a message or
// an answer lost or late.
struct Transfer
{
    const char* name;
    std::function<void()> prepare; // the user's edits and the instrument's fault
    std::function<void()> start;
    juce::StringArray stopLines;                // what the watchdog says of it
    std::function<void()> check;                // after the reconnection's load
    std::function<void()> beforeReload = [] {}; // what the user does between the cut and the reconnection's load
};
} // namespace

TEST_F (ConnectionTest, AConnectionBesideATransferCutsNothingSilently)
{
    patchfiles::ScratchDirectory files;
    const auto bankFile = files.write (patchfiles::records (128, 0, 3), "bank.syx");
    int initEdited = 0;
    const auto manager = [this]() -> category_manage& { return *main->categoryManager; }; // each road has an editor of its own
    std::vector<int> categoryEdited[2];

    const Transfer transfers[] = {
        { "a bank saved to Nelvor, its 41st patch lost",
          [&] { editPatches (0, 128); model.dropOn (RequestKind::PatchDump, 40); },
          [&] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0); },
          { "Dump bank patches stopped for the reconnection.", "Kept for the next connection: 88 patches." },
          [&] { EXPECT_EQ (editsNotOnTheInstrument (0, 128), 0); } },
        { "all patches saved to Nelvor, the 301st lost",
          [&] { editPatches (0, 512); model.dropOn (RequestKind::PatchDump, 300); },
          [&] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeAll, 0); },
          { "Dump all patches stopped for the reconnection.", "Kept for the next connection: 212 patches." },
          [&] { EXPECT_EQ (editsNotOnTheInstrument (0, 512), 0); } },
        { "a bank file loaded to Nelvor and the editor, its 41st patch lost",
          [&] {
              dialog().setMode (TransferModeLoadFile);
              dialogs.filesToOpen.push_back (bankFile);
              post (MsgOpenPatchFile);
              model.dropOn (RequestKind::PatchDump, 40);
          },
          [&] { post (MsgTransferExecute, TransferModeLoadFile, TransferScopeInstrumentAndEditor, 0); },
          { "Dump bank patches stopped for the reconnection.", "Kept for the next connection: 88 patches." },
          [&] {
              const auto file = patchfiles::records (128, 0, 3);
              for (int p = 0; p < 128; ++p)
                  EXPECT_EQ (model.memory.patch (0, p)[100], file[(size_t) (p * 200 + 110)]) << "A" << p + 1;
          } },
        { "\"Save Patch\" to its own slot, under a new name, the dump lost",
          [&] {
              editPatches (0, 1);
              post (MsgOpenSavePatchDialog);
              dialog().patchNameLabel->setText ("Saved", juce::sendNotificationSync);
              model.dropOn (RequestKind::PatchDump, 0);
          },
          [&] { post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, 0); },
          { "Dump patch stopped for the reconnection.", "Kept for the next connection: 1 patch." },
          [&] {
              EXPECT_EQ (editsNotOnTheInstrument (0, 1), 0);
              EXPECT_EQ (main->getStoredPatchName (0, 0), "Saved     ");
          } },
        { "\"Save init patch\", its answer lost",
          [&] {
              initEdited = (model.memory.initPatch[editedValue] + 1) & 0x7F;
              main->editBuffer[editedValue] = initEdited;
              model.dropOn (RequestKind::PatchDump, 0);
          },
          [&] { post (MsgSaveInitPatch); },
          { "Save init patch stopped for the reconnection.", "Kept for the next connection: the initial patch." },
          [&] {
              EXPECT_EQ (model.memory.initPatch[editedValue], initEdited);
              EXPECT_EQ ((int) main->initPatch[editedValue], initEdited);
          } },
        { "the GLOBAL settings saved, the dump lost",
          [&] {
              main->globalPage->setGlobalSetting (2, 5, false);
              model.dropOn (RequestKind::GlobalDump, 0);
          },
          [&] { post (MsgDumpGlobal); },
          { "Dump Global stopped for the reconnection.", "Kept for the next connection: the GLOBAL settings." },
          [&] {
              EXPECT_EQ (model.memory.global[2] & 0x7F, 5);
              EXPECT_EQ (main->globalPage->getGlobalSetting (2), 5);
          } },
        { "one patch loaded, its reply late",
          [&] { changeOnTheInstrument (0, 1); model.delayOn (RequestKind::Patch, 0); },
          [&] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0); },
          { "Load patch stopped for the reconnection." },
          [] {} },
        { "a bank loaded, its 41st reply late",
          [&] { changeOnTheInstrument (0, 128); model.delayOn (RequestKind::Patch, 40); },
          [&] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0); },
          { "Load bank patches stopped for the reconnection.", "Bank A incomplete: 40 of 128 patches loaded." },
          [] {} },
        { "the load of a connection, its 301st patch late",
          [&] { changeOnTheInstrument (0, 512); model.delayOn (RequestKind::Patch, 300); },
          [&] { main->fire (TimerLoadAllStart); },
          { "Load all stopped for the reconnection.", "Patch memory incomplete: 300 of 512 patches loaded." },
          [] {} },
        // Opened again before the reload, the manager compares with what it shows
        // then: left unchanged, it has nothing of its own to send, and what the cut
        // dump had not stored (the category being sent and the ones after it) is
        // all that still carries the changes.
        { "two categories left changed in the category manager, the first dump's answer lost",
          [&] {
              post (MsgRequestCategories);
              exchange();
              ASSERT_EQ (manager().getCategoryCount(), 2);
              post (MsgToggleCategoryManager);
              for (int c : { 1, 0 })
              {
                  manager().selectCategory (c);
                  manager().categoryData.appendItem (0x200 + c);
                  post (MsgRefreshCategoryLists);
                  categoryEdited[c] = model.memory.categories[(size_t) c].refs;
                  categoryEdited[c].push_back (0x200 + c);
              }
              model.dropOn (RequestKind::CategoryDump, 0);
          },
          [&] { click (manager().exitButton); },
          { "Dump CATEGORY stopped for the reconnection.", "Kept for the next connection: 2 categories." },
          [&] {
              for (int c : { 0, 1 })
              {
                  EXPECT_EQ (model.memory.categories[(size_t) c].refs, categoryEdited[c]) << c;
                  const int* refs = manager().getCategoryRefs (c);
                  EXPECT_EQ (std::vector<int> (refs, refs + categoryEdited[c].size()), categoryEdited[c]) << c;
              }
          },
          [&] {
              post (MsgToggleCategoryManager);
              click (manager().exitButton);
          } },
    };

    const Cut cuts[] = {
        { "Refresh", [&] {
             main->buttonClicked (main->refreshButton.get());
             drainMessages();
         } },
        { "another output chosen", [&] { selectOtherOutput(); } },
        { "the watchdog", [&] { main->fire (TimerWatchdog); } },
    };

    for (const auto& transfer : transfers)
    {
        for (const auto& cut : cuts)
        {
            SCOPED_TRACE (juce::String (transfer.name) + ", " + cut.name);
            startAfresh();
            transfer.prepare();
            transfer.start();
            exchange();
            ASSERT_TRUE (main->transferRunning()) << "the transfer waits";
            const int outputOpens = instrument.getOutputOpens();
            main->midiLog->clearLog();

            cut.act();
            const auto lines = statusLines();

            if (juce::String (cut.name) == "the watchdog")
            {
                auto expected = transfer.stopLines;
                expected.insert (0, "Device lost, try to connect again...");
                EXPECT_EQ (lines, expected);
                EXPECT_FALSE (main->transferRunning());
                transfer.beforeReload();
                main->fire (TimerConnect);
                finish();
            }
            else
            {
                // Refused as anything else beside a transfer: the ports stay open and
                // the transfer goes on to its end.
                EXPECT_EQ (lines, juce::StringArray ("Nelvor is busy! Try again later."));
                EXPECT_EQ (main->connectionState, ConnectionConnected);
                EXPECT_NE (main->midiOutput, nullptr);
                EXPECT_EQ (instrument.getOutputOpens(), outputOpens);
                EXPECT_EQ (main->deviceOutCombo->getText(), "Nelvor");
                EXPECT_TRUE (main->transferRunning());
                finish();
                transfer.beforeReload();
                refreshAndLoad();
            }

            // After the load of the connection, the editor holds what the instrument
            // holds, every patch in its own slot, and the user's edits are on both.
            EXPECT_FALSE (main->transferRunning());
            EXPECT_EQ (slotsUnlikeTheInstrument(), 0);
            EXPECT_TRUE (std::equal (model.memory.initPatch.begin(), model.memory.initPatch.end(), std::begin (main->initPatch)));
            transfer.check();
            const auto all = statusLines();
            EXPECT_EQ (all.indexOf ("Load all fail!"), -1);
            EXPECT_NE (all.indexOf ("Load all patches OK."), -1);
        }
    }
}

// "Refresh" and the watchdog close the ports at once: until the reconnection has
// run, what would reach the instrument is refused and leaves the editor as it was.
TEST_F (ConnectionTest, BetweenClosedPortsAndTheReconnectionWhatWouldReachTheInstrumentIsRefused)
{
    int knob = -1;
    for (int p = 4; p < 178 && knob < 0; ++p)
        if (main->paramControl[(size_t) p] != nullptr)
            knob = p;
    ASSERT_GE (knob, 0);

    struct Action
    {
        const char* name;
        std::function<void()> act;
        std::function<void()> check; // right after the refusal
    };
    juce::String nameBefore;
    double shownBefore = 0;
    std::vector<int> editBufferBefore;
    const Action actions[] = {
        { "a patch edited",
          [&] {
              auto& control = *main->paramControl[(size_t) knob];
              shownBefore = control.getValue();
              const double turned = shownBefore == control.getMinimum() ? control.getMaximum() : control.getMinimum();
              control.setValue (turned, juce::dontSendNotification);
              post (MsgSetPatchParam, knob, (int) turned, 0);
          },
          [&] {
              EXPECT_EQ (main->editBuffer[knob], editorPatch (0, 0)[knob]);
              EXPECT_EQ (main->paramControl[(size_t) knob]->getValue(), shownBefore) << "the knob shows the edit buffer again";
          } },
        { "\"Save Patch\" to Nelvor and the editor",
          [&] {
              main->editBuffer[editedValue] = (editorPatch (0, 0)[editedValue] + 1) & 0x7F;
              post (MsgOpenSavePatchDialog);
              post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, 0);
          },
          [&] {
              EXPECT_NE (editorPatch (0, 0)[editedValue], main->editBuffer[editedValue]) << "nothing stored in the slot";
              EXPECT_FALSE (dialog().isVisible());
          } },
        { "INIT SOUND",
          [&] {
              editBufferBefore.assign (std::begin (main->editBuffer), std::end (main->editBuffer));
              main->buttonClicked (main->initSoundButton.get());
          },
          [&] {
              EXPECT_TRUE (std::equal (editBufferBefore.begin(), editBufferBefore.end(), std::begin (main->editBuffer)));
              EXPECT_FALSE (main->editBufferModified);
          } },
        { "a rename",
          [&] {
              nameBefore = selector().nameLabel->getText();
              juce::TextEditor editor;
              selector().editorShown (selector().nameLabel.get(), editor);
              selector().nameLabel->setText ("Renamed", juce::dontSendNotification);
              selector().editorHidden (selector().nameLabel.get(), editor);
              drainMessages();
          },
          [&] {
              EXPECT_EQ (selector().nameLabel->getText(), nameBefore);
              EXPECT_FALSE (main->nameEditPending);
          } },
        { "a factory reset confirmed",
          [&] {
              dialogs.answers = { true };
              post (MsgFactoryReset);
          },
          [&] { EXPECT_TRUE (dialogs.shown.empty()) << "nothing asked"; } },
    };

    for (const bool byWatchdog : { false, true })
    {
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (byWatchdog ? "the watchdog's window: " : "Refresh's window: ") + action.name);
            startAfresh();
            if (byWatchdog)
                main->fire (TimerWatchdog);
            else
                main->buttonClicked (main->refreshButton.get());
            drainMessages();
            ASSERT_EQ (main->midiOutput, nullptr);
            EXPECT_NE (main->connectionState, ConnectionConnected);
            main->midiLog->clearLog();
            dialogs.shown.clear();
            const auto memoryBefore = main->patchMemory;

            action.act();
            EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is not connected!"));
            EXPECT_TRUE (main->patchMemory == memoryBefore);
            action.check();

            main->fire (byWatchdog ? TimerConnect : TimerReconnect);
            drainMessages();
            finish();
            EXPECT_FALSE (sent (SysexCmdFactoryReset, 0x00)) << "no reset reached the instrument";
            EXPECT_FALSE (sent (SysexCmdData, SysexSubPatchName)) << "no rename reached the instrument";
            EXPECT_EQ (slotsUnlikeTheInstrument(), 0);
            EXPECT_FALSE (main->editBufferModified) << "the edit buffer is the instrument's current patch";
        }
    }
}

// The load of a reconnection waits for the save prompt, so "Save" writes the
// user's edits into the slot the user chose, not the patch the load reads back.
TEST_F (ConnectionTest, TheLoadOfAReconnectionWaitsForTheSavePrompt)
{
    model.memory.currentBank = 2;
    model.memory.currentPatch = 17; // C018 is current on the instrument
    editPatches (0, 1);
    main->markModified();

    post (MsgSelectPatch, 0, 4);
    ASSERT_TRUE (dialog().isVisible());
    ASSERT_EQ (dialog().getMode(), TransferModeSavePatch);

    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    ASSERT_EQ (main->connectionState, ConnectionConnected);
    model.clearRequestLog();
    main->fire (TimerLoadAllStart);
    exchange();
    EXPECT_EQ (main->loadAllActive, 0);
    for (auto kind : { RequestKind::Versions, RequestKind::Macro, RequestKind::Patch, RequestKind::CurrentPatch })
        EXPECT_EQ (model.requestCount (kind), 0) << "nothing is read under the prompt";
    EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));

    post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, 0);
    finish();

    EXPECT_EQ (editsNotOnTheInstrument (0, 1), 0);
    EXPECT_EQ (slotsUnlikeTheInstrument(), 0);
    EXPECT_NE (statusLines().indexOf ("Dump patch OK."), -1);
}

// "Refresh" while the watchdog's reconnection is due, or the other way round: two
// reconnections wait at once. The one that connects first is the connection; the
// other, due later, must not cut what the user started on it.
TEST_F (ConnectionTest, TwoReconnectionsAtOnceCutNothingWhenTheSecondComesDue)
{
    struct Order
    {
        const char* name;
        std::function<void()> closeTwice; // both reconnections wait
        int first, second;                // their timers
    };
    const Order orders[] = {
        { "Refresh, then the watchdog",
          [&] {
              main->buttonClicked (main->refreshButton.get());
              drainMessages();
              main->fire (TimerWatchdog);
          },
          TimerConnect, TimerReconnect },
        { "the watchdog, then Refresh",
          [&] {
              main->fire (TimerWatchdog);
              main->buttonClicked (main->refreshButton.get());
              drainMessages();
          },
          TimerReconnect, TimerConnect },
    };

    for (const auto& order : orders)
    {
        SCOPED_TRACE (order.name);
        startAfresh();
        order.closeTwice();
        ASSERT_TRUE (main->isTimerRunning (order.first));
        ASSERT_TRUE (main->isTimerRunning (order.second));

        main->fire (order.first);
        drainMessages();
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        main->midiLog->clearLog();

        // Connected, the user saves a bank before the connection's load begins.
        editPatches (0, 128);
        post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
        int answered = 0;
        exchangeUntil ([&] { return ++answered == 5; });
        ASSERT_TRUE (main->transferRunning()) << "the bank's dump waits, five patches stored";
        if (main->isTimerRunning (order.second))
            main->fire (order.second);
        drainMessages();
        finish();

        EXPECT_EQ (editsNotOnTheInstrument (0, 128), 0);
        const auto lines = statusLines();
        EXPECT_NE (lines.indexOf ("Dump bank patches OK."), -1) << lines.joinIntoString (" | ");
        EXPECT_EQ (lines.indexOf ("Load all start 2.."), -1) << "one connection, one load";
        EXPECT_EQ (slotsUnlikeTheInstrument(), 0);
    }
}

// The instrument lost again (the watchdog, or "Refresh") before the connection's
// load has begun: that load would reach no instrument. It waits for the
// reconnection's, so that what the editor holds goes with that one and is not
// dropped by a load that the reconnection then cuts.
TEST_F (ConnectionTest, ALoadThatHasNotBegunWaitsForTheReconnection)
{
    struct Loss
    {
        const char* name;
        std::function<void()> lose;
        int reconnection; // its timer
    };
    const Loss losses[] = {
        { "the watchdog", [&] { main->fire (TimerWatchdog); }, TimerConnect },
        { "Refresh",
          [&] {
              main->buttonClicked (main->refreshButton.get());
              drainMessages();
          },
          TimerReconnect },
    };

    for (const auto& loss : losses)
    {
        SCOPED_TRACE (loss.name);
        startAfresh();
        post (MsgRequestCategories);
        exchange();

        // Left while offline, a category change is held.
        main->fire (TimerWatchdog);
        auto& manager = *main->categoryManager;
        post (MsgToggleCategoryManager);
        manager.selectCategory (1);
        manager.categoryData.appendItem (0x123);
        post (MsgRefreshCategoryLists);
        manager.buttonClicked (&manager.exitButton);
        drainMessages();
        ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, 1 }));

        main->fire (TimerConnect);
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        ASSERT_TRUE (main->isTimerRunning (TimerLoadAllStart));
        main->midiLog->clearLog();
        loss.lose();
        if (main->isTimerRunning (TimerLoadAllStart))
            main->fire (TimerLoadAllStart);
        drainMessages();
        EXPECT_EQ (statusLines().indexOf ("Nelvor is not connected!"), -1) << statusLines().joinIntoString (" | ");

        main->fire (loss.reconnection);
        drainMessages();
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        finish();

        const auto lines = statusLines();
        EXPECT_EQ (lines.indexOf ("Held categories not stored: the load replaces them."), -1) << lines.joinIntoString (" | ");
        EXPECT_EQ (model.memory.categories[1].refs.back(), 0x123);
        EXPECT_EQ (manager.getCategoryRefs (1)[model.memory.categories[1].refs.size() - 1], 0x123);
        EXPECT_EQ (main->loadAllActive, 0);
    }
}
