/*
 * Builds the page of global instrument settings and posts each change the user makes to
 * `messageTarget`. The constructor creates every control through the `make` helpers, sets its
 * starting state without notification, and `resized` places the controls at fixed positions.
 * Global settings are numbered 0 to 23, and `comboForSetting`, `toggleForSetting` and a few
 * sliders map each number to at most one control. The read, write and change paths all use that
 * same map, and a change becomes MsgSetGlobalParam with the setting number and value. Channel
 * sliders and the tremolo waveform post MsgSetPatchParam instead. Sixteen MIDI CC slots share four
 * combo boxes: `ccSlotIds` holds the list id of every slot, and `ccPage` picks which four slots
 * are on show.
 */
#include "pages/settings/allOther.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"
#include "resources/ControllerTables.h"
#include "resources/DisplayTables.h"
#include "resources/TremoloPictures.h"

namespace
{
using namespace pageLook;

// Face colour of the white command buttons and of the page tabs that are not selected.
constexpr juce::uint32 white = 0xFFFFFFFF;
// The pressed colour of the white command buttons.
constexpr juce::uint32 pressedWhite = 0xFFEFEFEF;

// The MIDI CC slot lists offer controllers 1..5 and 7..119 as item ids 1..118.
constexpr int ccListEntries = 118;
// The pressed face colour of most command buttons, and the text colour of a pressed "Reset
// Global".
constexpr juce::uint32 paleOrange = 0xD0EE7A00;

// The master tune position that a double-click restores; `resetGlobalDefaults` uses the same
// value, 511, for setting 0.
constexpr int masterTuneCentre = 511;
// Added to the octave and transpose knob values before they are posted, and taken off again when
// they are set. For example, octave -4 is sent as 60 and transpose +12 as 76.
constexpr int octaveOffset = 64;

// Counts from first to last inclusive, so numbered (1, 16) gives "1" to "16"; a first value above
// the last gives an empty list.
juce::StringArray numbered (int first, int last)
{
    juce::StringArray items;
    for (int i = first; i <= last; ++i)
        items.add (juce::String (i));
    return items;
}
} // namespace

//==============================================================================
template <typename ComponentType>
ComponentType& allOther::make (std::unique_ptr<ComponentType>& member, const char* name)
{
    // The name becomes the component name, not the text it shows; the other helpers set the text
    // afterwards.
    member = std::make_unique<ComponentType> (name);
    adopt (member);
    return *member;
}

// The lambda keeps a reference to the unique_ptr member itself, so at destruction it resets
// whatever that member then holds. The member must therefore live as long as the page does.
template <typename ComponentType>
void allOther::adopt (std::unique_ptr<ComponentType>& holder)
{
    addAndMakeVisible (*holder);
    deleteInOrder.push_back ([&holder] { holder.reset(); });
}

// Every caption is read-only and has translated text; headers, the page tabs and the value fields
// reuse it and then change its look.
juce::Label& allOther::makeCaption (std::unique_ptr<juce::Label>& member, const juce::String& text, float height,
                                    juce::Justification justification)
{
    auto& label = make (member, "new label");
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (plainFont (height));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (textGrey));
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));
    return label;
}

// Builds a caption and then replaces its font with a bold one and its colour with the given
// heading colour.
juce::Label& allOther::makeHeader (std::unique_ptr<juce::Label>& member, const juce::String& text, juce::uint32 colour)
{
    auto& label = makeCaption (member, text, 18.0f, juce::Justification::centredLeft);
    label.setFont (juce::Font (18.0f, juce::Font::plain).withTypefaceStyle ("Bold"));
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
    return label;
}

// The knob shows its value in a box below it, and every change goes to `sliderValueChanged`.
CSliderSpecial& allOther::makeKnob (std::unique_ptr<CSliderSpecial>& member, int low, int high, juce::Slider::SliderStyle style)
{
    auto& knob = make (member, "new slider");
    knob.setRangeAndLimits (low, high, 1.0);
    knob.setSliderStyle (style);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
    knob.addListener (this);
    return knob;
}

// Items get ids 1, 2, 3 and so on in list order, so the id is always the item index plus 1.
// `setGlobalSetting` and `comboBoxChanged` rely on this.
CustomComboBox& allOther::makeList (std::unique_ptr<CustomComboBox>& member, juce::StringArray items,
                                    juce::Justification justification)
{
    auto& combo = make (member, "new combo box");
    combo.setEditableText (false);
    combo.setJustificationType (justification);
    combo.setTextWhenNothingSelected ({});
    combo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    int id = 1;
    for (const auto& item : items)
        combo.addItem (juce::translate (item), id++);
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    combo.setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
    combo.setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    combo.addListener (this);
    return combo;
}

juce::ToggleButton& allOther::makeSwitch (std::unique_ptr<juce::ToggleButton>& member)
{
    auto& toggle = make (member, "new toggle button");

    // A button takes its first argument as its text too; a switch shows no text
    // unless it is given one.
    toggle.setButtonText ({});
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (textGrey));
    toggle.addListener (this);
    return toggle;
}

// The text-on and outline colours are set only when they are given; otherwise the button keeps the
// colour of its look.
juce::TextButton& allOther::makeCommand (std::unique_ptr<juce::TextButton>& member, const juce::String& text,
                                         juce::uint32 buttonColour, juce::uint32 onColour, juce::uint32 textOff,
                                         std::optional<juce::uint32> textOn, std::optional<juce::uint32> outline)
{
    auto& button = make (member, "new button");
    button.setButtonText (juce::translate (text));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    if (textOn)
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (*textOn));
    if (outline)
        button.setColour (juce::ComboBox::outlineColourId, juce::Colour (*outline));
    button.addListener (this);
    return button;
}

juce::ImageButton& allOther::makePageButton (std::unique_ptr<juce::ImageButton>& member)
{
    // No pictures and a hit-test threshold of 0: an invisible area over the
    // page label that takes every click.
    auto& button = make (member, "new button");
    button.setImages (false, true, true, {}, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {}, 0.0f);
    button.addListener (this);
    return button;
}

