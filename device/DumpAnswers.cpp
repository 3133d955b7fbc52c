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

bool DumpAnswers::answeredBetweenItems() noexcept
{
    if (earlierOwed <= 0)
        return false;
    --earlierOwed;
    return true;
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
void SettingsDumpAnswers::sent (int item)
{
    if (running.empty())
        takenForEnded = 0;
    const int serial = nextSerial++;
    running.push_back ({ serial, item, 1, false });
    copies.push_back (serial);
}

SettingsDumpAnswers::Save* SettingsDumpAnswers::findRunning (int serial)
{
    for (auto& save : running)
        if (save.serial == serial)
            return &save;
    return nullptr;
}

void SettingsDumpAnswers::endSave (int serial)
{
    for (auto& copy : copies)
        if (copy == serial)
            copy = 0;
    running.erase (std::remove_if (running.begin(), running.end(), [serial] (const Save& s) { return s.serial == serial; }),
                   running.end());
}

SettingsDumpAnswers::Answer SettingsDumpAnswers::answered (bool acknowledged)
{
    // The instrument answers in order: the oldest copy still owed is answered.
    if (copies.empty())
        return {};

    const int serial = copies.front();
    copies.pop_front();

    auto* save = serial != 0 ? findRunning (serial) : nullptr;
    if (save == nullptr)
    {
        if (! running.empty())
            ++takenForEnded;
        return { Owner::endedSave, 0, true };
    }

    --save->copiesOwed;
    // Stored by this copy, or refused with no copy of it left to answer: the save ends.
    const Answer answer { Owner::runningSave, save->item, acknowledged || save->copiesOwed == 0 };
    if (answer.saveEnds)
        endSave (serial);
    return answer;
}

SettingsDumpAnswers::TimeOut SettingsDumpAnswers::timedOut()
{
    TimeOut result;
    if (running.empty())
        return result;

    const bool debtStood = std::find (copies.begin(), copies.end(), 0) != copies.end();
    const bool mayHavePaidTheDebt = debtStood || takenForEnded > 0;

    // The debt that did not come within a whole wait was lost.
    copies.erase (std::remove (copies.begin(), copies.end(), 0), copies.end());
    takenForEnded = 0;

    std::vector<int> ending;
    for (auto& save : running)
    {
        if (mayHavePaidTheDebt && ! save.sentAgain)
        {
            save.sentAgain = true;
            save.resendDue = true;
            result.sendAgain.push_back (save.item);
        }
        else
        {
            result.failed.push_back (save.item);
            ending.push_back (save.serial);
        }
    }
    for (int serial : ending)
        endSave (serial);
    return result;
}

void SettingsDumpAnswers::sentAgain (int item)
{
    for (auto& save : running)
    {
        if (save.item == item && save.resendDue)
        {
            save.resendDue = false;
            ++save.copiesOwed;
            copies.push_back (save.serial);
            return;
        }
    }
}

std::vector<int> SettingsDumpAnswers::end()
{
    std::vector<int> items;
    while (! running.empty())
    {
        items.push_back (running.front().item);
        endSave (running.front().serial);
    }
    takenForEnded = 0;
    return items;
}
