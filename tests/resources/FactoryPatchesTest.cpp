/*
 * Checks the built-in patch table, which holds 4 banks of 128 patches of 188 values each, stored
 * back to back. Every test walks the slots through factoryPatch. They check that bytes 2 and 3
 * name the slot, that every value is 7-bit, and that bytes 178 to 187 hold the name padded with
 * spaces. They also check that narrowly ranged controls stay in range and that banks 2 and 3
 * repeat the initial patch.
 */
#include "device/PatchName.h"
#include "resources/FactoryPatches.h"
#include "resources/InitPatch.h"

#include <gtest/gtest.h>

namespace
{
const int* factoryPatch (int bank, int patch)
{
    // Banks are 128 patches of 188 ints, so bank 1, patch 3 starts at (128 + 3) * 188 = 24628.
    // There is no bounds check: callers keep bank in 0..3 and patch in 0..127.
    return getFactoryPatchTable().data() + (bank * 128 + patch) * 188;
}

/** The range each control allows, as stored (offset included), for the
    parameters whose range is narrower than 0..127. */
struct Range
{
    // Both bounds are inclusive; parameter indexes the 188 values of one patch.
    int parameter, low, high;
};

constexpr Range narrowRanges[] = {
    { 0, 0, 2 },   // glide mode: three items
    { 21, 0, 48 }, // bend range
    { 26, 0, 58 },
    { 29, 0, 58 },
    { 32, 0, 58 }, // oscillator waveforms
    { 27, 4, 124 },
    { 30, 4, 124 },
    { 33, 4, 124 }, // coarse tune -60..60 + 64
    { 37, 0, 13 },
    { 42, 0, 13 },
    { 47, 0, 13 }, // LFO shapes
    { 104, 0, 6 },
    { 105, 0, 6 }, // Ext source, filter type
    { 113, 0, 1 },
    { 115, 2, 8 },
    { 175, 0, 3 },
};
} // namespace

TEST (FactoryPatches, EveryPatchSitsInItsSlotWithA7BitNameOfAllowedCharacters)
{
    // 4 * 128 * 188 = 96256 values; asserting this first keeps every factoryPatch pointer below
    // inside the table.
    ASSERT_EQ (getFactoryPatchTable().size(), 96256u);

    for (int bank = 0; bank < 4; ++bank)
    {
        for (int patch = 0; patch < 128; ++patch)
        {
            const int* p = factoryPatch (bank, patch);
            ASSERT_EQ (p[2], bank);
            ASSERT_EQ (p[3], patch);
            // All 188 values must fit 0..127, including the slot bytes and the name bytes.
            for (int i = 0; i < 188; ++i)
                ASSERT_TRUE (p[i] >= 0 && p[i] <= 127) << bank << "/" << patch << " value " << i << " = " << p[i];

            juce::String padded;
            // The name is the last ten values, 178..187; trimming trailing spaces must give the
            // name list's entry, so "DogBass" is stored followed by three spaces.
            for (int i = 178; i < 188; ++i)
            {
                ASSERT_TRUE (isPatchNameCharacter ((juce::juce_wchar) p[i])) << bank << "/" << patch << " name byte " << i;
                padded += juce::String::charToString ((juce::juce_wchar) p[i]);
            }

            const auto name = factoryPatchNames()[(size_t) bank][(size_t) patch];
            EXPECT_EQ (name, padded.trimCharactersAtEnd (" ")) << bank << "/" << patch;
            // At least one character and no leading space; trailing spaces were already trimmed,
            // so they cannot be checked here.
            EXPECT_TRUE (name.length() >= 1 && name.length() <= 10 && ! name.startsWithChar (' ')) << name;
            EXPECT_EQ (getFactoryPatchName (bank, patch), name);
        }
    }

    // A bank or patch outside the table gives an empty name rather than a read outside it.
    EXPECT_TRUE (getFactoryPatchName (4, 0).isEmpty());
    EXPECT_TRUE (getFactoryPatchName (0, 128).isEmpty());
    EXPECT_TRUE (getFactoryPatchName (-1, 0).isEmpty());
}

