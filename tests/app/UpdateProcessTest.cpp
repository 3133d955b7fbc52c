#include "support/MainComponentFixture.h"
#include "device/FileAccess.h"
#include "library/category_manage.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/sound/tabMacro.h"
#include "support/InstrumentModel.h"
#include "resources/UpdateImageData.h"
#include "support/StandInUpdateImage.h"
#include "support/SysexFrame.h"
#include "support/UpdateModel.h"
#include "update/UpdateFormat.h"
#include "update/UpdateMessage.h"
#include "widgets/MidiEventLog.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace nelvor::test
{
namespace
{
using Step = UpdateModel::Step;
using Fault = UpdateModel::Fault;

const juce::String finishedText ("Update finished, please restart device!\n\nClick [Ok] to restart Editor");
const juce::String failedText ("Update failed! please try again!");

/** Writes an update file made of the given parts, each with a correct tag and
    word sum except for the parts named in badSums and badTags (UpdatePart bits).
    Versions: resource 0x21, firmware 1 0x0112, firmware 2 0x0205. */
juce::File makeUpdateFile (const juce::String& name, size_t resource, bool firmware1, size_t firmware2,
                           int badSums = 0, int badTags = 0)
{
    using namespace UpdateFormat;
    std::vector<juce::uint8> bytes (resource + (firmware1 ? 0x1E000 : 0) + firmware2);
    auto* p = bytes.data();
    auto sum = [badSums] (int part, juce::uint16 right) { return (badSums & part) != 0 ? (juce::uint16) 0x1234 : right; };
    auto first = [badTags] (int part, char right) { return (juce::uint8) ((badTags & part) != 0 ? 'X' : right); };
    if (resource > 0)
    {
        const juce::uint8 tag[10] = { first (PartResource, 'N'), 'e', 'l', 'V', 'o', 'r', 0, 0, 0x21, 0x00 };
        makeStandInPart (p, resource, 11, 0, tag, sizeof (tag), sum (PartResource, resource == 0x800000 ? 0x5554 : 0xAAAA));
        p += resource;
    }
    if (firmware1)
    {
        const juce::uint8 tag[8] = { first (PartFirmware1, 'A'), 'P', 'P', 'V', 0x01, 0x12, 0, 0 };
        makeStandInPart (p, 0x1E000, 12, 0x1DFF0, tag, sizeof (tag), sum (PartFirmware1, 0xAAAA));
        p += 0x1E000;
    }
    if (firmware2 > 0)
    {
        const juce::uint8 tag[8] = { first (PartFirmware2, 'K'), 'V', 'O', '8', '2', '8', 0x05, 0x02 };
        makeStandInPart (p, firmware2, 13, firmware2 - 16, tag, sizeof (tag), sum (PartFirmware2, 0xAAAA));
    }
    auto file = scratchFolder().getChildFile ("update-" + name + ".bin");
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

Bytes contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

/** Whether the message starts with the given bytes. */
bool startsWith (const Bytes& message, const Bytes& prefix)
{
    return message.size() >= prefix.size() && std::equal (prefix.begin(), prefix.end(), message.begin());
}

juce::String hex (const Bytes& bytes)
{
    return juce::String::toHexString (bytes.data(), (int) bytes.size());
}

/** The roads of the step tables: resource data or firmware 1 through the loader
    on the editor ports, or firmware 2 on the update-mode ports; one part each. */
enum class Road
{
    Resource,
    Firmware1,
    Flash
};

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

    /** The instrument already in update mode, offering only its update ports. */
    void offerUpdatePorts (const juce::String& name = "KVORB-FMIDI")
    {
        instrument.setPorts ({ name }, { name });
        model.inUpdateMode = true;
        main->connectionState = 0;
    }

    /** The part the instrument never has written (0xA0000..0xBFFFF) must already
        match the source, so the flash starts as the source's firmware 2. */
    void flashHoldsFirmware2Of (const juce::File& file, size_t firmware2Start)
    {
        const auto source = contentsOf (file);
        model.flash.assign (source.begin() + (long) firmware2Start, source.begin() + (long) firmware2Start + 0xE0000);
    }

    void chooseFile (const juce::File& f, bool yes = true)
    {
        files.push_back (f);
        dialogs.filesToOpen.push_back (f);
        dialogs.answers.push_back (yes);
    }

    /** Starts an update of one of the two roads, answering "Yes". */
    void startRoad (Road road, const juce::String& name, const juce::String& updatePort = "KVORB-FMIDI")
    {
        if (road != Road::Flash)
        {
            connectEditorPorts();
            chooseFile (road == Road::Resource ? makeUpdateFile (name, 0x8000, false, 0) : makeUpdateFile (name, 0, true, 0));
        }
        else
        {
            offerUpdatePorts (updatePort);
            const auto file = makeUpdateFile (name, 0, false, 0xE0000);
            flashHoldsFirmware2Of (file, 0);
            chooseFile (file);
        }
        post (MsgUpdateFromFile);
    }

    /** The parts of the last chosen file are in the instrument. */
    void expectWritten (Road road)
    {
        const auto source = contentsOf (files.back());
        if (road == Road::Resource)
            EXPECT_TRUE (model.loaderMemory[1] == source);
        else if (road == Road::Firmware1)
            EXPECT_TRUE (model.loaderMemory[0] == source);
        else
            EXPECT_TRUE (model.flash == source);
    }

    /** From now on the chosen file reads as if cut to this length under the
        editor's open handle: reads beyond it come up short. (A file that the editor
        holds open cannot be cut on Windows, so the handle is moved to a cut copy at
        the same position.) */
    void cutUpdateFile (size_t length)
    {
        const auto whole = contentsOf (files.back());
        const auto cut = scratchFolder().getChildFile (files.back().getFileNameWithoutExtension() + "-cut.bin");
        ASSERT_TRUE (FileAccess::replaceFile (cut.getFullPathName(), whole.data(), length));
        files.insert (files.begin(), cut); // the chosen file stays last

        const auto position = std::ftell (main->updateFile.get());
        main->updateFile.reset (FileAccess::openFile (cut.getFullPathName(), "rb"));
        ASSERT_NE (main->updateFile, nullptr);
        std::fseek (main->updateFile.get(), position, SEEK_SET);
    }

    /** Lets the update run as far as the instrument's answers take it, without a
        timer firing. Returns whether it has ended. */
    bool runToEnd()
    {
        return exchangeUntil ([this] { return main->updateActive == 0; });
    }

    void expectFinished()
    {
        EXPECT_EQ (main->updateActive, 0);
        EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
        EXPECT_TRUE (main->updatePanel->getButton().isVisible());
        EXPECT_EQ (main->updateFile, nullptr);
    }

    void expectFailed()
    {
        EXPECT_EQ (main->updateActive, 0);
        EXPECT_TRUE (main->updatePanel->isVisible());
        EXPECT_EQ (main->updatePanel->getMessage(), failedText);
        EXPECT_TRUE (main->updatePanel->getButton().isVisible());
        EXPECT_EQ (main->updatePanel->getButton().getButtonText(), "OK");
        EXPECT_EQ (main->updateFile, nullptr);
    }

    std::vector<Bytes> sentWith (int modelByte, int command, int commandByte) const
    {
        std::vector<Bytes> out;
        for (auto& m : instrument.getSent())
            if (m.size() > (size_t) commandByte && m[4] == modelByte && m[(size_t) commandByte] == command)
                out.push_back (m);
        return out;
    }

    size_t readBackRequests() const
    {
        const auto sectors = sentWith (0x7D, 0x02, 5);
        return (size_t) std::count_if (sectors.begin(), sectors.end(), [] (const Bytes& m) { return m.size() > 10 && m[10] == 1; });
    }

    juce::StringArray logTexts() const
    {
        juce::StringArray texts;
        const auto& store = main->midiLog->getStore();
        for (int i = 0; i < store.getCount(); ++i)
            texts.add (store.getRowText (i));
        return texts;
    }

    /** Runs the check once with the editor ports open and once with only the
        update-mode ports on offer. */
    void withEitherPorts (const std::function<void()>& check)
    {
        for (const bool connected : { true, false })
        {
            SCOPED_TRACE (connected ? "editor ports open" : "update ports offered");
            if (connected)
                connectEditorPorts();
            else
                offerUpdatePorts();
            dialogs.shown.clear();
            instrument.clearSent();
            check();
        }
    }

    /** What an update entry that ends at once must leave as it was. */
    struct PortsAndLog
    {
        int connectionState, logRows, opens, closes;
        const MidiOutputPort* output;
    };

    PortsAndLog portsAndLog() const
    {
        return { main->connectionState, main->midiLog->getNumRows(), instrument.getOutputOpens() + instrument.getInputOpens(),
                 instrument.getOutputCloses() + instrument.getInputCloses(), main->midiOutput.get() };
    }

    void expectUnchanged (const PortsAndLog& before) const
    {
        const auto now = portsAndLog();
        EXPECT_EQ (now.connectionState, before.connectionState);
        EXPECT_EQ (now.logRows, before.logRows);
        EXPECT_EQ (now.opens, before.opens);
        EXPECT_EQ (now.closes, before.closes);
        EXPECT_EQ (now.output, before.output);
        EXPECT_EQ (instrument.getSentCount(), (size_t) 0);
        EXPECT_EQ (main->updateActive, 0);
    }

    /** The program as if it carried an update image: the stand-in one. */
    void carryStandInImage()
    {
        static const auto image = makeStandInUpdateImage();
        main->builtInImage = { image.data(), image.size() };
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
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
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
    chooseFile (makeUpdateFile ("badres", 0x8000, true, 0, UpdateFormat::PartResource));
    post (MsgUpdateFromFile);

    EXPECT_TRUE (logTexts().contains ("The checksum of resource data is not correct! Ignore"));
    ASSERT_FALSE (dialogs.shown.empty());
    EXPECT_EQ (dialogs.shown.back().kind, "question");
    EXPECT_TRUE (dialogs.shown.back().text.startsWith ("Version:  --.12.--"));
    EXPECT_EQ (main->updateParts, 2);

    ASSERT_TRUE (runToEnd());
    EXPECT_TRUE (model.loaderMemory[1].empty());
    EXPECT_EQ (model.loaderMemory[0].size(), (size_t) 0x1E000);
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
}

TEST_F (UpdateProcessTest, RefusedSourcesSayWhyAndLeaveNothingOpen)
{
    using namespace UpdateFormat;
    enum Setup
    {
        Connected,        // editor ports, the instrument has firmware 1
        WithoutFirmware1, // editor ports, the instrument reports firmware 1 version 0
        InUpdateMode      // only the update-mode ports
    };
    struct Case
    {
        const char* name;
        Setup setup;
        std::function<juce::File()> make;
        const char* alert;
        juce::StringArray statusLines;
    };
    const Case cases[] = {
        { "1 MB resource with firmware 2", Connected, [] { return makeUpdateFile ("r1f2", 0x100000, false, 0xE0000); }, "File size is not correct!", {} },
        { "missing file", Connected, [] { return scratchFolder().getChildFile ("nonexistent/nelvor.bin"); }, "Error opening file!", {} },
        { "firmware 2 alone, wrong sum", Connected, [] { return makeUpdateFile ("x1", 0, false, 0xE0000, PartFirmware2); }, "Not valid update file! Exit 1", { "The checksum of firmware 2 is not correct! Ignore" } },
        { "resource alone, wrong tag", Connected, [] { return makeUpdateFile ("x2", 0x8000, false, 0, 0, PartResource); }, "Not valid update file! Exit 2", { "Check resource data ID error! Ignore" } },
        { "firmware 1 alone, wrong tag", Connected, [] { return makeUpdateFile ("x3", 0, true, 0, 0, PartFirmware1); }, "Not valid update file! Exit 3", { "Check firmware 1 ID error! Ignore" } },
        { "firmware 2 alone, wrong tag", Connected, [] { return makeUpdateFile ("x4", 0, false, 0xE0000, 0, PartFirmware2); }, "Not valid update file! Exit 4", { "Check firmware 2 ID error! Ignore" } },
        { "resource and firmware 1, both sums wrong", Connected, [] { return makeUpdateFile ("x5", 0x8000, true, 0, PartResource | PartFirmware1); }, "Not valid update file! Exit 5", { "The checksum of resource data is not correct! Ignore", "The checksum of firmware 1 is not correct! Ignore" } },
        { "resource alone, wrong sum", Connected, [] { return makeUpdateFile ("x5r", 0x8000, false, 0, PartResource); }, "Not valid update file! Exit 5", { "The checksum of resource data is not correct! Ignore" } },
        { "no firmware 1 for an instrument without it", WithoutFirmware1, [] { return makeUpdateFile ("x5f", 0x8000, false, 0); }, "Not valid update file! Exit 5", {} },
        // Last: it leaves only the update ports on offer.
        { "update mode without firmware 2", InUpdateMode, [] { return makeUpdateFile ("x6", 0x8000, true, 0); }, "Not valid update file! Exit 6", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.setup == InUpdateMode)
            offerUpdatePorts();
        else
            connectEditorPorts (c.setup == WithoutFirmware1 ? 0 : 1);
        dialogs.shown.clear();
        instrument.clearSent();
        chooseFile (c.make());
        post (MsgUpdateFromFile);

        ASSERT_FALSE (dialogs.shown.empty());
        EXPECT_EQ (dialogs.shown.back().kind, "alert");
        EXPECT_EQ (dialogs.shown.back().title, "Error");
        EXPECT_EQ (dialogs.shown.back().text, c.alert);
        EXPECT_EQ (dialogs.shown.back().button, "EXIT");
        EXPECT_EQ (statusLines(), c.statusLines);
        EXPECT_EQ (main->updateFile, nullptr);
        EXPECT_EQ (main->updateActive, 0);
        EXPECT_TRUE (sentWith (0x7B, 0x00, 6).empty() && sentWith (0x7D, 0x08, 5).empty());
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

    chooseFile (makeUpdateFile ("running", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_NE (main->updateActive, 0);
    dialogs.shown.clear();
    post (MsgUpdateFromFile);
    post (MsgUpdateFirmware);
    EXPECT_TRUE (dialogs.shown.empty());
    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
}

TEST_F (UpdateProcessTest, AWriteTimeOutRewindsTheResourceDataToAn8KBoundary)
{
    connectEditorPorts();
    model.fault (Step::ResourceWrite, Fault::Silent, 256); // the 257th Write, ending at 0x2020, is not answered
    chooseFile (makeUpdateFile ("rewind", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (exchangeUntil ([this] { return main->updatePosition == 0x2020; }));
    drainMessages();
    instrument.clearSent();

    main->fire (TimerUpdateStep);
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
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
}

TEST_F (UpdateProcessTest, AnUnansweredFinishIsSentTwiceThenTheUpdateFails)
{
    connectEditorPorts();
    model.fault (Step::ResourceFinish, Fault::Silent, 0, UpdateModel::forever);
    chooseFile (makeUpdateFile ("finish", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (exchangeUntil ([this] { return main->lastUpdateCommand == 0x08; }));
    EXPECT_EQ (main->getTimerInterval (TimerUpdateStep), 90000);

    main->fire (TimerUpdateStep);
    EXPECT_EQ (sentWith (0x7B, 0x08, 6).size(), (size_t) 2);
    EXPECT_EQ (main->updateActive, 1);
    main->fire (TimerUpdateStep);
    EXPECT_EQ (sentWith (0x7B, 0x08, 6).size(), (size_t) 2);
    expectFailed();
}

TEST_F (UpdateProcessTest, AnUpToDateResourceIsNotWritten)
{
    connectEditorPorts();
    model.startSaysUpToDate = true;
    chooseFile (makeUpdateFile ("uptodate", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (runToEnd());
    EXPECT_TRUE (sentWith (0x7B, 0x06, 6).empty());
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
}

TEST_F (UpdateProcessTest, InUpdateModeOnlyFirmware2IsFlashedAndReadBack)
{
    offerUpdatePorts();
    instrument.setPorts ({ "Other", "KVORB-FMIDI" }, { "KVORB-FMIDI" });
    const auto file = makeUpdateFile ("fw2", 0x100000, true, 0xE0000); // 0x1FE000
    flashHoldsFirmware2Of (file, 0x11E000);
    const auto firmware2 = model.flash;
    chooseFile (file);
    post (MsgUpdateFromFile);
    EXPECT_EQ (main->connectionState, ConnectionUpdateMode);
    EXPECT_EQ (main->updateParts, 4);

    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (main->updatePanel->getMessage(), finishedText);
    EXPECT_EQ (model.erasedWordAddresses, (std::vector<std::uint32_t> { 0, 0x10000, 0x20000, 0x30000, 0x40000, 0x60000 }));
    EXPECT_EQ (model.pageWrites, 192);
    EXPECT_EQ (model.testBlocks.size(), (size_t) 1);
    EXPECT_TRUE (model.flash == firmware2);
    EXPECT_TRUE (sentWith (0x7B, 0x00, 6).empty()); // nothing through the loader
}

TEST_F (UpdateProcessTest, AReadBackDifferenceNamesItsAddressAndFails)
{
    offerUpdatePorts ("KVORB S-Update");
    model.fmidiPort = false;
    const auto file = makeUpdateFile ("mismatch", 0, false, 0xE0000);
    flashHoldsFirmware2Of (file, 0);
    const auto firmware2 = model.flash;
    model.corruptReadBack[0x1234] = (std::uint8_t) (firmware2[0x1234] ^ 0x40);
    chooseFile (file);
    post (MsgUpdateFromFile);
    EXPECT_TRUE (main->sUpdatePort);

    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (sentWith (0x7D, 0x0A, 5).size(), (size_t) 1);
    EXPECT_EQ (main->updatePanel->getMessage(), failedText);
    const auto expected = "Check error! addr:  00001234 read data: " + juce::String::formatted (" 0x%02x ", firmware2[0x1234] ^ 0x40)
                        + "should be: " + juce::String::formatted (" 0x%02x ", firmware2[0x1234]);
    EXPECT_TRUE (logTexts().contains (expected)) << logTexts().joinIntoString ("\n");

    // The S-Update port scan of the next update sends EnterUpdate twice.
    chooseFile (file);
    post (MsgUpdateFromFile);
    ASSERT_NE (main->updateActive, 0);
    instrument.clearSent();
    main->fire (TimerUpdatePorts);
    EXPECT_EQ (sentWith (0x7D, 0x0A, 5).size(), (size_t) 2);
}

TEST_F (UpdateProcessTest, TheProgressAnimationNeverShowsSuccess)
{
    connectEditorPorts();
    chooseFile (makeUpdateFile ("progress", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_NE (main->updateActive, 0);
    // Its progress just below the end, where no frame may take it further.
    main->progressAfterResource = 1.0;
    main->progressAfterFirmware1 = 1.0;
    main->progressAtFlashStart = 1.0;
    main->updateProgress = 0.9995;
    main->fire (TimerUpdateProgress);
    EXPECT_LT (main->updatePanel->getProgress(), 100.0);
    EXPECT_NE (main->updatePanel->getMessage(), finishedText);
    EXPECT_FALSE (main->isTimerRunning (TimerUpdateProgress));
}

// This build carries no instrument firmware: "Update firmware" says so and sends
// nothing made up; it leaves the log and the ports as they were.
TEST_F (UpdateProcessTest, WithoutACarriedImageUpdateFirmwareSaysSoAndTouchesNothing)
{
    ASSERT_TRUE (main->builtInImage.isEmpty());
    withEitherPorts ([this] {
        main->logStatus ("Get versions.");
        const auto before = portsAndLog();
        dialogs.answers.push_back (true);

        post (MsgUpdateFirmware);

        ASSERT_EQ (dialogs.shown.size(), (size_t) 1);
        EXPECT_EQ (dialogs.shown[0].kind, "alert");
        EXPECT_EQ (dialogs.shown[0].title, "Update firmware");
        EXPECT_EQ (dialogs.shown[0].text, "This editor carries no firmware image.\nUse \"Manual update\" to update from a file.");
        EXPECT_EQ (dialogs.shown[0].button, "OK");
        expectUnchanged (before);
        dialogs.answers.clear();
    });
}

// The carried image is compared with the instrument's versions as the GLOBAL page
// shows them, never with a file that was checked and declined before.
TEST_F (UpdateProcessTest, TheCarriedImageIsComparedWithTheInstrumentsVersions)
{
    struct Case
    {
        const char* name;
        std::array<int, 3> instrumentVersions; // firmware 2, firmware 1, resource
        bool newerFileDeclinedFirst;
        bool saysNewest;
    };
    const Case cases[] = {
        { "older instrument", { 0x0201, 0x0112, 0x0107 }, false, false },
        { "same versions", { 0x0203, 0x0112, 0x0107 }, false, true },
        { "newer instrument", { 0x0203, 0x0112, 0x0108 }, false, true },
        { "older instrument after a newer file was declined", { 0x0201, 0x0112, 0x0107 }, true, false },
    };
    const juce::String newest ("You already have the newest version included in this editor.");
    carryStandInImage();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        connectEditorPorts();
        const auto& v = c.instrumentVersions;
        main->globalPage->setFirmwareVersion (v[0], v[1], v[2]); // as the versions reply does
        main->deviceFirmware2Version = v[0];
        main->deviceFirmware1Version = v[1];
        main->deviceResourceVersion = v[2];
        if (c.newerFileDeclinedFirst)
        {
            chooseFile (makeUpdateFile ("newer", 0x8000, true, 0xE0000), false);
            post (MsgUpdateFromFile);
            ASSERT_EQ (main->deviceFirmware2Version, 0x0205);
        }
        dialogs.shown.clear();

        post (MsgUpdateFirmware); // unscripted: answered "No"

        ASSERT_EQ (dialogs.shown.size(), (size_t) 1);
        EXPECT_EQ (dialogs.shown[0].kind, "question");
        EXPECT_TRUE (dialogs.shown[0].text.startsWith ("Version:  2.03.12.07")) << dialogs.shown[0].text;
        EXPECT_EQ (dialogs.shown[0].text.contains (newest), c.saysNewest) << dialogs.shown[0].text;
        EXPECT_EQ (main->updateActive, 0);
    }
}

TEST_F (UpdateProcessTest, CancellingTheFileChooserChangesNothing)
{
    withEitherPorts ([this] {
        main->logStatus ("Get versions.");
        const auto before = portsAndLog();

        post (MsgUpdateFromFile); // no file scripted: the chooser is cancelled

        ASSERT_EQ (dialogs.shown.size(), (size_t) 1);
        EXPECT_EQ (dialogs.shown[0].kind, "open");
        EXPECT_EQ (dialogs.shown[0].title, "Please Select a file for updating...");
        expectUnchanged (before);
    });
}

// Flash messages belong to firmware 2; one that arrives while the instrument
// checks the resource data must not cut its 90 s wait short.
TEST_F (UpdateProcessTest, AStrayFlashMessageKeepsTheResourceWait)
{
    connectEditorPorts();
    model.fault (Step::ResourceFinish, Fault::Silent, 0, UpdateModel::forever);
    chooseFile (makeUpdateFile ("stray", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (exchangeUntil ([this] { return main->lastUpdateCommand == 0x08; }));
    exchange();
    instrument.clearSent();

    for (const auto& stray : { Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x00, 0x00, 0xF7 },
                               Bytes { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x09, 0x00, 0xF7 } })
    {
        instrument.send (stray);
        exchange();
        EXPECT_TRUE (main->isTimerRunning (TimerUpdateStep));
        EXPECT_EQ (main->getTimerInterval (TimerUpdateStep), 90000);
    }
    EXPECT_EQ (instrument.getSentCount(), (size_t) 0);
    EXPECT_EQ (main->updateActive, 1);
}

// The maker's SysEx of a model that is neither the editor's nor the update's is
// no answer to firmware 2: laid out as the flash's "done" or as an editor value,
// it reaches neither reader, and the step's wait goes on.
TEST_F (UpdateProcessTest, AnotherModelsSysExIsNoAnswerWhileFirmware2IsFlashed)
{
    model.fault (Step::Erase, Fault::Silent);
    startRoad (Road::Flash, "othermodel");
    ASSERT_TRUE (exchangeUntil ([this] { return model.faultsApplied > 0; }));
    exchange();
    instrument.clearSent();
    ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
    const int wait = main->getTimerInterval (TimerUpdateStep);
    const int command = main->lastUpdateCommand;
    const int rows = main->midiLog->getNumRows();
    const int setting = main->globalPage->getGlobalSetting (1);
    const Bytes flashDone { 0xF0, 0x00, 0x20, 0x54, 0x7D, 0x00, 0x00, 0xF7 };

    for (const int modelByte : { 0x00, 0x20, 0x22, 0x7A, 0x7C, 0x7E, 0x7F })
    {
        for (auto m : { flashDone, frame ({ 0x02, 0x08, 0x00, 0x01, 0x00, setting + 1, 0x00 }) })
        {
            m[4] = (juce::uint8) modelByte;
            instrument.send (m);
            exchange();
            EXPECT_EQ (instrument.getSentCount(), (size_t) 0) << hex (m);
            EXPECT_EQ (main->lastUpdateCommand, command) << hex (m);
            EXPECT_TRUE (main->isTimerRunning (TimerUpdateStep)) << hex (m);
            EXPECT_EQ (main->getTimerInterval (TimerUpdateStep), wait) << hex (m);
            EXPECT_EQ (main->midiLog->getNumRows(), rows) << hex (m);
        }
    }
    EXPECT_EQ (main->globalPage->getGlobalSetting (1), setting);

    // The flash's own "done" is taken: the next address goes out.
    instrument.send (flashDone);
    exchange();
    EXPECT_GT (instrument.getSentCount(), (size_t) 0);
}

// The whole road: resource data and firmware 1 through the loader on the editor
// ports, then EnterUpdate there, the port scan finds the update ports, and
// firmware 2 is tested, erased, written and read back.
TEST_F (UpdateProcessTest, AFileWithEveryPartRunsFromTheEditorPortsToUpdateFinished)
{
    connectEditorPorts();
    model.onEnterUpdate = [this] { instrument.setPorts ({ "Nelvor", "KVORB-FMIDI" }, { "KVORB-FMIDI" }); };
    const auto file = makeUpdateFile ("all", 0x8000, true, 0xE0000); // 0x106000
    flashHoldsFirmware2Of (file, 0x26000);
    const auto source = contentsOf (file);
    chooseFile (file);
    post (MsgUpdateFromFile);
    EXPECT_TRUE (dialogs.shown.back().text.startsWith ("Version:  2.05.12.21"));
    EXPECT_EQ (main->updateParts, 7);

    ASSERT_TRUE (exchangeUntil ([this] { return model.inUpdateMode; }));
    exchange();
    EXPECT_TRUE (model.loaderMemory[1] == Bytes (source.begin(), source.begin() + 0x8000));
    EXPECT_TRUE (model.loaderMemory[0] == Bytes (source.begin() + 0x8000, source.begin() + 0x26000));
    EXPECT_EQ (main->connectionState, ConnectionConnected);
    EXPECT_EQ (sentWith (0x7D, 0x08, 5).size(), (size_t) 1);
    ASSERT_TRUE (main->isTimerRunning (TimerUpdatePorts));

    main->fire (TimerUpdatePorts);
    EXPECT_EQ (main->connectionState, ConnectionUpdateMode);
    EXPECT_EQ (instrument.getLastOpenedOutputName(), "KVORB-FMIDI");
    EXPECT_EQ (main->globalPage->getProductName(), "KVORB-FMIDI");
    EXPECT_EQ (sentWith (0x7D, 0x08, 5).size(), (size_t) 2);

    ASSERT_TRUE (runToEnd());
    expectFinished();
    EXPECT_TRUE (model.flash == Bytes (source.begin() + 0x26000, source.end()));
    EXPECT_EQ (model.testBlocks.size(), (size_t) 1);
    EXPECT_EQ (main->globalPage->getFirmwareVersion(), (std::array<int, 3> { 0x0205, 0x0112, 0x21 }));
}

//==============================================================================
// The update beside the transfers with the instrument: starting it ends what runs,
// each with its line, and until it has ended nothing but the update reaches the
// instrument.

class UpdateBesideTransfersTest : public UpdateProcessTest
{
protected:
    void SetUp() override
    {
        UpdateProcessTest::SetUp();
        editor.attachTo (instrument);
        instrument.setResponder ([this] (const Bytes& sent) {
            return sent.size() > 4 && sent[4] == 0x21 ? editor.respond (sent) : model.respond (sent);
        });
    }

    /** With startAfresh(), what an earlier road's update cut and kept goes too. */
    void freshInstrument() override
    {
        editor = InstrumentModel();
        model = UpdateModel();
    }

    /** The editor-protocol messages sent from message number `from` on. */
    std::vector<Bytes> editorMessagesFrom (size_t from) const
    {
        std::vector<Bytes> out;
        const auto sent = instrument.getSent();
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].size() > 4 && sent[i][4] == 0x21)
                out.push_back (sent[i]);
        return out;
    }

    InstrumentModel editor;
};

TEST_F (UpdateBesideTransfersTest, AnUpdateEndsWhatRunsAndNothingElseReachesTheInstrument)
{
    struct Running
    {
        const char* name;
        std::function<void()> start;
        const char* endedLine;            // nullptr: nothing ran
        const char* incomplete = nullptr; // what a load cut short lacks, or what a dump cut short keeps
    };
    const Running roads[] = {
        { "a bank being saved", [this] {
             editor.dropOn (RequestKind::PatchDump, 3);
             post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
         },
          "Dump bank patches stopped for the update.", "Kept for the next connection: 125 patches." },
        { "a bank being loaded", [this] {
             editor.dropOn (RequestKind::Patch, 3);
             post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0);
         },
          "Load bank patches stopped for the update.", "Bank A incomplete: 3 of 128 patches loaded." },
        { "the GLOBAL settings being saved", [this] {
             editor.dropOn (RequestKind::GlobalDump);
             post (MsgDumpGlobal);
         },
          "Dump Global stopped for the update.", "Kept for the next connection: the GLOBAL settings." },
        { "the load of a connection", [this] {
             editor.dropOn (RequestKind::Patch, 100);
             main->fire (TimerLoadAllStart);
         },
          "Load all stopped for the update.", "Patch memory incomplete: 100 of 512 patches loaded." },
        // Every patch read, the load waits only for its last two replies.
        { "the end of the load of a connection", [this] {
             editor.silentFor (RequestKind::InitPatch, 1);
             editor.silentFor (RequestKind::CurrentPatch, 1);
             main->fire (TimerLoadAllStart);
         },
          "Load all stopped for the update." },
        // A load that waits for another transfer to end, or for its start after a
        // connection, must not start in the middle of the update.
        { "a load about to start", [] {}, nullptr },
        // The rescue road: an instrument that connects but never answers.
        { "the load of a silent instrument", [this] {
             for (auto kind : { RequestKind::Versions, RequestKind::DeviceId, RequestKind::Macro })
                 editor.silentFor (kind);
             main->fire (TimerLoadAllStart);
             main->deviceFirmware1Version = 0;
         },
          "Load all stopped for the update." },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        main->fire (TimerConnect);
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        ASSERT_TRUE (main->isTimerRunning (TimerLoadAllStart));
        main->deviceFirmware1Version = 1;
        road.start();
        exchange();
        ASSERT_EQ (main->transferRunning(), road.endedLine != nullptr);

        // An instrument without a firmware-1 version is given firmware 1.
        const bool firmware1 = main->deviceFirmware1Version == 0;
        chooseFile (makeUpdateFile (juce::String (firmware1 ? "fw1-" : "res-") + road.name, firmware1 ? 0 : 0x8000, firmware1, 0));
        model.fault (firmware1 ? Step::Firmware1Write : Step::ResourceWrite, Fault::Silent, 10);
        post (MsgUpdateFromFile);
        const size_t updateStart = instrument.getSentCount();
        ASSERT_EQ (main->updateActive, 1);

        const auto lines = statusLines();
        if (road.incomplete != nullptr)
            EXPECT_EQ (lines, juce::StringArray (road.endedLine, road.incomplete));
        else if (road.endedLine != nullptr)
            EXPECT_EQ (lines, juce::StringArray (road.endedLine));
        else
            EXPECT_TRUE (lines.isEmpty());

        // In the middle of the update every transfer timer expires: none of them,
        // nor any message still queued, sends a thing.
        ASSERT_TRUE (exchangeUntil ([this] { return model.faultsApplied > 0; }));
        exchange();
        EXPECT_FALSE (main->isTimerRunning (TimerLoadAllStart));
        for (int timer : withTheLoad (dumpTimers))
            main->fire (timer);
        main->fire (TimerWatchdog);
        drainMessages();
        // Nor does a knob turned on the instrument's panel, whose modified mark
        // the editor would send back at once.
        enableModifiedMark();
        main->patchSelectorPanel->resetModifiedState();
        instrument.send (bytes ({ 0xB3, 29, 64 }));
        exchange();
        ASSERT_TRUE (main->editBufferModified);
        main->fire (TimerUpdateStep);

        ASSERT_TRUE (runToEnd());
        expectFinished();
        EXPECT_TRUE (editorMessagesFrom (updateStart).empty());
        EXPECT_EQ (statusLines(), lines);
        EXPECT_EQ (main->updateActive, 0);
        EXPECT_FALSE (main->transferRunning());

        main->updatePanel->getButton().triggerClick();
        drainMessages();
        main->fire (TimerWatchdog);
        instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
    }
}

// The contract of every row of the editor's table of transfers. Started as the
// user starts it, each waits on its row's timer; that timer's expiry reaches the
// row's own handler, which acts on it (a line or a message), where another's
// would find nothing of its own running and do nothing. endAllTransfers ends
// every row but the update, which ends itself. And the time a transfer waits
// counts toward the span after which what the instrument owes was lost, or what
// a transfer awaits alone would never be found lost; only the load's start poll
// and the update's step, which run beside other waits, do not count.
TEST_F (UpdateBesideTransfersTest, EveryTransferWaitsOnItsOwnTimerEndsWithTheOthersAndCountsItsWait)
{
    using Transfer = MainContentComponent::Transfer;
    using Kind = Transfer::Kind;

    // Brings the editor to where the row waits on its timer.
    const auto start = [&, this] (const Transfer& t) {
        if (t.kind == Kind::loadAll && t.flag == &MainContentState::loadAllActive)
            return; // a connection's load is due: its start polls
        if (t.kind == Kind::loadAll || t.kind == Kind::load)
        {
            main->fire (TimerLoadAllStart);
            ASSERT_TRUE (exchangeUntil ([&] { return (*main).*(t.owner) != 0; }));
        }
        else if (t.flag == &MainContentState::patchDumpActive)
            post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
        else if (t.flag == &MainContentState::categoryDumpActive)
        {
            runFiring (loadTimers);
            auto& manager = *main->categoryManager; // each row has an editor of its own
            post (MsgToggleCategoryManager);
            manager.selectCategory (0);
            manager.categoryData.appendItem (0x105);
            post (MsgRefreshCategoryLists);
            manager.exitButton.triggerClick();
            drainMessages();
        }
        else if (t.kind == Kind::settingsDump)
            post (MsgDumpGlobal);
        else if (t.kind == Kind::update)
        {
            main->deviceFirmware1Version = 1; // as read by a connection's load
            chooseFile (makeUpdateFile ("every-row", 0x8000, false, 0));
            post (MsgUpdateFromFile);
            ASSERT_EQ (main->updateActive, 1);
            ASSERT_TRUE (exchangeUntil ([this] { return main->isTimerRunning (TimerUpdateStep); }));
        }
        else
            FAIL() << "a transfer this test cannot start: add how the user starts it";
    };

    const auto& rows = MainContentComponent::transfers();
    for (size_t row = 0; row < rows.size(); ++row)
    {
        const auto& t = rows[row];
        SCOPED_TRACE ("row " + std::to_string (row) + ", timer " + std::to_string (t.wait.timer));
        // The timer callback calls what the row says: rows that share a timer
        // share its handler and whether it counts.
        const auto& timers = MainContentComponent::timers();
        const auto dispatched = std::find_if (timers.begin(), timers.end(), [&t] (const auto& w) { return w.timer == t.wait.timer; });
        ASSERT_NE (dispatched, timers.end());
        EXPECT_TRUE (dispatched->onTimer == t.wait.onTimer && dispatched->counts == t.wait.counts);

        startAfresh();
        main->fire (TimerConnect);
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        start (t);
        ASSERT_TRUE (main->isTimerRunning (t.wait.timer));

        const auto lines = statusLines().size();
        const auto sent = instrument.getSentCount();
        const auto waited = main->owedAnswers.getWaited();
        const int interval = main->getTimerInterval (t.wait.timer);
        main->fire (t.wait.timer);
        EXPECT_TRUE (statusLines().size() > lines || instrument.getSentCount() > sent) << "its time-out did nothing";
        const bool counts = t.kind != Kind::update && t.wait.timer != TimerLoadAllStart;
        EXPECT_EQ (main->owedAnswers.getWaited() - waited, counts ? interval : 0);

        if (! t.runs (*main))
        {
            startAfresh();
            main->fire (TimerConnect);
            start (t);
        }
        ASSERT_TRUE (t.runs (*main));
        main->endAllTransfers();
        EXPECT_EQ (t.runs (*main), t.kind == Kind::update);
    }
}

// Category changes not yet on the instrument when an update starts (the manager
// open with them, or their dump under way) are held over the update: they go to
// the instrument when the reload after the update starts, before the categories
// are read back, whatever the user does with the manager before that. Nothing of
// them is lost without a word.
TEST_F (UpdateBesideTransfersTest, TheCategoryManagersChangesGoToTheInstrumentAfterTheUpdate)
{
    auto& manager = *main->categoryManager;
    const auto append = [&, this] (int category, int ref) {
        manager.selectCategory (category);
        manager.categoryData.appendItem (ref);
        post (MsgRefreshCategoryLists);
    };
    const auto leave = [&, this] {
        manager.exitButton.triggerClick();
        drainMessages();
    };
    const auto openAndLeave = [&, this] {
        post (MsgToggleCategoryManager);
        leave();
    };
    // Two categories changed, their dump waiting for its first category's answer.
    const auto dumpWaitingAtItsFirstCategory = [&, this] {
        editor.dropOn (RequestKind::CategoryDump);
        post (MsgToggleCategoryManager);
        append (1, 0x105);
        append (0, 0x106);
        leave();
        exchange();
        ASSERT_EQ (main->categoryDumpActive, 1);
    };

    struct Pending
    {
        const char* name;
        std::function<void()> beforeUpdate; // the changes made, the manager open or its dump under way
        const char* stoppedLine;            // what the update's start says, or nullptr; then it keeps the changes
        std::function<void()> offline;      // after the update, before the reconnect
        const char* offlineLine;
    };
    const Pending roads[] = {
        { "the manager open", [&, this] {
              post (MsgToggleCategoryManager);
              append (1, 0x105);
              append (0, 0x106); },
          nullptr, [] {}, nullptr },
        { "the manager left, its dump's first message unanswered", dumpWaitingAtItsFirstCategory,
          "Dump CATEGORY stopped for the update.", [] {}, nullptr },
        // Opened after the update, the manager compares with what it shows then:
        // left unchanged, it has nothing of its own to send, and what the update
        // kept is all that still carries the changes.
        { "the manager left, its dump cut, the manager opened and left unchanged while offline", dumpWaitingAtItsFirstCategory,
          "Dump CATEGORY stopped for the update.", openAndLeave, nullptr },
        { "the manager opened again before the reload", [&, this] { post (MsgToggleCategoryManager); append (1, 0x105); append (0, 0x106); },
          nullptr, [this] { post (MsgToggleCategoryManager); }, nullptr },
        { "the manager opened and left while offline", [&, this] { post (MsgToggleCategoryManager); append (1, 0x105); append (0, 0x106); },
          nullptr, openAndLeave, nullptr },
    };

    int run = 0;
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        editor = InstrumentModel();
        editor.attachTo (instrument);
        instrument.setResponder ([this] (const Bytes& sent) {
            return sent.size() > 4 && sent[4] == 0x21 ? editor.respond (sent) : model.respond (sent);
        });
        model = UpdateModel();
        main->fire (TimerConnect);
        runFiring (loadTimers);
        ASSERT_EQ (manager.getCategoryCount(), 2);
        const auto before = editor.memory.categories;

        road.beforeUpdate();
        main->midiLog->clearLog();
        chooseFile (makeUpdateFile ("categories-" + juce::String (++run), 0x8000, false, 0));
        post (MsgUpdateFromFile);
        const size_t updateStart = instrument.getSentCount();
        const char* kept = "Kept for the next connection: 2 categories.";
        EXPECT_EQ (statusLines(), road.stoppedLine != nullptr ? juce::StringArray (road.stoppedLine, kept) : juce::StringArray (kept));
        EXPECT_FALSE (manager.isVisible());
        ASSERT_TRUE (runToEnd());
        expectFinished();
        EXPECT_TRUE (editorMessagesFrom (updateStart).empty());
        EXPECT_EQ (editor.memory.categories[0].refs, before[0].refs);
        EXPECT_EQ (editor.memory.categories[1].refs, before[1].refs);

        // The panel's button hands the instrument back; the watchdog closes the
        // ports and reconnects.
        main->updatePanel->getButton().triggerClick();
        drainMessages();
        main->fire (TimerWatchdog);
        main->midiLog->clearLog();
        road.offline();
        EXPECT_EQ (statusLines(), road.offlineLine != nullptr ? juce::StringArray (road.offlineLine) : juce::StringArray());
        editor.clearFaults();
        editor.clearRequestLog();
        main->fire (TimerConnect);
        runFiring (withTheLoad ({ TimerCategoryDump }));

        auto edited = before;
        edited[1].refs.push_back (0x105);
        edited[0].refs.push_back (0x106);
        ASSERT_EQ (manager.getCategoryCount(), 2);
        for (int n : { 0, 1 })
        {
            EXPECT_EQ (editor.memory.categories[(size_t) n].refs, edited[(size_t) n].refs) << n;
            const int* refs = manager.getCategoryRefs (n);
            EXPECT_EQ (std::vector<int> (refs, refs + edited[(size_t) n].refs.size()), edited[(size_t) n].refs) << n;
        }
        const auto& log = editor.requestLog();
        const auto dumped = std::find (log.begin(), log.end(), RequestKind::CategoryDump);
        ASSERT_NE (dumped, log.end());
        EXPECT_LT (dumped - log.begin(), std::find (log.begin(), log.end(), RequestKind::Category) - log.begin());
        EXPECT_TRUE (statusLines().contains ("Dump CATEGORY OK."));
        EXPECT_FALSE (main->transferRunning());
        instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
    }
}

//==============================================================================
// The update beside the look for the instrument. Offline, the editor looks for it
// (the watchdog's wait, then a connection attempt, again and again); in update mode
// the instrument offers only its update ports. While the update runs nothing else
// opens, closes or chooses a port, whatever of the look comes due; once the panel
// is closed the look goes on and finds the instrument restarted as itself.

TEST_F (UpdateBesideTransfersTest, NothingOfTheLookCutsTheFlashAndTheLookGoesOnAfterIt)
{
    struct Look
    {
        const char* name;
        std::function<void()> beforeUpdate; // the watchdog's wait runs
        std::function<void()> inTheFlash;
    };
    const Look roads[] = {
        { "the attempt due when the update starts", [this] { main->fire (TimerWatchdog); }, [] {} },
        { "the watchdog's wait running when the update starts", [] {}, [] {} },
        { "Refresh's reconnection due when the update starts", [this] {
             main->buttonClicked (main->refreshButton.get());
             drainMessages(); },
          [] {} },
        { "a port list change during the flash", [] {}, [this] {
             // A port comes in front of the update port, and the lists' change
             // handler posts what it posts when a list falls back to its first port.
             instrument.setPorts ({ "USB MIDI", "KVORB-FMIDI" }, { "USB MIDI", "KVORB-FMIDI" });
             post (MsgOpenOutputDevice);
             post (MsgOpenInputDevice); } },
    };

    int run = 0;
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        testClock = 0;
        dueAt.clear();
        instrument.setPorts ({ "KVORB-FMIDI" }, { "KVORB-FMIDI" });
        model.inUpdateMode = true;
        main->fire (TimerConnect);
        drainMessages();
        ASSERT_NE (main->connectionState, ConnectionConnected);
        ASSERT_TRUE (main->isTimerRunning (TimerWatchdog));
        road.beforeUpdate();

        const auto file = makeUpdateFile ("look-" + juce::String (++run), 0, false, 0xE0000);
        flashHoldsFirmware2Of (file, 0);
        model.fault (Step::PageWrite, Fault::Silent, 10);
        chooseFile (file);
        post (MsgUpdateFromFile);
        ASSERT_EQ (main->updateActive, 1);
        ASSERT_EQ (main->connectionState, ConnectionUpdateMode);
        const int opens = instrument.getOutputOpens() + instrument.getInputOpens();
        const int closes = instrument.getOutputCloses() + instrument.getInputCloses();

        // The flash waits for a lost answer. A flash takes minutes: meanwhile each
        // timer of the look runs out, as often as it is started again.
        ASSERT_TRUE (exchangeUntil ([this] { return model.faultsApplied > 0; }));
        exchange();
        road.inTheFlash();
        for (int round = 0; round < 3; ++round)
            for (int id : { TimerConnect, TimerWatchdog, TimerReconnect })
                if (main->isTimerRunning (id))
                {
                    main->fire (id);
                    drainMessages();
                }
        EXPECT_EQ (instrument.getOutputOpens() + instrument.getInputOpens(), opens);
        EXPECT_EQ (instrument.getOutputCloses() + instrument.getInputCloses(), closes);
        EXPECT_EQ (main->connectionState, ConnectionUpdateMode);

        ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
        main->fire (TimerUpdateStep);
        ASSERT_TRUE (runToEnd());
        expectFinished();
        expectWritten (Road::Flash);

        // The panel closed, the look goes on and finds the instrument restarted.
        main->updatePanel->getButton().triggerClick();
        drainMessages();
        instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
        EXPECT_TRUE (runFor (60 * 1000, [this] { return main->connectionState == ConnectionConnected; }));
        EXPECT_TRUE (statusLines().contains ("Load all start ...")) << statusLines().joinIntoString (" | ");
    }
}

// The instrument deaf for a spell shorter than it ever takes to answer, while a
// connection's load asks for its first steps; then an update. The instrument
// restarts after it and answers nothing asked before: the reconnection's load
// takes each answer for its own request, waits for no time-out, and shows what
// the instrument holds on its pages.
TEST_F (UpdateBesideTransfersTest, AfterAnUpdateTheReconnectionsLoadTakesEachAnswerForItsOwnRequest)
{
    main->fire (TimerConnect);
    runFiring (loadTimers);
    instrument.setSilent (true);
    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    runFor (10 * 1000);
    ASSERT_NE (main->loadAllActive, 0);
    ASSERT_GT (main->owedAnswers.getOwedCount(), 0);
    instrument.setSilent (false);

    main->deviceFirmware1Version = 1;
    chooseFile (makeUpdateFile ("after-a-deaf-spell", 0x8000, false, 0));
    post (MsgUpdateFromFile);
    ASSERT_TRUE (runToEnd());
    expectFinished();

    // Restarted, the instrument holds settings the editor does not show yet.
    editor.memory.macro[21] = 77;
    editor.memory.global[2] = 5;
    main->updatePanel->getButton().triggerClick();
    drainMessages();
    const int line = statusLines().size();
    ASSERT_TRUE (runFor (60 * 1000, [this, line] {
        return statusLines().indexOf ("Change patch OK.", false, line) >= 0 && ! main->transferRunning();
    }));
    const auto lines = statusLines().joinIntoString (" | ", line);
    EXPECT_FALSE (lines.contains ("Load version fail!")) << lines;
    EXPECT_FALSE (lines.contains ("Load MACRO fail!")) << lines;
    EXPECT_TRUE (lines.contains ("Load all patches OK.")) << lines;
    EXPECT_EQ (main->macroPage->getMacroSetting (21), 77);
    EXPECT_EQ (main->globalPage->getGlobalSetting (2), 5);
}

//==============================================================================
// Every step of the three roads: a lost answer or a refusal is sent again and the
// update goes on; an answer that never comes ends the update as failed.

/** A table row's test name. */
template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

struct StepCase
{
    const char* name;
    Road road;
    Step step;
    Fault fault;
    int after;                 // occurrences of the step answered before the fault
    std::vector<Bytes> resent; // how the messages sent after the faulted one begin
    int firings = 0;           // expiries (step time-outs, port scans) until a step never answered fails
};

void PrintTo (const StepCase& c, std::ostream* os) { *os << c.name; }

Bytes loader (int target, std::initializer_list<int> body)
{
    Bytes m { 0xF0, 0x00, 0x20, 0x54, 0x7B, (juce::uint8) target };
    for (auto b : body)
        m.push_back ((juce::uint8) b);
    return m;
}

Bytes flashMessage (std::initializer_list<int> body)
{
    Bytes m { 0xF0, 0x00, 0x20, 0x54, 0x7D };
    for (auto b : body)
        m.push_back ((juce::uint8) b);
    return m;
}

class UpdateStepTest : public UpdateProcessTest,
                       public ::testing::WithParamInterface<StepCase>
{
protected:
    /** Waits for the fault and, when the answer was lost, for the editor to wait on its step. */
    void reachFault()
    {
        ASSERT_TRUE (exchangeUntil ([this] { return model.faultsApplied > 0; }));
        if (GetParam().fault == Fault::Silent)
            exchange();
    }
};

TEST_P (UpdateStepTest, ALostOrRefusedAnswerIsSentAgainAndTheUpdateGoesOn)
{
    const auto& c = GetParam();
    model.fault (c.step, c.fault, c.after);
    startRoad (c.road, c.name);
    ASSERT_NO_FATAL_FAILURE (reachFault());

    if (c.fault == Fault::Silent)
    {
        // Nothing more happens until the step time-out.
        EXPECT_LT (model.afterFault.size(), c.resent.size());
        ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
        main->fire (TimerUpdateStep);
    }
    else
    {
        // A refusal is sent again at once, well before any step time-out.
        exchange();
        ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
        EXPECT_LT (main->getTimerInterval (TimerUpdateStep), DrivenMainComponent::timeOutFrom);
        main->fire (TimerUpdateStep);
    }
    ASSERT_TRUE (exchangeUntil ([&] { return model.afterFault.size() >= c.resent.size(); }));
    for (size_t i = 0; i < c.resent.size(); ++i)
        EXPECT_TRUE (startsWith (model.afterFault[i], c.resent[i])) << i << ": " << hex (model.afterFault[i]);

    ASSERT_TRUE (runToEnd());
    expectFinished();
    expectWritten (c.road);
}

INSTANTIATE_TEST_SUITE_P (
    EveryResend, UpdateStepTest,
    ::testing::Values (
        StepCase { "ResourceStartLost", Road::Resource, Step::ResourceStart, Fault::Silent, 0, { loader (1, { 0x00, 0xF7 }) } },
        StepCase { "ResourcePrepareLost", Road::Resource, Step::ResourcePrepare, Fault::Silent, 0, { loader (1, { 0x02, 0xF7 }) } },
        // Write 300 ends at 0x25A0: back to 0x2000, its address, then the Write from there.
        StepCase { "ResourceWriteRefused", Road::Resource, Step::ResourceWrite, Fault::Refuse, 300, { loader (1, { 0x0C, 0x00, 0x40, 0x00, 0x00, 0xF7 }), loader (1, { 0x06 }) } },
        StepCase { "ResourceFinishLost", Road::Resource, Step::ResourceFinish, Fault::Silent, 0, { loader (1, { 0x08, 0x00, 0x00, 0x02, 0x00, 0xF7 }) } },
        StepCase { "Firmware1PrepareLost", Road::Firmware1, Step::Firmware1Prepare, Fault::Silent, 0, { loader (0, { 0x02, 0xF7 }) } },
        // Firmware 1 starts over from its first byte.
        StepCase { "Firmware1WriteLost", Road::Firmware1, Step::Firmware1Write, Fault::Silent, 500, { loader (0, { 0x02, 0xF7 }), loader (0, { 0x06 }) } },
        StepCase { "Firmware1WriteRefused", Road::Firmware1, Step::Firmware1Write, Fault::Refuse, 10, { loader (0, { 0x02, 0xF7 }), loader (0, { 0x06 }) } },
        StepCase { "Firmware1FinishLost", Road::Firmware1, Step::Firmware1Finish, Fault::Silent, 0, { loader (0, { 0x08, 0x00, 0x40, 0x07, 0x00, 0xF7 }) } },
        // The test block's Write follows its WriteBegin; both are sent again.
        StepCase { "TestBlockLost", Road::Flash, Step::TestBlock, Fault::Silent, 0, { flashMessage ({ 0x01 }), flashMessage ({ 0x03, 0xF7 }), flashMessage ({ 0x01 }) } },
        StepCase { "TestBlockRefused", Road::Flash, Step::TestBlock, Fault::Refuse, 0, { flashMessage ({ 0x01 }), flashMessage ({ 0x03, 0xF7 }), flashMessage ({ 0x01 }) } },
        StepCase { "EraseLost", Road::Flash, Step::Erase, Fault::Silent, 2, { flashMessage ({ 0x04, 0x00, 0x08, 0x00, 0x00, 0xF7 }) } },
        StepCase { "EraseRefused", Road::Flash, Step::Erase, Fault::Refuse, 5, { flashMessage ({ 0x04, 0x00, 0x18, 0x00, 0x00, 0xF7 }) } },
        // Page 40 (0x28000): its 128 KB block is erased and written again from 0x20000.
        StepCase { "PageWriteLost", Road::Flash, Step::PageWrite, Fault::Silent, 40, { flashMessage ({ 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x04, 0x00, 0x04, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x01 }) } },
        StepCase { "PageWriteRefused", Road::Flash, Step::PageWrite, Fault::Refuse, 40, { flashMessage ({ 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x04, 0x00, 0x04, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x01 }) } },
        // The first page after the skipped block (0xC0000) is rewritten from there.
        StepCase { "PageWriteAfterTheSkippedBlockLost", Road::Flash, Step::PageWrite, Fault::Silent, 160, { flashMessage ({ 0x02, 0x00, 0x18, 0x00, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x04, 0x00, 0x18, 0x00, 0x00, 0xF7 }), flashMessage ({ 0x01 }) } },
        // Page 35 (0x23000) of the read-back: asked again from its block, 0x20000.
        StepCase { "ReadBackLost", Road::Flash, Step::ReadBack, Fault::Silent, 35, { flashMessage ({ 0x02, 0x00, 0x04, 0x00, 0x00, 0x01, 0xF7 }) } }),
    caseName<StepCase>);

class UnansweredStepTest : public UpdateStepTest
{
};

TEST_P (UnansweredStepTest, AnAnswerThatNeverComesEndsTheUpdateAsFailed)
{
    const auto& c = GetParam();
    model.fault (c.step, c.fault, c.after, UpdateModel::forever);
    if (c.step == Step::Next)
        model.readBackReplyBytes = 1024; // a page in four replies
    startRoad (c.road, c.name);
    ASSERT_NO_FATAL_FAILURE (reachFault());

    if (c.fault == Fault::Refuse)
    {
        // Refusals are sent again at once until the retry budget is spent.
        exchange();
        for (int resends = 0; main->updateActive != 0 && resends < 10; ++resends)
        {
            ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
            EXPECT_LT (main->getTimerInterval (TimerUpdateStep), DrivenMainComponent::timeOutFrom);
            main->fire (TimerUpdateStep);
            exchange();
        }
    }
    else
    {
        int firings = 0;
        while (main->updateActive != 0 && firings < 10)
        {
            if (main->isTimerRunning (TimerUpdateStep))
                main->fire (TimerUpdateStep);
            else if (main->isTimerRunning (TimerUpdatePorts))
                main->fire (TimerUpdatePorts);
            else
                break; // nothing would ever end the wait
            ++firings;
            exchange();
        }
        EXPECT_EQ (firings, c.firings);
    }
    expectFailed();
}

INSTANTIATE_TEST_SUITE_P (
    EveryStep, UnansweredStepTest,
    ::testing::Values (
        StepCase { "ResourceStart", Road::Resource, Step::ResourceStart, Fault::Silent, 0, {}, 4 },
        StepCase { "ResourcePrepare", Road::Resource, Step::ResourcePrepare, Fault::Silent, 0, {}, 4 },
        StepCase { "ResourceWrite", Road::Resource, Step::ResourceWrite, Fault::Silent, 300, {}, 4 },
        StepCase { "ResourceWriteRefused", Road::Resource, Step::ResourceWrite, Fault::Refuse, 300, {} },
        StepCase { "Firmware1Prepare", Road::Firmware1, Step::Firmware1Prepare, Fault::Silent, 0, {}, 4 },
        StepCase { "Firmware1Write", Road::Firmware1, Step::Firmware1Write, Fault::Silent, 500, {}, 4 },
        StepCase { "Firmware1Finish", Road::Firmware1, Step::Firmware1Finish, Fault::Silent, 0, {}, 2 },
        // Only the port scan asks again; then the step time-out runs out.
        StepCase { "EnterUpdate", Road::Flash, Step::EnterUpdate, Fault::Silent, 0, {}, 5 },
        StepCase { "TestBlock", Road::Flash, Step::TestBlock, Fault::Silent, 0, {}, 4 },
        StepCase { "TestBlockRefused", Road::Flash, Step::TestBlock, Fault::Refuse, 0, {} },
        StepCase { "TestCheck", Road::Flash, Step::TestCheck, Fault::Silent, 0, {}, 4 },
        StepCase { "Erase", Road::Flash, Step::Erase, Fault::Silent, 2, {}, 4 },
        StepCase { "EraseRefused", Road::Flash, Step::Erase, Fault::Refuse, 2, {} },
        StepCase { "PageWrite", Road::Flash, Step::PageWrite, Fault::Silent, 40, {}, 4 },
        StepCase { "PageWriteRefused", Road::Flash, Step::PageWrite, Fault::Refuse, 40, {} },
        StepCase { "ReadBack", Road::Flash, Step::ReadBack, Fault::Silent, 35, {}, 4 },
        StepCase { "Next", Road::Flash, Step::Next, Fault::Silent, 70, {}, 4 }),
    caseName<StepCase>);

//==============================================================================
// A flash page that does not take has its 128 KB block erased and written again
// from the block's start; writing the pages before it again is no progress, so a
// page that never takes ends the update within the retry budget wherever it sits.

struct FailingPageCase
{
    const char* name;
    int page; // 4,096-byte page of firmware 2
    Fault fault;
    int times; // writes of the page that fail (UpdateModel::forever: every one)
};

void PrintTo (const FailingPageCase& c, std::ostream* os) { *os << c.name; }

class FailingPageTest : public UpdateProcessTest,
                        public ::testing::WithParamInterface<FailingPageCase>
{
};

TEST_P (FailingPageTest, ThePageIsRetriedWithItsBlockWithinTheRetryBudget)
{
    const auto& c = GetParam();
    const auto offset = (size_t) c.page * 4096;
    const auto blockWord = (std::uint32_t) (offset / 0x20000 * 0x10000);
    model.faultPage (offset, c.fault, c.times);
    startRoad (Road::Flash, c.name);

    // A lost answer waits for the step time-out; a refusal is sent again at once
    // (a short resend timer).
    int seen = 0, fired = 0;
    for (int rounds = 0; rounds < 12; ++rounds)
    {
        ASSERT_TRUE (exchangeUntil ([&] { return main->updateActive == 0 || model.faultsApplied > seen; }));
        if (main->updateActive == 0)
            break;
        seen = model.faultsApplied;
        exchange();
        ASSERT_TRUE (main->isTimerRunning (TimerUpdateStep));
        if (c.fault == Fault::Silent)
            ++fired;
        else
            EXPECT_LT (main->getTimerInterval (TimerUpdateStep), DrivenMainComponent::timeOutFrom);
        main->fire (TimerUpdateStep);
    }

    // Each of the first three time-outs erases the page's own block again.
    std::vector<std::uint32_t> erases { 0, 0x10000, 0x20000, 0x30000, 0x40000, 0x60000 };
    erases.insert (erases.end(), 3, blockWord);
    EXPECT_EQ (model.erasedWordAddresses, erases);
    if (c.times == UpdateModel::forever)
    {
        if (c.fault == Fault::Silent)
        {
            EXPECT_EQ (fired, 4);
        }
        expectFailed();
    }
    else
    {
        expectFinished();
        expectWritten (Road::Flash);
    }
}

INSTANTIATE_TEST_SUITE_P (
    AnywhereInItsBlock, FailingPageTest,
    ::testing::Values (FailingPageCase { "Page40NeverAnswered", 40, Fault::Silent, UpdateModel::forever },
                       FailingPageCase { "Page40AlwaysRefused", 40, Fault::Refuse, UpdateModel::forever },
                       FailingPageCase { "FirstPageOfABlockNeverAnswered", 32, Fault::Silent, UpdateModel::forever },
                       FailingPageCase { "LastPageOfABlockNeverAnswered", 63, Fault::Silent, UpdateModel::forever },
                       FailingPageCase { "LastPageBeforeTheSkippedBlockNeverAnswered", 159, Fault::Silent, UpdateModel::forever },
                       FailingPageCase { "FirstPageAfterTheSkippedBlockNeverAnswered", 192, Fault::Silent, UpdateModel::forever },
                       // Three time-outs, then the page takes: the update goes on.
                       FailingPageCase { "Page40LostThreeTimes", 40, Fault::Silent, 3 },
                       FailingPageCase { "LastPageOfABlockLostThreeTimes", 63, Fault::Silent, 3 }),
    caseName<FailingPageCase>);

//==============================================================================
// The instrument's sum of a loader part, given in its Finish answer, must be the
// file's: any other ends the update as failed before the next part is touched.
// Resource data alone may also be 0x7F80 higher.

struct FinishSumCase
{
    const char* name;
    size_t resource;
    size_t firmware2;
    int target;     // the loader part whose sum is wrong: 1 resource data, 0 firmware 1
    unsigned error; // added to the right sum by the instrument
    bool accepted;
};

void PrintTo (const FinishSumCase& c, std::ostream* os) { *os << c.name; }

class FinishSumTest : public UpdateProcessTest,
                      public ::testing::WithParamInterface<FinishSumCase>
{
};

TEST_P (FinishSumTest, ASumOtherThanTheFilesEndsTheUpdateBeforeTheNextPart)
{
    const auto& c = GetParam();
    connectEditorPorts();
    model.finishSumError[c.target] = c.error;
    const auto file = makeUpdateFile (c.name, c.resource, true, c.firmware2); // firmware 1 follows or is followed
    chooseFile (file);
    post (MsgUpdateFromFile);
    ASSERT_TRUE (runToEnd());

    if (c.accepted)
    {
        expectFinished();
        const auto source = contentsOf (file);
        EXPECT_TRUE (model.loaderMemory[0] == Bytes (source.begin() + (long) c.resource, source.end()));
        return;
    }

    expectFailed();
    const bool resource = c.target == 1;
    const auto need = resource ? main->resourceByteSum : main->firmware1ByteSum;
    const auto line = juce::String (resource ? "Resource data checksum: " : "Firmware 1 checksum: ")
                    + juce::String::formatted ("%04x", (unsigned) ((need + c.error) & 0xFFFF)) + " error! Update failed! need:"
                    + juce::String::formatted ("%04x", (unsigned) need);
    EXPECT_TRUE (logTexts().contains (line)) << logTexts().joinIntoString ("\n");

    // Finish was sent once, and nothing went to another part than the failed one.
    EXPECT_EQ (sentWith (0x7B, 0x08, 6).size(), (size_t) 1);
    const auto sent = instrument.getSent();
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [&] (const Bytes& m) { return m[4] != 0x7B || m[5] != c.target; }), 0);
    EXPECT_FALSE (model.inUpdateMode);
}

INSTANTIATE_TEST_SUITE_P (
    LoaderParts, FinishSumTest,
    ::testing::Values (FinishSumCase { "ResourceSumOneHigher", 0x8000, 0, 1, 1, false },
                       FinishSumCase { "ResourceSum0x7F80Higher", 0x8000, 0, 1, 0x7F80, true },
                       FinishSumCase { "ResourceSum0x7F80Lower", 0x8000, 0, 1, 0x10000 - 0x7F80, false },
                       FinishSumCase { "Firmware1SumOneHigher", 0, 0xE0000, 0, 1, false },
                       FinishSumCase { "Firmware1Sum0x7F80Higher", 0, 0xE0000, 0, 0x7F80, false }),
    caseName<FinishSumCase>);

//==============================================================================
// An update file that stops giving bytes part-way (a drive pulled out, a file cut
// short): the read that comes up short ends the update as failed with a status
// line, nothing of that read reaches the instrument, and the flash is never
// compared with bytes that the file did not give.

struct CutFileCase
{
    const char* name;
    Road road;
    Step step;                  // the file is cut while this step is sent ...
    int occurrence;             // ... for this time (0-based)
    size_t cutTo;               // the file's length from then on
    size_t failsAt;             // part offset of the read that comes up short
    size_t writtenUpTo;         // the instrument holds the part up to here, and nothing beyond
    bool zerosReadBack = false; // from the cut on the flash reads back zeros, as where zeros were once written
};

void PrintTo (const CutFileCase& c, std::ostream* os) { *os << c.name; }

class CutFileTest : public UpdateProcessTest,
                    public ::testing::WithParamInterface<CutFileCase>
{
};

TEST_P (CutFileTest, TheShortReadEndsTheUpdateAsFailedAndNothingOfItIsSent)
{
    const auto& c = GetParam();
    model.onStep = [this, &c] (Step step, int occurrence) {
        if (step != c.step || occurrence != c.occurrence)
            return;
        cutUpdateFile (c.cutTo);
        if (c.zerosReadBack)
            for (size_t i = c.cutTo; i < model.flash.size(); ++i)
                model.corruptReadBack[i] = 0;
    };
    startRoad (c.road, c.name);
    const auto source = contentsOf (files.back());

    ASSERT_TRUE (runToEnd());
    expectFailed();
    const juce::String part (c.road == Road::Resource ? "Resource data" : c.road == Road::Firmware1 ? "Firmware 1"
                                                                                                    : "Firmware 2");
    EXPECT_EQ (statusLines().joinIntoString ("\n"),
               part + " read error! addr: " + juce::String::formatted (" %08x ", (unsigned) c.failsAt) + "Update failed!");

    if (c.road == Road::Flash)
    {
        // Erased and never written again; the skipped block keeps what it held.
        auto expected = source;
        for (size_t i = c.writtenUpTo; i < expected.size(); ++i)
            if (i < 0xA0000 || i >= 0xC0000)
                expected[i] = 0xFF;
        EXPECT_TRUE (model.flash == expected);
    }
    else
    {
        EXPECT_TRUE (model.loaderMemory[c.road == Road::Resource ? 1 : 0] == Bytes (source.begin(), source.begin() + (long) c.writtenUpTo));
        EXPECT_TRUE (sentWith (0x7B, 0x08, 6).empty()); // no Finish
    }
}

INSTANTIATE_TEST_SUITE_P (
    WhereverItIsRead, CutFileTest,
    ::testing::Values (
        // The 32 bytes from 0x2000 are only half there.
        CutFileCase { "ResourceDataCutInsideAWrite", Road::Resource, Step::ResourceWrite, 200, 0x2010, 0x2000, 0x2000 },
        CutFileCase { "ResourceDataGoneBeforeItsFirstWrite", Road::Resource, Step::ResourceStart, 0, 0, 0, 0 },
        CutFileCase { "Firmware1CutAtAPageEnd", Road::Firmware1, Step::Firmware1Write, 1000, 0x10000, 0x10000, 0x10000 },
        // Write 170 is the page at 0xCA000, after the skipped block.
        CutFileCase { "Firmware2CutWhilePage170IsWritten", Road::Flash, Step::PageWrite, 170, 0xD0000, 0xD0000, 0xD0000 },
        CutFileCase { "Firmware2CutInsideAPage", Road::Flash, Step::PageWrite, 10, 0x20800, 0x20000, 0x20000 },
        CutFileCase { "Firmware2CutDuringTheReadBack", Road::Flash, Step::ReadBack, 0, 0xD0000, 0xD0000, 0xE0000, true }),
    caseName<CutFileCase>);

//==============================================================================
// The flash test: a block whose check fails is followed by the next one; when all
// four fail the update ends as failed before anything is erased.

class FlashTestBlockTest : public UpdateProcessTest,
                           public ::testing::WithParamInterface<int>
{
};

TEST_P (FlashTestBlockTest, AFailedCheckMovesToTheNextTestBlock)
{
    const int refusedChecks = GetParam();
    model.fault (Step::TestCheck, Fault::Refuse, 0, refusedChecks);
    startRoad (Road::Flash, "testblock" + juce::String (refusedChecks));
    ASSERT_TRUE (runToEnd());

    const auto written = (size_t) std::min (refusedChecks + 1, 4);
    ASSERT_EQ (model.testBlocks.size(), written);
    for (size_t i = 0; i < written; ++i)
        EXPECT_TRUE (model.testBlocks[i] == Bytes (UpdateImageData::getFlashTestBlock ((int) i), UpdateImageData::getFlashTestBlock ((int) i) + UpdateImageData::flashTestBlockSize)) << i;
    if (refusedChecks < 4)
    {
        expectFinished();
        expectWritten (Road::Flash);
    }
    else
    {
        expectFailed();
        EXPECT_TRUE (model.erasedWordAddresses.empty());
    }
}

INSTANTIATE_TEST_SUITE_P (RefusedChecks, FlashTestBlockTest, ::testing::Values (1, 3, 4));

//==============================================================================
// The read-back whatever shape the instrument gives it: a page in one reply or in
// several (the rest asked for with Next), the four extra bytes of an FMIDI port,
// and replies longer than a page that end beyond the part.

struct ReadBackCase
{
    const char* name;
    bool fmidi;
    int bytesPerReply;
    size_t nexts, requests; // Next messages and Sector read-back requests sent
};

void PrintTo (const ReadBackCase& c, std::ostream* os) { *os << c.name; }

class ReadBackTest : public UpdateProcessTest,
                     public ::testing::WithParamInterface<ReadBackCase>
{
};

TEST_P (ReadBackTest, TheWholePartIsComparedAndMatches)
{
    const auto& c = GetParam();
    model.fmidiPort = c.fmidi;
    model.readBackReplyBytes = c.bytesPerReply;
    startRoad (Road::Flash, c.name, c.fmidi ? "KVORB-FMIDI" : "KVORB S-Update");

    ASSERT_TRUE (runToEnd());
    expectFinished();
    expectWritten (Road::Flash);
    EXPECT_EQ (sentWith (0x7D, 0x00, 5).size(), c.nexts);
    EXPECT_EQ (readBackRequests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P (
    Shapes, ReadBackTest,
    ::testing::Values (ReadBackCase { "FmidiOneReplyAPage", true, 4096, 0, 224 },
                       ReadBackCase { "FmidiFourRepliesAPage", true, 1024, 3 * 224, 224 },
                       ReadBackCase { "SUpdateFourRepliesAPage", false, 1024, 3 * 224, 224 },
                       // 12 KB a request; the last reply runs 4 KB past the part's end.
                       ReadBackCase { "SUpdateOneAndAHalfPagesAReply", false, 6144, 75, 75 }),
    caseName<ReadBackCase>);

} // namespace
} // namespace nelvor::test
