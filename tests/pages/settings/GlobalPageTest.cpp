// The GLOBAL page on its own: how it starts, what its controls post, the global
// settings by number, the master tune, the tremolo picture and the MIDI CC slots.

#include "pages/settings/allOther.h"
#include "resources/ControllerTables.h"
#include "resources/TremoloPictures.h"
#include "support/MessagePump.h"
#include "support/Picture.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace nelvor::test;

namespace
{
// Tests the GLOBAL page on its own, with a RecordingTarget receiving everything it posts, so each
// control action can be checked as the list of Posted records it produces. The global, param and
// ccSlot helpers build those records from a message kind and two values. Most checks run an action
// through postedBy, which delivers the posted messages and returns only those, so each expectation
// sees just its own output. One page object lives for the whole test, so earlier steps leave their
// values behind for later ones. notify passes a change to the page's listeners at once, while
// silently changes a control without informing them.
constexpr auto notify = juce::sendNotificationSync;
constexpr auto silently = juce::dontSendNotification;

Posted global (int setting, int value) { return { MsgSetGlobalParam, setting, value, 0 }; }
Posted param (int parameter, int value) { return { MsgSetPatchParam, parameter, value, 0 }; }
Posted ccSlot (int slot, int controller) { return { MsgSetMidiCcSlot, slot, controller, 0 }; }

class GlobalPageTest : public ::testing::Test
{
protected:
    // Draining before and after each test keeps messages left by construction or by an earlier
    // step from turning up in a later check.
    void SetUp() override { drainMessages(); }
    void TearDown() override { drainMessages(); }

    /** Runs the action, delivers what it posted and returns it. */
    std::vector<Posted> postedBy (const std::function<void()>& action) { return target.postedBy (action); }

    void click (juce::Button& button)
    {
        button.triggerClick(); // delivered as a message, like a real click
        drainMessages();
    }

    juce::Image shownPicture() { return page.tremoloPicture->getNormalImage(); }

    // Declared before page, so it is built first and destroyed after the page, which holds its
    // address.
    RecordingTarget target;
    allOther page { &target };
};
} // namespace

