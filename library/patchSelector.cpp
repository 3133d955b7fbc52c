/*
 * Shows and changes the patch being edited: a bank or category list of patches, a number label, a
 * name label with a "*" mark, arrow buttons, the mouse wheel and renaming the name in place. The
 * panel keeps a 4×128 copy of the patch names and two list modes: one bank's 128 names, or a
 * category filter list of encoded bank/patch references. User actions post messages to
 * `messageTarget` and change only the local selection. The main component then calls back
 * setCurrentPatch, setPatchName, setModified, setFilterList and fillFilterList to show the
 * outcome. syncToCurrentPatch derives the label texts from the list and the selection, and
 * refreshPatchLabels pushes them to the labels.
 */
#include "library/patchSelector.h"

#include "library/PanelLook.h"
#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "device/PatchName.h"
#include "device/SysexCodes.h"
#include "resources/FactoryPatches.h"

#include <cmath>

namespace
{
using namespace panelLook;

// True only for bank 0..3 and patch 0..127, the bounds of `patchNames`; callers use it to drop any
// other slot silently.
bool isSlot (int bank, int patch)
{
    return juce::isPositiveAndBelow (bank, 4) && juce::isPositiveAndBelow (patch, 128);
}

// Formats a bank-list item as a right-aligned 1-based number, a blank and the name, so the name
// starts after four characters. For example, patch 4 "BRASS" gives "  5 BRASS". syncToCurrentPatch
// relies on this width.
juce::String bankItemText (int patch, const juce::String& name)
{
    return juce::String::formatted ("%3d ", patch + 1) + name;
}

void colourPanelButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::darkText));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (textGrey));
    button.setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
}
} // namespace

