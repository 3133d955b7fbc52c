// The settings files' bytes on their own: GLOBAL (both forms), SETUP/EXPERT and
// MACRO, what each reader checks, and writing a file in place of another.

#include "device/DataBlocks.h"
#include "device/SettingsFiles.h"

#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using SettingsFiles::Bytes;

namespace
{
// Sums bytes first to last inclusive and keeps the low 7 bits at at. Cases recompute it after a
// change, so that only the check under test can refuse the file.
void setChecksum (Bytes& b, int first, int last, int at)
{
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += b[(size_t) i];
    b[(size_t) at] = (juce::uint8) (sum & 0x7F);
}

// Builds a 90-byte GLOBAL file from 25 settings (3n + 1, with 600 and 257 as 14-bit values) and 16
// controller numbers, 20 to 35.
Bytes globalFile()
{
    int settings[25], cc[16];
    for (int n = 0; n < 25; ++n)
        settings[n] = 3 * n + 1;
    settings[0] = 600; // a 14-bit value
    settings[20] = 2 * 128 + 1;
    for (int s = 0; s < 16; ++s)
        cc[s] = 20 + s;
    return SettingsFiles::makeGlobalFile (settings, cc);
}

/** The older form: 24 pairs, the MIDI CC message right after. */
Bytes oldGlobalFile()
{
    auto full = globalFile();
    // Keeps the header and the first 24 pairs (bytes 10 to 57), then writes a checksum at 58 over
    // bytes 6 to 57 and an F7 at 59.
    Bytes old (full.begin(), full.begin() + 58);
    old.push_back (0);
    old.push_back (0xF7);
    setChecksum (old, 6, 57, 58);
    // Appends the unchanged 28-byte MIDI CC message, so the file is 60 + 28 = 88 bytes and its
    // controller numbers start at 60 + 10 = 70.
    old.insert (old.end(), full.begin() + 62, full.end());
    return old;
}

TEST (SettingsFilesTest, GlobalFileIsBothDumpsAndReadsBack)
{
    const auto file = globalFile();
    ASSERT_EQ (file.size(), 90u);
    // The GLOBAL message fills bytes 0 to 61 and the MIDI CC message fills 62 to 89; their headers
    // differ only at byte 8.
    EXPECT_EQ (Bytes (file.begin(), file.begin() + 10), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x00, 0x00, 0x00 }));
    EXPECT_EQ (Bytes (file.begin() + 62, file.begin() + 72), (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x00, 0x16, 0x00 }));
    // Setting 0 = 600 goes out as the high part 600 >> 7 = 4, then the low part 600 & 0x7F = 88.
    EXPECT_EQ (file[10], 600 >> 7);
    EXPECT_EQ (file[11], 600 & 0x7F);
    EXPECT_EQ (file[61], 0xF7);
    EXPECT_EQ (file[89], 0xF7);

    // A longer file is read as its first 90 bytes.
    auto longer = file;
    longer.resize (95, 0x55);
    for (const Bytes* bytes : std::array<const Bytes*, 2> { &file, &longer })
    {
        const auto read = SettingsFiles::readGlobalFile (bytes->data(), (int) bytes->size());
        ASSERT_TRUE (read.has_value());
        EXPECT_EQ (read->pairCount, 25);
        EXPECT_EQ (read->values[0], 600);
        // 257 reads back as 2 × 128 + 1, and the last pair reads back as 24 × 3 + 1 = 73.
        EXPECT_EQ (read->values[20], 257);
        EXPECT_EQ (read->values[24], 73);
        EXPECT_EQ (read->ccNumbers[0], 20);
        EXPECT_EQ (read->ccNumbers[15], 35);
    }
}