TEST_F (GlobalPageTest, StartsShowingItsOwnStartingValuesWithoutPostingAnything)
{
    // Building the page and delivering whatever it queued must not reach the target.
    drainMessages();
    EXPECT_TRUE (target.received.empty());
    EXPECT_EQ (page.getWidth(), 1018);
    EXPECT_EQ (page.getHeight(), 550);

    EXPECT_EQ (page.displayTimeCombo->getText(), "3 Seconds");
    EXPECT_EQ (page.midiInChannelCombo->getText(), "1");
    EXPECT_EQ (page.atCurveCombo->getText(), "User");
    EXPECT_EQ (page.touchCurveCombo->getText(), "3 Hard 1");
    EXPECT_EQ (page.tremoloWaveformCombo->getText(), "0:Sin");
    EXPECT_FALSE (page.dinMidiInToggle->getToggleState());
    EXPECT_TRUE (page.localToggle->getToggleState());
    EXPECT_TRUE (page.audioInterfaceToggle->getToggleState());
    EXPECT_EQ (page.fixedValueSlider->getValue(), 127.0);
    EXPECT_EQ (page.realWaveSensiSlider->getValue(), 16.0);
    EXPECT_EQ (page.masterTuneSlider->getTextFromValue (page.masterTuneSlider->getValue()), "440.00Hz");
    EXPECT_EQ (page.getProductName(), "Nelvor Editor");
    EXPECT_EQ (page.appVersionValue->getText(), "1.0.9");
    EXPECT_EQ (page.firmwareVersionValue->getText(), "---");
    EXPECT_EQ (page.getSerialNumber(), "---");
    EXPECT_TRUE (samePixels (shownPicture(), TremoloPictures::drawTremoloPicture (0)));

    // Lists: channels, power-off minutes and the controller lists without CC0 and CC6.
    EXPECT_EQ (page.midiInChannelCombo->getNumItems(), 17);
    // The list has seventeen entries: channels 1 to 16, then ALL last, so id 17 means stored value
    // 16.
    EXPECT_EQ (page.midiInChannelCombo->getItemText (16), "ALL");
    EXPECT_EQ (page.midiOutChannelCombo->getNumItems(), 16);
    // Entry n means n minutes, with 0 shown as OFF and 1 in the singular.
    EXPECT_EQ (page.powerOffCombo->getNumItems(), 128);
    EXPECT_EQ (page.powerOffCombo->getItemText (0), "OFF");
    EXPECT_EQ (page.powerOffCombo->getItemText (1), "1 Minute");
    EXPECT_EQ (page.powerOffCombo->getItemText (2), "2 Minutes");
    EXPECT_EQ (page.powerOffCombo->getItemText (127), "127 Minutes");
    // CC0 to CC119 without CC0 and CC6 leaves 118 entries. Index 4 is CC5, and from index 5 on,
    // index i is CC(i + 2), so index 117 is CC119. Ids run one above the index.
    EXPECT_EQ (page.ccSlotCombo1->getNumItems(), 118);
    EXPECT_EQ (page.ccSlotCombo1->getItemText (4), "CC5");
    EXPECT_EQ (page.ccSlotCombo1->getItemText (5), "CC7");
    EXPECT_EQ (page.ccSlotCombo1->getItemText (117), "CC119");
    const juce::String startSlots[] = { page.ccSlotCombo1->getText(), page.ccSlotCombo2->getText(), page.ccSlotCombo3->getText(),
                                        page.ccSlotCombo4->getText() };
    EXPECT_EQ (juce::StringArray (startSlots, 4), juce::StringArray ({ "CC45", "CC46", "CC47", "CC48" }));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (page.getCcSlotId (s), allOther::defaultCcSlotIds[(size_t) s]) << s;

    // Captions keep their line feeds.
    EXPECT_EQ (page.waveDisplayLabel->getText(), "Wave Display\n");
    EXPECT_EQ (page.patchChangeLabel->getText(), "Patch Change\n");
    EXPECT_EQ (page.dinMidiInLabel->getText(), "DIN MIDI In\n To Engine");

    // Hidden at start; the tremolo area lies below the page.
    for (juce::Component* c : { (juce::Component*) page.fx2SendSlider.get(), (juce::Component*) page.fx3SendLabel.get(),
                                (juce::Component*) page.defaultViewCombo.get(), (juce::Component*) page.powerOffCombo.get(),
                                (juce::Component*) page.serialNumberValue.get(), (juce::Component*) page.globalMidiChannelToggle.get(),
                                (juce::Component*) page.ccResetButton.get(), (juce::Component*) &page.levelMeter,
                                (juce::Component*) &page.levelUnitLabel })
        EXPECT_FALSE (c->isVisible()) << c->getName();
    EXPECT_TRUE (page.tremoloRateSlider->isVisible());
    // Both sit at or below y 550, the page height, so they lie outside the page's area even though
    // the rate slider counts as visible.
    EXPECT_GE (page.tremoloHeader->getY(), 550);
    EXPECT_GE (page.tremoloPicture->getY(), 550);
}

TEST_F (GlobalPageTest, MasterTuneShowsTheTableInHertz)
{
    auto& tune = *page.masterTuneSlider;
    // Slider positions index a table in which 511 gives 440.00Hz, and neighbouring positions can
    // share a text, as 769 and 770 do.
    const std::pair<int, const char*> rows[] = { { 0, "388.91Hz" }, { 511, "440.00Hz" }, { 512, "440.10Hz" }, { 769, "465.85Hz" }, { 770, "465.85Hz" }, { 1023, "491.22Hz" } };
    for (auto [position, text] : rows)
        EXPECT_EQ (tune.getTextFromValue (position), text) << position;
    EXPECT_EQ (tune.getMaximum(), 1023.0);
}