patchSelector::patchSelector (juce::MessageListener* target) : messageTarget (target)
{
    // -1 ends the filter list (see endsFilterList), so the filter list starts empty.
    for (auto& ref : filterList)
        ref = -1;

    auto label = [this] (const juce::String& text, juce::Font font, juce::Justification justification, juce::uint32 colour, juce::Rectangle<int> bounds) {
        auto l = std::make_unique<juce::Label> (juce::String(), text);
        l->setFont (font);
        l->setJustificationType (justification);
        l->setEditable (false, false, false);
        l->setColour (juce::Label::textColourId, juce::Colour (colour));
        l->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
        addAndMakeVisible (*l);
        l->setBounds (bounds);
        return l;
    };

    auto arrowButton = [this] (juce::Rectangle<int> bounds) {
        auto b = std::make_unique<juce::ImageButton> (juce::String());
        addAndMakeVisible (*b);
        b->addListener (this);
        b->setBounds (bounds);
        return b;
    };

    auto textButton = [this] (const juce::String& text, juce::Rectangle<int> bounds) {
        auto b = std::make_unique<juce::TextButton> (juce::translate (text));
        colourPanelButton (*b);
        addAndMakeVisible (*b);
        b->addListener (this);
        b->setBounds (bounds);
        return b;
    };

    // The arrow labels are created before the image buttons placed over them, so the buttons lie
    // on top and take the clicks while the labels show the arrows.
    const juce::Font arrowFont (24.0f, juce::Font::plain);
    prevArrowLabel = label ("<", arrowFont, juce::Justification::centred, textGrey, { 73, 41, 43, 24 });
    prevArrowLabel->setColour (juce::Label::outlineColourId, juce::Colour (lightFrameGrey));
    nextArrowLabel = label (">", arrowFont, juce::Justification::centred, textGrey, { 118, 41, 43, 24 });
    nextArrowLabel->setColour (juce::Label::outlineColourId, juce::Colour (lightFrameGrey));

    bankLabel = label (juce::translate ("BANK A"), juce::Font (24.0f, juce::Font::bold), juce::Justification::centredLeft, orange, { 8, 72, 130, 30 });

    patchCombo = std::make_unique<CustomComboBox> (juce::String());
    setUpChoiceBox (*patchCombo, juce::Justification::centred);
    addAndMakeVisible (*patchCombo);
    patchCombo->addListener (this);
    patchCombo->setBounds (8, 5, 153, 30);

    juce::Font numberFont (26.0f, juce::Font::bold);
    numberFont.setExtraKerningFactor (0.2f);
    numberLabel = label ("001", numberFont, juce::Justification::centred, 0xFF787878, { 8, 39, 64, 30 });

    prevButton = arrowButton ({ 72, 41, 43, 24 });
    nextButton = arrowButton ({ 117, 41, 43, 24 });

    categoryLabel = label (juce::translate ("CATEGORY"), juce::Font (22.0f, juce::Font::bold), juce::Justification::centredLeft, orange, { 8, 182, 130, 30 });

    filterToggle.setColour (juce::ToggleButton::textColourId, juce::Colour (textGrey));
    addAndMakeVisible (filterToggle);
    filterToggle.addListener (this);
    filterToggle.setBounds (16, 211, 40, 52);

    editButton = textButton ("Edit", { 86, 220, 75, 24 });
    editButton->setTooltip (juce::translate ("Manage user categories"));

    nameLabel = label (factoryPatchNames()[0][0], juce::Font (24.0f, juce::Font::bold), juce::Justification::centredLeft, orange, { 8, 5, 130, 30 });
    nameLabel->setTooltip (juce::translate ("Click to edit current patch's name."));
    nameLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xFF151515));
    nameLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (orange));
    nameLabel->setColour (juce::TextEditor::highlightColourId, juce::Colour (lightFrameGrey));
    nameLabel->addListener (this);

    bankCombo = std::make_unique<CustomComboBox> (juce::String());
    setUpChoiceBox (*bankCombo, juce::Justification::centred);
    for (int b = 0; b < 4; ++b)
        bankCombo->addItem (juce::translate ("BANK ") + juce::String::charToString ((juce::juce_wchar) ('A' + b)), b + 1);
    addAndMakeVisible (*bankCombo);
    bankCombo->addListener (this);
    bankCombo->setBounds (8, 72, 153, 30);

    setUpChoiceBox (filterCombo, juce::Justification::centred);
    for (int i = 1; i <= 14; ++i)
        filterCombo.addItem (juce::translate ("Category ") + juce::String (i), i);
    filterCombo.addItem (juce::translate ("User Category 1"), 15);
    filterCombo.addItem (juce::translate ("User Category 2"), 16);
    addAndMakeVisible (filterCombo);
    filterCombo.addListener (this);
    filterCombo.setBounds (8, 182, 153, 30);

    savePatchButton = textButton ("Save Patch", { 86, 110, 75, 24 });

    filterCaption = label (juce::translate ("Category Filter"), juce::Font (24.0f, juce::Font::plain), juce::Justification::centred, textGrey, { 8, 152, 156, 30 });

    // The arrows start disabled; the later loop also disables the remaining controls, so the panel
    // stays inert until setControlsEnabled(true).
    for (auto* c : { (juce::Component*) prevButton.get(), (juce::Component*) nextButton.get(),
                     (juce::Component*) prevArrowLabel.get(), (juce::Component*) nextArrowLabel.get() })
        c->setEnabled (false);

    // The factory names fill `patchNames` before fillBankList reads them, so bank A's list is
    // built from them.
    resetPatchNames();
    fillBankList (0);
    // Selected without notification so that building the panel posts no category change.
    filterCombo.setSelectedItemIndex (0, juce::dontSendNotification);
    categoryLabel->setText (filterCombo.getText(), juce::dontSendNotification);

    for (auto* c : { (juce::Component*) &filterCombo, (juce::Component*) categoryLabel.get(), (juce::Component*) editButton.get(), (juce::Component*) bankCombo.get(),
                     (juce::Component*) patchCombo.get(), (juce::Component*) bankLabel.get(), (juce::Component*) nameLabel.get(),
                     (juce::Component*) numberLabel.get(), (juce::Component*) &filterToggle })
        c->setEnabled (false);

    setSize (172, 265);
    // The destructor detaches this look-and-feel before `switchLookAndFeel` is destroyed.
    filterToggle.setLookAndFeel (&switchLookAndFeel);
    setBufferedToImage (true);
    // Mouse events of the name label reach mouseDown and mouseWheelMove here, which tell them
    // apart by `eventComponent`.
    nameLabel->addMouseListener (this, true);
    // The name label is disabled at this point, so this leaves it not editable.
    updateNameEditing();
}

