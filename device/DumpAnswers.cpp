#include "device/DumpAnswers.h"

#include <algorithm>

namespace
{
/** A refused or unanswered item is sent again three times; the fourth failure ends the dump. */
constexpr int failuresBeforeGivingUp = 4;
/** The waits an item or a save gives a barrier's reply, each with a barrier of its own. */
constexpr int settleWaitsBeforeGivingUp = 4;
/** A settings block's saves settle at most this often before they fail: the
    answers to what a settled save sends again can be taken for older copies once
    more (an answer lost again), and settling must not go on for ever. */
constexpr int settlesBeforeGivingUp = 4;
} // namespace

//==============================================================================
void AnswerRecord::sent (int owner)
{
    owed.push_back ({ ++sentCount, owner });
}

int AnswerRecord::answered (bool acknowledged)
{
    if (owed.empty())
        return -1;

    // A barrier sent before the oldest message owed, still awaited: its reply
    // would have come before this answer, the instrument answering in order.
    if (acknowledged)
        while (! barriers.empty() && barriers.front() < owed.front().number)
            barriers.pop_front();

    const int owner = owed.front().owner;
    owed.pop_front();
    return owner;
}

void AnswerRecord::disown (int owner)
{
    for (auto& message : owed)
        if (message.owner == owner)
            message.owner = 0;
}

int AnswerRecord::owedBy (int owner) const
{
    return (int) std::count_if (owed.begin(), owed.end(), [owner] (const Message& m) { return m.owner == owner; });
}

bool AnswerRecord::owesOthersThan (int owner) const
{
    return std::any_of (owed.begin(), owed.end(), [owner] (const Message& m) { return m.owner != owner; });
}

bool AnswerRecord::owesEndedBefore (int owner) const
{
    for (const auto& message : owed)
    {
        if (message.owner == owner)
            return false;
        if (message.owner == 0)
            return true;
    }
    return false;
}

void AnswerRecord::barrierSent()
{
    barriers.push_back (sentCount);
}

std::vector<int> AnswerRecord::barrierAnswered()
{
    std::vector<int> forgotten;
    if (barriers.empty())
        return forgotten;

    const auto last = barriers.front();
    barriers.pop_front();
    while (! owed.empty() && owed.front().number <= last)
    {
        const int owner = owed.front().owner;
        if (owner != 0 && std::find (forgotten.begin(), forgotten.end(), owner) == forgotten.end())
            forgotten.push_back (owner);
        owed.pop_front();
    }
    return forgotten;
}

//==============================================================================
void DumpAnswers::begin() noexcept
{
    record.disown (item);
    item = nextItemNumber++;
    takenForEarlier = 0;
    stored = false;
    settling = false;
    settleWaits = 0;
    resends = 0;
}

bool DumpAnswers::answeredBetweenItems (bool acknowledged)
{
    return record.answered (acknowledged) >= 0;
}

void DumpAnswers::sent()
{
    record.sent (item);
}

DumpAnswers::Next DumpAnswers::answered (bool acknowledged)
{
    const int owner = record.answered (acknowledged);

    // The instrument answers in order: what earlier items still owe comes first.
    if (owner >= 0 && owner != item)
    {
        ++takenForEarlier;
        return Next::wait;
    }

    // The item's own copy (or, with none owed, a dump the editor did not count).
    // Had an earlier copy's answer been lost, this one would be a later copy's:
    // only the item has copies after it, so an acknowledgement stores it all the same.
    if (acknowledged)
        stored = true;

    if (owner == item && record.owedBy (item) > 0)
        return Next::wait;
    if (stored)
    {
        settling = false;
        return Next::nextItem;
    }
    return settling ? Next::wait : failed();
}

DumpAnswers::Next DumpAnswers::timedOut()
{
    if (settling)
    {
        // The barrier's reply did not come: another barrier, a few times.
        if (++settleWaits < settleWaitsBeforeGivingUp)
            return Next::settle;
        settling = false;
        settleWaits = 0;
        return failed();
    }

    // A stored item waited only for the answer of a copy that was lost or is late.
    if (stored)
        return Next::nextItem;

    // The answers taken for earlier items may have been the item's own.
    if (takenForEarlier > 0 || record.owesEndedBefore (item))
    {
        settling = true;
        takenForEarlier = 0;
        return Next::settle;
    }
    return failed();
}

