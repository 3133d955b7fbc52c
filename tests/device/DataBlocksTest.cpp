/*
 * Checks the DataBlocks writers and reply readers against frames built by hand. The local helpers
 * build each expected message as the six-byte header F0 00 20 54 21 00, a payload and a closing
 * F7. Each checksum is a start value plus the summed payload, masked to 7 bits. The first group of
 * tests passes values to the make...Dump writers and compares bytes, lengths and checksums. The
 * second group passes helper-built replies, altered bytes, truncated copies and null pointers to
 * the isGood... and read... functions. The helpers share no state, and bassCategory is the one
 * expected frame that several tests reuse.
 */
#include "device/DataBlocks.h"
#include "resources/InitPatch.h"

#include <gtest/gtest.h>

#include <iterator>
#include <numeric>

namespace
{
using DataBlocks::Bytes;

/** F0 00 20 54 21 00, the given bytes from byte 6 on, F7. */
Bytes frame (std::initializer_list<Bytes> parts)
{
    // Parts are appended in the order given and F7 goes last, so the length is 7 plus the part
    // sizes; frame ({ times (50, 0) }) is 57 bytes with F7 at index 56.
    Bytes m { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00 };
    for (const auto& part : parts)
        m.insert (m.end(), part.begin(), part.end());
    m.push_back (0xF7);
    return m;
}

Bytes times (int count, juce::uint8 value) { return Bytes ((size_t) count, value); }

int sumOf (const Bytes& m, int first, int last)
{
    // The range is inclusive, so last + 1 is the end iterator; sumOf (dump, 12, 267) adds 256
    // bytes.
    return std::accumulate (m.begin() + first, m.begin() + last + 1, 0);
}

std::vector<int> initPatchValues()
{
    // The patch tests take this table as the 188 values that fill bytes 10 to 197 of a 200-byte
    // patch dump.
    return std::vector<int> (std::begin (InitPatchTable), std::end (InitPatchTable));
}

std::vector<juce::uint8> rampCurve()
{
    // position / 2 keeps every entry within 7 bits: position 0 gives 0, and positions 254 and 255
    // both give 127.
    std::vector<juce::uint8> curve (256);
    for (size_t position = 0; position < curve.size(); ++position)
        curve[position] = (juce::uint8) (position / 2);
    return curve;
}

/** The instrument's replies on the wire (the dump layouts differ for these). */
Bytes macroReply (const Bytes& values, int block, int start)
{
    // A reply has three header bytes (02 00 block), while makeMacroDump writes four. So the 64
    // values sit at 9..72 and the checksum sits at 73, and that checksum is start plus the sum of
    // the values.
    return frame ({ { 0x02, 0x00, (juce::uint8) block }, values, { (juce::uint8) ((start + sumOf (values, 0, 63)) & 0x7F) } });
}

Bytes touchCurveReply (int block, const Bytes& values)
{
    // The values sit at 10..265 with the checksum at 266, and the block number is added to the
    // start 0x16. makeTouchCurveDump writes a different, 270-byte layout.
    return frame ({ { 0x02, 0x00, 0x14, (juce::uint8) block }, values, { (juce::uint8) ((0x16 + block + sumOf (values, 0, 255)) & 0x7F) } });
}

Bytes patchReply (const std::vector<int>& values, juce::uint8 byte9)
{
    Bytes data (values.begin(), values.end());
    // Byte 9 is left out of the checksum, so a reply stays good when only that byte changes.
    return frame ({ { 0x02, 0x00, 0x01, byte9 }, data, { (juce::uint8) ((3 + sumOf (data, 0, 187)) & 0x7F) } });
}

/** A GLOBAL reply with `pairs` pairs: value n = n, except the values given. */
Bytes globalReply (int pairs, std::initializer_list<std::pair<int, int>> values)
{
    Bytes data;
    for (int n = 0; n < pairs; ++n)
    {
        int v = n;
        for (auto [index, value] : values)
            if (index == n)
                v = value;
        // Each value is split into a high and a low 7-bit byte: 1024 (0x08 << 7) becomes 08 00 and
        // 120 becomes 00 78.
        data.push_back ((juce::uint8) (v >> 7));
        data.push_back ((juce::uint8) (v & 0x7F));
    }
    // The length is 12 + 2 * pairs, so 25 pairs give 62 bytes and 23 pairs give 58. The checksum
    // adds 2 to every data byte.
    return frame ({ { 0x02, 0x00, 0x00, 0x00 }, data, { (juce::uint8) ((2 + sumOf (data, 0, (int) data.size() - 1)) & 0x7F) } });
}

// Category 3 has the name padded with 10 zeros to 14 bytes, references 00 00 and 01 09, and the
// end mark 7F 7F. The checksum traces as (0x17 + 3 + 393 for the name + 10 + 254) & 0x7F = 683 &
// 0x7F = 0x2B.
const Bytes bassCategory = frame ({ { 0x02, 0x00, 0x15, 0x03 }, { 'B', 'a', 's', 's' }, times (10, 0), { 0x00, 0x00, 0x01, 0x09 }, { 0x7F, 0x7F }, { 0x2B } });
} // namespace

