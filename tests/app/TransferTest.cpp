// Transfers with the instrument and the save of an edited patch, through the
// transfer dialog and the main component, on the simulated instrument.

#include "LoadedEditorFixture.h"

#include "library/category_manage.h"
#include "library/PatchFileTestSupport.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "support/InstrumentModel.h"
#include "widgets/MidiEventLog.h"

#include <functional>

using namespace nelvor::test;

namespace
{
class TransferTest : public LoadedEditorFixture
{
protected:
    void renameCurrentPatch (const juce::String& name)
    {
        juce::TextEditor editor;
        selector().editorShown (selector().nameLabel.get(), editor);
        selector().nameLabel->setText (name, juce::dontSendNotification);
        selector().editorHidden (selector().nameLabel.get(), editor);
        drainMessages();
    }

    std::vector<int> editorPatch (int bank, int number) const
    {
        const auto* start = main->patchMemory.slot (bank, number);
        return { start, start + 188 };
    }

    std::vector<int> instrumentPatch (int bank, int number) { return { model.memory.patch (bank, number), model.memory.patch (bank, number) + 188 }; }

    /** The slots (bank << 8 | patch) whose values differ between two memories. */
    static std::vector<int> changedSlots (const std::vector<int>& a, const std::vector<int>& b)
    {
        std::vector<int> slots;
        for (int k = 0; k < 512; ++k)
            if (! std::equal (a.begin() + k * 188, a.begin() + (k + 1) * 188, b.begin() + k * 188))
                slots.push_back ((k / 128) << 8 | (k % 128));
        return slots;
    }

    Bytes lastModifiedMark() const
    {
        const auto sent = instrument.getSent();
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->size() == 14 && (*it)[7] == 0x09 && (*it)[8] == 0x01 && (*it)[9] == 0x62)
                return *it;
        return {};
    }
};
} // namespace

TEST_F (TransferTest, SavingToAnotherSlotChangesOnlyThatSlotAndMakesItCurrent)
{
    post (MsgSetPatchParam, 4, 99, 0);
    const auto edited = std::vector<int> (std::begin (main->editBuffer), std::end (main->editBuffer));
    const auto editorBefore = main->patchMemory;
    const auto instrumentBefore = model.memory.patches;

    post (MsgOpenSavePatchDialog);
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getMode(), TransferModeSavePatch);
    EXPECT_EQ (dialog().getPatchName(), "Sim A001  ");
    EXPECT_FALSE (main->tabs->isEnabled());

    // B010, a new name, to the instrument and the editor (the default row).
    dialog().bankCombo->setSelectedId (2, juce::sendNotificationSync);
    dialog().slotCombo->setSelectedId (10, juce::sendNotificationSync);
    dialog().patchNameLabel->setText ("Saved", juce::sendNotificationSync);
    click (*dialog().actionButton);
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_EQ (changedSlots (editorBefore.getValues(), main->patchMemory.getValues()), (std::vector<int> { 0x109 }));
    EXPECT_EQ (changedSlots (instrumentBefore, model.memory.patches), (std::vector<int> { 0x109 }));
    EXPECT_EQ (instrumentPatch (1, 9), editorPatch (1, 9));

    auto expected = edited;
    expected[2] = 1;
    expected[3] = 9;
    const char* name = "Saved     ";
    for (int i = 0; i < 10; ++i)
        expected[(size_t) (178 + i)] = name[i];
    EXPECT_EQ (editorPatch (1, 9), expected);

    EXPECT_EQ (main->currentBank, 1);
    EXPECT_EQ (main->currentPatch, 9);
    EXPECT_EQ (main->editBuffer[2], 1);
    EXPECT_EQ (main->editBuffer[3], 9);
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_EQ (selector().getSelectedBank(), 1);
    EXPECT_EQ (selector().getSelectedPatch(), 9);
    EXPECT_EQ (selector().nameLabel->getText(), "Saved     ");
    EXPECT_EQ (dialog().patchNames[1][9], "Saved     ");
    EXPECT_TRUE (statusLines().contains ("Dump patch OK."));
}