//==============================================================================
allOther::allOther (juce::MessageListener* target)
    : messageTarget (target),
      levelMeterHolder (std::make_unique<juce::Slider> ("new slider")),
      levelUnitHolder (std::make_unique<juce::Label> ("new label")),
      levelMeter (*levelMeterHolder),
      levelUnitLabel (*levelUnitHolder)
{
    // `rotary` can be dragged either way, while `vertical` knobs answer only to vertical drags.
    const auto left = juce::Justification::centredLeft;
    const auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;
    const auto vertical = juce::Slider::RotaryVerticalDrag;

    // The four tabs of the CC pages, styled alike here; `showCcPage` later marks the selected one
    // with a grey face.
    auto& pageLabel4 = makeCaption (ccPageLabel4, "Page  4", 15.0f);
    auto& pageLabel3 = makeCaption (ccPageLabel3, "Page  3", 15.0f);
    auto& pageLabel2 = makeCaption (ccPageLabel2, "Page  2", 15.0f);
    auto& pageLabel1 = makeCaption (ccPageLabel1, "Page  1", 15.0f);
    for (auto* label : { &pageLabel1, &pageLabel2, &pageLabel3, &pageLabel4 })
    {
        label->setColour (juce::Label::backgroundColourId, juce::Colour (white));
        label->setColour (juce::Label::textColourId, juce::Colour (darkText));
        label->setColour (juce::Label::outlineColourId, juce::Colour (lightFrameGrey));
        label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (darkText));
    }

    makeKnob (tremoloRateSlider, 0, 127, rotary);
    makeCaption (tremoloRateLabel, "Rate", 15.0f);
    makeKnob (tremoloVolDepthSlider, 0, 127, rotary);
    makeCaption (tremoloVolDepthLabel, "VolDepth", 14.0f, left);
    makeKnob (tremoloPanDepthSlider, 0, 127, rotary);
    makeCaption (tremoloPanDepthLabel, "PanDepth", 13.0f, left);
    makeKnob (volumeSlider, 0, 127, rotary);
    makeCaption (volumeLabel, "Volume", 15.0f, left);
    makeKnob (panSlider, 0, 127, rotary);
    makeCaption (panLabel, "Pan", 15.0f, left);
    makeKnob (directSlider, 0, 127, rotary);
    makeCaption (directLabel, "Direct", 15.0f, left);
    makeKnob (fx2SendSlider, 0, 127, rotary);
    makeCaption (fx2SendLabel, "Fx2Send", 15.0f, left);
    makeKnob (fx3SendSlider, 0, 127, rotary);
    makeCaption (fx3SendLabel, "Fx3Send", 15.0f, left);
    // The waveform index 0..4 is posted as patch parameter 127 and also chooses the picture drawn
    // beside the list.
    makeList (tremoloWaveformCombo, { "0:Sin", "1:Triangle", "2:Saw up", "3:Saw down", "4:Square" });
    makeHeader (tremoloHeader, "TREMOLO", darkText);
    makeCaption (atCurveLabel, "AT curve", 16.0f);
    makeList (touchCurveCombo, { "1 Soft", "2 Normal", "3 Hard 1", "4 Hard 2", "5 Linear", "6 Fixed" });
    makeHeader (touchCurveHeader, "TOUCH  CURVE", headingOrange);
    makeCaption (touchCurveLabel, "Touch curve", 16.0f);
    makeList (atCurveCombo, { "Linear", "User" });
    makeKnob (fixedValueSlider, 1, 127, vertical);
    makeCaption (fixedValueLabel, "Fixed Value", 15.0f);
    makeCaption (midiInChannelLabel, "Midi in ch", 16.0f);
    // Sixteen channels plus "ALL" as item 17, whose index is 16.
    auto inChannels = numbered (1, 16);
    inChannels.add ("ALL");
    makeList (midiInChannelCombo, inChannels, juce::Justification::centred);
    makeCaption (midiOutChannelLabel, "Midi out ch", 16.0f);
    makeList (midiOutChannelCombo, numbered (1, 16), juce::Justification::centred);
    makeHeader (midiHeader, "MIDI", headingOrange);

    auto& picture = make (tremoloPicture, "new button");
    // The picture starts with waveform 0, which matches the selection of id 1 made further down.
    picture.setImages (false, false, false, TremoloPictures::drawTremoloPicture (0), 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {}, 0.0f);
    picture.addListener (this);

    makeSwitch (receiveClockToggle);
    makeCaption (receiveClockLabel, "Receive clock", 15.0f);
    // The text "Local" is set after `makeSwitch` has cleared it, so this switch is the only one
    // that shows text of its own.
    makeSwitch (localToggle).setButtonText (juce::translate ("Local"));
    makeCaption (patchChangeLabel, "Patch Change\n", 16.0f);
    makeCaption (waveDisplayLabel, "Wave Display\n", 15.0f);
    makeList (patchChangeCombo, { "Enter", "Instant" });
    makeCaption (defaultViewLabel, "Default View", 16.0f, left);
    makeList (defaultViewCombo, { "Waveform", "Module", "Patch" });
    makeCaption (displayTimeLabel, "Display Time", 16.0f);
    // The separator goes after the last item and adds no item, so the index of the last entry is
    // unchanged.
    makeList (displayTimeCombo, { "0.5 Second", "1 Second", "2 Seconds", "3 Seconds", "4 Seconds" }).addSeparator();
    makeCaption (sustainModeLabel, "Sustain Mode", 16.0f);
    makeList (sustainModeCombo, { "Momentary", "Latch" });
    makeCaption (powerOffLabel, "Power Off", 16.0f, left);
    {
        // The item index equals the number of minutes: "OFF" is 0 and "127 Minutes" is 127, which
        // makes 128 items.
        juce::StringArray minutes { "OFF", "1 Minute" };
        for (int m = 2; m <= 127; ++m)
            minutes.add (juce::String (m) + " Minutes");
        makeList (powerOffCombo, minutes).addSeparator();
    }
    makeCaption (atTypeLabel, "AT  type", 16.0f);
    makeList (atTypeCombo, { "None", "Polyphonic", "Channel" });

    makeCaption (productNameCaption, "Product name:", 16.0f, left);
    makeHeader (systemInfoHeader, "SYSTEM  INFO", headingOrange);
    makeCaption (serialNumberCaption, "Serial number:", 16.0f, left);
    makeCaption (firmwareVersionCaption, "Firmware version:", 16.0f, left);
    makeCaption (productNameValue, "---", 16.0f, left);
    makeCaption (serialNumberValue, "---", 16.0f, left);
    makeCaption (firmwareVersionValue, "---", 16.0f, left);
    makeCommand (manualUpdateButton, "Manual update", white, paleOrange, darkText, textGrey, lightFrameGrey);
    makeCommand (factoryResetButton, "Factory reset", headingOrange, paleOrange, darkText, textGrey, lightFrameGrey)
        .setTooltip (juce::translate ("Restore Nelvor  to factory default."));
    makeCaption (appVersionCaption, "APP version:", 16.0f, left);
    makeCaption (appVersionValue, "---", 16.0f, left);

    // Drawn by the application look, not as a switch; it is no setting.
    auto& globalChannel = make (globalMidiChannelToggle, "new toggle button");
    globalChannel.setButtonText (juce::translate ("Global MIDI channel"));
    globalChannel.setColour (juce::ToggleButton::textColourId, juce::Colour (0xF051D3FF));
    globalChannel.addListener (this);

    auto& globalCurve = makeSwitch (globalTouchCurveToggle);
    globalCurve.setTooltip (juce::translate ("if checked,all keys use same touch curve!"));
    // The text and the tick are dark both when the toggle is enabled and when it is disabled.
    for (auto id : { juce::ToggleButton::textColourId, juce::ToggleButton::tickColourId, juce::ToggleButton::tickDisabledColourId })
        globalCurve.setColour (id, juce::Colour (darkText));

    makeCaption (atFirstValueLabel, "AT First Value", 16.0f);
    makeList (atFirstValueCombo, { "Zero", "Note Velocity" });
    makeCaption (modModeLabel, "Mod mode", 16.0f);
    makeList (modModeCombo, { "Single", "Continuous" });
    makeCommand (loadFromDeviceButton, "Load from Nelvor", white, pressedWhite, textGrey, {}, lightFrameGrey);
    makeCommand (saveToDeviceButton, "Save to Nelvor", white, pressedWhite, textGrey, {}, lightFrameGrey);
    makeHeader (systemHeader, "SYSTEM", headingOrange);
    // Octave runs from -4 to 4 and transpose from -12 to 12; both are sent shifted by 64.
    makeKnob (globalOctaveSlider, -4, 4, vertical);
    makeCaption (globalOctaveLabel, "Global Octave ", 15.0f);
    makeKnob (globalTransposeSlider, -12, 12, vertical);
    makeCaption (globalTransposeLabel, "Global Transpose", 15.0f);
    makeCommand (resetGlobalButton, "Reset Global", white, pressedWhite, headingOrange, paleOrange, lightFrameGrey);

    // Positions 0 to 1023 in steps of 1, the range `setGlobalSetting` accepts for setting 0.
    auto& tune = make (masterTuneSlider, "new slider");
    tune.setRangeAndLimits (0.0, 1023.0, 1.0);
    tune.setSliderStyle (juce::Slider::LinearHorizontal);
    tune.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 26);
    tune.setColour (juce::Slider::backgroundColourId, juce::Colour (0x3017F8AD));
    tune.setColour (juce::Slider::thumbColourId, juce::Colour (0xE0FF9700));
    tune.setColour (juce::Slider::trackColourId, juce::Colour (0x9017F8AD));
    tune.setColour (juce::Slider::textBoxTextColourId, juce::Colour (darkText));
    tune.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (headingOrange));
    tune.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (textGrey));
    tune.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    tune.setTooltip (juce::String (juce::CharPointer_UTF8 ("Default\xef\xbc\x9a"
                                                           "440.00Hz")));
    tune.addListener (this);
    makeCaption (masterTuneLabel, "Master Tune", 15.0f);

    // The level display: read-only, no listener, hidden until the first report.
    adopt (levelMeterHolder);
    // `levelMeter` and `levelUnitLabel` are references to the components held by the two holders,
    // and `adopt` adds them to the deletion order like every other control.
    levelMeter.setSliderStyle (juce::Slider::LinearHorizontal);
    levelMeter.setRange (0.0, 100.0, 1.0);
    // A skew of 2 gives the lower part of the 0 to 100 range more of the track length.
    levelMeter.setSkewFactor (2.0, false);
    // The value box is read-only, and the meter has no listener, so nothing the user does to it is
    // posted.
    levelMeter.setTextBoxStyle (juce::Slider::TextBoxRight, true, 60, 20);
    levelMeter.setColour (juce::Slider::backgroundColourId, juce::Colour (0x3017F8AD));
    levelMeter.setColour (juce::Slider::thumbColourId, juce::Colour (headingOrange));
    levelMeter.setColour (juce::Slider::trackColourId, juce::Colour (0x9017F8AD));
    levelMeter.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
    levelMeter.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    levelMeter.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    levelMeter.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (textGrey));
    adopt (levelUnitHolder);
    levelUnitLabel.setText (juce::translate ("%"), juce::dontSendNotification);
    levelUnitLabel.setFont (plainFont (16.0f));
    levelUnitLabel.setJustificationType (left);
    levelUnitLabel.setEditable (false, false, false);
    levelUnitLabel.setColour (juce::Label::textColourId, juce::Colour (textGrey));
    levelUnitLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    levelUnitLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));

    makeKnob (realWaveSensiSlider, 1, 127, vertical);
    makeCaption (realWaveSensiLabel, "Real Wave Sensi", 15.0f);
    makeCommand (saveFileButton, "Save file", white, pressedWhite, textGrey, {}, lightFrameGrey);
    makeCommand (loadFileButton, "Load file", white, pressedWhite, textGrey, {}, lightFrameGrey);
    makeCaption (globalTouchCurveLabel, "Global touch curve", 15.0f);
    makeHeader (channelHeader, "CHANNEL", darkText);
    makeSwitch (waveDisplayToggle);

    juce::StringArray controllers;
    // Item id `id` reads "CC" followed by ccNumberByIndex (id); `setCcSlot` posts the same
    // function of the id.
    for (int id = 1; id <= ccListEntries; ++id)
        controllers.add ("CC" + juce::String (ccNumberByIndex (id)));
    // The four captions are renumbered by `showCcPage`, so the digits given here show only until
    // the first page change.
    makeCaption (ccSlotLabel2, "2", 16.0f);
    makeList (ccSlotCombo1, controllers, juce::Justification::centred);
    makeCaption (ccSlotLabel1, "1", 16.0f);
    makeList (ccSlotCombo2, controllers, juce::Justification::centred);
    makeCaption (ccSlotLabel3, "3", 16.0f);
    makeList (ccSlotCombo3, controllers, juce::Justification::centred);
    makeCaption (ccSlotLabel4, "4", 16.0f);
    makeList (ccSlotCombo4, controllers, juce::Justification::centred);
    // The four combo boxes take the focus order 45 to 48.
    for (int k = 1; k <= 4; ++k)
        ccSlotCombo (k)->setExplicitFocusOrder (44 + k);
    makeHeader (midiCcHeader, "MIDI  CC", headingOrange);
    makeCommand (ccResetButton, "Reset", headingOrange, paleOrange, darkText, textGrey, {});
    makePageButton (ccPageButton1);
    makePageButton (ccPageButton2);
    makePageButton (ccPageButton3);
    makePageButton (ccPageButton4);

    makeSwitch (dinMidiOutToggle);
    makeSwitch (dinMidiInToggle);
    makeCaption (dinMidiInLabel, "DIN MIDI In\n To Engine", 15.0f);
    makeCaption (dinMidiOutLabel, "DIN MIDI Out", 15.0f);
    makeHeader (audioInterfaceHeader, "AUDIO  INTERFACE", headingOrange);
    makeSwitch (audioInterfaceToggle).setTooltip (juce::translate ("Device must be rebooted!"));
    makeCaption (audioInterfaceLabel, "Audio Interface", 15.0f);
    makeCommand (updateFirmwareButton, "Update firmware", headingOrange, paleOrange, darkText, textGrey, {});

    setSize (1018, 550);

    // The starting state, all of it without notification: nothing is posted
    // while the page is built. These are not the "Reset Global" defaults.
    const auto silently = juce::dontSendNotification;
    // Item ids are one more than the index: `displayTimeCombo` id 4 is "3 Seconds", and
    // `touchCurveCombo` id 3 is "3 Hard 1".
    tremoloWaveformCombo->setSelectedId (1, silently);
    touchCurveCombo->setSelectedId (3, silently);
    atTypeCombo->setSelectedId (2, silently);
    atCurveCombo->setSelectedId (2, silently);
    atFirstValueCombo->setSelectedId (2, silently);
    midiInChannelCombo->setSelectedId (1, silently);
    midiOutChannelCombo->setSelectedId (1, silently);
    patchChangeCombo->setSelectedId (2, silently);
    displayTimeCombo->setSelectedId (4, silently);
    sustainModeCombo->setSelectedId (2, silently);
    modModeCombo->setSelectedId (2, silently);
    defaultViewCombo->setSelectedId (2, silently);
    powerOffCombo->setSelectedId (1, silently);
    fixedValueSlider->setValue (127.0, silently);
    realWaveSensiSlider->setValue (16.0, silently);

    // The seven switches share one look, which must outlive them; the destructor handles that by
    // deleting the controls first.
    for (auto* toggle : { receiveClockToggle.get(), localToggle.get(), waveDisplayToggle.get(), dinMidiOutToggle.get(),
                          dinMidiInToggle.get(), audioInterfaceToggle.get(), globalTouchCurveToggle.get() })
        toggle->setLookAndFeel (&switchLookAndFeel);
    localToggle->setToggleState (true, silently);
    waveDisplayToggle->setToggleState (true, silently);
    audioInterfaceToggle->setToggleState (true, silently);

    productNameValue->setText ("Nelvor Editor", silently);
    appVersionValue->setText ("1.0.9", silently);

    masterTuneSlider->setValue (masterTuneCentre, silently);
    masterTuneSlider->setFormat (L"%.2fHz");
    masterTuneSlider->setValueTable (0, juce::Array<float> (DisplayTables::masterTuneDisplay, DisplayTables::masterTuneDisplaySize));

    // These controls are built and kept in step like the others, but the page never shows them.
    for (juce::Component* hidden : { static_cast<juce::Component*> (fx2SendSlider.get()), static_cast<juce::Component*> (fx2SendLabel.get()),
                                     static_cast<juce::Component*> (fx3SendSlider.get()), static_cast<juce::Component*> (fx3SendLabel.get()),
                                     static_cast<juce::Component*> (defaultViewLabel.get()), static_cast<juce::Component*> (defaultViewCombo.get()),
                                     static_cast<juce::Component*> (powerOffLabel.get()), static_cast<juce::Component*> (powerOffCombo.get()),
                                     static_cast<juce::Component*> (serialNumberCaption.get()), static_cast<juce::Component*> (serialNumberValue.get()),
                                     static_cast<juce::Component*> (globalMidiChannelToggle.get()), static_cast<juce::Component*> (ccResetButton.get()),
                                     static_cast<juce::Component*> (&levelMeter), static_cast<juce::Component*> (&levelUnitLabel) })
        hidden->setVisible (false);

    for (int k = 1; k <= 4; ++k)
        ccSlotCombo (k)->setSelectedId (ccSlotIds[(size_t) k - 1], silently);
    // Page 1's tab starts out drawn as the selected one.
    ccPageLabel1->setColour (juce::Label::backgroundColourId, juce::Colour (lightFrameGrey));
    ccSlotIds = defaultCcSlotIds;

    // The page is drawn into a cached image and repainted only when that image becomes invalid.
    setBufferedToImage (true);
}

