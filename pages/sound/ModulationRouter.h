#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "MOD" page: sixteen modulation routes. */
class ModulationRouter : public juce::Component
{
public:
    explicit ModulationRouter (juce::MessageListener* target) : messageTarget (target) { setSize (1018, 550); }

    juce::Slider* getSliderForParam (int) { return nullptr; }
    juce::ComboBox* getComboForParam (int) { return nullptr; }

    void refreshAllRoutes (bool) {}
    void clearAllRouteLinks() {}
    void setRouteSource (int, int) {}
    void setRouteDestination (int, int) {}

private:
    juce::MessageListener* messageTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationRouter)
};
