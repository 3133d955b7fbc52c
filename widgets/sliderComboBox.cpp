/*
 * Builds an LFO rate control from a 0 to 127 knob and a combo box of 17 note values, and shows
 * only one of them depending on the TempoSync toggle. It also holds a Global toggle and a caption
 * label that switches between the synced and free captions. A user change on the knob or combo box
 * reaches sliderValueChanged or comboBoxChanged, which post MsgSetPatchParam with the stored
 * parameter number. Toggle clicks post MsgRateSyncFlags instead. Every post goes to messageTarget,
 * so the target and parameter number need to be set before the user can change anything.
 */
#include "widgets/sliderComboBox.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"

namespace
{
// Shared by all three caption labels; the labels are not editable, so they keep this styling
// fixed.
void styleCaptionLabel (juce::Label& label)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (pageLook::textGrey));
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xFF000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}
} // namespace

sliderComboBox::sliderComboBox()
{
    rateSlider = std::make_unique<CSliderSpecial> ("new slider");
    addAndMakeVisible (*rateSlider);
    // The 0 to 127 span in steps of 1 matches the values setRateValue accepts while TempoSync is
    // off.
    rateSlider->setRangeAndLimits (0.0, 127.0, 1.0);
    rateSlider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    rateSlider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
    rateSlider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (pageLook::textGrey));
    rateSlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (pageLook::frameGrey));
    rateSlider->addListener (this);

    valueCaptionLabel = std::make_unique<juce::Label> ("new label", "Rate");
    addAndMakeVisible (*valueCaptionLabel);
    styleCaptionLabel (*valueCaptionLabel);

    tempoSyncToggle = std::make_unique<juce::ToggleButton> ("new toggle button");
    addAndMakeVisible (*tempoSyncToggle);
    tempoSyncToggle->setButtonText ({});
    tempoSyncToggle->addListener (this);
    tempoSyncToggle->setColour (juce::ToggleButton::textColourId, juce::Colour (pageLook::textGrey));

    noteValueCombo = std::make_unique<CustomComboBox> ("new combo box");
    addAndMakeVisible (*noteValueCombo);
    noteValueCombo->setEditableText (false);
    noteValueCombo->setJustificationType (juce::Justification::centredLeft);
    noteValueCombo->setTextWhenNothingSelected ({});
    noteValueCombo->addListener (this);

    tempoSyncLabel = std::make_unique<juce::Label> ("new label", "TempoSync");
    addAndMakeVisible (*tempoSyncLabel);
    styleCaptionLabel (*tempoSyncLabel);

    globalToggle = std::make_unique<juce::ToggleButton> ("new toggle button");
    addAndMakeVisible (*globalToggle);
    globalToggle->setButtonText ({});
    globalToggle->addListener (this);
    globalToggle->setColour (juce::ToggleButton::textColourId, juce::Colour (pageLook::textGrey));

    globalLabel = std::make_unique<juce::Label> ("new label", "Global");
    addAndMakeVisible (*globalLabel);
    styleCaptionLabel (*globalLabel);

    // One look-and-feel object serves both toggles; it is a member declared before the children,
    // and the destructor detaches it first.
    tempoSyncToggle->setLookAndFeel (&toggleLookAndFeel);
    globalToggle->setLookAndFeel (&toggleLookAndFeel);

    // Ids start at 1 because JUCE reserves id 0 for "nothing selected". The rest of the code
    // converts with value = id - 1, so "1/32" is id 1 and value 0, and "4/1" is id 17 and value
    // 16.
    const char* const noteValues[] = { "1/32", "1/24", "1/16", "1/12", "3/16", "1/8", "1/6", "1/4", "1/3",
                                       "3/8", "1/2", "3/4", "1/1", "3/2", "2/1", "3/1", "4/1" };
    int id = 1;

    for (auto* text : noteValues)
        noteValueCombo->addItem (text, id++);

    noteValueCombo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    noteValueCombo->setColour (juce::ComboBox::textColourId, juce::Colour (pageLook::textGrey));
    noteValueCombo->setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xE0FF9700));
    // TempoSync starts off, so only the knob is shown at first.
    noteValueCombo->setVisible (false);

    // Matches the initial free mode; setValueCaptions later changes only the stored strings, not
    // this text.
    valueCaptionLabel->setText (freeCaption, juce::dontSendNotification);
    setSize (120, 95);
}

sliderComboBox::~sliderComboBox()
{
    // Both toggles must drop their pointer to toggleLookAndFeel before any member is destroyed.
    tempoSyncToggle->setLookAndFeel (nullptr);
    globalToggle->setLookAndFeel (nullptr);

    rateSlider.reset();
    valueCaptionLabel.reset();
    tempoSyncToggle.reset();
    noteValueCombo.reset();
    tempoSyncLabel.reset();
    globalToggle.reset();
    globalLabel.reset();
}

