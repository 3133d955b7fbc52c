#pragma once

#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The bank and patch panel at the top of the right-hand column: which patch is
    being edited (bank, number, name, "*" while modified), choosing another by bank
    and number, the arrows and the mouse wheel, and renaming the patch in place.

    It never selects, renames or stores a patch itself: every request is posted to
    the main component, which decides and calls back the operations below to show
    the outcome. It keeps its own copy of the 512 patch names. */
class patchSelector : public juce::Component,
                      public juce::ComboBox::Listener,
                      public juce::Button::Listener,
                      public juce::Label::Listener
{
public:
    explicit patchSelector (juce::MessageListener* target);
    ~patchSelector() override;

    //==============================================================================
    // What the main component calls.

    /** Stores a name (bank 0..3, patch 0..127; others ignored) and shows it where
        the list or the name label shows that patch. */
    void setPatchName (int bank, int patch, const juce::String& name);

    /** Refills the patch list with a bank's 128 names and selects the first item,
        without notification. Banks outside 0..3 are ignored. */
    void fillBankList (int bank);

    /** Shows a patch chosen elsewhere, without notification and without posting. */
    void setCurrentPatch (int bank, int patch);

    /** Records the modified slot and flag; when the flag changes, redraws the name
        and, while the mark is enabled, posts the modified mark's parameter (SysexParamModifiedMark) with the new flag. */
    void setModified (int bank, int patch, bool flag);

    /** Turns the "*" on or off; posts the mark's parameter only when `post` is true. */
    void setModifiedMarkEnabled (bool enabled, bool post);

    /** Forgets the modified slot, the open editor and a typed name; redraws and
        posts nothing. */
    void resetModifiedState();

    /** Takes back a typed name that the editor did not send: the name label shows
        `name` again (a rename still pending, or the slot's stored name) with the
        "*" as `modified` says. Posts nothing. */
    void takeBackNameEdit (const juce::String& name, bool renamePending, bool modified);

    void refreshPatchLabels();
    void updatePrevNextButtons();

    /** Enables or disables the controls while the instrument is busy. */
    void setControlsEnabled (bool on);

    juce::String getPatchName (int bank, int patch) const;
    /** The name shown for the chosen patch, or the name the user typed. */
    juce::String getCurrentName() const { return currentName; }

    int getSelectedBank() const noexcept { return selectedBank; }
    int getSelectedPatch() const noexcept { return selectedPatch; }
    bool isModified() const noexcept { return patchModified; }

    //==============================================================================
    // The category filter: with "Enable" on, the patch list holds the patches of
    // one user category, in the category's order, instead of one bank.

    /** Shows the controls of the mode that the toggle's state selects. */
    void applyFilterMode();
    /** Sets the toggle without notification and applies the mode when it changes. */
    void setFilterEnabled (bool enabled);
    bool isFilterEnabled() const { return filterToggle.getToggleState(); }
    /** Selects a category without notification; out-of-range or unchanged ignored. */
    void setFilterCategory (int index);
    int getFilterIndex() const { return filterCombo.getSelectedItemIndex(); }
    /** Copies the references of the selected category into filterList. */
    void setFilterList (int categoryIndex, const int* refs);
    /** Fills the patch list from filterList; nothing is selected. */
    void fillFilterList();
    /** Selects the chosen patch's entry of the filter list, when it has one. */
    void selectCurrentInFilterList (juce::NotificationType notification);
    /** Position of a patch in filterList, -1 when absent. */
    int indexInFilterList (int bank, int patch) const;
    void addFilterItem (const juce::String& text, int id);
    void clearFilterItems();

    /** Whether a filter-list entry ends the list: above 1023 read unsigned, or bit 0x80. */
    static bool endsFilterList (int ref) noexcept { return (juce::uint32) ref > 1023 || (ref & 0x80) != 0; }

    juce::ToggleButton filterToggle { juce::translate ("Enable") };
    CustomComboBox filterCombo;
    int filterList[64];

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void resized() override {}
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void enablementChanged() override;

    //==============================================================================
    juce::MessageListener* messageTarget;
    int selectedBank = 0;
    int selectedPatch = 0;
    juce::userLookAndFeel_toggleButton2 switchLookAndFeel;
    bool markEnabled = false;
    bool patchModified = false;
    juce::uint8 modifiedBank = 255;
    juce::uint8 modifiedPatch = 255;
    juce::String currentName;
    bool nameEditorOpen = false;
    bool nameEdited = false;
    juce::String patchNames[4][128];
    juce::String nameLabelText;
    juce::String numberLabelText;
    juce::Time lastWheelTime;

    // Controls, in creation order: a later one lies on top of an earlier one.
    std::unique_ptr<juce::Label> prevArrowLabel;
    std::unique_ptr<juce::Label> nextArrowLabel;
    std::unique_ptr<juce::Label> bankLabel;
    std::unique_ptr<CustomComboBox> patchCombo;
    std::unique_ptr<juce::Label> numberLabel;
    std::unique_ptr<juce::ImageButton> prevButton;
    std::unique_ptr<juce::ImageButton> nextButton;
    std::unique_ptr<juce::Label> categoryLabel;
    std::unique_ptr<juce::TextButton> editButton;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<CustomComboBox> bankCombo;
    std::unique_ptr<juce::TextButton> savePatchButton;
    std::unique_ptr<juce::Label> filterCaption;

private:
    /** The name the label shows for the selected slot, whether it is a typed one,
        and the slot's modified flag. */
    void setNameState (const juce::String& name, bool edited, bool modified);
    void resetPatchNames();
    void syncToCurrentPatch();
    bool isMarkShown() const;
    juce::String markedName() const;
    void commitNameEdit();
    void updateNameEditing();
    void selectListItem (int index);
    juce::String filterItemText (int ref) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (patchSelector)
};
