#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The combo box the pages use for value lists. */
class CustomComboBox : public juce::ComboBox
{
public:
    explicit CustomComboBox (const juce::String& name = {}) : juce::ComboBox (name) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComboBox)
};