allOther::~allOther()
{
    // The controls go in the order they were made, before the look they use.
    for (auto& remove : deleteInOrder)
        remove();
}

//==============================================================================
void allOther::post (int type, int a, int b, int c) { postCustomMessage (messageTarget, type, a, b, c); }

// The index k runs from 1 to 4; every caller here passes a value in that range, and any other
// value gives nullptr.
CustomComboBox* allOther::ccSlotCombo (int k) const
{
    switch (k)
    {
        case 1: return ccSlotCombo1.get();
        case 2: return ccSlotCombo2.get();
        case 3: return ccSlotCombo3.get();
        case 4: return ccSlotCombo4.get();
        default: return nullptr;
    }
}

juce::Label* allOther::ccSlotLabel (int k) const
{
    switch (k)
    {
        case 1: return ccSlotLabel1.get();
        case 2: return ccSlotLabel2.get();
        case 3: return ccSlotLabel3.get();
        case 4: return ccSlotLabel4.get();
        default: return nullptr;
    }
}

// Unlike the two lookups above, the page number starts at 0.
juce::Label* allOther::ccPageLabel (int page) const
{
    switch (page)
    {
        case 0: return ccPageLabel1.get();
        case 1: return ccPageLabel2.get();
        case 2: return ccPageLabel3.get();
        case 3: return ccPageLabel4.get();
        default: return nullptr;
    }
}

