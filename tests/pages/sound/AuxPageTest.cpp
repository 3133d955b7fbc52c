// The AUX page on its own: what its controls post, which knobs show, and how
// the effect-type memory brings back the values last used with a type.

#include "pages/sound/InsertEffect.h"
#include "support/MessagePump.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace nelvor::test;

namespace
{
// Synchronous notification makes each change handler run inside the call, so the posts it triggers
// are queued before postedBy delivers them.
constexpr auto notify = juce::sendNotificationSync;
constexpr auto silently = juce::dontSendNotification;

// Builds the patch-parameter message a control is expected to post; the mask is 0 unless a test
// names one, as the two switches sharing parameter 175 do.
Posted param (int parameter, int value, int mask = 0) { return { MsgSetPatchParam, parameter, value, mask }; }

class AuxPageTest : public ::testing::Test
{
protected:
    // Runs after the fixture has built the page, so anything its construction queued is delivered
    // before a test starts.
    void SetUp() override { drainMessages(); }
    // Delivers whatever the test left queued, so nothing posted here reaches the next test.
    void TearDown() override { drainMessages(); }

    /** Runs the action, delivers what it posted and returns it. */
    std::vector<Posted> postedBy (const std::function<void()>& action) { return target.postedBy (action); }

    // The caption pointer is dereferenced as returned, so this may only be asked of a control that
    // has a caption.
    bool captionShows (juce::Component* control) { return page.getCaptionFor (control)->isVisible(); }

    // Declared before the page, so the target exists when the page is given its address and
    // outlives the page on destruction.
    RecordingTarget target;
    InsertEffect page { &target };
};
} // namespace

TEST_F (AuxPageTest, StartsAsTheInstrumentDoesWithoutPostingAnything)
{
    // After the queue is delivered, the received list must still be empty: building the page posts
    // nothing.
    drainMessages();
    EXPECT_TRUE (target.received.empty());

    EXPECT_EQ (page.getWidth(), 1018);
    EXPECT_EQ (page.getHeight(), 550);
    EXPECT_EQ (page.insertTypeCombo->getText(), "Off");
    EXPECT_EQ (page.reverbTypeCombo->getText(), "Off");
    EXPECT_EQ (page.fx3TypeCombo->getText(), "Off");
    EXPECT_EQ (page.arpBankCombo->getText(), "A");
    EXPECT_EQ (page.arpPatternCombo->getText(), "1");
    EXPECT_EQ (page.arpModeCombo->getText(), "Standard");
    // Id 0 is a list with no choice, as the note-order list starts.
    EXPECT_EQ (page.arpNoteOrderCombo->getSelectedId(), 0);
    EXPECT_FALSE (page.arpRootNoteCombo->isVisible());
    EXPECT_TRUE (captionShows (page.arpRootNoteCombo)) << "only the list is hidden at start";
    EXPECT_EQ (page.arpRootNoteCombo->getText(), "C  3");
    EXPECT_EQ (page.getTempo(), 120);
    // The routing switches start as 0x16; the routing cases below change it bit by bit from here.
    EXPECT_EQ (page.getAudioRouting(), 0x16);
    EXPECT_TRUE (page.getClockStartStop());
    EXPECT_FALSE (page.fx3TempoSyncToggle.getToggleState());
    EXPECT_FALSE (page.fx3SyncCombo.isVisible());

    // "Off" shows no insert knob and leaves the level knob disabled.
    for (auto* c : { static_cast<juce::Component*> (page.distortionTypeCombo), static_cast<juce::Component*> (page.wahTypeCombo),
                     static_cast<juce::Component*> (page.bandPassMidFreqKnob), static_cast<juce::Component*> (page.compressorAttackKnob),
                     static_cast<juce::Component*> (page.reducerBitDepthKnob), static_cast<juce::Component*> (page.wahThresholdKnob) })
        EXPECT_FALSE (c->isVisible());
    EXPECT_FALSE (page.insertLevelKnob->isEnabled());

    // The root note names, first, middle and last.
    EXPECT_EQ (page.arpRootNoteCombo->getItemText (0), "C -2");
    // Twelve names per octave from "C -2": index 24 is two octaves up, "C  0", and index 127 is 10
    // octaves and 7 steps up, "G  8", the last of 128.
    EXPECT_EQ (page.arpRootNoteCombo->getItemText (1), "C#-2");
    EXPECT_EQ (page.arpRootNoteCombo->getItemText (24), "C  0");
    EXPECT_EQ (page.arpRootNoteCombo->getItemText (127), "G  8");
    EXPECT_EQ (page.arpRootNoteCombo->getNumItems(), 128);
}

