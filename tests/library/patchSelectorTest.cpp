// The bank and patch selector: on its own, and as the main component answers it.

#include "library/patchSelector.h"
#include "resources/FactoryPatches.h"
#include "support/ConnectedEditorFixture.h"
#include "support/MessagePump.h"
#include "support/SysexFrame.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
class PatchSelectorTest : public ::testing::Test
{
protected:
    // The selector posts to target rather than to a main component; a bare posted() call drops
    // what setup steps sent, so later checks see only their own messages.
    std::vector<Posted> posted() { return target.take(); }

    /** Edits the name as the label's editor does: shown, typed, confirmed. */
    void typeName (const juce::String& text)
    {
        // Mirrors juce::Label on confirming: the label holds the new text before listeners hear
        // editorHidden, so the text goes onto the label, not the editor.
        juce::TextEditor editor;
        editor.setText (selector.nameLabel->getText(), false);
        selector.editorShown (selector.nameLabel.get(), editor);
        selector.nameLabel->setText (text, juce::dontSendNotification);
        selector.editorHidden (selector.nameLabel.get(), editor);
    }

    void wheelOverName (float deltaY, juce::int64 timeMs, float deltaX = 0.0f, bool reversed = false)
    {
        // The event time matters: two wheel events with the same time count as one notch, so
        // callers pass a fresh time for each intended step.
        selector.mouseWheelMove (mouseEventFor (*selector.nameLabel, { 5.0f, 5.0f }, timeMs), wheel (deltaX, deltaY, reversed));
    }

    RecordingTarget target;
    patchSelector selector { &target };
};

Posted selectMessage (int bank, int patch) { return { MsgSelectPatch, bank, patch, 0 }; }
} // namespace

TEST_F (PatchSelectorTest, StartsOnBankAOfTheFactoryNamesWithItsControlsOff)
{
    // The list holds one bank of 128 names, each shown as its number right-aligned in three
    // places, a blank and the name; combo ids start at 1, so id 1 is the first patch.
    ASSERT_EQ (selector.patchCombo->getNumItems(), 128);
    EXPECT_EQ (selector.patchCombo->getItemText (0), "  1 Pildrake");
    EXPECT_EQ (selector.patchCombo->getItemText (127), "128 Init");
    EXPECT_EQ (selector.patchCombo->getSelectedId(), 1);
    EXPECT_EQ (selector.numberLabel->getText(), "001");
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake");
    EXPECT_EQ (selector.bankLabel->getText(), "BANK A");

    // The casts give the initializer list one element type. All these stay off until
    // setControlsEnabled (true), while saving is offered from the start.
    for (auto* c : { (juce::Component*) selector.prevButton.get(), (juce::Component*) selector.nextButton.get(),
                     (juce::Component*) selector.editButton.get(), (juce::Component*) selector.bankCombo.get(),
                     (juce::Component*) selector.patchCombo.get(), (juce::Component*) selector.nameLabel.get() })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (selector.savePatchButton->isEnabled());
    EXPECT_TRUE (posted().empty());
}

TEST_F (PatchSelectorTest, ABankChoiceKeepsThePatchNumber)
{
    selector.setControlsEnabled (true);
    selector.setCurrentPatch (0, 16);
    // Drops whatever setCurrentPatch posted so the bank change is checked alone.
    posted();

    // Bank ids are index + 1, so id 3 is bank index 2, "BANK C"; the synchronous notification runs
    // comboBoxChanged before the checks, and patch 16 carries over into the new bank.
    selector.bankCombo->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (posted(), (std::vector<Posted> { selectMessage (2, 16) }));
    EXPECT_EQ (selector.patchCombo->getItemText (0), "  1 Init");
    EXPECT_EQ (selector.patchCombo->getSelectedItemIndex(), 16);
    EXPECT_EQ (selector.bankLabel->getText(), "BANK C");

    // A list choice posts; the same patch again does not.
    selector.patchCombo->setSelectedItemIndex (20, juce::sendNotificationSync);
    EXPECT_EQ (posted(), (std::vector<Posted> { selectMessage (2, 20) }));
    EXPECT_EQ (selector.numberLabel->getText(), "021");
    // Calling the handler again with the selection unchanged posts nothing, so the selector
    // compares with the patch it already holds.
    selector.comboBoxChanged (selector.patchCombo.get());
    EXPECT_TRUE (posted().empty());
}

