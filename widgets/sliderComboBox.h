#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The LFO rate control: a free rate or a tempo-synced note value. */
class sliderComboBox : public juce::Component
{
public:
    sliderComboBox() = default;

    bool isTempoSyncOn() const { return tempoSync; }
    bool isGlobalOn() const { return globalOn; }
    void setRateValue (int, bool) {}

private:
    bool tempoSync = false;
    bool globalOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (sliderComboBox)
};
