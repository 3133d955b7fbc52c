#pragma once

#include "widgets/ValueBoxSlider.h"
#include "widgets/WheelStepper.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The slider of every parameter knob and fader.

    Every value the user gives it (drag, click, typed text, the wheel) is held
    between its own drag limits; values set from code are bounded only by the
    range. Each wheel event moves exactly one interval, a double-click goes to
    the parent unchanged, and the enclosing viewport stays still while the knob
    is dragged.
*/
class CSliderSpecial : public juce::Slider,
                       public juce::Slider::Listener
{
public:
    explicit CSliderSpecial (const juce::String& name = {});
    ~CSliderSpecial() override;

    /** Sets both drag limits and the range together. */
    void setRangeAndLimits (double minimum, double maximum, double interval);

    /** Sets only the drag limits (the range is left as it is). */
    void setDragLimits (double lower, double upper);

    double getLowerDragLimit() const noexcept { return lowerDragLimit; }
    double getUpperDragLimit() const noexcept { return upperDragLimit; }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    /** Typed text that holds no number leaves the value as it is; otherwise the
        text is read as the slider reads it. */
    double getValueFromText (const juce::String& text) override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

private:
    WheelStepper wheelStepper;
    double lowerDragLimit = 0.0;
    double upperDragLimit = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSliderSpecial)
};
