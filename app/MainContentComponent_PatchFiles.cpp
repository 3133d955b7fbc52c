// Patch files: 1, 128 or 512 records of 200 bytes, each a complete patch dump; their
// export and import.

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "widgets/Dialogs.h"
#include "device/SettingsFiles.h"
#include "library/PatchFileExamination.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/sound/tabArgOsc.h"

#include <algorithm>
#include <cstdio>

//==============================================================================
// Writers

void MainContentComponent::exportAllPatches (const juce::String& path)
{
    writePatchFile (path, 0, numBanks * patchesPerBank, "Export all patches OK:");
}

void MainContentComponent::exportBankPatches (const juce::String& path, int bank)
{
    if (juce::isPositiveAndBelow (bank, numBanks))
        writePatchFile (path, bank * patchesPerBank, patchesPerBank, "Export bank patches OK:");
}

void MainContentComponent::exportSinglePatch (const juce::String& path, int bank, int patch)
{
    if (juce::isPositiveAndBelow (bank, numBanks) && juce::isPositiveAndBelow (patch, patchesPerBank))
        writePatchFile (path, bank * patchesPerBank + patch, 1, "Export single patch OK:");
}

void MainContentComponent::writePatchFile (const juce::String& path, int firstPatch, int count, const juce::String& okText)
{
    // Without a complete patch memory nothing is written and nothing is logged.
    if (! patchMemory.isComplete())
        return;

    // Each record carries the slot it is written from, whatever values 2 and 3 hold.
    std::vector<juce::uint8> bytes;
    bytes.reserve ((size_t) count * patchRecordLength);
    for (int k = firstPatch; k < firstPatch + count; ++k)
    {
        // Splits the running slot number into bank and patch: with 128 patches a bank, k = 130
        // gives bank 1, patch 2.
        const int bank = k / patchesPerBank, patch = k % patchesPerBank;
        // Each record is built from the slot's current values, so slots 0 to count-1 in the file
        // follow the order of the range.
        const auto record = DataBlocks::makePatchDump (bank, patch, patchMemory.slot (bank, patch));
        bytes.insert (bytes.end(), record.begin(), record.end());
    }

    // A failed write shows an alert and skips the OK status line, so the status line appears only
    // for a file that was written.
    if (! SettingsFiles::writeFileReplacing (path, bytes))
    {
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", "Error saving voice to file:" + path, "OK");
        return;
    }

    logStatus (okText + path);
}

//==============================================================================
// Readers. A file is read whole before anything changes: a short or broken file
// leaves the patch memory, the edit buffer and the instrument as they were.

bool MainContentComponent::readPatchFileRecords (const juce::String& path, int count, std::vector<juce::uint8>& records)
{
    // The count is the number of records the caller expects, which is 1, one bank or all slots,
    // and the reader fills records only on ok.
    switch (readPatchRecords (path, count, records))
    {
        case PatchRecordsRead::ok:
            return true;

        case PatchRecordsRead::cannotOpen:
            logStatus ("Can't load file!");
            return false;

        case PatchRecordsRead::tooShort:
            // A lone record that is not all there was never a patch file at all.
            logStatus (count == 1 ? "Can't load file!" : "load file error!");
            return false;

        case PatchRecordsRead::broken:
            logStatus ("load file error!");
            return false;
    }

    // Reached only for a value outside the listed results; it is treated as a failed read.
    return false;
}

void MainContentComponent::storePatchRecord (const juce::uint8* record, int bank, int patch)
{
    // The record's parameters begin at byte 10. Values 2 and 3 are then set to the destination, so
    // a record exported from any slot lands as this slot's own.
    auto* values = patchMemory.slot (bank, patch);
    for (size_t i = 0; i < (size_t) numPatchParams; ++i)
        values[i] = record[10 + i];
    values[2] = bank;
    values[3] = patch;
}

void MainContentComponent::showLoadedMemory()
{
    patchSelectorPanel->setControlsEnabled (true);
    // The current patch is selected again so the editor shows what the file put into its slot,
    // before the names and bank list are refilled from the new memory.
    selectPatch (currentBank, currentPatch);
    refreshPatchNames();
    patchSelectorPanel->fillBankList (currentBank);
    patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);

    // Only the instrument-and-editor scope sends the whole loaded memory on. Any other scope
    // leaves the instrument untouched.
    if (transferScope == TransferScopeInstrumentAndEditor)
        startPatchDump (PatchRangeAll, 0, 0);
    else
        logEditorOnly ("Loaded", numBanks * patchesPerBank);
}

