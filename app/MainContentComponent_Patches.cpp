// The patch store seen from the main component: selecting a patch, the names, and
// the transfers between the editor, the instrument and the patch memory.

#include "app/MainContentComponent.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"

void MainContentComponent::selectPatch (int bank, int patch)
{
    // Until the controls and the patch parameters are wired, selecting only moves
    // the patch into the edit buffer.
    const bool init = (bank & 0x80) != 0;
    const int b = bank & 0x0F;
    const int p = patch & 0x7F;

    if (init)
    {
        for (int i = 0; i < 178; ++i)
            editBuffer[i] = initPatch[i];
        editBuffer[2] = b;
        editBuffer[3] = p;
        return;
    }

    if (b > 3 || (int) patchMemory.size() != patchMemorySize)
        return;

    currentBank = b;
    currentPatch = p;
    const auto start = (size_t) (b * patchesPerBank + p) * numPatchParams;
    for (int i = 0; i < numPatchParams; ++i)
        editBuffer[i] = patchMemory[start + (size_t) i];
}

void MainContentComponent::refreshPatchNames()
{
    if ((int) patchMemory.size() != patchMemorySize)
        return;

    for (int b = 0; b < numBanks; ++b)
        for (int p = 0; p < patchesPerBank; ++p)
        {
            const auto start = (size_t) (b * patchesPerBank + p) * numPatchParams + 178;
            juce::String name;
            for (size_t i = 0; i < 10; ++i)
                name += juce::String::charToString ((juce::juce_wchar) (patchMemory[start + i] & 0x7F));

            patchSelectorPanel->setPatchName (b, p, name);
            categoryManager->setPatchName (b, p, name);
            transferDialog->setPatchName (b, p, name);
        }
}

void MainContentComponent::openSavePatchDialog()
{
    setMainControlsEnabled (false);
    const auto name = nameEditPending ? editedName : patchSelectorPanel->getPatchName (currentBank, currentPatch);
    transferDialog->setMode (TransferSaveSlot);
    transferDialog->setPatchNameAndSelect (currentBank, currentPatch, name);
    transferDialog->setVisible (true);
}

// The transfers come with the patch files and the dumps.
void MainContentComponent::exportPatchesToFile (int) {}
void MainContentComponent::loadPatchesFromDevice() {}
void MainContentComponent::savePatchesToDevice() {}
void MainContentComponent::savePatchToSlot (int, int) {}