// Setting numbers with a list; the toggle map below and the sliders for 0, 9, 10 and 16 cover the
// others, so no number belongs to two controls. Number 11 has no control at all.
juce::ComboBox* allOther::comboForSetting (int number) const
{
    switch (number)
    {
        case 1: return midiInChannelCombo.get();
        case 2: return midiOutChannelCombo.get();
        case 4: return patchChangeCombo.get();
        case 6: return defaultViewCombo.get();
        case 7: return displayTimeCombo.get();
        case 8: return sustainModeCombo.get();
        case 13: return powerOffCombo.get();
        case 15: return touchCurveCombo.get();
        case 17: return atCurveCombo.get();
        case 18: return atTypeCombo.get();
        case 19: return atFirstValueCombo.get();
        case 21: return modModeCombo.get();
        default: return nullptr;
    }
}

juce::Button* allOther::toggleForSetting (int number) const
{
    switch (number)
    {
        case 3: return localToggle.get();
        case 5: return waveDisplayToggle.get();
        case 12: return dinMidiOutToggle.get();
        case 14: return globalTouchCurveToggle.get();
        case 20: return receiveClockToggle.get();
        case 22: return dinMidiInToggle.get();
        case 23: return audioInterfaceToggle.get();
        default: return nullptr;
    }
}

