// The patch transfer dialog on its own: its modes, what it posts, and what it
// shows for a chosen patch file.

#include "library/PatchFileTestSupport.h"
#include "library/saveLoadFileDialog.h"
#include "support/MessagePump.h"
#include "support/ScriptedDialogs.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;
using namespace nelvor::test::patchfiles;

namespace
{
class SaveLoadFileDialogTest : public ::testing::Test
{
protected:
    std::vector<Posted> posted() { return target.take(); }

    // Calls the dialog's listener directly, so it posts even while the button is disabled; the
    // load-waits test uses triggerClick where the enabled state matters.
    void press (juce::Button& button) { dialog.buttonClicked (&button); }

    /** Chooses the file in the dialog, as "Open File..." does. */
    void choose (const juce::File& file)
    {
        // The file is queued before choosePatchFile runs so the scripted chooser can hand it over;
        // calling choosePatchFile with nothing queued acts as a cancelled choice, as later tests
        // rely on.
        scripted.filesToOpen.push_back (file);
        dialog.choosePatchFile();
    }

    // Bank and slot controls gathered so tests can check their visibility together.
    std::vector<juce::Component*> bankAndSlotControls()
    {
        return { dialog.targetLabel.get(), dialog.bankCombo.get(), dialog.bankTextLabel.get(), dialog.slotCombo.get(), dialog.slotTextLabel.get() };
    }

    RecordingTarget target;
    ScriptedDialogs scripted;
    // Declared after target and scripted because members are built in declaration order and the
    // dialog takes both at construction.
    saveLoadFileDialog dialog { &target, scripted };
    ScratchDirectory scratch;
};
} // namespace

TEST_F (SaveLoadFileDialogTest, EachModeShowsItsOwnTextsRowsAndControls)
{
    // A null entry in rows means that row's label and toggle are hidden, and firstRow is the row
    // toggled on once setMode has run.
    struct Case
    {
        int mode;
        const char* title;
        const char* action;
        const char* rows[3];
        int firstRow;
        bool fileControls, info, fileKind, slotControls, note;
    };

    // Modes 1 and 4 hide row 0, so they start on row 1 while the others start on row 0.
    const Case cases[] = {
        { 0, "Export Patch(es) to file", "Export", { "Export all Patches", "Export currently selected single Patch", "Export currently selected single Bank" }, 0, false, false, false, false, false },
        { 1, "Load Patch(es) from file", "Load", { nullptr, "Save Patch(es) directly to Nelvor and Editor", "Load Patch(es) into Editor only" }, 1, true, false, true, false, true },
        { 2, "Load Patch(es) from Nelvor", "Load", { "Load single currently selected patch from Nelvor", "Load single currently selected bank from Nelvor", "Load all patches from Nelvor" }, 0, false, true, false, false, false },
        { 3, "Save Patch(es) to Nelvor", "Save", { "Save single currently selected patch to Nelvor", "Save single currently selected bank to Nelvor", "Save all patches to Nelvor" }, 0, false, true, false, false, false },
        { 4, "Save Patch...", "Save", { nullptr, "Save to Nelvor and Editor", "Save to Editor only" }, 1, false, false, true, true, true },
    };

    for (const auto& c : cases)
    {
        // Whatever the previous opening chose, each one starts on its mode's first row.
        dialog.scopeToggle3->setToggleState (true, juce::sendNotificationSync);
        // Row 3 was switched on just before, so a passing check shows setMode itself moves the
        // selection back to firstRow.
        dialog.setMode (c.mode);
        dialog.setVisible (true);

        EXPECT_EQ (dialog.titleLabel->getText(), c.title) << c.mode;
        EXPECT_EQ (dialog.actionButton->getButtonText(), c.action) << c.mode;
        juce::Label* rowLabels[] = { dialog.scopeLabel1.get(), dialog.scopeLabel2.get(), dialog.scopeLabel3.get() };
        juce::Button* rowToggles[] = { dialog.scopeToggle1.get(), dialog.scopeToggle2.get(), dialog.scopeToggle3.get() };
        for (int row = 0; row < 3; ++row)
        {
            const bool shown = c.rows[row] != nullptr;
            EXPECT_EQ (rowLabels[row]->isVisible(), shown) << c.mode << " row " << row;
            EXPECT_EQ (rowToggles[row]->isVisible(), shown) << c.mode << " row " << row;
            if (shown)
            {
                EXPECT_EQ (rowLabels[row]->getText(), c.rows[row]) << c.mode << " row " << row;
            }
            // Exactly one toggle is on after setMode: the one at firstRow.
            EXPECT_EQ (rowToggles[row]->getToggleState(), row == c.firstRow) << c.mode << " row " << row;
        }
        // chosenScope holds the index of the row that is on, the value that is later posted as b.
        EXPECT_EQ (dialog.chosenScope, c.firstRow) << c.mode;

        EXPECT_EQ (dialog.openFileButton->isVisible(), c.fileControls) << c.mode;
        EXPECT_EQ (dialog.filePathLabel->isVisible(), c.fileControls) << c.mode;
        EXPECT_EQ (dialog.infoLabel->isVisible(), c.info) << c.mode;
        EXPECT_EQ (dialog.fileKindLabel->isVisible(), c.fileKind) << c.mode;
        EXPECT_EQ (dialog.noteLabel->isVisible(), c.note) << c.mode;
        EXPECT_EQ (dialog.patchNameLabel->isVisible(), c.slotControls) << c.mode;
        for (auto* control : bankAndSlotControls())
            EXPECT_EQ (control->isVisible(), c.slotControls) << c.mode;
    }

    // The information texts belong to their own mode, whatever was open before.
    dialog.setMode (3);
    dialog.setMode (2);
    EXPECT_EQ (dialog.infoLabel->getText(), "This reloads Patches from Nelvor hardware to Editor.\nunsaved changes in the Editor will be discarded.");
    dialog.setMode (3);
    EXPECT_EQ (dialog.infoLabel->getText(), "  This writes Patches from the Editor to Nelvor hardware.\nDestination slot(s) on Nelvor hardware will be overwritten.");
}