DumpAnswers::Next DumpAnswers::barrierAnswered()
{
    // A device-id reply that answers no barrier of this record settles nothing.
    if (record.getBarriersAwaited() == 0)
        return Next::wait;
    record.barrierAnswered();
    if (! settling || record.owedBy (item) > 0)
        return Next::wait;

    // Everything sent before the barrier is answered or lost: what the item sends
    // now is answered after what is still owed, and its answer is its own.
    settling = false;
    settleWaits = 0;
    takenForEarlier = 0;
    return stored ? Next::nextItem : Next::sendAgain;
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
    {
        takenForEnded = 0;
        settles = 0;
    }
    const int number = nextNumber++;
    running.push_back ({ number, item });
    record.sent (number);
}

SettingsDumpAnswers::Save* SettingsDumpAnswers::findRunning (int number)
{
    for (auto& save : running)
        if (save.number == number)
            return &save;
    return nullptr;
}

void SettingsDumpAnswers::endSave (int number)
{
    record.disown (number);
    running.erase (std::remove_if (running.begin(), running.end(), [number] (const Save& s) { return s.number == number; }),
                   running.end());
}

SettingsDumpAnswers::Answer SettingsDumpAnswers::answered (bool acknowledged)
{
    // The instrument answers in order: the oldest copy still owed is answered.
    const int owner = record.answered (acknowledged);
    if (owner < 0)
        return {};

    auto* save = findRunning (owner);
    if (save == nullptr)
    {
        if (! running.empty())
            ++takenForEnded;
        Answer answer { Owner::endedSave, 0, true, {} };
        answer.confirmed = confirmUnsure();
        return answer;
    }

    const int item = save->item;
    Answer answer { Owner::runningSave, item, true, {} };
    if (acknowledged)
    {
        // Were an earlier answer lost, this would be a later copy's: it stores
        // this save only when no other save's copy is owed after it.
        if (record.owesOthersThan (owner))
        {
            save->unsure = true;
            answer.saveEnds = false;
            return answer;
        }
        endSave (owner);
    }
    else if (record.owedBy (owner) > 0)
    {
        // Refused: the save ends when no copy of it is left to answer.
        answer.saveEnds = false;
    }
    else
    {
        endSave (owner);
    }

    answer.confirmed = confirmUnsure();
    return answer;
}

std::vector<int> SettingsDumpAnswers::confirmUnsure()
{
    std::vector<int> items;
    if (! record.isEmpty())
        return items;
    for (auto it = running.begin(); it != running.end();)
    {
        if (it->unsure)
        {
            items.push_back (it->item);
            it = running.erase (it);
        }
        else
        {
            ++it;
        }
    }
    return items;
}

SettingsDumpAnswers::TimeOut SettingsDumpAnswers::timedOut()
{
    TimeOut result;
    if (running.empty())
        return result;

    const bool settlingAlready = std::any_of (running.begin(), running.end(), [] (const Save& s) { return s.settling; });
    const bool unsure = std::any_of (running.begin(), running.end(), [] (const Save& s) { return s.unsure; });
    const bool mayHavePaidTheDebt = takenForEnded > 0 || unsure || record.owesEndedBefore (running.front().number);

    const bool settle = settlingAlready ? ++settleWaits < settleWaitsBeforeGivingUp : mayHavePaidTheDebt;
    if (settle && ++settles <= settlesBeforeGivingUp)
    {
        for (auto& save : running)
            save.settling = true;
        takenForEnded = 0;
        result.settle = true;
        return result;
    }

    settleWaits = 0;
    settles = 0;
    while (! running.empty())
    {
        result.failed.push_back (running.front().item);
        endSave (running.front().number);
    }
    return result;
}

std::vector<int> SettingsDumpAnswers::barrierAnswered()
{
    if (record.getBarriersAwaited() == 0)
        return {};
    record.barrierAnswered();

    // Settled: what each save sends now is answered after everything owed before.
    std::vector<int> items;
    for (auto& save : running)
    {
        if (save.settling && record.owedBy (save.number) == 0)
        {
            save.settling = false;
            save.unsure = false;
            save.resendDue = true;
            items.push_back (save.item);
        }
    }
    if (! items.empty())
        settleWaits = 0;
    return items;
}

void SettingsDumpAnswers::sentAgain (int item)
{
    for (auto& save : running)
    {
        if (save.item == item && save.resendDue)
        {
            save.resendDue = false;
            record.sent (save.number);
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
        endSave (running.front().number);
    }
    takenForEnded = 0;
    settleWaits = 0;
    settles = 0;
    return items;
}
