/*
 * Builds the sound page for oscillators, envelopes, LFOs, mixer, pitch, filter and voice, creating
 * every child through addChild so that the children vector owns it. Knobs and combos are entered
 * by patch parameter number into sliderForParam and comboForParam. Those tables serve the main
 * component's lookups and this page's listeners, which turn each change into a MsgSetPatchParam
 * message to messageTarget; master tune posts MsgSetGlobalParam instead, and the switches post
 * single bits of parameter 24. Seven picture slots tie a waveform, LFO-shape or filter combo to an
 * image button, and the images are drawn on first use into a per-list cache. Double-clicks are
 * traced back to a parameter and posted as MsgRevertParam.
 */
#include "pages/sound/tabArgOsc.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"
#include "device/PatchParameters.h"
#include "resources/DisplayTables.h"
#include "resources/OscPictures.h"
#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomToggleButton.h"
#include "widgets/ImageButtonWithText.h"
#include "widgets/SliderConvertText.h"
#include "widgets/sliderComboBox.h"

#include <vector>

namespace
{
using namespace pageLook;

// Bits of parameter 24 edited here; bit 1 has no control on this page.
constexpr int syncBits[2] = { 2, 4 };
// Key-tracking bits of oscillators 1 to 3 within parameter 24, posted as the mask with a value of
// 0 or 1.
constexpr int keyTrackBits[3] = { 8, 16, 32 };
// The glide switch's bit in parameter 24, above all sync and key-track bits.
constexpr int glideBit = 64;

/** The oscillator waveforms: a heading per section, then its items (ids run on
    across sections). */
struct WaveformSection
{
    // Shown above the section's items; it takes no id.
    const char* heading;
    // Given consecutive ids in this order.
    std::vector<const char*> items;
};

// Ids run on across sections from 1, so with nine basic waveforms the first Bass item gets id 10
// and is posted as value 9.
const WaveformSection waveformSections[] = {
    { "BasicWaveforms", { "Squ1", "Squ2", "SquPW", "Saw1", "Saw2", "Tri", "Sine", "BRB3", "JuBright" } },
    { "Bass", { "90sDncBs", "DSSFl", "DSSOt", "HrdFMBs", "PMEM1", "PMEM2", "PMEM3", "PMEM4" } },
    { "ComplexWaveforms", { "AOI", "THPad", "TranceOct", "UVPad" } },
    { "Instruments", { "GtrClean", "GtrDist" } },
    { "Keys", { "FMEP", "FMEP 2", "Glockig", "Grand", "PianoDuo", "RedDrop" } },
    { "Lead", { "GTWave", "MegaSaw", "Replik", "SmokMirr", "Starry" } },
    { "Noise", { "LowNoise", "Pink Noise", "White Noise" } },
    { "SFX", { "Alarm", "Ind", "Skree", "Star" } },
    { "Soundscapes", { "Rain1", "Rain2", "RainHeavy", "RainLight", "Street", "Thunder", "Train", "TrainArrive", "TrainSqueek", "Waves", "WindHeavy", "WindMedium" } },
    { "Drumkits", { "CassDrum", "VinylDrum", "APDrums", "Defence", "Parry", "N44" } },
};

// Item ids 1..14; the posted value id - 1 equals each name's leading number.
const char* const lfoShapes[] = { "0:Sin", "1:Sin pos", "2:Triangle", "3:Saw", "4:Square", "5:S and H", "6:Line S and H",
                                  "7:Log S and H", "8:Log square", "9:Exp square", "10:Log saw", "11:Exp saw", "12:Dn saw",
                                  "13:White noise" };

// Item ids 1..7, posted as 0..6 like the leading numbers.
const char* const filterTypes[] = { "0:Off", "1:Low pass 12", "2:Band pass 12", "3:High pass 12", "4:Low pass 24",
                                    "5:Band pass 24", "6:High pass 24" };

/** Which list a picture slot draws from, and how long that list is. */
int listOfSlot (int slot) { return slot < 3 ? 0 : slot < 6 ? 1
                                                           : 2; }

// List 0 holds the oscillator pictures, 1 the LFO pictures and 2 the filter pictures; listOfSlot
// maps slots 0-2, 3-5 and 6 onto them.
int listLength (int list)
{
    return list == 0 ? OscPictures::numOscillatorPictures
         : list == 1 ? OscPictures::numLfoPictures
                     : OscPictures::numFilterPictures;
}
} // namespace

//==============================================================================
template <typename ComponentType, typename... Args>
ComponentType* tabArgOsc::addChild (Args&&... args)
{
    // The page keeps ownership in children; the returned pointer stays valid until the destructor
    // empties that vector.
    auto child = std::make_unique<ComponentType> (std::forward<Args> (args)...);
    auto* raw = child.get();
    addAndMakeVisible (*raw);
    children.push_back (std::move (child));
    return raw;
}

// The text is translated here, so callers pass the untranslated caption.
juce::Label* tabArgOsc::addCaption (const juce::String& text, juce::Rectangle<int> bounds, float height,
                                    juce::Justification justification)
{
    auto* label = addChild<juce::Label> ("new label", juce::translate (text));
    label->setFont (plainFont (height));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (textGrey));
    label->setBounds (bounds);
    return label;
}

