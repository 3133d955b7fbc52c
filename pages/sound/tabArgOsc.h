#pragma once

#include "widgets/LookAndFeelToggleButton.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CSliderSpecial;
class SliderConvertText;
class CustomComboBox;
class CustomToggleButton;
class ImageButtonWithText;
class sliderComboBox;

/** The "OSC" page: oscillators, mixer, filter, envelopes, LFOs, pitch, glide,
    unison and voice mode.

    Every edit is posted to the main component as a CCustomMessage; the page
    never writes the patch itself. The main component finds the control of each
    patch parameter through the lookups and sets it from a loaded patch, then
    calls the hooks so that the pictures and the dependent controls follow. */
class tabArgOsc : public juce::Component,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::ComboBox::Listener
{
public:
    /** The target receives every message of the page and of its rate controls;
        it must outlive the page. */
    explicit tabArgOsc (juce::MessageListener* target);
    ~tabArgOsc() override;

    //==============================================================================
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    //==============================================================================
    // Lookups for the main component's control tables; null or nothing for a
    // parameter that this page does not edit.
    juce::Slider* getSliderForParam (int parameter) const;
    juce::ComboBox* getComboForParam (int parameter) const;
    sliderComboBox* getRateControlForParam (int parameter) const;
    /** For parameter 24 appends seven entries, entry j being the toggle of bit
        1 << j (entry 0 is null: bit 1 has no control here); for 113 the
        voice-mode toggle; for 114 the Unison toggle. */
    void addExtraControlsForParam (int parameter, juce::Array<juce::Button*>& list) const;

    //==============================================================================
    // Hooks
    /** Shows picture `index` of a slot's list: slots 0-2 the oscillators (0..58),
        3-5 the LFOs (0..13), 6 the filter (0..6). Anything out of range is ignored. */
    void showWaveformPicture (int slot, int index);
    /** Makes every picture follow its combo box (after the combos were set silently). */
    void refreshWaveformPictures();
    /** Follows the voice-mode toggle: in poly mode glide cannot be switched. */
    void updatePolyMonoState();
    /** The unison count and detune knobs follow the Unison switch. */
    void setParam114DependentsEnabled (bool enabled);
    /** Parameter 36: bit k the TempoSync and bit k + 3 the Global flag of LFO k + 1. */
    void setRateSyncFlags (int syncFlags);

    static constexpr int numPictureSlots = 7;
    /** The picture a slot shows now. */
    juce::Image getShownPicture (int slot) const;

    //==============================================================================
    // The controls, for the main component's hooks and for tests. The page owns them.
    std::array<CustomComboBox*, 3> waveformCombos {};
    std::array<ImageButtonWithText*, 3> waveformPictures {};
    std::array<juce::ToggleButton*, 3> keyTrackToggles {};
    std::array<CSliderSpecial*, 3> coarseKnobs {};
    std::array<SliderConvertText*, 3> fineKnobs {};
    std::array<juce::ToggleButton*, 2> syncToggles {}; // OSC 2, OSC 3
    std::array<CustomComboBox*, 3> lfoShapeCombos {};
    std::array<ImageButtonWithText*, 3> lfoPictures {};
    std::array<sliderComboBox*, 3> rateControls {};
    CustomComboBox* glideModeCombo = nullptr;
    CSliderSpecial* glideKnob = nullptr;
    juce::ToggleButton* glideToggle = nullptr;
    CustomComboBox* filterTypeCombo = nullptr;
    ImageButtonWithText* filterPicture = nullptr;
    CSliderSpecial* cutoffKnob = nullptr;
    juce::ToggleButton* voiceModeToggle = nullptr;
    CustomToggleButton* unisonToggle = nullptr;
    CSliderSpecial* externalKnob = nullptr;

    // Built hidden and never shown.
    CustomComboBox* extSourceCombo = nullptr;
    SliderConvertText* masterTuneSlider = nullptr;
    CSliderSpecial* bankKnob = nullptr;
    CSliderSpecial* patchKnob = nullptr;
    juce::Label* monoLabel = nullptr;

private:
    struct PictureSlot
    {
        ImageButtonWithText* button;
        CustomComboBox* combo;
        int parameter;
    };

    template <typename ComponentType, typename... Args>
    ComponentType* addChild (Args&&... args);

    juce::Label* addCaption (const juce::String& text, juce::Rectangle<int> bounds, float height = 15.0f,
                             juce::Justification justification = juce::Justification::centred);
    juce::Label* addHeading (const juce::String& text, juce::Rectangle<int> bounds, juce::uint32 colour);
    void styleKnob (juce::Slider& knob, juce::Rectangle<int> bounds);
    CSliderSpecial* addKnob (int parameter, int minimum, int maximum, juce::Rectangle<int> bounds);
    SliderConvertText* addFineKnob (int parameter, juce::Rectangle<int> bounds);
    CustomComboBox* addCombo (int parameter, juce::Rectangle<int> bounds);
    juce::ToggleButton* addToggle (const juce::String& text, juce::Point<int> position);
    ImageButtonWithText* addPicture (juce::Point<int> position);
    void setPicture (ImageButtonWithText& button, const juce::Image& picture);
    const juce::Image& getPicture (int slot, int index);
    int findRevertParameter (const juce::Component* component);
    void postPatchParam (int parameter, int value, int bitMask);

    juce::MessageListener* messageTarget;
    juce::userLookAndFeel_toggleButton glideToggleLook;
    juce::userLookAndFeel_toggleButton2 switchLook;

    // Every child in creation order; deleted in that order before the looks go.
    std::vector<std::unique_ptr<juce::Component>> children;

    std::array<juce::Slider*, 188> sliderForParam {};
    std::array<juce::ComboBox*, 188> comboForParam {};
    std::array<PictureSlot, numPictureSlots> pictureSlots {};

    // Pictures already drawn, per list: oscillators, LFOs, filters.
    std::array<std::vector<juce::Image>, 3> pictureCache;
    std::array<juce::Image, numPictureSlots> shownPictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabArgOsc)
};
