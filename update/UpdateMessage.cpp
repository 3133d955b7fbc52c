/*
 * Shows an update's progress in a fixed 400 by 200 panel: the constructor places a read-only
 * progress bar, a message label, a percentage label and one button at fixed positions. The caller
 * drives it through setProgress, setMessage and setButtonVisible. A press on the button hides the
 * panel and then posts MsgProgressClosed to the listener given at construction, which is stored
 * and not owned.
 */
#include "update/UpdateMessage.h"

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "widgets/PageLook.h"

UpdateMessage::UpdateMessage (juce::MessageListener* target) : messageTarget (target)
{
    progressSlider = std::make_unique<juce::Slider>();
    addAndMakeVisible (*progressSlider);
    progressSlider->setRange (0.0, 100.0, 0.01);
    progressSlider->setTextBoxStyle (juce::Slider::TextBoxRight, true, 60, 20);
    // Disabled so the user can't drag it, which leaves setProgress as the only thing that moves
    // the bar; its text box below is read-only as well.
    progressSlider->setEnabled (false);
    progressSlider->setColour (juce::Slider::backgroundColourId, juce::Colour (0x5017F8AD));
    progressSlider->setColour (juce::Slider::thumbColourId, juce::Colour (0xE0585858));
    progressSlider->setColour (juce::Slider::trackColourId, juce::Colour (0x9017F8AD));
    progressSlider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00000000));
    progressSlider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    progressSlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    progressSlider->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xFF000000));
    // The bar spans x 10 to 380, and its 60-pixel text box on the right lies under the percentage
    // label placed at x 327.
    progressSlider->setBounds (10, 121, 370, 36);

    messageLabel = std::make_unique<juce::Label> (juce::String(),
                                                  "Updating... Please wait!\n\nDo not switch off or disconnect the device until the process is finished!");
    addAndMakeVisible (*messageLabel);
    messageLabel->setFont (juce::Font (18.0f, juce::Font::plain).withExtraKerningFactor (0.035f));
    messageLabel->setJustificationType (juce::Justification::centredLeft);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xFF151515));
    messageLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xFF151515));
    messageLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    messageLabel->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFF000000));
    messageLabel->setBounds (16, 8, 368, 88);

    // It starts visible and labelled Exit; only setButtonVisible shows or hides it.
    button = std::make_unique<juce::TextButton> ("Exit");
    addAndMakeVisible (*button);
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFFFFFF));
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFEFEFEF));
    button->setColour (juce::TextButton::textColourOffId, juce::Colour (pageLook::textGrey));
    button->addListener (this);
    button->setBounds (320, 168, 75, 24);

    percentageLabel = std::make_unique<juce::Label> (juce::String(), "0.00%");
    addAndMakeVisible (*percentageLabel);
    percentageLabel->setFont (juce::Font (16.0f, juce::Font::plain));
    percentageLabel->setJustificationType (juce::Justification::centredLeft);
    percentageLabel->setEditable (false, false, false);
    percentageLabel->setColour (juce::Label::textColourId, juce::Colour (0xFF151515));
    percentageLabel->setColour (juce::TextEditor::textColourId, juce::Colour (pageLook::darkText));
    percentageLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    percentageLabel->setBounds (327, 131, 60, 16);

    setSize (400, 200);
}

// Destroys the children in creation order while the panel is still whole, so the button goes
// before this object that is its listener.
UpdateMessage::~UpdateMessage()
{
    progressSlider.reset();
    messageLabel.reset();
    button.reset();
    percentageLabel.reset();
}

void UpdateMessage::setMessage (const juce::String& text)
{
    messageLabel->setText (text, juce::dontSendNotification);
    button->setButtonText ("OK");
}

void UpdateMessage::setProgress (double value)
{
    // The slider keeps the value inside 0..100 on its 0.01 grid, while the label prints the value
    // as passed with two decimals: 37.5 shows as 37.50%.
    progressSlider->setValue (value, juce::sendNotificationAsync);
    percentageLabel->setText (juce::String::formatted ("%2.2f", value) + "%", juce::dontSendNotification);
}

void UpdateMessage::setButtonVisible (bool visible)
{
    button->setVisible (visible);
}

void UpdateMessage::buttonClicked (juce::Button* clicked)
{
    if (clicked != button.get())
        return;

    // The panel is hidden first and the target told second, so it is already hidden when the
    // message is posted.
    setVisible (false);
    postCustomMessage (messageTarget, MsgProgressClosed);
}

void UpdateMessage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (pageLook::headingOrange));
}
