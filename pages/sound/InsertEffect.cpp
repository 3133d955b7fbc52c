/*
 * Builds a page of sound controls and keeps them in step with a patch. The page holds the insert
 * effect with one knob group per type, a fixed EQ, reverb, a chorus or delay slot, patch volume,
 * audio routing toggles and the arpeggiator, tempo and clock controls. Every control is made
 * through create, so children owns it, and its bounds are recorded in layout for resized to apply;
 * knobs and lists given a patch parameter number are found again through sliderForParam and
 * comboForParam. Listener callbacks post each user change to messageTarget and store it in
 * effectTypeMemory under the selected effect type, so refresh and the recall methods can push
 * remembered values back through the knobs' own listeners when a type is chosen again.
 */
#include "pages/sound/InsertEffect.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"
#include "device/PatchParameters.h"
#include "resources/AuxTables.h"
#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"

#include <algorithm>

namespace
{
using namespace pageLook;

// Insert types, by item index of the insert list.
enum InsertType
{
    // Index 0 of the insert list: every insert group stays hidden and the post level knob is
    // disabled. The order of these values must match the order of AuxTables::insertTypes, because
    // updateInsertControls and selectedInsertLevel compare them with the selected item index.
    insertOff,
    insertEq,
    insertDistortion,
    insertCompressor,
    insertWah,
    insertLofi
};

// Bits of parameter 175.
constexpr int biPolarBit = 0x01;
// Both bits live in patch parameter 175, so buttonClicked sends 1 or 0 with one of them as the bit
// mask and leaves the other bit alone.
constexpr int arpSyncBit = 0x02;

// One bit per routing toggle, in the order the toggles are made; bit 0x08 is not used. For
// example, toggles 1 to 3 on and toggle 0 off give 0x02 | 0x04 | 0x10 = 0x16, which is 22.
constexpr int routingBits[4] = { 0x01, 0x02, 0x04, 0x10 };

const auto centredTop = juce::Justification::centredTop;

// Rounds first and then clamps to the 0..127 range of a memory byte. For example, 130.4 becomes
// 127, and -2 becomes 0.
std::uint8_t asByte (double value)
{
    return (std::uint8_t) juce::jlimit (0, 127, juce::roundToInt (value));
}

// FX 3 items at or after firstDelayType are delays, and their speed and depth knobs act as left
// and right times.
bool isDelayType (int fx3Index) { return fx3Index >= AuxTables::firstDelayType; }

/** "C -2" .. "G  8": the note name padded to two characters, then the octave in two. */
juce::String rootNoteName (int note)
{
    // Note 60, for example, uses name index 0 and octave 60 / 12 - 2 = 3. Integer division keeps
    // every octave of twelve notes together, so notes 0..11 all get octave -2.
    return juce::String (AuxTables::noteNames[note % 12]).paddedRight (' ', 2)
         + juce::String (note / 12 - 2).paddedLeft (' ', 2);
}
} // namespace

//==============================================================================
template <typename ComponentType>
ComponentType& InsertEffect::create (const juce::String& name)
{
    // The child is owned by children for the whole life of the page, but it is neither shown nor
    // placed. The constructor's initialiser list uses this so that the value members exist before
    // the body runs and calls setupKnob, setupCombo or setupToggle on them.
    auto child = std::make_unique<ComponentType> (name);
    auto& raw = *child;
    children.push_back (std::move (child));
    return raw;
}

template <typename ComponentType>
ComponentType* InsertEffect::addChild (const juce::String& name)
{
    // The child is shown at once, but it gets no bounds until the caller places it or sets them.
    auto& child = create<ComponentType> (name);
    addAndMakeVisible (child);
    return &child;
}

void InsertEffect::place (juce::Component& component, juce::Rectangle<int> bounds)
{
    // Only records the bounds. resized applies them later, so a control whose bounds are set
    // directly must have its entry removed again, or resized would overwrite them.
    layout.emplace_back (&component, bounds);
}

// A caption with a non-null owner is registered in captions. That lets getCaptionFor,
// showWithCaption, enableWithCaption and the grouped lambda hide or disable the label together
// with its control.
juce::Label* InsertEffect::addCaption (const juce::Component* owner, const juce::String& text, juce::Rectangle<int> bounds,
                                       float height, juce::Justification justification)
{
    auto* label = addChild<juce::Label> ("new label");
    label->setText (juce::translate (text), juce::dontSendNotification);
    label->setFont (plainFont (height));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (textGrey));
    place (*label, bounds);

    if (owner != nullptr)
        captions.emplace_back (owner, label);

    return label;
}

juce::Label* InsertEffect::addHeading (const juce::String& text, juce::Rectangle<int> bounds, juce::uint32 colour)
{
    // Uses no owner, so a heading never follows any control's visibility or enabled state.
    auto* label = addCaption (nullptr, text, bounds, 18.0f, juce::Justification::centredLeft);
    label->setColour (juce::Label::textColourId, juce::Colour (colour));
    return label;
}

// The knob's range is 0..maximum in whole steps. A parameter outside 0..numPatchParameters-1, such
// as -1, leaves the knob out of sliderForParam, so sliderValueChanged ignores it unless it tests
// the knob by pointer, as it does for the tempo knob.
void InsertEffect::setupKnob (CSliderSpecial& knob, int parameter, int maximum, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (knob);
    knob.setRangeAndLimits (0.0, maximum, 1.0);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (textGrey));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (frameGrey));
    knob.addListener (this);
    place (knob, bounds);

    // A second knob for the same parameter would replace the first in the lookup.
    if (juce::isPositiveAndBelow (parameter, numPatchParameters))
        sliderForParam[(size_t) parameter] = &knob;
}

CSliderSpecial* InsertEffect::addKnob (int parameter, juce::Rectangle<int> bounds, int maximum)
{
    auto& knob = create<CSliderSpecial> ("new slider");
    setupKnob (knob, parameter, maximum, bounds);
    return &knob;
}

// Follows the same registration rule as setupKnob. fx3SyncCombo is given -1 and is recognised by
// pointer in comboBoxChanged.
void InsertEffect::setupCombo (CustomComboBox& combo, int parameter, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (combo);
    combo.setEditableText (false);
    combo.setJustificationType (juce::Justification::centredLeft);
    combo.setTextWhenNothingSelected ({});
    combo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    combo.addListener (this);
    place (combo, bounds);

    if (juce::isPositiveAndBelow (parameter, numPatchParameters))
        comboForParam[(size_t) parameter] = &combo;
}

CustomComboBox* InsertEffect::addCombo (int parameter, juce::Rectangle<int> bounds)
{
    auto& combo = create<CustomComboBox> ("new combo box");
    setupCombo (combo, parameter, bounds);
    return &combo;
}

