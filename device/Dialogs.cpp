#include "device/Dialogs.h"

namespace
{
/** A tooltip that is up when a dialog opens belongs to what the dialog now blocks
    (often the button that opened it); left up, it would sit under the dialog. */
void hideTooltips()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* tooltip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)))
            tooltip->hideTip();
}
} // namespace

void JuceDialogs::showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    hideTooltips();
    juce::AlertWindow::showMessageBoxAsync (icon, title, text, buttonText);
}

bool JuceDialogs::askYesNo (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& yesText, const juce::String& noText)
{
    hideTooltips();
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