TEST_F (SaveLoadFileDialogTest, TheButtonsPostTheChoices)
{
    dialog.setMode (0);
    dialog.setVisible (true);

    // Export reads the rows as all, patch, bank.
    for (auto [toggle, scope] : { std::pair { dialog.scopeToggle2.get(), 1 }, std::pair { dialog.scopeToggle3.get(), 2 }, std::pair { dialog.scopeToggle1.get(), 0 } })
    {
        // Each row is switched on in turn, so every press follows a change of row; export posts
        // mode 0 as a, the row index as b and 0xFF00 as c whichever row is on.
        toggle->setToggleState (true, juce::sendNotificationSync);
        press (*dialog.actionButton);
        EXPECT_EQ (posted(), (std::vector<Posted> { { MsgTransferExecute, 0, scope, 0xFF00 } })) << scope;
    }

    // c carries the bank and slot indexes; bank B and slot 005 give 0x0104.
    dialog.setMode (4);
    // The bank index goes into the high byte and the slot index into the low byte: 1 * 256 + 4 =
    // 0x0104. b is 1 because row 1 is the first row of mode 4.
    dialog.setPatchNameAndSelect (1, 4, "Bass");
    press (*dialog.actionButton);
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgTransferExecute, 4, 1, 0x0104 } }));

    // An unknown mode hides the dialog and keeps the mode that was set.
    dialog.setMode (7);
    EXPECT_FALSE (dialog.isVisible());
    press (*dialog.actionButton);
    // The action still posts a = 4, so mode 7 left the mode set by the earlier setMode (4) in
    // place.
    EXPECT_EQ (posted().front().a, 4);

    // Open File only posts a request with zeros; the dialog does not read a file here.
    press (*dialog.openFileButton);
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgOpenPatchFile, 0, 0, 0 } }));

    dialog.setVisible (true);
    // Cancel both hides the dialog and posts the cancel message.
    press (*dialog.cancelButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgTransferCancel, 0, 0, 0 } }));
}

