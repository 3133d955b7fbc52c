#pragma once

#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/** The knob values last used with each effect type in this run, so that going
    back to a type brings back the sound it had. Every value is 0..127. */
struct EffectTypeMemory
{
    struct Distortion
    {
        std::uint8_t level, depth, highCutoff, preGain, postGain;
    };
    struct Wah
    {
        std::uint8_t level, cutoff, resonance, sensitivity, decay, threshold;
    };
    struct Reverb
    {
        std::uint8_t level, time, preDelay;
    };
    /** speedOrNote is the speed knob's value, or the note-value index while tempoSync is 1. */
    struct Fx3
    {
        std::uint8_t tempoSync, level, speedOrNote, feedback, depth;
    };

    std::uint8_t eqLevel;
    std::array<Distortion, 3> distortion;
    std::uint8_t compressorLevel;
    std::array<Wah, 2> wah;
    std::uint8_t lofiLevel;
    std::array<Reverb, 9> reverb;
    std::array<Fx3, 18> fx3;
};

/** The "AUX" page: insert effect, reverb, chorus/delay, EQ, arpeggiator, tempo and
    audio routing. It also holds three instrument-wide settings: the tempo, the
    clock start/stop switch and the audio-routing bits.

    Every edit is posted to the main component as a CCustomMessage. Choosing an
    effect type recalls the knob values last used with that type; loading a
    patch never recalls, it stores the patch's values as the new memory. */