TEST_F (AuxPageTest, KnobsWithNarrowRangesCannotLeaveThem)
{
    struct Case
    {
        CSliderSpecial* knob;
        double low, high;
    };
    const Case cases[] = { { page.reducerBitDepthKnob, 0, 12 }, { page.arpOctaveKnob, 0, 3 }, { &page.tempoKnob, 40, 240 }, { page.insertLevelKnob, 0, 127 } };

    for (const auto& tc : cases)
    {
        // The drag limits are the knob's range: setting far outside it, 1000 or -5, must land
        // exactly on the upper or lower limit.
        EXPECT_EQ (tc.knob->getLowerDragLimit(), tc.low);
        EXPECT_EQ (tc.knob->getUpperDragLimit(), tc.high);
        tc.knob->setValue (1000.0, silently);
        EXPECT_EQ (tc.knob->getValue(), tc.high);
        tc.knob->setValue (-5.0, silently);
        EXPECT_EQ (tc.knob->getValue(), tc.low);
    }
}

TEST_F (AuxPageTest, EachControlPostsItsValue)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Posted> expected;
    };

    // The cases run in order on one page and build on each other: "latch off" follows "latch on",
    // "same tempo" follows tempo 200, and each routing case starts from the value the previous one
    // left.
    const Case cases[] = {
        { "EQ knob", [&] { page.eqHighGainKnob->setValue (99, notify); }, { param (126, 99) } },
        { "patch volume", [&] { page.patchVolumeKnob->setValue (100, notify); }, { param (166, 100) } },
        { "note order", [&] { page.arpNoteOrderCombo->setSelectedId (9, notify); }, { param (173, 8) } },
        { "pattern", [&] { page.arpPatternCombo->setSelectedId (128, notify); }, { param (171, 127) } },
        { "enable on", [&] { page.arpEnableToggle->setToggleState (true, notify); }, { param (168, 127) } },
        { "latch on", [&] { page.arpLatchToggle->setToggleState (true, notify); }, { param (176, 127) } },
        { "latch off", [&] { page.arpLatchToggle->setToggleState (false, notify); }, { param (176, 0) } },
        { "bipolar", [&] { page.arpBiPolarToggle->setToggleState (true, notify); }, { param (175, 1, 1) } },
        { "arp sync", [&] { page.arpSyncToggle->setToggleState (true, notify); }, { param (175, 1, 2) } },
        { "tempo", [&] { page.tempoKnob.setValue (200, notify); }, { { MsgSetGlobalParam, 11, 200, 0 } } },
        { "clock off", [&] { page.clockToggle.setToggleState (false, notify); }, { { MsgClockStartStop, 20, 0, 0 } } },
        { "clock on", [&] { page.clockToggle.setToggleState (true, notify); }, { { MsgClockStartStop, 20, 2, 0 } } },
        { "routing 0 on", [&] { page.routingToggles[0]->setToggleState (true, notify); }, { { MsgSetGlobalParam, 24, 0x17, 0 } } },
        { "routing 3 off", [&] { page.routingToggles[3]->setToggleState (false, notify); }, { { MsgSetGlobalParam, 24, 0x07, 0 } } },
        // Bank B starts the pattern list over without sending the pattern.
        { "bank B", [&] { page.arpBankCombo->setSelectedId (2, notify); }, { param (170, 1) } },
        // Setting the tempo posts only a change.
        { "same tempo", [&] { page.setTempo (200); }, {} },
        { "reset tempo", [&] { page.setTempo (120); }, { { MsgSetGlobalParam, 11, 120, 0 } } },
        // A routing update with notification reports the last switch's change only.
        { "routing silently", [&] { page.setAudioRouting (0x10); }, {} },
        { "routing notified", [&] { page.setAudioRouting (0x03, true); }, { { MsgSetGlobalParam, 24, 0x03, 0 } } },
        { "clock notified", [&] { page.setClockStartStop (false, notify); }, { { MsgClockStartStop, 20, 0, 0 } } },
    };

    // Each action's own posts are compared in full, so an extra or missing message fails it under
    // its name.
    for (const auto& tc : cases)
        EXPECT_EQ (postedBy (tc.act), tc.expected) << tc.name;

    // "bank B" reset the pattern list to id 1, although the pattern case before had chosen id 128;
    // lists post their id minus one, as id 9 posted 8.
    EXPECT_EQ (page.arpPatternCombo->getSelectedId(), 1);
    // The arp sync case left sync on, which disables the tempo knob; switching sync off enables it
    // again.
    EXPECT_FALSE (page.tempoKnob.isEnabled());
    page.arpSyncToggle->setToggleState (false, notify);
    EXPECT_TRUE (page.tempoKnob.isEnabled());
}

