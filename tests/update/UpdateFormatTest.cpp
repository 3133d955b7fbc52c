/*
 * Pins the update format helpers against worked values. It covers the image sizes that findLayout
 * accepts and the progress split each gives, and word and byte sums modulo 65,536. It also checks
 * the tag and version records, the version text and key, the 7-bit encodings of loader and flash
 * messages, and the sum in Finish replies. Separately, it checks that makeStandInUpdateImage
 * yields an image whose layout, tags, versions and word sums all check out. A final test checks
 * that no built-in image is carried and how the flash test blocks compare.
 */
#include "resources/UpdateImageData.h"
#include "support/StandInUpdateImage.h"
#include "update/UpdateFormat.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace UpdateFormat;

namespace
{
// Image size to look up, whether findLayout should accept it, the expected part count, the
// resource and firmware 2 sizes, and the three progress fractions.
struct LayoutCase
{
    std::int64_t total;
    bool accepted;
    int parts;
    std::int64_t resource, firmware2;
    double afterResource, afterFirmware1, atFlashStart;
};

TEST (UpdateFormat, OnlyTheTwentyTotalSizesAreAccepted)
{
    // Six accepted totals and three rejected ones. A total of 0 is rejected, as is 0x1E001, one
    // byte over a firmware 1 part.
    const LayoutCase cases[] = {
        { 0x8000, true, 1, 0x8000, 0, 1.0, 1.0, 1.0 },
        { 0x26000, true, 3, 0x8000, 0, 0.2, 1.0, 1.0 },
        { 0xE0000, true, 4, 0, 0xE0000, 0, 0, 0.19 },
        { 0x8E0000, true, 5, 0x800000, 0xE0000, 0.98, 0.98, 0.984 },
        { 0x1FE000, true, 7, 0x100000, 0xE0000, 0.9, 0.92, 0.96 },
        { 0x881E000, true, 7, 0x800000, 0x8000000, 0.32, 0.33, 0.46 },
        { 0x100000 + 0xE0000, false, 0, 0, 0, 0, 0, 0 }, // 1 MB resource + firmware 2 without firmware 1
        { 0, false, 0, 0, 0, 0, 0, 0 },
        { 0x1E001, false, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Layout l;
        // ASSERT ends the test at the first wrong verdict; the hex total names the failing case.
        ASSERT_EQ (findLayout (c.total, l), c.accepted) << std::hex << c.total;
        // Rejected totals have no layout to compare.
        if (! c.accepted)
            continue;
        EXPECT_EQ (l.parts, c.parts);
        EXPECT_EQ (l.resourceSize, c.resource);
        EXPECT_EQ (l.firmware2Size, c.firmware2);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so each fraction must come
        // out as the exact double findLayout computes.
        EXPECT_DOUBLE_EQ (l.progressAfterResource, c.afterResource);
        EXPECT_DOUBLE_EQ (l.progressAfterFirmware1, c.afterFirmware1);
        EXPECT_DOUBLE_EQ (l.progressAtFlashStart, c.atFlashStart);
    }
}

TEST (UpdateFormat, SumsAreLittleEndianWordsAndPlainBytesModulo65536)
{
    // 0x20000 bytes of FF are added block by block, so 0x10000 words of FFFF give 0xFFFF0000,
    // whose low 16 bits are 0. 0x20000 × 0xFF gives 0x1FE0000, also 0 after the wrap.
    std::vector<std::uint8_t> part (0x20000, 0xFF);
    PartSums sums;
    for (size_t at = 0; at < part.size(); at += checkBlockSize)
        sums.add (part.data() + at, checkBlockSize);
    EXPECT_EQ (sums.wordSum, (std::uint16_t) (0x10000u * 0xFFFFu)); // 65,536 words of FFFF
    EXPECT_EQ (sums.byteSum, (std::uint16_t) (0x20000u * 0xFFu));

    PartSums one;
    // Words are little-endian: 0x1234 + 0x0001 = 0x1235; bytes 0x34 + 0x12 + 0x01 = 0x47.
    const std::uint8_t bytes[] = { 0x34, 0x12, 0x01, 0x00 };
    one.add (bytes, 4);
    EXPECT_EQ (one.wordSum, 0x1235);
    EXPECT_EQ (one.byteSum, 0x47);

    // The expected sum depends on part and size: resource parts of 0x800000 and 0x100000 bytes
    // expect different sums.
    EXPECT_EQ (expectedWordSum (PartResource, 0x800000), 0x5554);
    EXPECT_EQ (expectedWordSum (PartResource, 0x100000), 0xAAAA);
    EXPECT_EQ (expectedWordSum (PartFirmware2, 0x800000), 0xAAAA);
}

TEST (UpdateFormat, TagsAndVersionsAreReadFromTheirRecords)
{
    // The resource version is in bytes 8-9, low byte first (0x1234). Firmware 1's is in bytes 4-5,
    // high byte first (0x0123), and firmware 2's is in bytes 6-7, low byte first (0x0205).
    const std::uint8_t resource[10] = { 'N', 'e', 'l', 'V', 'o', 'r', 9, 9, 0x34, 0x12 };
    const std::uint8_t firmware1[8] = { 'A', 'P', 'P', 'V', 0x01, 0x23, 0xEE, 0xEE };
    const std::uint8_t firmware2[8] = { 'K', 'V', 'O', '8', '2', '8', 0x05, 0x02 };
    // Differs from the resource tag only in the case of one letter, so the tag check is
    // case-sensitive.
    const std::uint8_t wrong[10] = { 'N', 'e', 'l', 'v', 'o', 'r', 0, 0, 0, 0 };
    EXPECT_TRUE (hasResourceTag (resource));
    EXPECT_FALSE (hasResourceTag (wrong));
    EXPECT_TRUE (hasFirmware1Tag (firmware1));
    EXPECT_FALSE (hasFirmware1Tag (firmware2));
    EXPECT_TRUE (hasFirmware2Tag (firmware2));
    EXPECT_EQ (resourceVersion (resource), 0x1234);
    EXPECT_EQ (firmware1Version (firmware1), 0x0123);
    EXPECT_EQ (firmware2Version (firmware2), 0x0205);

    // The first argument is the part count; the test pins full text for seven parts, dashes for
    // fields that two or four parts lack, and lowercase hex.
    EXPECT_EQ (versionText (7, 0x0205, 0x0123, 0x1234), "Version:  2.05.23.34");
    EXPECT_EQ (versionText (2, 0x0205, 0x0123, 0x1234), "Version:  --.23.--");
    EXPECT_EQ (versionText (4, 0x1A0F, 0, 0), "Version:  1a.0f.--.--");
    // The first argument outweighs the others: 0x0206 beats 0x0205 even when the other two fields
    // are at their highest.
    EXPECT_GT (versionKey (0x0206, 0, 0), versionKey (0x0205, 0xFF, 0xFF));
    // Only the low byte of the second and third arguments enters: 0x0102 gives 2 and 0x0304 gives
    // 4, so the key is (1·256 + 2)·256 + 4 = 66,052.
    EXPECT_EQ (versionKey (1, 0x0102, 0x0304), (1u * 256 + 2) * 256 + 4);
}

TEST (UpdateFormat, LoaderMessagesAreSevenBitClean)
{
    std::uint8_t ff[32];
    std::fill (std::begin (ff), std::end (ff), 0xFF);
    // Thirty-two bytes of FF become 32 pairs of 7F 01 (low 7 bits, then top bit) and a closing 00:
    // 65 bytes.
    const auto data = encodeLoaderWrite (ff);
    ASSERT_EQ (data.size(), 65u);
    for (size_t i = 0; i < 64; i += 2)
    {
        EXPECT_EQ (data[i], 0x7F);
        EXPECT_EQ (data[i + 1], 0x01);
    }
    EXPECT_EQ (data[64], 0x00);

    const auto write = buildLoaderMessage (1, SysexLoaderCmdWrite, data.data(), (int) data.size());
    // 7 header bytes + 65 data bytes + F7 = 73.
    ASSERT_EQ (write.size(), 73u);
    EXPECT_EQ ((Bytes (write.begin(), write.begin() + 7)), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7B, 0x01, 0x06 }));
    EXPECT_EQ (write.back(), 0xF7);

