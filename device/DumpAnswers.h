#pragma once

/** Tells what a patch or category dump does next with the item it is sending.

    The instrument answers every dump message once, with an acknowledgement or a
    refusal that does not say which item it answers. An item that is not answered
    in time is sent again, as a refused one is, at most three times. The answer of
    the first copy may still come after that, only late: taken for the next item's,
    it would shift every later answer by one, and a refusal would then make the
    dump resend the wrong item and lose the refused one.

    So the answers owed for the item are counted, one for every copy sent, and the
    dump moves on only when none is owed any more: the instrument answers in order,
    so every later answer is the next item's. One acknowledgement is enough for the
    item to be stored. When an owed answer never comes, the time-out ends the wait:
    an item acknowledged by then goes on, any other counts as refused once more.

    An item can also end with answers still owed: stored while a lost copy's answer
    is outstanding, or given up with its copies unanswered. Those answers may yet
    come, during the next item or the next dump, and a late answer cannot be told
    from a lost one. So they are not forgotten but carried as a debt: while it
    lasts, an arriving answer pays it and says nothing about the current item,
    which keeps waiting. When the time-out comes first, the rest of the debt is
    taken as lost and forgiven; the answers that paid it may have been the item's
    own, so the item is sent once more, without counting a failure. A lost answer
    thus costs the next item one time-out, and an earlier dump's acknowledgement is
    never taken for a later item's. */
class DumpAnswers
{
public:
    enum class Next
    {
        wait,      // an answer for this item (or an earlier one) is still owed
        nextItem,  // the item is stored: send the next one or end the dump
        resend,    // refused or unanswered: send the item again
        sendAgain, // the item's answer may have been taken for an earlier item's: send it again, no failure
        giveUp     // refused or unanswered four times: end the dump
    };

    /** Bound to the counter of resends that the main component keeps. */
    explicit DumpAnswers (int& resendCount) noexcept : resends (resendCount) {}

    /** A new item (or none): nothing sent, no resends; what the item before still
        owes is carried as a debt. */
    void begin() noexcept;

    /** Nothing is owed any more, the debt included: no answer to what went out
        before will come (the ports were closed). */
    void reset() noexcept;

    /** A copy of the item went out. */
    void sent() noexcept { ++owed; }

    /** An acknowledgement (true) or a refusal (false) arrived. */
    Next answered (bool acknowledged) noexcept;

    /** No answer came in time. */
    Next timedOut() noexcept;

    int getOwed() const noexcept { return owed; }

private:
    Next failed() noexcept;

    int& resends;
    int owed = 0;             // by the copies of the current item
    int earlierOwed = 0;      // by earlier items and dumps
    int takenForEarlier = 0;  // answers taken for earlierOwed since the item began
    bool stored = false;

    DumpAnswers (const DumpAnswers&) = delete;
    DumpAnswers& operator= (const DumpAnswers&) = delete;
};
