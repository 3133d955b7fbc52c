// Patch files through the transfer dialog and the main component, on the
// simulated instrument: export, load, and what a bad file or a failed write does.

#include "LoadedEditorFixture.h"

#include "library/PatchFileTestSupport.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "support/FileSizeLimit.h"
#include "support/InstrumentModel.h"
#include "widgets/MidiEventLog.h"

using namespace nelvor::test;
using namespace nelvor::test::patchfiles;

namespace
{
// Fixture for the patch-file tests on the loaded editor. Its helpers drive the transfer dialog as
// a user would, queuing each chosen file in the dialogs stub before the click that shows the
// chooser, since the chooser takes the next queued file.
class PatchFileTest : public LoadedEditorFixture
{
protected:
    /** Opens the dialog with a main-window button and chooses a row. */
    void open (juce::Button& mainButton, juce::Button* row = nullptr)
    {
        // Calls the main window's click handler directly. The row is toggled with a synchronous
        // notification so the dialog has reacted to it before open returns.
        main->buttonClicked (&mainButton);
        if (row != nullptr)
            row->setToggleState (true, juce::sendNotificationSync);
    }

    // The file is queued after the dialog opens but before the action click, because the save
    // chooser appears only on that click.
    void exportTo (const juce::File& file, juce::Button& row)
    {
        open (*main->exportPatchesButton, &row);
        dialogs.filesToSave.push_back (file);
        click (*dialog().actionButton);
    }

    /** "Load Patch(es)", "Open File...", a row, and (unless told otherwise) "Load". */
    void chooseToLoad (const juce::File& file, juce::Button& row)
    {
        // The file is examined when "Open File..." is clicked, so the scope row is chosen once the
        // dialog knows what the file holds; callers can still change the bank or slot combo before
        // clicking Load.
        open (*main->loadPatchesButton);
        dialogs.filesToOpen.push_back (file);
        click (*dialog().openFileButton);
        row.setToggleState (true, juce::sendNotificationSync);
    }

    void load (const juce::File& file, juce::Button& row)
    {
        chooseToLoad (file, row);
        click (*dialog().actionButton);
    }

    // Slots are zero-based, so patch (0, 0) is A001 and patch (3, 9) is D010; each slot holds 188
    // values.
    std::vector<int> patch (int bank, int number) const
    {
        const auto* start = main->patchMemory.slot (bank, number);
        return { start, start + 188 };
    }

    // A file record is 200 bytes: a 10-byte head, 188 values, the checksum and F7, so record 2
    // gives bytes 410 to 597. Values 2 and 3 are replaced with the destination bank and number,
    // because the editor's memory holds there where the patch landed, not what the file said.
    static std::vector<int> valuesOf (const Bytes& file, int recordIndex, int bank, int number)
    {
        std::vector<int> values (file.begin() + recordIndex * 200 + 10, file.begin() + recordIndex * 200 + 198);
        values[2] = bank;
        values[3] = number;
        return values;
    }

    // Keeps only the patch dumps among everything sent, so other requests to the simulated
    // instrument do not disturb the counts.
    std::vector<Bytes> dumpsSent() const
    {
        std::vector<Bytes> dumps;
        for (const auto& m : instrument.getSent())
            if (InstrumentModel::classify (m) == RequestKind::PatchDump)
                dumps.push_back (m);
        return dumps;
    }

    ScratchDirectory scratch;
};
} // namespace

TEST_F (PatchFileTest, ExportingAllAndLoadingItBackGivesTheSameMemory)
{
    // The export holds the edit buffer in the current slot (A001 here).
    auto before = main->patchMemory;
    // The export writes the edit buffer into A001, so the expected memory takes it over the first
    // slot's values.
    std::copy (std::begin (main->editBuffer), std::end (main->editBuffer), before.begin());
    const auto file = scratch.dir.getChildFile ("all.syx");
    // In the export dialog the first scope row exports all patches.
    exportTo (file, *dialog().scopeToggle1);

    EXPECT_FALSE (dialog().isVisible());
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_TRUE (statusLines().contains ("Export all patches OK:" + file.getFullPathName()));

    const auto bytes = ScratchDirectory::read (file);
    // 512 records of 200 bytes each.
    ASSERT_EQ (bytes.size(), (size_t) 102400);
    for (size_t k = 0; k < 512; ++k)
    {
        const auto* r = bytes.data() + k * 200;
        // Each record names its own slot: k = 300 gives bank 2, patch 44.
        ASSERT_EQ (r[8], k / 128) << k;
        ASSERT_EQ (r[9], k % 128) << k;
        int sum = 0;
        for (int i = 6; i <= 197; ++i)
            sum += r[i];
        // The checksum is the low seven bits of the sum of bytes 6 to 197.
        ASSERT_EQ (r[198], sum & 0x7F) << k;
        ASSERT_EQ (r[199], 0xF7) << k;
    }

    // Spoils the first 30000 values (about 159 slots) so that a load which changed nothing could
    // not pass the comparison.
    std::fill (main->patchMemory.begin(), main->patchMemory.begin() + 30000, 5);
    // The third row of the load dialog loads into the editor only, so no dump may reach the
    // instrument.
    load (file, *dialog().scopeToggle3);
    EXPECT_EQ (main->patchMemory, before);
    EXPECT_TRUE (statusLines().contains ("Load " + file.getFullPathName()));
    EXPECT_TRUE (dumpsSent().empty());
}

