#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CSliderSpecial;
class MacroSetup;

/** The "MACRO" page: four macro amounts and twelve destination slots, three per
    macro, with buttons that load and save the macro settings.

    The 64 macro settings are numbered 0..3 for the amounts, 4..15 unused, and
    16 + 4k + j for slot k (j: 0 destination, 1 minimum, 2 maximum, 3 absolute).
    The page holds them only in its controls; every change the user makes is
    posted at once, values set through setMacroSetting() post nothing. */
class tabMacro : public juce::Component,
                 public juce::Slider::Listener,
                 public juce::Button::Listener
{
public:
    static constexpr int numMacros = 4;
    static constexpr int numSlots = 12;
    static constexpr int numSettings = 64;
    static constexpr int firstSlotSetting = 16;

    /** The target receives every message of the page and its slots; it must
        outlive the page. */
    explicit tabMacro (juce::MessageListener* target);
    ~tabMacro() override;

    /** Macro setting n as the controls show it; 0 for unused numbers and for
        any number outside 0..63. */
    int getMacroSetting (int n) const;

    /** Sets macro setting n in the controls without posting anything. Unused
        numbers and numbers outside 0..63 are ignored, and so are slot values
        outside their ranges; an amount is held to 0..127. */
    void setMacroSetting (int n, int value);

    void paint (juce::Graphics&) override;
    void resized() override {}

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    // The controls, for tests. The page owns them.
    MacroSetup& getSlot (int k) const { return *slots[(size_t) k]; }
    juce::Slider& getAmountKnob (int n) const;
    juce::Button& getLoadFromDeviceButton() const { return *loadFromDeviceButton; }
    juce::Button& getSaveToDeviceButton() const { return *saveToDeviceButton; }
    juce::Button& getLoadFileButton() const { return *loadFileButton; }
    juce::Button& getSaveFileButton() const { return *saveFileButton; }

private:
    juce::TextButton* addButton (std::unique_ptr<juce::TextButton>& button, const juce::String& text,
                                 juce::Rectangle<int> bounds);

    juce::MessageListener* messageTarget;
    std::array<std::unique_ptr<MacroSetup>, numSlots> slots;
    std::array<std::unique_ptr<CSliderSpecial>, numMacros> amountKnobs;
    std::array<std::unique_ptr<juce::Label>, numMacros> amountLabels;
    std::array<std::unique_ptr<juce::Label>, numMacros> macroLabels;
    std::unique_ptr<juce::TextButton> loadFromDeviceButton, saveToDeviceButton, loadFileButton, saveFileButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (tabMacro)
};
