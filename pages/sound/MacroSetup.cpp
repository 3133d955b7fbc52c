/*
 * Builds and drives one macro destination slot: a destination list, a two-value range slider with
 * an editable number label at each end, and an Absolute/Spread toggle. User edits reach the
 * slider, label, button and combo callbacks, and each one posts the changed value as
 * MsgSetMacroParam with the slot's own setting number. setValue writes loaded values into the
 * controls without posting anything. The end labels also hold the last shown ends, and
 * sliderValueChanged compares them with the slider to tell which end moved. Destination 0 disables
 * the other controls, and paint then lays a grey film over the slot.
 */
#include "pages/sound/MacroSetup.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "resources/MacroDestinations.h"
#include "widgets/PageLook.h"

#include <limits>

namespace
{
// Top of both range ends and of every typed number; the slider runs from 0 to this value in steps
// of 1.
constexpr int rangeTop = 127;

using namespace pageLook;

constexpr juce::uint32 lightBackground = 0xFFEFEFEF;

// The On colours mark a slot with a destination; the faded Off colours are used while it has none.
constexpr juce::uint32 thumbOn = listOrange, thumbOff = 0x30EF7A00;
constexpr juce::uint32 trackOn = 0x9017F8AD, trackOff = 0x3017F8AD;
// Drawn over the whole slot by paint while the range slider is disabled.
constexpr juce::uint32 disabledFilm = 0xD0CDCDCD;

juce::Font regularFont (float height)
{
    return juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular");
}

void styleNumberLabel (juce::Label& label, juce::Rectangle<int> bounds)
{
    label.setFont (regularFont (15.0f));
    label.setJustificationType (juce::Justification::centred);
    // A typed number counts also when the user clicks elsewhere.
    label.setEditable (true, true, false);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label.setColour (juce::Label::textColourId, juce::Colour (textGrey));
    label.setColour (juce::Label::outlineColourId, juce::Colour (frameGrey));
    label.setColour (juce::TextEditor::textColourId, juce::Colour (textGrey));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (darkText));
    label.setColour (juce::TextEditor::highlightColourId, juce::Colour (frameGrey));
    label.setBounds (bounds);
}

void styleCaption (juce::Label& label, juce::Rectangle<int> bounds)
{
    label.setFont (regularFont (14.0f));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (textGrey));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0x10FFF2DE));
    label.setBounds (bounds);
}
} // namespace

//==============================================================================
MacroSetup::MacroSetup (juce::MessageListener* target, int slot, int destination, int minimum, int maximum,
                        int absolute)
    : slotIndex (slot),
      destinationSetting (destination),
      minSetting (minimum),
      maxSetting (maximum),
      absoluteSetting (absolute),
      messageTarget (target),
      rangeSlider ("new slider"),
      maxLabel ("new label", "127"),
      minLabel ("new label", "0"),
      absoluteToggle (juce::translate ("Absolute")),
      destinationCombo ("new combo box"),
      paramLabel ("new label", juce::translate ("Param")),
      minCaption ("new label", juce::translate ("Min")),
      maxCaption ("new label", juce::translate ("Max"))
{
    addAndMakeVisible (rangeSlider);
    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    // With a step of 1 the ends stay whole numbers, which currentMinimum and currentMaximum then
    // round to int.
    rangeSlider.setRange (0.0, (double) rangeTop, 1.0);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    rangeSlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x2017F8AD));
    rangeSlider.addListener (this);
    rangeSlider.setBounds (88, 45, 110, 35);

    addAndMakeVisible (maxLabel);
    styleNumberLabel (maxLabel, { 198, 54, 39, 17 });
    maxLabel.addListener (this);

    addAndMakeVisible (minLabel);
    styleNumberLabel (minLabel, { 43, 54, 39, 17 });
    minLabel.addListener (this);

    addAndMakeVisible (absoluteToggle);
    absoluteToggle.setClickingTogglesState (true);
    absoluteToggle.setColour (juce::ToggleButton::textColourId, juce::Colour (lightBackground));
    absoluteToggle.addListener (this);
    absoluteToggle.setBounds (176, 86, 78, 23);

    addAndMakeVisible (destinationCombo);
    destinationCombo.setEditableText (false);
    destinationCombo.setJustificationType (juce::Justification::centredLeft);
    destinationCombo.setTextWhenNothingSelected ({});
    destinationCombo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    for (int i = 0; i < MacroDestinations::count; ++i)
        destinationCombo.addItem (juce::translate (MacroDestinations::names[i]), i + 1);
    destinationCombo.addListener (this);
    destinationCombo.setBounds (117, 8, 140, 20);

    addAndMakeVisible (paramLabel);
    paramLabel.setFont (regularFont (20.0f));
    paramLabel.setJustificationType (juce::Justification::centredLeft);
    paramLabel.setEditable (false, false, false);
    paramLabel.setColour (juce::Label::textColourId, juce::Colour (darkText));
    paramLabel.setColour (juce::TextEditor::textColourId, juce::Colour (0xFF000000));
    paramLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    paramLabel.setBounds (11, 8, 65, 22);

    addAndMakeVisible (minCaption);
    styleCaption (minCaption, { 10, 53, 30, 20 });
    addAndMakeVisible (maxCaption);
    styleCaption (maxCaption, { 237, 53, 30, 20 });

    setSize (280, 116);
    // The caption numbers the slot within its macro, so slot 4 reads "Param2" (4 % 3 + 1 = 2),
    // with no space in between.
    paramLabel.setText (juce::translate ("Param") + juce::String (slotIndex % 3 + 1), juce::dontSendNotification);

    // Item ids are destination + 1 because a ComboBox id must not be 0, so id 1 is destination 0.
    // The slot therefore starts without a destination, which matches the disabled look set below.
    destinationCombo.setSelectedId (1, juce::dontSendNotification);
    rangeSlider.setMinAndMaxValues (0.0, (double) rangeTop, juce::dontSendNotification);

    // The look without a destination.
    rangeSlider.setEnabled (false);
    rangeSlider.setColour (juce::Slider::thumbColourId, juce::Colour (thumbOff));
    rangeSlider.setColour (juce::Slider::trackColourId, juce::Colour (trackOff));
    destinationCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (lightBackground));
    destinationCombo.setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
    destinationCombo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xD0585858));
    destinationCombo.setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));

    toggleLook.setOffText (juce::translate ("Spread"));
    toggleLook.setColours (juce::Colour (frameGrey), juce::Colour (0xC0EF7A00));
    absoluteToggle.setLookAndFeel (&toggleLook);

    // Because the slot is cached as an image, enablementChanged must repaint to keep the grey film
    // current.
    setBufferedToImage (true);
    // Together with the disabled slider above, this gives the same state that setControlsEnabled
    // (0) leaves, set here without a repaint.
    for (auto* c : { (juce::Component*) &absoluteToggle, (juce::Component*) &minCaption, (juce::Component*) &maxCaption,
                     (juce::Component*) &maxLabel, (juce::Component*) &minLabel })
        c->setEnabled (false);
}

