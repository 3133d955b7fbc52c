#include "device/LatePatchCopies.h"

#include <algorithm>

void LatePatchCopies::requestSent (int bank, int patch) noexcept
{
    const int slot = bank * 128 + patch;
    if (slot != awaitedSlot)
    {
        awaitedSlot = slot;
        requestsForAwaited = 0;
    }
    ++requestsForAwaited;
}

bool LatePatchCopies::isLateCopy (const std::uint8_t* values) noexcept
{
    if (copiesDue > 0 && std::equal (lastStored.begin(), lastStored.end(), values))
    {
        --copiesDue;
        return true;
    }

    copiesDue = 0;
    return false;
}

void LatePatchCopies::stored (const std::uint8_t* values) noexcept
{
    // Every request for the slot beyond the one answered may still be answered.
    copiesDue = std::max (0, requestsForAwaited - 1);
    std::copy (values, values + numValues, lastStored.begin());
    awaitedSlot = -1;
    requestsForAwaited = 0;
}