TEST_F (SaveLoadFileDialogTest, TheSlotListFollowsTheBankAndTheNames)
{
    dialog.setMode (4);
    // Names bank C, slot 001 without selecting it, so the slot list built later must show it.
    dialog.setPatchName (2, 0, "Warm Pad");
    dialog.setPatchNameAndSelect (0, 0, "Typed");

    // Combo ids start at 1, so id 3 is bank index 2, shown as "C"; changing the bank refills the
    // slot list and selects id 1.
    dialog.bankCombo->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (dialog.bankTextLabel->getText(), "C");
    EXPECT_EQ (dialog.slotCombo->getSelectedId(), 1);
    // Slot text is the slot's three-digit, 1-based number, two spaces, then the name.
    EXPECT_EQ (dialog.slotTextLabel->getText(), "001  Warm Pad");
    // Item 127 is the 128th slot, and a slot given no name shows "Init".
    EXPECT_EQ (dialog.slotCombo->getItemText (127), "128  Init");
    // Changing bank leaves the name typed for the patch alone.
    EXPECT_EQ (dialog.getPatchName(), "Typed");

    dialog.slotCombo->setSelectedId (17, juce::sendNotificationSync);
    EXPECT_EQ (dialog.slotTextLabel->getText(), "017  Init");

    // Names outside the memory change nothing.
    dialog.setPatchName (4, 0, "X");
    dialog.setPatchName (0, 128, "X");
    dialog.setPatchName (-1, 5, "X");
    // Bank 4, slot 128 and bank -1 lie just past bank D and the 128 slots, and each call leaves
    // every name as it was.
    dialog.setPatchNameAndSelect (4, 0, "Elsewhere");
    EXPECT_EQ (dialog.getPatchName(), "Typed");
    dialog.fillSlotList (0);
    EXPECT_EQ (dialog.slotCombo->getItemText (0), "001  Typed");
    EXPECT_EQ (dialog.slotCombo->getItemText (1), "002  Morpheus");
}

TEST_F (SaveLoadFileDialogTest, ThePatchNameTakesTenCharactersOfTheNameSet)
{
    // setPatchNameAndSelect puts the name in uncut; a committed name is cut to 10.
    dialog.setMode (4);
    dialog.setPatchNameAndSelect (0, 0, "TwelveLetter");
    EXPECT_EQ (dialog.getPatchName(), "TwelveLetter");
    // Committing through the label cuts the name to ten characters: "Twelve Chars" becomes "Twelve
    // Cha".
    dialog.patchNameLabel->setText ("Twelve Chars", juce::sendNotificationSync);
    EXPECT_EQ (dialog.getPatchName(), "Twelve Cha");

    // However its editor was opened, typing or pasting keeps to the name set.
    juce::TextEditor editor;
    // editorShown sets up the editor it is given, so the filter applies however the editor came to
    // be opened.
    dialog.editorShown (dialog.patchNameLabel.get(), editor);
    editor.insertTextAtCaret ("Ba*s!s% (1)_xyzuvw");
    // Trace: '*', '!' and '%' are dropped, letters, space, parentheses, digit and underscore are
    // kept, and input stops at ten characters, giving "Bass (1)_x".
    EXPECT_EQ (editor.getText(), "Bass (1)_x");
}

TEST_F (SaveLoadFileDialogTest, TheNameEditorOpensWithoutTheTrailingBlanks)
{
    dialog.setMode (4);
    // The name is padded with blanks to ten characters.
    dialog.setPatchNameAndSelect (0, 0, "Bass      ");

    juce::TextEditor editor;
    // The editor is filled with the label's text, as the label does when it opens its editor.
    editor.setText (dialog.patchNameLabel->getText(), false);
    // editorShown removes the trailing blanks, so six blanks go and "Bass" remains, leaving room
    // to append.
    dialog.editorShown (dialog.patchNameLabel.get(), editor);
    EXPECT_EQ (editor.getText(), "Bass");

    editor.setCaretPosition (editor.getTotalNumChars());
    // The blank inside the name is kept; only the trailing blanks were removed.
    editor.insertTextAtCaret (" 2");
    EXPECT_EQ (editor.getText(), "Bass 2");
}