juce::Label* tabArgOsc::addHeading (const juce::String& text, juce::Rectangle<int> bounds, juce::uint32 colour)
{
    // addCaption set a plain font first; the bold one replaces it.
    auto* label = addCaption (text, bounds, 18.0f, juce::Justification::centredLeft);
    label->setFont (juce::Font (18.0f, juce::Font::bold));
    label->setColour (juce::Label::textColourId, juce::Colour (colour));
    return label;
}

void tabArgOsc::styleKnob (juce::Slider& knob, juce::Rectangle<int> bounds)
{
    // Each knob reports to this page, whose sliderValueChanged looks its parameter up in
    // sliderForParam.
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
    knob.addListener (this);
    knob.setBounds (bounds);
}

CSliderSpecial* tabArgOsc::addKnob (int parameter, int minimum, int maximum, juce::Rectangle<int> bounds)
{
    auto* knob = addChild<CSliderSpecial> ("new slider");
    knob->setRangeAndLimits (minimum, maximum, 1.0);
    styleKnob (*knob, bounds);

    // An out-of-range number, such as the -1 of the bank and patch knobs, leaves the knob out of
    // the table, so it posts nothing and reverts nothing.
    if (juce::isPositiveAndBelow (parameter, numPatchParameters))
        sliderForParam[(size_t) parameter] = knob;

    return knob;
}

SliderConvertText* tabArgOsc::addFineKnob (int parameter, juce::Rectangle<int> bounds)
{
    auto* knob = addChild<SliderConvertText> ("new slider");
    // Fine tuning is signed, -64..63; unlike addKnob, the parameter is entered without a range
    // check.
    knob->setRangeAndLimits (-64.0, 63.0, 1.0);
    styleKnob (*knob, bounds);
    sliderForParam[(size_t) parameter] = knob;
    return knob;
}

CustomComboBox* tabArgOsc::addCombo (int parameter, juce::Rectangle<int> bounds)
{
    auto* combo = addChild<CustomComboBox> ("new combo box");
    combo->setEditableText (false);
    combo->setJustificationType (juce::Justification::centredLeft);
    combo->setTextWhenNothingSelected ({});
    combo->setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    combo->addListener (this);
    combo->setBounds (bounds);
    // Entered without a range check, so the parameter must be a valid index; glide mode uses index
    // 0.
    comboForParam[(size_t) parameter] = combo;
    return combo;
}

juce::ToggleButton* tabArgOsc::addToggle (const juce::String& text, juce::Point<int> position)
{
    auto* toggle = addChild<juce::ToggleButton> ("new toggle button");
    toggle->setButtonText (juce::translate (text));
    toggle->setColour (juce::ToggleButton::textColourId, juce::Colour (textGrey));
    toggle->addListener (this);
    // Every switch made here gets a 40 x 52 box with its top-left corner at position.
    toggle->setBounds (position.x, position.y, 40, 52);
    return toggle;
}

ImageButtonWithText* tabArgOsc::addPicture (juce::Point<int> position)
{
    auto* picture = addChild<ImageButtonWithText> ("new button");
    picture->setButtonText ({});
    picture->addListener (this);
    picture->setBounds (position.x, position.y, 80, 50);
    return picture;
}

