#include "app/MainComponentFixture.h"
#include "device/MidiEventLog.h"
#include "resources/UpdateImageData.h"
#include "support/UpdateModel.h"
#include "update/UpdateFormat.h"
#include "update/UpdateMessage.h"

namespace nelvor::test
{
namespace
{
/** Writes an update file made of the given parts, each with a correct tag and
    word sum unless told otherwise. */
juce::File makeUpdateFile (const juce::String& name, size_t resource, bool firmware1, size_t firmware2,
                           bool breakResourceSum = false)
{
    std::vector<juce::uint8> bytes (resource + (firmware1 ? 0x1E000 : 0) + firmware2);
    auto* p = bytes.data();
    if (resource > 0)
    {
        const juce::uint8 tag[10] = { 'N', 'e', 'l', 'V', 'o', 'r', 0, 0, 0x21, 0x00 };
        UpdateImageData::makePart (p, resource, 11, 0, tag, sizeof (tag), breakResourceSum ? 0x1234 : (resource == 0x800000 ? 0x5554 : 0xAAAA));
        p += resource;
    }
    if (firmware1)
    {
        const juce::uint8 tag[8] = { 'A', 'P', 'P', 'V', 0x01, 0x12, 0, 0 };
        UpdateImageData::makePart (p, 0x1E000, 12, 0x1DFF0, tag, sizeof (tag), 0xAAAA);
        p += 0x1E000;
    }
    if (firmware2 > 0)
    {
        const juce::uint8 tag[8] = { 'K', 'V', 'O', '8', '2', '8', 0x05, 0x02 };
        UpdateImageData::makePart (p, firmware2, 13, firmware2 - 16, tag, sizeof (tag), 0xAAAA);
    }
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("nelvor-update-" + name + ".bin");
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

class UpdateProcessTest : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        build();
        instrument.setResponder ([this] (const Bytes& sent) { return model.respond (sent); });
    }

    void TearDown() override
    {
        instrument.setResponder (nullptr);
        MainComponentFixture::TearDown();
        for (auto& f : files)
            f.deleteFile();
    }

    /** The editor ports open, as after connecting (output 2 and input 1 are the instrument's). */
    void connectEditorPorts (int firmware1Version = 1)
    {
        main->midiOutput = instrument.openOutput (2);
        main->midiInput = instrument.openInput (1, main.get());
        main->midiInput->start();
        main->connectionState = ConnectionConnected;
        main->deviceFirmware1Version = firmware1Version;
    }

    void chooseFile (const juce::File& f, bool yes = true)
    {
        files.push_back (f);
        dialogs.filesToOpen.push_back (f);
        dialogs.answers.push_back (yes);
    }

    bool runToEnd (int timeoutMs = 30000)
    {
        return pumpUntil ([this] { return main->updateActive == 0; }, timeoutMs);
    }

    std::vector<Bytes> sentWith (int modelByte, int command, int commandByte) const
    {
        std::vector<Bytes> out;
        for (auto& m : instrument.getSent())
            if (m.size() > (size_t) commandByte && m[4] == modelByte && m[(size_t) commandByte] == command)
                out.push_back (m);
        return out;
    }

    juce::StringArray logTexts() const
    {
        juce::StringArray texts;
        const auto& store = main->midiLog->getStore();
        for (int i = 0; i < store.getCount(); ++i)
            texts.add (store.getRowText (i));
        return texts;
    }

