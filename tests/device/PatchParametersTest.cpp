/*
 * Checks applyStoreRule, which writes one edited value into a 188-entry edit buffer and reports
 * whether it stored anything, whether the patch counts as modified and which value goes out. It
 * also checks getParameterDescriptor against the parameter table written out below. Plain kinds
 * store the value plus their offset at their own index. The 14-bit pair splits across 106 and 107.
 * Bit fields set or clear one mask and keep their other bits. Indices outside 0 to 187 store
 * nothing.
 */
#include "device/PatchParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// One call of the store rule. bit is a mask value of the parameter, so 8 sets or clears 0x08. A
// bit of 0, or a mask the parameter lacks, stores nothing and sends the current value.
struct StoreCase
{
    const char* name;
    int param, value, bit;
    std::vector<std::pair<int, int>> before; // edit-buffer values set first
    std::vector<std::pair<int, int>> after;  // values expected afterwards
    bool stored, marksModified;
    int sentValue;
};
} // namespace

TEST (StoreRule, AppliesEachKindOfParameter)
{
    // Worked rows: offset controller 27 stores 0 + 64 = 64, RPN 111 stores -10 + 64 = 54, and 300
    // at 106 splits into 300 / 128 = 2 there and 300 % 128 = 44 at 107.
    const StoreCase cases[] = {
        { "plain controller", 4, 100, 0, {}, { { 4, 100 } }, true, true, 100 },
        { "offset controller", 27, 0, 0, {}, { { 27, 64 } }, true, true, 64 },
        { "offset RPN", 111, -10, 0, {}, { { 111, 54 } }, true, true, 54 },
        { "NRPN", 26, 3, 0, {}, { { 26, 3 } }, true, true, 3 },
        { "14-bit pair, high part at 106", 106, 300, 0, {}, { { 106, 2 }, { 107, 44 } }, true, true, 300 },
        { "103 does not mark the patch", 103, 90, 0, {}, { { 103, 90 } }, true, false, 90 },
        { "104 does not mark the patch", 104, 1, 0, {}, { { 104, 1 } }, true, false, 1 },
        { "109 has no number and marks it", 109, 12, 0, {}, { { 109, 12 } }, true, true, 12 },
        { "bit of 24 set", 24, 1, 8, { { 24, 0x42 } }, { { 24, 0x4A } }, true, true, 0x4A },
        { "bit of 24 cleared", 24, 0, 64, { { 24, 0x46 } }, { { 24, 0x06 } }, true, true, 0x06 },
        { "24 keeps its other bits", 24, 1, 2, { { 24, 0x7C } }, { { 24, 0x7E } }, true, true, 0x7E },
        { "unknown bit of 24", 24, 1, 3, { { 24, 0x42 } }, { { 24, 0x42 } }, false, false, 0x42 },
        { "no bit at all", 24, 1, 0, { { 24, 0x42 } }, { { 24, 0x42 } }, false, false, 0x42 },
        { "bit of 113", 113, 1, 1, { { 113, 0 } }, { { 113, 1 } }, true, true, 1 },
        { "bit 1 of 175 alone", 175, 1, 2, { { 175, 1 } }, { { 175, 3 } }, true, true, 3 },
        { "bit 0 of 175 cleared", 175, 0, 1, { { 175, 3 } }, { { 175, 2 } }, true, true, 2 },
        { "index below range", -1, 5, 0, {}, {}, false, false, 0 },
        { "index above range", 188, 5, 0, {}, {}, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        // The buffer starts at zero and expected copies it before the listed changes, so a write
        // to any index not named in after fails the whole-array comparison.
        std::array<int, numPatchParameters> buffer {};
        for (auto [i, v] : c.before)
            buffer[(size_t) i] = v;
        auto expected = buffer;
        for (auto [i, v] : c.after)
            expected[(size_t) i] = v;

        const auto result = applyStoreRule (buffer.data(), c.param, c.value, c.bit);
        EXPECT_EQ (buffer, expected) << c.name;
        EXPECT_EQ (result.stored, c.stored) << c.name;
        EXPECT_EQ (result.marksModified, c.marksModified) << c.name;
        EXPECT_EQ (result.sentValue, c.sentValue) << c.name;
    }
}

namespace
{
// A row covers parameters first to last. Its numbers and masks are read by position within the
// row, numbers[i - first] for parameter i.
struct Row
{
    int first, last; // parameter indices, both included
    int kind;
    std::vector<int> numbers; // one per parameter; empty: none
    int offset;
    std::vector<int> masks; // bit fields only
};

/** The parameter table as the instrument defines it, row by row. */
std::vector<Row> parameterTable()
{
    // Rows need not come in index order (26, 29 and 32 precede 27); the coverage count below only
    // requires each index to appear once.
    std::vector<Row> rows {
        { 0, 1, ParamKindCc, { 65, 5 }, 0, {} },
        { 2, 3, ParamKindCc, {}, 0, {} },
        { 4, 20, ParamKindCc, { 73, 28, 75, 79, 72, 20, 21, 22, 23, 24, 25, 26, 27, 76, 77, 52, 53 }, 0, {} },
        { 21, 21, ParamKindRpn, { 0 }, 0, {} },
        { 22, 23, ParamKindCc, { 51, 50 }, 0, {} },
        { 24, 24, ParamKindBits, {}, 0, { 2, 4, 8, 16, 32, 64 } },
        { 25, 25, ParamKindCc, { 49 }, 0, {} },
        { 26, 26, ParamKindNrpn, { 0x27A }, 0, {} },
        { 29, 29, ParamKindNrpn, { 0x27B }, 0, {} },
        { 32, 32, ParamKindNrpn, { 0x27C }, 0, {} },
        { 27, 28, ParamKindCc, { 29, 61 }, 64, {} },
        { 30, 31, ParamKindCc, { 30, 62 }, 64, {} },
        { 33, 34, ParamKindCc, { 31, 63 }, 64, {} },
        { 35, 36, ParamKindCc, {}, 0, {} },
        { 37, 51, ParamKindCc, { 87, 86, 90, 89, 88, 15, 14, 18, 17, 16, 85, 84, 44, 43, 42 }, 0, {} },
        { 100, 105, ParamKindCc, { 56, 57, 58, 54, 55, 70 }, 0, {} },
        { 106, 107, ParamKind14Bit, { 0, 0 }, 0, {} },
        { 108, 108, ParamKindCc, { 71 }, 0, {} },
        { 109, 110, ParamKindCc, {}, 0, {} },
        { 111, 112, ParamKindRpn, { 2, 1 }, 64, {} },
        { 113, 113, ParamKindBits, {}, 0, { 1 } },
        { 114, 116, ParamKindNrpn, { 0x26A, 0x269, 0x268 }, 0, {} },
        { 117, 121, ParamKindCc, { 7, 10, 19, 91, 93 }, 0, {} },
        { 122, 165, ParamKindNrpn, { 0x220, 0x232, 0x231, 0x234, 0x233, 0x252, 0x251, 0x253, 0x254, 0x243, 0x241, 0x242, 0x244, 0x245, 0x246, 0x248, 0x249, 0x24A, 0x24B, 0x24C, 0x225, 0x221, 0x222, 0x223, 0x224, 0x236, 0x235, 0x237, 0x258, 0x259, 0x202, 0x201, 0x209, 0x204, 0x208, 0x205, 0x206, 0x211, 0x212, 0x213, 0x21A, 0x217, 0x218, 0x219 }, 0, {} },
        { 166, 166, ParamKindCc, { 624 }, 0, {} },
        { 167, 167, ParamKindNrpn, { 0x260 }, 0, {} },
        { 168, 174, ParamKindCc, {}, 0, {} },
        { 175, 175, ParamKindBits, {}, 0, { 1, 2 } },
        { 176, 187, ParamKindCc, {}, 0, {} },
    };

    // The 16 routes: source, destination and scaling.
    for (int k = 0; k < 16; ++k)
    {
        // Route k takes three single-parameter NRPN rows at 52 + 3k to 54 + 3k; k = 15 ends at 99,
        // just before the row at 100.
        rows.push_back ({ 52 + 3 * k, 52 + 3 * k, ParamKindNrpn, { 0x320 + k }, 0, {} });
        rows.push_back ({ 53 + 3 * k, 53 + 3 * k, ParamKindNrpn, { 0x300 + k }, 0, {} });
        rows.push_back ({ 54 + 3 * k, 54 + 3 * k, ParamKindNrpn, { 0x340 + k }, 0, {} });
    }
    return rows;
}
} // namespace

TEST (StoreRule, EveryDescriptorFollowsTheParameterTable)
{
    // Counts how many rows cover each index.
    std::array<int, numPatchParameters> described {};

    for (const auto& row : parameterTable())
    {
        for (int i = row.first; i <= row.last; ++i)
        {
            SCOPED_TRACE ("parameter " + std::to_string (i));
            ++described[(size_t) i];
            const auto& d = getParameterDescriptor (i);
            EXPECT_EQ (d.kind, row.kind);
            EXPECT_EQ (d.midiNumber, row.numbers.empty() ? -1 : row.numbers[(size_t) (i - row.first)]);
            EXPECT_EQ (d.valueOffset, row.offset);
            // Asserted rather than expected, so the mask loop never reads past the bits the
            // descriptor holds.
            ASSERT_EQ (d.bitCount, (int) row.masks.size());
            for (size_t k = 0; k < row.masks.size(); ++k)
                EXPECT_EQ (d.bits[k].mask, row.masks[k]);
        }
    }

    // The table names every parameter exactly once.
    for (int i = 0; i < numPatchParameters; ++i)
        EXPECT_EQ (described[(size_t) i], 1) << "parameter " << i;

    // Outside the table: a parameter without a MIDI number.
    for (int i : { -1, numPatchParameters })
    {
        // Indices -1 and 188 still yield a descriptor, with no MIDI number and no bits.
        EXPECT_EQ (getParameterDescriptor (i).midiNumber, -1);
        EXPECT_EQ (getParameterDescriptor (i).bitCount, 0);
    }
}

// Every parameter of a plain kind (controller, NRPN, RPN, none) stores the value
// plus its offset, only at its own index, and marks the patch (103 and 104 not).
TEST (StoreRule, EveryPlainParameterStoresItsValuePlusItsOffset)
{
    for (int i = 0; i < numPatchParameters; ++i)
    {
        const auto& d = getParameterDescriptor (i);
        // Bit fields and the 14-bit pair have their own rules, checked case by case above.
        if (d.kind == ParamKindBits || d.kind == ParamKind14Bit)
            continue;

        SCOPED_TRACE ("parameter " + std::to_string (i));
        std::array<int, numPatchParameters> buffer;
        // Every other entry holds 7, so a stray write shows in the comparison; parameter 27, for
        // example, must end at 10 + 64 = 74.
        buffer.fill (7);
        auto expected = buffer;
        expected[(size_t) i] = 10 + d.valueOffset;

        const auto result = applyStoreRule (buffer.data(), i, 10, 0);
        EXPECT_EQ (buffer, expected);
        EXPECT_TRUE (result.stored);
        // Only 103 and 104 leave the patch unmarked.
        EXPECT_EQ (result.marksModified, i != 103 && i != 104);
        EXPECT_EQ (result.sentValue, 10 + d.valueOffset);
    }
}