TEST_F (AuxPageTest, AListWithoutAChoicePostsNothing)
{
    // An id is chosen first, without posting, so that clearing the list to id 0 is a real change
    // that still must post nothing.
    page.arpNoteOrderCombo->setSelectedId (3, silently);
    EXPECT_TRUE (postedBy ([&] { page.arpNoteOrderCombo->setSelectedId (0, notify); }).empty());
    EXPECT_TRUE (postedBy ([&] { page.insertTypeCombo->setSelectedId (0, notify); }).empty());
}

TEST_F (AuxPageTest, EachInsertTypeShowsItsOwnKnobs)
{
    struct Case
    {
        int type;
        std::vector<juce::Component*> shown;
    };
    const Case cases[] = {
        { 1, { page.bandPassMidFreqKnob, page.bandPassMidGainKnob } },
        { 2, { page.distortionTypeCombo, page.distortionDepthKnob, page.distortionPreGainKnob, page.distortionPostGainKnob, page.distortionHighCutoffKnob } },
        { 3, { page.compressorAttackKnob, page.compressorReleaseKnob, page.compressorThresholdKnob, page.compressorRatioKnob } },
        { 4, { page.wahTypeCombo, page.wahCutoffKnob, page.wahResonanceKnob, page.wahSensitivityKnob, page.wahDecayKnob, page.wahThresholdKnob } },
        { 5, { page.reducerBitDepthKnob, page.reducerSampleRateKnob } },
        { 0, {} },
    };

    // The union of every type's knobs plus the band-pass Q knob, which no case shows, so that knob
    // must stay hidden for every type.
    std::vector<juce::Component*> all;
    for (const auto& tc : cases)
        all.insert (all.end(), tc.shown.begin(), tc.shown.end());
    all.push_back (page.bandPassMidQKnob);

    for (const auto& tc : cases)
    {
        // Type 0 comes last, so the loop ends back at "Off" with nothing shown and the level knob
        // disabled again.
        page.insertTypeCombo->setSelectedItemIndex (tc.type, notify);
        for (auto* c : all)
        {
            const bool expected = std::find (tc.shown.begin(), tc.shown.end(), c) != tc.shown.end();
            EXPECT_EQ (c->isVisible(), expected) << "type " << tc.type << " " << c->getName();
            EXPECT_EQ (captionShows (c), expected) << "type " << tc.type;
        }
        EXPECT_EQ (page.insertLevelKnob->isEnabled(), tc.type != 0);
    }
}

