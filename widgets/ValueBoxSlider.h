#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a slider takes from text typed into its value box: the number the
    framework's slider reads from it, or the slider's present value when the text
    holds no number (the framework would read such text as 0 and the range would
    turn that into its minimum, which the slider would then send). */
double readTypedSliderText (juce::Slider& slider, const juce::String& text);

/** A framework slider whose value box keeps the value for text without a number.
    Everything else is the framework slider's own behaviour. */
class ValueBoxSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    double getValueFromText (const juce::String& text) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxSlider)
};
