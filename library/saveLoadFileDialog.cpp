/*
 * Builds the patch transfer dialog and turns the user's choices into messages for `messageTarget`;
 * it moves no patch data itself. The constructor places every child control at a fixed position,
 * and `setMode` then retitles the dialog and shows only the rows and controls that the chosen mode
 * uses. To load from a file, the open button posts a request; `choosePatchFile` then asks for a
 * file, and `examinePatchFile` reads it to show what it holds and to preset bank and slot. The
 * action button posts the mode, the chosen radio row and the bank and slot packed into one number.
 * `patchNames` holds 4 by 128 names, and the slot list is always rebuilt from it.
 */
#include "library/saveLoadFileDialog.h"

#include "library/PanelLook.h"
#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/Dialogs.h"
#include "device/PatchName.h"
#include "resources/FactoryPatches.h"

namespace
{
using namespace panelLook;

// Sizes the three text tables below, and is the range `setMode` accepts; a mode outside 0..4 only
// hides the dialog.
constexpr int numModes = 5;

// Indexed by mode, in the order of TransferMode.
const char* const titles[numModes] = { "Export Patch(es) to file", "Load Patch(es) from file", "Load Patch(es) from Nelvor",
                                       "Save Patch(es) to Nelvor", "Save Patch..." };

// The caption of the action button for each mode, indexed like `titles`.
const char* const actionTexts[numModes] = { "Export", "Load", "Load", "Save", "Save" };

// Row texts per mode; an empty text marks a row the mode hides.
const char* const rowTexts[numModes][3] = {
    { "Export all Patches", "Export currently selected single Patch", "Export currently selected single Bank" },
    { "", "Save Patch(es) directly to Nelvor and Editor", "Load Patch(es) into Editor only" },
    { "Load single currently selected patch from Nelvor", "Load single currently selected bank from Nelvor", "Load all patches from Nelvor" },
    { "Save single currently selected patch to Nelvor", "Save single currently selected bank to Nelvor", "Save all patches to Nelvor" },
    { "", "Save to Nelvor and Editor", "Save to Editor only" },
};

// Extra kerning is applied only when it is not zero, so the plain labels keep the font's default
// spacing.
juce::Font makeFont (float height, bool bold, float kerning = 0.0f)
{
    juce::Font font (height, bold ? juce::Font::bold : juce::Font::plain);
    if (kerning != 0.0f)
        font.setExtraKerningFactor (kerning);
    return font;
}

// Sets the button colours and also the outline, which the button draws with the ComboBox outline
// colour id.
void colourOrangeButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (orange));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xD0EE7A00));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFEFEFEF));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (lightFrameGrey));
    button.setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
}

// The same five colour ids as the orange style, with a white face for the secondary button.
void colourWhiteButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (lightFrameGrey));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textGrey));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF151515));
    button.setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
}

} // namespace