//==============================================================================
tabArgOsc::tabArgOsc (juce::MessageListener* target)
    : messageTarget (target)
{
    // The frame of the glide switch: created first, so it lies beneath everything.
    auto* glideFrame = addCaption ({}, { 465, 414, 70, 20 });
    glideFrame->setColour (juce::Label::outlineColourId, juce::Colour (frameGrey));

    // OSCILLATORS
    const int oscRowY[3] = { 22, 128, 234 };
    const int oscCaptionY[3] = { 90, 196, 302 };
    const int oscHeadingY[3] = { 6, 115, 221 };
    const int comboY[3] = { 34, 140, 247 };
    const int pictureY[3] = { 59, 165, 272 };
    const int keyTrackY[3] = { 54, 162, 268 };
    const int coarseCaptionWidth[3] = { 55, 56, 55 };
    const int fineCaptionX[3] = { 222, 218, 218 };

    // Oscillator o edits waveform 26 + 3o, coarse 27 + 3o and fine 28 + 3o, so the third uses 32,
    // 33 and 34.
    for (int o = 0; o < 3; ++o)
    {
        addHeading ("OSC " + juce::String (o + 1), { 14, oscHeadingY[o], 50, 26 }, headingOrange);
        waveformCombos[(size_t) o] = addCombo (26 + 3 * o, { 20, comboY[o], 88, 20 });
        waveformPictures[(size_t) o] = addPicture ({ 24, pictureY[o] });
        keyTrackToggles[(size_t) o] = addToggle ("KTrack", { 126, keyTrackY[o] });
        coarseKnobs[(size_t) o] = addKnob (27 + 3 * o, -60, 60, { 178, oscRowY[o], 40, 64 });
        addCaption ("Coarse", { 170, oscCaptionY[o], coarseCaptionWidth[o], 16 });
        fineKnobs[(size_t) o] = addFineKnob (28 + 3 * o, { 226, oscRowY[o], 40, 64 });
        addCaption ("Fine", { fineCaptionX[o], oscCaptionY[o], 55, 16 });

        // Only the first oscillator has FM (23) and PWM (25); the others get a sync switch
        // instead, plus StartMod (19) for the second and Drift (20) for the third.
        if (o == 0)
        {
            addKnob (23, 0, 127, { 274, 22, 40, 64 });
            addCaption ("FM", { 258, 90, 72, 16 });
            addKnob (25, 0, 127, { 322, 22, 40, 64 });
            addCaption ("PWM", { 316, 90, 50, 16 }, 14.0f);
        }
        else
        {
            // The first oscillator has no sync switch, so oscillator o uses slot o - 1, which also
            // picks its bit from syncBits.
            syncToggles[(size_t) o - 1] = addToggle ("Sync", { 272, keyTrackY[o] });
            addKnob (o == 1 ? 19 : 20, 0, 127, { 322, oscRowY[o], 40, 64 });
            addCaption (o == 1 ? "StartMod" : "Drift", { 306, oscCaptionY[o], o == 1 ? 70 : 72, 16 });
        }
    }

    // The first oscillator's tuning knobs have a look of their own.
    for (auto* knob : { static_cast<juce::Slider*> (coarseKnobs[0]), static_cast<juce::Slider*> (fineKnobs[0]) })
    {
        knob->setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF263238));
        knob->setColour (juce::Slider::thumbColourId, juce::Colour (0xFF42A2C8));
        knob->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00263238));
        knob->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x6642A2C8));
    }

    // ENVELOPES
    const int envHeadingY[3] = { 7, 113, 221 };
    const char* const envNames[3] = { "Amp", "Filter", "Free" };
    const char* const envStages[5] = { "Attack", "Hold", "Decay", "Sustain", "Release" };

    for (int e = 0; e < 3; ++e)
    {
        addHeading ("ENV " + juce::String (e + 1), { 384, envHeadingY[e], 70, 26 }, headingOrange);
        addHeading (envNames[e], { 433, envHeadingY[e], 70, 26 }, frameGrey);

        for (int k = 0; k < 5; ++k)
        {
            // Envelope e, stage k edits 4 + 5e + k, so the three envelopes cover 4..18.
            addKnob (4 + 5 * e + k, 0, 127, { 384 + 48 * k, oscRowY[e], 40, 64 });

            // The first row's captions were placed by hand.
            auto caption = juce::Rectangle<int> (376 + 48 * k, oscCaptionY[e], 55, 16);
            if (e == 0)
                caption = (k == 1) ? juce::Rectangle<int> (432, 90, 40, 16) : caption.withWidth (56);
            addCaption (envStages[k], caption);
        }
    }

    // LFOS
    const int lfoHeadingX[3] = { 639, 639, 637 };
    const int lfoHeadingY[3] = { 7, 113, 220 };
    const juce::Point<int> shapeAt[3] = { { 645, 34 }, { 644, 140 }, { 644, 247 } };
    const juce::Point<int> lfoPictureAt[3] = { { 650, 58 }, { 649, 164 }, { 649, 271 } };
    const juce::Rectangle<int> rateAt[3] = { { 739, 17, 120, 95 }, { 738, 123, 120, 95 }, { 740, 230, 120, 96 } };
    const int lfoKnobX[3] = { 865, 864, 864 };
    const int lfoKnobHeight[3] = { 63, 63, 64 };
    const int lfoCaptionX[3] = { 857, 856, 856 };
    const int lfoCaptionHeight[3] = { 16, 16, 17 };

    for (int l = 0; l < 3; ++l)
    {
        // Each LFO uses five numbers from first: shape, rate (first + 1, given to the rate control
        // further down), then delay, attack and start phase; the third LFO ends at 51.
        const int first = 37 + 5 * l;
        addHeading ("LFO " + juce::String (l + 1), { lfoHeadingX[l], lfoHeadingY[l], 65, 26 }, headingOrange);

        auto* shape = addCombo (first, { shapeAt[l].x, shapeAt[l].y, 88, 20 });
        // Ids 1..14 in each box, so the posted value id - 1 matches the shape's number.
        int id = 1;
        for (auto* text : lfoShapes)
            shape->addItem (juce::translate (text), id++);
        lfoShapeCombos[(size_t) l] = shape;

        lfoPictures[(size_t) l] = addPicture (lfoPictureAt[l]);
        // This page attaches no listener to the rate control; the control posts on its own once
        // its message target is set further down.
        rateControls[(size_t) l] = addChild<sliderComboBox>();
        rateControls[(size_t) l]->setBounds (rateAt[l]);

        addKnob (first + 2, 0, 127, { lfoKnobX[l], oscRowY[l], 40, lfoKnobHeight[l] });
        addKnob (first + 3, 0, 127, { lfoKnobX[l] + 48, oscRowY[l], 40, lfoKnobHeight[l] });
        addKnob (first + 4, 0, 127, { lfoKnobX[l] + 96, oscRowY[l], 40, lfoKnobHeight[l] });

        addCaption ("Delay", { lfoCaptionX[l], oscCaptionY[l], 55, lfoCaptionHeight[l] });
        addCaption ("Attack", { lfoCaptionX[l] + 48, oscCaptionY[l], 55, lfoCaptionHeight[l] });
        auto* startPhase = addCaption ("StartPhase", { lfoCaptionX[l] + 93, oscCaptionY[l], 65, lfoCaptionHeight[l] },
                                       l == 0 ? 15.0f : 14.0f,
                                       l == 0 ? juce::Justification::centredLeft : juce::Justification::centred);
        startPhase->setFont (startPhase->getFont().withExtraKerningFactor (0.035f));
    }

    // MIXER
    addHeading ("MIXER", { 14, 332, 70, 26 }, textGrey);
    struct MixerKnob
    {
        int x, parameter;
        const char* caption;
        int captionX, captionWidth;
    };
    // OSC 1..3 levels use 100..102, RingMod 22 and External 103.
    const MixerKnob mixerKnobs[] = { { 20, 100, "OSC1", 12, 56 }, { 68, 101, "OSC2", 60, 56 }, { 116, 102, "OSC3", 108, 56 }, { 178, 22, "RingMod", 162, 72 }, { 226, 103, "External", 222, 56 } };
    for (const auto& m : mixerKnobs)
    {
        auto* knob = addKnob (m.parameter, 0, 127, { m.x, 348, 40, 64 });
        // Kept so that it can be set to 127 once all controls exist.
        if (m.parameter == 103)
            externalKnob = knob;
        addCaption (m.caption, { m.captionX, 416, m.captionWidth, 16 }, 14.0f, juce::Justification::centredTop);
    }

    // PITCH
    addHeading ("PITCH", { 384, 332, 75, 26 }, textGrey);
    // comboBoxChanged posts glide mode as the item index, not as id - 1.
    glideModeCombo = addCombo (0, { 385, 392, 70, 20 });
    glideModeCombo->setTextWhenNoChoicesAvailable ({});
    glideModeCombo->addItem (juce::translate ("Off"), 1);
    glideModeCombo->addItem (juce::translate ("Legato"), 2);
    glideModeCombo->addItem (juce::translate ("Trig"), 3);
    addCaption ("Glide Mode", { 384, 416, 72, 16 });
    glideKnob = addKnob (1, 0, 127, { 480, 348, 40, 64 });
    // Made by hand rather than by addToggle, because it takes the 70 x 20 box of the frame created
    // first and a look of its own.
    glideToggle = addChild<juce::ToggleButton> ("new toggle button");
    glideToggle->setButtonText (juce::translate ("Glide Time"));
    glideToggle->setColour (juce::ToggleButton::textColourId, juce::Colour (0xFFF0FFFF));
    glideToggle->addListener (this);
    glideToggle->setBounds (465, 414, 70, 20);
    // Bend range stops at 48, not 127.
    addKnob (21, 0, 48, { 550, 348, 40, 64 });
    addCaption ("Bend Range", { 534, 416, 72, 16 });

    // FILTER
    addHeading ("FILTER", { 639, 332, 75, 26 }, textGrey);
    filterTypeCombo = addCombo (105, { 644, 361, 88, 20 });
    for (int i = 0; i < (int) juce::numElementsInArray (filterTypes); ++i)
        filterTypeCombo->addItem (juce::translate (filterTypes[i]), i + 1);
    filterPicture = addPicture ({ 649, 384 });
    struct FilterKnob
    {
        int x, parameter, maximum;
        const char* caption;
        int captionX, captionWidth;
        float height;
    };
    // Only the cutoff knob spans 0..16383, a 14-bit value; the other filter knobs end at 127.
    const FilterKnob filterKnobs[] = { { 768, 35, 127, "EnvAmt", 752, 72, 15.0f }, { 816, 109, 127, "PreFilter", 800, 72, 15.0f }, { 864, 110, 127, "KTrack", 860, 48, 13.6f }, { 912, 108, 127, "Resonance", 898, 64, 13.6f }, { 960, 106, 16383, "CutOff", 952, 56, 14.0f } };
    for (const auto& f : filterKnobs)
    {
        auto* knob = addKnob (f.parameter, 0, f.maximum, { f.x, 348, 40, 64 });
        if (f.parameter == 106)
            cutoffKnob = knob;
        addCaption (f.caption, { f.captionX, 416, f.captionWidth, 16 }, f.height, juce::Justification::centredTop);
    }

    // VOICE
    addHeading ("VOICE", { 14, 448, 66, 26 }, headingOrange);
    // The voice mode switch: on means poly, posted as bit 1 of parameter 113.
    voiceModeToggle = addToggle ({}, { 117, 487 });
    auto* polyphonic = addCaption ("Polyphonic", { 102, 524, 70, 12 }, 13.0f);
    polyphonic->setFont (polyphonic->getFont().withExtraKerningFactor (0.034f));
    // Unison posts parameter 114 as 0 or 127 rather than as a bit.
    unisonToggle = addChild<CustomToggleButton> ("new toggle button");
    unisonToggle->setButtonText (juce::translate ("Unison"));
    unisonToggle->setColour (juce::ToggleButton::textColourId, juce::Colour (textGrey));
    unisonToggle->addListener (this);
    unisonToggle->setBounds (204, 487, 40, 52);
    // Unison voices 115 (2..8) and detune 116 are the knobs that setParam114DependentsEnabled
    // switches.
    addKnob (115, 2, 8, { 274, 452, 40, 64 });
    addCaption ("Uni Voices", { 264, 522, 60, 16 }, 13.0f);
    addKnob (116, 0, 127, { 322, 452, 40, 64 });
    addCaption ("Detune", { 314, 522, 56, 16 }, 13.0f);
    addKnob (111, -64, 63, { 480, 452, 40, 64 });
    addCaption ("Transpose", { 460, 522, 80, 16 });
    addKnob (112, -64, 63, { 550, 452, 40, 64 });
    addCaption ("Fine Tune", { 530, 522, 80, 16 });

    // Hidden: the external source, master tune, bank and patch, and the mode label.
    extSourceCombo = addCombo (104, { 280, 392, 70, 20 });
    int id = 1;
    for (auto* text : { "Off", "Analog L", "Analog R", "Analog", "USB L", "USB R", "USB" })
        extSourceCombo->addItem (juce::translate (text), id++);
    // The hidden external source box is registered under 104 like a shown combo; its ids 1..7 are
    // posted as index 0..6, and it starts on the last.
    extSourceCombo->setSelectedId (7, juce::dontSendNotification);
    auto* extSourceCaption = addCaption ("Ext Source", { 279, 416, 72, 16 }, 14.0f, juce::Justification::centredTop);

    // Not entered in sliderForParam: sliderValueChanged tests for it first and posts it as global
    // parameter 0.
    masterTuneSlider = addChild<SliderConvertText> ("new slider");
    masterTuneSlider->setRangeAndLimits (0.0, 1023.0, 1.0);
    masterTuneSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    masterTuneSlider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
    masterTuneSlider->setTooltip (juce::String (juce::CharPointer_UTF8 ("Default\xef\xbc\x9a"
                                                                        "440.00Hz")));
    masterTuneSlider->setColour (juce::Slider::backgroundColourId, juce::Colour (0x2051D3FF));
    masterTuneSlider->setColour (juce::Slider::thumbColourId, juce::Colour (0xE0FF9700));
    masterTuneSlider->setColour (juce::Slider::trackColourId, juce::Colour (0xF051D3FF));
    masterTuneSlider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xF051D3FF));
    masterTuneSlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
    masterTuneSlider->addListener (this);
    masterTuneSlider->setBounds (644, 470, 120, 48);
    auto* masterTuneCaption = addCaption ("Master Tune", { 665, 522, 80, 16 });

    // The -1 keeps both knobs out of the tables, so the search in sliderValueChanged finds nothing
    // for them.
    bankKnob = addKnob (-1, 0, 127, { 906, 454, 40, 64 });
    patchKnob = addKnob (-1, 0, 127, { 954, 454, 40, 64 });
    auto* bankCaption = addCaption ("Bank", { 902, 522, 40, 16 });
    auto* patchCaption = addCaption ("Patch", { 950, 522, 40, 16 });

    // Kept for updatePolyMonoState, which swaps its text between Poly and Mono.
    monoLabel = addCaption ("Mono", { 109, 468, 56, 16 }, 13.0f);
    monoLabel->setFont (monoLabel->getFont().withExtraKerningFactor (0.14f));
    monoLabel->setColour (juce::Label::outlineColourId, juce::Colour (frameGrey));

    // The three oscillators share one waveform list, filled in one pass.
    for (auto* combo : waveformCombos)
    {
        // The count restarts for each combo, so the three lists carry the same ids.
        int itemId = 1;
        for (const auto& section : waveformSections)
        {
            combo->addSectionHeading (juce::translate (section.heading));
            for (auto* item : section.items)
                combo->addItem (juce::translate (item), itemId++);
            combo->addSeparator();
        }
        combo->setSelectedId (1, juce::dontSendNotification);
    }

    for (auto* combo : lfoShapeCombos)
        combo->setSelectedId (1, juce::dontSendNotification);

    for (auto* knob : fineKnobs)
    {
        // The fine knobs show their value through a display table, with one decimal, instead of
        // the raw -64..63.
        knob->setValueTable (DisplayTables::fineDisplayBase, DisplayTables::fineDisplay, DisplayTables::fineDisplaySize);
        knob->setFormat (L"%.1f");
    }

    for (int l = 0; l < 3; ++l)
    {
        auto& rate = *rateControls[(size_t) l];
        rate.setMessageTarget (messageTarget);
        rate.setValueCaptions (juce::translate ("Beat"), juce::translate ("Rate"));
        // The same number as first + 1 in the LFO loop: 38, 43 and 48; getRateControlForParam and
        // findRevertParameter read it back.
        rate.setParameterNumber (38 + 5 * l);
        rate.setRateValue (0, false);
    }

    // The middle of the 0..1023 range, set without notification so nothing is posted.
    masterTuneSlider->setValue (511.0, juce::dontSendNotification);
    masterTuneSlider->setFormat (L"%.2fHz");
    masterTuneSlider->setValueTable (0, DisplayTables::masterTuneDisplay, DisplayTables::masterTuneDisplaySize);

    setSize (1018, 550);

    glideToggleLook.setOffText (juce::translate ("Glide Rate"));
    glideToggleLook.setColours (juce::Colour (frameGrey), juce::Colour (0xC0EF7A00));
    // The looks are members; the destructor releases the children in its body, so the looks
    // outlive every control that uses them.
    glideToggle->setLookAndFeel (&glideToggleLook);

    for (auto* toggle : keyTrackToggles)
        toggle->setLookAndFeel (&switchLook);
    for (auto* toggle : syncToggles)
        toggle->setLookAndFeel (&switchLook);
    voiceModeToggle->setLookAndFeel (&switchLook);
    unisonToggle->setLookAndFeel (&switchLook);

    setBufferedToImage (true);

    // Defaults are chosen without notification, so building the page posts nothing.
    glideModeCombo->setSelectedId (1, juce::dontSendNotification);
    filterTypeCombo->setSelectedId (1, juce::dontSendNotification);
    externalKnob->setValue (127.0, juce::dontSendNotification);
    extSourceCombo->setSelectedId (7, juce::dontSendNotification);

    // Every registered combo, including the hidden external source, gets the same colours; empty
    // table entries are skipped.
    for (auto* combo : comboForParam)
    {
        if (combo == nullptr)
            continue;
        combo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
        combo->setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
        combo->setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
        combo->setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    }

    // Hidden controls stay children, so their values can still be set; only their display is off.
    for (juce::Component* hidden : { static_cast<juce::Component*> (extSourceCombo), static_cast<juce::Component*> (extSourceCaption),
                                     static_cast<juce::Component*> (masterTuneSlider), static_cast<juce::Component*> (masterTuneCaption),
                                     static_cast<juce::Component*> (bankKnob), static_cast<juce::Component*> (patchKnob),
                                     static_cast<juce::Component*> (bankCaption), static_cast<juce::Component*> (patchCaption),
                                     static_cast<juce::Component*> (monoLabel) })
        hidden->setVisible (false);

    // The pictures a slot shows, and the combo and parameter it follows.
    for (int o = 0; o < 3; ++o)
    {
        // Each slot posts under its combo's parameter and shows the picture of the chosen id;
        // slots 0-2 and 3-5 are the oscillators and LFOs in order.
        pictureSlots[(size_t) o] = { waveformPictures[(size_t) o], waveformCombos[(size_t) o], 26 + 3 * o };
        pictureSlots[(size_t) o + 3] = { lfoPictures[(size_t) o], lfoShapeCombos[(size_t) o], 37 + 5 * o };
    }
    pictureSlots[6] = { filterPicture, filterTypeCombo, 105 };

    // Cache entries start invalid and are drawn the first time getPicture asks for them.
    for (int list = 0; list < 3; ++list)
        pictureCache[(size_t) list].resize ((size_t) listLength (list));

    // The filter slot starts on the low-pass picture although the type shows
    // "0:Off"; the pictures follow the combos from the first change on.
    for (int slot = 0; slot < numPictureSlots; ++slot)
        showWaveformPicture (slot, slot == 6 ? 1 : 0);
}