// Range breaks are reported with EXPECT, so the walk goes on and lists them all, while any
// difference in the routes or effects stops the test with ASSERT.
TEST (FactoryPatches, ValuesStayWithinTheirControlsAndBitFieldsUseOnlyTheirBits)
{
    for (int bank = 0; bank < 4; ++bank)
    {
        for (int patch = 0; patch < 128; ++patch)
        {
            const int* p = factoryPatch (bank, patch);
            for (const auto& r : narrowRanges)
                EXPECT_TRUE (p[r.parameter] >= r.low && p[r.parameter] <= r.high)
                    << bank << "/" << patch << " parameter " << r.parameter << " = " << p[r.parameter];

            // Byte 24 is a bit field: only bits 1 to 6 (0x7E) may be set, so bit 0 must be clear.
            EXPECT_EQ (p[24] & ~(2 | 4 | 8 | 16 | 32 | 64), 0) << bank << "/" << patch;
            // Byte 114 is an on/off value, stored only as 0 or 127.
            EXPECT_TRUE (p[114] == 0 || p[114] == 127) << bank << "/" << patch;

            // No LFO is tempo-synced, so every rate is a free rate; the routes,
            // effects and arpeggiator are the initial patch's.
            EXPECT_EQ (p[36], 0);
            // Values 52..99 and 117..177 must match InitPatchTable exactly; byte 36 was checked
            // separately just above.
            for (int i = 52; i <= 99; ++i)
                ASSERT_EQ (p[i], InitPatchTable[i]) << bank << "/" << patch << " route value " << i;
            for (int i = 117; i <= 177; ++i)
                ASSERT_EQ (p[i], InitPatchTable[i]) << bank << "/" << patch << " value " << i;
        }
    }
}

TEST (FactoryPatches, TheKnownPatchesCarryTheirNamesAndBanksCAndDAreInit)
{
    struct Named
    {
        int bank, patch;
        const char* name;
    };

    // Spot checks on banks 0 and 1, including slot 127 of bank 0, which is named "Init".
    for (auto n : { Named { 0, 0, "Pildrake" }, Named { 0, 1, "Morpheus" }, Named { 0, 2, "DogBass" }, Named { 0, 3, "Cauldron" },
                    Named { 0, 127, "Init" }, Named { 1, 0, "Trigggg" }, Named { 1, 1, "Unegeal" }, Named { 1, 2, "Where" },
                    Named { 1, 3, "1978 Bass" } })
        EXPECT_EQ (factoryPatchNames()[(size_t) n.bank][(size_t) n.patch], n.name) << n.bank << "/" << n.patch;

    for (int bank = 2; bank < 4; ++bank)
    {
        for (int patch = 0; patch < 128; ++patch)
        {
            EXPECT_EQ (getFactoryPatchName (bank, patch), "Init");

            // The initial sound itself, in its own slot, without the flag bit that
            // no control edits.
            const int* p = factoryPatch (bank, patch);
            for (int i = 0; i < 188; ++i)
            {
                // For bank 3, patch 5 this expects p[2] = 3 and p[3] = 5. Byte 24 is
                // InitPatchTable[24] with bit 0 cleared by & 0x7E, and every other value equals
                // InitPatchTable.
                const int expected = i == 2 ? bank : i == 3 ? patch
                                               : i == 24    ? (InitPatchTable[24] & 0x7E)
                                                            : InitPatchTable[i];
                ASSERT_EQ (p[i], expected) << bank << "/" << patch << " value " << i;
            }
        }
    }

    // Two sounds of one family still differ in sound, not only in slot and name.
    EXPECT_NE (std::vector<int> (factoryPatch (0, 10) + 4, factoryPatch (0, 10) + 178),
               std::vector<int> (factoryPatch (0, 20) + 4, factoryPatch (0, 20) + 178));
}