TEST_F (GlobalPageTest, EachControlPostsItsMessage)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Posted> expected;
    };

    // The cases run in order on one page, so octave 4 starts from the -4 left by the case before.
    // Octave and transpose go out as 64 plus the slider value: -4 gives 60 and -12 gives 52. Combo
    // ids go out as id - 1: midi out 16 gives 15 and power off 128 gives 127. Toggles send their
    // new state. The hidden fx3 send still posts. Save posts the MIDI CC dump before the global
    // dump. The level meter, the global MIDI channel toggle and the picture post nothing.
    const Case cases[] = {
        { "volume", [&] { page.volumeSlider->setValue (100, notify); }, { param (117, 100) } },
        { "fx3 send (hidden)", [&] { page.fx3SendSlider->setValue (5, notify); }, { param (121, 5) } },
        { "tremolo depth", [&] { page.tremoloPanDepthSlider->setValue (7, notify); }, { param (130, 7) } },
        { "octave -4", [&] { page.globalOctaveSlider->setValue (-4, notify); }, { global (9, 60) } },
        { "octave 4", [&] { page.globalOctaveSlider->setValue (4, notify); }, { global (9, 68) } },
        { "transpose -12", [&] { page.globalTransposeSlider->setValue (-12, notify); }, { global (10, 52) } },
        { "master tune", [&] { page.masterTuneSlider->setValue (700, notify); }, { global (0, 700) } },
        { "fixed value", [&] { page.fixedValueSlider->setValue (1, notify); }, { global (16, 1) } },
        { "real wave sensi", [&] { page.realWaveSensiSlider->setValue (99, notify); }, { { MsgSetRealWaveSensi, 99, 0, 0 } } },
        { "level meter", [&] { page.levelMeter.setValue (40, notify); }, {} },
        { "midi in ALL", [&] { page.midiInChannelCombo->setSelectedId (17, notify); }, { global (1, 16) } },
        { "midi out 16", [&] { page.midiOutChannelCombo->setSelectedId (16, notify); }, { global (2, 15) } },
        { "power off", [&] { page.powerOffCombo->setSelectedId (128, notify); }, { global (13, 127) } },
        { "mod mode", [&] { page.modModeCombo->setSelectedId (1, notify); }, { global (21, 0) } },
        { "touch curve", [&] { page.touchCurveCombo->setSelectedId (6, notify); }, { global (15, 5) } },
        { "local off", [&] { click (*page.localToggle); }, { global (3, 0) } },
        { "receive clock on", [&] { click (*page.receiveClockToggle); }, { global (20, 1) } },
        { "din midi in on", [&] { click (*page.dinMidiInToggle); }, { global (22, 1) } },
        { "audio interface off", [&] { click (*page.audioInterfaceToggle); }, { global (23, 0) } },
        { "Load from Nelvor", [&] { click (*page.loadFromDeviceButton); }, { { MsgRequestGlobal, 0, 0, 0 } } },
        { "Save to Nelvor", [&] { click (*page.saveToDeviceButton); }, { { MsgDumpMidiCc, 0, 0, 0 }, { MsgDumpGlobal, 0, 0, 0 } } },
        { "Reset Global", [&] { click (*page.resetGlobalButton); }, { { MsgResetGlobal, 0, 0, 0 } } },
        { "Save file", [&] { click (*page.saveFileButton); }, { { MsgSaveGlobalFile, 0, 0, 0 } } },
        { "Load file", [&] { click (*page.loadFileButton); }, { { MsgOpenGlobalFile, 0, 0, 0 } } },
        { "Factory reset", [&] { click (*page.factoryResetButton); }, { { MsgFactoryReset, 0, 0, 0 } } },
        { "Manual update", [&] { click (*page.manualUpdateButton); }, { { MsgUpdateFromFile, 0, 0, 0 } } },
        { "Update firmware", [&] { click (*page.updateFirmwareButton); }, { { MsgUpdateFirmware, 0, 0, 0 } } },
        { "global midi channel", [&] { click (*page.globalMidiChannelToggle); }, {} },
        { "tremolo picture", [&] { click (*page.tremoloPicture); }, {} },
    };

    for (const auto& tc : cases)
        EXPECT_EQ (postedBy (tc.act), tc.expected) << tc.name;
}

