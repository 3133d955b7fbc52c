#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "MACRO" page: four macro amounts and twelve destination slots. */
class tabMacro : public juce::Component
{
public:
    explicit tabMacro (juce::MessageListener* target) : messageTarget (target) { setSize (1018, 550); }

    /** MACRO setting n (0..63); 0 for numbers outside. */
    int getMacroSetting (int n) const { return juce::isPositiveAndBelow (n, 64) ? settings[n] : 0; }
    void setMacroSetting (int n, int value)
    {
        if (juce::isPositiveAndBelow (n, 64))
            settings[n] = value;
    }

private:
    juce::MessageListener* messageTarget;
    int settings[64] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabMacro)
};
