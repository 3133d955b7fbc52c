// The MACRO page and its destination slots on their own: what they post and how
// the settings map onto the controls.

#include "MacroPageTestSupport.h"

#include "resources/MacroDestinations.h"
#include "widgets/PageLook.h"

#include <functional>

using namespace nelvor::test;

namespace
{
// With synchronous notification, each control's change handler runs inside the setValue,
// setSelectedId or setText call that triggers it, so whatever it posts is already in the record
// when the next assertion reads it.
constexpr auto notify = juce::sendNotificationSync;

// Each test builds its own page, which posts into a recording target instead of a device. target
// is declared before page, so it is built first and destroyed last, and the page's pointer to it
// stays valid for the page's whole life.
class MacroPageTest : public ::testing::Test
{
protected:
    /** Delivers what was posted and hands it over, leaving the record empty. */
    std::vector<Posted> takePosted() { return target.take(); }

    // Slots are numbered 0 to 11; the page holds twelve of them.
    MacroSetup& slot (int k) { return page.getSlot (k); }

    /** Shows a destination and a range on slot k without posting. */
    void prepare (int k, int destination, int minimum, int maximum)
    {
        // Slot k owns the four settings from 16 + 4k: destination, minimum, maximum, then the
        // absolute flag at 19 + 4k. For k = 5 these are 36, 37, 38 and 39. setMacroSetting posts
        // nothing.
        page.setMacroSetting (16 + 4 * k, destination);
        page.setMacroSetting (17 + 4 * k, minimum);
        page.setMacroSetting (18 + 4 * k, maximum);
    }

    // Covers every control except the destination combo, which stays enabled whether or not a
    // destination is chosen.
    static bool othersEnabled (MacroSetup& s)
    {
        return s.rangeSlider.isEnabled() && s.minLabel.isEnabled() && s.maxLabel.isEnabled()
            && s.minCaption.isEnabled() && s.maxCaption.isEnabled() && s.absoluteToggle.isEnabled();
    }

    // Kept separate from othersEnabled because "not all enabled" would not prove that every
    // control is disabled.
    static bool othersDisabled (MacroSetup& s)
    {
        return ! s.rangeSlider.isEnabled() && ! s.minLabel.isEnabled() && ! s.maxLabel.isEnabled()
            && ! s.minCaption.isEnabled() && ! s.maxCaption.isEnabled() && ! s.absoluteToggle.isEnabled();
    }

    /** A pixel of the slot that no child covers: grey film or page background. */
    static juce::Colour uncoveredPixel (MacroSetup& s)
    {
        // The snapshot includes whatever the slot paints over itself, so comparing this pixel with
        // one taken earlier shows whether the grey film is present.
        return s.createComponentSnapshot (s.getLocalBounds()).getPixelAt (140, 100);
    }

    RecordingTarget target;
    tabMacro page { &target };
};
} // namespace