patchSelector::~patchSelector()
{
    // Members are destroyed in reverse order of declaration, so `switchLookAndFeel` goes before
    // `filterToggle`; clearing it here keeps the toggle from holding a destroyed look-and-feel.
    filterToggle.setLookAndFeel (nullptr);

    prevArrowLabel.reset();
    nextArrowLabel.reset();
    bankLabel.reset();
    patchCombo.reset();
    numberLabel.reset();
    prevButton.reset();
    nextButton.reset();
    categoryLabel.reset();
    editButton.reset();
    nameLabel.reset();
    bankCombo.reset();
    savePatchButton.reset();
    filterCaption.reset();
}

void patchSelector::resetPatchNames()
{
    copyFactoryPatchNames (patchNames);
}

//==============================================================================
void patchSelector::fillBankList (int bank)
{
    if (! juce::isPositiveAndBelow (bank, 4))
        return;

    // Items are cleared and re-added without notification, so refilling never reaches
    // comboBoxChanged or posts a selection. Ids run 1..128 because 0 means no item in a ComboBox.
    patchCombo->clear (juce::dontSendNotification);
    for (int p = 0; p < 128; ++p)
        patchCombo->addItem (bankItemText (p, patchNames[bank][p]), p + 1);
    patchCombo->setSelectedId (1, juce::dontSendNotification);
}

// Computes `numberLabelText`, `nameLabelText` and `currentName` from the selection and the list
// without touching the labels; refreshPatchLabels and the other callers apply them.
void patchSelector::syncToCurrentPatch()
{
    if (isFilterEnabled())
    {
        // In filter mode the number label is blank because each item already carries bank letter
        // and number, e.g. "B006 STRINGS".
        numberLabelText = {};

        const int k = indexInFilterList (selectedBank, selectedPatch);
        if (k >= 0)
        {
            patchCombo->setSelectedItemIndex (k, juce::dontSendNotification);
            const auto itemText = patchCombo->getItemText (k);
            if (nameEdited)
            {
                // A typed name keeps the five-character "B006 " prefix of the list entry, so the
                // label reads like the list while the rename is pending.
                nameLabelText = itemText.substring (0, 5) + currentName;
            }
            else
            {
                // Drops the five-character prefix: "B006 STRINGS" gives "STRINGS".
                currentName = itemText.length() > 5 ? itemText.substring (5) : juce::String();
                nameLabelText = itemText;
            }
        }
        else
        {
            // The selected patch is not in the category, so the label falls back to the plain
            // stored name with no prefix.
            if (! nameEdited)
                currentName = patchNames[selectedBank][selectedPatch];
            nameLabelText = currentName;
        }
        return;
    }

    // The number is 1-based and zero-padded: patch 4 shows "005".
    numberLabelText = juce::String::formatted ("%03d", selectedPatch + 1);

    // Id 0 means nothing is selected, e.g. after a clear; reselecting the current patch keeps the
    // name read below from a real item.
    if (patchCombo->getSelectedId() == 0)
        patchCombo->setSelectedItemIndex (selectedPatch, juce::dontSendNotification);

    if (! nameEdited)
    {
        const auto itemText = patchCombo->getItemText (patchCombo->getSelectedItemIndex());
        // Drops the four-character number prefix of bankItemText: "  5 BRASS" gives "BRASS".
        currentName = itemText.length() > 4 ? itemText.substring (4) : juce::String();
    }

    nameLabelText = currentName;
}

bool patchSelector::isMarkShown() const
{
    // The "*" needs all four conditions, so a modified flag recorded for another slot shows no
    // mark while a different patch is selected.
    return markEnabled && patchModified && modifiedBank == selectedBank && modifiedPatch == selectedPatch;
}

