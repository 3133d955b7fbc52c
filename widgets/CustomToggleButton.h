#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle button that passes its double-clicks to the parent unchanged. */
class CustomToggleButton : public juce::ToggleButton
{
public:
    explicit CustomToggleButton (const juce::String& name = {});

    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToggleButton)
};