class InsertEffect : public juce::Component,
                     public juce::Slider::Listener,
                     public juce::ComboBox::Listener,
                     public juce::Button::Listener
{
private:
    // Declared first: the look outlives the children, and the children exist
    // before the public references below are bound to them.
    juce::userLookAndFeel_toggleButton2 toggleLookAndFeel;
    std::vector<std::unique_ptr<juce::Component>> children;

public:
    /** The target receives every message of the page; it must outlive the page. */
    explicit InsertEffect (juce::MessageListener* target);
    ~InsertEffect() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    // Lookups for the main component's control tables; null or nothing for a
    // parameter that this page does not edit.
    juce::Slider* getSliderForParam (int parameter) const;
    juce::ComboBox* getComboForParam (int parameter) const;
    /** 168 the Enable toggle; 175 BiPolar then Sync (entry j is the toggle of
        bit 1 << j); 176 the Latch toggle. */
    void addExtraControlsForParam (int parameter, juce::Array<juce::Button*>& list) const;

    //==============================================================================
    // Hooks
    /** Flags: 4 recall the insert type's memory, 1 that of FX 2, 2 that of FX 3,
        8 store every memory from the knobs. The visibility rules always run. */
    void refresh (int recallFlags);
    void updateInsertControls();
    void updateReverbEnablement();
    void updateFx3Captions();
    void updateArpModeControls();
    void storeAllMemories();

    /** Parameter 163: the note-value index while TempoSync is on (anything
        outside 0..16 becomes "1/4"), else the speed knob; no notification. */
    void setFx3SpeedValue (int value);
    /** Parameter 36: bit 6 is the FX 3 TempoSync switch, set without notification
        and remembered for the FX 3 type chosen now. */
    void setFx3TempoSyncFromFlags (int rateFlags);
    /** 64 while FX 3 TempoSync is on, else 0 (bit 6 of parameter 36). */
    int getFx3TempoSyncBit() const;
    /** The value of parameter 163 as the controls show it (never negative). */
    int getFx3SpeedValue() const;

    /** The tempo knob (GLOBAL setting 11); a change posts the setting. */
    void setTempo (int bpm);
    int getTempo() const;

    /** The clock start/stop switch: true while on. With notification a change
        posts it as if clicked. */
    bool getClockStartStop() const;
    void setClockStartStop (bool on, juce::NotificationType notification = juce::dontSendNotification);

    /** The audio-routing switches as the bits 0x01, 0x02, 0x04 and 0x10. With
        notify, a change of the last switch posts all four bits. */
    int getAudioRouting() const;
    void setAudioRouting (int bits, bool notify = false);

    const EffectTypeMemory& getEffectTypeMemory() const noexcept { return effectTypeMemory; }

    //==============================================================================
    // The controls, for the main component and for tests. The page owns them.
    CSliderSpecial& tempoKnob;
    juce::ToggleButton& clockToggle;
    juce::ToggleButton& fx3TempoSyncToggle;
    CustomComboBox& fx3SyncCombo;
    CSliderSpecial& fx3SpeedKnob;

    CustomComboBox* insertTypeCombo = nullptr;
    CSliderSpecial* insertLevelKnob = nullptr;
    CustomComboBox* distortionTypeCombo = nullptr;
    CSliderSpecial* distortionDepthKnob = nullptr;
    CSliderSpecial* distortionPreGainKnob = nullptr;
    CSliderSpecial* distortionPostGainKnob = nullptr;
    CSliderSpecial* distortionHighCutoffKnob = nullptr;
    CSliderSpecial* compressorAttackKnob = nullptr;
    CSliderSpecial* compressorReleaseKnob = nullptr;
    CSliderSpecial* compressorThresholdKnob = nullptr;
    CSliderSpecial* compressorRatioKnob = nullptr;
    CSliderSpecial* bandPassMidFreqKnob = nullptr;
    CSliderSpecial* bandPassMidGainKnob = nullptr;
    CSliderSpecial* bandPassMidQKnob = nullptr;
    CustomComboBox* wahTypeCombo = nullptr;
    CSliderSpecial* wahCutoffKnob = nullptr;
    CSliderSpecial* wahResonanceKnob = nullptr;
    CSliderSpecial* wahSensitivityKnob = nullptr;
    CSliderSpecial* wahDecayKnob = nullptr;
    CSliderSpecial* wahThresholdKnob = nullptr;
    CSliderSpecial* reducerBitDepthKnob = nullptr;
    CSliderSpecial* reducerSampleRateKnob = nullptr;
    CSliderSpecial* eqLowFreqKnob = nullptr;
    CSliderSpecial* eqLowGainKnob = nullptr;
    CSliderSpecial* eqHighFreqKnob = nullptr;
    CSliderSpecial* eqHighGainKnob = nullptr;
    CustomComboBox* reverbTypeCombo = nullptr;
    CSliderSpecial* reverbLevelKnob = nullptr;
    CSliderSpecial* reverbTimeKnob = nullptr;
    CSliderSpecial* reverbPreDelayKnob = nullptr;
    CustomComboBox* fx3TypeCombo = nullptr;
    CSliderSpecial* fx3LevelKnob = nullptr;
    CSliderSpecial* fx3FeedbackKnob = nullptr;
    CSliderSpecial* fx3DepthKnob = nullptr;
    juce::Label* fx3SpeedLabel = nullptr;
    juce::Label* fx3DepthLabel = nullptr;
    CSliderSpecial* patchVolumeKnob = nullptr;
    std::array<juce::ToggleButton*, 4> routingToggles {};
    CustomComboBox* arpBankCombo = nullptr;
    CustomComboBox* arpPatternCombo = nullptr;
    juce::ToggleButton* arpEnableToggle = nullptr;
    juce::ToggleButton* arpLatchToggle = nullptr;
    juce::ToggleButton* arpSyncToggle = nullptr;
    juce::ToggleButton* arpBiPolarToggle = nullptr;
    CustomComboBox* arpModeCombo = nullptr;
    CustomComboBox* arpRootNoteCombo = nullptr;
    CustomComboBox* arpNoteOrderCombo = nullptr;
    CSliderSpecial* arpOctaveKnob = nullptr;

    /** The caption shown under a control, for tests; null when it has none. */
    juce::Label* getCaptionFor (const juce::Component* control) const;

private:
    template <typename ComponentType>
    ComponentType& create (const juce::String& name);
    template <typename ComponentType>
    ComponentType* addChild (const juce::String& name);

    juce::Label* addCaption (const juce::Component* owner, const juce::String& text, juce::Rectangle<int> bounds,
                             float height = 15.0f, juce::Justification justification = juce::Justification::centred);
    juce::Label* addHeading (const juce::String& text, juce::Rectangle<int> bounds, juce::uint32 colour);
    void setupKnob (CSliderSpecial& knob, int parameter, int maximum, juce::Rectangle<int> bounds);
    CSliderSpecial* addKnob (int parameter, juce::Rectangle<int> bounds, int maximum = 127);
    void setupCombo (CustomComboBox& combo, int parameter, juce::Rectangle<int> bounds);
    CustomComboBox* addCombo (int parameter, juce::Rectangle<int> bounds);
    void setupToggle (juce::ToggleButton& toggle, const juce::String& text, juce::Point<int> position);
    juce::ToggleButton* addToggle (const juce::String& text, juce::Point<int> position);
    void place (juce::Component& component, juce::Rectangle<int> bounds);

    void postPatchParam (int parameter, int value, int bitMask = 0);
    void sendAudioRouting();
    void fillPatternList();
    void switchFx3TempoSync (bool on);
    void recallKnob (juce::Slider& knob, int value);
    void recallDistortionMemory();
    void recallWahMemory();
    void recallFx3Memory();
    void showWithCaption (juce::Component* control, bool visible);
    void enableWithCaption (juce::Component* control, bool enabled);

    // The memory element of the type chosen now; null while its list has no choice.
    EffectTypeMemory::Distortion* selectedDistortion();
    EffectTypeMemory::Wah* selectedWah();
    EffectTypeMemory::Reverb* selectedReverb();
    EffectTypeMemory::Fx3* selectedFx3();
    std::uint8_t* selectedInsertLevel();

    juce::MessageListener* messageTarget;
    int freeSpeedRestore = 64;
    int syncNoteRestore = 8;
    EffectTypeMemory effectTypeMemory {};

    std::array<juce::Slider*, 188> sliderForParam {};
    std::array<juce::ComboBox*, 188> comboForParam {};
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout;
    std::vector<std::pair<const juce::Component*, juce::Label*>> captions;
    std::array<std::vector<juce::Component*>, 6> insertGroups;
    juce::Label* insertLevelLabel = nullptr;
    juce::Label* tempoSyncLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsertEffect)
};
