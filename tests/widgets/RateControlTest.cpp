/*
 * Tests a rate control that shows either a free-rate knob or a note-value combo box, chosen by its
 * tempo-sync toggle, and posts widget messages to a target. Each test builds the control inside a
 * RecordingParent page and points it at a RecordingTarget, which keeps every delivered message as
 * a Posted {type, a, b, c}. Clicks and notifying value changes arrive only through the message
 * loop, so a test drains messages before it compares the record.
 */
#include "widgets/sliderComboBox.h"
#include "WidgetTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
constexpr int setParam = MsgSetPatchParam;
constexpr int syncFlags = MsgRateSyncFlags;

struct RateControl : ::testing::Test
{
    RateControl()
    {
        page.addAndMakeVisible (rate);
        rate.setMessageTarget (&target);
        rate.setParameterNumber (43);
        rate.setValueCaptions ("Beat", "Rate");
        // Starts every test in the free-rate form with a known value and nothing posted; the tests
        // that expect an empty record rely on this set-up posting nothing.
        rate.setRateValue (0, false);
    }

    // A user's click, delivered by the message loop like a real one.
    void click (juce::Button& button)
    {
        // triggerClick only posts the click, so without the drain neither the click nor the
        // messages it posts would arrive before the expectations run.
        button.triggerClick();
        drainMessages();
    }

    juce::String caption() { return rate.getValueCaptionLabel().getText(); }

    RecordingParent page;
    RecordingTarget target;
    sliderComboBox rate;
};
} // namespace

TEST_F (RateControl, TempoSyncOnPostsTheFlagsFirstThenTheDefaultNoteValueEvenIfAlreadyShown)
{
    rate.setTempoSync (true);
    // Selects "1/4" while synced, so that the later click finds the default note value already
    // shown and must still post it.
    rate.setRateValue (7, false); // "1/4", the default, already selected
    rate.setTempoSync (false);

    click (rate.getTempoSyncToggle());

    EXPECT_TRUE (rate.isTempoSyncOn());
    EXPECT_TRUE (rate.getNoteValueCombo().isVisible());
    EXPECT_FALSE (rate.getRateSlider().isVisible());
    EXPECT_EQ (rate.getNoteValueCombo().getText(), "1/4");
    EXPECT_EQ (caption(), "Beat");
    EXPECT_EQ (target.received, (std::vector<Posted> { { syncFlags, 1, 2, 0 }, { setParam, 43, 7, 0 } }));
}

TEST_F (RateControl, TempoSyncOffPostsTheDefaultRateEvenIfAlreadyShown)
{
    rate.setTempoSync (true);
    rate.setRateValue (3, false);
    rate.getRateSlider().setValue (64.0, juce::dontSendNotification);

    click (rate.getTempoSyncToggle());

    EXPECT_FALSE (rate.isTempoSyncOn());
    EXPECT_TRUE (rate.getRateSlider().isVisible());
    EXPECT_FALSE (rate.getNoteValueCombo().isVisible());
    EXPECT_EQ (caption(), "Rate");
    // The flags message comes before the parameter message, and its second field is 0 here and 1
    // when sync turns on.
    EXPECT_EQ (target.received, (std::vector<Posted> { { syncFlags, 0, 2, 0 }, { setParam, 43, 64, 0 } }));
}

TEST_F (RateControl, GlobalClickPostsTheTempoSyncStateNotItsOwn)
{
    click (rate.getGlobalToggle());
    EXPECT_TRUE (rate.isGlobalOn());

    rate.setTempoSync (true);
    click (rate.getGlobalToggle());
    EXPECT_FALSE (rate.isGlobalOn());

    // Both flags messages carry 3 in the third field where the tempo-sync toggle carries 2, and
    // the second field follows tempo sync (0, then 1), not the global toggle's own state.
    EXPECT_EQ (target.received, (std::vector<Posted> { { syncFlags, 0, 3, 0 }, { syncFlags, 1, 3, 0 } }));
}

TEST_F (RateControl, SetRateValueIgnoresValuesOutsideTheShownForm)
{
    // 30 fits the knob, so it is kept; 128 and -1 are then refused even with notify set, and so is
    // 17 in the synced form.
    rate.setRateValue (30, false);
    rate.setValueCaptions ("Sync", "Free");

    rate.setRateValue (128, true);
    rate.setRateValue (-1, true);
    EXPECT_EQ (rate.getRateSlider().getValue(), 30.0);
    EXPECT_EQ (caption(), "Rate") << "an ignored value leaves even the caption";

    rate.setTempoSync (true);
    rate.setRateValue (4, false);
    rate.setRateValue (17, true);
    EXPECT_EQ (rate.getNoteValueCombo().getText(), "3/16");
    EXPECT_EQ (caption(), "Sync");

    // Proves that the refused values with notify set queued nothing either.
    drainMessages();
    EXPECT_TRUE (target.received.empty());
}

TEST_F (RateControl, SetRateValueWithNotifyPostsLaterAsAUserChange)
{
    rate.setTempoSync (true);
    rate.setRateValue (4, true);
    // A notifying change is posted, not sent at once: the record is empty until the drain.
    EXPECT_TRUE (target.received.empty());
    drainMessages();
    EXPECT_EQ (target.received, (std::vector<Posted> { { setParam, 43, 4, 0 } }));

    rate.setTempoSync (false);
    rate.setRateValue (100, true);
    drainMessages();
    EXPECT_EQ (target.received.back(), (Posted { setParam, 43, 100, 0 }));
}

TEST_F (RateControl, SilentTempoSyncKeepsBothValuesAndPostsNothing)
{
    rate.setRateValue (90, false);
    rate.setTempoSync (true);
    rate.setRateValue (11, false);
    EXPECT_EQ (rate.getNoteValueCombo().getText(), "3/4");
    EXPECT_EQ (caption(), "Beat");

    rate.setTempoSync (false);
    // Switching sync silently keeps the knob's 90 and the combo's 11 apart, each shown again when
    // its form returns.
    EXPECT_EQ (rate.getRateSlider().getValue(), 90.0);

    drainMessages();
    EXPECT_TRUE (target.received.empty());
}

TEST_F (RateControl, WithoutATargetClicksChangeTheViewOnly)
{
    rate.setMessageTarget (nullptr);
    click (rate.getTempoSyncToggle());
    EXPECT_TRUE (rate.getNoteValueCombo().isVisible());
    EXPECT_TRUE (target.received.empty());
}

TEST_F (RateControl, DoubleClickOnTheKnobReachesThePageWithTheKnob)
{
    auto& knob = rate.getRateSlider();
    // The event carries a click count of 2; the page records the inner knob or box as the event
    // component, and the count of 2 shows that each double-click got through.
    knob.mouseDoubleClick (mouseEventFor (knob, { 5.0f, 5.0f }, 10, {}, 2));
    EXPECT_EQ (page.lastDoubleClickComponent, &knob);

    auto& box = rate.getNoteValueCombo();
    box.mouseDoubleClick (mouseEventFor (box, { 5.0f, 5.0f }, 11, {}, 2));
    EXPECT_EQ (page.lastDoubleClickComponent, &box);
    EXPECT_EQ (page.doubleClicks, 2);
}