TEST (SettingsFilesTest, OlderGlobalFileHas24PairsAndTheControllersAt70)
{
    const auto old = oldGlobalFile();
    ASSERT_EQ (old.size(), 88u);
    const auto read = SettingsFiles::readGlobalFile (old.data(), 88);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->pairCount, 24);
    EXPECT_EQ (read->values[23], 70);
    // In the older form the controller numbers are read from byte 70 rather than byte 72.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (read->ccNumbers[(size_t) s], old[(size_t) (70 + s)]);
}

TEST (SettingsFilesTest, GlobalFileChecksLengthHeaderAndBothChecksumsOnly)
{
    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> change;
        bool accepted;
    };

    // The refused header cases change byte 6, 7 or 8 and then recompute the GLOBAL checksum, so
    // the header check alone refuses them. The accepted cases show that the F0 and F7 bytes, bytes
    // 1, 4 and 9, and bytes 62, 66 and 69 of the second part are not checked.
    const Case cases[] = {
        { "89 bytes", [] (Bytes& b) { b.resize (89); }, false },
        { "62 bytes", [] (Bytes& b) { b.resize (62); }, false },
        { "empty", [] (Bytes& b) { b.clear(); }, false },
        { "byte 6", [] (Bytes& b) { b[6] = 0x01; setChecksum (b, 6, 59, 60); }, false },
        { "byte 7", [] (Bytes& b) { b[7] = 0x01; setChecksum (b, 6, 59, 60); }, false },
        { "byte 8", [] (Bytes& b) { b[8] = 0x16; setChecksum (b, 6, 59, 60); }, false },
        { "GLOBAL checksum", [] (Bytes& b) { b[60] ^= 1; }, false },
        { "MIDI CC checksum", [] (Bytes& b) { b[88] ^= 1; }, false },
        { "a controller number", [] (Bytes& b) { b[75] ^= 1; }, false },
        { "F0, F7, maker, model and byte 9", [] (Bytes& b) { b[0] = b[61] = b[89] = 0; b[1] = b[4] = 0x33; b[9] = 5; setChecksum (b, 6, 59, 60); }, true },
        { "header of the MIDI CC part", [] (Bytes& b) { b[62] = 0; b[66] = 0x33; b[69] = 0x55; setChecksum (b, 68, 87, 88); }, true },
    };

    for (const auto& c : cases)
    {
        auto file = globalFile();
        c.change (file);
        EXPECT_EQ (SettingsFiles::readGlobalFile (file.data(), (int) file.size()).has_value(), c.accepted) << c.what;
    }
}

//==============================================================================
SettingsFiles::ExpertSettings expertSettings()
{
    // Setting 4 = 300 needs two 7-bit bytes. Key k gets the parts {k % 6, 10 + k, 90 + k, k}.
    // Curve m holds (p / 2 + m) & 0x7F at byte p.
    SettingsFiles::ExpertSettings s;
    for (int n = 0; n < 16; ++n)
        s.values[(size_t) n] = n * 3;
    s.values[4] = 300;
    for (int k = 0; k < 25; ++k)
        s.keyParts[(size_t) k] = { k % 6, 10 + k, 90 + k, k };
    for (int m = 0; m < 5; ++m)
        for (int p = 0; p < 256; ++p)
            s.curves[(size_t) m][(size_t) p] = (juce::uint8) ((p / 2 + m) & 0x7F);
    return s;
}