void sliderComboBox::setValueCaptions (const juce::String& synced, const juce::String& free)
{
    syncedCaption = synced;
    freeCaption = free;
}

void sliderComboBox::setTempoSync (bool on)
{
    // Returns early when the state is unchanged, so the visibility of the knob and combo box is
    // left as it is. Neither path sends a message or changes a value.
    if (tempoSyncToggle->getToggleState() == on)
        return;

    tempoSyncToggle->setToggleState (on, juce::dontSendNotification);
    noteValueCombo->setVisible (on);
    rateSlider->setVisible (! on);
}

void sliderComboBox::setGlobalOn (bool on)
{
    globalToggle->setToggleState (on, juce::dontSendNotification);
}

bool sliderComboBox::isTempoSyncOn() const
{
    return tempoSyncToggle->getToggleState();
}

bool sliderComboBox::isGlobalOn() const
{
    return globalToggle->getToggleState();
}

void sliderComboBox::setRateValue (int value, bool notify)
{
    // With notify set, the notification arrives later through sliderValueChanged or
    // comboBoxChanged, which post the value just as a user change would.
    const auto notification = notify ? juce::sendNotificationAsync : juce::dontSendNotification;

    if (isTempoSyncOn())
    {
        // Example: while synced, a value of 7 selects id 8 ("1/4"), and a value of 17 is ignored.
        if (value < 0 || value > 16)
            return;

        noteValueCombo->setSelectedId (value + 1, notification);
        showCaption (syncedCaption);
    }
    else
    {
        if (value < 0 || value > 127)
            return;

        rateSlider->setValue (value, notification);
        showCaption (freeCaption);
    }
}

void sliderComboBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Forwarded so that the parent page can handle double-clicks; it tells the controls apart
    // through the getters.
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void sliderComboBox::resized()
{
    // Positions are fixed for the 120 by 95 size set in the constructor. With a height of 95, half
    // is 47, so the caption label sits at y 72 and the combo box at y 48.
    const auto half = getHeight() / 2;

    rateSlider->setBounds (73, 4, 40, 64);
    valueCaptionLabel->setBounds (63, half + 25, 56, 16);
    tempoSyncToggle->setBounds (18, half - 5, 40, 52);
    noteValueCombo->setBounds (69, half + 1, 48, 20);
    tempoSyncLabel->setBounds (4, half + 25, 72, 16);
    globalToggle->setBounds (18, half - 52, 40, 52);
    globalLabel->setBounds (2, 26, 72, 16);
}

void sliderComboBox::sliderValueChanged (juce::Slider* slider)
{
    if (slider == rateSlider.get())
        postCustomMessage (messageTarget, MsgSetPatchParam, parameterNumber, (int) rateSlider->getValue(), 0);
}

void sliderComboBox::comboBoxChanged (juce::ComboBox* box)
{
    // Posts the id minus one; for example, "1/4" (id 8) is sent as 7.
    if (box == noteValueCombo.get())
        postCustomMessage (messageTarget, MsgSetPatchParam, parameterNumber, noteValueCombo->getSelectedId() - 1, 0);
}

void sliderComboBox::buttonClicked (juce::Button* button)
{
    // By the time this runs, the toggle has already flipped, so isTempoSyncOn() reports the new
    // state.
    if (button == tempoSyncToggle.get())
    {
        // The detour through a value that is never shown makes the following
        // selection a change, so the default value is always posted afterwards.
        if (isTempoSyncOn())
        {
            noteValueCombo->setVisible (true);
            rateSlider->setVisible (false);
            noteValueCombo->setSelectedId (127, juce::dontSendNotification);
            noteValueCombo->setSelectedId (defaultNoteValueId, juce::sendNotificationAsync);
            showCaption (syncedCaption);
        }
        else
        {
            noteValueCombo->setVisible (false);
            rateSlider->setVisible (true);
            // This uses the same detour as the synced branch, so that defaultFreeRate is always
            // posted even if the knob was already at 64.
            rateSlider->setValue (50.0, juce::dontSendNotification);
            rateSlider->setValue (defaultFreeRate, juce::sendNotificationAsync);
            showCaption (freeCaption);
        }

        // The third value, 2, marks the TempoSync toggle; the Global branch sends 3.
        postCustomMessage (messageTarget, MsgRateSyncFlags, isTempoSyncOn() ? 1 : 0, 2, 0);
    }
    else if (button == globalToggle.get())
    {
        // a is the TempoSync state, not Global's: the receiver reads the toggles itself.
        postCustomMessage (messageTarget, MsgRateSyncFlags, isTempoSyncOn() ? 1 : 0, 3, 0);
    }
}

void sliderComboBox::showCaption (const juce::String& caption)
{
    valueCaptionLabel->setText (caption, juce::dontSendNotification);
}
