#include "widgets/Dialogs.h"

juce::File Dialogs::chooseFileToSave (const juce::String& title, const juce::String& pattern)
{
    const auto chosen = browseForFileToSave (title, pattern);
    if (chosen == juce::File() || chosen.getFileExtension().isNotEmpty())
        return chosen;

    // "*.syx" gives ".syx"; a pattern without one gives nothing to add.
    const auto extension = pattern.fromLastOccurrenceOf ("*", false, false).trim();
    if (! extension.startsWithChar ('.') || extension.length() < 2 || extension.containsAnyOf ("*?;"))
        return chosen;

    const auto file = chosen.withFileExtension (extension);

    // The chooser warned about the name it was given, not about this one.
    if (file.exists()
        && ! askYesNo (juce::MessageBoxIconType::WarningIcon, juce::translate ("File already exists"),
                       juce::translate ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                           + "\n\n" + juce::translate ("Are you sure you want to overwrite it?"),
                       juce::translate ("Overwrite"), juce::translate ("Cancel")))
        return {};

    return file;
}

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

juce::File JuceDialogs::browseForFileToSave (const juce::String& title, const juce::String& pattern)
{
    juce::FileChooser chooser (title, {}, pattern);
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}
