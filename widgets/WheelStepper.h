#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Turns wheel events into single steps. A control's text part hands its wheel
    events to the control as well, so one turn of the wheel can arrive twice with
    the same time stamp: the repeat is dropped. */
class WheelStepper
{
public:
    /** +1 for a step up (or left), -1 for a step down, 0 for a repeated event. */
    int stepFor (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        const auto time = e.eventTime.toMilliseconds();

        if (time == lastWheelTime)
            return 0;

        lastWheelTime = time;

        auto step = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

        if (wheel.isReversed)
            step = -step;

        return step >= 0.0f ? 1 : -1;
    }

private:
    juce::int64 lastWheelTime = 0;
};
