#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** Draws a toggle as a coloured rounded box whose caption differs between on
    (the button text) and off (offText). */
class userLookAndFeel_toggleButton : public LookAndFeel_V4
{
public:
    userLookAndFeel_toggleButton() = default;

    void setColours (Colour newOnColour, Colour newOffColour);
    void setOffText (const String& text);

    void drawToggleButton (Graphics&, ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    String offText { "XXXX" };
    Colour onColour { 0xFFADD8E6 };
    Colour offColour { 0xFFADD8E6 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (userLookAndFeel_toggleButton)
};
} // namespace juce