// Each helper lambda creates one child, adds and shows it, registers this dialog as its listener
// where it has one, and sets its fixed bounds. The caller then owns the child through a unique_ptr
// member.
saveLoadFileDialog::saveLoadFileDialog (juce::MessageListener* target, Dialogs& dialogs)
    : messageTarget (target), fileDialogs (dialogs)
{
    auto label = [this] (float height, bool bold, float kerning, juce::Justification justification, juce::uint32 colour, juce::Rectangle<int> bounds) {
        auto l = std::make_unique<juce::Label> (juce::String(), juce::String());
        l->setFont (makeFont (height, bold, kerning));
        l->setJustificationType (justification);
        l->setEditable (false, false, false);
        l->setColour (juce::Label::textColourId, juce::Colour (colour));
        addAndMakeVisible (*l);
        l->setBounds (bounds);
        return l;
    };

    auto button = [this] (const juce::String& text, juce::Rectangle<int> bounds) {
        auto b = std::make_unique<juce::TextButton> (juce::translate (text));
        addAndMakeVisible (*b);
        b->addListener (this);
        b->setBounds (bounds);
        return b;
    };

    auto toggle = [this] (juce::Rectangle<int> bounds) {
        auto t = std::make_unique<juce::ToggleButton> (juce::String());
        // Sharing radio group 5 makes the three row toggles exclusive: turning one on turns the
        // others off.
        t->setRadioGroupId (5);
        // The toggle's own text is transparent because each row's caption is a separate label
        // drawn at the same height.
        t->setColour (juce::ToggleButton::textColourId, juce::Colour (0x00000000));
        addAndMakeVisible (*t);
        t->addListener (this);
        t->setBounds (bounds);
        return t;
    };

    const auto left = juce::Justification::centredLeft;

    // The captions sit at y 218, 246 and 274, the same heights as the three toggles. Each toggle
    // spans 422 pixels from x 130, so it lies over its caption and takes the clicks for it.
    scopeLabel2 = label (24.0f, false, 0.0f, left, textGrey, { 158, 246, 400, 26 });
    scopeLabel3 = label (24.0f, false, 0.0f, left, textGrey, { 158, 274, 400, 26 });
    scopeLabel1 = label (24.0f, false, 0.0f, left, textGrey, { 158, 218, 400, 26 });

    // The bank and slot text labels lie almost over their combo boxes and repeat each combo's
    // current text. Every change to a combo's selection copies that text into them again.
    bankTextLabel = label (24.0f, true, 0.0f, left, orange, { 310, 176, 24, 30 });
    bankTextLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    slotTextLabel = label (24.0f, true, 0.0f, left, orange, { 368, 176, 192, 30 });
    slotTextLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));

    openFileButton = button ("Open File...", { 60, 100, 90, 34 });
    colourOrangeButton (*openFileButton);

    filePathLabel = label (24.0f, false, 0.0f, left, textGrey, { 160, 100, 400, 34 });
    filePathLabel->setColour (juce::Label::outlineColourId, juce::Colour (lightFrameGrey));

    titleLabel = label (30.0f, true, 0.035f, juce::Justification::centred, textGrey, { 140, 55, 320, 30 });

    scopeToggle1 = toggle ({ 130, 218, 422, 24 });
    scopeToggle2 = toggle ({ 130, 246, 422, 24 });
    scopeToggle3 = toggle ({ 130, 274, 422, 24 });

    // Created with empty text; `setMode` gives it the caption of its mode.
    actionButton = button ({}, { 310, 355, 90, 34 });
    colourOrangeButton (*actionButton);
    cancelButton = button ("Cancel", { 200, 355, 90, 34 });
    colourWhiteButton (*cancelButton);

    // Occupies the area of the file controls and is shown only in the two device modes, where
    // those controls are hidden.
    infoLabel = label (18.0f, false, 0.0f, juce::Justification::centred, textGrey, { 100, 90, 420, 60 });
    fileKindLabel = label (24.0f, true, 0.035f, left, orange, { 157, 138, 300, 30 });
    noteLabel = label (18.0f, false, 0.0f, juce::Justification::centred, textGrey, { 50, 308, 500, 31 });
    targetLabel = label (24.0f, true, 0.035f, juce::Justification::centredRight, orange, { 157, 175, 148, 30 });

    bankCombo = std::make_unique<CustomComboBox> (juce::String());
    setUpChoiceBox (*bankCombo, juce::Justification::centredLeft);
    // Items "A" to "D" get ids 1 to 4, so for every bank the id is the bank plus 1 and the item
    // index is the bank itself.
    for (int b = 0; b < 4; ++b)
        bankCombo->addItem (juce::String::charToString ((juce::juce_wchar) ('A' + b)), b + 1);
    addAndMakeVisible (*bankCombo);
    bankCombo->addListener (this);
    bankCombo->setBounds (305, 175, 50, 30);

    slotCombo = std::make_unique<CustomComboBox> (juce::String());
    setUpChoiceBox (*slotCombo, juce::Justification::centredLeft);
    addAndMakeVisible (*slotCombo);
    slotCombo->addListener (this);
    slotCombo->setBounds (363, 175, 197, 30);

    patchNameLabel = label (24.0f, true, 0.0f, left, orange, { 363, 138, 197, 34 });
    // The name can be edited after a single click or a double-click; `mouseDown` also opens the
    // editor on any press while the label is enabled.
    patchNameLabel->setEditable (true, true, false);
    patchNameLabel->setColour (juce::Label::outlineColourId, juce::Colour (lightFrameGrey));
    patchNameLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xFF151515));
    patchNameLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xD0EE7A00));
    patchNameLabel->setColour (juce::TextEditor::highlightColourId, juce::Colour (lightFrameGrey));

    infoLabel->setVisible (false);
    setSize (620, 430);

    // The rows are round LEDs left of their captions: a switch box would be
    // drawn across the whole row and strike the caption through.
    switchLookAndFeel.setLedStyle();
    for (auto* t : { scopeToggle1.get(), scopeToggle2.get(), scopeToggle3.get() })
        t->setLookAndFeel (&switchLookAndFeel);

    // The dialog listens both to mouse presses on the name label and to its text changes, which
    // cut the name to ten characters.
    patchNameLabel->addMouseListener (this, false);
    patchNameLabel->addListener (this);

    // The factory names must be in place before the slot list is first built, for bank A.
    initPatchNames();
    fillSlotList (0);
}