//==============================================================================
TEST (DataBlocks, WritersGiveTheWorkedExamplesByteForByte)
{
    const int zeros[64] {};
    // The -1 after two references ends the list, and the writer puts 7F 7F in its place.
    const int bassRefs[64] = { 0x000, 0x109, -1 };
    const int noRefs[64] {};

    struct Case
    {
        const char* name;
        Bytes written, expected;
    };

    // The MACRO dump of zeros has the checksum 0x14 and is 76 bytes long. With an empty name, the
    // writer sends only 00 00 and the checksum 0x17 + 5 = 0x1C, and writes none of the references.
    const Case cases[] = {
        { "MACRO dump of zeros", DataBlocks::makeMacroDump (zeros),
          frame ({ { 0x02, 0x00, 0x12, 0x00 }, times (64, 0), { 0x14 } }) },
        { "CATEGORY 3 Bass", DataBlocks::makeCategoryDump (3, "Bass", bassRefs), bassCategory },
        { "CATEGORY with an empty name", DataBlocks::makeCategoryDump (5, {}, noRefs),
          frame ({ { 0x02, 0x00, 0x15, 0x05, 0x00, 0x00, 0x1C } }) },
        { "CATEGORY name cut at 14 characters", DataBlocks::makeCategoryDump (0, "ABCDEFGHIJKLMNOP", bassRefs),
          frame ({ { 0x02, 0x00, 0x15, 0x00 }, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N' }, { 0x00, 0x00, 0x01, 0x09, 0x7F, 0x7F }, { (juce::uint8) ((0x17 + 'A' * 14 + 91 + 10 + 254) & 0x7F) } }) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.written, c.expected) << c.name;
}

TEST (DataBlocks, PatchDumpCarriesSlotValuesAndSlotInTheChecksum)
{
    const auto values = initPatchValues();
    const int initSum = std::accumulate (values.begin(), values.end(), 0);

    struct Case
    {
        int bank, patch;
        juce::uint8 bankByte, patchByte;
    };

    // Bank 4 is the initial patch; any other bank is taken & 3.
    for (auto c : { Case { 4, 0, 4, 0 }, Case { 1, 127, 1, 127 }, Case { 5, 200, 1, 72 }, Case { 3, 5, 3, 5 } })
    {
        // Bank 5 is written as 5 & 3 = 1, and patch 200 is written as 200 & 0x7F = 72.
        const auto dump = DataBlocks::makePatchDump (c.bank, c.patch, values.data());
        ASSERT_EQ (dump.size(), 200u);
        EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 10),
                   Bytes ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x01, c.bankByte, c.patchByte }));
        EXPECT_TRUE (std::equal (values.begin(), values.end(), dump.begin() + 10));
        // For bank 5 and patch 200 the checksum is (3 + 1 + 72 + initSum) & 0x7F, so the slot
        // bytes are summed along with the values.
        EXPECT_EQ (dump[198], (3 + c.bankByte + c.patchByte + initSum) & 0x7F) << c.bank << "/" << c.patch;
        EXPECT_EQ (dump[199], 0xF7);
    }

    // The initial patch's own checksum start is 7 (02 01 04 00).
    EXPECT_EQ (DataBlocks::makePatchDump (4, 0, values.data())[198], (7 + initSum) & 0x7F);
}