void InsertEffect::setupToggle (juce::ToggleButton& toggle, const juce::String& text, juce::Point<int> position)
{
    addAndMakeVisible (toggle);
    toggle.setButtonText (juce::translate (text));
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (textGrey));
    toggle.addListener (this);
    // Every toggle gets the same 40 by 52 area at the given top-left corner.
    place (toggle, { position.x, position.y, 40, 52 });
}

juce::ToggleButton* InsertEffect::addToggle (const juce::String& text, juce::Point<int> position)
{
    auto& toggle = create<juce::ToggleButton> ("new toggle button");
    setupToggle (toggle, text, position);
    return &toggle;
}

// Item ids run from 1 in table order, so each id is its index plus one. comboBoxChanged relies on
// this when it sends id - 1.
template <typename Items>
static void addItems (juce::ComboBox& combo, const Items& items)
{
    int id = 1;
    for (const char* item : items)
        combo.addItem (juce::translate (item), id++);
}

//==============================================================================
InsertEffect::InsertEffect (juce::MessageListener* target)
    : tempoKnob (create<CSliderSpecial> ("new slider")),
      clockToggle (create<juce::ToggleButton> ("new toggle button")),
      fx3TempoSyncToggle (create<juce::ToggleButton> ("new toggle button")),
      fx3SyncCombo (create<CustomComboBox> ("new combo box")),
      fx3SpeedKnob (create<CSliderSpecial> ("new slider")),
      messageTarget (target)
{
    const auto centredLeft = juce::Justification::centredLeft;

    // FX 1: the insert effect. One group of knobs shows at a time.
    addHeading ("FX 1", { 16, 8, 100, 30 }, headingOrange);
    // The list posts parameter 122. Choosing an item triggers refresh (4), which shows the
    // matching knob group and recalls that type's remembered settings.
    insertTypeCombo = addCombo (122, { 20, 38, 120, 20 });
    addItems (*insertTypeCombo, AuxTables::insertTypes);
    insertLevelKnob = addKnob (167, { 170, 24, 40, 64 });
    insertLevelLabel = addCaption (insertLevelKnob, "Post level", {});
    insertLevelLabel->setBounds (144, 88, 90, 24);
    // addCaption recorded an empty bounds entry last. Removing it keeps resized from replacing the
    // bounds set on the line above.
    layout.pop_back();

    // The groups are indexed by InsertType. The insertOff group stays empty, so selecting index 0
    // hides every group.
    auto& eqGroup = insertGroups[insertEq];
    auto& distortionGroup = insertGroups[insertDistortion];
    auto& compressorGroup = insertGroups[insertCompressor];
    auto& wahGroup = insertGroups[insertWah];
    auto& lofiGroup = insertGroups[insertLofi];

    // Adds the control and, if it has one, its registered caption. It must therefore run after the
    // control's addCaption call, or the caption stays visible for every insert type.
    auto grouped = [this] (std::vector<juce::Component*>& group, juce::Component* control) {
        group.push_back (control);
        if (auto* caption = getCaptionFor (control))
            group.push_back (caption);
    };

    distortionTypeCombo = addCombo (142, { 20, 92, 120, 20 });
    addItems (*distortionTypeCombo, AuxTables::distortionTypes);
    addCaption (distortionTypeCombo, "DistortionType", { 20, 73, 108, 20 }, 15.0f, centredLeft);
    grouped (distortionGroup, distortionTypeCombo);

    distortionDepthKnob = addKnob (143, { 236, 24, 40, 64 });
    addCaption (distortionDepthKnob, "Depth", { 226, 88, 60, 24 });
    distortionPreGainKnob = addKnob (144, { 292, 24, 40, 64 });
    addCaption (distortionPreGainKnob, "PreGain", { 281, 88, 60, 24 }, 14.0f);
    distortionPostGainKnob = addKnob (145, { 348, 24, 40, 64 });
    addCaption (distortionPostGainKnob, "PostGain", { 336, 88, 60, 24 });
    distortionHighCutoffKnob = addKnob (146, { 404, 24, 40, 64 });
    addCaption (distortionHighCutoffKnob, "HighCutoff", { 390, 88, 76, 24 });
    for (auto* k : { distortionDepthKnob, distortionPreGainKnob, distortionPostGainKnob, distortionHighCutoffKnob })
        grouped (distortionGroup, k);

    compressorAttackKnob = addKnob (137, { 236, 24, 40, 64 });
    addCaption (compressorAttackKnob, "Attack", { 226, 88, 60, 24 });
    compressorReleaseKnob = addKnob (138, { 292, 24, 40, 64 });
    addCaption (compressorReleaseKnob, "Release", { 281, 88, 60, 24 });
    compressorThresholdKnob = addKnob (139, { 348, 24, 40, 64 });
    addCaption (compressorThresholdKnob, "Threshold", { 338, 88, 60, 24 });
    compressorRatioKnob = addKnob (140, { 404, 24, 40, 64 });
    addCaption (compressorRatioKnob, "Ratio", { 395, 88, 60, 24 });
    for (auto* k : { compressorAttackKnob, compressorReleaseKnob, compressorThresholdKnob, compressorRatioKnob })
        grouped (compressorGroup, k);

    bandPassMidFreqKnob = addKnob (147, { 236, 24, 40, 64 });
    addCaption (bandPassMidFreqKnob, "MidFreq", { 226, 88, 60, 24 });
    bandPassMidGainKnob = addKnob (148, { 292, 24, 40, 64 });
    addCaption (bandPassMidGainKnob, "MidGain", { 282, 88, 60, 24 });
    bandPassMidQKnob = addKnob (149, { 348, 24, 40, 64 });
    addCaption (bandPassMidQKnob, "MidQ", { 338, 88, 60, 24 }, 14.0f);
    // The MidQ knob is in no group; updateInsertControls hides it together with its caption on
    // every call.
    grouped (eqGroup, bandPassMidFreqKnob);
    grouped (eqGroup, bandPassMidGainKnob);

    wahTypeCombo = addCombo (131, { 20, 92, 120, 20 });
    addItems (*wahTypeCombo, AuxTables::wahTypes);
    addCaption (wahTypeCombo, "WahWahType", { 20, 73, 96, 20 }, 15.0f, centredLeft);
    grouped (wahGroup, wahTypeCombo);

    wahCutoffKnob = addKnob (132, { 236, 24, 40, 64 });
    // The narrowest caption for its word: it takes the label's whole width.
    addCaption (wahCutoffKnob, "Frequency", { 228, 88, 55, 24 })->setBorderSize ({ 1, 0, 1, 0 });
    wahResonanceKnob = addKnob (133, { 292, 24, 40, 64 });
    addCaption (wahResonanceKnob, "Resonance", { 283, 88, 60, 24 }, 14.0f);
    wahSensitivityKnob = addKnob (134, { 348, 24, 40, 64 });
    addCaption (wahSensitivityKnob, "Attack", { 330, 88, 76, 24 });
    wahDecayKnob = addKnob (135, { 404, 24, 40, 64 });
    addCaption (wahDecayKnob, "Decay", { 394, 88, 60, 24 });
    wahThresholdKnob = addKnob (136, { 460, 24, 40, 64 });
    addCaption (wahThresholdKnob, "threshold", { 450, 88, 60, 24 });
    for (auto* k : { wahCutoffKnob, wahResonanceKnob, wahSensitivityKnob, wahDecayKnob, wahThresholdKnob })
        grouped (wahGroup, k);

    // The bit depth knob runs 0..12 instead of the 0..127 used elsewhere.
    reducerBitDepthKnob = addKnob (150, { 236, 24, 40, 64 }, 12);
    addCaption (reducerBitDepthKnob, "BitDepth", { 227, 88, 60, 24 }, 15.0f, centredLeft);
    reducerSampleRateKnob = addKnob (151, { 292, 24, 40, 64 });
    addCaption (reducerSampleRateKnob, "Sample Rate", { 268, 88, 92, 24 }, 14.0f);
    grouped (lofiGroup, reducerBitDepthKnob);
    grouped (lofiGroup, reducerSampleRateKnob);

    // EQ
    addHeading ("EQ", { 544, 8, 48, 30 }, headingOrange);
    eqLowFreqKnob = addKnob (123, { 548, 24, 40, 64 });
    addCaption (eqLowFreqKnob, "LowFreq", { 536, 92, 64, 16 });
    eqLowGainKnob = addKnob (124, { 604, 24, 40, 64 });
    addCaption (eqLowGainKnob, "LowGain", { 592, 92, 64, 16 });
    eqHighFreqKnob = addKnob (125, { 660, 24, 40, 64 });
    addCaption (eqHighFreqKnob, "HighFreq", { 648, 92, 64, 16 });
    eqHighGainKnob = addKnob (126, { 716, 24, 40, 64 });
    addCaption (eqHighGainKnob, "HighGain", { 704, 92, 64, 16 });

    // FX 2: reverb
    addHeading ("FX 2", { 16, 144, 60, 30 }, headingOrange);
    reverbTypeCombo = addCombo (153, { 20, 174, 120, 20 });
    addItems (*reverbTypeCombo, AuxTables::reverbTypes);
    reverbLevelKnob = addKnob (154, { 170, 160, 40, 64 });
    addCaption (reverbLevelKnob, "Post level", { 146, 228, 90, 16 }, 15.0f, centredTop);
    reverbTimeKnob = addKnob (158, { 234, 160, 40, 64 });
    addCaption (reverbTimeKnob, "Time", { 226, 228, 56, 16 }, 15.0f, centredTop);
    reverbPreDelayKnob = addKnob (156, { 290, 160, 40, 64 });
    addCaption (reverbPreDelayKnob, "PreDelay", { 278, 228, 64, 16 }, 15.0f, centredTop);

    // FX 3: chorus and delay
    addHeading ("FX 3", { 544, 144, 72, 30 }, headingOrange);
    fx3TypeCombo = addCombo (160, { 548, 174, 120, 20 });
    addItems (*fx3TypeCombo, AuxTables::fx3Types);
    setupToggle (fx3TempoSyncToggle, {}, { 594, 194 });
    // Uses the same pattern as the post level caption: the label is set directly and its empty
    // layout entry is removed.
    tempoSyncLabel = addCaption (&fx3TempoSyncToggle, "TempoSync", {}, 15.0f, centredTop);
    tempoSyncLabel->setBounds (569, 228, 90, 16);
    layout.pop_back();
    fx3LevelKnob = addKnob (162, { 698, 160, 40, 64 });
    addCaption (fx3LevelKnob, "Post level", { 674, 228, 90, 16 }, 15.0f, centredTop);
    // Parameter 163 is the free speed. While tempo sync is on, this knob is hidden and
    // fx3SyncCombo posts the same parameter with a note index instead.
    setupKnob (fx3SpeedKnob, 163, 127, { 762, 160, 40, 64 });
    fx3SpeedLabel = addCaption (&fx3SpeedKnob, "Speed", { 755, 228, 56, 16 }, 15.0f, centredTop);
    // Passing -1 keeps the sync list out of comboForParam; comboBoxChanged checks for it first.
    setupCombo (fx3SyncCombo, -1, { 759, 208, 48, 20 });
    fx3FeedbackKnob = addKnob (164, { 818, 160, 40, 64 });
    addCaption (fx3FeedbackKnob, "Feedback", { 796, 228, 86, 16 }, 15.0f, centredTop);
    fx3DepthKnob = addKnob (161, { 874, 160, 40, 64 });
    fx3DepthLabel = addCaption (fx3DepthKnob, "Depth", { 866, 228, 56, 16 }, 15.0f, centredTop);

    // Patch volume
    patchVolumeKnob = addKnob (166, { 170, 290, 40, 64 });
    addCaption (patchVolumeKnob, "Patch volume", { 146, 358, 90, 16 }, 15.0f, centredTop);

    // Audio routing (GLOBAL setting 24)
    addHeading ("AUDIO  ROUTING", { 544, 280, 156, 30 }, headingOrange);
    const char* const routingCaptions[4] = { "Aux In->Engine", "Aux In->Output", "Aux In->Computer", "Computer->Output" };
    for (int k = 0; k < 4; ++k)
    {
        // Toggle k sits at x = 575 + 112 * k, so the fourth toggle is at 911. Its caption starts
        // 28 pixels further left.
        routingToggles[(size_t) k] = addToggle ({}, { 575 + 112 * k, 320 });
        addCaption (routingToggles[(size_t) k], routingCaptions[k], { 547 + 112 * k, 354, 110, 20 });
    }

    // Arpeggiator, tempo and clock
    addHeading ("ARPEGGIATOR", { 16, 412, 136, 30 }, darkText);
    arpBankCombo = addCombo (170, { 24, 472, 68, 20 });
    arpBankCombo->addItem ("A", 1);
    arpBankCombo->addItem ("B", 2);
    addCaption (arpBankCombo, "Bank", { 28, 496, 60, 20 });
    arpPatternCombo = addCombo (171, { 108, 472, 110, 20 });
    addCaption (arpPatternCombo, "Pattern", { 124, 496, 60, 20 }, 15.0f, juce::Justification::centredRight);
    arpEnableToggle = addToggle ("Enable", { 238, 466 });
    arpLatchToggle = addToggle ("Latch", { 294, 466 });
    arpSyncToggle = addToggle ("Sync", { 350, 466 });
    arpBiPolarToggle = addToggle ("BiPolar", { 406, 466 });
    arpModeCombo = addCombo (172, { 470, 472, 96, 20 });
    arpModeCombo->addItem (juce::translate ("Standard"), 1);
    arpModeCombo->addItem (juce::translate ("Phrase"), 2);
    addCaption (arpModeCombo, "Mode", { 472, 496, 92, 20 });
    arpRootNoteCombo = addCombo (177, { 584, 472, 96, 20 });
    addCaption (arpRootNoteCombo, "Root Note", { 590, 496, 88, 20 });
    arpNoteOrderCombo = addCombo (173, { 699, 472, 96, 20 });
    addItems (*arpNoteOrderCombo, AuxTables::arpNoteOrders);
    addCaption (arpNoteOrderCombo, "Note Order", { 703, 496, 88, 20 });
    arpOctaveKnob = addKnob (174, { 819, 428, 40, 64 }, 3);
    addCaption (arpOctaveKnob, "Octave", { 810, 496, 59, 20 });
    setupToggle (clockToggle, {}, { 883, 466 });
    addCaption (&clockToggle, "Clock \nSTART/STOP", { 859, 500, 88, 30 });
    // The tempo knob stays out of sliderForParam and posts global setting 11. The next line
    // narrows its range from 0..240 to 40..240.
    setupKnob (tempoKnob, -1, 240, { 946, 428, 40, 64 });
    tempoKnob.setRangeAndLimits (40.0, 240.0, 1.0);
    addCaption (&tempoKnob, "Tempo", { 937, 496, 59, 20 });

    // Start: every insert group hidden, the level knob disabled. The FX 2 and
    // FX 3 lists have no choice yet, so their knobs stay enabled until a patch.
    insertTypeCombo->setSelectedItemIndex (0, juce::dontSendNotification);
    // With no recall flags, refresh only sets visibility and enabled states; no value is posted or
    // stored.
    refresh (0);
    fx3TypeCombo->setSelectedItemIndex (0, juce::dontSendNotification);
    reverbTypeCombo->setSelectedItemIndex (0, juce::dontSendNotification);

    // setSize runs resized, which applies every bounds recorded in layout up to this point.
    setSize (1018, 550);

    for (auto* combo : { insertTypeCombo, distortionTypeCombo, wahTypeCombo, reverbTypeCombo, fx3TypeCombo, arpBankCombo,
                         arpPatternCombo, arpModeCombo, arpRootNoteCombo, arpNoteOrderCombo })
    {
        // A fully transparent background lets the painted page show through each list.
        combo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
        combo->setColour (juce::ComboBox::textColourId, juce::Colour (listOrange));
        combo->setColour (juce::ComboBox::outlineColourId, juce::Colour (lightFrameGrey));
        combo->setColour (juce::ComboBox::arrowColourId, juce::Colour (lightFrameGrey));
    }

    arpModeCombo->setSelectedId (1, juce::dontSendNotification);
    // Item id is note + 1 for notes 0..127, so id 61 below selects note 60.
    for (int note = 0; note < 128; ++note)
        arpRootNoteCombo->addItem (rootNoteName (note), note + 1);
    arpRootNoteCombo->setSelectedId (61, juce::dontSendNotification);
    // The root note list appears only in phrase mode, which updateArpModeControls switches to.
    arpRootNoteCombo->setVisible (false);

    for (auto* toggle : { arpEnableToggle, arpLatchToggle, arpSyncToggle, arpBiPolarToggle, &fx3TempoSyncToggle })
        toggle->setLookAndFeel (&toggleLookAndFeel);
    arpBankCombo->setSelectedId (1, juce::dontSendNotification);
    // Fills the pattern list 1..128 and selects pattern 1 without posting it.
    fillPatternList();
    tempoKnob.setValue (120.0, juce::dontSendNotification);

    // The sync list uses item ids from 1. syncNoteRestore below is therefore an id; its index,
    // which is the value posted, is one less.
    addItems (fx3SyncCombo, AuxTables::noteValues);
    fx3SyncCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    fx3SyncCombo.setColour (juce::ComboBox::textColourId, juce::Colour (textGrey));
    fx3SyncCombo.setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xE0FF9700));
    fx3SyncCombo.setVisible (false);

    // These are the values switchFx3TempoSync restores: free speed 64, and sync note id 8, which
    // is index 7.
    freeSpeedRestore = 64;
    syncNoteRestore = 8;

    auto& memory = effectTypeMemory;
    // Each distortion type and each wah type starts from the same row of values. Reverb and FX 3
    // types instead start from their own rows in AuxTables, taken in member order.
    memory.eqLevel = memory.compressorLevel = memory.lofiLevel = 127;
    memory.distortion.fill ({ 127, 64, 64, 64, 64 });
    memory.wah.fill ({ 127, 64, 64, 0, 0, 0 });
    for (size_t r = 0; r < memory.reverb.size(); ++r)
    {
        const auto* v = AuxTables::reverbStart[r];
        memory.reverb[r] = { v[0], v[1], v[2] };
    }
    for (size_t f = 0; f < memory.fx3.size(); ++f)
    {
        const auto* v = AuxTables::fx3Start[f];
        memory.fx3[f] = { v[0], v[1], v[2], v[3], v[4] };
    }

    for (auto* toggle : routingToggles)
        toggle->setLookAndFeel (&toggleLookAndFeel);
    clockToggle.setLookAndFeel (&toggleLookAndFeel);
    // By default toggles 1 to 3 are on and toggle 0 is off, so getAudioRouting returns 22.
    for (int k = 0; k < 4; ++k)
        routingToggles[(size_t) k]->setToggleState (k != 0, juce::dontSendNotification);
    clockToggle.setToggleState (true, juce::dontSendNotification);
}