TEST_F (AuxPageTest, TheInsertLevelIsRememberedPerType)
{
    // The level of EQ, compressor and LoFi is sent even when the knob shows it.
    EXPECT_EQ (postedBy ([&] { page.insertTypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (122, 1), param (167, 127) }));
    // A level of 90 is stored for the EQ; the compressor (type 3) then sends its own level, the
    // default 127, and going back to EQ brings 90 back.
    EXPECT_EQ (postedBy ([&] { page.insertLevelKnob->setValue (90, notify); }), (std::vector<Posted> { param (167, 90) }));
    EXPECT_EQ (postedBy ([&] { page.insertTypeCombo->setSelectedItemIndex (3, notify); }),
               (std::vector<Posted> { param (122, 3), param (167, 127) }));
    EXPECT_EQ (postedBy ([&] { page.insertTypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (122, 1), param (167, 90) }));

    // No distortion type chosen yet: nothing to recall, and nothing is stored.
    EXPECT_EQ (postedBy ([&] { page.insertTypeCombo->setSelectedItemIndex (2, notify); }), (std::vector<Posted> { param (122, 2) }));
    // With no distortion type chosen, this level of 10 is stored nowhere, so the next distortion
    // type still recalls 127.
    postedBy ([&] { page.insertLevelKnob->setValue (10, notify); });

    // A distortion type brings back its five values; unchanged knobs post nothing.
    page.distortionDepthKnob->setValue (64, silently);
    // The depth knob already holds 64, the value recalled for it, so it posts nothing and only
    // four of the five recalled values appear after the type.
    EXPECT_EQ (postedBy ([&] { page.distortionTypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (142, 1), param (167, 127), param (146, 64), param (144, 64), param (145, 64) }));

    // Pre-gain 5 is stored for distortion type 1 only; type 2 keeps 64, so returning to type 1
    // posts only the type and the changed knob.
    postedBy ([&] { page.distortionPreGainKnob->setValue (5, notify); });
    postedBy ([&] { page.distortionTypeCombo->setSelectedItemIndex (2, notify); });
    EXPECT_EQ (postedBy ([&] { page.distortionTypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (142, 1), param (144, 5) }));
    EXPECT_EQ (page.getEffectTypeMemory().distortion[1].preGain, 5);
    EXPECT_EQ (page.getEffectTypeMemory().distortion[2].preGain, 64);

    // The wah list sends its index and recalls its own element.
    page.insertTypeCombo->setSelectedItemIndex (4, silently);
    // The insert type is set to wah silently; the wah list then posts its index on 131 and the two
    // values its memory element holds.
    EXPECT_EQ (postedBy ([&] { page.wahTypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (131, 1), param (132, 64), param (133, 64) }));
}

TEST_F (AuxPageTest, ReverbAndFx3OffDisableTheirPanels)
{
    // Reverb type 5 sends the type followed by its three remembered knob values.
    EXPECT_EQ (postedBy ([&] { page.reverbTypeCombo->setSelectedItemIndex (5, notify); }),
               (std::vector<Posted> { param (153, 5), param (154, 64), param (158, 24), param (156, 127) }));
    EXPECT_TRUE (page.reverbLevelKnob->isEnabled());

    // Switching to "Off" posts only the type; the knobs stay in place, disabled together with
    // their captions.
    EXPECT_EQ (postedBy ([&] { page.reverbTypeCombo->setSelectedItemIndex (0, notify); }), (std::vector<Posted> { param (153, 0) }));
    for (auto* knob : { page.reverbLevelKnob, page.reverbTimeKnob, page.reverbPreDelayKnob })
    {
        EXPECT_FALSE (knob->isEnabled());
        EXPECT_FALSE (page.getCaptionFor (knob)->isEnabled());
        EXPECT_TRUE (knob->isVisible());
    }

    // A type other than off is chosen first so that going back to "Off" is a change.
    page.fx3TypeCombo->setSelectedItemIndex (2, notify);
    EXPECT_EQ (postedBy ([&] { page.fx3TypeCombo->setSelectedItemIndex (0, notify); }), (std::vector<Posted> { param (160, 0) }));
    for (auto* c : { static_cast<juce::Component*> (page.fx3LevelKnob), static_cast<juce::Component*> (&page.fx3SpeedKnob),
                     static_cast<juce::Component*> (page.fx3DepthKnob), static_cast<juce::Component*> (&page.fx3TempoSyncToggle) })
        EXPECT_FALSE (c->isEnabled());
}

