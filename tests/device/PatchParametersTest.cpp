#include "device/PatchParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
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

TEST (StoreRule, DescriptorsFollowTheParameterTable)
{
    EXPECT_EQ (getParameterDescriptor (0).midiNumber, 65);
    EXPECT_EQ (getParameterDescriptor (21).kind, ParamKindRpn);
    EXPECT_EQ (getParameterDescriptor (52).midiNumber, 0x320);
    EXPECT_EQ (getParameterDescriptor (98).midiNumber, 0x30F);
    EXPECT_EQ (getParameterDescriptor (99).midiNumber, 0x34F);
    EXPECT_EQ (getParameterDescriptor (165).midiNumber, 0x219);
    EXPECT_EQ (getParameterDescriptor (166).midiNumber, 0x270);
    EXPECT_EQ (getParameterDescriptor (175).bitCount, 2);
    EXPECT_EQ (getParameterDescriptor (187).midiNumber, -1);

    int offsets = 0;
    for (int i = 0; i < numPatchParameters; ++i)
        offsets += getParameterDescriptor (i).valueOffset == 64 ? 1 : 0;
    EXPECT_EQ (offsets, 8);
}
