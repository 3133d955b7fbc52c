#include "device/DumpAnswers.h"

#include <algorithm>

namespace
{
/** A refused or unanswered item is sent again three times; the fourth failure ends the dump. */
constexpr int failuresBeforeGivingUp = 4;
} // namespace

void DumpAnswers::begin() noexcept
{
    earlierOwed += owed;
    owed = 0;
    takenForEarlier = 0;
    stored = false;
    resends = 0;
}

void DumpAnswers::reset() noexcept
{
    owed = 0;
    earlierOwed = 0;
    begin();
}

DumpAnswers::Next DumpAnswers::answered (bool acknowledged) noexcept
{
    // The instrument answers in order: what earlier items still owe comes first.
    if (earlierOwed > 0)
    {
        --earlierOwed;
        ++takenForEarlier;
        return Next::wait;
    }

    // An answer with none owed (a dump the editor did not count) is the item's own.
    if (owed > 0)
        --owed;
    if (acknowledged)
        stored = true;

    if (owed > 0)
        return Next::wait;
    return stored ? Next::nextItem : failed();
}

DumpAnswers::Next DumpAnswers::timedOut() noexcept
{
    // The rest of the debt was lost; the answers that paid it may have been the
    // item's own, which then leaves nothing to tell whether it was stored.
    if (earlierOwed > 0 || takenForEarlier > 0)
    {
        owed = std::max (0, owed - takenForEarlier);
        earlierOwed = 0;
        takenForEarlier = 0;
        return Next::sendAgain;
    }

    // A stored item waited only for the answer of a copy that was lost.
    if (stored)
        return Next::nextItem;
    return failed();
}

DumpAnswers::Next DumpAnswers::failed() noexcept
{
    if (++resends < failuresBeforeGivingUp)
        return Next::resend;

    resends = 0;
    return Next::giveUp;
}