TEST_F (TransferTest, ChoosingAnotherPatchWhileModifiedSavesOrDropsTheEditsAsChosen)
{
    for (const bool save : { true, false })
    {
        SCOPED_TRACE (save ? "save" : "cancel");
        selector().setCurrentPatch (0, 0);
        main->selectPatch (0, 0);
        exchange();
        const auto stored = editorPatch (0, 0);
        const auto storedName = selector().getPatchName (0, 0);
        const auto instrumentBefore = model.memory.patches;
        const juce::String newName (save ? "Renamed" : "Dropped");

        renameCurrentPatch (newName);
        post (MsgSetPatchParam, 4, 99, 0);
        instrument.clearSent();

        // The selector shows the new patch at once; the editor waits for the answer.
        selector().patchCombo->setSelectedItemIndex (5, juce::sendNotificationSync);
        drainMessages();
        EXPECT_TRUE (main->selectPending);
        EXPECT_TRUE (dialog().isVisible());
        EXPECT_EQ (dialog().getPatchName(), newName);
        EXPECT_EQ (main->currentPatch, 0);
        EXPECT_TRUE (instrument.getSent().empty());

        if (save)
        {
            dialog().scopeToggle3->setToggleState (true, juce::sendNotificationSync); // editor only
            click (*dialog().actionButton);
        }
        else
        {
            click (*dialog().cancelButton);
        }
        exchange();
        EXPECT_FALSE (main->transferRunning());

        EXPECT_FALSE (main->selectPending);
        EXPECT_FALSE (main->nameEditPending);
        EXPECT_EQ (main->currentBank, 0);
        EXPECT_EQ (main->currentPatch, 5);
        EXPECT_EQ (std::vector<int> (std::begin (main->editBuffer), std::end (main->editBuffer))[4], editorPatch (0, 5)[4]);
        EXPECT_FALSE (main->editBufferModified);
        EXPECT_EQ (lastModifiedMark()[11], 0);
        EXPECT_EQ (selector().nameLabel->getText().getLastCharacter(), ' ') << "no mark";
        EXPECT_EQ (model.memory.patches, instrumentBefore);

        if (save)
        {
            EXPECT_EQ (editorPatch (0, 0)[4], 99);
            EXPECT_EQ (selector().getPatchName (0, 0), "Renamed   ");
        }
        else
        {
            EXPECT_EQ (editorPatch (0, 0), stored);
            EXPECT_EQ (selector().getPatchName (0, 0), storedName);
            EXPECT_EQ (dialog().patchNames[0][0], storedName);
        }
    }
}

TEST_F (TransferTest, ARenameGoesWithThePatchItWasTypedForWhereverThatIsSaved)
{
    // The selector, the category manager and the transfer dialog each list the
    // names; every one of them must show what the patch memory holds.
    const auto expectListsShowStoredNames = [this] {
        for (int b = 0; b < 4; ++b)
            for (int p = 0; p < 128; ++p)
            {
                const auto stored = main->getStoredPatchName (b, p);
                EXPECT_EQ (selector().getPatchName (b, p), stored) << b << " " << p;
                EXPECT_EQ (main->categoryManager->patchNames[b][p], stored) << b << " " << p;
                EXPECT_EQ (dialog().patchNames[b][p], stored) << b << " " << p;
            }
    };
    const auto a001 = editorPatch (0, 0);

    // A001 renamed and edited; the save prompt offers the new name and is cancelled.
    renameCurrentPatch ("NewName");
    post (MsgSetPatchParam, 4, 99, 0);
    post (MsgOpenSavePatchDialog);
    EXPECT_EQ (dialog().getPatchName(), "NewName");
    click (*dialog().cancelButton);
    EXPECT_TRUE (main->nameEditPending);
    expectListsShowStoredNames();

    // A006 chosen: the edited patch is saved into A011.
    selector().patchCombo->setSelectedItemIndex (5, juce::sendNotificationSync);
    drainMessages();
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getPatchName(), "NewName");
    dialog().slotCombo->setSelectedId (11, juce::sendNotificationSync);
    click (*dialog().actionButton);
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_FALSE (main->nameEditPending);
    EXPECT_EQ (main->currentPatch, 5);
    EXPECT_EQ (editorPatch (0, 0), a001);
    EXPECT_EQ (main->getStoredPatchName (0, 10), "NewName   ");
    EXPECT_EQ (editorPatch (0, 10)[4], 99);
    EXPECT_EQ (instrumentPatch (0, 10), editorPatch (0, 10));
    EXPECT_EQ (selector().nameLabel->getText(), "Sim A006  ");
    expectListsShowStoredNames();

    // A006 edited and left: its own name is offered, and saving it in place keeps it.
    post (MsgSetPatchParam, 4, 98, 0);
    selector().patchCombo->setSelectedItemIndex (7, juce::sendNotificationSync);
    drainMessages();
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_EQ (dialog().getPatchName(), "Sim A006  ");
    click (*dialog().actionButton);
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_EQ (main->currentPatch, 7);
    EXPECT_EQ (main->getStoredPatchName (0, 5), "Sim A006  ");
    EXPECT_EQ (editorPatch (0, 5)[4], 98);
    expectListsShowStoredNames();

    // A later save to the instrument renames nothing.
    post (MsgSetPatchParam, 4, 97, 0);
    main->buttonClicked (main->saveToDeviceButton.get());
    ASSERT_EQ (dialog().getMode(), TransferModeSaveDevice);
    click (*dialog().actionButton);
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_EQ (editorPatch (0, 0), a001);
    EXPECT_EQ (instrumentPatch (0, 7), editorPatch (0, 7));
    expectListsShowStoredNames();
}