TEST_F (GlobalPageTest, TheTremoloPictureFollowsTheWaveform)
{
    // Id 5 posts waveform value 4 and shows picture 4: pictures are chosen by id minus one.
    EXPECT_EQ (postedBy ([&] { page.tremoloWaveformCombo->setSelectedId (5, notify); }), std::vector<Posted> { param (127, 4) });
    EXPECT_TRUE (samePixels (shownPicture(), TremoloPictures::drawTremoloPicture (4)));

    // A patch load sets the list silently and asks for the picture: nothing is posted.
    EXPECT_TRUE (postedBy ([&] {
                     page.tremoloWaveformCombo->setSelectedId (3, silently);
                     page.updateWaveformPicture();
                 }).empty());
    // Id 3, chosen silently, gives picture 2 once the update is asked for.
    EXPECT_TRUE (samePixels (shownPicture(), TremoloPictures::drawTremoloPicture (2)));

    // No selection keeps the picture.
    page.tremoloWaveformCombo->setSelectedId (0, silently);
    page.updateWaveformPicture();
    EXPECT_TRUE (samePixels (shownPicture(), TremoloPictures::drawTremoloPicture (2)));

    // The five pictures differ from each other.
    for (int i = 0; i < TremoloPictures::count; ++i)
    {
        EXPECT_EQ (TremoloPictures::drawTremoloPicture (i).getBounds(), juce::Rectangle<int> (0, 0, 120, 43));
        for (int j = i + 1; j < TremoloPictures::count; ++j)
            EXPECT_FALSE (samePixels (TremoloPictures::drawTremoloPicture (i), TremoloPictures::drawTremoloPicture (j))) << i << " " << j;
    }
    // An index past the last picture gives a null image.
    EXPECT_TRUE (TremoloPictures::drawTremoloPicture (5).isNull());
}

TEST_F (GlobalPageTest, ADoubleClickReturnsTheMasterTuneTo440AfterTheClick)
{
    auto& tune = *page.masterTuneSlider;
    tune.setValue (600, silently);
    drainMessages();
    target.received.clear();

    // The double-click only schedules the reset, so both the new value and the post appear once
    // messages are drained.
    tune.mouseDoubleClick (mouseEventFor (tune, { 5.0f, 5.0f }, 1000, {}, 2));
    EXPECT_TRUE (target.received.empty()); // reported later, not inside the click
    drainMessages();
    EXPECT_EQ (target.received, std::vector<Posted> { global (0, 511) });
    EXPECT_EQ (tune.getValue(), 511.0);

    // The value is already 511, so a second double-click changes nothing and posts nothing.
    EXPECT_TRUE (postedBy ([&] { tune.mouseDoubleClick (mouseEventFor (tune, { 5.0f, 5.0f }, 2000, {}, 2)); }).empty());

    auto& octave = *page.globalOctaveSlider;
    octave.setValue (3, silently);
    // The octave slider has no double-click reset, so its value stays 3.
    EXPECT_TRUE (postedBy ([&] { octave.mouseDoubleClick (mouseEventFor (octave, { 5.0f, 5.0f }, 3000, {}, 2)); }).empty());
    EXPECT_EQ (octave.getValue(), 3.0);
}