TEST_F (AuxPageTest, TempoSyncSendsTheStartNoteAndSpeedAgain)
{
    // Choosing FX 3 type 1 sends the type and then the values its memory holds.
    EXPECT_EQ (postedBy ([&] { page.fx3TypeCombo->setSelectedItemIndex (1, notify); }),
               (std::vector<Posted> { param (160, 1), param (162, 64), param (163, 3), param (161, 20) }));

    // "1/4" goes out even when it was chosen already.
    page.fx3SyncCombo.setSelectedId (8, silently);
    // The list already shows id 8 ("1/4") silently, yet sync on still sends the note, 8 - 1 = 7,
    // after the flags message.
    EXPECT_EQ (postedBy ([&] { page.fx3TempoSyncToggle.setToggleState (true, notify); }),
               (std::vector<Posted> { { MsgRateSyncFlags, 0, 1, 0 }, param (163, 7) }));
    EXPECT_TRUE (page.fx3SyncCombo.isVisible());
    EXPECT_FALSE (page.fx3SpeedKnob.isVisible());
    EXPECT_TRUE (page.fx3DepthKnob->isVisible());
    EXPECT_EQ (page.fx3SpeedLabel->getText(), "Beat");
    // The sync switch is reported as bit 6 of the flags, 0x40 = 64.
    EXPECT_EQ (page.getFx3TempoSyncBit(), 64);
    EXPECT_EQ (page.getFx3SpeedValue(), 7);

    // Sync off sends the flags again and then the free speed, 64, in place of the note.
    EXPECT_EQ (postedBy ([&] { page.fx3TempoSyncToggle.setToggleState (false, notify); }),
               (std::vector<Posted> { { MsgRateSyncFlags, 0, 1, 0 }, param (163, 64) }));
    EXPECT_EQ (page.fx3SpeedLabel->getText(), "Speed");

    // A delay: the depth knob is the right time and is restored as well.
    page.fx3TypeCombo->setSelectedItemIndex (15, notify);
    EXPECT_EQ (page.fx3SpeedLabel->getText(), "Time L");
    EXPECT_EQ (page.fx3DepthLabel->getText(), "Time R");
    page.fx3TempoSyncToggle.setToggleState (true, notify);
    drainMessages();
    // While synced, a delay hides its depth knob and caption as well as the speed knob.
    EXPECT_FALSE (page.fx3DepthKnob->isVisible());
    EXPECT_FALSE (page.getCaptionFor (page.fx3DepthKnob)->isVisible());
    page.fx3SpeedKnob.setValue (64, silently);
    page.fx3DepthKnob->setValue (64, silently);
    // Leaving sync on a delay restores both times, so 161 follows the speed.
    EXPECT_EQ (postedBy ([&] { page.fx3TempoSyncToggle.setToggleState (false, notify); }),
               (std::vector<Posted> { { MsgRateSyncFlags, 0, 1, 0 }, param (163, 64), param (161, 64) }));
    EXPECT_TRUE (page.fx3DepthKnob->isVisible());
}

TEST_F (AuxPageTest, Fx3TypesRecallTheirSyncStateAndNeverPostANegativeNote)
{
    // Going back to a type recalls its TempoSync state; switching it on again
    // starts from "1/4".
    page.fx3TypeCombo->setSelectedItemIndex (2, notify);
    // Type 2 is left synced with note id 13, then type 3 is chosen, which comes back with sync off
    // from its own memory.
    page.fx3TempoSyncToggle.setToggleState (true, notify);
    page.fx3SyncCombo.setSelectedId (13, notify);
    page.fx3TypeCombo->setSelectedItemIndex (3, notify);
    drainMessages();
    EXPECT_FALSE (page.fx3TempoSyncToggle.getToggleState());
    EXPECT_TRUE (page.fx3SpeedKnob.isVisible());

    // Returning to type 2 recalls sync on, but the note starts from "1/4" (7), not id 13.
    auto posted = postedBy ([&] { page.fx3TypeCombo->setSelectedItemIndex (2, notify); });
    EXPECT_TRUE (page.fx3TempoSyncToggle.getToggleState());
    EXPECT_EQ (page.fx3SyncCombo.getText(), "1/4");
    EXPECT_EQ (posted, (std::vector<Posted> { param (160, 2), { MsgRateSyncFlags, 0, 1, 0 }, param (163, 7), param (164, 15) }));

    // Parameter 36 sets only the sync flag of the chosen type, so that type can
    // hold a free speed (64) beside it; recalling it falls back to "1/4".
    page.fx3TypeCombo->setSelectedItemIndex (15, silently);
    // Setting the flags while type 15 is chosen marks only that type synced; its stored value
    // stays the free speed 64.
    page.setFx3TempoSyncFromFlags (0x40);
    EXPECT_EQ (page.getEffectTypeMemory().fx3[15].tempoSync, 1);
    EXPECT_EQ (page.getEffectTypeMemory().fx3[15].speedOrNote, 64);
    page.fx3TypeCombo->setSelectedItemIndex (14, silently);
    page.setFx3TempoSyncFromFlags (0x40);

    // Type 14 is synced and the list holds id 3, so switching to type 15 must replace both with
    // its own stored state.
    page.fx3SyncCombo.setSelectedId (3, silently);
    posted = postedBy ([&] { page.fx3TypeCombo->setSelectedItemIndex (15, notify); });
    // No posted value may be negative, even though 64 is no note that the sync list holds.
    for (const auto& p : posted)
        EXPECT_GE (p.b, 0) << p;
    EXPECT_NE (std::find (posted.begin(), posted.end(), param (163, 7)), posted.end());
    EXPECT_EQ (page.fx3SyncCombo.getText(), "1/4");
    EXPECT_EQ (page.getEffectTypeMemory().fx3[15].speedOrNote, 7);
}