juce::String patchSelector::markedName() const
{
    return isMarkShown() ? nameLabelText + "*" : nameLabelText;
}

void patchSelector::refreshPatchLabels()
{
    syncToCurrentPatch();
    numberLabel->setText (numberLabelText, juce::dontSendNotification);
    nameLabel->setText (markedName(), juce::dontSendNotification);
}

void patchSelector::setModified (int bank, int patch, bool flag)
{
    // The slot is recorded even when the flag is unchanged and the method returns early. `uint8`
    // holds 0..255, and 255 is the value resetModifiedState uses for no slot.
    modifiedBank = (juce::uint8) bank;
    modifiedPatch = (juce::uint8) patch;

    if (flag == patchModified)
        return;

    patchModified = flag;

    if (flag)
    {
        syncToCurrentPatch();
        nameLabel->setText (markEnabled ? nameLabelText + "*" : nameLabelText, juce::dontSendNotification);
    }
    else
    {
        // Clearing the flag also drops a typed name, so syncToCurrentPatch reads the name from the
        // list again.
        nameEdited = false;
        syncToCurrentPatch();
        nameLabel->setText (nameLabelText, juce::dontSendNotification);
    }

    // The mark's parameter is posted only when the flag actually changed and the mark is enabled.
    if (markEnabled)
        postCustomMessage (messageTarget, MsgSendModifiedMark, SysexParamModifiedMark, flag ? 1 : 0);
}

void patchSelector::setModifiedMarkEnabled (bool enabled, bool post)
{
    markEnabled = enabled;
    syncToCurrentPatch();

    // The "*" follows the modified slot here, whether or not the mark is enabled.
    const bool star = patchModified && modifiedBank == selectedBank && modifiedPatch == selectedPatch;
    nameLabel->setText (star ? nameLabelText + "*" : nameLabelText, juce::dontSendNotification);

    if (post)
        postCustomMessage (messageTarget, MsgSendModifiedMark, SysexParamModifiedMark, star ? 1 : 0);
}

void patchSelector::setNameState (const juce::String& name, bool edited, bool modified)
{
    // Ties the modified flag to the currently selected slot, so isMarkShown reports the mark for
    // this slot when `modified` is true.
    currentName = name;
    nameEdited = edited;
    patchModified = modified;
    modifiedBank = (juce::uint8) selectedBank;
    modifiedPatch = (juce::uint8) selectedPatch;
}

void patchSelector::takeBackNameEdit (const juce::String& name, bool renamePending, bool modified)
{
    setNameState (name, renamePending, modified);
    refreshPatchLabels();
}

void patchSelector::resetModifiedState()
{
    // 255 is outside 0..127 and 0..3, so no selection can match the modified slot until
    // setModified or setNameState records one.
    patchModified = false;
    nameEditorOpen = false;
    nameEdited = false;
    modifiedBank = 255;
    modifiedPatch = 255;
}

//==============================================================================
void patchSelector::setPatchName (int bank, int patch, const juce::String& name)
{
    if (! isSlot (bank, patch))
        return;

    patchNames[bank][patch] = name;

    if (isFilterEnabled())
    {
        // In filter mode the list may show the patch under any position; item ids are position +
        // 1, as fillFilterList adds them.
        if (const int k = indexInFilterList (bank, patch); k >= 0)
        {
            // The selection index is saved before the item text changes and restored afterwards
            // without notification.
            const int selected = patchCombo->getSelectedItemIndex();
            patchCombo->changeItemText (k + 1, filterItemText (filterList[k]));
            if (selected >= 0)
                patchCombo->setSelectedItemIndex (selected, juce::dontSendNotification);
        }

        syncToCurrentPatch();
        nameLabel->setText (markedName(), juce::dontSendNotification);
        return;
    }

    if (bank != selectedBank)
        return;

    // In place: the main component sets all 512 names after every complete load.
    patchCombo->changeItemText (patch + 1, bankItemText (patch, name));
    // The item is renamed in place by id `patch + 1`, and the selection is put back on the chosen
    // patch.
    patchCombo->setSelectedItemIndex (selectedPatch, juce::dontSendNotification);

    syncToCurrentPatch();
    nameLabel->setText (markedName(), juce::dontSendNotification);
}

