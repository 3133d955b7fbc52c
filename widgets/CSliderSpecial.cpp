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

    const int step = wheelStepper.stepFor (e, wheel);

    if (step == 0)
        return;

    const auto interval = getInterval();
    const auto target = getValue() + (step > 0 ? interval : -interval);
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

double CSliderSpecial::getValueFromText (const juce::String& text)
{
    // The number the slider would read: blanks, a value suffix and "+" signs
    // first, then the run of number characters. Without a digit in that run the
    // slider would read 0 and send it.
    auto t = text.trimStart();
    if (const auto suffix = getTextValueSuffix(); suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    if (! t.initialSectionContainingOnly ("0123456789.,-").containsAnyOf ("0123456789"))
        return getValue();

    return juce::Slider::getValueFromText (text);
}

void CSliderSpecial::sliderDragStarted (juce::Slider*)
{
    setViewportIgnoreDragFlag (true);
}

void CSliderSpecial::sliderDragEnded (juce::Slider*)
{
    setViewportIgnoreDragFlag (false);
}