InsertEffect::~InsertEffect()
{
    // The children go in the order they were made, before the look they use.
    for (auto& child : children)
        child.reset();
    // Once every pointer has been reset in order, clearing only drops the empty slots.
    children.clear();
}

// Adding, removing or resizing any member or array of EffectTypeMemory changes this total and
// stops the build until the count is updated.
static_assert (sizeof (EffectTypeMemory) == 147, "the memory is 147 byte values without padding");

//==============================================================================
void InsertEffect::paint (juce::Graphics& g)
{
    // Draws a one pixel rounded outline. The half-pixel offsets of the areas below put that line
    // on pixel centres.
    const auto outline = [&g] (juce::uint32 colour, juce::Rectangle<float> area, float corner) {
        g.setColour (juce::Colour (colour));
        g.drawRoundedRectangle (area, corner, 1.0f);
    };

    for (auto area : { juce::Rectangle<float> (8.5f, 8.5f, 518.0f, 126.0f), { 536.5f, 8.5f, 471.0f, 126.0f }, { 8.5f, 144.5f, 518.0f, 126.0f }, { 536.5f, 144.5f, 471.0f, 126.0f } })
        outline (frameGrey, area, 6.0f);

    // The orange frames surround the three post level knobs, of FX 1, FX 2 and FX 3.
    for (auto area : { juce::Rectangle<float> (158.5f, 22.5f, 63.0f, 92.0f), { 158.5f, 160.5f, 63.0f, 92.0f }, { 686.5f, 160.5f, 63.0f, 92.0f } })
        outline (0xD0EE7A00, area, 5.0f);

    for (auto area : { juce::Rectangle<float> (8.5f, 412.5f, 1000.0f, 129.0f), { 8.5f, 280.5f, 518.0f, 122.0f }, { 536.5f, 280.5f, 471.0f, 122.0f } })
        outline (frameGrey, area, 6.0f);
}