TEST_F (SaveLoadFileDialogTest, AChosenFileShowsWhatItHoldsAndWhereItGoes)
{
    dialog.setMode (1);
    // Before any file is chosen, the contents read as PatchFileWrong.
    EXPECT_EQ (dialog.getFileContents(), PatchFileWrong);

    // Naming bank C slot 017 first lets the check below show that the single record presets that
    // slot.
    dialog.setPatchName (2, 16, "Target");
    // A single record at bank 2, slot 16 selects bank C and slot 017 and labels the target as a
    // slot.
    choose (scratch.write (record (2, 16), "one.syx"));
    EXPECT_EQ (dialog.getFilePath(), scratch.dir.getChildFile ("one.syx").getFullPathName());
    EXPECT_EQ (dialog.getFileContents(), PatchFileSingle);
    EXPECT_EQ (dialog.fileKindLabel->getText(), "File contains single Patch");
    EXPECT_EQ (dialog.targetLabel->getText(), "Load to slot");
    EXPECT_EQ (dialog.bankTextLabel->getText(), "C");
    EXPECT_EQ (dialog.slotTextLabel->getText(), "017  Target");
    for (auto* control : bankAndSlotControls())
        EXPECT_TRUE (control->isVisible());

    // 128 records make a bank file, and its bank index 1 shows as "B"; only the bank combo stays
    // visible.
    choose (scratch.write (records (128, 1), "bank.syx"));
    EXPECT_EQ (dialog.getFileContents(), PatchFileBank);
    EXPECT_EQ (dialog.fileKindLabel->getText(), "File contains single Bank");
    EXPECT_EQ (dialog.targetLabel->getText(), "Load to bank");
    EXPECT_EQ (dialog.bankTextLabel->getText(), "B");
    EXPECT_TRUE (dialog.bankCombo->isVisible());
    EXPECT_FALSE (dialog.slotCombo->isVisible());
    EXPECT_FALSE (dialog.slotTextLabel->isVisible());

    // 512 records make a file of all patches, and every bank and slot control is hidden.
    choose (scratch.write (records (512, 3), "all.syx"));
    EXPECT_EQ (dialog.getFileContents(), PatchFileAll);
    EXPECT_EQ (dialog.fileKindLabel->getText(), "File contains all Patches");
    for (auto* control : bankAndSlotControls())
        EXPECT_FALSE (control->isVisible());

    // A wrong file changes the text and the kind, and "Load" cannot be pressed.
    choose (scratch.write (record (1, 9), "one.syx"));
    EXPECT_TRUE (dialog.actionButton->isEnabled());
    // Three records match none of the known sizes; the bank and slot shown for the file before are
    // left in place.
    choose (scratch.write (records (3), "three.syx"));
    EXPECT_EQ (dialog.getFileContents(), PatchFileWrong);
    EXPECT_EQ (dialog.fileKindLabel->getText(), "Wrong file!");
    EXPECT_EQ (dialog.bankTextLabel->getText(), "B");
    EXPECT_TRUE (dialog.slotCombo->isVisible());
    EXPECT_FALSE (dialog.actionButton->isEnabled());

    // A cancelled choice changes nothing at all.
    choose (scratch.write (record (0, 5), "five.syx"));
    EXPECT_TRUE (dialog.actionButton->isEnabled());
    dialog.choosePatchFile();
    EXPECT_EQ (dialog.getFileContents(), PatchFileSingle);
    EXPECT_EQ (dialog.getFilePath(), scratch.dir.getChildFile ("five.syx").getFullPathName());
}

TEST_F (SaveLoadFileDialogTest, AfterAWrongFileTheOtherModesCanAct)
{
    dialog.setMode (1);
    choose (scratch.write (records (3), "three.syx"));
    // ASSERT so that every check in the loop starts with Load disabled.
    ASSERT_FALSE (dialog.actionButton->isEnabled());

    for (int mode : { 0, 2, 3, 4 })
    {
        // Each other mode enables the action button whatever file mode 1 last held.
        dialog.setMode (mode);
        EXPECT_TRUE (dialog.actionButton->isEnabled()) << mode;
    }
}