void MainContentComponent::importAllPatches (const juce::String& path)
{
    std::vector<juce::uint8> records;
    // Every expected record is read before the memory is cleared, so a failed read leaves it
    // unchanged.
    if (! readPatchFileRecords (path, numBanks * patchesPerBank, records))
        return;

    patchMemory.resetToZeros();
    for (int k = 0; k < numBanks * patchesPerBank; ++k)
        storePatchRecord (records.data() + (size_t) k * patchRecordLength, k / patchesPerBank, k % patchesPerBank);

    patchFileLabel->setText (path, juce::dontSendNotification);
    logStatus ("Load " + path);

    showLoadedMemory();
}

void MainContentComponent::importBankPatches (const juce::String& path, int bank)
{
    // A bank import replaces one bank only, so the other banks must already be filled.
    if (! patchMemory.isComplete())
    {
        logStatus ("Current sound bank error! Can't load patches!");
        return;
    }

    // The bank wraps into 0 to 3: bank 5 becomes bank 1.
    bank &= 3;

    std::vector<juce::uint8> records;
    if (! readPatchFileRecords (path, patchesPerBank, records))
        return;

    for (int p = 0; p < patchesPerBank; ++p)
        storePatchRecord (records.data() + (size_t) p * patchRecordLength, bank, p);

    logStatus ("Load " + path);
    patchSelectorPanel->setControlsEnabled (true);
    refreshPatchNames();

    // The selection and the bank list are rebuilt only when the replaced bank is the one on show.
    // Names are refreshed for every bank.
    if (bank == currentBank)
    {
        selectPatch (currentBank, currentPatch);
        patchSelectorPanel->fillBankList (currentBank);
        patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
    }

    if (transferScope == TransferScopeInstrumentAndEditor)
        startPatchDump (PatchRangeBank, bank, 0);
    else
        logEditorOnly ("Loaded", patchesPerBank);
}

void MainContentComponent::importSinglePatch (const juce::String& path, int bank, int patch)
{
    if (! patchMemory.isComplete())
    {
        logStatus ("Current sound bank error! Can't load patch!");
        return;
    }

    bank &= 3;
    // The patch wraps into 0 to 127: patch 130 becomes patch 2.
    patch &= 0x7F;

    std::vector<juce::uint8> records;
    if (! readPatchFileRecords (path, 1, records))
        return;

    storePatchRecord (records.data(), bank, patch);

    logStatus ("Load " + path);
    patchSelectorPanel->setControlsEnabled (true);
    // The name is taken from the slot just written, and the patch is marked unmodified because it
    // now matches its stored copy.
    setPatchNameEverywhere (bank, patch, getStoredPatchName (bank, patch));
    patchSelectorPanel->setModified (bank, patch, false);

    selectPatch (bank, patch);
    patchSelectorPanel->fillBankList (bank);
    patchSelectorPanel->setCurrentPatch (bank, patch);
    oscPage->refreshWaveformPictures();

    if (transferScope == TransferScopeInstrumentAndEditor)
        startPatchDump (PatchRangeOne, bank, patch);
    else
        logEditorOnly ("Loaded", 1);
}

void MainContentComponent::exportPatchesToFile (int choice)
{
    // A load running beside the export would leave half of its memory in the file.
    if (! juce::isPositiveAndBelow (choice, 3) || ! patchMemory.isComplete() || refuseWhileTransferRunning())
        return;

    const auto file = dialogs.chooseFileToSave (juce::translate ("export patch to file"), "*.syx");
    // A cancelled dialog gives an empty File, and nothing is exported.
    if (file == juce::File())
        return;

    // Unsaved edits of the current patch are exported: the edit buffer stands in
    // for its slot while the file is written, and the slot is put back after.
    auto* const start = patchMemory.slot (currentBank, currentPatch);
    // The slot's own values are saved here so they can be put back after the export, whichever
    // choice runs.
    std::vector<int> kept (start, start + numPatchParams);
    std::copy (std::begin (editBuffer), std::end (editBuffer), start);

    const auto path = file.getFullPathName();
    switch (choice)
    {
        // Choice 0 writes every slot, 1 writes the current patch, and 2 writes the current bank.
        case 0: exportAllPatches (path); break;
        case 1: exportSinglePatch (path, currentBank, currentPatch); break;
        case 2: exportBankPatches (path, currentBank); break;
        default: break;
    }

    // Restoring the slot keeps the patch memory as it was, while the written file holds the
    // unsaved edits.
    std::copy (kept.begin(), kept.end(), patchMemory.slot (currentBank, currentPatch));
}