juce::String patchSelector::getPatchName (int bank, int patch) const
{
    return isSlot (bank, patch) ? patchNames[bank][patch] : juce::String();
}

void patchSelector::setCurrentPatch (int bank, int patch)
{
    if (! isSlot (bank, patch))
        return;

    // In filter mode the selection is stored even when the patch is not in the category list; the
    // labels then show the plain name (see syncToCurrentPatch).
    if (isFilterEnabled())
    {
        const int k = indexInFilterList (bank, patch);
        if (k >= 0 && k != patchCombo->getSelectedItemIndex() && k < patchCombo->getNumItems())
            patchCombo->setSelectedItemIndex (k, juce::dontSendNotification);

        selectedBank = bank;
        selectedPatch = patch;
        updatePrevNextButtons();
        refreshPatchLabels();
        return;
    }

    // Bank items were added in order A..D, so the item index equals the bank number.
    bankCombo->setSelectedItemIndex (bank, juce::dontSendNotification);
    // The 128-item list is rebuilt only when the bank changes; within a bank only the selection
    // moves.
    if (bank != selectedBank)
    {
        selectedBank = bank;
        fillBankList (bank);
    }

    patchCombo->setSelectedItemIndex (patch, juce::dontSendNotification);
    selectedPatch = patch;
    updatePrevNextButtons();
    bankLabel->setText (bankCombo->getText(), juce::dontSendNotification);
    refreshPatchLabels();
}

void patchSelector::updatePrevNextButtons()
{
    const int items = patchCombo->getNumItems();
    const int index = patchCombo->getSelectedItemIndex();

    // Nothing selected (index -1) leaves both arrows enabled when there are items, and
    // buttonClicked then steps to the first item. With 128 items and index 127, only "next" is
    // disabled.
    const bool prev = items > 0 && index != 0;
    const bool next = items > 0 && index != items - 1;

    prevButton->setEnabled (prev);
    prevArrowLabel->setEnabled (prev);
    nextButton->setEnabled (next);
    nextArrowLabel->setEnabled (next);
}

void patchSelector::setControlsEnabled (bool on)
{
    for (auto* c : { (juce::Component*) prevButton.get(), (juce::Component*) nextButton.get(), (juce::Component*) prevArrowLabel.get(),
                     (juce::Component*) nextArrowLabel.get(), (juce::Component*) editButton.get(), (juce::Component*) bankCombo.get(),
                     (juce::Component*) patchCombo.get(), (juce::Component*) bankLabel.get(), (juce::Component*) nameLabel.get(),
                     (juce::Component*) numberLabel.get() })
        c->setEnabled (on);

    // The toggle's state decides through applyFilterMode whether the category controls or the bank
    // controls are active, and in bank mode it rebuilds the list.
    if (on)
    {
        filterToggle.setEnabled (true);
        applyFilterMode();
    }
    else
    {
        filterToggle.setEnabled (false);
        categoryLabel->setEnabled (false);
        filterCombo.setEnabled (false);
    }

    // The name label's enablement changed above, so its editability follows it.
    updateNameEditing();
}

//==============================================================================
void patchSelector::applyFilterMode()
{
    if (filterToggle.getToggleState())
    {
        // The list itself follows the main component's answer.
        categoryLabel->setText (filterCombo.getText(), juce::dontSendNotification);
        categoryLabel->setEnabled (true);
        filterCombo.setEnabled (true);
        // In filter mode the bank controls are hidden, and the patch list is left as it is until
        // fillFilterList is called.
        bankCombo->setVisible (false);
        bankLabel->setVisible (false);
        return;
    }

    categoryLabel->setEnabled (false);
    filterCombo.setEnabled (false);
    bankCombo->setVisible (true);
    bankCombo->setSelectedItemIndex (selectedBank, juce::dontSendNotification);
    bankLabel->setText (bankCombo->getText(), juce::dontSendNotification);
    bankLabel->setVisible (true);
    // The list may still hold category entries, so bank mode always rebuilds it from `patchNames`
    // and reselects the stored patch.
    fillBankList (selectedBank);
    patchCombo->setSelectedItemIndex (selectedPatch, juce::dontSendNotification);
    refreshPatchLabels();
    updatePrevNextButtons();
}

