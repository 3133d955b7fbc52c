#pragma once

#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/LookAndFeelToggleButton2.h"

#include <memory>

/** The rate control of an LFO: a free rate 0 to 127 on a knob or, while
    "TempoSync" is on, one of 17 note values in a combo box; "Global" is a
    second flag of the same LFO. Value changes post MsgSetPatchParam and
    toggle clicks post MsgRateSyncFlags (a CCustomMessage) to the target. */
class sliderComboBox : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener
{
public:
    sliderComboBox();
    ~sliderComboBox() override;

    void setMessageTarget (juce::MessageListener* target) noexcept { messageTarget = target; }
    void setParameterNumber (int parameter) noexcept { parameterNumber = parameter; }
    int getParameterNumber() const noexcept { return parameterNumber; }

    /** Stores the captions; the label shows them from the next value or
        TempoSync change on. */
    void setValueCaptions (const juce::String& synced, const juce::String& free);

    /** Switches between knob and note values silently (no messages, values kept). */
    void setTempoSync (bool on);
    void setGlobalOn (bool on);

    bool isTempoSyncOn() const;
    bool isGlobalOn() const;

    /** Shows a value: 0..16 as a note value while synced, else 0..127 on the
        knob; other values are ignored. With notify the inner control notifies
        asynchronously, so the value is posted as on a user change. */
    void setRateValue (int value, bool notify);

    // The children, for the page that tells its double-clicked control apart.
    CSliderSpecial& getRateSlider() noexcept { return *rateSlider; }
    CustomComboBox& getNoteValueCombo() noexcept { return *noteValueCombo; }
    juce::ToggleButton& getTempoSyncToggle() noexcept { return *tempoSyncToggle; }
    juce::ToggleButton& getGlobalToggle() noexcept { return *globalToggle; }
    juce::Label& getValueCaptionLabel() noexcept { return *valueCaptionLabel; }

    static constexpr int defaultFreeRate = 64;
    static constexpr int defaultNoteValueId = 8;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    void showCaption (const juce::String& caption);

    // Declared first so that it is destroyed after the children that use it.
    juce::userLookAndFeel_toggleButton2 toggleLookAndFeel;
    juce::String syncedCaption { "Select" };
    juce::String freeCaption { "Unsel" };
    int parameterNumber = 0;
    juce::MessageListener* messageTarget = nullptr;

    std::unique_ptr<CSliderSpecial> rateSlider;
    std::unique_ptr<juce::Label> valueCaptionLabel;
    std::unique_ptr<juce::ToggleButton> tempoSyncToggle;
    std::unique_ptr<CustomComboBox> noteValueCombo;
    std::unique_ptr<juce::Label> tempoSyncLabel;
    std::unique_ptr<juce::ToggleButton> globalToggle;
    std::unique_ptr<juce::Label> globalLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (sliderComboBox)
};
