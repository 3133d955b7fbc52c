#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

/** What a message sent to the instrument will be answered with. */
struct Asked
{
    enum class Kind : std::uint8_t
    {
        versions, // the versions request
        deviceId, // the device-id request: a barrier (see OwedAnswers)
        load,     // a request for a block: answered by the block, or refused
        dump      // a block sent to be stored: acknowledged or refused
    };

    /** The slot of a patch request that asks for the initial patch, and of the
        request for the patch chosen on the instrument, whose slot it does not name. */
    static constexpr int initPatchSlot = 512;
    static constexpr int currentPatchSlot = -1;

    Kind kind = Kind::load;
    /** A load: the block of its reply. A dump: the block its answers name. */
    int block = 0;
    /** A load: the category, the touch curve, or the patch slot (bank * 128 +
        patch, or one of the two above) it asks for. A patch dump: the slot it
        stores (initPatchSlot for the initial patch). 0 for the other blocks. */
    int index = 0;

    /** What the instrument answers to this message of the editor, F0 to F7; nothing
        for a message it does not answer (single values, names, switches). */
    static std::optional<Asked> of (const std::uint8_t* message, int count);

    bool operator== (const Asked& other) const noexcept
    {
        return kind == other.kind && block == other.block && index == other.index;
    }
};

/** An answer of the instrument, as far as it tells what it answers. */
struct Answer
{
    enum class Kind : std::uint8_t
    {
        versions,
        deviceId,     // a device-id reply, or its refusal
        reply,        // a block, whole or damaged
        acknowledged, // 7E 00 block, or 7E 01 for a patch
        refused       // 7F 00 block, or 7F 01 for a patch
    };

    /** The slot a patch reply names when it is too short to name one. */
    static constexpr int noSlotNamed = -2;

    Kind kind = Kind::reply;
    int block = 0;
    /** A reply: the category or touch curve it names, or the slot a patch names
        (its values 2 and 3; Asked::initPatchSlot for bank 4). */
    int index = 0;
    /** 7E 01 and 7F 01: only a patch dump is answered so. */
    bool patchForm = false;

    /** The answer that an editor message from the instrument is, F0 to F7, or
        nothing when it answers nothing the editor sends (values the instrument
        echoes, its level, its key-scan values, a patch stored on its panel). */
    static std::optional<Answer> of (const std::uint8_t* message, int count);
};

/** What the instrument owes: every message it will answer, in the order they
    went out.

    The instrument answers in the order it receives, and its answers do not say
    which message they answer. So an answer goes to the oldest message still owed
    that it can answer: by its form (a versions or device-id reply, a block, an
    acknowledgement, a refusal), by its block, and by the category or touch curve
    that a reply names. A patch names no slot it can be told by (its own values 2
    and 3 may name another slot than the one it is stored in), except the initial
    patch's bank 4: a patch reply answers the oldest patch request, the initial
    patch's request only when it names bank 4, and that of the patch chosen on
    the instrument only when it does not.

    A message leaves when its answer comes, when a barrier's reply shows that its
    answer was lost, when the instrument has had longer than it ever takes to
    answer it, or when the instrument restarts after an update, which answers
    nothing sent before it (forgetAll()). A time-out cannot tell a lost answer
    from a late one, so a time-out, a cut by a connection or an update, or the
    end of the transfer that sent it leaves it owed by nothing, not forgotten:
    its late answer is then used up here and reaches nothing sent later.

    An instrument that answers at all answers within `lostAfter`, counted in the
    editor's own waits that have run out (waited()), which pass one after another.
    A message owed for longer than that was lost on its way, or its answer was,
    and leaves. When the instrument has answered nothing at all for longer than
    that while answers were owed (a cable out, an instrument that hears nothing,
    Device Out on another port), nothing owed will be answered: each wait that
    runs out in such a silence forgets all that is owed, barriers included,
    before its time-out acts. So the record holds at most what the last
    `lostAfter` of waits sent, after a silence no more than the last wait sent,
    and a barrier's reply is not taken by a barrier that went nowhere. An
    instrument that keeps answering, however slowly it works through a long dump,
    has nothing of it forgotten: what it answers leaves with its answer.

    A barrier is a device-id request: its reply is told apart from every other
    answer, and comes after the answers to everything sent before it. When it
    comes, what is still owed from before it was lost and is forgotten, loads and
    dumps alike. A barrier still owed when something sent after it is answered
    lost its reply, and is forgotten then, so that a later reply is not taken for it.

    Each message is recorded with its owner, a number that newOwner() handed to a
    transfer, a dump's item or a save (0: owned by nothing, its sender ended).
    What a transfer does with an answer is its own business. */