// The toggles drop the look before it is destroyed, so none of them keeps a pointer to it.
saveLoadFileDialog::~saveLoadFileDialog()
{
    for (auto* t : { scopeToggle1.get(), scopeToggle2.get(), scopeToggle3.get() })
        t->setLookAndFeel (nullptr);

    scopeLabel2.reset();
    scopeLabel3.reset();
    scopeLabel1.reset();
    bankTextLabel.reset();
    slotTextLabel.reset();
    openFileButton.reset();
    filePathLabel.reset();
    titleLabel.reset();
    scopeToggle1.reset();
    scopeToggle2.reset();
    scopeToggle3.reset();
    actionButton.reset();
    cancelButton.reset();
    infoLabel.reset();
    fileKindLabel.reset();
    noteLabel.reset();
    targetLabel.reset();
    bankCombo.reset();
    slotCombo.reset();
    patchNameLabel.reset();
}

// Fills all 4 by 128 names from the factory set; setPatchName later overwrites single entries.
void saveLoadFileDialog::initPatchNames()
{
    copyFactoryPatchNames (patchNames);
}

//==============================================================================
void saveLoadFileDialog::setMode (int mode)
{
    // `currentMode` keeps its old value when the mode is refused.
    if (! juce::isPositiveAndBelow (mode, numModes))
    {
        setVisible (false);
        return;
    }

    titleLabel->setText (juce::translate (titles[mode]), juce::dontSendNotification);
    actionButton->setButtonText (juce::translate (actionTexts[mode]));

    juce::Label* rowLabels[3] = { scopeLabel1.get(), scopeLabel2.get(), scopeLabel3.get() };
    juce::ToggleButton* rowToggles[3] = { scopeToggle1.get(), scopeToggle2.get(), scopeToggle3.get() };
    // Each of the three captions is set; the hidden first row of modes 1 and 4 gets an empty text.
    for (int row = 0; row < 3; ++row)
        rowLabels[row]->setText (juce::translate (rowTexts[mode][row]), juce::dontSendNotification);

    // Modes 1 and 4 have no first row: their default is row 2.
    const bool firstRowShown = mode != TransferModeLoadFile && mode != TransferModeSavePatch;
    const int firstRow = firstRowShown ? 0 : 1;
    // The hidden first row must not stay switched on from an earlier mode, or it would be chosen
    // without being visible.
    if (! firstRowShown)
        scopeToggle1->setToggleState (false, juce::dontSendNotification);
    rowToggles[firstRow]->setToggleState (true, juce::dontSendNotification);
    // The chosen row is reset each time, so a choice made in an earlier opening never carries over
    // into the next one.
    chosenScope = (juce::uint8) firstRow;
    currentMode = mode;

    scopeToggle1->setVisible (firstRowShown);
    scopeLabel1->setVisible (firstRowShown);

    const bool loadFile = mode == TransferModeLoadFile;
    // Each opening to load from a file starts without one (the path is emptied
    // below): "Load" waits until a chosen file is found to hold patches.
    actionButton->setEnabled (! loadFile);
    const bool device = mode == TransferModeLoadDevice || mode == TransferModeSaveDevice;
    const bool savePatch = mode == TransferModeSavePatch;

    openFileButton->setVisible (loadFile);
    filePathLabel->setVisible (loadFile);
    infoLabel->setVisible (device);
    fileKindLabel->setVisible (loadFile || savePatch);
    noteLabel->setVisible (loadFile || savePatch);
    // The target bank and slot, their text labels and the name field belong only to saving a patch
    // (mode 4); `examinePatchFile` shows some of them again for a file holding a patch or a bank.
    for (auto* c : { (juce::Component*) targetLabel.get(), (juce::Component*) bankCombo.get(), (juce::Component*) slotCombo.get(),
                     (juce::Component*) bankTextLabel.get(), (juce::Component*) slotTextLabel.get(), (juce::Component*) patchNameLabel.get() })
        c->setVisible (savePatch);

    switch (mode)
    {
        case TransferModeLoadFile:
            // An empty path means `getFilePath` returns nothing until a file is chosen, and the
            // file kind of an earlier file disappears.
            filePathLabel->setText ({}, juce::dontSendNotification);
            fileKindLabel->setText ({}, juce::dontSendNotification);
            noteLabel->setText (juce::translate ("Note:Loading Patches will overwrite the corresponding destination slots"), juce::dontSendNotification);
            break;

        case TransferModeLoadDevice:
            infoLabel->setText (juce::translate ("This reloads Patches from Nelvor hardware to Editor.") + "\n"
                                    + juce::translate ("unsaved changes in the Editor will be discarded."),
                                juce::dontSendNotification);
            break;

        case TransferModeSaveDevice:
            infoLabel->setText (juce::translate ("  This writes Patches from the Editor to Nelvor hardware.") + "\n"
                                    + juce::translate ("Destination slot(s) on Nelvor hardware will be overwritten."),
                                juce::dontSendNotification);
            break;

        case TransferModeSavePatch:
            targetLabel->setText (juce::translate ("Save to slot"), juce::dontSendNotification);
            noteLabel->setText (juce::translate ("Note:Saving will overwrite the corresponding destination slots"), juce::dontSendNotification);
            fileKindLabel->setText (juce::translate ("Patch Name :"), juce::dontSendNotification);
            break;

        default:
            break;
    }
}