TEST_F (GlobalPageTest, SettingsByNumberReadAndSetTheControls)
{
    // Numbers that the page does not hold.
    for (int n : { 11, 24, 25, -1 })
        EXPECT_EQ (page.getGlobalSetting (n), 0) << n;

    struct Case
    {
        int number, value, expectedAfter;
    };
    // Each case sets a value without notify and reads it back. Out-of-range values are refused and
    // the last value kept: channel 17 keeps 16, master tune 1024 and -1 keep 1023, and fixed value
    // 0 and 128 keep 1. Octave and transpose are clamped instead: 9 <- 100 gives 68, 9 <- 0 gives
    // 60, and 10 <- 200 gives 76. On/off settings take only the lowest bit, so 5 and 0x81 give 1
    // and 0x80 gives 0.
    const Case cases[] = {
        { 1, 16, 16 },
        { 1, 17, 16 },
        { 2, 15, 15 },
        { 2, 16, 15 },
        { 0, 1023, 1023 },
        { 0, 1024, 1023 },
        { 0, -1, 1023 },
        { 7, 4, 4 },
        { 7, 5, 4 },
        { 13, 127, 127 },
        { 13, 128, 127 },
        { 15, 5, 5 },
        { 15, 6, 5 },
        { 6, 2, 2 },
        { 6, 3, 2 },
        { 18, 0, 0 },
        { 21, 0, 0 },
        { 21, 2, 0 },
        { 9, 64, 64 },
        { 9, 100, 68 },
        { 9, 0, 60 },
        { 10, 76, 76 },
        { 10, 200, 76 },
        { 16, 1, 1 },
        { 16, 0, 1 },
        { 16, 128, 1 },
        { 3, 0, 0 },
        { 3, 5, 1 },
        { 20, 0x81, 1 },
        { 20, 0x80, 0 },
        { 23, 0, 0 },
    };

    for (const auto& tc : cases)
    {
        page.setGlobalSetting (tc.number, tc.value, false);
        EXPECT_EQ (page.getGlobalSetting (tc.number), tc.expectedAfter) << tc.number << " <- " << tc.value;
    }
    // After the cases, setting 1 holds 16, shown as ALL, and setting 9 holds 60, shown as octave
    // -4.
    EXPECT_EQ (page.midiInChannelCombo->getText(), "ALL");
    EXPECT_EQ (page.globalOctaveSlider->getValue(), -4.0);
    drainMessages();
    EXPECT_TRUE (target.received.empty()); // without notify nothing is sent

    // With notify a change is sent once; no change, or a refused value, sends nothing.
    page.setGlobalSetting (16, 100, false);
    EXPECT_TRUE (postedBy ([&] { page.setGlobalSetting (16, 0, true); }).empty());
    EXPECT_EQ (postedBy ([&] { page.setGlobalSetting (16, 127, true); }), std::vector<Posted> { global (16, 127) });
    EXPECT_TRUE (postedBy ([&] { page.setGlobalSetting (16, 127, true); }).empty());
    // Settings 5 and 8 are taken and sent as well, though no case above reads them back.
    EXPECT_EQ (postedBy ([&] { page.setGlobalSetting (5, 0, true); }), std::vector<Posted> { global (5, 0) });
    // 0x101 has its lowest bit set, so this posts 1.
    EXPECT_EQ (postedBy ([&] { page.setGlobalSetting (20, 0x101, true); }), std::vector<Posted> { global (20, 1) });
    EXPECT_EQ (postedBy ([&] { page.setGlobalSetting (8, 0, true); }), std::vector<Posted> { global (8, 0) });
    EXPECT_TRUE (postedBy ([&] {
                     // Numbers the page does not hold post nothing, even with notify.
                     page.setGlobalSetting (11, 120, true);
                     page.setGlobalSetting (24, 3, true);
                 }).empty());
}

