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
void DumpAnswers::begin() noexcept
{
    end();
    itemOwner = record.newOwner();
}

void DumpAnswers::end() noexcept
{
    record.disown (itemOwner);
    itemOwner = 0;
    takenForEarlier = 0;
    stored = false;
    settling = false;
    settleWaits = 0;
    resends = 0;
}

DumpAnswers::Next DumpAnswers::answered (int owner, bool acknowledged)
{
    // The instrument answers in order: what was sent before the item comes first.
    if (owner != OwedAnswers::nothingOwed && owner != itemOwner)
    {
        ++takenForEarlier;
        return Next::wait;
    }

    // The item's own copy (or, with none owed, a dump the editor did not count).
    // Had an earlier copy's answer been lost, this one would be a later copy's:
    // only the item has copies after it, so an acknowledgement stores it all the same.
    if (acknowledged)
        stored = true;

    if (owner == itemOwner && record.owedBy (itemOwner) > 0)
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
    if (takenForEarlier > 0 || record.owesEndedBefore (itemOwner, itemAsks))
    {
        settling = true;
        takenForEarlier = 0;
        return Next::settle;
    }
    return failed();
}

DumpAnswers::Next DumpAnswers::barrierAnswered()
{
    if (! settling || record.owedBy (itemOwner) > 0)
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
void SettingsDumpAnswers::sent (int owner, Content content)
{
    if (running.empty())
    {
        takenForEnded = 0;
        settles = 0;
    }
    running.push_back ({ owner, content });
}

void SettingsDumpAnswers::resent (int owner, int version)
{
    if (auto* save = findRunning (owner))
        save->content.version = version;
}

SettingsDumpAnswers::Save* SettingsDumpAnswers::findRunning (int owner)
{
    for (auto& save : running)
        if (save.owner == owner)
            return &save;
    return nullptr;
}

void SettingsDumpAnswers::endSave (OwedAnswers& record, int owner)
{
    record.disown (owner);
    running.erase (std::remove_if (running.begin(), running.end(), [owner] (const Save& s) { return s.owner == owner; }),
                   running.end());
}

SettingsDumpAnswers::Outcome SettingsDumpAnswers::answered (OwedAnswers& record, int owner, const Answer& answer)
{
    if (owner == OwedAnswers::nothingOwed)
        return {};

    auto* save = findRunning (owner);
    if (save == nullptr)
    {
        if (! running.empty())
            ++takenForEnded;
        Outcome outcome { Whose::endedSave, {}, true, {} };
        outcome.confirmed = confirmUnsure (record, answer);
        return outcome;
    }

    Outcome outcome { Whose::runningSave, save->content, true, {} };
    if (answer.kind == Answer::Kind::acknowledged)
    {
        // Were an earlier answer lost, this would be a later copy's: it stores
        // this save only when no other save's copy is owed after it.
        if (record.owesOthersAlike (owner, answer))
        {
            save->unsure = true;
            outcome.saveEnds = false;
            return outcome;
        }
        endSave (record, owner);
    }
    else if (record.owedBy (owner) > 0)
    {
        // Refused: the save ends when no copy of it is left to answer.
        outcome.saveEnds = false;
    }
    else
    {
        endSave (record, owner);
    }

    outcome.confirmed = confirmUnsure (record, answer);
    return outcome;
}

std::vector<SettingsDumpAnswers::Content> SettingsDumpAnswers::confirmUnsure (const OwedAnswers& record, const Answer& answer)
{
    std::vector<Content> items;
    const Answer acknowledgement { Answer::Kind::acknowledged, answer.block, 0, false };
    if (record.owesOthersAlike (OwedAnswers::nothingOwed, acknowledgement))
        return items;
    for (auto it = running.begin(); it != running.end();)
    {
        if (it->unsure)
        {
            items.push_back (it->content);
            it = running.erase (it);
        }
        else
        {
            ++it;
        }
    }
    return items;
}

SettingsDumpAnswers::TimeOut SettingsDumpAnswers::timedOut (OwedAnswers& record, int block)
{
    TimeOut result;
    if (running.empty())
        return result;

    const bool settlingAlready = std::any_of (running.begin(), running.end(), [] (const Save& s) { return s.settling; });
    const bool unsure = std::any_of (running.begin(), running.end(), [] (const Save& s) { return s.unsure; });
    const bool mayHavePaidTheDebt = takenForEnded > 0 || unsure || record.owesEndedBefore (running.front().owner, { Asked::Kind::dump, block, 0 });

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
        result.failed.push_back (running.front().content.item);
        endSave (record, running.front().owner);
    }
    return result;
}

std::vector<SettingsDumpAnswers::Resend> SettingsDumpAnswers::barrierAnswered (const OwedAnswers& record)
{
    // Settled: what each save sends now is answered after everything owed before.
    std::vector<Resend> resends;
    for (auto& save : running)
    {
        if (save.settling && record.owedBy (save.owner) == 0)
        {
            save.settling = false;
            save.unsure = false;
            resends.push_back ({ save.content.item, save.owner });
        }
    }
    if (! resends.empty())
        settleWaits = 0;
    return resends;
}

std::vector<int> SettingsDumpAnswers::end (OwedAnswers& record)
{
    std::vector<int> items;
    while (! running.empty())
    {
        items.push_back (running.front().content.item);
        endSave (record, running.front().owner);
    }
    takenForEnded = 0;
    settleWaits = 0;
    settles = 0;
    return items;
}

bool SettingsDumpAnswers::isSettling() const noexcept
{
    return std::any_of (running.begin(), running.end(), [] (const Save& s) { return s.settling; });
}