class OwedAnswers
{
public:
    /** A number to record messages under, never handed out before. */
    int newOwner() noexcept { return nextOwner++; }

    void sent (int owner, const Asked& asked);

    /** The longest the instrument takes to answer, in milliseconds of the
        editor's waits: well above the longest wait for an answer (3,000 ms), the
        2,000 ms in which the instrument answers each step of a flash write, and
        an answer late by all six waits of a patch request that is given up
        (12,000 ms). */
    static constexpr int lostAfter = 20000;

    /** What a wait showed lost: how many messages, the owners of those that had
        one, and whether a silence showed it. */
    struct Lost
    {
        int messages = 0;
        std::vector<int> owners;
        bool silence = false;
    };

    /** One of the editor's waits ran out, `ms` long, one after another with the
        others it counts: what has been owed for `lostAfter` leaves, and all that
        is owed when nothing has been answered for longer than that. Called before
        the time-out acts. */
    Lost waited (int ms);
    /** The milliseconds of the editor's waits counted so far. */
    std::int64_t getWaited() const noexcept { return clock; }
    /** How many waits have forgotten what was owed in a silence so far. */
    int getSilences() const noexcept { return silences; }

    /** Whose an answer is, and what it answers. */
    struct Taken
    {
        /** The owner of the message it answers: 0 for one owned by nothing,
            `nothingOwed` when no message owed can take it (an answer nobody asked
            for, or one the editor does not record). */
        int owner = nothingOwed;
        Asked asked;
        /** A barrier's reply: the owners of what it showed lost. */
        std::vector<int> forgotten;
        /** The answer itself, as it was read. */
        Answer answer;

        /** Whether it answers the transfer that waits under `waiting` (0: none
            waits): its own message, or one that nothing owed could take, which
            only a transfer that waits for it can have asked for. */
        bool isFor (int waiting) const noexcept { return waiting != 0 && (owner == waiting || owner == nothingOwed); }
        /** The same, for the request of `index` (a slot, a category, a touch
            curve): one of the transfer's own messages that asked for another
            answers that one, not the awaited. */
        bool isFor (int waiting, int index) const noexcept { return isFor (waiting) && (owner == nothingOwed || asked.index == index); }
        /** Whether it answers a load's request. */
        bool answersLoad() const noexcept { return owner != nothingOwed && asked.kind == Asked::Kind::load; }
    };
    static constexpr int nothingOwed = -1;

    Taken answered (const Answer& answer);

    /** The owner's messages still owed are owned by nothing any more. */
    void disown (int owner);

    /** The instrument restarted: nothing owed will be answered, and the silence
        counted towards what was owed is over. */
    void forgetAll() noexcept;

    int owedBy (int owner) const;
    /** Whether a message of another owner that could also have been this
        answer's is owed. */
    bool owesOthersAlike (int owner, const Answer& answer) const;
    /** Whether a message owned by nothing that could take an answer to `like` (a
        message of the owner's) is owed ahead of the owner's first message. */
    bool owesEndedBefore (int owner, const Asked& like) const;
    /** Whether a request of a load that ended is owed whose reply is `block`. */
    bool owesEndedLoad (int block) const;
    /** Whether a message that asks this is owed, whoever owns it. */
    bool owes (const Asked& asked) const;

    int getBarriersAwaited() const;
    bool isEmpty() const noexcept { return owed.empty(); }
    int getOwedCount() const noexcept { return (int) owed.size(); }

private:
    struct Message
    {
        int owner;
        Asked asked;
        std::int64_t sentAt; // the clock when it went
    };

    std::deque<Message> owed; // oldest first
    int nextOwner = 1;
    std::int64_t clock = 0;
    std::int64_t silence = 0; // waited with answers owed since the last answer came
    int silences = 0;
};
