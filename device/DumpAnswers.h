#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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
    is outstanding, given up with its copies unanswered, or cut short when the
    ports were closed or an update took them over. Those answers may yet come,
    during the next item or the next dump, even after the ports were opened again
    (the instrument answers what it received), and a late answer cannot be told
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

    /** An answer arrived while no item waits for one (between dumps, or while
        the ports serve an update): it pays what earlier items still owe. With
        nothing owed it tells nothing and returns false. */
    bool answeredBetweenItems() noexcept;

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

/** Counts the answers owed to the saves of one settings block (GLOBAL, MIDI CC,
    MACRO, a touch curve or HARDWARE).

    Every copy of a save that went out is answered once, in order, by the block's
    acknowledgement or refusal, which does not say which copy it answers. A save
    that is not answered in time ends with its fail line. Its answers may still
    come after that, while a later save of the same block waits: they are the
    ended save's, and must not close the later one. So what ended saves still owe
    is carried, and the next answers of the block pay it first.

    A lost answer cannot be told from a late one. When a save's wait runs out
    while such a debt stood or was paid, the answers that paid it may have been
    the save's own: the debt is taken as lost and forgiven, and the save is sent
    once more without a failure, built from the editor's values of that moment.
    Its first copy still owes its answer, as the new one does: an acknowledgement
    of either stores the save. A lost answer thus costs the next save of its block
    one wait, and an ended save's answer never says "OK" for a later one.

    A save names what it stores within the block: the touch curve, 0 for the
    other blocks. */
class SettingsDumpAnswers
{
public:
    enum class Owner
    {
        runningSave, // a save that waits: its copy was answered
        endedSave,   // a save that ended before its answer came
        none         // no save of the block was counted
    };

    struct Answer
    {
        Owner owner = Owner::none;
        int item = 0;
        /** For a running save: the answer ends it (stored, or refused with no
            other copy of it left to answer). */
        bool saveEnds = true;
    };

    /** A save of the block went out. */
    void sent (int item);

    /** An acknowledgement or a refusal of the block arrived: whose it is. An
        acknowledged running save ends there (stored); a refused one ends when no
        copy of it is owed any more. */
    Answer answered (bool acknowledged);

    struct TimeOut
    {
        std::vector<int> failed;    // the items of the saves that end unanswered: their fail line
        std::vector<int> sendAgain; // the items of the saves whose answer may have paid the debt
    };

    /** The wait ran out: what ends and what is to go out again. The answers of
        what ends may still come. Each copy sent again is counted with
        sentAgain() once it went out. */
    TimeOut timedOut();

    /** A copy of the waiting save of this item, sent again, went out. */
    void sentAgain (int item);

    /** The ports were closed or an update took them over: the running saves end,
        and their answers may still come. Returns their items. */
    std::vector<int> end();

    bool awaiting() const noexcept { return ! running.empty(); }

private:
    struct Save
    {
        int serial = 0;
        int item = 0;
        int copiesOwed = 0;
        bool sentAgain = false;
        bool resendDue = false; // asked to go out again, not counted yet
    };

    Save* findRunning (int serial);
    /** The save ends: the answers its copies still owe are carried as the debt. */
    void endSave (int serial);

    std::deque<Save> running; // saves that wait for their answer, oldest first
    std::deque<int> copies;   // each copy still owed, oldest first: its save's serial, or 0 for an ended save's
    int nextSerial = 1;
    int takenForEnded = 0;    // answers taken for ended saves while saves were running
};