TEST_F (MacroPageTest, AFreshPageShowsNoDestinationsAndFullRanges)
{
    // A fresh page reads as all zeros except each slot's maximum (18 + 4k), which is 127.
    EXPECT_EQ (readAll (page), freshSettings());

    for (int k = 0; k < 12; ++k)
    {
        SCOPED_TRACE (k);
        // The captions cycle every three slots: slot 4 shows "Param2".
        EXPECT_EQ (slot (k).paramLabel.getText(), "Param" + juce::String (k % 3 + 1));
        EXPECT_EQ (slot (k).destinationCombo.getText(), "0:NONE");
        EXPECT_EQ (slot (k).destinationCombo.getNumItems(), 23);
        EXPECT_TRUE (slot (k).destinationCombo.isEnabled());
        EXPECT_TRUE (othersDisabled (slot (k)));
        EXPECT_EQ (slot (k).minLabel.getText(), "0");
        EXPECT_EQ (slot (k).maxLabel.getText(), "127");
    }

    // Item index 22 is the last of the 23 items, so the list runs from 0:NONE to 22:EQ High Gain.
    EXPECT_EQ (slot (0).destinationCombo.getItemText (22), "22:EQ High Gain");
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (MacroPageTest, SettingsReachTheirControlsWithoutPostingAndOthersAreIgnored)
{
    auto expected = freshSettings();

    struct Case
    {
        int number, value;
        bool kept;
        int readBack;
    };
    // readBack differs from value only where the page limits it: 200 becomes the knob's top of
    // 127, and 7 on an absolute flag becomes 1. Settings 4 to 15 and out-of-range values leave the
    // page unchanged.
    const Case cases[] = {
        { 2, 100, true, 100 }, // macro 3's amount
        { 0, 200, true, 127 }, // an amount is held to the knob's range
        { 63, 1, true, 1 },    // macro 4, third slot: "Absolute"
        { 59, 7, true, 1 },    // any non-zero absolute value means on
        { 32, 5, true, 5 },    // slot 4's destination
        { 37, 40, true, 40 },  // slot 5's minimum
        { 38, 90, true, 90 },  // slot 5's maximum
        { 10, 5, false, 0 },   // unused
        { 4, 1, false, 0 },
        { 15, 1, false, 0 },
        { 20, 23, false, 0 },  // no destination 23
        { 21, -1, false, 0 },  // negative minimum
        { 22, 128, false, 0 }, // maximum above the range
        { -1, 5, false, 0 },   // outside the page: must not reach any control
        { 64, 5, false, 0 },
        { 100000, 5, false, 0 },
    };

    // expected carries every accepted case forward, so each readAll also checks that the earlier
    // values survived the later ones.
    for (const auto& c : cases)
    {
        page.setMacroSetting (c.number, c.value);
        if (c.kept)
            expected[(size_t) c.number] = c.readBack;
        EXPECT_EQ (readAll (page), expected) << c.number << " = " << c.value;
    }

    // Reading a setting outside 0..63 returns 0 rather than touching any control.
    EXPECT_EQ (page.getMacroSetting (-1), 0);
    EXPECT_EQ (page.getMacroSetting (64), 0);
    EXPECT_EQ (page.getMacroSetting (100000), 0);

    // Slot 4 received destination 5 in the cases above, which is enough to unlock its range
    // controls. The combo text pairs the value with its item name.
    EXPECT_TRUE (othersEnabled (slot (4)));
    EXPECT_EQ (slot (4).destinationCombo.getText(), "5:OSC 3 Pitch");
    EXPECT_EQ (slot (5).minLabel.getText(), "40");
    EXPECT_EQ (slot (5).maxLabel.getText(), "90");
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (MacroPageTest, KnobsAndButtonsPostTheirMessages)
{
    // The amount is set silently to 100 first, so that setting 101 below is a real change and
    // posts.
    page.setMacroSetting (2, 100);
    ASSERT_TRUE (takePosted().empty());

    struct Case
    {
        const char* name;
        std::function<void()> act;
        Posted expected;
    };
    const Case cases[] = {
        { "macro 3 amount", [&] { page.getAmountKnob (2).setValue (101.0, notify); }, macroParam (2, 101) },
        { "macro 1 amount", [&] { page.getAmountKnob (0).setValue (127.0, notify); }, macroParam (0, 127) },
        { "load from instrument", [&] { page.getLoadFromDeviceButton().triggerClick(); }, { MsgRequestMacro, 0, 0, 0 } },
        { "save to instrument", [&] { page.getSaveToDeviceButton().triggerClick(); }, { MsgDumpMacro, 0, 0, 0 } },
        { "load file", [&] { page.getLoadFileButton().triggerClick(); }, { MsgOpenMacroFile, 0, 0, 0 } },
        { "save file", [&] { page.getSaveFileButton().triggerClick(); }, { MsgSaveMacroFile, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        c.act();
        EXPECT_EQ (takePosted(), std::vector<Posted> { c.expected }) << c.name;
    }

    EXPECT_EQ (page.getLoadFromDeviceButton().getButtonText(), "Load from Nelvor");
    EXPECT_EQ (page.getSaveToDeviceButton().getButtonText(), "Save to Nelvor");
}

TEST_F (MacroPageTest, ChoosingADestinationPostsItAndUnlocksTheSlot)
{
    auto& s = slot (7);
    const auto greyed = uncoveredPixel (s);

    // Combo ids are the value plus one: id 3 posts 2, and the setting is 16 + 4·7 = 44.
    s.destinationCombo.setSelectedId (3, notify); // "2:Filter Cutoff"
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (16 + 4 * 7, 2) });
    EXPECT_TRUE (othersEnabled (s));
    EXPECT_EQ (s.destinationCombo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_NE (uncoveredPixel (s), greyed);

    // Id 1 is "0:NONE". Choosing it posts 0 and locks the slot again.
    s.destinationCombo.setSelectedId (1, notify);
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (16 + 4 * 7, 0) });
    EXPECT_TRUE (othersDisabled (s));
    EXPECT_EQ (s.destinationCombo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFFEFEFEF));
    EXPECT_EQ (uncoveredPixel (s), greyed);

    // A page that is disabled greys its slots even with a destination.
    prepare (7, 4, 0, 127);
    page.setEnabled (false);
    EXPECT_EQ (uncoveredPixel (s), greyed);
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (MacroPageTest, TypedEndsAreLimitedAndPostedOnlyWhenTheyChange)
{
    // For k = 4 the minimum is setting 33 and the maximum is setting 34.
    constexpr int k = 4; // settings 32..35
    constexpr int minSetting = 17 + 4 * k, maxSetting = 18 + 4 * k;

    struct Case
    {
        int minimum, maximum;
        bool typeMax;
        const char* typed;
        int shown;
        std::vector<Posted> expected;
    };
    // Each typed end is parsed from its leading sign and digits, limited to 0..127, and then kept
    // on its own side of the other end. For example, a maximum typed as "5" over a minimum of 20
    // shows 20. A post happens only when the shown value differs from the stored one: "200" over a
    // stored 127 shows 127 and posts nothing.
    const Case cases[] = {
        { 0, 127, true, "200", 127, {} },
        { 0, 100, true, "200", 127, { macroParam (maxSetting, 127) } },
        { 0, 80, false, "90", 80, { macroParam (minSetting, 80) } },
        { 0, 127, false, "abc", 0, {} },
        { 20, 127, false, "abc", 0, { macroParam (minSetting, 0) } },
        { 10, 127, false, "-5", 0, { macroParam (minSetting, 0) } },
        { 20, 127, true, "5", 20, { macroParam (maxSetting, 20) } },
        { 0, 127, true, "  64xyz", 64, { macroParam (maxSetting, 64) } },
        { 0, 127, false, "+12", 12, { macroParam (minSetting, 12) } },
        // Far too many digits saturate rather than wrap to a small number.
        { 0, 100, true, "4294967297", 127, { macroParam (maxSetting, 127) } },
        { 0, 100, true, "99999999999999999999", 127, { macroParam (maxSetting, 127) } },
        { 30, 127, false, "-4294967296", 0, { macroParam (minSetting, 0) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Resetting to the full range first keeps a range left over from the previous case from
        // interfering. A maximum set below the minimum already shown would be ignored.
        prepare (k, 1, 0, 127);
        prepare (k, 1, c.minimum, c.maximum);
        ASSERT_TRUE (takePosted().empty());

        auto& label = c.typeMax ? slot (k).maxLabel : slot (k).minLabel;
        label.setText (c.typed, notify);

        EXPECT_EQ (label.getText(), juce::String (c.shown));
        EXPECT_EQ (takePosted(), c.expected);
        EXPECT_EQ (page.getMacroSetting (c.typeMax ? maxSetting : minSetting), c.shown);
        // Whatever is typed, the minimum must never end up above the maximum.
        EXPECT_LE (page.getMacroSetting (minSetting), page.getMacroSetting (maxSetting));
    }
}

TEST_F (MacroPageTest, ADragPostsOnlyTheEndsThatMoved)
{
    constexpr int k = 0;
    prepare (k, 2, 0, 127);
    auto& slider = slot (k).rangeSlider;

    slider.setMaxValue (90.0, notify);
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (18, 90) });

    slider.setMinValue (30.0, notify);
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (17, 30) });

    slider.setMinAndMaxValues (10.0, 20.0, notify);
    // When both ends move in one drag, the minimum is posted before the maximum.
    EXPECT_EQ (takePosted(), (std::vector<Posted> { macroParam (17, 10), macroParam (18, 20) }));
    EXPECT_EQ (slot (k).minLabel.getText(), "10");
    EXPECT_EQ (slot (k).maxLabel.getText(), "20");
}

