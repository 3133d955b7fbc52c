/*
 * Builds the macro page from four amount knobs (each with an "Amount" label and a title), twelve
 * MacroSetup slot panels laid out three per row, and four file and device buttons, all at fixed
 * positions. The settings numbering in the header is applied in two places: the constructor gives
 * each slot its four setting numbers, and getMacroSetting and setMacroSetting turn a number back
 * into a knob or a slot value. A knob turned by the user posts MsgSetMacroParam to messageTarget,
 * and a button click posts one of four request messages. Values written through setMacroSetting
 * use dontSendNotification, so they post nothing.
 */
#include "pages/sound/tabMacro.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "pages/sound/MacroSetup.h"
#include "widgets/CSliderSpecial.h"
#include "widgets/PageLook.h"

namespace
{
using namespace pageLook;

// Per-macro vertical positions of the knob, the amount label and the title, indexed by macro
// number; each needs numMacros entries because the constructor reads them with m up to 3.
constexpr int knobY[] = { 78, 202, 325, 453 };
constexpr int amountY[] = { 146, 272, 393, 521 };
constexpr int titleY[] = { 57, 183, 304, 432 };
} // namespace

//==============================================================================
tabMacro::tabMacro (juce::MessageListener* target)
    : messageTarget (target)
{
    for (int k = 0; k < numSlots; ++k)
    {
        // Slot k owns settings firstSlotSetting + 4k onwards; slot 5, for example, gets 36, 37, 38
        // and 39.
        const int first = firstSlotSetting + 4 * k;
        auto& slot = slots[(size_t) k];
        slot = std::make_unique<MacroSetup> (target, k, first, first + 1, first + 2, first + 3);
        addAndMakeVisible (*slot);
        // Column k % 3 and row k / 3, so slots 3r..3r+2 sit in row r beside macro r's knob; slot 5
        // lands at x 730, y 179.
        slot->setBounds (170 + 280 * (k % 3), 55 + 124 * (k / 3), 280, 116);
    }

    for (size_t m = 0; m < (size_t) numMacros; ++m)
    {
        auto& knob = amountKnobs[m];
        knob = std::make_unique<CSliderSpecial> ("new slider");
        addAndMakeVisible (*knob);
        // Whole steps 0..127; getMacroSetting still rounds the double value to an int.
        knob->setRangeAndLimits (0.0, 127.0, 1.0);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
        knob->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (frameGrey));
        knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
        if (m == 0)
            knob->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00263238));
        // The page listens to its own knobs so that sliderValueChanged can post each user change.
        knob->addListener (this);
        knob->setBounds (62, knobY[m], 40, 64);

        auto& amount = amountLabels[m];
        amount = std::make_unique<juce::Label> ("new label", juce::translate ("Amount"));
        addAndMakeVisible (*amount);
        amount->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
        amount->setJustificationType (juce::Justification::centred);
        amount->setEditable (false, false, false);
        amount->setColour (juce::Label::textColourId, juce::Colour (textGrey));
        amount->setColour (juce::TextEditor::textColourId, juce::Colour (textGrey));
        amount->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        amount->setBounds (54, amountY[m], 56, 16);

        auto& title = macroLabels[m];
        // m is zero-based, so the titles read "MACRO  1" to "MACRO  4".
        title = std::make_unique<juce::Label> ("new label", juce::translate ("MACRO  " + juce::String ((int) m + 1)));
        addAndMakeVisible (*title);
        title->setFont (juce::Font (18.0f, juce::Font::bold));
        title->setJustificationType (juce::Justification::centredLeft);
        title->setEditable (false, false, false);
        title->setColour (juce::Label::textColourId, juce::Colour (headingOrange));
        title->setColour (juce::TextEditor::textColourId, juce::Colour (textGrey));
        title->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        title->setBounds (40, titleY[m], 90, 26);
    }

    addButton (saveFileButton, "Save file", { 9, 14, 90, 24 });
    addButton (loadFileButton, "Load file", { 113, 14, 90, 24 });
    addButton (saveToDeviceButton, "Save to Nelvor", { 228, 14, 110, 24 });
    addButton (loadFromDeviceButton, "Load from Nelvor", { 352, 14, 110, 24 });

    // resized() is empty, so these fixed bounds and this size are the whole layout.
    setSize (1018, 550);

    // The application look draws a button's outline in the combo-box outline colour.
    for (auto* button : { saveFileButton.get(), loadFileButton.get(), saveToDeviceButton.get(), loadFromDeviceButton.get() })
        button->setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
}