TEST (SettingsFilesTest, SetupFileLayout)
{
    const auto file = SettingsFiles::makeSetupFile (expertSettings());
    // 16 settings of 14 bytes (0 to 223), 25 keys of 16 bytes (224 to 623) and 5 touch curves of
    // 270 bytes (624 to 1973) make 1974 bytes.
    ASSERT_EQ (file.size(), 1974u);

    // Setting 4 = 300 travels as 02 2C.
    EXPECT_EQ (Bytes (file.begin() + 56, file.begin() + 70),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x16, 0x00, 0x04, 0x02, 0x2C, 0x00, 0xF7 }));

    // Key 2 is setting 18, at 224 + 32.
    EXPECT_EQ (Bytes (file.begin() + 256, file.begin() + 272),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x16, 0x00, 18, 2, 12, 92, 2, 0x00, 0xF7 }));

    const auto s = expertSettings();
    for (int m = 0; m < 5; ++m)
    {
        // Each curve part must equal, byte for byte, the dump DataBlocks makes for that curve.
        const auto dump = DataBlocks::makeTouchCurveDump (m, s.curves[(size_t) m].data());
        EXPECT_EQ (Bytes (file.begin() + 624 + 270 * m, file.begin() + 894 + 270 * m), dump) << m;
    }

    // Between the first and the last byte, everything other than an inner F0 or F7 must be 7-bit
    // data.
    for (auto b : Bytes (file.begin() + 1, file.end() - 1))
    {
        if (b != 0xF0 && b != 0xF7)
        {
            ASSERT_LT (b, 0x80);
        }
    }
}

TEST (SettingsFilesTest, ExpertFileAppliesEveryMessageThatPassesItsTest)
{
    auto file = SettingsFiles::makeSetupFile (expertSettings());
    file.resize (2000, 0x11); // bytes after 1,974 are ignored

    // Setting message k starts at 14 × k and key k starts at 224 + 16 × k. Byte 9 of a setting
    // message holds its number, and byte 10 of a curve message holds its curve.
    file[14 * 5 + 9] = 6;         // setting 5 names another number
    file[224 + 16 * 3] = 0x00;    // setting 19 lost its F0
    file[624 + 270 * 2 + 10] = 3; // curve 2 names curve 3
    file[14 * 7 + 12] = 0x55;     // no checksum is checked...
    file[14 * 7 + 13] = 0x00;     // ...and no F7

    const auto read = SettingsFiles::readExpertFile (file.data(), (int) file.size());
    ASSERT_TRUE (read.has_value());

    // Messages that fail their test are marked absent, while the rest of the file still applies.
    EXPECT_FALSE (read->settings[5].present);
    EXPECT_FALSE (read->settings[19].present);
    EXPECT_FALSE (read->curvePresent[2]);

    ASSERT_TRUE (read->settings[4].present);
    // A plain setting reads back with b as the high 7 bits and c as the low 7 bits: 2 × 128 + 44 =
    // 300.
    EXPECT_EQ (read->settings[4].b * 128 + read->settings[4].c, 300);
    EXPECT_TRUE (read->settings[7].present);
    EXPECT_EQ (read->settings[7].c, 21);
    EXPECT_TRUE (read->settings[15].present);

    ASSERT_TRUE (read->settings[18].present);
    // A key setting packs two bytes into each field: parts 2 and 12 give b = 2 × 256 + 12, and
    // parts 92 and 2 give c = 92 × 256 + 2.
    EXPECT_EQ (read->settings[18].b, 2 * 256 + 12);
    EXPECT_EQ (read->settings[18].c, 92 * 256 + 2);
    // Setting 40 is key 24, the last of the 16 + 25 settings.
    EXPECT_TRUE (read->settings[40].present);

    ASSERT_TRUE (read->curvePresent[4]);
    const auto s = expertSettings();
    // The curve bytes come back in reverse order: read byte i is written byte 255 - i.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (read->curveBytes[4][(size_t) i], s.curves[4][(size_t) (255 - i)]);

    // One byte short of 1974 is refused, even though the 2000-byte form was accepted.
    EXPECT_FALSE (SettingsFiles::readExpertFile (file.data(), 1973).has_value());
}