// Only the stored name changes: the slot list shows it after the next `fillSlotList` for that
// bank.
void saveLoadFileDialog::setPatchName (int bank, int slot, const juce::String& name)
{
    if (juce::isPositiveAndBelow (bank, 4) && juce::isPositiveAndBelow (slot, 128))
        patchNames[bank][slot] = name;
}

// The bank is selected before the slot list is rebuilt, because `fillSlotList` selects slot 1. The
// wanted slot is selected only after that rebuild.
void saveLoadFileDialog::setPatchNameAndSelect (int bank, int slot, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (bank, 4) || ! juce::isPositiveAndBelow (slot, 128))
        return;

    patchNames[bank][slot] = name;
    patchNameLabel->setText (name, juce::dontSendNotification);
    bankCombo->setSelectedItemIndex (bank, juce::dontSendNotification);
    bankTextLabel->setText (bankCombo->getText(), juce::dontSendNotification);
    fillSlotList (bank);
    slotCombo->setSelectedItemIndex (slot, juce::dontSendNotification);
    slotTextLabel->setText (slotCombo->getText(), juce::dontSendNotification);
}

// A bank outside 0..3 leaves the list as it is, including its selection.
void saveLoadFileDialog::fillSlotList (int bank)
{
    if (! juce::isPositiveAndBelow (bank, 4))
        return;

    slotCombo->clear (juce::dontSendNotification);
    // Item id equals slot index plus 1; for example, slot 0 of bank B becomes id 1 with the text
    // "001  " followed by patchNames[1][0].
    for (int id = 1; id <= 128; ++id)
        slotCombo->addItem (juce::String::formatted ("%03d", id) + "  " + patchNames[bank][id - 1], id);
    // After every rebuild, slot 1 is selected and its text is copied to the label beside the combo
    // box.
    slotCombo->setSelectedId (1, juce::dontSendNotification);
    slotTextLabel->setText (slotCombo->getText(), juce::dontSendNotification);
}

juce::String saveLoadFileDialog::getFilePath() const
{
    return filePathLabel->getText();
}

juce::String saveLoadFileDialog::getPatchName() const
{
    return patchNameLabel->getText();
}