void patchSelector::setFilterEnabled (bool enabled)
{
    if (filterToggle.getToggleState() == enabled)
        return;

    // Set without notification, so buttonClicked does not run and the filter state is not posted
    // back.
    filterToggle.setToggleState (enabled, juce::dontSendNotification);
    applyFilterMode();
}

void patchSelector::setFilterCategory (int index)
{
    if (! juce::isPositiveAndBelow (index, filterCombo.getNumItems()) || filterCombo.getSelectedItemIndex() == index)
        return;

    filterCombo.setSelectedItemIndex (index, juce::dontSendNotification);
    categoryLabel->setText (filterCombo.getText(), juce::dontSendNotification);
}

void patchSelector::setFilterList (int categoryIndex, const int* refs)
{
    // References are taken only for the category now selected, so an answer for a category the
    // user has since left is ignored.
    if (refs == nullptr || filterCombo.getNumItems() == 0 || categoryIndex != filterCombo.getSelectedItemIndex())
        return;

    int copied = 0;
    // At most 64 references are copied, stopping at the first one that ends the list. The -1 is
    // written only when there is room; a full 64-entry list needs no end marker, since every
    // reader stops at 64.
    for (; copied < 64 && ! endsFilterList (refs[copied]); ++copied)
        filterList[copied] = refs[copied];

    if (copied < 64)
        filterList[copied] = -1;
}

juce::String patchSelector::filterItemText (int ref) const
{
    // Bits 8–9 hold the bank and bits 0–6 the patch. For example, ref 0x105 gives bank 1, patch 5
    // and the text "B006 " plus the name, a five-character prefix.
    const int bank = (ref >> 8) & 3;
    const int patch = ref & 0x7F;
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank))
         + juce::String::formatted ("%03d", patch + 1) + " " + patchNames[bank][patch];
}

void patchSelector::fillFilterList()
{
    patchCombo->clear (juce::dontSendNotification);

    // The list stays empty when no category is selected, e.g. after clearFilterItems.
    if (! juce::isPositiveAndBelow (filterCombo.getSelectedItemIndex(), filterCombo.getNumItems()))
        return;

    for (int k = 0; k < 64 && ! endsFilterList (filterList[k]); ++k)
        patchCombo->addItem (filterItemText (filterList[k]), k + 1);
}

void patchSelector::selectCurrentInFilterList (juce::NotificationType notification)
{
    const int k = indexInFilterList (selectedBank, selectedPatch);
    if (k >= 0 && k < patchCombo->getNumItems())
        patchCombo->setSelectedItemIndex (k, notification);
}

int patchSelector::indexInFilterList (int bank, int patch) const
{
    for (int k = 0; k < 64; ++k)
    {
        const int ref = filterList[k];
        if (endsFilterList (ref))
            break;
        // The same bit split as filterItemText; the first match wins, so a duplicate reference is
        // found at its earliest position.
        if (((ref >> 8) & 3) == bank && (ref & 0x7F) == patch)
            return k;
    }
    return -1;
}

void patchSelector::addFilterItem (const juce::String& text, int id)
{
    // Empty texts and id 0 are skipped, since a ComboBox item needs a non-zero id.
    if (text.isNotEmpty() && id != 0)
        filterCombo.addItem (text, id);
}

void patchSelector::clearFilterItems()
{
    filterCombo.clear (juce::dontSendNotification);
}

