// GLOBAL, SETUP/EXPERT and MACRO files through the dispatcher and the pages, on the
// simulated instrument: saving, opening, what is sent afterwards, and the alerts.

#include "support/ConnectedEditorFixture.h"

#include "device/DataBlocks.h"
#include "device/SettingsFiles.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"
#include "support/SysexFrame.h"

using namespace nelvor::test;

namespace
{
// The editor is connected to the simulated instrument. The dialog stubs hand out queued file names
// and answers and record every dialog shown.
class SettingsFileTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        // The folder must exist before anything is saved into it. Draining and clearing afterwards
        // means each test starts with an empty sent log.
        ASSERT_TRUE (folder.getFile().createDirectory());
        buildConnected();
        drainMessages();
        instrument.clearSent();
    }

    void TearDown() override
    {
        MainComponentFixture::TearDown();
        // The folder is removed after the editor, together with every file a test wrote.
        folder.getFile().deleteRecursively();
    }

    juce::File fileNamed (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    // The whole file is read as raw bytes, so the tests can check offsets and cut or splice
    // messages.
    static Bytes read (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return Bytes ((const juce::uint8*) block.getData(), (const juce::uint8*) block.getData() + block.getSize());
    }

    // The file is returned so that a write can stand inline in a case table.
    static juce::File write (const juce::File& file, const Bytes& bytes)
    {
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    // The stubbed save chooser returns the queued file when the posted message shows it.
    void save (int type, const juce::File& file)
    {
        dialogs.filesToSave.push_back (file);
        post (type);
    }

    // The sent log and the dialog list are cleared before the post. Afterwards they hold only this
    // open's effects, and shown.front() is its chooser.
    void open (int type, const juce::File& file)
    {
        dialogs.filesToOpen.push_back (file);
        instrument.clearSent();
        dialogs.shown.clear();
        post (type);
    }

    // This compares whole messages only; a message that merely contains the bytes does not count.
    bool wasSent (const Bytes& message) const
    {
        for (const auto& sent : instrument.getSent())
            if (sent == message)
                return true;
        return false;
    }

    // Only alerts are collected, and each one must carry the title "Error"; questions and choosers
    // are skipped.
    std::vector<juce::String> alerts() const
    {
        std::vector<juce::String> texts;
        for (const auto& shown : dialogs.shown)
            if (shown.kind == "alert")
            {
                EXPECT_EQ (shown.title, "Error");
                texts.push_back (shown.text);
            }
        return texts;
    }

    /** GLOBAL values of both pages, in ranges that every control takes. */
    void setGlobalValues (int masterTune, int channel, int toggle20, int tempo, bool clock, int routing, int ccBase)
    {
        // Global settings 0, 2 and 20 are set; the GLOBAL test below finds setting n at file bytes
        // 10 + 2n as a two-byte 7-bit value.
        main->globalPage->setGlobalSetting (0, masterTune, false);
        main->globalPage->setGlobalSetting (2, channel, false);
        main->globalPage->setGlobalSetting (20, toggle20, false);
        main->auxPage->setTempo (tempo);
        main->auxPage->setClockStartStop (clock);
        main->auxPage->setAudioRouting (routing);
        // The 16 controller slots take consecutive controller numbers: ccBase 20 fills them with
        // 20 to 35.
        for (int s = 0; s < 16; ++s)
            main->globalPage->setCcSlotFromNumber (s, ccBase + s);
        // Draining lets the pages' own messages go out before the test continues.
        drainMessages();
    }

    // This is the folder for the test's files, named settings under the scratch folder.
    juce::TemporaryFile folder { scratchFolder().getChildFile ("settings") };
};

TEST_F (SettingsFileTest, GlobalFileRestoresBothPagesAndSendsBothDumps)
{
    setGlobalValues (600, 3, 1, 133, true, 0x11, 20);
    const auto file = fileNamed ("global.syx");
    save (MsgSaveGlobalFile, file);

    const auto bytes = read (file);
    ASSERT_EQ (bytes.size(), 90u);
    // Master tune is split into two 7-bit bytes: 600 = 4 * 128 + 88. Tempo at 32-33 is 133 = 1 *
    // 128 + 5.
    EXPECT_EQ (bytes[10] * 128 + bytes[11], 600);
    EXPECT_EQ (bytes[32] * 128 + bytes[33], 133);
    EXPECT_EQ (bytes[50], 2); // the clock switch
    EXPECT_EQ (bytes[51], 1);
    // The audio routing sits at byte 59. The 16 controller slots fill bytes 72 to 87, from 20 up
    // to 20 + 15 = 35.
    EXPECT_EQ (bytes[59], 0x11);
    EXPECT_EQ (bytes[72], 20);
    EXPECT_EQ (bytes[87], 35);
    EXPECT_TRUE (alerts().empty());

    // Every value is changed first, so the open has something to restore.
    setGlobalValues (100, 0, 0, 90, false, 0x02, 40);
    open (MsgOpenGlobalFile, file);

    EXPECT_EQ (dialogs.shown.front().title, "Open GLOBAL parameters file");
    EXPECT_TRUE (alerts().empty());
    EXPECT_EQ (main->globalPage->getGlobalSetting (0), 600);
    EXPECT_EQ (main->globalPage->getGlobalSetting (2), 3);
    EXPECT_EQ (main->globalPage->getGlobalSetting (20), 1);
    EXPECT_EQ (main->auxPage->getTempo(), 133);
    EXPECT_TRUE (main->auxPage->getClockStartStop());
    EXPECT_EQ (main->auxPage->getAudioRouting(), 0x11);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (main->globalPage->getCcSlotId (s), ccIndexByNumber (20 + s)) << s;

    // The file is two messages, 62 and 28 bytes; opening it sends each one exactly as the file
    // holds it.
    EXPECT_TRUE (wasSent (Bytes (bytes.begin(), bytes.begin() + 62)));
    EXPECT_TRUE (wasSent (Bytes (bytes.begin() + 62, bytes.end())));
}

TEST_F (SettingsFileTest, OlderGlobalFileLeavesTheAudioRoutingAndReadsControllersFrom70)
{
    setGlobalValues (700, 4, 0, 150, false, 0x11, 50);
    const auto full = fileNamed ("full.syx");
    save (MsgSaveGlobalFile, full);
    const auto bytes = read (full);

    // The older layout is built from the new one. Its first message is cut to 58 bytes and ends
    // with a checksum and F7, which makes it 60 bytes. That gives 60 + 28 = 88 bytes.
    Bytes old (bytes.begin(), bytes.begin() + 58);
    old.push_back (0);
    old.push_back (0xF7);
    int sum = 0;
    for (int i = 6; i <= 57; ++i)
        sum += old[(size_t) i];
    // The checksum is the sum of bytes 6 to 57, kept to 7 bits, as the reader checks it.
    old[58] = (juce::uint8) (sum & 0x7F);
    old.insert (old.end(), bytes.begin() + 62, bytes.end());
    ASSERT_EQ (old.size(), 88u);

    setGlobalValues (100, 0, 0, 90, false, 0x02, 30);
    open (MsgOpenGlobalFile, write (fileNamed ("old.syx"), old));

    EXPECT_TRUE (alerts().empty());
    EXPECT_EQ (main->globalPage->getGlobalSetting (0), 700);
    EXPECT_EQ (main->auxPage->getTempo(), 150);
    // The older layout has no routing byte, so the value set before opening, 0x02, stays.
    EXPECT_EQ (main->auxPage->getAudioRouting(), 0x02);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (main->globalPage->getCcSlotId (s), ccIndexByNumber (old[(size_t) (70 + s)])) << s;
}

TEST_F (SettingsFileTest, AWrongFileGivesTheOpenAlertAndChangesAndSendsNothing)
{
    setGlobalValues (600, 3, 1, 133, true, 0x11, 20);
    const auto good = fileNamed ("good.syx");
    save (MsgSaveGlobalFile, good);
    const auto bytes = read (good);

    auto wrongByte7 = bytes;
    wrongByte7[7] = 0x01;
    // Only byte 7 is left to reject this file, which shows that byte is checked on its own.
    wrongByte7[60] = (juce::uint8) ((wrongByte7[60] + 1) & 0x7F); // the checksum still fits

    auto wrongMacroSum = DataBlocks::makeMacroDump (std::vector<int> (64, 9).data());
    // Byte 74 is the MACRO dump's checksum; flipping its low bit breaks the sum.
    wrongMacroSum[74] ^= 1;

    // Bytes of 0x80 and more that the checksums do not see.
    auto highGlobal = bytes;
    // Setting the high bit of a 7-bit data byte leaves the 7-bit sum unchanged, yet the file must
    // still be refused.
    highGlobal[11] |= 0x80;
    SettingsFiles::ExpertSettings expert;
    for (auto& curve : expert.curves)
        curve.fill (11);
    auto highSetup = SettingsFiles::makeSetupFile (expert);
    // The index falls 40 bytes into the data of curve 0's record, which starts at 624.
    highSetup[624 + 12 + 40] = 0xF7;
    auto highMacro = DataBlocks::makeMacroDump (std::vector<int> (64, 9).data());
    highMacro[10] = 0x89;

    struct Case
    {
        int type;
        juce::File file;
    };

    // The cases are: one byte short of 90, a missing file, a folder instead of a file, 1973 bytes
    // where SETUP needs 1974, a MACRO dump with a bad sum, and one that is one byte short.
    const Case cases[] = {
        { MsgOpenGlobalFile, write (fileNamed ("89.syx"), Bytes (bytes.begin(), bytes.end() - 1)) },
        { MsgOpenGlobalFile, write (fileNamed ("byte7.syx"), wrongByte7) },
        { MsgOpenGlobalFile, fileNamed ("missing.syx") },
        { MsgOpenGlobalFile, folder.getFile() },
        { MsgOpenExpertFile, write (fileNamed ("short.syx"), Bytes (1973, 0xF0)) },
        { MsgOpenExpertFile, fileNamed ("missing.syx") },
        { MsgOpenMacroFile, write (fileNamed ("macro-sum.syx"), wrongMacroSum) },
        { MsgOpenMacroFile, write (fileNamed ("macro-75.syx"), Bytes (wrongMacroSum.begin(), wrongMacroSum.end() - 1)) },
        { MsgOpenGlobalFile, write (fileNamed ("global-high.syx"), highGlobal) },
        { MsgOpenExpertFile, write (fileNamed ("setup-high.syx"), highSetup) },
        { MsgOpenMacroFile, write (fileNamed ("macro-high.syx"), highMacro) },
    };

    // These values are set once before the loop and checked after it, so no failed open may have
    // changed any page.
    setGlobalValues (100, 0, 0, 90, false, 0x02, 40);
    main->expertPage->touchCurves[1][7] = 99;
    main->macroPage->setMacroSetting (0, 5);

    for (const auto& c : cases)
    {
        open (c.type, c.file);
        // Each failed open shows exactly one alert, naming the file's full path, and sends
        // nothing.
        EXPECT_EQ (alerts(), std::vector<juce::String> { "Error openning file:" + c.file.getFullPathName() }) << c.file.getFileName();
        EXPECT_TRUE (instrument.getSent().empty()) << c.file.getFileName();
    }

    EXPECT_EQ (main->globalPage->getGlobalSetting (0), 100);
    EXPECT_EQ (main->auxPage->getTempo(), 90);
    EXPECT_EQ (main->globalPage->getCcSlotId (0), ccIndexByNumber (40));
    EXPECT_EQ (main->expertPage->touchCurves[1][7], 99);
    // Expert setting 4 still holds 120, and the touch curve and macro values set above are
    // unchanged.
    EXPECT_EQ (main->expertPage->getExpertSetting (4, 0), 120);
    EXPECT_EQ (main->macroPage->getMacroSetting (0), 5);
}

TEST_F (SettingsFileTest, SetupFileIsWhatThePagesHoldAndOpensAgainAsExpertFile)
{
    for (int m = 0; m < 5; ++m)
        for (int p = 0; p < 256; ++p)
            main->expertPage->touchCurves[m][p] = (juce::uint8) ((p / 2 + 10 * m) & 0x7F);

    const auto file = fileNamed ("setup.syx");
    save (MsgSaveExpertFile, file);

    SettingsFiles::ExpertSettings expected;
    // There are 16 plain settings from part 0 and 25 key settings, 16 to 40, with 4 parts each.
    for (int n = 0; n < 16; ++n)
        expected.values[(size_t) n] = main->expertPage->getExpertSetting (n, 0);
    for (int k = 0; k < 25; ++k)
        for (int part = 0; part < 4; ++part)
            expected.keyParts[(size_t) k][(size_t) part] = main->expertPage->getExpertSetting (16 + k, part);
    for (int m = 0; m < 5; ++m)
        std::copy (std::begin (main->expertPage->touchCurves[m]), std::end (main->expertPage->touchCurves[m]), expected.curves[(size_t) m].begin());

    const auto bytes = read (file);
    // 1974 bytes is 16 messages of 14 bytes, then 25 of 16, then 5 curve records of 270: 224 + 400
    // + 1350.
    ASSERT_EQ (bytes.size(), 1974u);
    EXPECT_EQ (bytes, SettingsFiles::makeSetupFile (expected));

    // Curve 3's record names another curve: it is skipped, the others load.
    auto changed = bytes;
    // Curve 3's record starts at 624 + 810, and its byte 10 gives the curve number.
    changed[624 + 270 * 3 + 10] = 4;
    for (auto& curve : main->expertPage->touchCurves)
        std::fill (std::begin (curve), std::end (curve), (juce::uint8) 0);

    open (MsgOpenExpertFile, write (fileNamed ("expert.syx"), changed));

    EXPECT_EQ (dialogs.shown.front().title, "Open EXPERT parameters file");
    EXPECT_TRUE (alerts().empty());
    for (int m = 0; m < 5; ++m)
        for (int p = 0; p < 256; ++p)
            ASSERT_EQ (main->expertPage->touchCurves[m][p], m == 3 ? 0 : expected.curves[(size_t) m][(size_t) p]) << m << " " << p;
}

TEST_F (SettingsFileTest, ExpertValuesAbove127AndKeyPartsTravelThroughTheFile)
{
    // 300 is passed as two 7-bit halves: 300 >> 7 = 2 and 300 & 0x7F = 44, which is 0x2C.
    main->expertPage->setExpertSetting (4, 300 >> 7, 300 & 0x7F); // after-touch delay 300
    // Each argument packs two parts as high * 256 + low. This gives parts 3, 20, 100 and 50 in
    // that order.
    main->expertPage->setExpertSetting (18, 3 * 256 + 20, 100 * 256 + 50);
    ASSERT_EQ (main->expertPage->getExpertSetting (4, 0), 300);

    const auto file = fileNamed ("setup.syx");
    save (MsgSaveExpertFile, file);
    const auto bytes = read (file);
    ASSERT_EQ (bytes.size(), 1974u);
    // Plain setting n's 14-byte message starts at 14n: setting 4 starts at 56, with its index at
    // byte 9 and value at bytes 10 and 11.
    const Bytes setting4 (bytes.begin() + 56, bytes.begin() + 70);
    EXPECT_EQ (setting4, (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x16, 0x00, 0x04, 0x02, 0x2C, 0x00, 0xF7 }));
    // Key setting 18 is the third key message, at 224 + 16 * 2 = 256; its four parts sit at bytes
    // 10 to 13.
    EXPECT_EQ (Bytes (bytes.begin() + 256 + 10, bytes.begin() + 256 + 14), (Bytes { 3, 20, 100, 50 }));

    // Both settings are changed so that the open has to bring back 300 and the saved parts.
    main->expertPage->setExpertSetting (4, 0, 50);
    main->expertPage->setExpertSetting (18, 1 * 256 + 10, 90 * 256 + 10);
    ASSERT_EQ (main->expertPage->getExpertSetting (4, 0), 50);

    open (MsgOpenExpertFile, file);

    EXPECT_TRUE (alerts().empty());
    EXPECT_EQ (main->expertPage->getExpertSetting (4, 0), 300);
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ (main->expertPage->getExpertSetting (18, part), bytes[(size_t) (256 + 10 + part)]) << part;

    // Then everything goes to the instrument again.
    EXPECT_TRUE (wasSent (setting4));
}