//==============================================================================
void allOther::paint (juce::Graphics& g)
{
    // Six rounded frames, one for each group of settings. The half-pixel offsets put the 1-pixel
    // lines on pixel centres.
    g.setColour (juce::Colour (frameGrey));
    for (auto area : { juce::Rectangle<float> (328.5f, 10.5f, 340.0f, 116.0f), juce::Rectangle<float> (6.5f, 10.5f, 310.0f, 116.0f),
                       juce::Rectangle<float> (6.5f, 152.5f, 498.0f, 116.0f), juce::Rectangle<float> (680.5f, 10.5f, 332.0f, 116.0f),
                       juce::Rectangle<float> (7.5f, 282.5f, 1005.0f, 125.0f), juce::Rectangle<float> (516.5f, 152.5f, 496.0f, 116.0f) })
        g.drawRoundedRectangle (area, 10.0f, 1.0f);
}

void allOther::resized()
{
    // Fixed bounds whatever the page's size. The TREMOLO area and the hidden
    // settings lie below the page's 550 pixels.
    channelHeader->setBounds (16, 10, 88, 26);
    volumeSlider->setBounds (40, 38, 40, 64);
    panSlider->setBounds (92, 38, 40, 64);
    directSlider->setBounds (144, 38, 40, 64);
    fx2SendSlider->setBounds (196, 38, 40, 64);
    fx3SendSlider->setBounds (248, 38, 40, 64);
    volumeLabel->setBounds (34, 104, 56, 16);
    panLabel->setBounds (95, 104, 56, 16);
    directLabel->setBounds (143, 104, 56, 16);
    fx2SendLabel->setBounds (186, 104, 60, 16);
    fx3SendLabel->setBounds (239, 104, 60, 16);

    audioInterfaceHeader->setBounds (342, 9, 176, 26);
    audioInterfaceToggle->setBounds (366, 62, 40, 52);
    audioInterfaceLabel->setBounds (343, 98, 90, 16);

    midiHeader->setBounds (694, 9, 120, 26);
    receiveClockToggle->setBounds (718, 62, 40, 52);
    receiveClockLabel->setBounds (695, 98, 90, 16);
    midiInChannelLabel->setBounds (820, 24, 100, 16);
    midiInChannelCombo->setBounds (821, 44, 96, 20);
    midiOutChannelLabel->setBounds (820, 78, 100, 16);
    midiOutChannelCombo->setBounds (821, 98, 96, 20);
    globalMidiChannelToggle->setBounds (790, -16, 184, 36);

    touchCurveHeader->setBounds (16, 150, 120, 26);
    fixedValueSlider->setBounds (92, 180, 40, 64);
    fixedValueLabel->setBounds (72, 246, 80, 16);
    touchCurveLabel->setBounds (164, 166, 96, 16);
    touchCurveCombo->setBounds (164, 186, 96, 20);
    atTypeLabel->setBounds (276, 166, 96, 16);
    atTypeCombo->setBounds (276, 186, 96, 20);
    atCurveLabel->setBounds (388, 166, 96, 16);
    atCurveCombo->setBounds (388, 186, 96, 20);
    globalTouchCurveToggle->setBounds (193, 212, 40, 52);
    globalTouchCurveLabel->setBounds (156, 245, 108, 16);
    atFirstValueLabel->setBounds (386, 220, 100, 16);
    atFirstValueCombo->setBounds (388, 240, 96, 20);

    midiCcHeader->setBounds (528, 150, 120, 26);
    ccResetButton->setBounds (924, 158, 70, 24);
    ccSlotLabel1->setBounds (535, 188, 90, 16);
    ccSlotCombo1->setBounds (535, 207, 90, 20);
    ccSlotLabel2->setBounds (655, 188, 90, 16);
    ccSlotCombo2->setBounds (655, 207, 90, 20);
    ccSlotLabel3->setBounds (775, 186, 90, 16);
    ccSlotCombo3->setBounds (775, 205, 90, 20);
    ccSlotLabel4->setBounds (895, 186, 90, 16);
    ccSlotCombo4->setBounds (895, 205, 90, 20);
    // Each tab's label and its invisible button share the same area, and the tabs are 77 pixels
    // apart. The button, made later, lies on top and takes the click.
    const juce::Rectangle<int> pageArea (685, 238, 78, 24);
    ccPageLabel1->setBounds (pageArea);
    ccPageButton1->setBounds (pageArea);
    ccPageLabel2->setBounds (pageArea.withX (762));
    ccPageButton2->setBounds (pageArea.withX (762));
    ccPageLabel3->setBounds (pageArea.withX (839));
    ccPageButton3->setBounds (pageArea.withX (839));
    ccPageLabel4->setBounds (pageArea.withX (916));
    ccPageButton4->setBounds (pageArea.withX (916));

    systemHeader->setBounds (16, 280, 72, 26);
    localToggle->setBounds (92, 286, 40, 52);
    waveDisplayToggle->setBounds (92, 338, 40, 52);
    waveDisplayLabel->setBounds (68, 374, 90, 16);
    patchChangeLabel->setBounds (164, 296, 96, 16);
    patchChangeCombo->setBounds (164, 316, 96, 20);
    displayTimeLabel->setBounds (276, 296, 96, 16);
    displayTimeCombo->setBounds (276, 316, 96, 20);
    sustainModeLabel->setBounds (164, 350, 96, 16);
    sustainModeCombo->setBounds (164, 370, 96, 20);
    modModeLabel->setBounds (278, 350, 96, 16);
    modModeCombo->setBounds (278, 370, 96, 20);
    dinMidiOutToggle->setBounds (418, 286, 40, 52);
    dinMidiOutLabel->setBounds (389, 322, 100, 16);
    dinMidiInToggle->setBounds (418, 338, 40, 52);
    dinMidiInLabel->setBounds (376, 372, 122, 33);
    realWaveSensiSlider->setBounds (552, 308, 40, 64);
    realWaveSensiLabel->setBounds (514, 374, 110, 16);
    globalOctaveSlider->setBounds (650, 308, 40, 64);
    globalOctaveLabel->setBounds (620, 374, 100, 16);
    globalTransposeSlider->setBounds (754, 308, 40, 64);
    globalTransposeLabel->setBounds (725, 374, 100, 16);
    masterTuneSlider->setBounds (854, 308, 140, 56);
    masterTuneLabel->setBounds (872, 374, 104, 16);

    systemInfoHeader->setBounds (16, 425, 117, 26);
    productNameCaption->setBounds (27, 452, 120, 16);
    productNameValue->setBounds (159, 452, 180, 16);
    firmwareVersionCaption->setBounds (27, 476, 120, 16);
    firmwareVersionValue->setBounds (159, 476, 180, 16);
    appVersionCaption->setBounds (27, 500, 120, 16);
    appVersionValue->setBounds (159, 500, 180, 16);
    serialNumberCaption->setBounds (27, 524, 120, 16);
    serialNumberValue->setBounds (159, 524, 180, 16);
    factoryResetButton->setBounds (345, 433, 104, 24);
    updateFirmwareButton->setBounds (345, 467, 104, 24);
    manualUpdateButton->setBounds (345, 500, 104, 24);
    levelMeter.setBounds (461, 426, 270, 36);
    levelUnitLabel.setBounds (709, 436, 32, 16);
    saveFileButton->setBounds (769, 431, 110, 24);
    loadFileButton->setBounds (769, 466, 110, 24);
    saveToDeviceButton->setBounds (890, 431, 110, 24);
    loadFromDeviceButton->setBounds (890, 466, 110, 24);
    resetGlobalButton->setBounds (890, 500, 110, 24);

    tremoloHeader->setBounds (347, 556, 100, 26);
    tremoloWaveformCombo->setBounds (351, 590, 88, 20);
    tremoloPicture->setBounds (355, 613, 80, 50);
    tremoloRateSlider->setBounds (475, 584, 40, 64);
    tremoloRateLabel->setBounds (467, 650, 55, 16);
    tremoloVolDepthSlider->setBounds (527, 584, 40, 64);
    tremoloVolDepthLabel->setBounds (519, 650, 60, 16);
    tremoloPanDepthSlider->setBounds (579, 584, 40, 64);
    tremoloPanDepthLabel->setBounds (571, 650, 60, 16);

    defaultViewCombo->setBounds (489, 560, 96, 20);
    defaultViewLabel->setBounds (480, 584, 90, 20);
    powerOffLabel->setBounds (647, 1072, 90, 20);
    powerOffCombo->setBounds (647, 1096, 110, 20);
}