//==============================================================================
void patchSelector::comboBoxChanged (juce::ComboBox* box)
{
    if (box == patchCombo.get() && isFilterEnabled())
    {
        const int k = patchCombo->getSelectedItemIndex();
        // The position must index a real reference; a position at or past the end marker is
        // ignored.
        if (! juce::isPositiveAndBelow (k, 64) || endsFilterList (filterList[k]))
            return;

        // Unlike the bank list, choosing the patch already shown is asked for again.
        selectedBank = (filterList[k] >> 8) & 3;
        selectedPatch = filterList[k] & 0x7F;
        nameEdited = false;
        postCustomMessage (messageTarget, MsgSelectPatch, selectedBank, selectedPatch);
        updatePrevNextButtons();
        refreshPatchLabels();
    }
    else if (box == patchCombo.get())
    {
        const int index = patchCombo->getSelectedItemIndex();
        // In bank mode the item index is the patch number, so choosing the patch already shown
        // posts nothing.
        if (index < 0 || index == selectedPatch)
            return;

        selectedPatch = index;
        // Choosing another patch drops a typed name, so the labels show the new patch's stored
        // name.
        nameEdited = false;
        postCustomMessage (messageTarget, MsgSelectPatch, selectedBank, selectedPatch);
        updatePrevNextButtons();
        refreshPatchLabels();
    }
    else if (box == bankCombo.get())
    {
        const int index = bankCombo->getSelectedItemIndex();
        if (index < 0)
            return;

        // The number stays: "BANK B" while A005 is shown asks for B005. The labels
        // follow the main component's answer.
        selectedBank = index;
        postCustomMessage (messageTarget, MsgSelectPatch, selectedBank, selectedPatch);
        updatePrevNextButtons();
        bankLabel->setText (bankCombo->getText(), juce::dontSendNotification);
        // The list is refilled after posting, and the old patch number is selected in the new bank
        // without notification.
        fillBankList (selectedBank);
        patchCombo->setSelectedItemIndex (selectedPatch, juce::dontSendNotification);
    }
    else if (box == &filterCombo)
    {
        categoryLabel->setText (filterCombo.getText(), juce::dontSendNotification);
        // The category change and the toggle change (in buttonClicked) go out with the same
        // message type and differ in their first argument.
        postCustomMessage (messageTarget, MsgSetCategoryFilter, 225, filterCombo.getSelectedItemIndex());
    }
}

void patchSelector::selectListItem (int index)
{
    // Synchronous notification runs comboBoxChanged at once, so the arrows and the wheel select
    // and post exactly as a choice in the list does.
    patchCombo->setSelectedItemIndex (index, juce::sendNotificationSync);
}

void patchSelector::buttonClicked (juce::Button* button)
{
    const int index = patchCombo->getSelectedItemIndex();

    if (button == prevButton.get())
    {
        if (index >= 1)
            selectListItem (index - 1);
        else if (index == -1 && patchCombo->getNumItems() > 0)
            selectListItem (0);
    }
    else if (button == nextButton.get())
    {
        // With nothing selected (index -1) this selects the first item, just as "prev" does.
        if (index + 1 < patchCombo->getNumItems())
            selectListItem (index + 1);
    }
    else if (button == &filterToggle)
    {
        // The toggle has already changed its state when this runs, so applyFilterMode applies the
        // new mode before the state is posted.
        applyFilterMode();
        postCustomMessage (messageTarget, MsgSetCategoryFilter, 224, filterToggle.getToggleState() ? 1 : 0);
    }
    else if (button == editButton.get())
    {
        postCustomMessage (messageTarget, MsgToggleCategoryManager);
    }
    else if (button == savePatchButton.get())
    {
        postCustomMessage (messageTarget, MsgOpenSavePatchDialog);
    }
}

