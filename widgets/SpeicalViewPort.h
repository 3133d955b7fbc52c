#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The viewport that shows one page inside a tab; it owns the page it shows. */
class SpeicalViewPort : public juce::Viewport
{
public:
    explicit SpeicalViewPort (juce::Component* page)
    {
        setViewedComponent (page, true);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpeicalViewPort)
};