TEST (DataBlocks, TouchCurveDumpSendsPosition255First)
{
    const auto curve = rampCurve();
    const auto dump = DataBlocks::makeTouchCurveDump (2, curve.data());

    ASSERT_EQ (dump.size(), 270u);
    // The writer's header carries the block as 00 02 in bytes 9 and 10 and a zero in byte 11. The
    // 256 values follow from byte 12 on, which makes the dump 270 bytes.
    EXPECT_EQ (Bytes (dump.begin() + 6, dump.begin() + 12), Bytes ({ 0x02, 0x00, 0x14, 0x00, 0x02, 0x00 }));
    // Positions 255 and 254 both hold 127 and go first; position 0 lands last at byte 267.
    EXPECT_EQ (dump[12], 127);
    EXPECT_EQ (dump[13], 127);
    EXPECT_EQ (dump[267], 0);
    EXPECT_EQ (dump[268], (0x16 + 2 + sumOf (dump, 12, 267)) & 0x7F);
    EXPECT_EQ (dump[269], 0xF7);
}

TEST (DataBlocks, BothWayBlocksReadBackWhatTheWritersWrote)
{
    int settings[25];
    for (int n = 0; n < 25; ++n)
        settings[n] = n * 3;
    // 511 is written as the pair 03 7F in bytes 10 and 11. The value 120 at index 11 lands at
    // bytes 10 + 2 * 11 = 32 and 33 as 00 78.
    settings[0] = 511;
    settings[11] = 120;
    settings[20] = 2 * 128 + 1; // the clock flag rides in the high byte

    const auto global = DataBlocks::makeGlobalDump (settings);
    ASSERT_EQ (global.size(), 62u);
    EXPECT_EQ (global[10], 0x03);
    EXPECT_EQ (global[11], 0x7F);
    EXPECT_EQ (global[32], 0x00);
    EXPECT_EQ (global[33], 0x78);
    const auto reply = DataBlocks::readGlobalReply (global.data(), (int) global.size());
    ASSERT_TRUE (reply.has_value());
    EXPECT_TRUE (reply->checksumGood);
    EXPECT_EQ (reply->pairCount, 25);
    EXPECT_TRUE (std::equal (std::begin (settings), std::end (settings), reply->values));
    // 257 splits into high byte 2 and low byte 1, which are exposed apart from the combined value.
    EXPECT_EQ (reply->highBytes[20], 2);
    EXPECT_EQ (reply->lowBytes[20], 1);

    const int cc[16] = { 45, 46, 47, 48, 66, 67, 68, 69, 80, 81, 82, 92, 94, 95, 96, 97 };
    const auto midiCc = DataBlocks::makeMidiCcDump (cc);
    // The 16 values take bytes 10..25, the checksum is byte 26 and F7 is byte 27.
    ASSERT_EQ (midiCc.size(), 28u);
    EXPECT_TRUE (std::equal (std::begin (cc), std::end (cc), midiCc.begin() + 10));
    EXPECT_TRUE (DataBlocks::isGoodMidiCcReply (midiCc.data(), (int) midiCc.size()));

    int refs[64];
    for (int k = 0; k < 64; ++k)
        refs[k] = (k % 4) << 8 | (127 - k);
    const auto full = DataBlocks::makeCategoryDump (31, "Everything", refs);
    // The length is 6 + 4 + 14 name bytes + 128 reference bytes + checksum + F7.
    ASSERT_EQ (full.size(), 154u); // 64 entries: no end mark
    const auto category = DataBlocks::readCategoryReply (full.data(), (int) full.size());
    EXPECT_TRUE (category.present);
    EXPECT_EQ (category.name, "Everything");
    EXPECT_EQ (category.refs, std::vector<int> (std::begin (refs), std::end (refs)));
}