TEST_F (PatchFileTest, AnExportCarriesTheUnsavedEditsAndLeavesThemUnsaved)
{
    // Changes parameter 4 of the edit buffer to 99 without storing it into the slot.
    post (MsgSetPatchParam, 4, 99, 0);
    const auto stored = patch (0, 0);

    const auto file = scratch.dir.getChildFile ("one.syx");
    // Here the second scope row exports the one current patch, a single 200-byte record.
    exportTo (file, *dialog().scopeToggle2);

    const auto bytes = ScratchDirectory::read (file);
    ASSERT_EQ (bytes.size(), (size_t) 200);
    // Parameter 4 sits at byte 14, since the values start after the 10-byte head.
    EXPECT_EQ (bytes[10 + 4], 99);
    EXPECT_EQ (patch (0, 0), stored);
    EXPECT_TRUE (main->editBufferModified);
    EXPECT_EQ (main->patchSelectorPanel->nameLabel->getText().getLastCharacter(), '*');
}

TEST_F (PatchFileTest, EditorOnlyLoadsSendNoPatchAndInstrumentLoadsDumpAtOnce)
{
    const auto bankFile = scratch.write (records (128, 0, 40), "bank.syx");
    const auto singleFile = scratch.write (record (3, 3, 77, "Loaded"), "single.syx");
    const auto instrumentBefore = model.memory.patches;

    // A bank into bank C, which is not the one being edited: editor only sends nothing.
    chooseToLoad (bankFile, *dialog().scopeToggle3);
    // Combo ids count from 1, so id 3 is bank C, index 2, which patch (2, p) reads back.
    dialog().bankCombo->setSelectedId (3, juce::sendNotificationSync);
    click (*dialog().actionButton);
    EXPECT_TRUE (instrument.getSent().empty());
    for (int p = 0; p < 128; ++p)
        ASSERT_EQ (patch (2, p), valuesOf (ScratchDirectory::read (bankFile), p, 2, p)) << p;
    // Loading into another bank leaves the current selection where it was.
    EXPECT_EQ (main->currentBank, 0);

    // To the instrument too: the dump of the bank starts at once, with its patch 0.
    chooseToLoad (bankFile, *dialog().scopeToggle2);
    // Id 2 is bank B, index 1, so the first dump carries bank 1 and patch 0 in bytes 8 and 9.
    dialog().bankCombo->setSelectedId (2, juce::sendNotificationSync);
    click (*dialog().actionButton);
    ASSERT_FALSE (dumpsSent().empty());
    EXPECT_EQ (dumpsSent().front()[8], 1);
    EXPECT_EQ (dumpsSent().front()[9], 0);
    // Lets the simulated instrument acknowledge each dump, which sends the next until all 128 have
    // gone.
    exchange();
    EXPECT_FALSE (main->transferRunning());
    EXPECT_EQ (dumpsSent().size(), (size_t) 128);
    for (int p = 0; p < 128; ++p)
        ASSERT_EQ (std::vector<int> (model.memory.patch (1, p), model.memory.patch (1, p) + 188), patch (1, p)) << p;
    EXPECT_TRUE (statusLines().contains ("Dump bank patches OK."));

    // A single patch, preset to D004 by the file, becomes the current patch; editor only stores nothing on the instrument.
    instrument.clearSent();
    // Restores the instrument's memory so the later check shows the editor-only load stored
    // nothing there.
    model.memory.patches = instrumentBefore;
    // Set beforehand so that the load clearing the flag can be seen.
    main->editBufferModified = true;
    load (singleFile, *dialog().scopeToggle3);
    EXPECT_TRUE (dumpsSent().empty());
    EXPECT_EQ (model.memory.patches, instrumentBefore);
    EXPECT_EQ (main->currentBank, 3);
    EXPECT_EQ (main->currentPatch, 3);
    EXPECT_EQ (patch (3, 3), valuesOf (ScratchDirectory::read (singleFile), 0, 3, 3));
    // Names are padded with spaces to ten characters.
    EXPECT_EQ (main->patchSelectorPanel->getPatchName (3, 3), "Loaded    ");
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_EQ (main->patchSelectorPanel->nameLabel->getText(), "Loaded    ");

    // ...and to the instrument too, into D010: its dump goes out at once.
    instrument.clearSent();
    chooseToLoad (singleFile, *dialog().scopeToggle2);
    // Slot id 10 is index 9, so the dump carries bank 3 and patch 9.
    dialog().slotCombo->setSelectedId (10, juce::sendNotificationSync);
    click (*dialog().actionButton);
    ASSERT_EQ (dumpsSent().size(), (size_t) 1);
    EXPECT_EQ (dumpsSent().front()[8], 3);
    EXPECT_EQ (dumpsSent().front()[9], 9);
    exchange();
    EXPECT_FALSE (main->transferRunning());
    EXPECT_EQ (std::vector<int> (model.memory.patch (3, 9), model.memory.patch (3, 9) + 188), patch (3, 9));
}