    // A Start with no data builds no message, while Prepare builds a bare frame of header and F7.
    EXPECT_TRUE (buildLoaderMessage (2, SysexLoaderCmdStart, nullptr, 0).empty());
    EXPECT_EQ (buildLoaderMessage (0, SysexLoaderCmdPrepare, nullptr, 0), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7B, 0x00, 0x02, 0xF7 }));

    // Low-first 7-bit groups: 0x1E000 = 0x07 << 14 + 0x40 << 7, so 00 40 07 00.
    const std::pair<std::uint32_t, Bytes> groups[] = {
        { 0x8000, { 0x00, 0x00, 0x02, 0x00 } },
        { 0x100000, { 0x00, 0x00, 0x40, 0x00 } },
        { 0x800000, { 0x00, 0x00, 0x00, 0x04 } },
        { 0x1E000, { 0x00, 0x40, 0x07, 0x00 } },
        { 0x2000, { 0x00, 0x40, 0x00, 0x00 } },
    };
    for (const auto& [value, expected] : groups)
        EXPECT_EQ (encodeLowFirst (value), expected) << std::hex << value;
    EXPECT_EQ (encodeHighFirst (0x60000), (Bytes { 0x00, 0x18, 0x00, 0x00 }));
}

TEST (UpdateFormat, FinishRepliesCarryTheSumAsTwoPairs)
{
    const std::uint8_t reply[] = { 0xF0, 0x00, 0x20, 0x54, 0x7B, 0x01, 0x09, 0x7E, 0x01, 0x12, 0x00, 0xF7 };
    // Each pair is low 7 bits then top bit: 7E 01 is 0xFE and 12 00 is 0x12, giving 0x12FE.
    EXPECT_EQ (loaderReplySum (reply), 0x12FE);

    EXPECT_TRUE (loaderSumAccepted (0x1234, 0x1234, true));
    // With the third argument true, a sum 0x7F80 away from the expected one after the wrap (0x0F80
    // against 0x9000) is accepted. With false it is rejected, and a sum off by one is rejected
    // even with true.
    EXPECT_TRUE (loaderSumAccepted ((std::uint16_t) (0x9000 + 0x7F80), 0x9000, true)); // wraps modulo 65,536
    EXPECT_FALSE (loaderSumAccepted ((std::uint16_t) (0x9000 + 0x7F80), 0x9000, false));
    EXPECT_FALSE (loaderSumAccepted (0x1235, 0x1234, true));
}

