#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** Draws a toggle as a small "ON"/"OFF" switch box with the caption under it
    (style 0, the default) or as a round LED with the caption beside it (style 1). */
class userLookAndFeel_toggleButton2 : public LookAndFeel_V4
{
public:
    userLookAndFeel_toggleButton2() = default;

    void setLedStyle() noexcept { toggleStyle = 1; }

    void drawToggleButton (Graphics&, ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    int toggleStyle = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (userLookAndFeel_toggleButton2)
};
} // namespace juce