//==============================================================================
void saveLoadFileDialog::choosePatchFile()
{
    // A cancelled chooser returns an empty File, and then the path, the labels and the enabled
    // state stay as they were.
    const auto file = fileDialogs.chooseFileToOpen (juce::translate ("Open a patch file"), "*.syx");
    if (file == juce::File())
        return;

    filePath = file.getFullPathName();
    filePathLabel->setText (filePath, juce::dontSendNotification);
    // Examined at once, so "Load" is enabled only when the newly chosen file turns out to be
    // usable.
    examinePatchFile (filePath);
}

// The bank combo and its label are always shown; the slot pair is shown only for a single patch.
// Both labels take the combo's current text.
void saveLoadFileDialog::showBankAndSlot (bool showSlot)
{
    bankCombo->setVisible (true);
    bankTextLabel->setVisible (true);
    bankTextLabel->setText (bankCombo->getText(), juce::dontSendNotification);
    slotCombo->setVisible (showSlot);
    slotTextLabel->setVisible (showSlot);
    if (showSlot)
        slotTextLabel->setText (slotCombo->getText(), juce::dontSendNotification);
}

void saveLoadFileDialog::hideTarget()
{
    for (auto* c : { (juce::Component*) targetLabel.get(), (juce::Component*) bankCombo.get(), (juce::Component*) bankTextLabel.get(),
                     (juce::Component*) slotCombo.get(), (juce::Component*) slotTextLabel.get() })
        c->setVisible (false);
}

void saveLoadFileDialog::examinePatchFile (const juce::String& path)
{
    // Calls the global function of the same name, not this method, which would only call itself.
    const auto result = ::examinePatchFile (path);

    // "Load" acts only on a file that holds one of the three kinds.
    actionButton->setEnabled (result.kind != PatchFileWrong);

    // Whatever the dialog showed before belongs to another file: nothing of it
    // may stay on show for one that cannot be read.
    if (! result.opened)
    {
        fileKindLabel->setText (juce::translate ("Wrong file!"), juce::dontSendNotification);
        hideTarget();
        fileContents = PatchFileWrong;
        return;
    }

    // A first record that names no slot of banks A to D presets nothing: the user
    // chooses where it goes before "Load" does anything.
    const bool bankKnown = juce::isPositiveAndBelow (result.firstBank, 4);
    // A slot counts only together with a known bank. For example, firstBank 1 and firstSlot 5
    // select bank id 2 ("B") and slot id 6 ("006 ...").
    const bool slotKnown = bankKnown && juce::isPositiveAndBelow (result.firstSlot, 128);

    switch (result.kind)
    {
        case PatchFileSingle:
            fileKindLabel->setText (juce::translate ("File contains single Patch"), juce::dontSendNotification);
            targetLabel->setText (juce::translate ("Load to slot"), juce::dontSendNotification);
            targetLabel->setVisible (true);
            // An unknown bank leaves the list of the bank shown before, and id 0 then clears both
            // selections, so the user has to pick bank and slot.
            fillSlotList (result.firstBank);
            bankCombo->setSelectedId (bankKnown ? result.firstBank + 1 : 0, juce::dontSendNotification);
            slotCombo->setSelectedId (slotKnown ? result.firstSlot + 1 : 0, juce::dontSendNotification);
            // Runs after the selections, so the text labels copy the combos' new texts.
            showBankAndSlot (true);
            fileContents = PatchFileSingle;
            break;

        case PatchFileBank:
            fileKindLabel->setText (juce::translate ("File contains single Bank"), juce::dontSendNotification);
            targetLabel->setText (juce::translate ("Load to bank"), juce::dontSendNotification);
            targetLabel->setVisible (true);
            // The slot list is refilled even though only the bank is shown, so a later switch to a
            // single patch starts from that bank's names.
            fillSlotList (result.firstBank);
            bankCombo->setSelectedId (bankKnown ? result.firstBank + 1 : 0, juce::dontSendNotification);
            showBankAndSlot (false);
            fileContents = PatchFileBank;
            break;

        case PatchFileAll:
            fileKindLabel->setText (juce::translate ("File contains all Patches"), juce::dontSendNotification);
            // A file with all patches has only one place to go, so there is no target to choose.
            hideTarget();
            fileContents = PatchFileAll;
            break;

        // `actionButton` was already disabled above for this kind; the target controls keep
        // whatever they showed before.
        case PatchFileWrong:
            fileKindLabel->setText (juce::translate ("Wrong file!"), juce::dontSendNotification);
            fileContents = PatchFileWrong;
            break;
    }
}

