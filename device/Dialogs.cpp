#include "device/Dialogs.h"

void JuceDialogs::showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    juce::AlertWindow::showMessageBoxAsync (icon, title, text, buttonText);
}

bool JuceDialogs::askYesNo (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& yesText, const juce::String& noText)
{
    return juce::AlertWindow::showOkCancelBox (icon, title, text, yesText, noText, nullptr, nullptr);
}

juce::File JuceDialogs::chooseFileToOpen (const juce::String& title, const juce::String& pattern)
{
    juce::FileChooser chooser (title, {}, pattern);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File JuceDialogs::chooseFileToSave (const juce::String& title, const juce::String& pattern)
{
    juce::FileChooser chooser (title, {}, pattern);
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}