tabArgOsc::~tabArgOsc()
{
    // The children go in the order they were made, before the looks they use.
    for (auto& child : children)
        child.reset();
    children.clear();
}

//==============================================================================
void tabArgOsc::paint (juce::Graphics& g)
{
    // Both helpers take colours as 0xAARRGGBB words.
    const auto outline = [&g] (juce::uint32 colour, juce::Rectangle<float> area, float corner, float line) {
        g.setColour (juce::Colour (colour));
        g.drawRoundedRectangle (area, corner, line);
    };
    const auto fill = [&g] (juce::uint32 colour, juce::Rectangle<float> area, float corner) {
        g.setColour (juce::Colour (colour));
        g.fillRoundedRectangle (area, corner);
    };

    // Half-pixel edges centre each one-pixel line on a pixel row, so it does not smear over two.
    outline (0x30F5F5DC, { 632.5f, 336.5f, 378.0f, 104.0f }, 6.0f, 0.2f); // filter area
    outline (frameGrey, { 632.5f, 7.5f, 378.0f, 320.0f }, 6.0f, 1.0f);    // LFOs
    outline (frameGrey, { 8.5f, 7.5f, 358.0f, 320.0f }, 6.0f, 1.0f);      // oscillators

    for (float y : { 58.5f, 271.5f, 164.5f }) // oscillator pictures
        outline (frameGrey, { 20.5f, y, 88.0f, 46.0f }, 4.0f, 1.0f);

    for (float y : { 58.5f, 164.5f, 271.5f }) // LFO pictures
    {
        fill (0x40EE7A00, { 645.5f, y, 88.0f, 46.0f }, 4.0f);
        outline (frameGrey, { 645.5f, y, 88.0f, 46.0f }, 4.0f, 1.0f);
    }

    fill (0x409D9D9D, { 645.5f, 385.5f, 88.0f, 46.0f }, 4.0f); // filter picture
    outline (frameGrey, { 645.5f, 385.5f, 88.0f, 46.0f }, 4.0f, 1.0f);

    outline (frameGrey, { 375.5f, 7.5f, 248.0f, 320.0f }, 6.0f, 1.0f); // envelopes
    // One-pixel fills that split the envelope box into its three rows, at the same heights as the
    // LFO dividers drawn last.
    fill (lightFrameGrey, { 376.0f, 113.0f, 246.0f, 1.0f }, 1.0f);
    fill (lightFrameGrey, { 376.0f, 221.0f, 246.0f, 1.0f }, 1.0f);

    outline (0x30F5F5DC, { 8.5f, 336.5f, 358.0f, 104.0f }, 6.0f, 0.2f);   // mixer
    outline (0x30F5F5DC, { 375.5f, 336.5f, 248.0f, 104.0f }, 6.0f, 0.2f); // pitch

    outline (frameGrey, { 8.5f, 447.5f, 1002.0f, 98.0f }, 6.0f, 1.0f); // voice row
    fill (lightFrameGrey, { 633.0f, 113.0f, 376.0f, 1.0f }, 1.0f);
    fill (lightFrameGrey, { 633.0f, 221.0f, 376.0f, 1.0f }, 1.0f);
}