//==============================================================================
TEST (SettingsFilesTest, MacroFileChecksOnlyLengthAndChecksum)
{
    int settings[64];
    for (int n = 0; n < 64; ++n)
        settings[n] = n + 1;
    // 64 values make a 76-byte dump: 10 header bytes, values at 10 to 73, a checksum at 74 over
    // bytes 6 to 73, and an F7 at 75.
    const auto file = DataBlocks::makeMacroDump (settings);
    ASSERT_EQ (file.size(), 76u);

    const auto read = SettingsFiles::readMacroFile (file.data(), 76);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ ((*read)[0], 1);
    EXPECT_EQ ((*read)[63], 64);

    auto otherHeader = file;
    // A changed byte 1, a changed byte 8 and a cleared F7 still pass once the checksum over bytes
    // 6 to 73 is recomputed.
    otherHeader[1] = 0x41;
    otherHeader[8] = 0x13;
    otherHeader[75] = 0;
    setChecksum (otherHeader, 6, 73, 74);
    EXPECT_TRUE (SettingsFiles::readMacroFile (otherHeader.data(), 76).has_value());

    auto badSum = file;
    badSum[74] ^= 1;
    EXPECT_FALSE (SettingsFiles::readMacroFile (badSum.data(), 76).has_value());
    // 75 bytes fail on length alone.
    EXPECT_FALSE (SettingsFiles::readMacroFile (file.data(), 75).has_value());
}

//==============================================================================
// The checksums leave bit 7 out, so such a byte would pass them: any byte of 0x80 or
// more inside a message makes the whole file wrong. The F0 and F7 around each
// message are no data.
TEST (SettingsFilesTest, AnyByteOf0x80OrMoreInsideAMessageMakesTheFileWrong)
{
    int macro[64];
    for (int n = 0; n < 64; ++n)
        macro[n] = n;

    enum Kind
    {
        global,
        expert,
        macroFile
    };
    struct Case
    {
        const char* what;
        Kind kind;
        std::function<void (Bytes&)> change;
        bool accepted;
    };

    // Because of sum & 0x7F, a byte such as F8 changes the checksum only by its low bits, so a
    // recomputed checksum still passes and the file is refused for the high bit itself, as in the
    // tempo case. The framing bytes at 0, 61, 62 and 89 may hold anything. A setting message
    // skipped for its number still refuses the file for its 0x90 byte.
    const Case cases[] = {
        { "GLOBAL as written", global, [] (Bytes&) {}, true },
        { "GLOBAL value byte", global, [] (Bytes& b) { b[11] |= 0x80; }, false },
        { "GLOBAL tempo 00 F8", global, [] (Bytes& b) { b[32] = 0x00; b[33] = 0xF8; setChecksum (b, 6, 59, 60); }, false },
        { "GLOBAL maker byte", global, [] (Bytes& b) { b[2] = 0xA0; }, false },
        { "GLOBAL checksum byte", global, [] (Bytes& b) { b[60] |= 0x80; }, false },
        { "controller number", global, [] (Bytes& b) { b[72] |= 0x80; }, false },
        { "MIDI CC checksum byte", global, [] (Bytes& b) { b[88] |= 0x80; }, false },
        { "other F0 and F7", global, [] (Bytes& b) { b[0] = b[62] = 0xFE; b[61] = b[89] = 0x80; }, true },
        { "older GLOBAL controller number", global, [] (Bytes& b) { b = oldGlobalFile(); b[70] |= 0x80; }, false },
        { "older GLOBAL, F7 and F0 between its parts", global, [] (Bytes& b) { b = oldGlobalFile(); b[59] = 0xF7; b[60] = 0xF0; }, true },
        { "SETUP as written", expert, [] (Bytes&) {}, true },
        { "SETUP value byte", expert, [] (Bytes& b) { b[14 * 4 + 10] |= 0x80; }, false },
        { "SETUP key part", expert, [] (Bytes& b) { b[224 + 16 * 24 + 13] = 0x81; }, false },
        { "SETUP curve byte F7", expert, [] (Bytes& b) { b[624 + 270 * 2 + 100] = 0xF7; }, false },
        { "SETUP message skipped for its number", expert, [] (Bytes& b) { b[14 * 5 + 9] = 6; b[14 * 5 + 11] = 0x90; }, false },
        { "SETUP end bytes", expert, [] (Bytes& b) { b[14 * 3 + 13] = 0xFF; b[224] = 0xFF; }, true },
        { "MACRO as written", macroFile, [] (Bytes&) {}, true },
        { "MACRO value 85", macroFile, [] (Bytes& b) { b[10 + 5] = 0x85; }, false },
        { "MACRO checksum byte", macroFile, [] (Bytes& b) { b[74] |= 0x80; }, false },
    };

    for (const auto& c : cases)
    {
        // Builds the file of the case's kind; the macro file is simply the dump.
        auto file = c.kind == global ? globalFile()
                  : c.kind == expert ? SettingsFiles::makeSetupFile (expertSettings())
                                     : DataBlocks::makeMacroDump (macro);
        c.change (file);
        const auto* bytes = file.data();
        const int count = (int) file.size();
        const bool accepted = c.kind == global ? SettingsFiles::readGlobalFile (bytes, count).has_value()
                            : c.kind == expert ? SettingsFiles::readExpertFile (bytes, count).has_value()
                                               : SettingsFiles::readMacroFile (bytes, count).has_value();
        EXPECT_EQ (accepted, c.accepted) << c.what;
    }
}

