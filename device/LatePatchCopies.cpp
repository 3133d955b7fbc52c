/*
 * Counts the unanswered requests for the awaited slot. Storing the slot turns them into copies
 * due; ending the load turns them into owed replies. isLateCopy spends copies due first, then owed
 * replies, matching the instrument's answer order.
 */
#include "device/LatePatchCopies.h"

#include <algorithm>

void LatePatchCopies::requestSent (int bank, int patch) noexcept
{
    const int slot = bank * 128 + patch;
    // A repeat for the same slot adds to the count: two requests for slot 130 give 2, so storing
    // leaves one copy due.
    if (slot != awaitedSlot)
    {
        awaitedSlot = slot;
        unansweredForAwaited = 0;
    }
    ++unansweredForAwaited;
    dropped = false;
}

bool LatePatchCopies::isLateCopy (const std::uint8_t* values) noexcept
{
    if (copiesDue > 0 && std::equal (lastStored.begin(), lastStored.end(), values))
    {
        --copiesDue;
        dropped = true;
        return true;
    }
    // A reply that differs shows that the due copies were lost, since answers come in order.
    copiesDue = 0;

    // Requests of an ended load were sent before anything awaited now.
    if (owed > 0)
    {
        --owed;
        dropped = true;
        return true;
    }
    return false;
}

void LatePatchCopies::corruptReplyArrived() noexcept
{
    // The oldest unanswered request is taken first: due copies, then owed replies, then the
    // awaited slot.
    if (copiesDue > 0)
        --copiesDue;
    else if (owed > 0)
        --owed;
    else if (unansweredForAwaited > 0)
        --unansweredForAwaited;
}

void LatePatchCopies::loadEnded() noexcept
{
    owed += unansweredForAwaited;
    awaitedSlot = -1;
    unansweredForAwaited = 0;
}

void LatePatchCopies::stored (const std::uint8_t* values) noexcept
{
    // Every request for the slot beyond the one answered may still be answered.
    copiesDue = std::max (0, unansweredForAwaited - 1);
    std::copy (values, values + numValues, lastStored.begin());
    awaitedSlot = -1;
    unansweredForAwaited = 0;
}