void InsertEffect::resized()
{
    // Bounds are fixed pixel positions and do not scale with the page size.
    for (auto& [component, bounds] : layout)
        component->setBounds (bounds);
}

//==============================================================================
juce::Slider* InsertEffect::getSliderForParam (int parameter) const
{
    // Returns null for an out-of-range parameter and for a parameter that no knob registered.
    return juce::isPositiveAndBelow (parameter, numPatchParameters) ? sliderForParam[(size_t) parameter] : nullptr;
}

juce::ComboBox* InsertEffect::getComboForParam (int parameter) const
{
    return juce::isPositiveAndBelow (parameter, numPatchParameters) ? comboForParam[(size_t) parameter] : nullptr;
}

// The arpeggiator toggles are in neither lookup map. Parameter 175 yields both the BiPolar and
// Sync toggles because each stands for one bit of it.
void InsertEffect::addExtraControlsForParam (int parameter, juce::Array<juce::Button*>& list) const
{
    if (parameter == 168)
        list.add (arpEnableToggle);
    else if (parameter == 175)
        list.addArray ({ static_cast<juce::Button*> (arpBiPolarToggle), static_cast<juce::Button*> (arpSyncToggle) });
    else if (parameter == 176)
        list.add (arpLatchToggle);
}

// A linear search that returns the first caption registered for the control, or null if there is
// none.
juce::Label* InsertEffect::getCaptionFor (const juce::Component* control) const
{
    for (auto& [owner, label] : captions)
        if (owner == control)
            return label;
    return nullptr;
}