TEST_F (PatchFileTest, AFileThatTurnsBadBeforeLoadingChangesNothing)
{
    struct Case
    {
        const char* name;
        Bytes examined, loaded;
    };
    // Each file looks right when examined and is then replaced on disk before Load. The
    // replacements are cut to 100 records; carry a byte of 0x90 in record 300; hold 127 records
    // and 150 stray bytes (25550, not a multiple of 200); have a checksum with its low bit flipped
    // in record 90; or carry 0xFF inside the single record.
    const Case cases[] = {
        { "all patches, cut short", records (512, 0, 9), records (100, 0, 9) },
        { "all patches, a byte of 0x80 or more", records (512, 0, 9), withByte (records (512, 0, 9), 300 * 200 + 60, 0x90) },
        { "a bank, cut short", records (128, 1, 9), records (127, 1, 9) + Bytes (150, 0x10) },
        { "a bank, a bad checksum", records (128, 1, 9), [] { auto r = records (128, 1, 9); r[90 * 200 + 198] ^= 1; return r; }() },
        { "a single patch, a byte of 0x80 or more", record (1, 1, 9), withByte (record (1, 1, 9), 120, 0xFF) },
    };

    const auto memoryBefore = main->patchMemory;
    const auto instrumentBefore = model.memory.patches;

    for (const auto& c : cases)
    {
        main->midiLog->clearLog();
        instrument.clearSent();
        const auto file = scratch.write (c.examined, "changing.syx");
        chooseToLoad (file, *dialog().scopeToggle2);
        // Makes sure the first version was taken as a usable file, so the error can only come from
        // reading it again at load time.
        ASSERT_NE (dialog().getFileContents(), PatchFileWrong) << c.name;

        scratch.write (c.loaded, "changing.syx");
        click (*dialog().actionButton);
        // Gives any dump that had started the chance to run before the checks.
        exchange();
        EXPECT_FALSE (main->transferRunning());

        EXPECT_TRUE (statusLines().contains ("load file error!")) << c.name;
        EXPECT_FALSE (statusLines().contains ("Load " + file.getFullPathName())) << c.name;
        EXPECT_EQ (main->patchMemory, memoryBefore) << c.name;
        EXPECT_TRUE (instrument.getSent().empty()) << c.name;
        EXPECT_EQ (model.memory.patches, instrumentBefore) << c.name;
    }
}

TEST_F (PatchFileTest, ASinglePatchFromNoBankWaitsForTheUserToChooseOne)
{
    // Bank 5 is none of A to D, so the file cannot place the patch by itself.
    const auto file = scratch.write (record (5, 3, 21), "bank5.syx");
    const auto before = main->patchMemory;

    chooseToLoad (file, *dialog().scopeToggle3);
    click (*dialog().actionButton);
    // While the dialog waits for a bank choice it stays open, the tabs stay disabled and nothing
    // is loaded yet.
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_FALSE (main->tabs->isEnabled());
    EXPECT_EQ (main->patchMemory, before);

    dialog().bankCombo->setSelectedId (2, juce::sendNotificationSync);
    click (*dialog().actionButton);
    EXPECT_FALSE (dialog().isVisible());
    // The patch lands in slot 0 of bank B, not at the file's patch number, and D004 keeps its old
    // values.
    EXPECT_EQ (patch (1, 0), valuesOf (ScratchDirectory::read (file), 0, 1, 0));
    EXPECT_EQ (patch (3, 3), std::vector<int> (before.slot (3, 3), before.slot (3, 3) + 188));
}