TEST_F (GlobalPageTest, ResetSendsOnlyTheSettingsThatDifferFromTheDefaultsInItsOrder)
{
    // From the starting state: the MIDI in channel, display time, DIN MIDI In and AT curve differ.
    EXPECT_EQ (postedBy ([&] { page.resetGlobalDefaults(); }),
               (std::vector<Posted> { global (1, 16), global (7, 1), global (22, 1), global (17, 0) }));
    // Once every setting matches its default, a second reset posts nothing.
    EXPECT_TRUE (postedBy ([&] { page.resetGlobalDefaults(); }).empty());

    page.masterTuneSlider->setValue (600, silently);
    EXPECT_EQ (postedBy ([&] { page.resetGlobalDefaults(); }), std::vector<Posted> { global (0, 511) });

    // The audio interface is not reset.
    page.audioInterfaceToggle->setToggleState (false, silently);
    page.globalOctaveSlider->setValue (2, silently);
    page.powerOffCombo->setSelectedId (10, silently);
    // Octave 2 resets to stored 64 and power-off id 10 resets to 0. Only these two differ, because
    // the audio interface toggle is left as it was set.
    EXPECT_EQ (postedBy ([&] { page.resetGlobalDefaults(); }), (std::vector<Posted> { global (9, 64), global (13, 0) }));
    EXPECT_FALSE (page.audioInterfaceToggle->getToggleState());
}

TEST_F (GlobalPageTest, VersionAndIdTexts)
{
    // The first argument's high byte is shown in hex without padding and its low byte with two
    // digits. The other two arguments use only their low byte, as two lowercase hex digits, so
    // 0x1FF gives ff and 0x100 gives 00.
    page.setFirmwareVersion (0x0A0B, 0x0C, 0x0D);
    EXPECT_EQ (page.firmwareVersionValue->getText(), "a.0b.0c.0d");
    page.setFirmwareVersion (0x0102, 3, 0x1A);
    EXPECT_EQ (page.firmwareVersionValue->getText(), "1.02.03.1a");
    page.setFirmwareVersion (0x1234, 0x1FF, 0x100);
    EXPECT_EQ (page.firmwareVersionValue->getText(), "12.34.ff.00");

    page.setSerialNumber ("N1234");
    EXPECT_EQ (page.serialNumberValue->getText(), "N1234");
    page.setProductName ("NelVor");
    EXPECT_EQ (page.productNameValue->getText(), "NelVor");
    // Version and id texts are for display only and post nothing.
    drainMessages();
    EXPECT_TRUE (target.received.empty());
}