//==============================================================================
void InsertEffect::postPatchParam (int parameter, int value, int bitMask)
{
    postCustomMessage (messageTarget, MsgSetPatchParam, parameter, value, bitMask);
}

EffectTypeMemory::Distortion* InsertEffect::selectedDistortion()
{
    // Returns null when no item is selected (index -1) or when the index is beyond the memory
    // array. The three accessors below follow the same rule.
    const int d = distortionTypeCombo->getSelectedItemIndex();
    return juce::isPositiveAndBelow (d, (int) effectTypeMemory.distortion.size()) ? &effectTypeMemory.distortion[(size_t) d] : nullptr;
}

EffectTypeMemory::Wah* InsertEffect::selectedWah()
{
    const int w = wahTypeCombo->getSelectedItemIndex();
    return juce::isPositiveAndBelow (w, (int) effectTypeMemory.wah.size()) ? &effectTypeMemory.wah[(size_t) w] : nullptr;
}

EffectTypeMemory::Reverb* InsertEffect::selectedReverb()
{
    const int r = reverbTypeCombo->getSelectedItemIndex();
    return juce::isPositiveAndBelow (r, (int) effectTypeMemory.reverb.size()) ? &effectTypeMemory.reverb[(size_t) r] : nullptr;
}

EffectTypeMemory::Fx3* InsertEffect::selectedFx3()
{
    const int f = fx3TypeCombo->getSelectedItemIndex();
    return juce::isPositiveAndBelow (f, (int) effectTypeMemory.fx3.size()) ? &effectTypeMemory.fx3[(size_t) f] : nullptr;
}

// Distortion and wah keep one level for each of their subtypes, while EQ, compressor and lofi keep
// a single level each. Off, or no selection, returns null.
std::uint8_t* InsertEffect::selectedInsertLevel()
{
    switch (insertTypeCombo->getSelectedItemIndex())
    {
        case insertEq: return &effectTypeMemory.eqLevel;
        case insertCompressor: return &effectTypeMemory.compressorLevel;
        case insertLofi: return &effectTypeMemory.lofiLevel;
        case insertDistortion:
            if (auto* d = selectedDistortion()) return &d->level;
            break;
        case insertWah:
            if (auto* w = selectedWah()) return &w->level;
            break;
        default: break;
    }
    return nullptr;
}

//==============================================================================
void InsertEffect::sliderValueChanged (juce::Slider* slider)
{
    const int value = juce::roundToInt (slider->getValue());

    // The tempo knob bypasses the parameter lookup and posts global setting 11.
    if (slider == &tempoKnob)
    {
        postCustomMessage (messageTarget, MsgSetGlobalParam, 11, value);
        return;
    }

    // A linear search over sliderForParam. Knobs that no parameter registered yield -1 and are
    // ignored.
    const int parameter = [this, slider] {
        for (int p = 0; p < numPatchParameters; ++p)
            if (sliderForParam[(size_t) p] == slider)
                return p;
        return -1;
    }();

    if (parameter < 0)
        return;

    // The value is posted before it is stored. Parameters with no case below, such as the fixed EQ
    // knobs, the reducer knobs or patch volume, are posted but not remembered.
    postPatchParam (parameter, value);

    // Remember the value for the effect type chosen now.
    const auto v = asByte (value);
    // The member pointer lets one lambda write any byte field. A null element, meaning no type is
    // selected, skips the store.
    auto storeInto = [v] (auto* element, auto member) {
        if (element != nullptr)
            element->*member = v;
    };

    using M = EffectTypeMemory;
    switch (parameter)
    {
        // The post level is stored under whichever insert type, and for distortion or wah
        // whichever subtype, is selected now.
        case 167:
            if (auto* level = selectedInsertLevel()) *level = v;
            break;
        case 143: storeInto (selectedDistortion(), &M::Distortion::depth); break;
        case 146: storeInto (selectedDistortion(), &M::Distortion::highCutoff); break;
        case 144: storeInto (selectedDistortion(), &M::Distortion::preGain); break;
        case 145: storeInto (selectedDistortion(), &M::Distortion::postGain); break;
        case 132: storeInto (selectedWah(), &M::Wah::cutoff); break;
        case 133: storeInto (selectedWah(), &M::Wah::resonance); break;
        case 134: storeInto (selectedWah(), &M::Wah::sensitivity); break;
        case 135: storeInto (selectedWah(), &M::Wah::decay); break;
        case 136: storeInto (selectedWah(), &M::Wah::threshold); break;
        case 154: storeInto (selectedReverb(), &M::Reverb::level); break;
        case 158: storeInto (selectedReverb(), &M::Reverb::time); break;
        case 156: storeInto (selectedReverb(), &M::Reverb::preDelay); break;
        case 162: storeInto (selectedFx3(), &M::Fx3::level); break;
        // Only the free speed is stored here. While synced, the sync list stores the note index
        // instead, because it posts 163 itself.
        case 163: storeInto (selectedFx3(), &M::Fx3::speedOrNote); break;
        case 164: storeInto (selectedFx3(), &M::Fx3::feedback); break;
        case 161: storeInto (selectedFx3(), &M::Fx3::depth); break;
        default: break;
    }
}

