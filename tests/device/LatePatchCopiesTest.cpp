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

// What arrives after a slot was asked for `requests` times and its answer stored:
// which of the following replies are late copies.
TEST (LatePatchCopies, OnlyTheRepeatsOfARepeatedRequestAreCopies)
{
    const auto a = reply (1), b = reply (2);

    struct Case
    {
        const char* name;
        int requests;
        std::vector<std::vector<std::uint8_t>> arriving;
        std::vector<bool> copies;
    };

    const Case cases[] = {
        { "asked once", 1, { a, a }, { false, false } },
        { "asked twice", 2, { a, a }, { true, false } },
        { "asked three times", 3, { a, a, a }, { true, true, false } },
        { "the next slot's answer", 2, { b }, { false } },
        // Another reply shows the copy was lost: none is waited for after it.
        { "the copy lost", 2, { b, a }, { false, false } },
    };

    for (const auto& c : cases)
    {
        LatePatchCopies copies;
        for (int r = 0; r < c.requests; ++r)
            copies.requestSent (1, 7);
        EXPECT_FALSE (copies.isLateCopy (a.data())) << c.name;
        copies.stored (a.data());

        for (size_t k = 0; k < c.arriving.size(); ++k)
            EXPECT_EQ (copies.isLateCopy (c.arriving[k].data()), c.copies[k]) << c.name << " reply " << k;
    }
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