MacroSetup::~MacroSetup()
{
    // Detaches the toggle from toggleLook before the members are torn down.
    absoluteToggle.setLookAndFeel (nullptr);
}

//==============================================================================
int MacroSetup::parseNumber (const juce::String& text)
{
    // Clamping each step to int's maximum keeps n far from int64 overflow, so "99999999999" yields
    // 2147483647 and its negative yields -2147483647.
    constexpr juce::int64 bound = std::numeric_limits<int>::max();
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;
    // A leading '+' is consumed and the number stays positive.
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 n = 0;
    // Stops at the first non-digit: " -12ab" skips the blank, reads the sign, builds 1 then 12 and
    // returns -12. "abc" returns 0.
    while (p.isDigit())
        n = juce::jmin (bound, n * 10 + (p.getAndAdvance() - '0'));

    // Negating a value that is at most int's maximum always fits in an int.
    return (int) (negative ? -n : n);
}

void MacroSetup::postValue (int setting, int value)
{
    postCustomMessage (messageTarget, MsgSetMacroParam, setting, value, 0);
}

int MacroSetup::getValue (int j) const
{
    switch (j)
    {
        // getSelectedItemIndex gives -1 when nothing is selected, and jmax turns that into 0.
        // Otherwise the index equals the destination because ids are index + 1.
        case destinationValue: return juce::jmax (0, destinationCombo.getSelectedItemIndex());
        case minimumValue: return currentMinimum();
        case maximumValue: return currentMaximum();
        case absoluteValue: return absoluteToggle.getToggleState() ? 1 : 0;
        default: return 0;
    }
}