void InsertEffect::comboBoxChanged (juce::ComboBox* combo)
{
    // A list that was cleared has no value to send.
    const int id = combo->getSelectedId();
    const int index = combo->getSelectedItemIndex();
    // Nothing is selected when the id is 0 or the index is -1.
    if (id <= 0 || index < 0)
        return;

    if (combo == &fx3SyncCombo)
    {
        // The posted value is the note index, because item ids start at 1. For example, id 8 posts
        // 7.
        postPatchParam (163, id - 1);
        if (auto* f = selectedFx3())
            f->speedOrNote = asByte (index);
        return;
    }

    int parameter = -1;
    // A linear search of comboForParam. Lists that no parameter registered are ignored.
    for (int p = 0; p < numPatchParameters && parameter < 0; ++p)
        if (comboForParam[(size_t) p] == combo)
            parameter = p;

    if (parameter < 0)
        return;

    // The wah type list sends its item index and the others send id - 1. Both are zero-based, so
    // selecting the third item sends 2.
    postPatchParam (parameter, combo == wahTypeCombo ? index : id - 1);

    // Recall flags: 4 is the insert effect, 1 is reverb, 2 is FX 3 and 8 stores every memory. Each
    // type list recalls only its own section.
    if (combo == insertTypeCombo)
        refresh (4);
    else if (combo == reverbTypeCombo)
        refresh (1);
    else if (combo == fx3TypeCombo)
        refresh (2);
    else if (combo == distortionTypeCombo)
        recallDistortionMemory();
    else if (combo == wahTypeCombo)
        recallWahMemory();
    else if (combo == arpBankCombo)
        fillPatternList();
    else if (combo == arpModeCombo)
        updateArpModeControls();
}

void InsertEffect::buttonClicked (juce::Button* button)
{
    const bool on = button->getToggleState();

    if (button == arpEnableToggle)
        postPatchParam (168, on ? 127 : 0);
    else if (button == arpLatchToggle)
        postPatchParam (176, on ? 127 : 0);
    else if (button == arpSyncToggle)
    {
        // Only the sync bit of parameter 175 changes. While sync is on, the tempo knob is
        // disabled.
        postPatchParam (175, on ? 1 : 0, arpSyncBit);
        tempoKnob.setEnabled (! on);
    }
    else if (button == arpBiPolarToggle)
        postPatchParam (175, on ? 1 : 0, biPolarBit);
    else if (button == &clockToggle)
        postCustomMessage (messageTarget, MsgClockStartStop, 20, on ? 2 : 0);
    else if (button == &fx3TempoSyncToggle)
        switchFx3TempoSync (on);
    else if (std::find (routingToggles.begin(), routingToggles.end(), button) != routingToggles.end())
        sendAudioRouting();
}

void InsertEffect::fillPatternList()
{
    arpPatternCombo->clear (juce::dontSendNotification);
    // The list holds the same 128 numbers whatever bank is selected. The selection goes back to
    // pattern 1 silently, so changing the bank posts no pattern.
    for (int n = 1; n <= 128; ++n)
        arpPatternCombo->addItem (juce::String (n), n);
    arpPatternCombo->setSelectedId (1, juce::dontSendNotification);
}

void InsertEffect::sendAudioRouting()
{
    // The routing is sent as global setting 24.
    postCustomMessage (messageTarget, MsgSetGlobalParam, 24, getAudioRouting());
}

void InsertEffect::switchFx3TempoSync (bool on)
{
    auto* element = selectedFx3();
    // This is read before anything changes, because the delay case decides which knobs show and
    // which knobs receive the restored values.
    const bool delay = isDelayType (fx3TypeCombo->getSelectedItemIndex());

    if (element != nullptr)
        element->tempoSync = on ? 1 : 0;

    // Each control is first moved silently, so that its own listener always
    // posts the start value even when the control showed it already.
    if (on)
    {
        fx3SyncCombo.setVisible (true);
        fx3SpeedKnob.setVisible (false);
        // Clearing the selection first makes the next call a real change, so the list's listener
        // posts 163 as syncNoteRestore - 1 and stores it, even if id 8 was already selected.
        fx3SyncCombo.setSelectedId (0, juce::dontSendNotification);
        fx3SyncCombo.setSelectedId (syncNoteRestore, juce::sendNotificationAsync);
        if (element != nullptr)
            element->speedOrNote = (std::uint8_t) (syncNoteRestore - 1);
        fx3SpeedLabel->setText (juce::translate ("Beat"), juce::dontSendNotification);
        // A synced delay hides its right time knob, because one note value covers both sides.
        showWithCaption (fx3DepthKnob, ! delay);
    }
    else
    {
        showWithCaption (fx3DepthKnob, true);
        fx3SyncCombo.setVisible (false);
        fx3SpeedKnob.setVisible (true);
        fx3SpeedKnob.setValue (50.0, juce::dontSendNotification);
        // Because 50 differs from the restore value 64, the second setValue always counts as a
        // change and notifies.
        fx3SpeedKnob.setValue (freeSpeedRestore, juce::sendNotificationAsync);
        if (element != nullptr)
            element->speedOrNote = (std::uint8_t) freeSpeedRestore;

        if (delay)
        {
            fx3DepthKnob->setValue (50.0, juce::dontSendNotification);
            // For a delay the depth knob is the right time, so it gets the same free value as the
            // left time.
            fx3DepthKnob->setValue (freeSpeedRestore, juce::sendNotificationAsync);
            if (element != nullptr)
                element->depth = (std::uint8_t) freeSpeedRestore;
        }

        fx3SpeedLabel->setText (juce::translate (delay ? "Time L" : "Speed"), juce::dontSendNotification);
    }

    // This message is posted after every switch, whether sync was turned on or off.
    postCustomMessage (messageTarget, MsgRateSyncFlags, 0, 1);
}

