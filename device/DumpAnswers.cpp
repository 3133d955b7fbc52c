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

void DumpAnswers::answeredBetweenItems() noexcept
{
    if (earlierOwed > 0)
        --earlierOwed;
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

//==============================================================================
void SettingsDumpAnswers::sent (const Message& message)
{
    if (running.empty())
        takenForEnded = 0;
    running.push_back ({ message, false });
}

SettingsDumpAnswers::Owner SettingsDumpAnswers::answered() noexcept
{
    // The instrument answers in order: what ended saves owe comes first.
    if (endedOwed > 0)
    {
        --endedOwed;
        if (! running.empty())
            ++takenForEnded;
        return Owner::endedSave;
    }

    if (! running.empty())
    {
        running.pop_front();
        return Owner::runningSave;
    }
    return Owner::none;
}

SettingsDumpAnswers::TimeOut SettingsDumpAnswers::timedOut()
{
    TimeOut result;
    if (running.empty())
        return result;

    const bool mayHavePaidTheDebt = endedOwed > 0 || takenForEnded > 0;

    // The debt that did not come within a whole wait was lost. The copies sent
    // so far still owe what the answers taken for the debt did not pay.
    endedOwed = std::max (0, (int) running.size() - takenForEnded);
    takenForEnded = 0;

    std::deque<Save> again;
    for (auto& save : running)
    {
        if (mayHavePaidTheDebt && ! save.sentAgain)
        {
            result.sendAgain.push_back (save.message);
            again.push_back ({ std::move (save.message), true });
        }
        else
        {
            ++result.failed;
        }
    }
    running = std::move (again);
    return result;
}

void SettingsDumpAnswers::end() noexcept
{
    endedOwed += (int) running.size();
    running.clear();
    takenForEnded = 0;
}
