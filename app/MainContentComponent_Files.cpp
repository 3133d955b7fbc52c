// Patch files, the text patch table and the settings files.
//
// These readers and writers come with the file formats; until then a request to
// read or write one does nothing.

#include "app/MainContentComponent.h"

void MainContentComponent::exportAllPatches (const juce::String&) {}
void MainContentComponent::exportBankPatches (const juce::String&, int) {}
void MainContentComponent::exportSinglePatch (const juce::String&, int, int) {}
void MainContentComponent::importAllPatches (const juce::String&) {}
void MainContentComponent::importBankPatches (const juce::String&, int) {}
void MainContentComponent::importSinglePatch (const juce::String&, int, int) {}
void MainContentComponent::importTextPatchFile (const juce::String&) {}
void MainContentComponent::saveGlobalFile (const juce::String&) {}
void MainContentComponent::openGlobalFile() {}
void MainContentComponent::saveSetupFile (const juce::String&) {}
void MainContentComponent::openExpertFile() {}
void MainContentComponent::saveMacroFile() {}
void MainContentComponent::openMacroFile() {}