// A file the editor wrote opens into the same file, and opening it sends the values
// it holds and nothing else, the SETUP file's store request last.
TEST_F (SettingsFileTest, FilesTheEditorWroteReadBackByteIdenticalAndSendWhatTheyHold)
{
    // Copies length bytes from offset; the caller keeps offset + length within the file.
    auto part = [] (const Bytes& file, int offset, int length) {
        return Bytes (file.begin() + offset, file.begin() + offset + length);
    };
    auto saveAndRead = [&] (int type, const juce::String& name) {
        save (type, fileNamed (name));
        return read (fileNamed (name));
    };

    {
        SCOPED_TRACE ("SETUP");
        auto& page = *main->expertPage;
        constexpr auto notify = juce::sendNotificationSync;

        // The ends of every control, and valid ranges beyond the page's own.
        page.filterTypeBox->setSelectedId (4, notify);
        // Each control is driven with notifications, as a user would drive it, so the page's own
        // handlers store the values.
        page.sampleSpeedBox->setSelectedId (1, notify);
        page.noiseFloorSlider->setValue (63.0, notify);
        page.afterTouchDelaySlider->setValue (400.0, notify);
        page.smoothNoteTrigSlider->setValue (200.0, notify);
        page.afterTouchPeriodSlider->setValue (10.0, notify);
        page.modPitchPeriodSlider->setValue (200.0, notify);
        page.modPitchRangeSlider->setMinAndMaxValues (20.0, 25.0, notify);
        page.blackKeyRangeSlider->setMinAndMaxValues (32.0, 32.0, notify);
        page.whiteKeyRangeSlider->setMinAndMaxValues (0.0, 0.0, notify);
        for (int k = 0; k < 25; ++k)
            page.setExpertSetting (16 + k, (k % 6) * 256 + 1 + k, (127 - k) * 256 + (k % 2 == 0 ? 100 : 4 * k));
        for (int m = 0; m < 5; ++m)
            for (int p = 0; p < 256; ++p)
                page.touchCurves[m][p] = (juce::uint8) ((p / 2 + 7 * m) & 0x7F);
        const auto written = saveAndRead (MsgSaveExpertFile, "setup.syx");
        ASSERT_EQ (written.size(), 1974u);

        // The reset changes the page and sends messages; draining them before the open keeps them
        // out of the compared log.
        page.resetAllButton->triggerClick();
        drainMessages();
        open (MsgOpenExpertFile, fileNamed ("setup.syx"));
        EXPECT_TRUE (alerts().empty());

        std::vector<Bytes> expected;
        // Plain settings go out in this order, not file order; settings 3, 5 and 15 have no
        // message of their own here.
        for (int n : { 2, 0, 1, 9, 10, 11, 12, 13, 14, 4, 6, 7, 8 })
            expected.push_back (part (written, 14 * n, 14));
        for (int k = 0; k < 25; ++k)
            expected.push_back (part (written, 224 + 16 * k, 16));
        for (int m = 0; m < 5; ++m)
            expected.push_back (part (written, 624 + 270 * m, 270));
        // After the key and curve records comes the one frame that is not copied from the file.
        expected.push_back (frame ({ 0x02, 0x16, 0x00, 0x7F, 0x00, 0x7F, 0x00 }));
        EXPECT_EQ (instrument.getSent(), expected);

        // Saving again must give the same bytes, so reading and writing lose nothing.
        EXPECT_EQ (saveAndRead (MsgSaveExpertFile, "setup again.syx"), written);
    }

    {
        SCOPED_TRACE ("GLOBAL");
        setGlobalValues (600, 3, 1, 133, true, 0x11, 20);
        const auto written = saveAndRead (MsgSaveGlobalFile, "global.syx");
        ASSERT_EQ (written.size(), 90u);

        setGlobalValues (100, 0, 0, 90, false, 0x02, 40);
        open (MsgOpenGlobalFile, fileNamed ("global.syx"));
        EXPECT_TRUE (alerts().empty());

        // Both dumps as the file holds them; the settings that changed also one by
        // one, each with the file's value.
        int dumps = 0;
        for (const auto& sent : instrument.getSent())
        {
            // Each dump must match its part of the file exactly; any other message has to be a
            // single-setting message.
            if (sent == part (written, 0, 62) || sent == part (written, 62, 28))
            {
                ++dumps;
                continue;
            }
            ASSERT_EQ (sent.size(), 14u);
            // Single-setting messages are 14 bytes, with bytes 6 to 8 equal to 02 08 00 and the
            // setting number in byte 9.
            ASSERT_EQ (part (sent, 6, 3), (Bytes { 0x02, 0x08, 0x00 }));
            const int n = sent[9];
            ASSERT_LT (n, 25);
            // Setting n's two value bytes must equal the file's bytes at 10 + 2n, the same place
            // where the dump holds them.
            EXPECT_EQ (part (sent, 10, 2), part (written, 10 + 2 * n, 2)) << "setting " << n;
        }
        // Each dump is sent once.
        EXPECT_EQ (dumps, 2);

        EXPECT_EQ (saveAndRead (MsgSaveGlobalFile, "global again.syx"), written);
    }

    {
        SCOPED_TRACE ("MACRO");
        auto macroValues = [this] (int shift) {
            for (int n = 0; n < 4; ++n)
                main->macroPage->setMacroSetting (n, 127 - n - shift);
            for (int k = 0; k < 12; ++k)
            {
                main->macroPage->setMacroSetting (16 + 4 * k, (k + shift) % 23);
                main->macroPage->setMacroSetting (17 + 4 * k, k + shift);
                main->macroPage->setMacroSetting (18 + 4 * k, 127 - k - shift);
                main->macroPage->setMacroSetting (19 + 4 * k, (k + shift) % 2);
            }
        };
        macroValues (0);
        const auto written = saveAndRead (MsgSaveMacroFile, "macro.syx");
        ASSERT_EQ (written.size(), 76u);

        // A shift of 5 changes every value, so the open has to restore all of them.
        macroValues (5);
        open (MsgOpenMacroFile, fileNamed ("macro.syx"));
        EXPECT_TRUE (alerts().empty());
        // The open sends the file unchanged as one message, and nothing more.
        EXPECT_EQ (instrument.getSent(), std::vector<Bytes> { written });

        EXPECT_EQ (saveAndRead (MsgSaveMacroFile, "macro again.syx"), written);
    }
}