TEST (DataBlocks, NoDumpCarriesAByteOf0x80OrMore)
{
    // Values a corrupted store could hold; each must leave as its low 7 bits.
    const int hostile[] = { 0x80, 0xFF, 200, -1, 1 << 20, 0x3FFF + 1, 127 };
    // Each writer reads only its own count from these arrays, such as 25 settings for GLOBAL and
    // 64 for MACRO.
    std::vector<int> values (188), settings (64), cc (16);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = hostile[i % std::size (hostile)];
    for (size_t i = 0; i < settings.size(); ++i)
        settings[i] = hostile[i % std::size (hostile)];
    for (size_t i = 0; i < cc.size(); ++i)
        cc[i] = hostile[i % std::size (hostile)];
    std::vector<juce::uint8> curve (256, 0xFF);
    int refs[64];
    for (int k = 0; k < 64; ++k)
        refs[k] = (3 << 8) | 0x7F; // the largest valid reference, 64 of them

    struct Case
    {
        const char* name;
        Bytes dump;
        size_t length;
    };

    const Case cases[] = {
        { "patch", DataBlocks::makePatchDump (0xFF, 0xFF, values.data()), 200 },
        { "initial patch", DataBlocks::makePatchDump (4, 0, values.data()), 200 },
        { "GLOBAL", DataBlocks::makeGlobalDump (values.data()), 62 },
        { "MIDI CC", DataBlocks::makeMidiCcDump (cc.data()), 28 },
        { "MACRO", DataBlocks::makeMacroDump (settings.data()), 76 },
        { "touch curve", DataBlocks::makeTouchCurveDump (0xFF, curve.data()), 270 },
        { "CATEGORY", DataBlocks::makeCategoryDump (0xFF, juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4ss \xe2\x82\xac")), refs), 154 },
    };

    for (const auto& c : cases)
    {
        ASSERT_EQ (c.dump.size(), c.length) << c.name;
        EXPECT_EQ (c.dump.front(), 0xF0) << c.name;
        EXPECT_EQ (c.dump.back(), 0xF7) << c.name;
        // The first and last bytes are skipped because F0 and F7 are the only bytes allowed to
        // reach 0x80.
        for (size_t i = 1; i + 1 < c.dump.size(); ++i)
            ASSERT_LT (c.dump[i], 0x80) << c.name << " byte " << i;
    }

    // Masked, not clamped: 0x80 leaves as 0, 0xFF as 0x7F.
    EXPECT_EQ (cases[0].dump[10], 0x00);
    // cases[0] puts values[0] = 0x80 at byte 10 and values[1] = 0xFF at byte 11.
    EXPECT_EQ (cases[0].dump[11], 0x7F);
}

//==============================================================================
TEST (DataBlocks, ChecksummedRepliesAreAcceptedOnlyWhenTheirChecksumFits)
{
    const auto zeros = times (64, 0);
    const auto macroZeros = frame ({ { 0x02, 0x00, 0x12 }, zeros, { 0x14 } });
    auto macroValues = times (64, 0);
    // n * 5 is masked so that every value stays a 7-bit byte.
    for (size_t n = 0; n < macroValues.size(); ++n)
        macroValues[n] = (juce::uint8) (n * 5 & 0x7F);
    // This reply is accepted only if DataBlocks::hardwareReplyStart gives the same checksum as the
    // start 0x15 used here.
    const auto hardwareBlock = macroReply (macroValues, 0x13, 0x15);
    const auto ramp = rampCurve();
    // The curve is reversed, so the values in this reply run from 127 down to 0.
    const auto curveBlock = touchCurveReply (3, Bytes (ramp.rbegin(), ramp.rend()));
    const auto patch = patchReply (initPatchValues(), 0x55); // byte 9 is not summed
    const int cc[16] = { 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 119 };
    const auto midiCc = DataBlocks::makeMidiCcDump (cc);

    auto flipped = [] (Bytes m, size_t at) {
        // Adding 1 under the 0x7F mask always changes a 7-bit byte and keeps it below 0x80, so
        // only the checksum can reject the result.
        m[at] = (juce::uint8) ((m[at] + 1) & 0x7F);
        return m;
    };

    using Check = bool (*) (const Bytes&);
    struct Case
    {
        const char* name;
        Bytes reply;
        Check check;
        bool good;
    };

    // The lambdas capture nothing, so each converts to the plain function pointer Check.
    const Check macro = [] (const Bytes& m) { return DataBlocks::isGoodMacroReply (m.data(), (int) m.size(), DataBlocks::macroReplyStart); };
    const Check hardware = [] (const Bytes& m) { return DataBlocks::isGoodMacroReply (m.data(), (int) m.size(), DataBlocks::hardwareReplyStart); };
    const Check curve = [] (const Bytes& m) { return DataBlocks::isGoodTouchCurveReply (m.data(), (int) m.size()); };
    const Check patchCheck = [] (const Bytes& m) { return DataBlocks::isGoodPatchReply (m.data(), (int) m.size()); };
    const Check ccCheck = [] (const Bytes& m) { return DataBlocks::isGoodMidiCcReply (m.data(), (int) m.size()); };

    // Index 40 of the block 0x13 reply is a value, index 9 of the touch reply is its block number,
    // index 265 is its last value, index 197 of the patch reply is value 187, and index 26 of the
    // MIDI CC reply is its checksum.
    const Case cases[] = {
        { "MACRO reply of zeros ends 14 F7", macroZeros, macro, true },
        { "the same under the block 0x13 start", macroZeros, hardware, false },
        { "block 0x13 reply", hardwareBlock, hardware, true },
        { "block 0x13 reply, value changed", flipped (hardwareBlock, 40), hardware, false },
        { "touch-curve block 3", curveBlock, curve, true },
        { "touch-curve block index changed", flipped (curveBlock, 9), curve, false },
        { "touch-curve last value changed", flipped (curveBlock, 265), curve, false },
        { "patch reply", patch, patchCheck, true },
        { "patch reply, byte 9 changed", flipped (patch, 9), patchCheck, true },
        { "patch reply, value 187 changed", flipped (patch, 197), patchCheck, false },
        { "MIDI CC reply", midiCc, ccCheck, true },
        { "MIDI CC reply, checksum changed", flipped (midiCc, 26), ccCheck, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.check (c.reply), c.good) << c.name;
}

TEST (DataBlocks, GlobalReplyEndsAtItsFirstF7Within57To100)
{
    // Pair 0 is 1024, written as 08 00, and pair 11 is 120, written as 00 78.
    const auto full = globalReply (25, { { 0, 0x08 << 7 }, { 11, 0x78 } });
    const auto shortReply = globalReply (23, {});
    auto badChecksum = full;
    badChecksum[60] = (juce::uint8) ((badChecksum[60] + 1) & 0x7F);
    auto noF7 = globalReply (25, {});
    // The F7 at index 61 is overwritten, and the next F7 is placed at index 110.
    noF7.back() = 0x00;
    noF7.resize (110, 0x00);
    noF7.push_back (0xF7);                              // beyond byte 100
    const auto tooEarly = frame ({ times (50, 0x00) }); // F7 at 56

    {
        const auto r = DataBlocks::readGlobalReply (full.data(), (int) full.size());
        ASSERT_TRUE (r.has_value());
        EXPECT_TRUE (r->checksumGood);
        EXPECT_EQ (r->pairCount, 25);
        EXPECT_EQ (r->values[11], 120); // the tempo pair 00 78
        EXPECT_EQ (r->values[0], 1024); // pair 08 00: the reader's caller rejects it
        EXPECT_EQ (r->highBytes[0], 0x08);
        EXPECT_EQ (r->lowBytes[0], 0x00);
        EXPECT_EQ (r->values[24], 24);
    }
    {
        // F7 at 57: 23 pairs and the checksum at 56.
        ASSERT_EQ (shortReply.size(), 58u);
        const auto r = DataBlocks::readGlobalReply (shortReply.data(), (int) shortReply.size());
        ASSERT_TRUE (r.has_value());
        EXPECT_TRUE (r->checksumGood);
        EXPECT_EQ (r->pairCount, 23);
        EXPECT_EQ (r->values[22], 22);
        // Entries past pairCount read as 0.
        EXPECT_EQ (r->values[23], 0);
    }
    {
        const auto r = DataBlocks::readGlobalReply (badChecksum.data(), (int) badChecksum.size());
        ASSERT_TRUE (r.has_value());
        EXPECT_FALSE (r->checksumGood);
    }
    EXPECT_FALSE (DataBlocks::readGlobalReply (noF7.data(), (int) noF7.size()).has_value());
    EXPECT_FALSE (DataBlocks::readGlobalReply (tooEarly.data(), (int) tooEarly.size()).has_value());
}

TEST (DataBlocks, CategoryRepliesGiveNameAndReferencesUpToTheEndMark)
{
    auto pairs = [] (int count, juce::uint8 bank) {
        Bytes data;
        for (int k = 0; k < count; ++k)
        {
            data.push_back (bank);
            data.push_back ((juce::uint8) k);
        }
        return data;
    };

    std::vector<int> refs100, refs128;
    // refs100 holds 0x100..0x163. refs128 then holds 0x100..0x17F once refs100 is put in front of
    // the last 28.
    for (int k = 0; k < 128; ++k)
        (k < 100 ? refs100 : refs128).push_back (1 << 8 | k);
    refs128.insert (refs128.begin(), refs100.begin(), refs100.end());

    // 64 entries without an end mark whose checksum byte happens to be below 4:
    // the reader must not take the checksum and F7 for a pair.
    int full[64];
    for (int k = 0; k < 64; ++k)
        full[k] = k;
    auto fullReply = DataBlocks::makeCategoryDump (7, "Full", full);
    fullReply[fullReply.size() - 2] = 0x02;

    struct Case
    {
        const char* name;
        Bytes reply;
        bool present;
        juce::String name_;
        std::vector<int> refs;
    };

    const Case cases[] = {
        { "the Bass example", bassCategory, true, "Bass", { 0x000, 0x109 } },
        { "absent (short form)", frame ({ { 0x02, 0x00, 0x15, 0x09, 0x00, 0x00, 0x20 } }), false, {}, {} },
        { "absent (long form, name byte 0)", frame ({ { 0x02, 0x00, 0x15, 0x09 }, times (14, 0), { 0x7F, 0x7F, 0x00 } }), false, {}, {} },
        { "name of 14 characters", frame ({ { 0x02, 0x00, 0x15, 0x01 }, Bytes (14, 'x'), { 0x7F, 0x7F, 0x00 } }), true, "xxxxxxxxxxxxxx", {} },
        { "bank byte 4 ends the list", frame ({ { 0x02, 0x00, 0x15, 0x01, 'A', 0x00 }, times (12, 0), { 0x02, 0x05, 0x04, 0x00, 0x01, 0x01, 0x00 } }), true, "A", { 0x205 } },
        { "64 entries, no end mark", fullReply, true, "Full", std::vector<int> (std::begin (full), std::end (full)) },
        { "100 pairs from the instrument", frame ({ { 0x02, 0x00, 0x15, 0x01, 'A', 0x00 }, times (12, 0), pairs (100, 1), { 0x7F, 0x7F, 0x00 } }), true, "A", refs100 },
        { "at most 128 pairs", frame ({ { 0x02, 0x00, 0x15, 0x01, 'A', 0x00 }, times (12, 0), pairs (130, 1), { 0x00 } }), true, "A", refs128 },
    };

    for (const auto& c : cases)
    {
        const auto r = DataBlocks::readCategoryReply (c.reply.data(), (int) c.reply.size());
        EXPECT_EQ (r.present, c.present) << c.name;
        EXPECT_EQ (r.name, c.name_) << c.name;
        EXPECT_EQ (r.refs, c.refs) << c.name;
    }
}

TEST (DataBlocks, TruncatedRepliesAreRejectedWithoutReadingPastThem)
{
    const auto macro = frame ({ { 0x02, 0x00, 0x12 }, times (64, 0), { 0x14 } });
    const auto curve = touchCurveReply (0, times (256, 0x10));
    const auto patch = patchReply (initPatchValues(), 0);
    const int cc[16] {};
    const auto midiCc = DataBlocks::makeMidiCcDump (cc);
    const auto global = globalReply (25, {});

    // Each cut copy lives on the heap with exactly its own bytes, so that a read
    // past the count is caught by AddressSanitizer.
    auto cut = [] (const Bytes& m, size_t n) { return std::make_unique<Bytes> (m.begin(), m.begin() + (std::ptrdiff_t) n); };

    for (size_t n = 0; n < patch.size(); ++n)
    {
        const auto p = cut (patch, n);
        EXPECT_FALSE (DataBlocks::isGoodPatchReply (p->data(), (int) n)) << n;
    }
    for (size_t n = 0; n < macro.size(); ++n)
    {
        const auto p = cut (macro, n);
        // 0x14 is the checksum start that the macro frame above was built with.
        EXPECT_FALSE (DataBlocks::isGoodMacroReply (p->data(), (int) n, 0x14)) << n;
    }
    for (size_t n = 0; n < curve.size(); ++n)
    {
        const auto p = cut (curve, n);
        EXPECT_FALSE (DataBlocks::isGoodTouchCurveReply (p->data(), (int) n)) << n;
    }
    for (size_t n = 0; n < midiCc.size(); ++n)
    {
        const auto p = cut (midiCc, n);
        EXPECT_FALSE (DataBlocks::isGoodMidiCcReply (p->data(), (int) n)) << n;
    }
    for (size_t n = 0; n < global.size(); ++n)
    {
        const auto p = cut (global, n);
        EXPECT_FALSE (DataBlocks::readGlobalReply (p->data(), (int) n).has_value()) << n;
    }
    for (size_t n = 0; n < bassCategory.size(); ++n)
    {
        // Whatever a cut CATEGORY reply yields, it holds no more than its bytes.
        const auto p = cut (bassCategory, n);
        const auto r = DataBlocks::readCategoryReply (p->data(), (int) n);
        // The fixed 26 bytes are the 24 bytes up to the end of the name plus the checksum and F7,
        // and each reference needs two more bytes.
        EXPECT_LE (r.refs.size() * 2 + 26, juce::jmax ((size_t) 26, n)) << n;
    }

    // A null pointer with a nonzero count must be rejected rather than read.
    EXPECT_FALSE (DataBlocks::isGoodPatchReply (nullptr, 200));
    EXPECT_FALSE (DataBlocks::readGlobalReply (nullptr, 62).has_value());
    EXPECT_FALSE (DataBlocks::readCategoryReply (nullptr, 32).present);
}
