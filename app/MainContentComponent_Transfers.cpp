// Patch transfers between the editor, the instrument and files, and the save of a
// modified patch.

#include "app/MainContentComponent.h"

#include "device/Dialogs.h"
#include "device/PatchName.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/sound/tabArgOsc.h"

#include <algorithm>

namespace
{
/** A name as the instrument stores it: ten characters, blanks after a shorter one. */
juce::String storedNameOf (const juce::String& name)
{
    juce::String stored;
    for (auto byte : makePatchNameBytes (name))
        stored += juce::String::charToString ((juce::juce_wchar) byte);
    return stored;
}
} // namespace

void MainContentComponent::exportPatchesToFile (int choice)
{
    if (! juce::isPositiveAndBelow (choice, 3) || ! hasCompletePatchMemory())
        return;

    const auto file = dialogs.chooseFileToSave (juce::translate ("export patch to file"), "*.syx");
    if (file == juce::File())
        return;

    // Unsaved edits of the current patch are exported: the edit buffer stands in
    // for its slot while the file is written, and the slot is put back after.
    const auto start = patchMemory.begin() + patchStart (currentBank, currentPatch);
    std::vector<int> kept (start, start + numPatchParams);
    std::copy (std::begin (editBuffer), std::end (editBuffer), start);

    const auto path = file.getFullPathName();
    switch (choice)
    {
        case 0: exportAllPatches (path); break;
        case 1: exportSinglePatch (path, currentBank, currentPatch); break;
        case 2: exportBankPatches (path, currentBank); break;
        default: break;
    }

    std::copy (kept.begin(), kept.end(), patchMemory.begin() + patchStart (currentBank, currentPatch));
}

void MainContentComponent::loadPatchesFromDevice()
{
    if (connectionState != ConnectionConnected || patchLoadActive != 0)
        return;

    switch (transferScope)
    {
        case TransferScopePatch:
            patchLoadMode = 0;
            loadBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            loadPatch = (juce::uint8) patchSelectorPanel->getSelectedPatch();
            break;
        case TransferScopeBank:
            patchLoadMode = 1;
            loadBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            loadPatch = 0;
            break;
        case TransferScopeAll:
            patchLoadMode = 2;
            loadBank = 0;
            loadPatch = 0;
            break;
        default:
            return;
    }

    if (! hasCompletePatchMemory())
        refillFromFactory();

    patchLoadActive = 1;
    loadRetryCount = 0;
    requestPendingPatch();
}

void MainContentComponent::savePatchesToDevice()
{
    if (connectionState != ConnectionConnected || patchDumpActive != 0 || ! hasCompletePatchMemory())
        return;

    if (nameEditPending)
    {
        nameEditPending = false;
        patchSelectorPanel->setModified (editedNameBank, editedNamePatch, false);
        setPatchNameEverywhere (editedNameBank, editedNamePatch, storedNameOf (editedName));
    }

    std::copy (std::begin (editBuffer), std::end (editBuffer), patchMemory.begin() + patchStart (currentBank, currentPatch));
    editBufferModified = false;
    patchSelectorPanel->setModified (currentBank, currentPatch, false);

    switch (transferScope)
    {
        case TransferScopePatch:
            patchDumpMode = 0;
            dumpBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            dumpPatch = (juce::uint8) patchSelectorPanel->getSelectedPatch();
            break;
        case TransferScopeBank:
            patchDumpMode = 1;
            dumpBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            dumpPatch = 0;
            break;
        case TransferScopeAll:
            patchDumpMode = 2;
            dumpBank = 0;
            dumpPatch = 0;
            break;
        default:
            return;
    }

    patchDumpActive = 1;
    dumpRetryCount = 0;
    sendPatchDump (dumpBank, dumpPatch);
}

void MainContentComponent::savePatchToSlot (int bank, int slot)
{
    if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (slot, patchesPerBank) || ! hasCompletePatchMemory())
        return;

    const auto start = (size_t) patchStart (bank, slot);

    const auto nameBytes = makePatchNameBytes (transferDialog->getPatchName());
    for (size_t i = 0; i < nameBytes.size(); ++i)
        patchMemory[start + 178 + i] = nameBytes[i];
    const auto name = getStoredPatchName (bank, slot);

    // Saved into another slot, a pending rename goes with this copy only: the
    // slot it was typed for keeps its stored name when a patch is selected below.
    if (nameEditPending && bank == editedNameBank && slot == editedNamePatch)
    {
        editedName = name;
        nameEditPending = false;
        patchSelectorPanel->setModified (bank, slot, false);
    }
    setPatchNameEverywhere (bank, slot, name);

    for (size_t i = 0; i < 178; ++i)
        patchMemory[start + i] = editBuffer[i];
    patchMemory[start + 2] = bank;
    patchMemory[start + 3] = slot;

    if (bank == currentBank && slot == currentPatch)
    {
        editBufferModified = false;
        patchSelectorPanel->setModified (bank, slot, false);
    }

    // Row 2, "Save to Nelvor and Editor".
    if (transferScope == 1)
        startPatchDump (0, bank, slot);

    if (selectPending)
    {
        selectPending = false;
        selectPatch (pendingSelectBank, pendingSelectPatch);
        return;
    }

    patchSelectorPanel->setModified (bank, slot, false);
    patchSelectorPanel->setCurrentPatch (bank, slot);
    selectPatch (bank, slot);
    oscPage->refreshWaveformPictures();
}
