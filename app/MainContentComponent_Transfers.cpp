// Patch transfers between the editor, the instrument and files, and the save of a
// modified patch.

#include "app/MainContentComponent.h"

// The transfers come with the patch files and the patch library.
void MainContentComponent::exportPatchesToFile (int) {}
void MainContentComponent::loadPatchesFromDevice() {}
void MainContentComponent::savePatchesToDevice() {}
void MainContentComponent::savePatchToSlot (int, int) {}
