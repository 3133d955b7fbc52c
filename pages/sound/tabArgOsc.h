#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class sliderComboBox;

/** The "OSC" page: oscillators, mixer, filter, envelopes, LFOs, pitch, glide,
    unison and voice mode. */
class tabArgOsc : public juce::Component
{
public:
    explicit tabArgOsc (juce::MessageListener* target) : messageTarget (target) { setSize (1018, 550); }

    /** The controls that edit patch parameter `param`, for the main component's tables. */
    juce::Slider* getSliderForParam (int) { return nullptr; }
    void addExtraControlsForParam (int, juce::Array<juce::Button*>&) {}
    juce::ComboBox* getComboForParam (int) { return nullptr; }
    sliderComboBox* getRateControlForParam (int) { return nullptr; }

    void refreshWaveformPictures() {}
    void setRateSyncFlags (int) {}
    void updatePolyMonoState() {}

private:
    juce::MessageListener* messageTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabArgOsc)
};