TEST_F (PatchFileTest, AnExportToAFolderThatIsNotThereSaysSo)
{
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const auto nowhere = scratch.dir.getChildFile ("missing").getChildFile ("out.syx");
    exportTo (nowhere, *dialog().scopeToggle1);
    ASSERT_EQ (dialogs.shown.back().kind, "alert");
    EXPECT_EQ (dialogs.shown.back().title, "Error");
    EXPECT_EQ (dialogs.shown.back().text, "Error saving voice to file:" + nowhere.getFullPathName());
    // A failed export logs no status line; the alert is its only report.
    EXPECT_TRUE (statusLines().isEmpty());
}

TEST_F (PatchFileTest, AnExportReplacesAnExistingFile)
{
    const auto existing = scratch.write (Bytes (1000, 0x42), "existing.syx");
    exportTo (existing, *dialog().scopeToggle1);
    EXPECT_EQ (ScratchDirectory::read (existing).size(), (size_t) 102400);
    EXPECT_TRUE (statusLines().contains ("Export all patches OK:" + existing.getFullPathName()));
    // One child only: no temporary or backup file is left beside the replaced one.
    EXPECT_EQ (scratch.dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

#if ! JUCE_WINDOWS
TEST_F (PatchFileTest, AnExportThatFailsHalfWaySaysSoAndLeavesTheOldFileWhole)
{
    const auto existing = scratch.write (Bytes (1000, 0x42), "existing.syx");
    {
        // The file-size limit stands in for a full disk. At 50000 bytes it is below the 102400 the
        // export needs, and it is lifted when the block ends.
        const FileSizeLimit fullDisk (50000);
        // Without the limit the export would simply succeed and the test would prove nothing.
        ASSERT_TRUE (fullDisk.applied);
        exportTo (existing, *dialog().scopeToggle1);
    }

    ASSERT_EQ (dialogs.shown.size(), (size_t) 2); // the save chooser, then the alert
    EXPECT_EQ (dialogs.shown.back().text, "Error saving voice to file:" + existing.getFullPathName());
    EXPECT_TRUE (statusLines().isEmpty());
    EXPECT_EQ (ScratchDirectory::read (existing), Bytes (1000, 0x42));
    // The first count skips hidden files and the second looks for them by the leading dot;
    // together they show the failed write left no partial file behind.
    EXPECT_EQ (scratch.dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (scratch.dir.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);

    // The same export now goes through and replaces it.
    exportTo (existing, *dialog().scopeToggle1);
    EXPECT_EQ (ScratchDirectory::read (existing).size(), (size_t) 102400);
    EXPECT_TRUE (statusLines().contains ("Export all patches OK:" + existing.getFullPathName()));
}
#endif

TEST_F (PatchFileTest, LoadingToTheInstrumentWithoutItLoadsTheEditorAndSaysSo)
{
    struct Case
    {
        const char* name;
        Bytes file;
        int bank, slot; // the patch of the file that shows in the editor afterwards
    };
    const Case cases[] = {
        { "all patches", records (512, 0, 30), 0, 0 },
        { "a bank", records (128, 0, 50), 0, 7 },
        { "a single patch", record (2, 9, 70), 2, 9 },
    };

    main->connectionState = ConnectionOutputOpen; // no instrument: the first output of the system is open
    const auto instrumentBefore = model.memory.patches;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main->midiLog->clearLog();
        instrument.clearSent();
        const auto file = scratch.write (c.file, "offline.syx");

        // "Save Patch(es) directly to Nelvor and Editor".
        load (file, *dialog().scopeToggle2);
        // Processes the posted messages so the status lines the load logs are present.
        drainMessages();

        // A single-patch file has only record 0. Otherwise the shown slot's record sits at bank *
        // 128 + slot, for example 7 in the bank case.
        const int shownRecord = c.file.size() == 200 ? 0 : c.bank * 128 + c.slot;
        EXPECT_EQ (patch (c.bank, c.slot), valuesOf (c.file, shownRecord, c.bank, c.slot));
        EXPECT_TRUE (statusLines().contains ("Load " + file.getFullPathName()));
        EXPECT_TRUE (statusLines().contains ("Nelvor is not connected!"));
        EXPECT_TRUE (dumpsSent().empty());
        // No dump is left running.
        EXPECT_EQ (main->patchDumpActive, 0);
    }

    EXPECT_EQ (model.memory.patches, instrumentBefore);
    // The missing instrument is reported only in the status log, never with an alert.
    for (const auto& shown : dialogs.shown)
        EXPECT_NE (shown.kind, "alert") << shown.text;
}