//==============================================================================
void allOther::sliderValueChanged (juce::Slider* slider)
{
    // Slider values are whole numbers, so the cast loses nothing.
    const int value = (int) slider->getValue();

    // The master tune is sent as setting 0 with its raw position, 0 to 1023.
    if (slider == masterTuneSlider.get())
        post (MsgSetGlobalParam, 0, value);
    else if (slider == globalOctaveSlider.get() || slider == globalTransposeSlider.get())
        post (MsgSetGlobalParam, slider == globalOctaveSlider.get() ? 9 : 10, (int) (slider->getValue() + octaveOffset));
    else if (slider == fixedValueSlider.get())
        post (MsgSetGlobalParam, 16, value);
    else if (slider == realWaveSensiSlider.get())
        post (MsgSetRealWaveSensi, value);
    else
    {
        // Patch parameters 117 to 121 and 128 to 130 are the channel and tremolo knobs; 127 is the
        // waveform list handled in `comboBoxChanged`.
        for (int parameter : { 117, 118, 119, 120, 121, 128, 129, 130 })
            if (slider == getSliderForParam (parameter))
                post (MsgSetPatchParam, parameter, value, 0);
    }
}

void allOther::comboBoxChanged (juce::ComboBox* combo)
{
    const int index = combo->getSelectedItemIndex();

    if (combo == tremoloWaveformCombo.get())
    {
        // The selected index, not the item id, is posted: "0:Sin" is sent as 0.
        post (MsgSetPatchParam, 127, index, 0);
        updateWaveformPicture();
        return;
    }

    for (int k = 1; k <= 4; ++k)
    {
        if (combo == ccSlotCombo (k))
        {
            // The four combos show the slots of the current page: on page 1 (the second), combo 3
            // is slot 4 * 1 + 3 - 1 = 6.
            setCcSlot (4 * ccPage + k - 1, combo->getSelectedId());
            return;
        }
    }

    // The setting is posted as the item index; for example, "ALL" in the MIDI in list is sent as
    // 16.
    for (int number = 0; number <= 23; ++number)
    {
        if (combo == comboForSetting (number))
        {
            post (MsgSetGlobalParam, number, index);
            return;
        }
    }
}