//==============================================================================
void InsertEffect::refresh (int recallFlags)
{
    updateInsertControls();

    const int t = insertTypeCombo->getSelectedItemIndex();
    // Recall runs only for a chosen type (not off) when flag 4 is set.
    if (t > insertOff && (recallFlags & 4) != 0)
    {
        // Distortion and wah recall their whole knob set, post level included, through the knobs'
        // listeners. The other types only have a level, which is set and posted directly.
        if (t == insertDistortion)
            recallDistortionMemory();
        else if (t == insertWah)
            recallWahMemory();
        else if (auto* level = selectedInsertLevel())
        {
            // Sent even when the knob shows it already.
            insertLevelKnob->setValue (*level, juce::dontSendNotification);
            postPatchParam (167, *level);
        }
    }

    // Enabling depends only on whether a reverb is chosen; recall additionally needs flag 1.
    updateReverbEnablement();

    // Index 0 disables the reverb knobs and recalls nothing for them.
    if (reverbTypeCombo->getSelectedItemIndex() > 0 && (recallFlags & 1) != 0)
    {
        if (auto* r = selectedReverb())
        {
            // A copy is read so that the recalled values are the ones at entry, even if a listener
            // writes the element in the meantime.
            const auto remembered = *r;
            recallKnob (*reverbLevelKnob, remembered.level);
            recallKnob (*reverbTimeKnob, remembered.time);
            recallKnob (*reverbPreDelayKnob, remembered.preDelay);
        }
    }

    updateFx3Captions();

    if (fx3TypeCombo->getSelectedItemIndex() > 0 && (recallFlags & 2) != 0)
        recallFx3Memory();

    // Flag 8 takes the knobs' current values as the remembered settings of the selected types.
    if ((recallFlags & 8) != 0)
        storeAllMemories();
}

void InsertEffect::recallKnob (juce::Slider& knob, int value)
{
    // The knob's own listener posts the value and stores it back later.
    if (juce::roundToInt (knob.getValue()) != value)
        knob.setValue (value, juce::sendNotificationAsync);
}

void InsertEffect::recallDistortionMemory()
{
    if (auto* d = selectedDistortion())
    {
        const auto remembered = *d;
        // The shared post level knob is recalled together with the distortion knobs, because each
        // distortion subtype has its own level.
        recallKnob (*insertLevelKnob, remembered.level);
        recallKnob (*distortionDepthKnob, remembered.depth);
        recallKnob (*distortionHighCutoffKnob, remembered.highCutoff);
        recallKnob (*distortionPreGainKnob, remembered.preGain);
        recallKnob (*distortionPostGainKnob, remembered.postGain);
    }
}

void InsertEffect::recallWahMemory()
{
    if (auto* w = selectedWah())
    {
        const auto remembered = *w;
        recallKnob (*insertLevelKnob, remembered.level);
        recallKnob (*wahCutoffKnob, remembered.cutoff);
        recallKnob (*wahResonanceKnob, remembered.resonance);
        recallKnob (*wahSensitivityKnob, remembered.sensitivity);
        recallKnob (*wahDecayKnob, remembered.decay);
        recallKnob (*wahThresholdKnob, remembered.threshold);
    }
}

void InsertEffect::recallFx3Memory()
{
    auto* f = selectedFx3();
    if (f == nullptr)
        return;

    // Switching TempoSync runs its click behaviour at once, which rewrites
    // the element's speed (and, for a delay, its depth).
    const bool sync = f->tempoSync != 0;
    // A synchronous notification runs buttonClicked, and then switchFx3TempoSync, before the lines
    // below read the element again.
    if (sync != fx3TempoSyncToggle.getToggleState())
        fx3TempoSyncToggle.setToggleState (sync, juce::sendNotificationSync);

    recallKnob (*fx3LevelKnob, f->level);

    if (sync)
    {
        // The element can hold a free speed next to the sync flag (parameter 36
        // changes only the flag); that is no note value, so "1/4" stands in.
        if (f->speedOrNote >= AuxTables::numNoteValues)
            f->speedOrNote = (std::uint8_t) (syncNoteRestore - 1);

        // An async selection lets the sync list's listener post 163 and store the index later.
        if (f->speedOrNote != fx3SyncCombo.getSelectedItemIndex())
            fx3SyncCombo.setSelectedItemIndex (f->speedOrNote, juce::sendNotificationAsync);
    }
    else
    {
        // While unsynced, the element holds a free speed, which the speed knob shows.
        recallKnob (fx3SpeedKnob, f->speedOrNote);
    }

    recallKnob (*fx3FeedbackKnob, f->feedback);
    recallKnob (*fx3DepthKnob, f->depth);
}

void InsertEffect::storeAllMemories()
{
    // Every store writes what the controls show now, clamped by asByte. Sections with no selected
    // type are skipped.
    if (auto* level = selectedInsertLevel())
        *level = asByte (insertLevelKnob->getValue());

    if (auto* d = selectedDistortion())
    {
        d->depth = asByte (distortionDepthKnob->getValue());
        d->highCutoff = asByte (distortionHighCutoffKnob->getValue());
        d->preGain = asByte (distortionPreGainKnob->getValue());
        d->postGain = asByte (distortionPostGainKnob->getValue());
    }

    if (auto* w = selectedWah())
    {
        w->cutoff = asByte (wahCutoffKnob->getValue());
        w->resonance = asByte (wahResonanceKnob->getValue());
        w->sensitivity = asByte (wahSensitivityKnob->getValue());
        w->decay = asByte (wahDecayKnob->getValue());
        w->threshold = asByte (wahThresholdKnob->getValue());
    }

    if (auto* r = selectedReverb())
    {
        r->level = asByte (reverbLevelKnob->getValue());
        r->time = asByte (reverbTimeKnob->getValue());
        r->preDelay = asByte (reverbPreDelayKnob->getValue());
    }

    if (auto* f = selectedFx3())
    {
        const bool sync = fx3TempoSyncToggle.getToggleState();
        f->tempoSync = sync ? 1 : 0;
        f->level = asByte (fx3LevelKnob->getValue());
        // While synced this stores the note index, and otherwise the free speed, through
        // getFx3SpeedValue.
        f->speedOrNote = asByte (getFx3SpeedValue());
        f->feedback = asByte (fx3FeedbackKnob->getValue());
        f->depth = asByte (fx3DepthKnob->getValue());
    }
}

//==============================================================================
void InsertEffect::showWithCaption (juce::Component* control, bool visible)
{
    control->setVisible (visible);
    // A control without a registered caption changes alone.
    if (auto* caption = getCaptionFor (control))
        caption->setVisible (visible);
}

void InsertEffect::enableWithCaption (juce::Component* control, bool enabled)
{
    control->setEnabled (enabled);
    if (auto* caption = getCaptionFor (control))
        caption->setEnabled (enabled);
}