//==============================================================================
void saveLoadFileDialog::paint (juce::Graphics& g)
{
    // A white face with a grey rounded frame, inset 29 pixels on every side of the 620 by 430
    // dialog.
    g.fillAll (juce::Colour (0xFFFFFFFF));
    g.setColour (juce::Colour (0xC0898989));
    g.drawRoundedRectangle (29.0f, 29.0f, 562.0f, 372.0f, 5.0f, 2.0f);
}

void saveLoadFileDialog::mouseDown (const juce::MouseEvent& e)
{
    // Opens the editor on a single press; the label's own double-click editing is kept as well.
    if (e.eventComponent == patchNameLabel.get() && patchNameLabel->isEnabled())
        patchNameLabel->showEditor();
}

void saveLoadFileDialog::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    // However the editor was opened (click, double-click, keyboard focus), it
    // takes only what a patch name can hold.
    // A name from the instrument is padded with blanks to ten characters; they
    // are dropped so that the name can be typed on (saving pads it again).
    if (label == patchNameLabel.get())
    {
        editor.setText (editor.getText().trimEnd(), false);
        editor.setInputRestrictions (10, patchNameCharacters);
    }
}

// The editor limits what is typed, but text set in other ways can be longer; whatever arrives is
// cut back to ten characters.
void saveLoadFileDialog::labelTextChanged (juce::Label* label)
{
    if (label != patchNameLabel.get())
        return;

    const auto text = patchNameLabel->getText();
    // For example, "ABCDEFGHIJKL" becomes "ABCDEFGHIJ", and the cut text is set without
    // notification, so this method is not called again.
    if (text.length() > 10)
        patchNameLabel->setText (text.substring (0, 10), juce::dontSendNotification);
}

void saveLoadFileDialog::buttonClicked (juce::Button* button)
{
    // A row toggle never falls through to the button checks below.
    juce::Button* rowToggles[3] = { scopeToggle1.get(), scopeToggle2.get(), scopeToggle3.get() };
    for (int row = 0; row < 3; ++row)
    {
        if (button == rowToggles[row])
        {
            // Only the toggle that turns on counts; the toggle that the radio group turns off also
            // calls here and leaves `chosenScope` unchanged.
            if (button->getToggleState())
                chosenScope = (juce::uint8) row;
            return;
        }
    }

    if (button == openFileButton.get())
    {
        // The dialog does not open the file chooser itself; the receiver of this message is
        // expected to call `choosePatchFile`.
        postCustomMessage (messageTarget, MsgOpenPatchFile);
    }
    else if (button == actionButton.get())
    {
        // The bank index goes into the high byte and the slot index into the low byte: bank C
        // (index 2) and slot 006 (index 5) give 0x205, that is 517. A combo with nothing selected
        // gives index -1, which becomes 0xFF in its byte.
        const int c = ((bankCombo->getSelectedItemIndex() & 0xFF) << 8) + (slotCombo->getSelectedItemIndex() & 0xFF);
        postCustomMessage (messageTarget, MsgTransferExecute, currentMode, chosenScope, c);
    }
    else if (button == cancelButton.get())
    {
        // The dialog hides itself before the cancel is posted.
        setVisible (false);
        postCustomMessage (messageTarget, MsgTransferCancel);
    }
}

void saveLoadFileDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box == bankCombo.get())
    {
        bankTextLabel->setText (bankCombo->getText(), juce::dontSendNotification);
        // A bank index of -1 (nothing selected) leaves the slot list as it is.
        fillSlotList (bankCombo->getSelectedItemIndex());
        // A new bank always starts at its first slot, and the slot label follows it.
        slotCombo->setSelectedId (1, juce::dontSendNotification);
        slotTextLabel->setText (slotCombo->getText(), juce::dontSendNotification);
    }
    else if (box == slotCombo.get())
    {
        slotTextLabel->setText (slotCombo->getText(), juce::dontSendNotification);
    }
}
