// The text patch table through the main component: the offline reset's blank path,
// a whole table, a table that is not whole, and the dump that may follow.

#include "support/ConnectedEditorFixture.h"

#include "library/patchSelector.h"
#include "support/SysexFrame.h"
#include "widgets/MidiEventLog.h"

#include <algorithm>

#include <string>

using namespace nelvor::test;

namespace
{
// Each test starts connected, with the factory patches in memory, bank 1 patch 5 current, transfer
// scope 0, the file label "before", and an empty log and sent list, so that whatever differs
// afterwards was done by the import.
class TextPatchTableImportTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        // The folder must exist before write() puts tables into it; if it can't be made, the test
        // stops here.
        ASSERT_TRUE (folder.getFile().createDirectory());
        buildConnected();
        drainMessages();

        main->refillFromFactory();
        // The snapshot that the blank path and every failed import must leave the memory equal to.
        factory = main->patchMemory;
        // expectReselected looks for these two numbers in the bank and patch select frames.
        main->currentBank = 1;
        main->currentPatch = 5;
        main->transferScope = 0;
        // Only a whole table replaces this text with the file's path, so tests can tell whether
        // the label was touched.
        main->patchFileLabel->setText ("before", juce::dontSendNotification);
        main->midiLog->clearLog();
        instrument.clearSent();
    }

    void TearDown() override
    {
        MainComponentFixture::TearDown();
        folder.getFile().deleteRecursively();
    }

    /** A whole listing: value i of patch k is (k + 7i) & 0x7F, the slot in values 2
        and 3 through the markers; `lines` value lines in all. */
    static std::string table (int lines = 96256)
    {
        // The default of 96256 lines is 512 patches of 188 values each; every value line ends in
        // "D", and the last line of each patch carries the name comment.
        std::string text = "; patch table\n";
        for (int line = 0; line < lines; ++line)
        {
            const int k = line / 188, i = line % 188;
            if (i == 2)
                text += " 0 ; SglParam.SaveBank\n";
            else if (i == 3)
                text += " 0 ; SglParam.SavePatch\n";
            else
                text += " " + std::to_string ((k + 7 * i) & 0x7F) + "D" + (i == 187 ? " ; ArpHeader.PatchName[9]\n" : "\n");
        }
        return text;
    }

    static int tableValue (int k, int i)
    {
        // The markers hold the slot rather than the formula: for k = 130, value 2 is 1 and value 3
        // is 2, while value 7 is (130 + 49) & 0x7F = 51.
        return i == 2 ? k / 128 : i == 3 ? k % 128
                                         : (k + 7 * i) & 0x7F;
    }

    juce::File write (const juce::String& name, const std::string& text)
    {
        const auto file = folder.getFile().getChildFile (name);
        file.replaceWithData (text.data(), text.size());
        return file;
    }

    bool holdsTable() const
    {
        // The size is checked first so that the loop below indexes only within the memory.
        if ((int) main->patchMemory.size() != MainContentComponent::patchMemorySize)
            return false;
        for (int k = 0; k < 512; ++k)
            for (int i = 0; i < 188; ++i)
                if (main->patchMemory[(size_t) (k * 188 + i)] != tableValue (k, i))
                    return false;
        return true;
    }

    /** The current patch was selected again: its bank and patch numbers went out. */
    void expectReselected()
    {
        EXPECT_EQ (main->patchSelectorPanel->getSelectedBank(), 1);
        EXPECT_EQ (main->patchSelectorPanel->getSelectedPatch(), 5);

        const auto sent = instrument.getSent();
        // std::find searches every message sent, so the order of the two selections is not
        // checked.
        const auto bankSelect = frame ({ 0x02, 0x09, 0x00, 0x02, 0x00, 0x01, 0x00 });
        const auto patchSelect = frame ({ 0x02, 0x09, 0x00, 0x03, 0x00, 0x05, 0x00 });
        EXPECT_NE (std::find (sent.begin(), sent.end(), bankSelect), sent.end());
        EXPECT_NE (std::find (sent.begin(), sent.end(), patchSelect), sent.end());
    }

    juce::TemporaryFile folder { scratchFolder().getChildFile ("tables") };
    PatchMemory factory;
};

TEST_F (TextPatchTableImportTest, TheBlankPathGivesTheFactoryPatchesSilently)
{
    // Ten values stand apart from the factory memory, so the reset visibly refills it.
    main->patchMemory = PatchMemory (std::vector<int> (10, 1));

    // Even where a file named by one blank exists, the offline reset reads none.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // With the folder as working directory, a name of one blank would resolve to the file written
    // next; the old directory comes back before messages are drained.
    folder.getFile().setAsCurrentWorkingDirectory();
    write (" ", table());
    main->importTextPatchFile (" ");
    previous.setAsCurrentWorkingDirectory();
    drainMessages();

    EXPECT_EQ (main->patchMemory, factory);
    EXPECT_TRUE (statusLines().isEmpty());
    EXPECT_EQ (main->patchFileLabel->getText(), "before");
    expectReselected();
}

TEST_F (TextPatchTableImportTest, AWholeTableFillsTheMemoryAndSaysSo)
{
    const auto file = write ("patches.asm", table());
    main->importTextPatchFile (file.getFullPathName());
    drainMessages();

    EXPECT_TRUE (holdsTable());
    EXPECT_EQ (main->patchFileLabel->getText(), file.getFullPathName());
    EXPECT_EQ (statusLines(), juce::StringArray { "Load " + file.getFullPathName() });
    EXPECT_EQ (main->patchDumpActive, 0);
    expectReselected();
}

TEST_F (TextPatchTableImportTest, ATableThatIsNotWholeGivesTheFactoryPatches)
{
    const juce::File files[] = {
        write ("short.asm", table (96255)),
        write ("long.asm", table (96255) + " 1\n 2 ; ArpHeader.PatchName[9]\n"),
        write ("overlong-line.asm", std::string (600, '1') + "\n" + table()),
        folder.getFile().getChildFile ("missing.asm"),
    };

    for (const auto& file : files)
    {
        main->importTextPatchFile (file.getFullPathName());
        drainMessages();
        EXPECT_EQ (main->patchMemory, factory) << file.getFileName();
        EXPECT_TRUE (statusLines().isEmpty()) << file.getFileName();
        EXPECT_EQ (main->patchFileLabel->getText(), "before");
    }
}

TEST_F (TextPatchTableImportTest, WithTransferScope1TheTableIsDumpedToTheInstrument)
{
    // Scope 1 makes the import start a patch dump at bank 0, patch 0; its state is checked with no
    // draining in between.
    main->transferScope = 1;
    main->importTextPatchFile (write ("patches.asm", table()).getFullPathName());

    EXPECT_EQ (main->patchDumpActive, 1);
    EXPECT_EQ (main->patchDumpMode, 2);
    EXPECT_EQ (main->dumpBank, 0);
    EXPECT_EQ (main->dumpPatch, 0);

    bool dumped = false;
    for (const auto& sent : instrument.getSent())
        if (sent.size() == 200 && sent[7] == 0x01 && sent[8] == 0 && sent[9] == 0 && sent[17] == tableValue (0, 7))
            dumped = true;
    EXPECT_TRUE (dumped);
}
} // namespace