    UpdateModel model;
    std::vector<juce::File> files;
};

TEST_F (UpdateProcessTest, ResourceDataIsWrittenCheckedAndReportedFinished)
{
    connectEditorPorts();
    const auto file = makeUpdateFile ("res", 0x8000, false, 0);
    chooseFile (file);
    post (MsgUpdateFromFile);

    ASSERT_TRUE (runToEnd());
    juce::MemoryBlock source;
    file.loadFileAsData (source);
    ASSERT_EQ (model.loaderMemory[1].size(), (size_t) 0x8000);
    EXPECT_EQ (0, std::memcmp (model.loaderMemory[1].data(), source.getData(), 0x8000));
    EXPECT_EQ (sentWith (0x7B, 0x06, 6).size(), (size_t) 1024);
    EXPECT_TRUE (main->updatePanel->isVisible());
    EXPECT_EQ (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
    EXPECT_TRUE (main->updatePanel->getButton().isVisible());
    EXPECT_EQ (main->deviceResourceVersion, 0x21);
    EXPECT_FALSE (main->tabs->isEnabled());
    EXPECT_EQ (main->updateFile, nullptr);

    // The panel's button hands the instrument back to the editor.
    main->updatePanel->getButton().triggerClick();
    drainMessages();
    EXPECT_FALSE (main->updatePanel->isVisible());
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 2000);
}

TEST_F (UpdateProcessTest, AWrongResourceSumLeavesFirmware1Alone)
{
    connectEditorPorts();
    chooseFile (makeUpdateFile ("badres", 0x8000, true, 0, true));
    post (MsgUpdateFromFile);

    EXPECT_TRUE (logTexts().contains ("The checksum of resource data is not correct! Ignore"));
    ASSERT_FALSE (dialogs.shown.empty());
    EXPECT_EQ (dialogs.shown.back().kind, "question");
    EXPECT_TRUE (dialogs.shown.back().text.startsWith ("Version:  --.12.--"));
    EXPECT_EQ (main->updateParts, 2);

    ASSERT_TRUE (runToEnd (60000));
    EXPECT_TRUE (model.loaderMemory[1].empty());
    EXPECT_EQ (model.loaderMemory[0].size(), (size_t) 0x1E000);
    EXPECT_EQ (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
}

TEST_F (UpdateProcessTest, RefusedSourcesSayWhyAndLeaveNothingOpen)
{
    struct Case
    {
        const char* name;
        std::function<juce::File()> make;
        const char* alert;
    };
    const Case cases[] = {
        { "1 MB resource with firmware 2", [] { return makeUpdateFile ("r1f2", 0x100000, false, 0xE0000); }, "File size is not correct!" },
        { "every sum wrong", [] { return makeUpdateFile ("bad", 0x8000, false, 0, true); }, "Not valid update file! Exit 1" },
        { "missing file", [] { return juce::File ("/nonexistent/nelvor.bin"); }, "Error opening file!" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        connectEditorPorts();
        dialogs.shown.clear();
        chooseFile (c.make());
        post (MsgUpdateFromFile);
        ASSERT_FALSE (dialogs.shown.empty());
        EXPECT_EQ (dialogs.shown.back().kind, "alert");
        EXPECT_EQ (dialogs.shown.back().text, c.alert);
        EXPECT_EQ (dialogs.shown.back().button, "EXIT");
        EXPECT_EQ (main->updateFile, nullptr);
        EXPECT_EQ (main->updateActive, 0);
        dialogs.answers.clear();
    }
}

TEST_F (UpdateProcessTest, NoLeavesNothingRunningAndASecondEntryWhileRunningDoesNothing)
{
    connectEditorPorts();
    chooseFile (makeUpdateFile ("no", 0x8000, false, 0), false);
    post (MsgUpdateFromFile);
    EXPECT_EQ (main->updateActive, 0);
    EXPECT_EQ (main->updateFile, nullptr);
    EXPECT_TRUE (sentWith (0x7B, 0x00, 6).empty());

    main->updateActive = 1;
    dialogs.shown.clear();
    post (MsgUpdateFromFile);
    post (MsgUpdateFirmware);
    EXPECT_TRUE (dialogs.shown.empty());
    main->updateActive = 0;
}

TEST_F (UpdateProcessTest, AWriteTimeOutRewindsTheResourceDataToAn8KBoundary)
{
    connectEditorPorts();
    model.answerLoaderWrites = 256; // the 257th Write, ending at 0x2020, is not answered
    chooseFile (makeUpdateFile ("rewind", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (pumpUntil ([this] { return main->updatePosition == 0x2020; }));
    drainMessages();
    instrument.clearSent();

    model.answerLoaderWrites = -1;
    main->timerCallback (TimerUpdateStep);
    const auto sent = instrument.getSent();
    ASSERT_GE (sent.size(), (size_t) 2);
    EXPECT_EQ (sent[0], (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7B, 0x01, 0x0C, 0x00, 0x40, 0x00, 0x00, 0xF7 }));
    EXPECT_EQ (sent[1][6], 0x06);
    juce::MemoryBlock source;
    files.back().loadFileAsData (source);
    const auto* src = static_cast<const juce::uint8*> (source.getData()) + 0x2000;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (sent[1][(size_t) (7 + 2 * i)] | (sent[1][(size_t) (8 + 2 * i)] << 7), src[i]) << i;

    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
}

TEST_F (UpdateProcessTest, AnUnansweredFinishIsSentTwiceThenTheUpdateFails)
{
    connectEditorPorts();
    model.answerFinish = false;
    chooseFile (makeUpdateFile ("finish", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (pumpUntil ([this] { return main->lastUpdateCommand == 0x08; }, 20000));
    EXPECT_EQ (main->getTimerInterval (TimerUpdateStep), 90000);

    main->timerCallback (TimerUpdateStep);
    EXPECT_EQ (sentWith (0x7B, 0x08, 6).size(), (size_t) 2);
    EXPECT_EQ (main->updateActive, 1);
    main->timerCallback (TimerUpdateStep);
    EXPECT_EQ (sentWith (0x7B, 0x08, 6).size(), (size_t) 2);
    EXPECT_EQ (main->updateActive, 0);
    EXPECT_EQ (main->updatePanel->getMessage(), "Update failed! please try again!");
    EXPECT_TRUE (main->updatePanel->getButton().isVisible());
    EXPECT_EQ (main->updatePanel->getButton().getButtonText(), "OK");
}

TEST_F (UpdateProcessTest, AnUpToDateResourceIsNotWritten)
{
    connectEditorPorts();
    model.startSaysUpToDate = true;
    chooseFile (makeUpdateFile ("uptodate", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (runToEnd());
    EXPECT_TRUE (sentWith (0x7B, 0x06, 6).empty());
    EXPECT_EQ (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
}

TEST_F (UpdateProcessTest, InUpdateModeOnlyFirmware2IsFlashedAndReadBack)
{
    instrument.setPorts ({ "Other", "KVORB-FMIDI" }, { "KVORB-FMIDI" });
    const auto file = makeUpdateFile ("fw2", 0x100000, true, 0xE0000); // 0x1FE000
    juce::MemoryBlock source;
    file.loadFileAsData (source);
    const auto* firmware2 = static_cast<const juce::uint8*> (source.getData()) + 0x11E000;
    model.flash.assign (firmware2, firmware2 + 0xE0000); // the block that is never written must match
    chooseFile (file);
    main->connectionState = 0;
    post (MsgUpdateFromFile);
    EXPECT_EQ (main->connectionState, ConnectionUpdateMode);
    EXPECT_EQ (main->updateParts, 4);

    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
    EXPECT_EQ (model.erasedWordAddresses, (std::vector<std::uint32_t> { 0, 0x10000, 0x20000, 0x30000, 0x40000, 0x60000 }));
    EXPECT_EQ (model.pageWrites, 192);
    EXPECT_EQ (model.testBlocksWritten, 1);
    EXPECT_EQ (0, std::memcmp (model.flash.data(), firmware2, 0xE0000));
    EXPECT_TRUE (sentWith (0x7B, 0x00, 6).empty()); // nothing through the loader
}

TEST_F (UpdateProcessTest, AReadBackDifferenceNamesItsAddressAndFails)
{
    instrument.setPorts ({ "KVORB S-Update" }, { "KVORB S-Update" });
    model.fmidiPort = false;
    const auto file = makeUpdateFile ("mismatch", 0, false, 0xE0000);
    juce::MemoryBlock source;
    file.loadFileAsData (source);
    const auto* firmware2 = static_cast<const juce::uint8*> (source.getData());
    model.flash.assign (firmware2, firmware2 + 0xE0000);
    model.corruptReadBack[0x1234] = (std::uint8_t) (firmware2[0x1234] ^ 0x40);
    chooseFile (file);
    main->connectionState = 0;
    post (MsgUpdateFromFile);
    EXPECT_TRUE (main->sUpdatePort);

    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (sentWith (0x7D, 0x0A, 5).size(), (size_t) 1);
    EXPECT_EQ (main->updatePanel->getMessage(), "Update failed! please try again!");
    const auto expected = "Check error! addr:  00001234 read data: " + juce::String::formatted (" 0x%02x ", firmware2[0x1234] ^ 0x40)
                          + "should be: " + juce::String::formatted (" 0x%02x ", firmware2[0x1234]);
    EXPECT_TRUE (logTexts().contains (expected)) << logTexts().joinIntoString ("\n");

    // The S-Update port scan sends EnterUpdate twice.
    instrument.clearSent();
    main->updateActive = 1;
    main->timerCallback (TimerUpdatePorts);
    EXPECT_EQ (sentWith (0x7D, 0x0A, 5).size(), (size_t) 2);
    main->updateActive = 0;
}

TEST_F (UpdateProcessTest, TheProgressAnimationNeverShowsSuccess)
{
    main->updateActive = 1;
    main->progressAfterResource = 1.0;
    main->progressAfterFirmware1 = 1.0;
    main->progressAtFlashStart = 1.0;
    main->updateProgress = 0.9995;
    main->timerCallback (TimerUpdateProgress);
    EXPECT_LT (main->updatePanel->getProgress(), 100.0);
    EXPECT_NE (main->updatePanel->getMessage(), "Update finished, please restart device!\n\nClick [Ok] to restart Editor");
    EXPECT_FALSE (main->isTimerRunning (TimerUpdateProgress));
    main->updateActive = 0;
}

// This build carries no instrument firmware: the built-in update is refused and
// nothing made up ever reaches the instrument.
TEST_F (UpdateProcessTest, WithoutACarriedImageTheBuiltInUpdateSendsNothing)
{
    connectEditorPorts();
    ASSERT_EQ (UpdateImageData::getBuiltInUpdateImage(), nullptr);
    dialogs.answers.push_back (true);
    post (MsgUpdateFirmware);

    ASSERT_FALSE (dialogs.shown.empty());
    EXPECT_EQ (dialogs.shown.back().text, "File size is not correct!");
    for (const auto& m : instrument.getSent())
        EXPECT_NE (m[4], 0x7B);
    EXPECT_EQ (main->updateActive, 0);
}

} // namespace
} // namespace nelvor::test
