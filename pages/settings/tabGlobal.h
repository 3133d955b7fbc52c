#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "EXPERT MODE" page: keyboard scanner, timing, velocity, per-key parameters
    and the five user touch curves. */
class tabGlobal : public juce::Component
{
public:
    explicit tabGlobal (juce::MessageListener* target) : messageTarget (target) { setSize (1018, 550); }

    int getExpertSetting (int, int) const { return 0; }
    void setExpertSetting (int, int, int) {}

    /** Stores user touch curve m from 256 bytes given from position 255 down to 0. */
    void setTouchCurveFromDevice (int m, const juce::uint8* bytes)
    {
        if (! juce::isPositiveAndBelow (m, 5) || bytes == nullptr)
            return;
        for (int i = 0; i < 256; ++i)
            touchCurves[m][255 - i] = bytes[i] & 0x7F;
    }

    void sendAllExpertSettings() {}
    void showKeyScanValue (int, juce::uint16) {}
    void selectKey (int) {}
    void showIncomingVelocity (int) {}

    /** True while the advanced settings are shown (the key-scan report follows it). */
    bool isSettingsShown() const { return settingsShown; }
    void setSettingsShown (bool shown) { settingsShown = shown; }

    /** The five user touch curves, value by position 0..255. */
    juce::uint8 touchCurves[5][256] {};

private:
    juce::MessageListener* messageTarget;
    bool settingsShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabGlobal)
};
