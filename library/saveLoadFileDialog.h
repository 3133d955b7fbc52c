#pragma once

#include "library/PatchFileExamination.h"
#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Dialogs;

/** The mode the transfer dialog is opened in (a of MsgTransferExecute). */
enum TransferMode : int
{
    TransferModeExport = 0,
    TransferModeLoadFile = 1,
    TransferModeLoadDevice = 2,
    TransferModeSaveDevice = 3,
    TransferModeSavePatch = 4
};

/** The radio row chosen in the dialog (b of MsgTransferExecute), named for what it
    means in each mode: in modes 2 and 3 how many patches move; in modes 1 and 4
    where they go (row 2 "instrument and editor", row 3 "editor only"). Mode 0
    reads the rows as all, patch, bank. */
enum TransferScope : int
{
    TransferScopePatch = 0,
    TransferScopeBank = 1,
    TransferScopeAll = 2,

    TransferScopeInstrumentAndEditor = 1,
    TransferScopeEditorOnly = 2
};

/** The patch transfer dialog: export to a file, load from a file, load from or save
    to the instrument, and save the edited patch to a chosen slot.

    It moves no patches itself: it shows the mode's choices and posts the user's
    answer to the main component, which carries out the transfer, hides the dialog
    and enables its own controls again. The only data it reads is a chosen patch
    file, to tell what it holds. */
class saveLoadFileDialog : public juce::Component,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Label::Listener
{
public:
    /** `target` receives the posted messages (none while it is null); the file
        chooser is asked through `dialogs`. */
    saveLoadFileDialog (juce::MessageListener* target, Dialogs& dialogs);
    ~saveLoadFileDialog() override;

    /** Prepares the dialog for a TransferMode (it does not show it); any other
        value only hides the dialog. To load from a file it starts with no file
        chosen and "Load" disabled. */
    void setMode (int mode);
    int getMode() const noexcept { return currentMode; }

    /** Stores one name of the slot list (bank 0..3, slot 0..127; others ignored). */
    void setPatchName (int bank, int slot, const juce::String& name);

    /** Stores the name, puts it into the name field and selects bank and slot, all
        without notification. Out of range: nothing. */
    void setPatchNameAndSelect (int bank, int slot, const juce::String& name);

    /** Lets the user choose a patch file and examines it; a cancelled choice
        changes nothing. */
    void choosePatchFile();

    /** Reads the file at `path` and shows what it holds (kind, bank, slot). A file
        that cannot be opened is a wrong file and shows nothing of an earlier one;
        "Load" is disabled while the file is wrong. */
    void examinePatchFile (const juce::String& path);

    juce::String getFilePath() const;
    int getFileContents() const noexcept { return fileContents; }
    juce::String getPatchName() const;

    /** Refills the slot list with the names of a bank and selects its first slot. */
    void fillSlotList (int bank);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;

    //==============================================================================
    juce::String filePath;
    juce::String patchNames[4][128];
    juce::uint8 chosenScope = 0;
    int fileContents = PatchFileWrong;
    juce::MessageListener* messageTarget;
    juce::userLookAndFeel_toggleButton2 switchLookAndFeel;
    int currentMode = -1;

    std::unique_ptr<juce::Label> scopeLabel2;
    std::unique_ptr<juce::Label> scopeLabel3;
    std::unique_ptr<juce::Label> scopeLabel1;
    std::unique_ptr<juce::Label> bankTextLabel;
    std::unique_ptr<juce::Label> slotTextLabel;
    std::unique_ptr<juce::TextButton> openFileButton;
    std::unique_ptr<juce::Label> filePathLabel;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::ToggleButton> scopeToggle1;
    std::unique_ptr<juce::ToggleButton> scopeToggle2;
    std::unique_ptr<juce::ToggleButton> scopeToggle3;
    std::unique_ptr<juce::TextButton> actionButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::Label> infoLabel;
    std::unique_ptr<juce::Label> fileKindLabel;
    std::unique_ptr<juce::Label> noteLabel;
    std::unique_ptr<juce::Label> targetLabel;
    std::unique_ptr<CustomComboBox> bankCombo;
    std::unique_ptr<CustomComboBox> slotCombo;
    std::unique_ptr<juce::Label> patchNameLabel;

private:
    void initPatchNames();
    void showBankAndSlot (bool showSlot);
    void hideTarget();

    Dialogs& fileDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (saveLoadFileDialog)
};