TEST_F (PatchSelectorTest, ArrowsAndTheWheelStepThroughTheList)
{
    selector.setControlsEnabled (true);
    EXPECT_FALSE (selector.prevButton->isEnabled());
    EXPECT_FALSE (selector.prevArrowLabel->isEnabled());
    EXPECT_TRUE (selector.nextButton->isEnabled());

    selector.buttonClicked (selector.nextButton.get());
    EXPECT_EQ (posted(), (std::vector<Posted> { selectMessage (0, 1) }));
    selector.buttonClicked (selector.prevButton.get());
    EXPECT_EQ (posted(), (std::vector<Posted> { selectMessage (0, 0) }));

    // A step up at the first item goes nowhere.
    wheelOverName (1.0f, 1000);
    EXPECT_TRUE (posted().empty());

    struct Case
    {
        const char* name;
        float deltaX, deltaY;
        bool reversed;
        int expectedPatch;
    };
    // Negative deltaY steps on to the next patch, reversed flips that, and the sideways case, 0.8
    // right against 0.1 up, still steps on to patch 11.
    const Case cases[] = {
        { "down", 0.0f, -0.5f, false, 11 },
        { "up", 0.0f, 0.5f, false, 9 },
        { "reversed down", 0.0f, -0.5f, true, 9 },
        { "sideways right", 0.8f, 0.1f, false, 11 },
    };
    // Each case gets a later time through ++time, so none is mistaken for a repeat of the one
    // before.
    juce::int64 time = 2000;
    for (const auto& c : cases)
    {
        selector.setCurrentPatch (0, 10);
        posted();
        wheelOverName (c.deltaY, ++time, c.deltaX, c.reversed);
        EXPECT_EQ (posted(), (std::vector<Posted> { selectMessage (0, c.expectedPatch) })) << c.name;
    }

    // One notch delivered twice steps once.
    wheelOverName (-0.5f, 5000);
    wheelOverName (-0.5f, 5000);
    EXPECT_EQ (posted().size(), (size_t) 1);

    selector.setCurrentPatch (0, 127);
    EXPECT_FALSE (selector.nextButton->isEnabled());
    EXPECT_FALSE (selector.nextArrowLabel->isEnabled());
    EXPECT_TRUE (selector.prevButton->isEnabled());

    // While the instrument is busy the wheel does not step.
    selector.setControlsEnabled (false);
    wheelOverName (0.5f, 6000);
    EXPECT_TRUE (posted().empty());
}

TEST_F (PatchSelectorTest, TheModifiedMarkStartsDisabled)
{
    selector.setControlsEnabled (true);
    // Without setModifiedMarkEnabled the mark is off, so the flag shows no "*" and posts no
    // parameter 226.
    selector.setModified (0, 0, true);
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake");
    EXPECT_TRUE (posted().empty());
}

TEST_F (PatchSelectorTest, TheModifiedMarkFollowsTheFlagAndTheSlot)
{
    selector.setControlsEnabled (true);
    // The second argument false keeps enabling from posting the current state; the later call with
    // true does post it.
    selector.setModifiedMarkEnabled (true, false);

    // This call does not compare the slot; a later refresh does.
    selector.setModified (0, 3, true);
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake*");
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSendModifiedMark, 226, 1, 0 } }));
    // Slot (0, 3) is not the current (0, 0), so the refresh removes the mark.
    selector.refreshPatchLabels();
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake");

    // The same flag again only moves the slot.
    selector.setModified (0, 0, true);
    EXPECT_TRUE (posted().empty());
    // The stored slot is now (0, 0), the current one, so the refresh shows the mark again.
    selector.refreshPatchLabels();
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake*");

    selector.setModified (0, 0, false);
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake");
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSendModifiedMark, 226, 0, 0 } }));

    // With the mark disabled nothing is posted, and enabling may post what shows.
    selector.setModifiedMarkEnabled (false, false);
    selector.setModified (0, 0, true);
    EXPECT_TRUE (posted().empty());
    // The flag set while disabled was kept, so enabling with true shows "*" and posts 226 = 1.
    selector.setModifiedMarkEnabled (true, true);
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake*");
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSendModifiedMark, 226, 1, 0 } }));

    selector.resetModifiedState();
    EXPECT_FALSE (selector.isModified());
    EXPECT_TRUE (posted().empty());
}