TEST_F (SettingsFileTest, MacroFileRoundTripAndAnyHeaderWithAGoodChecksum)
{
    for (int n = 0; n < 4; ++n)
        main->macroPage->setMacroSetting (n, 10 * (n + 1));

    const auto file = fileNamed ("macro.syx");
    save (MsgSaveMacroFile, file);
    EXPECT_EQ (dialogs.shown.front().title, "save MACRO parameters to file...");
    EXPECT_EQ (dialogs.shown.front().text, "*.syx");

    auto bytes = read (file);
    ASSERT_EQ (bytes.size(), 76u);
    // The four macro values sit at bytes 10 to 13: 10 and 40 are the first and the last.
    EXPECT_EQ (bytes[10], 10);
    EXPECT_EQ (bytes[13], 40);

    for (int n = 0; n < 4; ++n)
        main->macroPage->setMacroSetting (n, 0);

    // Neither the header nor the F7 is checked; bytes after 76 are ignored.
    auto other = bytes;
    // Header byte 1 and the closing byte are changed, and a byte is added past 76.
    other[1] = 0x41;
    other[75] = 0x00;
    other.push_back (0x33);
    open (MsgOpenMacroFile, write (fileNamed ("other.syx"), other));

    EXPECT_EQ (dialogs.shown.front().title, "Open MACRO parameters file");
    EXPECT_TRUE (alerts().empty());
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (main->macroPage->getMacroSetting (n), 10 * (n + 1));
    // What goes out is the dump as first saved, not the changed file, so it is rebuilt from the
    // values rather than copied.
    EXPECT_TRUE (wasSent (bytes));
}