//==============================================================================
TEST (SettingsFilesTest, WritingReplacesAFileOnlyWhenAllWasWritten)
{
    // The temporary file's path serves as a scratch folder, created as a directory just below and
    // deleted with its contents at the end.
    juce::TemporaryFile folder { nelvor::test::scratchFolder().getChildFile ("settings") };
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto target = folder.getFile().getChildFile ("global.syx");
    // The target starts with other content, so the test can check that a failed write leaves it
    // whole.
    target.replaceWithText ("old");

    const Bytes bytes { 0xF0, 1, 2, 0xF7 };
    EXPECT_TRUE (SettingsFiles::writeFileReplacing (target.getFullPathName(), bytes));

    Bytes read;
    // readFileStart reads at most the count asked: 3 gives the first three bytes, and 90 gives all
    // 4 bytes of the shorter file.
    ASSERT_TRUE (SettingsFiles::readFileStart (target.getFullPathName(), 3, read));
    EXPECT_EQ (read, (Bytes { 0xF0, 1, 2 }));
    ASSERT_TRUE (SettingsFiles::readFileStart (target.getFullPathName(), 90, read));
    EXPECT_EQ (read, bytes);

    const auto missing = folder.getFile().getChildFile ("no folder").getChildFile ("x.syx");
    // A missing parent folder makes the write fail without creating the file.
    EXPECT_FALSE (SettingsFiles::writeFileReplacing (missing.getFullPathName(), bytes));
    EXPECT_FALSE (missing.exists());
    // A failed read leaves read empty, although it held four bytes just before.
    EXPECT_FALSE (SettingsFiles::readFileStart (missing.getFullPathName(), 90, read));
    EXPECT_TRUE (read.empty());

#if ! JUCE_WINDOWS
    // A write that fails part-way (the file-size limit stands in for a full disk)
    // leaves the old file whole and nothing beside it. Only Linux has such a limit.
    bool written = true;
    {
        // Limits the file size to 1000 bytes for this scope, so writing 1974 bytes fails part-way.
        const nelvor::test::FileSizeLimit fullDisk (1000);
        ASSERT_TRUE (fullDisk.applied);
        written = SettingsFiles::writeFileReplacing (target.getFullPathName(), Bytes (1974, 0x11));
    }

    EXPECT_FALSE (written);
    // The four bytes written earlier are still there.
    ASSERT_TRUE (SettingsFiles::readFileStart (target.getFullPathName(), 2000, read));
    EXPECT_EQ (read, bytes);
#endif

    // Nothing beside it, hidden or not.
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // Removes the scratch folder and everything it holds.
    folder.getFile().deleteRecursively();
}
} // namespace
