#include "widgets/CSliderSpecial.h"

CSliderSpecial::CSliderSpecial (const juce::String& name)
    : juce::Slider (name)
{
    addListener (this);
}

CSliderSpecial::~CSliderSpecial()
{
    removeListener (this);
}

void CSliderSpecial::setRangeAndLimits (double minimum, double maximum, double interval)
{
    lowerDragLimit = minimum;
    upperDragLimit = maximum;
    setRange (minimum, maximum, interval);
}

void CSliderSpecial::setDragLimits (double lower, double upper)
{
    lowerDragLimit = lower;
    upperDragLimit = upper;
}

void CSliderSpecial::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The page decides what a double-click means (it restores a stored value);
    // the event keeps this slider as its component so the page can tell which.
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

void CSliderSpecial::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto style = getSliderStyle();

    if (! isEnabled() || style == TwoValueHorizontal || style == TwoValueVertical)
    {
        if (auto* parent = getParentComponent())
            parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);

        return;
    }

    // The text box hands its wheel events to the slider as well, so one turn of
    // the wheel can arrive twice with the same time stamp.
    const auto time = e.eventTime.toMilliseconds();

    if (time == lastWheelTime)
        return;

    lastWheelTime = time;

    auto step = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (wheel.isReversed)
        step = -step;

    const auto interval = getInterval();
    const auto target = getValue() + (step >= 0.0f ? interval : -interval);
    setValue (snapValue (target, notDragging), juce::sendNotificationSync);
}

double CSliderSpecial::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    if (attemptedValue < lowerDragLimit)
        return lowerDragLimit;

    if (attemptedValue > upperDragLimit)
        return upperDragLimit;

    return attemptedValue;
}

void CSliderSpecial::sliderDragStarted (juce::Slider*)
{
    setViewportIgnoreDragFlag (true);
}

void CSliderSpecial::sliderDragEnded (juce::Slider*)
{
    setViewportIgnoreDragFlag (false);
}
