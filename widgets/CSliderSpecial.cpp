/*
 * Clamps every user-driven value to a pair of drag limits kept apart from the slider's range by
 * overriding snapValue, which the wheel handler here also calls. The slider listens to itself only
 * to learn when a drag starts and ends.
 */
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
    // Until one of the two setters runs, both limits stay 0, so any dragged or wheeled value snaps
    // to 0.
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

    const int step = wheelStepper.stepFor (e, wheel);

    if (step == 0)
        return;

    const auto interval = getInterval();
    // One interval per wheel event whatever its size; with an interval of 0 the target equals the
    // current value and nothing moves.
    const auto target = getValue() + (step > 0 ? interval : -interval);
    setValue (snapValue (target, notDragging), juce::sendNotificationSync);
}

double CSliderSpecial::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // The lower limit is tested first, so with lower 10 and upper 5 an attempt of 7 gives 10.
    if (attemptedValue < lowerDragLimit)
        return lowerDragLimit;

    if (attemptedValue > upperDragLimit)
        return upperDragLimit;

    return attemptedValue;
}

double CSliderSpecial::getValueFromText (const juce::String& text)
{
    return readTypedSliderText (*this, text);
}

void CSliderSpecial::sliderDragStarted (juce::Slider*)
{
    setViewportIgnoreDragFlag (true);
}

void CSliderSpecial::sliderDragEnded (juce::Slider*)
{
    setViewportIgnoreDragFlag (false);
}
