/*
 * Holds the patch-memory values and finds a patch's first value by bank-major offset; slot()
 * asserts that the memory is complete.
 */
#include "device/PatchMemory.h"

PatchMemory::PatchMemory (std::vector<int> newValues)
    : values (std::move (newValues))
{
}

bool PatchMemory::isComplete() const noexcept
{
    return values.size() == (size_t) completeSize;
}

int* PatchMemory::slot (int bank, int patch) noexcept
{
    jassert (isComplete() && juce::isPositiveAndBelow (bank, numBanks) && juce::isPositiveAndBelow (patch, patchesPerBank));
    // Example: bank 1, patch 2 starts at (128 + 2) * 188 = 24,440.
    return values.data() + (size_t) ((bank * patchesPerBank + patch) * valuesPerPatch);
}

const int* PatchMemory::slot (int bank, int patch) const noexcept
{
    return const_cast<PatchMemory*> (this)->slot (bank, patch);
}

void PatchMemory::resetToZeros()
{
    values.assign ((size_t) completeSize, 0);
}