TEST (UpdateFormat, SevenInEightPackingKeepsEveryTopBit)
{
    const std::uint8_t eight[8] = { 0x80, 0x01, 0xFF, 0x7F, 0x00, 0x81, 0x82, 0xC3 };
    // Eight bytes are packed as a group of seven and a group of one. Each group gives its bytes
    // with the top bit cleared, then one byte collecting those top bits, so the group of one gives
    // 43 01 and the total is 10 bytes.
    const auto packed = packSevenInEight (eight, 8);
    EXPECT_EQ (packed, (Bytes { 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x01, 0x02, 0x53, 0x43, 0x01 }));
    EXPECT_EQ (unpackSevenInEight (packed.data(), (int) packed.size()), Bytes (eight, eight + 8));

    std::vector<std::uint8_t> page (4096);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = (std::uint8_t) (i * 37 + 11);
    const auto write = buildFlashMessage (SysexFlashCmdWrite, page.data(), 4096);
    // 4096 bytes are 585 full groups (4095 bytes, 4680 packed) and one lone byte (2 packed); with
    // 6 header bytes and F7 that is 4689.
    EXPECT_EQ (write.size(), 4689u);
    for (size_t i = 1; i + 1 < write.size(); ++i)
        ASSERT_LT (write[i], 0x80) << i;
    // The body starts after the 6 header bytes and leaves out F7, hence size - 7.
    EXPECT_EQ (unpackSevenInEight (write.data() + 6, (int) write.size() - 7), page);

    // A single trailing byte gives nothing; an empty body gives nothing.
    const std::uint8_t lone[9] = { 1, 2, 3, 4, 5, 6, 7, 0, 0x55 };
    // Nine bytes are one full packed group, giving 7 bytes, and a trailing byte that adds nothing.
    EXPECT_EQ (unpackSevenInEight (lone, 9).size(), 7u);
    EXPECT_TRUE (unpackSevenInEight (lone, 0).empty());

    const std::uint8_t address[4] = { 0x00, 0x00, 0x8C, 0xFF };
    // The address bytes are not packed: each is cut to 7 bits, so 8C becomes 0C and FF becomes 7F.
    EXPECT_EQ (buildFlashMessage (SysexFlashCmdAddress, address, 4), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x04, 0x00, 0x00, 0x0C, 0x7F, 0xF7 }));
}