//==============================================================================
void tabArgOsc::postPatchParam (int parameter, int value, int bitMask)
{
    postCustomMessage (messageTarget, MsgSetPatchParam, parameter, value, bitMask);
}

void tabArgOsc::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr)
        return;

    // Master tune is a global setting, not a patch parameter, so it goes out under its own message
    // type.
    if (slider == masterTuneSlider)
    {
        postCustomMessage (messageTarget, MsgSetGlobalParam, 0, (int) slider->getValue(), 0);
        return;
    }

    // The knobs post their own value; the offset and the 14-bit split of the
    // cutoff are the receiver's business.
    for (int parameter = 0; parameter < numPatchParameters; ++parameter)
    {
        // A linear search of the table; a slider in no table, such as bank or patch, falls through
        // and posts nothing.
        if (sliderForParam[(size_t) parameter] == slider)
        {
            postPatchParam (parameter, (int) slider->getValue(), 0);
            return;
        }
    }
}

void tabArgOsc::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == nullptr)
        return;

    // A box set to an id that it does not hold selects nothing: there is no
    // value to post then, and posting -1 would put a byte of 0xFF into the patch.
    if (combo == glideModeCombo || combo == extSourceCombo)
    {
        // These two boxes post the item index: glide mode ids 1..3 become 0..2 under parameter 0,
        // external source ids 1..7 become 0..6 under 104.
        const auto index = combo->getSelectedItemIndex();
        if (index >= 0)
            postPatchParam (combo == glideModeCombo ? 0 : 104, index, 0);
        return;
    }

    // Every other registered combo belongs to a picture slot; a change posts id - 1 and shows the
    // matching picture.
    for (int slot = 0; slot < numPictureSlots; ++slot)
    {
        if (pictureSlots[(size_t) slot].combo != combo)
            continue;

        const auto id = combo->getSelectedId();
        if (id > 0)
        {
            postPatchParam (pictureSlots[(size_t) slot].parameter, id - 1, 0);
            showWaveformPicture (slot, id - 1);
        }
        return;
    }
}

