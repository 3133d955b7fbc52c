#pragma once

#include "device/OwedAnswers.h"

#include <deque>
#include <vector>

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

    /** Bound to the counter of resends that the main component keeps, and to the
        editor's record of what the instrument owes; the items are dumps of `block`. */
    DumpAnswers (int& resendCount, OwedAnswers& owedAnswers, int block) noexcept
        : resends (resendCount), record (owedAnswers), itemAsks { Asked::Kind::dump, block, 0 }
    {
    }

    /** A new item: nothing sent, no resends; what the item before still owes
        stays owed, owned by nothing. */
    void begin() noexcept;
    /** No item: the dump ended, and what its item still owes stays owed, owned
        by nothing. */
    void end() noexcept;

    /** The owner the item's copies are recorded under (0: no item). */
    int getItemOwner() const noexcept { return itemOwner; }

    /** An acknowledgement (true) or a refusal (false) arrived, which the record
        gave to `owner`'s message (OwedAnswers::Taken). */
    Next answered (int owner, bool acknowledged);

    /** No answer came in time. */
    Next timedOut();

    /** A barrier's reply arrived, and the record forgot what it showed lost: an
        item that was settling is sent again (or goes on, stored); otherwise wait. */
    Next barrierAnswered();

    /** The copies of the current item still owed. */
    int getOwed() const { return itemOwner == 0 ? 0 : record.owedBy (itemOwner); }
    bool isSettling() const noexcept { return settling; }

private:
    Next failed() noexcept;

    int& resends;
    OwedAnswers& record;
    const Asked itemAsks;    // what each copy of an item is answered as
    int itemOwner = 0;       // the current item's owner number in the record
    int takenForEarlier = 0; // answers taken for earlier messages since the item began
    bool stored = false;
    bool settling = false;
    int settleWaits = 0; // waits that ran out while the item settled

    DumpAnswers (const DumpAnswers&) = delete;
    DumpAnswers& operator= (const DumpAnswers&) = delete;
};

/** Tells which save of one settings block (GLOBAL, MIDI CC, MACRO, a touch
    curve or HARDWARE) an answer of the block ends, and when its saves settle or
    fail. What the instrument owes is kept by the editor's record (OwedAnswers),
    under each save's owner number; this class keeps the saves that wait.

    Every copy of a save that went out is answered once, in order, by the block's
    acknowledgement or refusal, as a dump's item is (see OwedAnswers). Several
    saves of a block may wait at once, and a save that is not answered in time ends
    with its fail line; its answers stay owed, so that they never close a later save.

    An acknowledgement stores the save that its copy belongs to only when no other
    save's copy is owed: were an earlier answer lost, it would be a later save's.
    When a save's wait runs out while an answer was taken for an earlier message,
    or was not sure of its owner, the save settles with a barrier, as a dump's item
    does, and is then sent again, built from the editor's values of that moment.

    A save names what it stores within the block: the touch curve, 0 for the
    other blocks. */
class SettingsDumpAnswers
{
public:
    /** Whose an answer of the block is. */
    enum class Whose
    {
        runningSave, // a save that waits: its copy was answered
        endedSave,   // an answer to something sent before: a save that ended, or a load
        none         // nothing owed could take it
    };

    /** What a save carries: the item it stores within the block (the touch
        curve, 0 for the other blocks) and the version of it (SaveLedger). */
    struct Content
    {
        int item = 0;
        int version = 0;
        bool operator== (const Content& other) const noexcept { return item == other.item && version == other.version; }
    };

    struct Outcome
    {
        Whose whose = Whose::none;
        /** What the save the answer is for carries (a running save's). */
        Content content;
        /** For a running save: the answer ends it (stored, or refused with no
            other copy of it left to answer). */
        bool saveEnds = true;
        /** Earlier saves whose acknowledgement was not sure of its owner, stored
            after all: every copy owed has now been answered, so none was lost
            and every answer went where it was taken. */
        std::vector<Content> confirmed;
    };

    /** A save of the block went out, recorded under `owner` (a new owner number). */
    void sent (int owner, Content content);

    /** An answer of the block arrived, which the record gave to `owner`'s message. */
    Outcome answered (OwedAnswers& record, int owner, const Answer& answer);

    struct TimeOut
    {
        std::vector<int> failed; // the items of the saves that end unanswered: their fail line
        bool settle = false;     // the waiting saves settle: send a barrier
    };

    /** The wait ran out: what ends, or whether the saves settle first. The answers
        of what ends may still come. */
    TimeOut timedOut (OwedAnswers& record, int block);

    /** A save that settled, to go out again under its owner number. */
    struct Resend
    {
        int item;
        int owner;
    };

    /** What the save under `owner` carries now that it went again. */
    void resent (int owner, int version);

    /** A barrier's reply arrived and the record forgot what it showed lost: the
        saves that settled, to go out again under their owner numbers (a copy that
        does not go out owes nothing). */
    std::vector<Resend> barrierAnswered (const OwedAnswers& record);

    /** The ports were closed or an update took them over: the running saves end,
        and their answers may still come. Returns their items. */
    std::vector<int> end (OwedAnswers& record);

    bool awaiting() const noexcept { return ! running.empty(); }
    /** Whether a save waits for a barrier's reply before it goes again. */
    bool isSettling() const noexcept;

private:
    struct Save
    {
        int owner = 0;
        Content content;
        bool unsure = false; // acknowledged, the owner not sure: stored if nothing owed is lost
        bool settling = false;
    };

    Save* findRunning (int owner);
    void endSave (OwedAnswers& record, int owner);
    /** With every copy of the block answered, the unsure acknowledgements were their saves'. */
    std::vector<Content> confirmUnsure (const OwedAnswers& record, const Answer& answer);

    std::deque<Save> running; // saves that wait for their answer, oldest first
    int takenForEnded = 0;    // answers taken for earlier messages while saves were running
    int settleWaits = 0;
    int settles = 0; // times the running saves settled since the block last had none
};
