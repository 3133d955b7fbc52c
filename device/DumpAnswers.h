#pragma once

#include <cstdint>
#include <deque>
#include <vector>

/** The dump messages sent to the instrument that it still owes an answer, in the
    order they went out.

    The instrument answers every dump message once, in the order it received
    them, with an acknowledgement or a refusal of the message's block that does not
    say which message it answers. So an answer belongs to the oldest message still
    owed, unless that one's answer was lost: then it, and every answer after it,
    belongs to a later message than it is taken for. A lost answer cannot be told
    from a late one by waiting, so nothing owed is forgotten on a time-out.

    What settles it is a barrier: a request whose reply is told apart from any
    dump's answer, sent after the messages in question. When its reply arrives,
    every message sent before it has been answered or never will be: what is still
    owed from before the barrier was lost, and is forgotten then.

    Each message is recorded with its owner, a number its sender chose (0: owned by
    nothing any more, a message whose sender ended). */
class AnswerRecord
{
public:
    void sent (int owner);

    /** An answer arrived: the owner of the oldest message still owed, which is
        owed no more; -1 when nothing is owed.

        An acknowledgement answers a dump message, the oldest one owed or a later
        one: every barrier sent before the oldest has had its reply by now, or
        never will. Such a barrier still awaited lost its reply, and is forgotten,
        so that a later reply is not taken for it. (A refusal may answer a load
        request that the record does not hold.) */
    int answered (bool acknowledged);

    /** The owner's messages still owed are owed by nothing any more. */
    void disown (int owner);

    int owedBy (int owner) const;
    bool isEmpty() const noexcept { return owed.empty(); }
    /** Whether anything but the owner's messages is owed. */
    bool owesOthersThan (int owner) const;
    /** Whether a message of no sender is owed ahead of the owner's first one. */
    bool owesEndedBefore (int owner) const;

    /** A barrier went out after everything recorded so far. */
    void barrierSent();
    /** The oldest barrier's reply arrived: what is still owed from before it was
        lost. Returns the owners whose messages were forgotten. */
    std::vector<int> barrierAnswered();
    int getBarriersAwaited() const noexcept { return (int) barriers.size(); }

private:
    struct Message
    {
        std::uint64_t number;
        int owner;
    };

    std::deque<Message> owed;           // oldest first
    std::deque<std::uint64_t> barriers; // the last message number before each barrier
    std::uint64_t sentCount = 0;
};

/** Tells what a patch or category dump does next with the item it is sending.

    An item that is not answered in time is sent again, as a refused one is, at
    most three times. Every copy that went out owes its answer, which may still
    come after the item has moved on, ended, or been cut short by a connection or
    an update: the record keeps it owed, so that it is never taken for a later
    item's. An acknowledgement of any copy stores the item; the dump moves on when
    none of the item's copies is owed any more, or when its wait runs out after it
    was stored.

    While an earlier item's answer is owed, an arriving answer is that one's and
    says nothing about the current item. When the current item's wait then runs
    out, the answers taken for the earlier item may have been the item's own (the
    earlier one's was lost): the item settles first. A barrier goes out, and when
    its reply has come, what was owed from before it was lost; the item is then
    sent again without counting a failure. So an earlier dump's acknowledgement is
    never taken for a later item's, and a lost answer costs the next item one wait
    and a barrier. */
class DumpAnswers
{
public:
    enum class Next
    {
        wait,      // an answer for this item (or an earlier one) is still owed
        nextItem,  // the item is stored: send the next one or end the dump
        resend,    // refused or unanswered: send the item again
        sendAgain, // settled after its answer may have been taken for an earlier item's: send it again, no failure
        giveUp,    // refused or unanswered four times: end the dump
        settle     // the item's answer may have been taken for an earlier item's: send a barrier, then wait
    };

    /** Bound to the counter of resends that the main component keeps. */
    explicit DumpAnswers (int& resendCount) noexcept : resends (resendCount) {}

    /** A new item (or none): nothing sent, no resends; what the item before still
        owes stays owed. */
    void begin() noexcept;