void tabArgOsc::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // Every switch posts 0 or 1, except unison, which maps the state to 0 or 127.
    const int state = button->getToggleState() ? 1 : 0;

    for (size_t i = 0; i < syncToggles.size(); ++i)
    {
        if (button == syncToggles[i])
        {
            // The mask picks the bit of parameter 24 to set or clear; the third oscillator's sync
            // uses mask 4.
            postPatchParam (24, state, syncBits[i]);
            return;
        }
    }

    for (size_t i = 0; i < keyTrackToggles.size(); ++i)
    {
        if (button == keyTrackToggles[i])
        {
            postPatchParam (24, state, keyTrackBits[i]);
            return;
        }
    }

    // In poly mode the switch posts nothing; updatePolyMonoState also disables it there.
    if (button == glideToggle)
    {
        // Glide exists only in mono mode.
        if (! voiceModeToggle->getToggleState())
            postPatchParam (24, state, glideBit);
    }
    else if (button == voiceModeToggle)
    {
        // The glide switch and the mode label then follow the new mode.
        postPatchParam (113, state, 1);
        updatePolyMonoState();
    }
    else if (button == unisonToggle)
    {
        postPatchParam (114, state != 0 ? 127 : 0, 0);
    }
}

int tabArgOsc::findRevertParameter (const juce::Component* component)
{
    // Returns -1 when nothing matches; the first table that holds the component wins.
    if (component == nullptr)
        return -1;

    // The hidden bank, patch and master-tune sliders are in no table.
    for (int parameter = 0; parameter < numPatchParameters; ++parameter)
        if (sliderForParam[(size_t) parameter] == component)
            return parameter;

    // A rate control's own slider reverts the LFO rate parameter the control was given.
    for (auto* rate : rateControls)
        if (component == &rate->getRateSlider())
            return rate->getParameterNumber();

    // A combo box hands on the double-clicks of its text label as well.
    for (int parameter = 0; parameter < numPatchParameters; ++parameter)
        if (auto* combo = comboForParam[(size_t) parameter])
            if (component == combo || component->getParentComponent() == combo)
                return parameter;

    // A picture reverts its combo's parameter, so double-clicking an oscillator picture restores
    // its waveform.
    for (const auto& slot : pictureSlots)
        if (component == slot.button)
            return slot.parameter;

    // The other switches appear in no table and revert nothing.
    if (component == unisonToggle)
        return 114;

    return -1;
}