TEST_F (SaveLoadFileDialogTest, LoadWaitsForAFileThatHoldsPatchesAtEveryOpening)
{
    // Pressed as the user does: a button that cannot be pressed posts nothing.
    auto pressLoad = [this] {
        // triggerClick goes through the button, so a disabled button posts nothing, unlike press.
        dialog.actionButton->triggerClick();
        return posted();
    };

    dialog.setMode (1);
    EXPECT_FALSE (dialog.actionButton->isEnabled()) << "no file chosen yet";
    EXPECT_TRUE (pressLoad().empty());

    dialog.choosePatchFile();
    EXPECT_FALSE (dialog.actionButton->isEnabled()) << "a cancelled choice chooses nothing";

    choose (scratch.write (record (0, 5), "five.syx"));
    ASSERT_TRUE (dialog.actionButton->isEnabled());
    // Record at bank 0, slot 5 gives c = 0 * 256 + 5 = 0x0005, and b is 1, the first row of mode
    // 1.
    EXPECT_EQ (pressLoad(), (std::vector<Posted> { { MsgTransferExecute, 1, 1, 0x0005 } }));

    // The next opening shows no file, so it has none to load, whatever the last one held.
    dialog.setMode (1);
    // Reopening mode 1 clears the path, and with it the file Load could use.
    EXPECT_EQ (dialog.getFilePath(), "");
    EXPECT_FALSE (dialog.actionButton->isEnabled()) << "opened again";
    EXPECT_TRUE (pressLoad().empty());

    // The other modes act without a file, and leave the load mode none.
    for (int mode : { 0, 2, 3, 4 })
    {
        dialog.setMode (mode);
        EXPECT_TRUE (dialog.actionButton->isEnabled()) << mode;
        // Returning to mode 1 after each other mode disables Load again.
        dialog.setMode (1);
        EXPECT_FALSE (dialog.actionButton->isEnabled()) << "after mode " << mode;
    }
}

TEST_F (SaveLoadFileDialogTest, AFileThatCannotBeOpenedIsAWrongFile)
{
    dialog.setMode (1);
    choose (scratch.write (record (1, 9), "one.syx"));
    ASSERT_EQ (dialog.getFileContents(), PatchFileSingle);

    const auto missing = scratch.dir.getChildFile ("gone.syx");
    // The file was never written, so the chooser returns a path that cannot be read.
    choose (missing);
    EXPECT_EQ (dialog.getFileContents(), PatchFileWrong);
    // The path of the unreadable file is still shown.
    EXPECT_EQ (dialog.getFilePath(), missing.getFullPathName());
    EXPECT_EQ (dialog.fileKindLabel->getText(), "Wrong file!");
    for (auto* control : bankAndSlotControls())
        EXPECT_FALSE (control->isVisible()) << "nothing of the earlier file is left";
    EXPECT_FALSE (dialog.actionButton->isEnabled());
}

TEST_F (SaveLoadFileDialogTest, ARecordOutsideTheBanksPresetsNoSlot)
{
    dialog.setMode (1);
    // A valid single file first, so its bank and slot must be cleared by the next choice.
    choose (scratch.write (record (2, 16), "one.syx"));

    // Bank 5 has no entry in the bank list, so both combos end with nothing selected.
    choose (scratch.write (record (5, 3), "bank5.syx"));
    EXPECT_EQ (dialog.getFileContents(), PatchFileSingle);
    EXPECT_EQ (dialog.bankCombo->getSelectedItemIndex(), -1);
    EXPECT_EQ (dialog.slotCombo->getSelectedItemIndex(), -1);
    EXPECT_EQ (dialog.bankTextLabel->getText(), "");
    EXPECT_EQ (dialog.slotTextLabel->getText(), "");
    EXPECT_TRUE (dialog.bankCombo->isVisible());

    press (*dialog.actionButton);
    // With neither bank nor slot selected, c is posted as 0xFFFF.
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgTransferExecute, 1, 1, 0xFFFF } }));

    // Choosing a bank gives its first slot.
    dialog.bankCombo->setSelectedId (2, juce::sendNotificationSync);
    press (*dialog.actionButton);
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgTransferExecute, 1, 1, 0x0100 } }));
}
