#pragma once

#include <array>
#include <cstdint>

/** Tells the late copies of patch replies from the replies that a patch load
    waits for.

    A patch reply carries no slot: the editor stores it in the slot it asked for,
    whatever the patch's own values 2 and 3 say. When a request times out and is
    sent again, the instrument may still answer both, so one answer more than
    needed arrives, after the first was stored and the load has moved on to the
    next slot or has ended. Taken, it would land in the wrong slot and shift the
    load by one, or pass for the patch chosen on the instrument.

    Such a copy is known by two things: answers to a repeated request are still
    due, and it repeats the reply stored last, value for value. The instrument
    answers in order, so any other reply shows that the missing answers were lost
    and no copy will follow.

    When the first answer was lost rather than late, no copy comes, and a slot
    that holds the same patch as the one stored before it has its own answer
    taken for a copy. Its request then times out although it was answered: the
    load asks again without holding that time-out against the instrument.

    A load can also end while its request waits: a connection or an update cut
    it. The instrument still answers that request, after the ports were opened
    again too, and before anything asked later. Such a reply is owed: the first
    good replies that arrive while any are owed are theirs and are dropped, so that
    none is stored in a slot asked for later. When an owed reply was lost rather
    than late, a later reply is dropped in its place, and its request times out
    without counting against the instrument, as above. */
class LatePatchCopies
{
public:
    static constexpr int numValues = 188;

    /** A request for slot (bank, patch) went out: the first one or a repeat. */
    void requestSent (int bank, int patch) noexcept;

    /** A reply with a good checksum arrived with these 188 values. True when it
        is a late copy, to be dropped; any other reply ends the wait for copies. */
    bool isLateCopy (const std::uint8_t* values) noexcept;

    /** A reply with a bad checksum, or a refusal, arrived while a load waits. It
        is the answer to the oldest request still unanswered: a copy that was due,
        a reply owed by a load that ended or, with neither, a request for the
        awaited slot, which then brings no copy. */
    void corruptReplyArrived() noexcept;

    /** The load ended while its requests for the awaited slot were unanswered:
        their replies are owed. */
    void loadEnded() noexcept;

    /** A request outside a patch load (the initial or current patch) ended
        unanswered: its reply is owed. */
    void replyOwed() noexcept { ++owed; }

    /** Replies owed by requests of loads that ended. */
    int getRepliesOwed() const noexcept { return owed; }

    /** The reply with these values was stored in the slot asked for last. */
    void stored (const std::uint8_t* values) noexcept;

    /** How many copies of the reply stored last may still come. */
    int getCopiesDue() const noexcept { return copiesDue; }

    /** True when a reply was dropped as a copy since the last request went out:
        it may have been that request's own answer. */
    bool droppedSinceLastRequest() const noexcept { return dropped; }

private:
    int awaitedSlot = -1;
    int unansweredForAwaited = 0;
    int copiesDue = 0;
    int owed = 0;
    bool dropped = false;
    std::array<std::uint8_t, numValues> lastStored {};
};
