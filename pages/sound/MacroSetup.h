#pragma once

#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One destination slot of a macro: what the macro controls, over which part of
    the range (two-value slider with a typed number at each end), and whether it
    sets the destination absolutely or spreads around the patch value.

    Every change the user makes is posted at once as MsgSetMacroParam with the
    slot's own setting number; values set through setValue() post nothing.
    While the destination is "0:NONE" every other control is disabled. */
class MacroSetup : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Label::Listener,
                   public juce::Button::Listener,
                   public juce::ComboBox::Listener
{
public:
    /** Value indexes of getValue() and setValue(). */
    enum ValueIndex
    {
        destinationValue = 0,
        minimumValue = 1,
        maximumValue = 2,
        absoluteValue = 3
    };

    /** The target receives the slot's messages and must outlive it. */
    MacroSetup (juce::MessageListener* target, int slotIndex, int destinationSetting, int minSetting,
                int maxSetting, int absoluteSetting);
    ~MacroSetup() override;

    /** Value j: 0 destination (0..22), 1 minimum, 2 maximum, 3 absolute (1/0); 0 otherwise. */
    int getValue (int j) const;

    /** Sets value j without posting anything; values outside their range are
        ignored. A minimum above the current maximum takes the maximum along
        (and a maximum below the minimum the minimum), so that a range loaded
        end by end arrives whole and the range never turns over. */
    void setValue (int j, int value);

    /** k, 0..11: the slot is destination k mod 3 + 1 of macro k div 3 + 1. */
    int getSlotIndex() const noexcept { return slotIndex; }

    /** Enables the range and the toggle for a destination, disables them for 0. */
    void setControlsEnabled (int destination);

    void paint (juce::Graphics&) override;
    void resized() override {}
    /** The grey film follows a container's enablement too, so the cached image must go. */
    void enablementChanged() override { repaint(); }

    void sliderValueChanged (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** A typed number as the slot reads it: leading blanks skipped, an optional
        sign, the digits up to the first other character; 0 without digits.
        Very long numbers saturate instead of wrapping. */
    static int parseNumber (const juce::String& text);

private:
    void postValue (int setting, int value);
    int currentMinimum() const { return juce::roundToInt (rangeSlider.getMinValue()); }
    int currentMaximum() const { return juce::roundToInt (rangeSlider.getMaxValue()); }

    juce::userLookAndFeel_toggleButton toggleLook;
    int slotIndex;
    int destinationSetting, minSetting, maxSetting, absoluteSetting;
    juce::MessageListener* messageTarget;

public:
    // The slot's controls, for the page and for tests. Declared after the look
    // that the toggle uses, so they go before it.
    juce::Slider rangeSlider;
    juce::Label maxLabel;
    juce::Label minLabel;
    juce::ToggleButton absoluteToggle;
    CustomComboBox destinationCombo;
    juce::Label paramLabel;
    juce::Label minCaption;
    juce::Label maxCaption;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroSetup)
};