tabMacro::~tabMacro() = default;

// Creates the button into the caller's member, which keeps ownership. It registers the page as
// listener, so the click reaches buttonClicked, and returns the raw pointer.
juce::TextButton* tabMacro::addButton (std::unique_ptr<juce::TextButton>& button, const juce::String& text,
                                       juce::Rectangle<int> bounds)
{
    button = std::make_unique<juce::TextButton> ("new button");
    addAndMakeVisible (*button);
    button->setButtonText (juce::translate (text));
    button->addListener (this);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button->setColour (juce::TextButton::textColourOffId, juce::Colour (textGrey));
    button->setBounds (bounds);
    return button.get();
}

// No bounds check here: n must be 0..numMacros-1.
juce::Slider& tabMacro::getAmountKnob (int n) const
{
    return *amountKnobs[(size_t) n];
}

//==============================================================================
int tabMacro::getMacroSetting (int n) const
{
    // Amounts first. Then, for example, n = 22 gives slot (22-16)/4 = 1 and value (22-16)%4 = 2.
    // Numbers 4..15 and anything outside 0..63 reach the final return 0.
    if (juce::isPositiveAndBelow (n, numMacros))
        return juce::roundToInt (amountKnobs[(size_t) n]->getValue());

    if (n >= firstSlotSetting && n < numSettings)
        return slots[(size_t) ((n - firstSlotSetting) / 4)]->getValue ((n - firstSlotSetting) % 4);

    return 0;
}

// Mirrors getMacroSetting's mapping. The knob uses dontSendNotification so sliderValueChanged does
// not run and no message is posted.
void tabMacro::setMacroSetting (int n, int value)
{
    if (juce::isPositiveAndBelow (n, numMacros))
        amountKnobs[(size_t) n]->setValue ((double) value, juce::dontSendNotification);
    else if (n >= firstSlotSetting && n < numSettings)
        slots[(size_t) ((n - firstSlotSetting) / 4)]->setValue ((n - firstSlotSetting) % 4, value);
}

//==============================================================================
void tabMacro::paint (juce::Graphics& g)
{
    // One frame per macro row, drawn one pixel outside the 840 x 116 area its three slots cover.
    g.setColour (juce::Colour (frameGrey));

    for (int i = 0; i < numMacros; ++i)
        g.drawRect (169, 54 + 124 * i, 842, 118, 1);
}

void tabMacro::sliderValueChanged (juce::Slider* slider)
{
    // Finds the knob's macro number by searching the four knobs; a slider that is not one of them
    // posts nothing.
    for (int n = 0; n < numMacros; ++n)
    {
        if (slider == amountKnobs[(size_t) n].get())
        {
            // The message carries the macro number and the rounded 0..127 amount.
            postCustomMessage (messageTarget, MsgSetMacroParam, n, juce::roundToInt (slider->getValue()), 0);
            return;
        }
    }
}

void tabMacro::buttonClicked (juce::Button* button)
{
    // Each of the four buttons maps to one message type. Any other button returns without posting,
    // and every posted message has zero parameters.
    int type = 0;

    if (button == loadFromDeviceButton.get())
        type = MsgRequestMacro;
    else if (button == saveToDeviceButton.get())
        type = MsgDumpMacro;
    else if (button == loadFileButton.get())
        type = MsgOpenMacroFile;
    else if (button == saveFileButton.get())
        type = MsgSaveMacroFile;
    else
        return;

    postCustomMessage (messageTarget, type, 0, 0, 0);
}
