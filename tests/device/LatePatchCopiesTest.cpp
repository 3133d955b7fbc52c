#include "device/LatePatchCopies.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** The 188 values of a patch reply, distinct per seed. */
std::vector<std::uint8_t> reply (int seed)
{
    std::vector<std::uint8_t> values (LatePatchCopies::numValues);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (std::uint8_t) ((seed * 31 + (int) i) & 0x7F);
    return values;
}
} // namespace

// What arrives after a slot was asked for `requests` times, `corrupt` of them
// answered with a bad checksum, and its answer stored: which of the following
// replies are late copies. An empty reply is one with a bad checksum; `askNext`
// is no reply but the request for the next slot, sent (again). A reply that is
// no copy is stored, as a load stores it; `loadEnds` is no reply but the end of
// the load: the replies after it are the instrument's own choices, not stored.
TEST (LatePatchCopies, OnlyTheRepeatsOfARepeatedRequestAreCopies)
{
    const auto a = reply (1), b = reply (2);
    const std::vector<std::uint8_t> corrupt, askNext (1), loadEnds (2);

    struct Case
    {
        const char* name;
        int requests;
        int corrupt;
        std::vector<std::vector<std::uint8_t>> arriving;
        std::vector<bool> copies;
    };

    const Case cases[] = {
        { "asked once", 1, 0, { a, a }, { false, false } },
        { "asked twice", 2, 0, { a, a }, { true, false } },
        { "asked three times", 3, 0, { a, a, a }, { true, true, false } },
        { "the next slot's answer", 2, 0, { b }, { false } },
        // Another reply shows the copy was lost: none is waited for after it.
        { "the copy lost", 2, 0, { b, a }, { false, false } },
        // An unreadable answer answered its request: no copy follows it.
        { "the first answer unreadable", 2, 1, { a }, { false } },
        { "two of three unreadable", 3, 2, { a }, { false } },
        { "three asked, one unreadable", 3, 1, { a, a }, { true, false } },
        // The instrument answers in order: an unreadable reply while a copy is due is that copy.
        { "the copy unreadable", 2, 0, { corrupt, a }, { false, false } },
        // It is not the next slot's answer: that slot, asked again, still has a copy due.
        { "the copy unreadable, the next slot asked twice", 2, 0, { askNext, corrupt, askNext, b, b }, { false, false, false, false, true } },
        // After the load the instrument's choice of another patch shows the same:
        // its later choice of the patch stored last is no copy either.
        { "the copy lost, the instrument's choices after the load", 2, 0, { loadEnds, b, a }, { false, false, false } },
    };

    for (const auto& c : cases)
    {
        LatePatchCopies copies;
        for (int r = 0; r < c.requests; ++r)
            copies.requestSent (1, 7);
        for (int r = 0; r < c.corrupt; ++r)
            copies.corruptReplyArrived();
        EXPECT_FALSE (copies.isLateCopy (a.data())) << c.name;
        copies.stored (a.data());
        bool loadEnded = false;

        for (size_t k = 0; k < c.arriving.size(); ++k)
        {
            const auto& arriving = c.arriving[k];
            if (arriving == loadEnds)
                loadEnded = true;
            else if (arriving == askNext)
                copies.requestSent (1, 8);
            else if (arriving.empty())
                copies.corruptReplyArrived();
            else
            {
                const bool copy = copies.isLateCopy (arriving.data());
                EXPECT_EQ (copy, c.copies[k]) << c.name << " reply " << k;
                if (! copy && ! loadEnded)
                    copies.stored (arriving.data());
            }
        }
    }
}

// A reply dropped as a copy while the next slot is awaited may have been that
// slot's own answer; the load is told so until it asks again.
TEST (LatePatchCopies, ADropIsReportedUntilTheNextRequest)
{
    const auto a = reply (1);
    LatePatchCopies copies;
    copies.requestSent (1, 2);
    copies.requestSent (1, 2);
    copies.stored (a.data());

    copies.requestSent (1, 3);
    EXPECT_FALSE (copies.droppedSinceLastRequest());
    EXPECT_TRUE (copies.isLateCopy (a.data()));
    EXPECT_TRUE (copies.droppedSinceLastRequest());

    copies.requestSent (1, 3);
    EXPECT_FALSE (copies.droppedSinceLastRequest());
    EXPECT_FALSE (copies.isLateCopy (a.data()));
    EXPECT_FALSE (copies.droppedSinceLastRequest());
}

// Only requests for the slot that was answered count: those of a load that gave
// up on another slot before are forgotten.
TEST (LatePatchCopies, RequestsForAnotherSlotStartTheCountAgain)
{
    const auto a = reply (1);
    LatePatchCopies copies;
    for (int r = 0; r < 6; ++r)
        copies.requestSent (0, 9);
    copies.requestSent (3, 127);
    copies.stored (a.data());
    EXPECT_EQ (copies.getCopiesDue(), 0);
    EXPECT_FALSE (copies.isLateCopy (a.data()));

    // The slot answered and asked for again later is a new request, not a repeat.
    copies.requestSent (3, 127);
    copies.stored (a.data());
    EXPECT_EQ (copies.getCopiesDue(), 0);
}
