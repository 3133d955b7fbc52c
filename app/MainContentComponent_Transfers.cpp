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

/** The one line for whatever would start beside a running transfer. */
const char* const transferRunningText = "Nelvor is busy! Try again later.";
} // namespace

bool MainContentComponent::transferRunning (bool besideSettingsDumps) const
{
    const bool loadOrDump = loadAllActive != 0 || patchLoadActive != 0 || patchDumpActive != 0 || categoryDumpActive != 0
                            || versionsRequested != 0 || macroLoadActive != 0 || globalLoadActive != 0
                            || midiCcLoadActive != 0 || hardwareLoadActive != 0 || categoryLoadActive != 0
                            || initPatchAwaited || currentPatchAwaited || updateActive != 0;
    if (loadOrDump || besideSettingsDumps)
        return loadOrDump;

    return std::any_of (settingsDumpsAwaited.begin(), settingsDumpsAwaited.end(), [] (int n) { return n > 0; });
}

bool MainContentComponent::refuseWhileTransferRunning (bool besideSettingsDumps)
{
    if (! transferRunning (besideSettingsDumps))
        return false;

    logStatus (transferRunningText);
    return true;
}

bool MainContentComponent::refuseWithoutInstrument()
{
    // The editor keeps its copy; without the instrument the user must learn that
    // it did not get one (and no other device gets the dump instead).
    if (connectionState == ConnectionConnected)
        return false;

    logStatus ("Nelvor is not connected!");
    return true;
}

void MainContentComponent::endAllTransfers()
{
    loadAllActive = 0;
    patchLoadActive = 0;
    versionsRequested = 0;
    macroLoadActive = 0;
    globalLoadActive = 0;
    midiCcLoadActive = 0;
    hardwareLoadActive = 0;
    categoryLoadActive = 0;
    initPatchAwaited = false;
    currentPatchAwaited = false;
    latePatchCopies = {}; // copies due on the ports closed before never come

    patchDumpActive = 0;
    patchDumpAnswers.reset(); // nothing owed on the ports closed before comes any more
    categoryDumpActive = 0;
    categoryDumpCount = 0;
    categoryDumpAnswers.reset();
    settingsDumpsAwaited.fill (0);
}

void MainContentComponent::exportPatchesToFile (int choice)
{
    // A load running beside the export would leave half of its memory in the file.
    if (! juce::isPositiveAndBelow (choice, 3) || ! hasCompletePatchMemory() || refuseWhileTransferRunning())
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
    if (connectionState != ConnectionConnected || refuseWhileTransferRunning())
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
    if (refuseWithoutInstrument() || refuseWhileTransferRunning() || ! hasCompletePatchMemory())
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
            startPatchDump (0, patchSelectorPanel->getSelectedBank(), patchSelectorPanel->getSelectedPatch());
            break;
        case TransferScopeBank:
            startPatchDump (1, patchSelectorPanel->getSelectedBank(), 0);
            break;
        case TransferScopeAll:
            startPatchDump (2, 0, 0);
            break;
        default:
            break;
    }
}

void MainContentComponent::savePatchToSlot (int bank, int slot)
{
    if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (slot, patchesPerBank) || ! hasCompletePatchMemory())
        return;

    // Beside a load the slot would be overwritten, beside a dump the instrument
    // would get one or the other: the edits stay in the edit buffer, and a patch
    // chosen meanwhile is not selected, which would drop them.
    if (refuseWhileTransferRunning())
    {
        if (selectPending)
        {
            selectPending = false;
            patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
        }
        return;
    }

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
