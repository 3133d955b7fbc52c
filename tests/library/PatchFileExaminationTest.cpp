// Telling what a patch file holds, and reading its records for a load.

#include "library/PatchFileExamination.h"
#include "library/PatchFileTestSupport.h"
#include "support/UnicodeNames.h"

#include <gtest/gtest.h>

using namespace nelvor::test::patchfiles;

namespace
{
// Each test gets its own scratch directory, removed with the fixture; dir refers into scratch, so
// it must stay declared after it.
class PatchFileExaminationTest : public ::testing::Test
{
protected:
    // Every call writes the same file name, so each loop case replaces the previous file; empty
    // contents still leave a zero-length file.
    juce::String write (const Bytes& bytes) { return scratch.write (bytes).getFullPathName(); }

    ScratchDirectory scratch;
    const juce::File& dir = scratch.dir;
};
} // namespace

TEST_F (PatchFileExaminationTest, CountsTheGoodRecordsAtTheStart)
{
    // Flipping the checksum's low bit keeps every byte below 0x80, so only the checksum test can
    // reject this record.
    auto badChecksum = record (0, 1);
    badChecksum[198] ^= 1;
    // Bytes 4, 5 and 199 lie outside the summed range 6..197, so the checksum still matches
    // without fixChecksum.
    auto freeBytes = record (1, 2);
    freeBytes[4] = 0xFF;
    freeBytes[5] = 0x80;
    freeBytes[199] = 0xFF;

    struct Case
    {
        const char* name;
        Bytes contents;
        PatchFileKind kind;
        // firstBank and firstSlot come from values 2 and 3 (bytes 12 and 13) of the first good
        // record, or are -1 when there is none; so header byte 9 set to 0xFF still reports slot 0.
        int records, firstBank, firstSlot;
    };

    // The kind follows only the count of good leading records: 1 single, 128 bank, 512 all, else
    // wrong, whatever trails them. Counting stops at 513, one past 512, so 600 records report 513.
    const Case cases[] = {
        { "one record", record (2, 16), PatchFileSingle, 1, 2, 16 },
        { "a bank", records (128, 1), PatchFileBank, 128, 1, 0 },
        { "all patches", records (512, 3), PatchFileAll, 512, 3, 0 },
        { "129 records", records (129), PatchFileWrong, 129, 0, 0 },
        { "511 records", records (511), PatchFileWrong, 511, 0, 0 },
        { "more than all: counting stops", records (600), PatchFileWrong, 513, 0, 0 },
        { "a bank and a short tail", records (128) + Bytes (150, 0x11), PatchFileBank, 128, 0, 0 },
        { "a bank and a bad record", records (128) + badChecksum, PatchFileBank, 128, 0, 0 },
        { "second record bad: a single patch", record (2, 7) + badChecksum + records (126), PatchFileSingle, 1, 2, 7 },
        { "empty", {}, PatchFileWrong, 0, -1, -1 },
        { "shorter than a record", Bytes (199, 0xF0), PatchFileWrong, 0, -1, -1 },
        { "a value of 0x80 or more", withByte (record (0, 0), 50, 0x85), PatchFileWrong, 0, -1, -1 },
        { "the last name byte of 0x80 or more", withByte (record (0, 0), 197, 0x80), PatchFileWrong, 0, -1, -1 },
        { "header bytes 6 to 9 are not stored", withByte (withByte (record (0, 0), 7, 0x90), 9, 0xFF), PatchFileSingle, 1, 0, 0 },
        { "checksum of 0x80 or more", [] { auto r = record (0, 0); r[198] |= 0x80; return r; }(), PatchFileWrong, 0, -1, -1 },
        { "wrong manufacturer", withByte (record (0, 0), 3, 0x55), PatchFileWrong, 0, -1, -1 },
        { "bytes 4, 5 and 199 are free", freeBytes, PatchFileSingle, 1, 1, 2 },
        { "bank byte 5 is still a single patch", record (5, 9), PatchFileSingle, 1, 5, 9 },
    };

    // opened holds even for an empty file: it marks a file that could be read, not contents that
    // are right.
    for (const auto& c : cases)
    {
        const auto result = examinePatchFile (write (c.contents));
        EXPECT_TRUE (result.opened) << c.name;
        EXPECT_EQ (result.kind, c.kind) << c.name;
        EXPECT_EQ (result.records, c.records) << c.name;
        EXPECT_EQ (result.firstBank, c.firstBank) << c.name;
        EXPECT_EQ (result.firstSlot, c.firstSlot) << c.name;
    }
}