void allOther::buttonClicked (juce::Button* button)
{
    // The setting toggles are checked first, and each is sent as 1 when on and 0 when off.
    for (int number = 0; number <= 23; ++number)
    {
        if (button == toggleForSetting (number))
        {
            post (MsgSetGlobalParam, number, button->getToggleState() ? 1 : 0);
            return;
        }
    }

    if (button == loadFromDeviceButton.get())
        post (MsgRequestGlobal);
    else if (button == saveToDeviceButton.get())
    {
        // The controller assignments go out before the settings.
        post (MsgDumpMidiCc);
        post (MsgDumpGlobal);
    }
    else if (button == resetGlobalButton.get())
        post (MsgResetGlobal);
    else if (button == saveFileButton.get())
        post (MsgSaveGlobalFile);
    else if (button == loadFileButton.get())
        post (MsgOpenGlobalFile);
    else if (button == factoryResetButton.get())
        post (MsgFactoryReset);
    else if (button == manualUpdateButton.get())
        post (MsgUpdateFromFile);
    else if (button == updateFirmwareButton.get())
        post (MsgUpdateFirmware);
    else if (button == ccResetButton.get())
        resetCcSlotsToDefaults();
    else if (button == ccPageButton1.get())
        showCcPage (0, false);
    else if (button == ccPageButton2.get())
        showCcPage (1, false);
    else if (button == ccPageButton3.get())
        showCcPage (2, false);
    else if (button == ccPageButton4.get())
        showCcPage (3, false);
}

void allOther::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click on the master tune returns it to 440 Hz; the change is
    // reported after the click has been handled, and sent like a user change.
    if (e.eventComponent == masterTuneSlider.get() && (int) masterTuneSlider->getValue() != masterTuneCentre)
        masterTuneSlider->setValue (masterTuneCentre, juce::sendNotificationAsync);
}

//==============================================================================
juce::Slider* allOther::getSliderForParam (int parameter)
{
    // Maps a patch parameter number to its knob; other numbers give nullptr, so the loop in
    // `sliderValueChanged` matches at most one of them.
    switch (parameter)
    {
        case 117: return volumeSlider.get();
        case 118: return panSlider.get();
        case 119: return directSlider.get();
        case 120: return fx2SendSlider.get();
        case 121: return fx3SendSlider.get();
        case 128: return tremoloRateSlider.get();
        case 129: return tremoloVolDepthSlider.get();
        case 130: return tremoloPanDepthSlider.get();
        default: return nullptr;
    }
}

// Only parameter 127, the tremolo waveform, has a list.
juce::ComboBox* allOther::getComboForParam (int parameter) { return parameter == 127 ? tremoloWaveformCombo.get() : nullptr; }

void allOther::updateWaveformPicture()
{
    // With nothing selected (index -1) or an index past the last picture, the picture stays as it
    // was.
    const int index = tremoloWaveformCombo->getSelectedItemIndex();
    if (! juce::isPositiveAndBelow (index, TremoloPictures::count))
        return;

    tremoloPicture->setImages (false, false, false, TremoloPictures::drawTremoloPicture (index), 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {}, 0.0f);
}

//==============================================================================
int allOther::getGlobalSetting (int number) const
{
    // Looks up a list first, then a toggle, then the four slider settings. A number without a
    // control returns 0, which cannot be told apart from a real 0.
    if (auto* combo = comboForSetting (number))
        return combo->getSelectedItemIndex();
    if (auto* toggle = toggleForSetting (number))
        return toggle->getToggleState() ? 1 : 0;

    switch (number)
    {
        case 0: return (int) masterTuneSlider->getValue();
        case 9: return (int) (globalOctaveSlider->getValue() + octaveOffset);
        case 10: return (int) (globalTransposeSlider->getValue() + octaveOffset);
        case 16: return (int) fixedValueSlider->getValue();
        default: return 0;
    }
}

