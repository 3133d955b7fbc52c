#include "device/DumpAnswers.h"

namespace
{
/** A refused or unanswered item is sent again three times; the fourth failure ends the dump. */
constexpr int failuresBeforeGivingUp = 4;
} // namespace

void DumpAnswers::begin() noexcept
{
    owed = 0;
    stored = false;
    resends = 0;
}

DumpAnswers::Next DumpAnswers::answered (bool acknowledged) noexcept
{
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