TEST_F (PatchFileExaminationTest, APathThatCannotBeOpenedIsNoFileAtAll)
{
    for (const auto& path : { dir.getChildFile ("missing.syx").getFullPathName(), juce::String(), dir.getChildFile ("no/such/dir.syx").getFullPathName() })
    {
        const auto result = examinePatchFile (path);
        EXPECT_FALSE (result.opened) << path;
        EXPECT_EQ (result.kind, PatchFileWrong) << path;
        EXPECT_EQ (result.records, 0) << path;
    }
}

TEST_F (PatchFileExaminationTest, RecordsAreReadAllOrNothing)
{
    // withByte refixes the checksum, so only the seven-bit rule on values rejects byte 100 of
    // 0xC0.
    const auto highValue = withByte (record (0, 3), 100, 0xC0);
    const auto one = record (0, 0);

    struct Case
    {
        const char* name;
        Bytes contents;
        int count;
        PatchRecordsRead expected;
    };

    // Only ok when all count records are present and good: bytes past count * 200 are ignored, a
    // file ending first is tooShort, and one bad record anywhere makes the read broken.
    const Case cases[] = {
        { "a bank", records (128), 128, PatchRecordsRead::ok },
        { "more than needed is ignored", records (129) + Bytes (17, 0xFF), 128, PatchRecordsRead::ok },
        { "ends early", records (100), 512, PatchRecordsRead::tooShort },
        { "half a record", Bytes (one.begin(), one.begin() + 120), 1, PatchRecordsRead::tooShort },
        { "a bad record among them", records (60) + highValue + records (67), 128, PatchRecordsRead::broken },
        { "the first record bad", highValue, 1, PatchRecordsRead::broken },
    };

    for (const auto& c : cases)
    {
        // The three starting bytes show that a good read replaces the vector and any failure
        // leaves it empty.
        std::vector<juce::uint8> read { 1, 2, 3 };
        EXPECT_EQ (readPatchRecords (write (c.contents), c.count, read), c.expected) << c.name;
        if (c.expected == PatchRecordsRead::ok)
            EXPECT_EQ (read, Bytes (c.contents.begin(), c.contents.begin() + c.count * 200)) << c.name;
        else
            EXPECT_TRUE (read.empty()) << c.name;
    }

    std::vector<juce::uint8> read;
    EXPECT_EQ (readPatchRecords (dir.getChildFile ("missing.syx").getFullPathName(), 1, read), PatchRecordsRead::cannotOpen);
}

TEST_F (PatchFileExaminationTest, FilesWhoseNamesAreNotAsciiAreExaminedAndRead)
{
    for (const auto& name : nelvor::test::unicodeFileNames())
    {
        // The folder shares the file's name, so both a directory and a file name outside ASCII lie
        // on the path.
        const auto folder = dir.getChildFile (name);
        ASSERT_TRUE (folder.createDirectory()) << name;
        const auto path = folder.getChildFile (name + ".syx").getFullPathName();
        ASSERT_TRUE (juce::File (path).replaceWithData (records (128, 2).data(), 128 * 200)) << name;

        const auto result = examinePatchFile (path);
        EXPECT_TRUE (result.opened) << name;
        EXPECT_EQ (result.kind, PatchFileBank) << name;

        std::vector<juce::uint8> read;
        EXPECT_EQ (readPatchRecords (path, 128, read), PatchRecordsRead::ok) << name;
        // records gives the same bytes for the same arguments, so rebuilding it matches what was
        // written.
        EXPECT_EQ (read, records (128, 2)) << name;
    }
}