TEST_F (SettingsFileTest, AFileThatCannotBeWrittenGivesTheSaveAlert)
{
    // The parent folder does not exist, so every write here fails.
    const auto missing = fileNamed ("no folder").getChildFile ("x.syx");

    for (const int type : { MsgSaveGlobalFile, MsgSaveExpertFile, MsgSaveMacroFile })
    {
        dialogs.shown.clear();
        save (type, missing);
        // Each failed save shows one alert with the full path and leaves no file behind.
        EXPECT_EQ (alerts(), std::vector<juce::String> { "Fail to save file!" + missing.getFullPathName() }) << type;
        EXPECT_FALSE (missing.exists());
    }
}

TEST_F (SettingsFileTest, CancellingAChooserChangesAndShowsNothing)
{
    // No file is queued, so each chooser returns nothing, the way a cancel does.
    const std::pair<int, const char*> cases[] = {
        { MsgSaveGlobalFile, "save Global parameters to file..." },
        { MsgOpenGlobalFile, "Open GLOBAL parameters file" },
        { MsgSaveExpertFile, "save SETUP parameters to file..." },
        { MsgOpenExpertFile, "Open EXPERT parameters file" },
        { MsgSaveMacroFile, "save MACRO parameters to file..." },
        { MsgOpenMacroFile, "Open MACRO parameters file" },
    };

    for (const auto& [type, title] : cases)
    {
        dialogs.shown.clear();
        post (type);
        // Only the chooser appears, with its own title and the *.syx filter.
        ASSERT_EQ (dialogs.shown.size(), 1u) << title;
        EXPECT_EQ (dialogs.shown[0].title, title);
        EXPECT_EQ (dialogs.shown[0].text, "*.syx");
    }

    EXPECT_TRUE (instrument.getSent().empty());
    // No chooser wrote anything into the folder.
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