TEST (UpdateImageData, TheStandInImagePassesEveryPartCheck)
{
    const auto standIn = nelvor::test::makeStandInUpdateImage();
    const auto* image = standIn.data();
    Layout l;
    ASSERT_TRUE (findLayout ((std::int64_t) standIn.size(), l));
    ASSERT_EQ (l.parts, 7);

    auto wordSum = [] (const std::uint8_t* p, std::int64_t n) {
        PartSums s;
        s.add (p, (size_t) n);
        return s.wordSum;
    };
    const auto* firmware1 = image + l.resourceSize;
    // Firmware 2 follows firmware 1 at its fixed part size; its tag record is in the last 16 bytes
    // of the part.
    const auto* firmware2 = firmware1 + firmware1PartSize;
    // 0xAAAA is what expectedWordSum gives a 0x100000-byte resource, as pinned above.
    EXPECT_EQ (wordSum (image, l.resourceSize), 0xAAAA);
    EXPECT_EQ (wordSum (firmware1, firmware1PartSize), 0xAAAA);
    EXPECT_EQ (wordSum (firmware2, l.firmware2Size), 0xAAAA);
    EXPECT_TRUE (hasResourceTag (image));
    EXPECT_TRUE (hasFirmware1Tag (firmware1 + firmware1TagOffset));
    EXPECT_TRUE (hasFirmware2Tag (firmware2 + l.firmware2Size - 16));
    EXPECT_EQ (resourceVersion (image), nelvor::test::standInResourceVersion);
    EXPECT_EQ (firmware1Version (firmware1 + firmware1TagOffset), nelvor::test::standInFirmware1Version);
    EXPECT_EQ (firmware2Version (firmware2 + l.firmware2Size - 16), nelvor::test::standInFirmware2Version);
}

// The program carries no firmware image; the flash test still has its four blocks.
TEST (UpdateImageData, NoImageIsCarriedAndTheTestBlocksAreFour)
{
    EXPECT_TRUE (UpdateImageData::getBuiltInUpdateImage().isEmpty());
    EXPECT_NE (UpdateImageData::getFlashTestBlock (0), UpdateImageData::getFlashTestBlock (1));
    EXPECT_NE (0, std::memcmp (UpdateImageData::getFlashTestBlock (2), UpdateImageData::getFlashTestBlock (3), UpdateImageData::flashTestBlockSize));
    // Asking for block 7 returns the same pointer as block 3.
    EXPECT_EQ (UpdateImageData::getFlashTestBlock (7), UpdateImageData::getFlashTestBlock (3));
}
} // namespace
