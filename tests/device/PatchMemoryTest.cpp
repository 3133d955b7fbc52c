/*
 * Checks that a complete patch memory is 96256 values, read as 4 banks of 128 slots of 188 values,
 * so slot (bank, patch) starts at (bank × 128 + patch) × 188, and that being complete needs
 * exactly that count.
 */
#include "device/PatchMemory.h"

#include <gtest/gtest.h>
#include <numeric>

namespace
{
// A complete memory whose every value is its own index.
PatchMemory numberedMemory()
{
    // Each value equals its own index, so a slot's first value is its offset; slot (1, 0) starts
    // at 128 × 188 = 24064.
    std::vector<int> values ((size_t) PatchMemory::completeSize);
    std::iota (values.begin(), values.end(), 0);
    return PatchMemory (std::move (values));
}
} // namespace

TEST (PatchMemory, EachSlotIsItsOwn188ValuesInBankMajorOrder)
{
    struct Case
    {
        int bank, patch, firstValue;
    };

    const Case cases[] = {
        { 0, 0, 0 },
        { 0, 1, 188 },
        { 0, 127, 127 * 188 },
        { 1, 0, 24064 },
        { 2, 5, 2 * 24064 + 5 * 188 },
        { 3, 127, 96256 - 188 },
    };

    auto memory = numberedMemory();
    const auto& constMemory = memory;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "bank " << c.bank << " patch " << c.patch);
        const int* values = memory.slot (c.bank, c.patch);
        EXPECT_EQ (values[0], c.firstValue);
        EXPECT_EQ (values[187], c.firstValue + 187);
        // The const overload has to return the same pointer as the mutable one.
        EXPECT_EQ (constMemory.slot (c.bank, c.patch), values);
    }

    // The last slot ends where the memory does.
    EXPECT_EQ (memory.slot (3, 127) + 188, memory.getValues().data() + memory.size());
}

TEST (PatchMemory, IsCompleteOnlyWithExactly96256Values)
{
    // Too few and too many values both fail, so the count must be exact and not merely large
    // enough.
    for (const auto count : { 0, 1, 188, 96255, 96257, 2 * 96256 })
        EXPECT_FALSE (PatchMemory (std::vector<int> ((size_t) count)).isComplete()) << count;

    EXPECT_TRUE (PatchMemory (std::vector<int> (96256, 7)).isComplete());
    EXPECT_FALSE (PatchMemory().isComplete());

    // A reset makes any memory complete, and every value 0.
    PatchMemory memory (std::vector<int> (96257, 5));
    // Resetting 96257 values leaves 96256 zeros.
    memory.resetToZeros();
    ASSERT_TRUE (memory.isComplete());
    EXPECT_EQ (memory, PatchMemory (std::vector<int> (96256, 0)));

    memory.clear();
    EXPECT_FALSE (memory.isComplete());
}