    /** An answer arrived while no item waits for one (between dumps, or while
        the ports serve an update): it pays what earlier items still owe. With
        nothing owed it tells nothing and returns false. */
    bool answeredBetweenItems (bool acknowledged);

    /** A copy of the item went out. */
    void sent();

    /** An acknowledgement (true) or a refusal (false) arrived. */
    Next answered (bool acknowledged);

    /** No answer came in time. */
    Next timedOut();

    /** A barrier went out. */
    void barrierSent() { record.barrierSent(); }
    /** A barrier's reply arrived: an item that was settling is sent again (or
        goes on, stored); otherwise wait. */
    Next barrierAnswered();

    /** The copies of the current item still owed. */
    int getOwed() const { return record.owedBy (item); }
    /** Owes nothing and awaits no barrier, as a fresh editor's. */
    void restart() noexcept { record = {}; begin(); }
    bool isSettling() const noexcept { return settling; }

private:
    Next failed() noexcept;

    int& resends;
    AnswerRecord record;
    int item = 0;            // the current item's number in the record
    int nextItemNumber = 1;
    int takenForEarlier = 0; // answers taken for earlier items since the item began
    bool stored = false;
    bool settling = false;
    int settleWaits = 0;     // waits that ran out while the item settled

    DumpAnswers (const DumpAnswers&) = delete;
    DumpAnswers& operator= (const DumpAnswers&) = delete;
};

/** Counts the answers owed to the saves of one settings block (GLOBAL, MIDI CC,
    MACRO, a touch curve or HARDWARE).

    Every copy of a save that went out is answered once, in order, by the block's
    acknowledgement or refusal, as a dump's item is (see AnswerRecord). Several
    saves of a block may wait at once, and a save that is not answered in time ends
    with its fail line; its answers stay owed, so that they never close a later save.

    An acknowledgement stores the save that its copy belongs to only when no other
    save's copy is owed: were an earlier answer lost, it would be a later save's.
    When a save's wait runs out while an answer was taken for an earlier save, or
    was not sure of its owner, the save settles with a barrier, as a dump's item
    does, and is then sent again, built from the editor's values of that moment.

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
        /** Earlier saves whose acknowledgement was not sure of its owner, stored
            after all: every copy owed has now been answered, so none was lost
            and every answer went where it was taken. */
        std::vector<int> confirmed;
    };

    /** A save of the block went out. */
    void sent (int item);

    /** An acknowledgement or a refusal of the block arrived: whose it is. */
    Answer answered (bool acknowledged);

    struct TimeOut
    {
        std::vector<int> failed; // the items of the saves that end unanswered: their fail line
        bool settle = false;     // the waiting saves settle: send a barrier
    };

    /** The wait ran out: what ends, or whether the saves settle first. The answers
        of what ends may still come. */
    TimeOut timedOut();

    void barrierSent() { record.barrierSent(); }
    /** A barrier's reply arrived: the items of the saves that settled, to go out
        again (each counted with sentAgain() once it went out). */
    std::vector<int> barrierAnswered();

    /** A copy of the save of this item, sent again after it settled, went out. */
    void sentAgain (int item);

    /** The ports were closed or an update took them over: the running saves end,
        and their answers may still come. Returns their items. */
    std::vector<int> end();

    bool awaiting() const noexcept { return ! running.empty(); }

private:
    struct Save
    {
        int number = 0;
        int item = 0;
        bool unsure = false;    // acknowledged, the owner not sure: stored if nothing owed is lost
        bool settling = false;
        bool resendDue = false; // settled, to go out again
    };

    Save* findRunning (int number);
    void endSave (int number);
    /** With every copy answered, the unsure acknowledgements were their saves'. */
    std::vector<int> confirmUnsure();

    AnswerRecord record;
    std::deque<Save> running; // saves that wait for their answer, oldest first
    int nextNumber = 1;
    int takenForEnded = 0;    // answers taken for ended saves while saves were running
    int settleWaits = 0;
    int settles = 0;          // times the running saves settled since the block last had none
};
