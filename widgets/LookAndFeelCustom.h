#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The application-wide look of the editor. */
class userLookAnddFeel_V4Custom : public LookAndFeel_V4
{
public:
    userLookAnddFeel_V4Custom() = default;

    int rotaryDotCount = 18;
    float rotaryDotSize = 0.15f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (userLookAnddFeel_V4Custom)
};
} // namespace juce
