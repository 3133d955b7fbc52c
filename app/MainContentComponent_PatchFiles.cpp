// Patch files: 1, 128 or 512 records of 200 bytes, each a complete patch dump.

#include "app/MainContentComponent.h"

// The readers and writers come with the patch library.
void MainContentComponent::exportAllPatches (const juce::String&) {}
void MainContentComponent::exportBankPatches (const juce::String&, int) {}
void MainContentComponent::exportSinglePatch (const juce::String&, int, int) {}
void MainContentComponent::importAllPatches (const juce::String&) {}
void MainContentComponent::importBankPatches (const juce::String&, int) {}
void MainContentComponent::importSinglePatch (const juce::String&, int, int) {}