void MacroSetup::setValue (int j, int value)
{
    // A negative value is ignored for every index.
    if (value < 0)
        return;

    switch (j)
    {
        case destinationValue:
        {
            // Values past the end of the destination list are ignored.
            if (value >= MacroDestinations::count)
                return;

            // Controls are re-enabled or disabled only when the slot moves between "no
            // destination" and "some destination". For example, 3 to 5 leaves them alone, while 0
            // to 5 enables them.
            const bool hadDestination = getValue (destinationValue) != 0;
            destinationCombo.setSelectedId (value + 1, juce::dontSendNotification);

            if (hadDestination != (value != 0))
                setControlsEnabled (value);
            break;
        }

        case minimumValue:
            if (value > rangeTop)
                return;

            // Nudging is allowed, so a minimum above the maximum lifts it: a range of 10..20 given
            // minimum 30 becomes 30..30.
            rangeSlider.setMinValue ((double) value, juce::dontSendNotification, true);
            break;

        case maximumValue:
            // A maximum below the minimum is refused, not taken by dragging the
            // minimum down with it. (A minimum above the maximum carries the
            // maximum up, so that a range loaded minimum first arrives whole.)
            if (value > rangeTop || value < currentMinimum())
                return;

            // The guard above keeps value at or above the minimum, so nudging cannot move the
            // minimum here.
            rangeSlider.setMaxValue ((double) value, juce::dontSendNotification, true);
            break;

        case absoluteValue:
            absoluteToggle.setToggleState (value != 0, juce::dontSendNotification);
            // Returns rather than breaks, because the label refresh below concerns only the range
            // ends.
            return;

        default:
            return;
    }

    // Either end may have moved the other one along.
    minLabel.setText (juce::String (currentMinimum()), juce::dontSendNotification);
    maxLabel.setText (juce::String (currentMaximum()), juce::dontSendNotification);
}

void MacroSetup::setControlsEnabled (int destination)
{
    // Any nonzero destination enables the controls.
    const bool enabled = destination != 0;

    for (auto* c : { (juce::Component*) &absoluteToggle, (juce::Component*) &minCaption, (juce::Component*) &maxCaption,
                     (juce::Component*) &maxLabel, (juce::Component*) &minLabel, (juce::Component*) &rangeSlider })
        c->setEnabled (enabled);

    // When enabled the combo background is transparent; when disabled it takes the light fill set
    // in the constructor.
    destinationCombo.setColour (juce::ComboBox::backgroundColourId,
                                juce::Colour (enabled ? 0x00000000 : lightBackground));
    rangeSlider.setColour (juce::Slider::thumbColourId, juce::Colour (enabled ? thumbOn : thumbOff));
    rangeSlider.setColour (juce::Slider::trackColourId, juce::Colour (enabled ? trackOn : trackOff));
    repaint();
}

//==============================================================================
void MacroSetup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (frameGrey));
    // A fixed frame that matches the 280 x 116 size set in the constructor.
    g.drawRect (0, 0, 280, 116, 1);

    // Also greys the slot when a component around it is disabled.
    if (! rangeSlider.isEnabled())
        g.fillAll (juce::Colour (disabledFilm));
}

void MacroSetup::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &rangeSlider)
        return;

    // The labels still show the old ends, so they tell which thumb moved.
    const int minimum = currentMinimum();
    const int maximum = currentMaximum();

    // Each end is posted only when it differs from its label, so moving one thumb posts just that
    // end. The label is then updated so the next callback compares against the new value.
    if (minimum != parseNumber (minLabel.getText()))
    {
        postValue (minSetting, minimum);
        minLabel.setText (juce::String (minimum), juce::dontSendNotification);
    }

    if (maximum != parseNumber (maxLabel.getText()))
    {
        postValue (maxSetting, maximum);
        maxLabel.setText (juce::String (maximum), juce::dontSendNotification);
    }
}

void MacroSetup::labelTextChanged (juce::Label* label)
{
    if (label == &maxLabel)
    {
        // The typed maximum is clamped to currentMinimum..127: with a minimum of 40, "200" becomes
        // 127 and "5" becomes 40. The label is rewritten even when the value is unchanged, so
        // stray text is replaced.
        const int n = juce::jmax (juce::jmin (parseNumber (maxLabel.getText()), rangeTop), currentMinimum());
        maxLabel.setText (juce::String (n), juce::dontSendNotification);

        // A number equal to the slider's end posts nothing.
        if (n == currentMaximum())
            return;

        postValue (maxSetting, n);
        // Set without notification, so sliderValueChanged does not run and post the same value
        // again.
        rangeSlider.setMaxValue ((double) n, juce::dontSendNotification);
    }
    else if (label == &minLabel)
    {
        // The typed minimum is clamped to 0..currentMaximum: with a maximum of 90, "-5" becomes 0
        // and "120" becomes 90.
        const int n = juce::jmin (juce::jmax (parseNumber (minLabel.getText()), 0), currentMaximum());
        minLabel.setText (juce::String (n), juce::dontSendNotification);

        if (n == currentMinimum())
            return;

        postValue (minSetting, n);
        rangeSlider.setMinValue ((double) n, juce::dontSendNotification);
    }
}

void MacroSetup::buttonClicked (juce::Button* button)
{
    if (button == &absoluteToggle)
        postValue (absoluteSetting, absoluteToggle.getToggleState() ? 1 : 0);
}

void MacroSetup::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo != &destinationCombo)
        return;

    // Unlike setValue, a user choice always posts the destination and reapplies the enabled state,
    // even when the destination kind is unchanged.
    const int destination = getValue (destinationValue);
    postValue (destinationSetting, destination);
    setControlsEnabled (destination);
}
