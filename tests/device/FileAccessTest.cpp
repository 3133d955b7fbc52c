// Opening and replacing the user's files through the device code that does it:
// names outside ASCII, saving over a file that is there, links and permissions.

#include "device/SettingsFiles.h"
#include "device/TextLogWriter.h"
#include "device/TextPatchTable.h"
#include "support/ScratchFolder.h"
#include "support/UnicodeNames.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
    #include <sys/stat.h>
#endif

using SettingsFiles::Bytes;

namespace
{
// Each test gets its own folder: the fixture names a child of the scratch folder that is not there
// yet, SetUp creates it and TearDown deletes it with everything inside.
class FileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    static Bytes read (const juce::File& file)
    {
        Bytes bytes;
        // The 100000-byte cap is far above any file written here, so the whole file comes back; on
        // failure the path is printed and whatever was read is still returned.
        EXPECT_TRUE (SettingsFiles::readFileStart (file.getFullPathName(), 100000, bytes)) << file.getFullPathName();
        return bytes;
    }

    const juce::File folder = nelvor::test::scratchFolder().getNonexistentChildFile ("files", {}, false);
};

TEST_F (FileAccessTest, FilesWhoseNamesAreNotAsciiAreWrittenAndReadUnderThoseNames)
{
    // Each name gets a directory of its own, holding one file of each of the three kinds below.
    for (const auto& name : nelvor::test::unicodeFileNames())
    {
        const auto dir = folder.getChildFile (name);
        ASSERT_TRUE (dir.createDirectory()) << name;

        // A settings file, written, written over and read back.
        const auto settings = dir.getChildFile (name + ".syx");
        EXPECT_TRUE (SettingsFiles::writeFileReplacing (settings.getFullPathName(), Bytes { 1, 2, 3 })) << name;
        EXPECT_TRUE (SettingsFiles::writeFileReplacing (settings.getFullPathName(), Bytes { 4, 5 })) << name;
        EXPECT_EQ (read (settings), (Bytes { 4, 5 })) << name;

        // The message log.
        const auto log = dir.getChildFile (name + ".txt");
        {
            TextLogWriter writer;
            EXPECT_EQ (writer.openLogFile (log.getFullPathName()), 0) << name;
            writer.writeLogLine ("Get versions.\n");
            EXPECT_TRUE (writer.closeLogFile()) << name;
        }
        // The writer turns each "\n" into "\r\n", so the file holds the line with a CRLF ending.
        EXPECT_EQ (log.loadFileAsString(), "Get versions.\r\n") << name;

        // A text patch table.
        const auto table = dir.getChildFile (name + ".asm");
        // The parser drops the text after ';' and reads the "0x" prefix as hex, so "12 ; one"
        // gives 12 and "0x0D" gives 13.
        ASSERT_TRUE (table.replaceWithText ("12 ; one\n0x0D\n", false, false, "\n"));
        std::vector<int> values;
        EXPECT_TRUE (TextPatchTable::readTable (table.getFullPathName(), values, 96256)) << name;
        EXPECT_EQ (values, (std::vector<int> { 12, 13 })) << name;

        // Nothing else was made, under another name or left over.
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3) << name;
    }

    // One directory per name and nothing else at this level, so no file was made beside them under
    // a mangled name.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

#if ! JUCE_WINDOWS
mode_t modeOf (const juce::File& file)
{
    struct stat status
    {};
    EXPECT_EQ (::stat (file.getFullPathName().toRawUTF8(), &status), 0);
    // The 07777 mask drops the file-type bits of st_mode and keeps the permission, setuid, setgid
    // and sticky bits; stat follows links, so a link reports its target's mode.
    return status.st_mode & 07777;
}

TEST_F (FileAccessTest, SavingOverAFileKeepsItsPermissions)
{
    const auto file = folder.getChildFile ("global.syx");
    ASSERT_TRUE (SettingsFiles::writeFileReplacing (file.getFullPathName(), Bytes { 1 }));

    // The second byte is the mode cut to 8 bits, so each pass writes different contents: 0640 is
    // 416, which becomes 160.
    for (const mode_t mode : std::initializer_list<mode_t> { 0600, 0640, 0664, 0755 })
    {
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);
        EXPECT_TRUE (SettingsFiles::writeFileReplacing (file.getFullPathName(), Bytes { 2, (juce::uint8) mode }));
        EXPECT_EQ (modeOf (file), mode);
        EXPECT_EQ (read (file), (Bytes { 2, (juce::uint8) mode }));
    }
}

TEST_F (FileAccessTest, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink)
{
    const auto real = folder.getChildFile ("real").getChildFile ("macro.syx");
    ASSERT_TRUE (real.getParentDirectory().createDirectory());
    ASSERT_TRUE (SettingsFiles::writeFileReplacing (real.getFullPathName(), Bytes { 1 }));
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0640), 0);

    // A link to a link to the file, the first one relative.
    const auto middle = folder.getChildFile ("middle.syx");
    const auto link = folder.getChildFile ("link.syx");
    // The relative target resolves against the link's own directory, giving the chain link ->
    // middle -> real/macro.syx.
    ASSERT_EQ (::symlink ("real/macro.syx", middle.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (middle.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE (SettingsFiles::writeFileReplacing (link.getFullPathName(), Bytes { 7, 8 }));
    // The save goes through both links to the file, so neither link is replaced by a regular file.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (middle.isSymbolicLink());
    EXPECT_EQ (read (real), (Bytes { 7, 8 }));
    // The 0640 set on the target survives the save made through the links.
    EXPECT_EQ (modeOf (real), (mode_t) 0640);

    // A link whose file is not there yet makes the file where it points.
    const auto dangling = folder.getChildFile ("new.syx");
    ASSERT_EQ (::symlink ("real/new.syx", dangling.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (SettingsFiles::writeFileReplacing (dangling.getFullPathName(), Bytes { 9 }));
    EXPECT_TRUE (dangling.isSymbolicLink());
    EXPECT_EQ (read (real.getSiblingFile ("new.syx")), (Bytes { 9 }));

    // Nothing left over beside the files.
    EXPECT_EQ (real.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 2);
    // Three links here (middle, link, new.syx) and two files in real, so no temporary file was
    // left beside either.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);
}
#endif
} // namespace