void allOther::setGlobalSetting (int number, int value, bool notify)
{
    // A negative value is ignored for every setting.
    if (value < 0)
        return;

    // With notify set, the control's listener runs at once, so this page posts the change just as
    // if the user had made it.
    const auto notification = notify ? juce::sendNotificationSync : juce::dontSendNotification;

    if (auto* combo = comboForSetting (number))
    {
        // The value is the item index; a value without an item is refused
        // (separators are no items).
        if (value < combo->getNumItems())
            combo->setSelectedId (value + 1, notification);
        return;
    }

    if (auto* toggle = toggleForSetting (number))
    {
        // Setting 20 carries the clock flag in its high part, which the AUX page holds.
        const bool on = (number == 20 ? (value & 0x7F) : value) != 0;
        toggle->setToggleState (on, notification);
        return;
    }

    switch (number)
    {
        case 0:
            // Positions above 1023 are ignored rather than limited.
            if (value <= 1023)
                masterTuneSlider->setValue (value, notification);
            break;
        case 9:
        case 10:
        {
            auto& knob = number == 9 ? *globalOctaveSlider : *globalTransposeSlider;
            // The value is limited to the knob's range after the offset is taken off: 64 gives 0,
            // 0 gives -64, which is limited to -4, and 200 gives +4.
            knob.setValue (juce::jlimit (knob.getMinimum(), knob.getMaximum(), (double) (value - octaveOffset)), notification);
            break;
        }
        case 16:
            // Values outside 1 to 127 are ignored, as they are outside the knob's range.
            if (value >= 1 && value <= 127)
                fixedValueSlider->setValue (value, notification);
            break;
        default:
            break;
    }
}

void allOther::resetGlobalDefaults()
{
    // Order matters: only the settings that change are reported, in this order.
    static constexpr std::pair<int, int> defaults[] = { { 0, 511 }, { 1, 16 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 1 }, { 8, 1 }, { 9, 64 }, { 10, 64 }, { 22, 1 }, { 12, 0 }, { 13, 0 }, { 14, 0 }, { 15, 2 }, { 16, 127 }, { 17, 0 }, { 18, 1 }, { 19, 1 }, { 20, 0 }, { 21, 1 } };
    for (const auto& [number, value] : defaults)
        setGlobalSetting (number, value, true);
}

void allOther::setFirmwareVersion (int firmware2, int firmware1, int resource)
{
    // The three raw numbers are kept as received; only the text below is formatted.
    deviceVersion = { firmware2, firmware1, resource };
    const auto text = juce::String::formatted ("%x.%02x", firmware2 / 256, firmware2 & 0xFF)
                    + juce::String::formatted (".%02x", firmware1 & 0xFF)
                    + juce::String::formatted (".%02x", resource & 0xFF);
    firmwareVersionValue->setText (text, juce::dontSendNotification);
}

// The info fields are set without notification, so nothing is posted.
void allOther::setSerialNumber (const juce::String& text) { serialNumberValue->setText (text, juce::dontSendNotification); }
juce::String allOther::getSerialNumber() const { return serialNumberValue->getText(); }
void allOther::setProductName (const juce::String& text) { productNameValue->setText (text, juce::dontSendNotification); }
juce::String allOther::getProductName() const { return productNameValue->getText(); }

//==============================================================================
void allOther::showCcPage (int page, bool force)
{
    // `force` redraws the current page anyway, which the CC reset needs after it has changed every
    // slot.
    if (! juce::isPositiveAndBelow (page, 4) || (page == ccPage && ! force))
        return;

    // The tab of the old page goes back to white before `ccPage` moves on.
    ccPageLabel (ccPage)->setColour (juce::Label::backgroundColourId, juce::Colour (white));
    ccPageLabel (ccPage)->setColour (juce::Label::textColourId, juce::Colour (darkText));
    ccPageLabel (page)->setColour (juce::Label::backgroundColourId, juce::Colour (lightFrameGrey));
    ccPageLabel (page)->setColour (juce::Label::textColourId, juce::Colour (darkText));
    ccPage = page;

    for (int k = 1; k <= 4; ++k)
    {
        // For example, page 2 shows slots 8 to 11, and their captions read "9" to "12".
        const int slot = 4 * page + k - 1;
        ccSlotCombo (k)->setSelectedId (ccSlotIds[(size_t) slot], juce::dontSendNotification);
        // The caption shows the slot number counted from 1.
        ccSlotLabel (k)->setText (juce::String (slot + 1), juce::dontSendNotification);
    }
}

void allOther::setCcSlot (int slot, int itemId)
{
    // An id that names no entry of the list would be stored cut to 8 bits and
    // sent as controller 0.
    if (! juce::isPositiveAndBelow (slot, 16) || itemId < 1 || itemId > ccListEntries)
        return;

    // The slot keeps the list id, while the message carries the controller number that this id
    // stands for.
    ccSlotIds[(size_t) slot] = (std::uint8_t) itemId;
    post (MsgSetMidiCcSlot, slot, ccNumberByIndex (itemId), 0);
}

// Takes a slot as the instrument reports it and posts nothing. A controller number above 119 or a
// slot outside 0..15 is ignored.
void allOther::setCcSlotFromNumber (int slot, int ccNumber)
{
    if (! juce::isPositiveAndBelow (slot, 16) || ! juce::isPositiveAndNotGreaterThan (ccNumber, 119))
        return;

    const int id = ccIndexByNumber (ccNumber);
    ccSlotIds[(size_t) slot] = (std::uint8_t) id;
    // The combo changes only when the slot is on the page shown: slot 9 is on page 2 (9 / 4) in
    // combo 2 (9 % 4 + 1). Other slots show their value when their page is opened.
    if (slot / 4 == ccPage)
        ccSlotCombo (slot % 4 + 1)->setSelectedId (id, juce::dontSendNotification);
}

// A slot outside 0..15 gives 0, which is no list id.
int allOther::getCcSlotId (int slot) const { return juce::isPositiveAndBelow (slot, 16) ? ccSlotIds[(size_t) slot] : 0; }

// Each slot is posted through `setCcSlot`, so a default id outside 1..118 is stored but not
// posted. Page 1 is then shown with the new values.
void allOther::resetCcSlotsToDefaults()
{
    for (int slot = 0; slot < 16; ++slot)
    {
        ccSlotIds[(size_t) slot] = defaultCcSlotIds[(size_t) slot];
        setCcSlot (slot, defaultCcSlotIds[(size_t) slot]);
    }
    showCcPage (0, true);
}