void patchSelector::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.eventComponent != nameLabel.get())
        return;

    // Disabled (the panel, a parent or the controls while the instrument is busy):
    // the wheel goes on to the parent as it would by default.
    if (! nameLabel->isEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // One notch reaches here once per listener that delivers it: step only once.
    if (e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    // The larger axis wins, and horizontal motion is negated. A reversed wheel is flipped so that
    // a positive value always steps to the previous item.
    float d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        d = -d;

    const int items = patchCombo->getNumItems();
    if (items == 0)
        return;

    const int index = patchCombo->getSelectedItemIndex();
    // Each step is clamped to the list. With nothing selected (-1), both directions land on item 0
    // because jmax(0, -2) = 0 and jmin(items-1, 0) = 0.
    selectListItem (d >= 0.0f ? juce::jmax (0, index - 1) : juce::jmin (items - 1, index + 1));
}

//==============================================================================
// Renaming in place

void patchSelector::updateNameEditing()
{
    // The name can be edited only while the panel and its name are enabled: a
    // disabled label offers no way to open its editor.
    const bool editable = nameLabel->isEnabled();
    // Both single and double click open the editor, and losing focus keeps the typed text so that
    // commitNameEdit can act on it.
    if (nameLabel->isEditableOnSingleClick() != editable)
        nameLabel->setEditable (editable, editable, false);
}

void patchSelector::enablementChanged()
{
    // Called when this panel's own enablement changes, e.g. through a parent. isEnabled on the
    // label includes its parents, so editability is recomputed here too.
    updateNameEditing();
}

void patchSelector::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != nameLabel.get() || ! nameLabel->isEnabled())
        return;

    // The editor must open on the bare name: the "*" and, in filter mode, the "B006 " prefix are
    // stripped first.
    auto text = nameLabel->getText();
    if (isMarkShown())
        text = text.trimCharactersAtEnd ("*");

    // In the filter list the label shows "A001 " before the name: only the name is edited.
    if (isFilterEnabled() && indexInFilterList (selectedBank, selectedPatch) >= 0)
        text = text.substring (5);

    nameLabel->setText (text, juce::dontSendNotification);
    // `currentName` holds the shown name so that commitNameEdit can compare the typed text against
    // it.
    currentName = text;
    nameLabel->showEditor();
}

void patchSelector::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label != nameLabel.get())
        return;

    // However the editor was opened (click, double-click, keyboard focus), it edits
    // the name without its "*" and takes only what a patch name can hold.
    auto text = editor.getText();
    if (isMarkShown())
        text = text.trimCharactersAtEnd ("*");
    // The prefix is removed only while the editor still holds the full label text; after mouseDown
    // has stripped it, the text no longer equals `nameLabelText` and stays whole.
    if (isFilterEnabled() && indexInFilterList (selectedBank, selectedPatch) >= 0 && text == nameLabelText)
        text = text.substring (5);

    // A name from the instrument is padded with blanks to ten characters: without
    // them it can be typed on (the instrument gets it padded again).
    text = text.trimCharactersAtEnd (" ");
    editor.setText (text, false);
    editor.selectAll();
    // At most 10 characters are accepted, and only those in `patchNameCharacters`.
    editor.setInputRestrictions (10, patchNameCharacters);

    currentName = text;
    // Marks an open editor session; commitNameEdit acts only while it is set and clears it, so
    // editorHidden and labelTextChanged commit only once between them.
    nameEditorOpen = true;
}

void patchSelector::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (label == nameLabel.get())
        commitNameEdit();
}

void patchSelector::labelTextChanged (juce::Label* label)
{
    if (label == nameLabel.get())
        commitNameEdit();
}

void patchSelector::commitNameEdit()
{
    if (! nameEditorOpen)
        return;
    nameEditorOpen = false;

    const auto text = nameLabel->getText();
    // A trailing "*" means the label still holds the marked display text rather than a typed name,
    // so nothing is committed.
    if (text.endsWith ("*"))
        return;

    nameEdited = false;
    // With `nameEdited` cleared, this sets `currentName` back to the slot's stored name, which the
    // typed text is compared with next.
    syncToCurrentPatch();

    // Trailing blanks are no part of a name: the editor opens without them.
    if (text.isNotEmpty() && text.trimCharactersAtEnd (" ") != currentName.trimCharactersAtEnd (" "))
    {
        // Records the typed name as a pending rename of the selected slot and marks it modified,
        // so the label shows the typed name with "*" when the mark is enabled.
        setNameState (text, true, true);
        syncToCurrentPatch();
        postCustomMessage (messageTarget, MsgRenamePatch, selectedBank, selectedPatch);
    }

    nameLabel->setText (markedName(), juce::dontSendNotification);
}