TEST_F (PatchSelectorTest, TheNameOpensForEditingOnlyWhileEnabled)
{
    // The selector needs a parent so that disabling the parent reaches the label through the
    // component tree.
    juce::Component parent;
    parent.addAndMakeVisible (selector);
    // The click lands inside the name label, at (5, 5) in its coordinates, but is handed to the
    // selector's mouseDown.
    const auto click = mouseEventFor (*selector.nameLabel, { 5.0f, 5.0f });

    // Disabled as built: a click opens nothing, and the label offers no editor.
    selector.mouseDown (click);
    EXPECT_FALSE (selector.nameLabel->isBeingEdited());
    EXPECT_FALSE (selector.nameLabel->isEditable());

    selector.setControlsEnabled (true);
    EXPECT_TRUE (selector.nameLabel->isEditableOnSingleClick());
    EXPECT_TRUE (selector.nameLabel->isEditableOnDoubleClick());

    // The main component disables the panel while a dialog is open.
    parent.setEnabled (false);
    EXPECT_FALSE (selector.nameLabel->isEditable());
    selector.mouseDown (click);
    EXPECT_FALSE (selector.nameLabel->isBeingEdited());

    parent.setEnabled (true);
    EXPECT_TRUE (selector.nameLabel->isEditable());
    parent.removeChildComponent (&selector);
}

TEST_F (PatchSelectorTest, TheNameEditorTakesTenNameCharactersWithoutTheMark)
{
    selector.setControlsEnabled (true);
    selector.setModifiedMarkEnabled (true, false);
    selector.setModified (0, 0, true);
    // Drops the 226 post from setModified so the test checks only the editor.
    posted();

    // Opened without a click (keyboard focus), it still drops the "*".
    juce::TextEditor editor;
    editor.setText ("Pildrake*", false);
    selector.editorShown (selector.nameLabel.get(), editor);
    EXPECT_EQ (editor.getText(), "Pildrake");

    editor.setText ({}, false);
    // The filter drops "*", "!" and "%" and cuts at ten characters: "Ab" plus "cdefghij" makes
    // "Abcdefghij", and "k" is cut.
    editor.insertTextAtCaret ("Ab*!%cdefghijk");
    EXPECT_EQ (editor.getText(), "Abcdefghij");
}

TEST_F (PatchSelectorTest, AConfirmedNewNameIsARename)
{
    selector.setControlsEnabled (true);
    selector.setModifiedMarkEnabled (true, false);

    // Confirming the unchanged name or an empty one is not a rename: nothing posts and the stored
    // name comes back.
    for (const char* text : { "Pildrake", "" })
    {
        typeName (text);
        EXPECT_TRUE (posted().empty()) << text;
        EXPECT_EQ (selector.nameLabel->getText(), "Pildrake") << text;
    }

    typeName ("Bass");
    EXPECT_EQ (selector.nameLabel->getText(), "Bass*");
    // The rename message names bank 0, patch 0; the list keeps the old name because only
    // setPatchName changes it.
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgRenamePatch, 0, 0, 0 } }));
    EXPECT_EQ (selector.getCurrentName(), "Bass");
    EXPECT_EQ (selector.patchCombo->getItemText (0), "  1 Pildrake");

    // The typed name stays until the stored one comes back.
    selector.refreshPatchLabels();
    EXPECT_EQ (selector.nameLabel->getText(), "Bass*");
    selector.setPatchName (0, 0, "Bass      ");
    EXPECT_EQ (selector.patchCombo->getItemText (0), "  1 Bass      ");
    selector.setModified (0, 0, false);
    // With the flag cleared the label shows the stored name, blanks and all, and no longer the
    // typed one.
    EXPECT_EQ (selector.nameLabel->getText(), "Bass      ");
}

TEST_F (PatchSelectorTest, ABlankPaddedNameOpensWithoutItsBlanksAndCanBeTypedOn)
{
    selector.setControlsEnabled (true);
    selector.setModifiedMarkEnabled (true, false);
    selector.setPatchName (0, 0, "Bass      ");

    juce::TextEditor editor;
    editor.setText (selector.nameLabel->getText(), false);
    selector.editorShown (selector.nameLabel.get(), editor);
    // editorShown drops the trailing blanks that pad the stored name.
    EXPECT_EQ (editor.getText(), "Bass");

    // Confirmed as it opened: no rename.
    selector.nameLabel->setText (editor.getText(), juce::dontSendNotification);
    selector.editorHidden (selector.nameLabel.get(), editor);
    EXPECT_TRUE (posted().empty());
    // "Bass" with its blanks dropped equals the stored "Bass      ", so no rename goes out and the
    // label returns to the stored text.
    EXPECT_EQ (selector.nameLabel->getText(), "Bass      ");

    editor.setText (selector.nameLabel->getText(), false);
    selector.editorShown (selector.nameLabel.get(), editor);
    editor.setCaretPosition (editor.getTotalNumChars());
    editor.insertTextAtCaret (" 2");
    // A blank inside the name passes the filter; only the trailing padding was dropped.
    EXPECT_EQ (editor.getText(), "Bass 2");
    selector.nameLabel->setText (editor.getText(), juce::dontSendNotification);
    selector.editorHidden (selector.nameLabel.get(), editor);
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgRenamePatch, 0, 0, 0 } }));
    EXPECT_EQ (selector.getCurrentName(), "Bass 2");
}