TEST_F (TransferTest, ARenameEndsWhenItsEditsAreDropped)
{
    struct Case
    {
        const char* what;
        std::function<void()> drop;
        int patch; // current afterwards, in bank A
    };
    const Case cases[] = {
        { "the patch loaded again from the instrument", [this] {
             main->buttonClicked (main->loadFromDeviceButton.get());
             click (*dialog().actionButton);
         },
          0 },
        { "another patch chosen on the instrument", [this] {
             instrument.send ({ 0xB0, 0, 0 });
             instrument.send ({ 0xC0, 2 });
         },
          2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        selector().setCurrentPatch (0, 0);
        main->selectPatch (0, 0);
        exchange();

        renameCurrentPatch ("NewName");
        c.drop();
        exchange();
        EXPECT_FALSE (main->transferRunning());
        EXPECT_FALSE (main->nameEditPending);
        EXPECT_EQ (main->currentPatch, c.patch);

        // Edited again, the patch is offered under its own name.
        post (MsgSetPatchParam, 4, 99, 0);
        post (MsgOpenSavePatchDialog);
        EXPECT_EQ (dialog().getPatchName(), main->getStoredPatchName (0, c.patch));
        click (*dialog().cancelButton);
        EXPECT_EQ (main->getStoredPatchName (0, 0), "Sim A001  ");
        EXPECT_EQ (selector().getPatchName (0, 0), "Sim A001  ");
        EXPECT_EQ (dialog().patchNames[0][0], "Sim A001  ");
    }
}

TEST_F (TransferTest, ABankSavedToTheInstrumentLoadsBackTheSame)
{
    // Bank C differs in the editor, and C006 is being edited.
    for (int p = 0; p < 128; ++p)
        main->patchMemory.slot (2, p)[20] = (p * 11) % 127 + 1;
    selector().setCurrentPatch (2, 5);
    main->selectPatch (2, 5);
    exchange();
    post (MsgSetPatchParam, 4, 77, 0);
    const auto instrumentBefore = model.memory.patches;
    instrument.clearSent();

    // Two refusals on the way are answered by sending the refused patch again.
    model.refuseNext (RequestKind::PatchDump, 2);

    main->buttonClicked (main->saveToDeviceButton.get());
    EXPECT_EQ (dialog().getMode(), TransferModeSaveDevice);
    dialog().scopeToggle2->setToggleState (true, juce::sendNotificationSync);
    click (*dialog().actionButton);
    const auto first = instrument.getSent().front();
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_EQ (first[7], 0x01);
    EXPECT_EQ (first[8], 2);
    EXPECT_EQ (first[9], 0);
    EXPECT_EQ (editorPatch (2, 5)[4], 77);
    EXPECT_FALSE (main->editBufferModified);
    const auto lines = statusLines();
    EXPECT_EQ (std::count (lines.begin(), lines.end(), juce::String ("Dump patch fail.Retry...")), 2);
    EXPECT_TRUE (lines.contains ("Dump bank patches OK."));

    auto changed = changedSlots (instrumentBefore, model.memory.patches);
    EXPECT_EQ (changed.size(), (size_t) 128);
    EXPECT_EQ (changed.front(), 0x200);
    for (int p = 0; p < 128; ++p)
        ASSERT_EQ (instrumentPatch (2, p), editorPatch (2, p)) << p;

    // Wipe the editor's bank C and load it back from the instrument.
    const auto saved = main->patchMemory;
    std::fill (main->patchMemory.slot (2, 0), main->patchMemory.slot (3, 0), 0);
    main->buttonClicked (main->loadFromDeviceButton.get());
    dialog().scopeToggle2->setToggleState (true, juce::sendNotificationSync);
    click (*dialog().actionButton);
    exchange();
    EXPECT_FALSE (main->transferRunning());

    EXPECT_EQ (main->patchMemory, saved);
    EXPECT_EQ (model.requestCount (RequestKind::Patch), 128);
    EXPECT_TRUE (statusLines().contains ("Load bank patches OK."));
}

TEST_F (TransferTest, InstrumentTransfersNeedTheConnectionAndWaitForOneAnother)
{
    struct Case
    {
        const char* name;
        juce::Button* mainButton;
        std::function<void()> setUp;
    };

    // The load or the save of the selected patch started, its answer never coming.
    auto underWay = [this] (RequestKind kind, int mode) {
        return [this, kind, mode] {
            model.silentFor (kind);
            post (MsgTransferExecute, mode, TransferScopePatch, 0);
            ASSERT_TRUE (main->transferRunning());
            instrument.clearSent();
        };
    };

    const Case cases[] = {
        { "load, not connected", main->loadFromDeviceButton.get(), [this] { main->connectionState = ConnectionOutputOpen; } },
        { "save, not connected", main->saveToDeviceButton.get(), [this] { main->connectionState = ConnectionOutputOpen; } },
        { "load while a load runs", main->loadFromDeviceButton.get(), underWay (RequestKind::Patch, TransferModeLoadDevice) },
        { "save while a dump runs", main->saveToDeviceButton.get(), underWay (RequestKind::PatchDump, TransferModeSaveDevice) },
    };

    for (const auto& c : cases)
    {
        c.setUp();
        main->buttonClicked (c.mainButton);
        click (*dialog().actionButton);
        EXPECT_TRUE (instrument.getSent().empty()) << c.name;
        EXPECT_FALSE (dialog().isVisible()) << c.name;
        main->connectionState = ConnectionConnected;
        main->endAllTransfers();
        model.clearFaults();
    }
}

TEST_F (TransferTest, SavingToTheInstrumentWithoutItSavesTheEditorCopyAndSaysSo)
{
    enableModifiedMark();
    main->connectionState = ConnectionOutputOpen; // no instrument: the first output of the system is open
    const auto instrumentBefore = model.memory.patches;

    // "Save to Nelvor and Editor" (the default row) into A006, then "Save to Editor only" into A007.
    for (const bool toInstrument : { true, false })
    {
        SCOPED_TRACE (toInstrument ? "to the instrument and the editor" : "to the editor only");
        main->midiLog->clearLog();
        post (MsgSetPatchParam, 4, toInstrument ? 99 : 98, 0);
        ASSERT_EQ (selector().nameLabel->getText().getLastCharacter(), '*');
        instrument.clearSent();

        post (MsgOpenSavePatchDialog);
        dialog().slotCombo->setSelectedId (toInstrument ? 6 : 7, juce::sendNotificationSync);
        if (! toInstrument)
            dialog().scopeToggle3->setToggleState (true, juce::sendNotificationSync);
        click (*dialog().actionButton);
        drainMessages();

        EXPECT_EQ (editorPatch (0, toInstrument ? 5 : 6)[4], toInstrument ? 99 : 98);
        EXPECT_FALSE (main->editBufferModified);
        EXPECT_NE (selector().nameLabel->getText().getLastCharacter(), '*');
        EXPECT_EQ (statusLines().contains ("Nelvor is not connected!"), toInstrument);
        EXPECT_EQ (main->patchDumpActive, 0);
        for (const auto& m : instrument.getSent())
            EXPECT_NE (InstrumentModel::classify (m), RequestKind::PatchDump) << "nothing but the selection goes out";
    }

    EXPECT_EQ (model.memory.patches, instrumentBefore);
    EXPECT_TRUE (dialogs.shown.empty()) << "no alert";
}

// A patch transfer with the instrument runs alone: a second one started beside it
// is refused with one status line, and the first ends as if alone: the instrument
// and the editor each whole, and no "OK" for the refused one.
TEST_F (TransferTest, WhatWouldStartBesideAPatchTransferIsRefusedAndBothEndWhole)
{
    patchfiles::ScratchDirectory scratch;
    const auto bankFile = scratch.write (patchfiles::records (128, 0, 40), "bank.syx");

    const auto factoryReset = [this] {
        dialogs.answers.push_back (true);
        post (MsgFactoryReset);
        dialogs.answers.clear();
    };
    const auto rename = [this] { renameCurrentPatch ("Renamed"); };
    const auto chooseAnotherPatch = [this] {
        selector().patchCombo->setSelectedItemIndex (5, juce::sendNotificationSync);
        drainMessages();
    };

    struct Road
    {
        const char* name;
        bool besideADump; // else beside a load of all patches
        int transfer;     // the transfer dialog's mode, or a message type
        int choice, c;
        std::function<void()> act = {}; // in place of the transfer
    };
    const Road roads[] = {
        { "a patch saved to Nelvor and the editor", true, TransferModeSavePatch, 1, 0x309 },
        { "the init patch saved", true, MsgSaveInitPatch, 0, 0 },
        { "a bank loaded from Nelvor", true, TransferModeLoadDevice, TransferScopeBank, 0 },
        { "a bank file loaded into the editor only", true, TransferModeLoadFile, 2, 0x200 },
        { "a bank file loaded to Nelvor and the editor", false, TransferModeLoadFile, 1, 0x200 },
        { "all patches saved to Nelvor", false, TransferModeSaveDevice, TransferScopeAll, 0 },
        { "a patch saved to the editor only", false, TransferModeSavePatch, 2, 0x309 },
        { "a factory reset beside a dump", true, 0, 0, 0, factoryReset },
        { "a factory reset beside a load", false, 0, 0, 0, factoryReset },
        { "a rename beside a dump", true, 0, 0, 0, rename },
        { "a rename beside a load", false, 0, 0, 0, rename },
        { "another patch chosen beside a dump", true, 0, 0, 0, chooseAnotherPatch },
        { "another patch chosen beside a load", false, 0, 0, 0, chooseAnotherPatch },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        exchange();
        main->midiLog->clearLog();

        // The editor's memory differs from the instrument's in every slot.
        for (int k = 0; k < 512; ++k)
            main->patchMemory[(size_t) (k * 188 + 20)] = (k * 13 + (road.besideADump ? 1 : 2)) % 127;
        main->selectPatch (0, 0);
        exchange();
        const auto editorBefore = main->patchMemory;
        const auto instrumentBefore = model.memory;
        const auto initBefore = std::vector<juce::uint8> (std::begin (main->initPatch), std::end (main->initPatch));
        model.clearRequestLog();

        const auto first = road.besideADump ? RequestKind::PatchDump : RequestKind::Patch;
        model.dropOn (first, 99); // the first transfer waits for the answer to its 100th patch
        post (MsgTransferExecute, road.besideADump ? TransferModeSaveDevice : TransferModeLoadDevice, TransferScopeAll, 0);
        exchange();
        ASSERT_EQ (model.requestCount (first), 100);

        if (road.transfer == TransferModeLoadFile)
        {
            dialog().setMode (TransferModeLoadFile);
            dialogs.filesToOpen.push_back (bankFile);
            post (MsgOpenPatchFile);
        }
        instrument.clearSent();
        dialogs.shown.clear();
        if (road.act)
            road.act();
        else if (road.transfer == MsgSaveInitPatch)
            post (MsgSaveInitPatch);
        else
            post (MsgTransferExecute, road.transfer, road.choice, road.c);

        // Nothing reached the instrument beside the transfer, nothing was asked
        // (the refusal comes before any question), and the selector still shows
        // the patch being edited, under its stored name.
        EXPECT_EQ (instrument.getSentCount(), (size_t) 0);
        EXPECT_TRUE (dialogs.shown.empty());
        EXPECT_FALSE (main->nameEditPending);
        EXPECT_EQ (selector().getSelectedPatch(), main->currentPatch);
        EXPECT_EQ (selector().getCurrentName().trimEnd(), main->getStoredPatchName (main->currentBank, main->currentPatch).trimEnd());

        runFiring ({ TimerPatchDump, TimerPatches });

        const auto lines = statusLines();
        EXPECT_TRUE (lines.contains ("Nelvor is busy! Try again later."));
        EXPECT_EQ (lines.contains ("Dump all patches OK."), road.besideADump);
        EXPECT_EQ (lines.contains ("Load all patches OK."), ! road.besideADump);
        for (const char* never : { "Dump patch OK.", "Save init patch OK.", "Load bank patches OK.", "Dump bank patches OK." })
            EXPECT_FALSE (lines.contains (never)) << never;
        // The 100th patch is sent again; so is the 101st, whose acknowledgement
        // went to the lost answer still owed when the 100th moved on.
        EXPECT_EQ (model.requestCount (RequestKind::PatchDump), road.besideADump ? 512 + 2 : 0);
        EXPECT_EQ (model.requestCount (RequestKind::Patch), road.besideADump ? 0 : 512 + 1);

        // Saved: both hold the editor's memory; loaded: both the instrument's.
        EXPECT_EQ (main->patchMemory.getValues(), road.besideADump ? editorBefore.getValues() : instrumentBefore.patches);
        EXPECT_EQ (model.memory.patches, main->patchMemory.getValues());
        EXPECT_EQ (model.memory.initPatch, instrumentBefore.initPatch);
        EXPECT_TRUE (std::equal (initBefore.begin(), initBefore.end(), std::begin (main->initPatch)));
    }
}

// Choosing another patch while the edited one is modified asks to save it. When a
// dump has started meanwhile (the category manager's "Save+Write", its answer
// lost), neither answer may select the patch chosen, which would send it in the
// middle of the dump: saving is refused, and so is dropping the edits. The edits
// stay in the edit buffer, and either answer works once the dump has ended.
TEST_F (TransferTest, ARefusedSaveBeforeAnotherPatchKeepsTheEditsAndThePatch)
{
    post (MsgRequestCategories);
    exchange();
    main->categoryManager->addCategory();

    for (const bool cancel : { false, true })
    {
        SCOPED_TRACE (cancel ? "edits dropped" : "edits saved");
        selector().setCurrentPatch (0, 0);
        main->selectPatch (0, 0);
        exchange();
        main->midiLog->clearLog();
        const auto stored = editorPatch (0, 0);

        auto chooseAnotherPatch = [this] {
            selector().patchCombo->setSelectedItemIndex (5, juce::sendNotificationSync);
            drainMessages();
            dialog().scopeToggle3->setToggleState (true, juce::sendNotificationSync); // editor only
        };
        post (MsgSetPatchParam, 4, 99, 0);
        chooseAnotherPatch();
        ASSERT_TRUE (main->selectPending);

        model.dropOn (RequestKind::CategoryDump, 0); // the dump waits for its first answer
        post (MsgDumpAllCategories);
        exchange();
        ASSERT_NE (main->categoryDumpActive, 0);
        instrument.clearSent();

        click (cancel ? *dialog().cancelButton : *dialog().actionButton);

        EXPECT_TRUE (statusLines().contains ("Nelvor is busy! Try again later."));
        EXPECT_FALSE (dialog().isVisible());
        EXPECT_TRUE (main->tabs->isEnabled());
        EXPECT_FALSE (main->selectPending);
        EXPECT_EQ (main->currentPatch, 0);
        EXPECT_EQ (selector().getSelectedPatch(), 0);
        EXPECT_EQ (main->editBuffer[4], 99);
        EXPECT_TRUE (main->editBufferModified);
        EXPECT_EQ (editorPatch (0, 0), stored);
        EXPECT_EQ (instrument.getSentCount(), (size_t) 0);

        // After the dump the same answer goes through.
        runFiring ({ TimerCategoryDump });
        ASSERT_EQ (main->categoryDumpActive, 0);
        chooseAnotherPatch();
        click (cancel ? *dialog().cancelButton : *dialog().actionButton);
        EXPECT_EQ (main->currentPatch, 5);
        EXPECT_EQ (editorPatch (0, 0)[4], cancel ? stored[4] : 99);
        EXPECT_FALSE (main->editBufferModified);
    }
}
