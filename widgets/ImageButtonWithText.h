#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An image button that writes its caption (the button text) over the picture
    and passes its double-clicks to the parent unchanged. */
class ImageButtonWithText : public juce::ImageButton
{
public:
    explicit ImageButtonWithText (const juce::String& name = {});

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButtonWithText)
};