TEST_F (MacroPageTest, AMaximumBelowTheMinimumIsIgnored)
{
    prepare (3, 1, 0, 127);
    prepare (3, 1, 90, 127);

    // Index 2 is the maximum and index 1 the minimum. 30 is below the shown minimum of 90, so it
    // is dropped and nothing is posted.
    slot (3).setValue (2, 30);
    EXPECT_EQ (slot (3).getValue (1), 90);
    EXPECT_EQ (slot (3).getValue (2), 127);
    EXPECT_EQ (slot (3).minLabel.getText(), "90");
    EXPECT_EQ (slot (3).maxLabel.getText(), "127");
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (MacroPageTest, ARangeLoadedMinimumFirstArrivesWhole)
{
    struct Case
    {
        int oldMin, oldMax, first, firstValue, second, secondValue, wantMin, wantMax;
    };
    // Minimum first: 50 over an old 0..10 is accepted, and the maximum is raised with it, so the
    // range stays ordered until 80 arrives. Maximum first: 30 under an old 90..127 is dropped, so
    // only the minimum of 20 lands, giving 20..127.
    const Case cases[] = {
        { 0, 10, 1, 50, 2, 80, 50, 80 }, // new minimum above the old maximum
        { 90, 127, 1, 20, 2, 30, 20, 30 },
        { 0, 10, 2, 80, 1, 50, 50, 80 },
        { 90, 127, 2, 30, 1, 20, 20, 127 }, // a maximum below the minimum is ignored
        { 0, 127, 1, 100, 2, 50, 100, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.oldMin << ".." << c.oldMax << " <- " << c.firstValue << ", " << c.secondValue);
        prepare (3, 1, 0, 127);
        prepare (3, 1, c.oldMin, c.oldMax);

        slot (3).setValue (c.first, c.firstValue);
        EXPECT_LE (slot (3).getValue (1), slot (3).getValue (2));
        slot (3).setValue (c.second, c.secondValue);

        EXPECT_EQ (slot (3).getValue (1), c.wantMin);
        EXPECT_EQ (slot (3).getValue (2), c.wantMax);
        EXPECT_EQ (slot (3).minLabel.getText(), juce::String (c.wantMin));
        EXPECT_EQ (slot (3).maxLabel.getText(), juce::String (c.wantMax));
    }

    EXPECT_TRUE (takePosted().empty());
}

TEST_F (MacroPageTest, AbsoluteTogglePostsItsStateAndShowsSpreadWhenOff)
{
    auto& s = slot (11);
    // The slot gets destination 9 first so the toggle is enabled. Its absolute flag is setting 19
    // + 4·11 = 63.
    prepare (11, 9, 0, 127);

    s.absoluteToggle.triggerClick();
    // The click is handled by the message loop, so drainMessages must run before the record is
    // read.
    drainMessages();
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (63, 1) });
    EXPECT_EQ (page.getMacroSetting (63), 1);

    s.absoluteToggle.triggerClick();
    drainMessages();
    EXPECT_EQ (takePosted(), std::vector<Posted> { macroParam (63, 0) });

    // The look-and-feel draws "Spread" in the off state, while the button's own text stays
    // "Absolute".
    auto* look = dynamic_cast<juce::userLookAndFeel_toggleButton*> (&s.absoluteToggle.getLookAndFeel());
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->offText, "Spread");
    EXPECT_EQ (s.absoluteToggle.getButtonText(), "Absolute");
    EXPECT_EQ (look->onColour, juce::Colour (pageLook::frameGrey));
    EXPECT_EQ (look->offColour, juce::Colour (0xC0EF7A00));
}