TEST_F (AuxPageTest, Parameter163FollowsTheSyncSwitch)
{
    struct Case
    {
        int flags, value;
        const char* note;
        double speed;
    };
    // Each case gives the flags, the incoming value, the note the list must show and the speed the
    // knob must hold; 40 and -3 while synced both fall back to "1/4", and unsynced 40 goes to the
    // knob instead.
    const Case cases[] = { { 0x40, 16, "4/1", 0 }, { 0x40, 40, "1/4", 0 }, { 0x40, -3, "1/4", 0 }, { 0x00, 40, "", 40 } };

    for (const auto& tc : cases)
    {
        // The list and knob are cleared before each case so that no result carries over from the
        // case before.
        page.fx3SyncCombo.setSelectedId (0, silently);
        page.fx3SpeedKnob.setValue (0, silently);
        page.setFx3TempoSyncFromFlags (tc.flags);
        page.setFx3SpeedValue (tc.value);
        EXPECT_EQ (page.fx3SyncCombo.getText(), tc.note) << tc.value;
        EXPECT_EQ (page.fx3SpeedKnob.getValue(), tc.speed) << tc.value;
    }

    // Synced with no note chosen, the page reports "1/4", never -1.
    page.setFx3TempoSyncFromFlags (0x40);
    page.fx3SyncCombo.setSelectedId (0, silently);
    EXPECT_EQ (page.getFx3SpeedValue(), 7);
    // Every change in this test was made silently or through the page's setters, none of which may
    // post.
    drainMessages();
    EXPECT_TRUE (target.received.empty());
}

TEST_F (AuxPageTest, ArpeggiatorModeShowsTheRootNoteOrTheNoteOrder)
{
    // Mode id 2 swaps the note-order list and bipolar switch for the root-note list; the octave
    // knob shows in either mode.
    page.arpModeCombo->setSelectedId (2, notify);
    EXPECT_TRUE (page.arpRootNoteCombo->isVisible());
    EXPECT_TRUE (captionShows (page.arpRootNoteCombo));
    EXPECT_FALSE (page.arpNoteOrderCombo->isVisible());
    EXPECT_FALSE (captionShows (page.arpNoteOrderCombo));
    EXPECT_FALSE (page.arpBiPolarToggle->isVisible());
    EXPECT_TRUE (page.arpOctaveKnob->isVisible());

    // An emptied mode list, applied by calling the update directly, leaves the root-note list
    // visible.
    page.arpModeCombo->setSelectedId (0, silently);
    page.updateArpModeControls();
    EXPECT_TRUE (page.arpRootNoteCombo->isVisible());

    // Mode id 1, "Standard", brings back the note order and bipolar switch and hides the root note
    // again.
    page.arpModeCombo->setSelectedId (1, notify);
    EXPECT_FALSE (page.arpRootNoteCombo->isVisible());
    EXPECT_TRUE (page.arpNoteOrderCombo->isVisible());
    EXPECT_TRUE (page.arpBiPolarToggle->isVisible());
}
