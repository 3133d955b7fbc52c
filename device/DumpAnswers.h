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
    an item acknowledged by then goes on, any other counts as refused once more. */
class DumpAnswers
{
public:
    enum class Next
    {
        wait,     // an answer for this item is still owed
        nextItem, // the item is stored: send the next one or end the dump
        resend,   // send the item again
        giveUp    // refused or unanswered four times: end the dump
    };

    /** Bound to the counter of resends that the main component keeps. */
    explicit DumpAnswers (int& resendCount) noexcept : resends (resendCount) {}

    /** A new item (or none): nothing sent, nothing owed, no resends. */
    void begin() noexcept;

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
    int owed = 0;
    bool stored = false;

    DumpAnswers (const DumpAnswers&) = delete;
    DumpAnswers& operator= (const DumpAnswers&) = delete;
};
