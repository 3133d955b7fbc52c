// The text patch table and the settings files.

#include "app/MainContentComponent.h"

#include "library/patchSelector.h"

void MainContentComponent::importTextPatchFile (const juce::String& path)
{
    patchMemory.clear();

    // The offline reset passes a path that names no file; it always ends with the
    // factory patches. Reading an assembler listing comes with the text-table
    // reader: until then every path ends the same way.
    juce::ignoreUnused (path);

    if (! hasCompletePatchMemory())
        refillFromFactory();

    patchSelectorPanel->setControlsEnabled (true);
    selectPatch (currentBank, currentPatch);
    refreshPatchNames();
    patchSelectorPanel->fillBankList (currentBank);
    patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);

    if (transferScope == 1)
    {
        patchDumpActive = 1;
        patchDumpMode = 2;
        dumpRetryCount = 0;
        dumpBank = 0;
        dumpPatch = 0;
        sendPatchDump (0, 0);
    }
}

// The settings files come with their formats; until then a request to read or
// write one does nothing.
void MainContentComponent::saveGlobalFile (const juce::String&) {}
void MainContentComponent::openGlobalFile() {}
void MainContentComponent::saveSetupFile (const juce::String&) {}
void MainContentComponent::openExpertFile() {}
void MainContentComponent::saveMacroFile() {}
void MainContentComponent::openMacroFile() {}
