/*
 * Checks the MIDI log store and its file writers: each added entry is classified by device and
 * status byte, rendered as row text, capped at a fixed count, and written out as one CR LF line
 * per row. The file tests run in a fresh scratch folder created in SetUp and deleted with its
 * contents in TearDown. The last test drives the lower-level text writer directly and reads the
 * file only after the writer is destroyed.
 */
#include "device/MidiLogStore.h"
#include "device/TextLogWriter.h"
#include "support/ScratchFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// Bytes of a C string without its terminating zero, so a text entry's stored length can be checked
// as this size plus one.
Bytes textBytes (const char* text)
{
    return Bytes (text, text + std::strlen (text));
}
} // namespace

TEST (MidiLogStore, EntriesGetTheirKindAndRowText)
{
    struct Case
    {
        int device;
        Bytes bytes;
        int kind;
        const char* rowText;
    };

    // A note on with velocity 0 counts as note off, and bytes without a status byte, like 0x3C
    // 0x00, fall under System; MIDI bytes logged as status text show each byte as one character,
    // so 0x90 becomes U+0090 (UTF-8 C2 90), 0x3C '<' and 0x64 'd'.
    const Case cases[] = {
        { MidiLogIn, { 0x90, 0x3c, 0x64 }, MidiLogNoteOn, "90 3C 64" },
        { MidiLogIn, { 0x90, 0x3c, 0x00 }, MidiLogNoteOff, "90 3C 00" },
        { MidiLogOut, { 0x81, 0x3c, 0x40 }, MidiLogNoteOff, "81 3C 40" },
        { MidiLogIn, { 0xa2, 0x3c, 0x10 }, MidiLogPolyPressure, "A2 3C 10" },
        { MidiLogIn, { 0xbf, 0x07, 0x7f }, MidiLogController, "BF 07 7F" },
        { MidiLogIn, { 0xc0, 0x05 }, MidiLogProgramChange, "C0 05" },
        { MidiLogIn, { 0xd3, 0x40 }, MidiLogChannelPressure, "D3 40" },
        { MidiLogIn, { 0xe0, 0x00, 0x40 }, MidiLogPitchBend, "E0 00 40" },
        { MidiLogIn, { 0xf8 }, MidiLogSystem, "F8" },
        { MidiLogIn, { 0x3c, 0x00 }, MidiLogSystem, "3C 00" },
        { MidiLogOut, { 0xf0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x09, 0x00, 0x1a, 0x00, 0x40, 0x00, 0xf7 }, MidiLogSystem, "F0 00 20 54 21 00 02 09 00 1A 00 40 00 F7" },
        { MidiLogStatus, textBytes ("Get versions."), MidiLogText, "Get versions." },
        { MidiLogStatus, textBytes ("OK"), MidiLogText, "OK" },
        { MidiLogStatus, { 0x90, 0x3c, 0x64 }, MidiLogText, "\xc2\x90<d" },
        { MidiLogInText, textBytes (" 0a ff"), MidiLogText, " 0a ff" },
        { MidiLogOutText, {}, MidiLogText, "" },
    };

    MidiLogStore store;

    for (const auto& c : cases)
    {
        const auto row = store.getCount();
        store.add (c.device, c.bytes.data(), (int) c.bytes.size());

        const auto* entry = store.getEntry (row);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->kind, c.kind) << c.rowText;
        EXPECT_EQ (entry->device, c.device);
        EXPECT_EQ (store.getRowText (row), juce::String::fromUTF8 (c.rowText));

        // Text entries are stored with a trailing zero, so their length is one more than the bytes
        // given, even for the empty one.
        if (c.kind == MidiLogText)
        {
            ASSERT_EQ (entry->length, (int) c.bytes.size() + 1);
            EXPECT_EQ (entry->data[c.bytes.size()], 0);
        }
    }

    // Rows past the end or below zero give empty text rather than failing.
    EXPECT_EQ (store.getRowText (store.getCount()), "");
    EXPECT_EQ (store.getRowText (-1), "");
}

TEST (MidiLogStore, HoldsAtMost299999EntriesUntilCleared)
{
    MidiLogStore store;
    const juce::uint8 note[] = { 0x90, 0x3c, 0x64 };

    for (int i = 0; i < MidiLogStore::maxEntries; ++i)
        store.add (MidiLogIn, note, 3);

    ASSERT_EQ (store.getCount(), 299999);

    // Once the store is full, further adds are dropped: the count stays at 299999 and the last row
    // is still the note.
    store.add (MidiLogStatus, "dropped", 7);
    EXPECT_EQ (store.getCount(), 299999);
    EXPECT_EQ (store.getRowText (299998), "90 3C 64");
    EXPECT_EQ (store.getRowText (299999), "");

    // clear empties the store and lets it take entries again.
    store.clear();
    EXPECT_EQ (store.getCount(), 0);
    EXPECT_EQ (store.getRowText (0), "");

    store.add (MidiLogStatus, "Get versions.", 13);
    ASSERT_EQ (store.getCount(), 1);
    EXPECT_EQ (store.getRowText (0), "Get versions.");
}

class MidiLogFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new, not yet existing child of the scratch folder, so each test starts with an empty
        // directory.
        folder = nelvor::test::scratchFolder().getNonexistentChildFile ("midilog", "");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    static juce::MemoryBlock contents (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    juce::File folder;
};

TEST_F (MidiLogFile, EveryRowIsOneLineEndedByCrLf)
{
    MidiLogStore store;
    store.add (MidiLogOut, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    store.add (MidiLogStatus, "Get versions.", 13);
    // A SysEx of 34 bytes as the log holds it: 32 bytes, then the rest as text.
    juce::uint8 sysEx[32];
    // Bytes 0 to 31 with the first set to 0xF0; these 32 bytes form one row, and the remaining
    // bytes follow as a separate InText entry.
    for (int i = 0; i < 32; ++i)
        sysEx[i] = (juce::uint8) i;
    sysEx[0] = 0xf0;
    store.add (MidiLogIn, sysEx, 32);
    store.add (MidiLogInText, " 20 f7", 6);

    // Past the 260 characters a fixed path buffer held, and not ASCII.
    auto file = folder;
    // Six nested 60-character directories push the full path past 300 characters, and the file
    // name holds a non-ASCII é.
    for (int i = 0; i < 6; ++i)
        file = file.getChildFile (juce::String::repeatedString ("d", 60));
    ASSERT_TRUE (file.createDirectory());
    file = file.getChildFile (juce::String (juce::CharPointer_UTF8 ("m\xc3\xa9ssages.txt")));
    ASSERT_GT (file.getFullPathName().length(), 300);

    ASSERT_TRUE (writeMidiLogFile (store, file.getFullPathName()));

    // Byte entries are written as upper-case hex, and text entries as given, including the
    // lower-case " 20 f7".
    const juce::String expected = "90 3C 64\r\n"
                                  "Get versions.\r\n"
                                  "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\r\n"
                                  " 20 f7\r\n";
    EXPECT_EQ (contents (file).toString(), expected);

    // Saving again, empty, leaves an empty file.
    store.clear();
    // Writing an empty store over the existing file truncates it to zero bytes.
    ASSERT_TRUE (writeMidiLogFile (store, file.getFullPathName()));
    EXPECT_EQ (file.getSize(), 0);
}

TEST_F (MidiLogFile, AFileThatCannotBeWrittenIsReported)
{
    MidiLogStore store;
    store.add (MidiLogStatus, "Get versions.", 13);

    // A file in a missing directory, a directory itself and an empty path must each be refused.
    const juce::String paths[] = {
        folder.getChildFile ("missing/log.txt").getFullPathName(),
        folder.getFullPathName(),
        "",
    };

    for (const auto& path : paths)
        EXPECT_FALSE (writeMidiLogFile (store, path)) << path;

    // The failed write does not create the missing directory.
    EXPECT_FALSE (folder.getChildFile ("missing").exists());
    // The message is the fixed text directly followed by the path, with no separator.
    EXPECT_EQ (getMidiLogSaveErrorMessage ("/x/log.txt"), "Error saving messages to file!/x/log.txt");
}

TEST_F (MidiLogFile, WriterTakesTextAsItIsAndCutsLongFormattedOutput)
{
    const auto file = folder.getChildFile ("w.txt");
    {
        TextLogWriter writer;
        // openLogFile returns 0 when the file was opened.
        ASSERT_EQ (writer.openLogFile (file.getFullPathName()), 0);
        // writeLogLine writes its text literally: %s and %n are not expanded, and \n becomes CR
        // LF.
        writer.writeLogLine ("100%s\n%n");
        // printLogLine formats its arguments but keeps at most 1023 characters of the result, so
        // 2000 x's come out as 1023, with no line end added.
        writer.printLogLine ("%s", juce::String::repeatedString ("x", 2000).toRawUTF8());
    }
    // The inner scope destroys the writer first, so the file is complete when it is read here.
    EXPECT_EQ (contents (file).toString(), "100%s\r\n%n" + juce::String::repeatedString ("x", 1023));
}