void tabArgOsc::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The controls hand their double-clicks up unchanged, so the event's
    // component tells which was clicked. The main component then puts back the
    // value stored for the patch.
    const auto parameter = findRevertParameter (event.eventComponent);
    // Parameter numbers start at 0, so only -1 means nothing was found.
    if (parameter >= 0)
        postCustomMessage (messageTarget, MsgRevertParam, parameter, 0, 0);
}

//==============================================================================
juce::Slider* tabArgOsc::getSliderForParam (int parameter) const
{
    // Numbers outside the table, and entries that no control filled, come back null.
    return juce::isPositiveAndBelow (parameter, numPatchParameters) ? sliderForParam[(size_t) parameter] : nullptr;
}

juce::ComboBox* tabArgOsc::getComboForParam (int parameter) const
{
    return juce::isPositiveAndBelow (parameter, numPatchParameters) ? comboForParam[(size_t) parameter] : nullptr;
}

sliderComboBox* tabArgOsc::getRateControlForParam (int parameter) const
{
    // Only 38, 43 and 48 find a control.
    for (auto* rate : rateControls)
        if (rate->getParameterNumber() == parameter)
            return rate;

    return nullptr;
}

void tabArgOsc::addExtraControlsForParam (int parameter, juce::Array<juce::Button*>& list) const
{
    // The list is only appended to. For 24 the entry at index i stands for bit 1 << i: index 0 is
    // the null placeholder for bit 1, which has no control here, then sync 2 and 4, key track 8,
    // 16 and 32, and glide 64.
    if (parameter == 24)
    {
        list.add (nullptr);
        list.add (syncToggles[0]);
        list.add (syncToggles[1]);
        for (auto* toggle : keyTrackToggles)
            list.add (toggle);
        list.add (glideToggle);
    }
    else if (parameter == 113)
    {
        // Voice mode and unison each add a single entry.
        list.add (voiceModeToggle);
    }
    else if (parameter == 114)
    {
        list.add (unisonToggle);
    }
}

