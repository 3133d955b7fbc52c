// The firmware update and the revert of one patch parameter.

#include "app/MainContentComponent.h"

#include "device/Dialogs.h"

void MainContentComponent::showAlertBox (const juce::String& title, const juce::String& text, const juce::String& buttonText)
{
    dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, title, text, buttonText);
}

void MainContentComponent::updateFromFile()
{
    if (connectionState != ConnectionConnected && connectionState != ConnectionUpdateMode)
        showAlertBox ("Error", "Nelvor is not connected!", "OK");
}

// The update protocols come with the update subsystem; until then an update has
// nothing to open, send or time out.
void MainContentComponent::openUpdateFile (int) {}
void MainContentComponent::openUpdateOutput() {}
void MainContentComponent::openUpdateInput() {}
void MainContentComponent::handleLoaderReply (const juce::uint8*) {}
void MainContentComponent::handleFlashReply (const juce::uint8*, int) {}
void MainContentComponent::onUpdateStepTimeout() {}
void MainContentComponent::scanUpdatePorts() {}
void MainContentComponent::animateUpdateProgress() {}
void MainContentComponent::refreshParamFromMemory (int) {}