void InsertEffect::updateInsertControls()
{
    const int t = insertTypeCombo->getSelectedItemIndex();

    // Only the group whose index equals the selected type is shown. Index 0 and index -1 match no
    // filled group, so every group is hidden.
    for (int type = 0; type < (int) insertGroups.size(); ++type)
        for (auto* component : insertGroups[(size_t) type])
            component->setVisible (type == t);

    // This runs after the group loop, so the MidQ knob stays hidden whatever type is shown.
    showWithCaption (bandPassMidQKnob, false);

    // The wah and distortion lists share a place; the wah list lies on top.
    wahTypeCombo->toFront (t == insertWah);
    // Off disables the post level knob; any other index, including -1, enables it.
    enableWithCaption (insertLevelKnob, t != insertOff);
}

void InsertEffect::updateReverbEnablement()
{
    // Only index 0 disables the reverb knobs; no selection (-1) leaves them enabled.
    const bool enabled = reverbTypeCombo->getSelectedItemIndex() != 0;
    for (auto* knob : { reverbLevelKnob, reverbTimeKnob, reverbPreDelayKnob })
        enableWithCaption (knob, enabled);
}

void InsertEffect::updateFx3Captions()
{
    const int a = fx3TypeCombo->getSelectedItemIndex();
    const bool sync = fx3TempoSyncToggle.getToggleState();
    // Only index 0 disables the FX 3 controls; -1 leaves them enabled.
    const bool enabled = a != 0;

    for (auto* knob : { fx3LevelKnob, &fx3SpeedKnob, fx3FeedbackKnob, fx3DepthKnob })
        enableWithCaption (knob, enabled);
    fx3SyncCombo.setEnabled (enabled);
    enableWithCaption (&fx3TempoSyncToggle, enabled);

    // Exactly one speed control shows at a time: the note list while synced, the knob otherwise.
    fx3SyncCombo.setVisible (sync);
    fx3SpeedKnob.setVisible (! sync);

    if (! isDelayType (a))
    {
        showWithCaption (fx3DepthKnob, true);
        fx3SpeedLabel->setText (juce::translate (sync ? "Beat" : "Speed"), juce::dontSendNotification);
        fx3DepthLabel->setText (juce::translate ("Depth"), juce::dontSendNotification);
    }
    else
    {
        // A delay's speed and depth knobs are its left and right times; one
        // note value stands for both while synced.
        showWithCaption (fx3DepthKnob, ! sync);
        fx3SpeedLabel->setText (juce::translate (sync ? "Beat" : "Time L"), juce::dontSendNotification);
        fx3DepthLabel->setText (juce::translate ("Time R"), juce::dontSendNotification);
    }
}

void InsertEffect::updateArpModeControls()
{
    const int mode = arpModeCombo->getSelectedId();
    // Any id other than Standard (1) or Phrase (2), including no selection, leaves the controls as
    // they are.
    if (mode != 1 && mode != 2)
        return;

    // Phrase mode shows the root note list and hides the note order list and the BiPolar toggle.
    // Standard mode does the reverse.
    const bool phrase = mode == 2;
    showWithCaption (arpRootNoteCombo, phrase);
    showWithCaption (arpNoteOrderCombo, ! phrase);
    arpBiPolarToggle->setVisible (! phrase);
    showWithCaption (arpOctaveKnob, true);
}

//==============================================================================
void InsertEffect::setFx3SpeedValue (int value)
{
    // Updates the display silently, with no post and no memory write. The value is read as a note
    // index while synced and as a free speed otherwise.
    if (fx3TempoSyncToggle.getToggleState())
    {
        // An index of -1, or one at or above numNoteValues, falls back to index 7.
        if (! juce::isPositiveAndBelow (value, AuxTables::numNoteValues))
            value = syncNoteRestore - 1;
        fx3SyncCombo.setSelectedItemIndex (value, juce::dontSendNotification);
    }
    else
    {
        fx3SpeedKnob.setValue (value, juce::dontSendNotification);
    }
}

void InsertEffect::setFx3TempoSyncFromFlags (int rateFlags)
{
    // Bit 0x40 of the rate flags is the FX 3 tempo sync state. The toggle changes silently, so
    // switchFx3TempoSync does not run.
    fx3TempoSyncToggle.setToggleState ((rateFlags & 0x40) != 0, juce::dontSendNotification);
    // This keeps the selected FX 3 type's remembered flag matching the toggle.
    if (auto* f = selectedFx3())
        f->tempoSync = fx3TempoSyncToggle.getToggleState() ? 1 : 0;
}

int InsertEffect::getFx3TempoSyncBit() const
{
    // The inverse of setFx3TempoSyncFromFlags: only bit 0x40 is produced.
    return fx3TempoSyncToggle.getToggleState() ? 0x40 : 0;
}

int InsertEffect::getFx3SpeedValue() const
{
    if (fx3TempoSyncToggle.getToggleState())
    {
        // With no note chosen yet the value stands for "1/4", never for -1.
        const int index = fx3SyncCombo.getSelectedItemIndex();
        return index >= 0 ? index : syncNoteRestore - 1;
    }

    return juce::roundToInt (fx3SpeedKnob.getValue());
}

void InsertEffect::setTempo (int bpm)
{
    // Notifying synchronously makes sliderValueChanged post global setting 11 before this returns,
    // but only when the value actually changes.
    tempoKnob.setValue (bpm, juce::sendNotificationSync);
}

int InsertEffect::getTempo() const
{
    return juce::roundToInt (tempoKnob.getValue());
}

bool InsertEffect::getClockStartStop() const
{
    return clockToggle.getToggleState();
}

void InsertEffect::setClockStartStop (bool on, juce::NotificationType notification)
{
    // With a notifying type, a change runs buttonClicked and posts the clock message.
    clockToggle.setToggleState (on, notification);
}

int InsertEffect::getAudioRouting() const
{
    // The toggles are ORed with routingBits. For example, only the fourth toggle on gives 0x10,
    // which is 16.
    int bits = 0;
    for (int k = 0; k < 4; ++k)
        if (routingToggles[(size_t) k]->getToggleState())
            bits |= routingBits[k];
    return bits;
}

void InsertEffect::setAudioRouting (int bits, bool notify)
{
    // The first three toggles change silently, so no partial routing word is posted.
    for (int k = 0; k < 3; ++k)
        routingToggles[(size_t) k]->setToggleState ((bits & routingBits[k]) != 0, juce::dontSendNotification);

    // Only the last toggle may notify. buttonClicked then sends one routing word with all four
    // states already set. If the fourth bit does not change, nothing is posted.
    routingToggles[3]->setToggleState ((bits & routingBits[3]) != 0,
                                       notify ? juce::sendNotificationSync : juce::dontSendNotification);
}
