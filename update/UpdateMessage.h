#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The firmware-update progress panel: a message, a progress bar with its
    percentage, and one button that shows only once the update has ended. Pressing
    it hides the panel and tells the main component. */
class UpdateMessage : public juce::Component,
                      public juce::Button::Listener
{
public:
    explicit UpdateMessage (juce::MessageListener* target);
    ~UpdateMessage() override;

    /** Sets the message, and the button's text to "OK". */
    void setMessage (const juce::String& text);
    /** Progress 0..100: the bar and the percentage text. */
    void setProgress (double value);
    void setButtonVisible (bool visible);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::String getMessage() const { return messageLabel->getText(); }
    juce::String getPercentageText() const { return percentageLabel->getText(); }
    double getProgress() const { return progressSlider->getValue(); }
    juce::TextButton& getButton() { return *button; }

private:
    juce::MessageListener* messageTarget;
    std::unique_ptr<juce::Slider> progressSlider;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<juce::Label> percentageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateMessage)
};