TEST_F (PatchSelectorTest, ANameOfAnotherBankIsOnlyStored)
{
    // Bank 1 is not shown, so its name is stored but neither the list nor the label changes.
    selector.setPatchName (1, 5, "Other");
    EXPECT_EQ (selector.getPatchName (1, 5), "Other");
    EXPECT_EQ (selector.patchCombo->getItemText (5), "  6 " + getFactoryPatchName (0, 5));
    EXPECT_EQ (selector.nameLabel->getText(), "Pildrake");

    // Bank 4 and slot 128 lie outside the stored names, so these calls change nothing and reading
    // bank 4 gives an empty name.
    selector.setPatchName (4, 0, "Nowhere");
    selector.setPatchName (0, 128, "Nowhere");
    EXPECT_EQ (selector.getPatchName (4, 0), "");
}

//==============================================================================
namespace
{
class PatchSelectorHubTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        // buildConnected gives a main component talking to a simulated instrument; selecting (0,
        // 0) starts the modified-mark tracking, and clearing the sent list leaves each test only
        // its own messages.
        buildConnected();
        main->patchSelectorPanel->setControlsEnabled (true);
        main->selectPatch (0, 0);
        drainMessages();
        instrument.clearSent();
    }
};
} // namespace

TEST_F (PatchSelectorHubTest, ARenameSendsTheNameAndShowsTheMarkWithoutParameter226)
{
    auto& selector = *main->patchSelectorPanel;
    juce::TextEditor editor;
    selector.editorShown (selector.nameLabel.get(), editor);
    selector.nameLabel->setText ("Bass", juce::dontSendNotification);
    selector.editorHidden (selector.nameLabel.get(), editor);
    drainMessages();

    // The rename goes out as one message, bytes 8 and 9 holding bank 0 and patch 0 and the name
    // padded with blanks to ten characters; no parameter 226 follows although the mark shows.
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { bytes ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x05, 0x00, 0x00,
                                                                    'B', 'a', 's', 's', ' ', ' ', ' ', ' ', ' ', ' ', 0xF7 }) }));
    EXPECT_EQ (selector.nameLabel->getText(), "Bass*");
    EXPECT_TRUE (main->editBufferModified);
}

TEST (PatchSelectorHub, BeforeTheFirstSelectionAChangeSendsNoModifiedMark)
{
    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    // Without the fixture no patch is ever selected: the editor connects by firing its connect
    // timer and gets a parameter change straight away.
    DrivenMainComponent main (instrument, dialogs);
    main.fire (TimerConnect);
    drainMessages();
    instrument.clearSent();

    main.postMessage (new CCustomMessage (MsgSetPatchParam, 4, 100, 0));
    drainMessages();
    ASSERT_FALSE (instrument.getSent().empty());
    for (const auto& m : instrument.getSent())
        EXPECT_FALSE (m.size() == 14 && m[7] == 0x09 && m[8] == (226 >> 7) && m[9] == (226 & 0x7F)) << "parameter 226 sent";
    EXPECT_NE (main.patchSelectorPanel->nameLabel->getText().getLastCharacter(), '*');
}

TEST_F (PatchSelectorHubTest, OnlyTheFirstChangeAfterASelectionSendsTheModifiedMark)
{
    post (MsgSetPatchParam, 4, 100, 0);
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { paramMessage (4, 100), paramMessage (226, 1) }));
    EXPECT_EQ (main->patchSelectorPanel->nameLabel->getText().getLastCharacter(), '*');

    instrument.clearSent();
    post (MsgSetPatchParam, 5, 90, 0);
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { paramMessage (5, 90) }));

    // A new selection clears the mark (226 = 0) and the next change sets it again.
    main->editBufferModified = false;
    main->selectPatch (1, 3);
    drainMessages();
    EXPECT_EQ (instrument.getSent().back(), paramMessage (226, 0));
    instrument.clearSent();
    post (MsgSetPatchParam, 4, 7, 0);
    EXPECT_EQ (instrument.getSent(), (std::vector<Bytes> { paramMessage (4, 7), paramMessage (226, 1) }));
}