TEST_F (GlobalPageTest, CcSlotsArePagedStoredAndSent)
{
    // Page 4, second list: slot 13.
    click (*page.ccPageButton4);
    EXPECT_EQ (page.getCcPage(), 3);
    EXPECT_EQ (page.ccSlotLabel1->getText(), "13");
    EXPECT_EQ (page.ccSlotLabel4->getText(), "16");
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC94");
    // The label of the page on show takes the frame grey, while the others stay white.
    EXPECT_EQ (page.ccPageLabel4->findColour (juce::Label::backgroundColourId), juce::Colour (pageLook::lightFrameGrey));
    EXPECT_EQ (page.ccPageLabel1->findColour (juce::Label::backgroundColourId), juce::Colour (0xFFFFFFFF));
    // Id 6 is CC7, and the second list on page 4 is slot index 13.
    EXPECT_EQ (postedBy ([&] { page.ccSlotCombo2->setSelectedId (6, notify); }), std::vector<Posted> { ccSlot (13, 7) });
    EXPECT_EQ (page.getCcSlotId (13), 6);

    // Only ids of the list's entries are taken.
    EXPECT_TRUE (postedBy ([&] {
                     // setCcSlot accepts list ids 1 to 118 and slot indexes 0 to 15. Ids 300, 119
                     // and 0, and slot 16, change nothing and post nothing.
                     page.setCcSlot (13, 300);
                     page.setCcSlot (13, 119);
                     page.setCcSlot (13, 0);
                     page.setCcSlot (16, 6);
                 }).empty());
    EXPECT_EQ (page.getCcSlotId (13), 6);
    // An accepted id posts the slot with its controller number: id 118 is CC119.
    EXPECT_EQ (postedBy ([&] { page.setCcSlot (13, 118); }), std::vector<Posted> { ccSlot (13, 119) });
    EXPECT_EQ (postedBy ([&] { page.setCcSlot (13, 6); }), std::vector<Posted> { ccSlot (13, 7) });

    // From the instrument: 0 and 6 show as CC1, 120 and above are ignored; nothing is sent.
    EXPECT_TRUE (postedBy ([&] {
                     // setCcSlotFromNumber takes a controller number, not an id. 6 and 0, which
                     // are not in the list, map to CC1's id 1. 120 leaves slot 15 at CC97, id 96.
                     // Slot 16 is refused and reads back as 0.
                     page.setCcSlotFromNumber (12, 6);
                     page.setCcSlotFromNumber (14, 0);
                     page.setCcSlotFromNumber (15, 120);
                     page.setCcSlotFromNumber (16, 10);
                     page.setCcSlotFromNumber (0, 119);
                 }).empty());
    EXPECT_EQ (page.getCcSlotId (12), 1);
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC1");
    EXPECT_EQ (page.getCcSlotId (14), 1);
    EXPECT_EQ (page.getCcSlotId (15), 96);
    EXPECT_EQ (page.getCcSlotId (16), 0);

    // Slot 0 is not on show: only the store changed; showing page 1 selects it.
    EXPECT_EQ (page.getCcSlotId (0), 118);
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC1");
    // Changing page loads that page's stored slots into the lists without posting.
    EXPECT_TRUE (postedBy ([&] { click (*page.ccPageButton1); }).empty());
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC119");
    EXPECT_EQ (page.ccSlotLabel1->getText(), "1");

    // The button of the page on show changes nothing.
    page.ccSlotCombo1->setSelectedId (2, silently);
    click (*page.ccPageButton1);
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC2");

    // Reset: all 16 defaults sent in slot order, page 1 redone although on show.
    std::vector<Posted> defaults;
    const int controllers[] = { 45, 46, 47, 48, 66, 67, 68, 69, 80, 81, 82, 92, 94, 95, 96, 97 };
    for (int s = 0; s < 16; ++s)
        defaults.push_back (ccSlot (s, controllers[s]));
    EXPECT_EQ (postedBy ([&] { page.resetCcSlotsToDefaults(); }), defaults);
    EXPECT_EQ (page.ccSlotCombo1->getText(), "CC45");
    // Reset also returns to page 1, so the first list shows slot 0's default, CC45.
    EXPECT_EQ (page.getCcPage(), 0);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (ccNumberByIndex (page.getCcSlotId (s)), controllers[s]) << s;

    // A click on a page label lands on the page button above it.
    page.setVisible (true);
    EXPECT_EQ (page.getComponentAt (700, 250), page.ccPageButton1.get());
    EXPECT_EQ (page.getComponentAt (990, 240), page.ccPageButton4.get());
}

TEST_F (GlobalPageTest, ControlLookupsForTheMainComponent)
{
    const std::pair<int, juce::Slider*> sliders[] = { { 117, page.volumeSlider.get() }, { 118, page.panSlider.get() }, { 119, page.directSlider.get() }, { 120, page.fx2SendSlider.get() }, { 121, page.fx3SendSlider.get() }, { 128, page.tremoloRateSlider.get() }, { 129, page.tremoloVolDepthSlider.get() }, { 130, page.tremoloPanDepthSlider.get() } };
    int found = 0;
    // Scans indexes 0 to 187. Every slider found must be one of the eight pairs above, and only
    // 127 has a combo.
    for (int i = 0; i < 188; ++i)
    {
        if (auto* s = page.getSliderForParam (i))
        {
            ++found;
            bool listed = false;
            for (auto [parameter, slider] : sliders)
                listed = listed || (parameter == i && slider == s);
            EXPECT_TRUE (listed) << i;
        }
        EXPECT_EQ (page.getComboForParam (i), i == 127 ? page.tremoloWaveformCombo.get() : nullptr) << i;
    }
    EXPECT_EQ (found, 8);
    // Indexes outside the scanned range give no slider.
    EXPECT_EQ (page.getSliderForParam (-1), nullptr);
    EXPECT_EQ (page.getSliderForParam (188), nullptr);
}