//==============================================================================
const juce::Image& tabArgOsc::getPicture (int slot, int index)
{
    // The slots of one list share its cache, so a picture is drawn once for all three oscillators;
    // index is checked by showWaveformPicture, not here.
    const auto list = listOfSlot (slot);
    auto& picture = pictureCache[(size_t) list][(size_t) index];

    if (! picture.isValid())
        picture = list == 0 ? OscPictures::drawOscillatorPicture (index)
                : list == 1 ? OscPictures::drawLfoPicture (index)
                            : OscPictures::drawFilterPicture (index);

    return picture;
}

void tabArgOsc::setPicture (ImageButtonWithText& button, const juce::Image& picture)
{
    // Only the normal image is given; the over and down states get empty images.
    button.setImages (false, true, true,
                      picture, 1.0f, juce::Colours::transparentBlack,
                      juce::Image(), 1.0f, juce::Colours::transparentBlack,
                      juce::Image(), 1.0f, juce::Colours::transparentBlack,
                      0.0f);
}

void tabArgOsc::showWaveformPicture (int slot, int index)
{
    // A combo that selects nothing reports index -1, which is ignored, so the slot keeps its last
    // picture.
    if (! juce::isPositiveAndBelow (slot, numPictureSlots)
        || ! juce::isPositiveAndBelow (index, listLength (listOfSlot (slot))))
        return;

    const auto& picture = getPicture (slot, index);
    // Kept for getShownPicture.
    shownPictures[(size_t) slot] = picture;
    setPicture (*pictureSlots[(size_t) slot].button, picture);
}

juce::Image tabArgOsc::getShownPicture (int slot) const
{
    // A slot out of range gives an invalid image.
    return juce::isPositiveAndBelow (slot, numPictureSlots) ? shownPictures[(size_t) slot] : juce::Image();
}

void tabArgOsc::refreshWaveformPictures()
{
    // Each slot shows the picture at its combo's selected item index; a combo without a selection
    // leaves its slot unchanged.
    for (int slot = 0; slot < numPictureSlots; ++slot)
        showWaveformPicture (slot, pictureSlots[(size_t) slot].combo->getSelectedItemIndex());
}

void tabArgOsc::updatePolyMonoState()
{
    // The switch being on means poly.
    if (voiceModeToggle->getToggleState())
    {
        // Only the switch is turned off: the patch keeps its glide bit.
        monoLabel->setText (juce::translate ("Poly"), juce::dontSendNotification);
        glideToggle->setToggleState (false, juce::dontSendNotification);
        glideToggle->setEnabled (false);
    }
    else
    {
        monoLabel->setText (juce::translate ("Mono"), juce::dontSendNotification);
        // Mono only enables the glide switch again; its earlier state is not restored.
        glideToggle->setEnabled (true);
    }
}

void tabArgOsc::setParam114DependentsEnabled (bool enabled)
{
    // Unison voices and detune; a table entry that was never filled is skipped.
    for (int parameter : { 115, 116 })
        if (auto* knob = sliderForParam[(size_t) parameter])
            knob->setEnabled (enabled);
}

void tabArgOsc::setRateSyncFlags (int syncFlags)
{
    // Bits 0-2 of syncFlags turn tempo sync on for LFO 1-3 and bits 3-5 their global setting; 10
    // (binary 1010) syncs LFO 2 and turns LFO 1 global.
    for (int k = 0; k < 3; ++k)
    {
        rateControls[(size_t) k]->setTempoSync ((syncFlags & (1 << k)) != 0);
        rateControls[(size_t) k]->setGlobalOn ((syncFlags & (1 << (k + 3))) != 0);
    }
}
