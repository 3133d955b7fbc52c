/*
 * A toggle button that passes each double-click, as is, to its parent; without a parent it is
 * dropped.
 */
#include "widgets/CustomToggleButton.h"

CustomToggleButton::CustomToggleButton (const juce::String& name)
{
    setName (name);
}

void CustomToggleButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}
