// The EXPERT MODE page on its own: what it posts, how values from the
// instrument are taken, key selection and the five user touch curves.

#include "pages/settings/tabGlobal.h"

#include "resources/FactoryTouchCurves.h"
#include "support/MessagePump.h"
#include "widgets/CurveEdit.h"
#include "widgets/CustomComboBox.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace nelvor::test;

namespace
{
// Synchronous notification, so listeners run and post inside each call.
constexpr auto notify = juce::sendNotificationSync;

using Msg = std::tuple<int, int, int, int>;

// Builds a hardware-setting message in the shape the page posts it.
Msg hw (int setting, int b, int c = 0) { return { MsgSetHardwareParam, setting, b, c }; }
// Packs a key record: setting 16 + k, b = type * 256 + low, c = high * 256 + gain; key (2, 1, 10,
// 100, 30) is setting 18, b = 266, c = 25630.
Msg key (int k, int type, int low, int high, int gain) { return hw (16 + k, type * 256 + low, high * 256 + gain); }
Msg curve (int m) { return { MsgSendTouchCurve, m, 0, 0 }; }
Msg plain (int type) { return { type, 0, 0, 0 }; }

class ExpertPageTest : public ::testing::Test
{
protected:
    // Drains pending messages before the page and target members are destroyed, which happens
    // after this body runs.
    ~ExpertPageTest() override { drainMessages(); }

    /** Delivers what was posted and hands it over, leaving the record empty. */
    std::vector<Msg> takePosted()
    {
        // The page posts asynchronously, so queued messages must be delivered before the record is
        // read.
        drainMessages();
        std::vector<Msg> out;
        for (const auto& p : target.received)
            out.emplace_back (p.type, p.a, p.b, p.c);
        target.received.clear();
        return out;
    }

    /** A click as the user makes it; the button reports it asynchronously. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        drainMessages();
    }

    std::vector<juce::Component*> visibleChildren()
    {
        std::vector<juce::Component*> out;
        for (auto* c : page.getChildren())
            if (c->isVisible())
                out.push_back (c);
        return out;
    }

    std::vector<std::pair<int, int>> points()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : page.getCurvePoints().points)
            out.emplace_back (p.x, p.y);
        return out;
    }

    /** Gives key k a record as the instrument would, then makes it current. */
    void prepareKey (int k, int type, int low = 1, int high = 127, int gain = 0)
    {
        // Note 48 is key 0, so the 25 keys span notes 48 to 72.
        page.setExpertSetting (16 + k, type * 256 + low, high * 256 + gain);
        page.selectKey (48 + k);
    }

    RecordingTarget target;
    tabGlobal page { &target };
};
} // namespace

TEST_F (ExpertPageTest, AFreshPageShowsOnlyTheWarningAndHoldsTheDefaults)
{
    EXPECT_TRUE (takePosted().empty());
    EXPECT_EQ (visibleChildren(), (std::vector<juce::Component*> { page.warningLabel.get(), page.showSettingsButton.get() }));
    // The page has 81 children, and only the warning and the show button are visible.
    EXPECT_EQ (page.getChildren().size(), 81);

    const int defaults[] = { 2, 1, 4, 60, 120, 30, 35, 16, 16, 2, 14, 2, 13, 2, 16, 0 };
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ (page.getExpertSetting (n, 0), defaults[n]) << n;
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ ((std::vector<int> { page.getExpertSetting (16 + k, 0), page.getExpertSetting (16 + k, 1),
                                       page.getExpertSetting (16 + k, 2), page.getExpertSetting (16 + k, 3) }),
                   (std::vector<int> { 1, 1, 127, 0 }));
    // Part 4 lies past a key's four parts, and setting 41 lies past the last key (16 + 24), so
    // both read 0.
    EXPECT_EQ (page.getExpertSetting (16, 4), 0);
    EXPECT_EQ (page.getExpertSetting (41, 0), 0);

    // The low and high labels joined: "2" and "14", then "2" and "16".
    EXPECT_EQ (page.modPitchRangeMinLabel->getText() + page.modPitchRangeMaxLabel->getText(), "214");
    EXPECT_EQ (page.whiteKeyRangeMinLabel->getText() + page.whiteKeyRangeMaxLabel->getText(), "216");
    // The gain slider moves in steps of 2 because it shows 100 + 2 * gain.
    EXPECT_EQ (page.velocityGainSlider->getInterval(), 2.0);
    EXPECT_EQ (page.keyNameLabel->getText(), "");
    EXPECT_FALSE (page.keyCurveBox->isEnabled());
    EXPECT_EQ (page.keyCurveBox->getSelectedId(), 0);
    EXPECT_EQ (page.resetTimingButton->getTooltip(), "Reset timing paramters to default");
    EXPECT_EQ (page.resetAllKeysButton->getTooltip(), " Reset all keyes' parameters ");
    EXPECT_EQ (page.validRangeHeader->getText(), juce::String (juce::CharPointer_UTF8 ("Valid Range\xef\xbc\x9a")));
    EXPECT_EQ (page.velocityValueLabel->getText(), " ");

    // The factory curves, stored from position 255 down in their resource.
    for (int m = 0; m < 5; ++m)
    {
        // Each factory curve ends at 127 and never falls, read from the resource in reverse.
        EXPECT_EQ (page.touchCurves[m][255], 127);
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ (page.touchCurves[m][j], FactoryTouchCurves[m][255 - j]) << m << " " << j;
        for (int j = 1; j < 256; ++j)
            ASSERT_LE (page.touchCurves[m][j - 1], page.touchCurves[m][j]);
    }
    EXPECT_EQ (page.touchCurves[0][0], 36);
    EXPECT_EQ (page.touchCurves[3][224], 78);
    EXPECT_EQ (page.touchCurves[4][248], 113);

    const auto shown = points();
    // 33 points: every eighth position from 0 to 248, plus 255; point 16 sits at 128.
    ASSERT_EQ (shown.size(), 33u);
    EXPECT_EQ (shown.front(), std::make_pair (0, 36));
    EXPECT_EQ (shown.back(), std::make_pair (255, 127));
    EXPECT_EQ (shown[16], std::make_pair (128, 98));
}

TEST_F (ExpertPageTest, ShowSettingsShowsTheControlsAsTheKeyAllows)
{
    click (*page.showSettingsButton);
    EXPECT_TRUE (page.isSettingsShown());
    EXPECT_EQ (page.showSettingsButton->getButtonText(), "Hide Settings");
    EXPECT_TRUE (page.curveEdit->isVisible());
    // The default key type 1 hides the velocity range and shows the gain.
    EXPECT_FALSE (page.velocityRangeSlider->isVisible());
    EXPECT_TRUE (page.velocityGainSlider->isVisible());

    click (*page.showSettingsButton);
    EXPECT_FALSE (page.isSettingsShown());
    EXPECT_EQ (page.showSettingsButton->getButtonText(), "Show Settings");
    EXPECT_EQ (visibleChildren(), (std::vector<juce::Component*> { page.warningLabel.get(), page.showSettingsButton.get() }));

    // A linear key selected while hidden shows its velocity range only with the settings.
    prepareKey (3, 4, 20, 90);
    EXPECT_FALSE (page.velocityRangeSlider->isVisible());
    page.setSettingsShown (true);
    EXPECT_TRUE (page.velocityRangeSlider->isVisible());
    EXPECT_TRUE (page.velocityRangeLabel->isVisible());
    EXPECT_EQ (page.velocityRangeSlider->getMinValue(), 20.0);
    EXPECT_EQ (page.velocityRangeMaxLabel->getText(), "90");

    // A fixed key hides and disables the gain; another curve type brings it back.
    prepareKey (4, 5);
    EXPECT_FALSE (page.velocityGainSlider->isVisible());
    EXPECT_FALSE (page.velocityGainSlider->isEnabled());
    EXPECT_FALSE (page.gainUnitLabel->isVisible());
    EXPECT_FALSE (page.velocityGainLabel->isVisible());
    EXPECT_TRUE (page.keyCurveBox->isEnabled());
    // The combo id is the type plus 1, so id 2 posts type 1 for key 4.
    page.keyCurveBox->setSelectedId (2, notify);
    EXPECT_TRUE (page.velocityGainSlider->isVisible());
    EXPECT_TRUE (page.velocityGainSlider->isEnabled());
    EXPECT_TRUE (page.velocityGainLabel->isVisible());
    EXPECT_EQ (takePosted(), (std::vector<Msg> { key (4, 1, 1, 127, 0) }));

    // The image button lies over the "AT" label and takes the clicks there.
    page.setVisible (true);
    // Hit testing at the label's centre finds the button that lies over it.
    const auto atCentre = page.curveNumberLabels[4]->getBounds().getCentre();
    EXPECT_EQ (page.getComponentAt (atCentre), page.curveSelectButtons[4].get());
    EXPECT_EQ (page.curveSelectButtons[4]->getTooltip(), "After Touch");
}

TEST_F (ExpertPageTest, UserChangesPostTheirSetting)
{
    // Key 2 is given type 1, range 10 to 100 and gain 30, and nothing is posted for it.
    prepareKey (2, 1, 10, 100, 30);
    takePosted();

    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Msg> expected;
    };
    // Rows run in order and share state: the key-curve row posts gain 0, left by the row before
    // it, and sample speed id 4 posts item 3.
    const Case cases[] = {
        { "filter type", [&] { page.filterTypeBox->setSelectedId (1, notify); }, { hw (0, 0) } },
        { "sample speed", [&] { page.sampleSpeedBox->setSelectedId (4, notify); }, { hw (1, 3) } },
        { "noise floor", [&] { page.noiseFloorSlider->setValue (63.0, notify); }, { hw (2, 63) } },
        { "after-touch delay", [&] { page.afterTouchDelaySlider->setValue (400.0, notify); }, { hw (4, 400) } },
        { "smooth note trig", [&] { page.smoothNoteTrigSlider->setValue (200.0, notify); }, { hw (6, 200) } },
        { "after-touch period", [&] { page.afterTouchPeriodSlider->setValue (11.0, notify); }, { hw (7, 11) } },
        { "mod/pitch period", [&] { page.modPitchPeriodSlider->setValue (12.0, notify); }, { hw (8, 12) } },
        { "range low only", [&] { page.blackKeyRangeSlider->setMinValue (5.0, notify); }, { hw (11, 5) } },
        { "range both", [&] { page.whiteKeyRangeSlider->setMinAndMaxValues (0.0, 32.0, notify); }, { hw (13, 0), hw (14, 32) } },
        { "gain top", [&] { page.velocityGainSlider->setValue (300.0, notify); }, { key (2, 1, 10, 100, 100) } },
        { "gain bottom", [&] { page.velocityGainSlider->setValue (100.0, notify); }, { key (2, 1, 10, 100, 0) } },
        { "key curve", [&] { page.keyCurveBox->setSelectedId (5, notify); }, { key (2, 4, 10, 100, 0) } },
        { "velocity range", [&] { page.velocityRangeSlider->setMinAndMaxValues (30.0, 60.0, notify); }, { key (2, 4, 30, 60, 0) } },
        { "save file", [&] { click (*page.saveFileButton); }, { plain (MsgSaveExpertFile) } },
        { "load file", [&] { click (*page.loadFileButton); }, { plain (MsgOpenExpertFile) } },
        { "load from device", [&] { click (*page.loadFromDeviceButton); }, { plain (MsgRequestHardware) } },
        { "init patch", [&] { click (*page.saveInitPatchButton); }, { plain (MsgSaveInitPatch) } },
    };

    for (const auto& c : cases)
    {
        c.act();
        EXPECT_EQ (takePosted(), c.expected) << c.name;
    }
    EXPECT_EQ (page.blackKeyRangeMinLabel->getText(), "5");
    EXPECT_EQ (page.whiteKeyRangeMaxLabel->getText(), "32");
    EXPECT_EQ (page.velocityRangeMinLabel->getText(), "30");
    // Valid range 2 is the black-key low, set to 5 above.
    EXPECT_EQ (page.getValidRange (2), 5);
}

// Each fader stops at the ends its setting allows: pushed past either end it
// holds the end, reports it and sends it.
TEST_F (ExpertPageTest, EachFaderStopsAtTheEndsItsSettingAllows)
{
    prepareKey (2, 4, 10, 100, 30); // a linear key: both its gain and its velocity range show
    page.setSettingsShown (true);
    takePosted();

    struct End
    {
        int setting, part, value;
        Msg sent;
    };
    struct Fader
    {
        const char* name;
        juce::Slider& slider;
        End low, high;
    };
    // In this order: the key's record goes out whole, with what the rows before set.
    const Fader faders[] = {
        { "noise floor", *page.noiseFloorSlider, { 2, 0, 0, hw (2, 0) }, { 2, 0, 63, hw (2, 63) } },
        { "after-touch delay", *page.afterTouchDelaySlider, { 4, 0, 10, hw (4, 10) }, { 4, 0, 400, hw (4, 400) } },
        { "smooth note trig", *page.smoothNoteTrigSlider, { 6, 0, 10, hw (6, 10) }, { 6, 0, 200, hw (6, 200) } },
        { "after-touch period", *page.afterTouchPeriodSlider, { 7, 0, 10, hw (7, 10) }, { 7, 0, 200, hw (7, 200) } },
        { "mod/pitch period", *page.modPitchPeriodSlider, { 8, 0, 10, hw (8, 10) }, { 8, 0, 200, hw (8, 200) } },
        { "mod/pitch valid range", *page.modPitchRangeSlider, { 9, 0, 0, hw (9, 0) }, { 10, 0, 32, hw (10, 32) } },
        { "black key valid range", *page.blackKeyRangeSlider, { 11, 0, 0, hw (11, 0) }, { 12, 0, 32, hw (12, 32) } },
        { "white key valid range", *page.whiteKeyRangeSlider, { 13, 0, 0, hw (13, 0) }, { 14, 0, 32, hw (14, 32) } },
        { "velocity gain", *page.velocityGainSlider, { 18, 3, 0, key (2, 4, 10, 100, 0) }, { 18, 3, 100, key (2, 4, 10, 100, 100) } },
        { "velocity range", *page.velocityRangeSlider, { 18, 1, 1, key (2, 4, 1, 100, 100) }, { 18, 2, 127, key (2, 4, 1, 127, 100) } },
    };

    for (const auto& f : faders)
    {
        for (const bool top : { false, true })
        {
            // ±10000 lies far past every fader's range.
            const double beyond = top ? 10000.0 : -10000.0;
            // A two-value slider moves only the end under test.
            if (! f.slider.isTwoValue())
                f.slider.setValue (beyond, notify);
            else if (top)
                f.slider.setMaxValue (beyond, notify);
            else
                f.slider.setMinValue (beyond, notify);

            const auto& end = top ? f.high : f.low;
            EXPECT_EQ (page.getExpertSetting (end.setting, end.part), end.value) << f.name << (top ? ", top" : ", bottom");
            EXPECT_EQ (takePosted(), std::vector<Msg> { end.sent }) << f.name << (top ? ", top" : ", bottom");
        }
    }
}

TEST_F (ExpertPageTest, ReceivedValuesAreCheckedSettingBySetting)
{
    struct Case
    {
        int setting, a, b;
        int read, expected;
    };
    // Out-of-range values are dropped and the previous value stays: 3 * 128 + 17 = 401 leaves 400,
    // and setting 8's 9 leaves its default 16; settings 3, 5 and 15 keep 60, 30 and 0.
    const Case cases[] = {
        { 0, 0, 3, 0, 3 },
        { 0, 0, 4, 0, 3 }, // item index 0..3
        { 1, 5, 0, 1, 0 }, // a is not used
        { 2, 0, 63, 2, 63 },
        { 2, 0, 64, 2, 63 },
        // Every value the timing sliders take, and no other.
        { 4, 2, 44, 4, 300 },
        { 4, 3, 16, 4, 400 },
        { 4, 3, 17, 4, 400 },
        { 4, 0, 10, 4, 10 },
        { 4, 0, 9, 4, 10 },
        { 6, 1, 72, 6, 200 },
        { 6, 1, 73, 6, 200 },
        { 7, 1, 72, 7, 200 },
        { 8, 0, 9, 8, 16 },
        { 3, 0, 1, 3, 60 },
        { 5, 0, 1, 5, 30 },
        { 15, 0, 9, 15, 0 },
    };
    for (const auto& c : cases)
    {
        page.setExpertSetting (c.setting, c.a, c.b);
        EXPECT_EQ (page.getExpertSetting (c.read, 0), c.expected) << c.setting << " " << c.a << " " << c.b;
    }

    auto keyOf = [&] (int k) { return std::vector<int> { page.getExpertSetting (16 + k, 0), page.getExpertSetting (16 + k, 1),
                                                         page.getExpertSetting (16 + k, 2), page.getExpertSetting (16 + k, 3) }; };
    // Setting 20 is key 4: type 3, low 40, high 90, gain 99.
    page.setExpertSetting (20, 3 * 256 + 40, 90 * 256 + 99);
    EXPECT_EQ (keyOf (4), (std::vector<int> { 3, 40, 90, 99 }));
    page.setExpertSetting (20, 6 * 256 + 50, 20 * 256 + 100); // bad type, high below low, the top gain
    // The type stays 3, the low 50 is taken, the high becomes 127, and gain 100 is taken.
    EXPECT_EQ (keyOf (4), (std::vector<int> { 3, 50, 127, 100 }));
    page.setExpertSetting (20, 2 * 256 + 50, 60 * 256 + 101); // a gain the slider cannot show
    // Gain 101 is dropped, keeping 100, while type 2 and high 60 are taken.
    EXPECT_EQ (keyOf (4), (std::vector<int> { 2, 50, 60, 100 }));
    page.setExpertSetting (41, 0, 0);
    EXPECT_EQ (page.keyNameLabel->getText(), "");
    EXPECT_TRUE (takePosted().empty());

    // The current key's display follows; still nothing is posted.
    page.selectKey (52);
    page.setExpertSetting (20, 0 * 256 + 1, 127 * 256 + 25);
    // Gain 25 shows as 100 + 2 * 25 = 150, and type 0 selects id 1.
    EXPECT_EQ (page.velocityGainSlider->getValue(), 150.0);
    EXPECT_EQ (page.keyCurveBox->getSelectedId(), 1);
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (ExpertPageTest, ReceivedValidRangesAreTakenWholeAndNeverSentBack)
{
    // 20..25 while the page holds 2..14: the low comes first, above the old high.
    page.setExpertSetting (9, 0, 20);
    page.setExpertSetting (10, 0, 25);
    // 0..1 while the page holds 2..13: the high comes first, below the old low.
    page.setExpertSetting (12, 0, 1);
    page.setExpertSetting (11, 0, 0);
    // The top of the sliders for both ends.
    page.setExpertSetting (13, 0, 32);
    page.setExpertSetting (14, 0, 32);
    // Out of the sliders' range: dropped.
    page.setExpertSetting (9, 0, 33);
    page.setExpertSetting (14, 0, 33);
    EXPECT_TRUE (takePosted().empty());

    const int expected[] = { 20, 25, 0, 1, 32, 32 };
    juce::Slider* sliders[] = { page.modPitchRangeSlider.get(), page.blackKeyRangeSlider.get(), page.whiteKeyRangeSlider.get() };
    juce::Label* labels[] = { page.modPitchRangeMinLabel.get(), page.modPitchRangeMaxLabel.get(), page.blackKeyRangeMinLabel.get(),
                              page.blackKeyRangeMaxLabel.get(), page.whiteKeyRangeMinLabel.get(), page.whiteKeyRangeMaxLabel.get() };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (page.getValidRange (i), expected[i]) << i;
        EXPECT_EQ (page.getExpertSetting (9 + i, 0), expected[i]) << i;
        EXPECT_EQ (labels[i]->getText(), juce::String (expected[i])) << i;
        const auto& slider = *sliders[i / 2];
        EXPECT_EQ (i % 2 == 0 ? slider.getMinValue() : slider.getMaxValue(), (double) expected[i]) << i;
    }

    // They go out again only when asked for, as received.
    page.sendScannerSettings();
    const auto posted = takePosted();
    ASSERT_EQ (posted.size(), 9u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (posted[(size_t) (3 + i)], hw (9 + i, expected[i]));
}

TEST_F (ExpertPageTest, NotesSelectTheirKeyAndItsCurve)
{
    // Notes 47 and 73 lie just outside the 25 keys, so neither is named.
    page.selectKey (47);
    page.selectKey (73);
    EXPECT_EQ (page.keyNameLabel->getText(), "");

    page.selectKey (60);
    EXPECT_EQ (page.keyNameLabel->getText(), "C3");
    page.selectKey (61);
    EXPECT_EQ (page.keyNameLabel->getText(), "C#3");
    // Note 61 is key 13, and its default type 1 uses curve 1.
    EXPECT_EQ (page.getCurrentKey(), 13);
    EXPECT_EQ (page.getCurrentTouchCurve(), 1);

    prepareKey (13, 3);
    EXPECT_EQ (page.getCurrentTouchCurve(), 3);
    prepareKey (13, 4); // linear and fixed name no user curve
    EXPECT_EQ (page.getCurrentTouchCurve(), 3);

    // Key 0 with type 0 makes curve 0 current; its label gets one background colour and the other
    // labels another.
    prepareKey (0, 0);
    EXPECT_EQ (page.getCurrentTouchCurve(), 0);
    EXPECT_EQ (page.curveNumberLabels[0]->findColour (juce::Label::backgroundColourId), juce::Colour (0xD0EF7A00));
    EXPECT_EQ (page.curveNumberLabels[3]->findColour (juce::Label::backgroundColourId), juce::Colour (0xD0EFEFEF));
    EXPECT_TRUE (takePosted().empty());

    // Every key is reset to type 2 with range 1 to 127 and gain 0, one message per key, and curve
    // 2 becomes current.
    click (*page.resetAllKeysButton);
    const auto posted = takePosted();
    ASSERT_EQ (posted.size(), 25u);
    EXPECT_EQ (posted.front(), key (0, 2, 1, 127, 0));
    EXPECT_EQ (posted.back(), key (24, 2, 1, 127, 0));
    EXPECT_EQ (page.getCurrentTouchCurve(), 2);
    EXPECT_EQ (page.keyCurveBox->getSelectedId(), 3);
}

TEST_F (ExpertPageTest, SaveAllSendsEverythingAndResetAllSendsNoStore)
{
    // 1 * 128 + 0 gives 128 for setting 4.
    page.setExpertSetting (4, 1, 0);
    page.setExpertSetting (16, 5 * 256 + 7, 99 * 256 + 3);
    click (*page.saveToDeviceButton);

    // The order is settings 2, 0 and 1, the ranges 9 to 14, the timings 4, 6, 7 and 8, then every
    // key, the five curves and the store message last.
    std::vector<Msg> expected { hw (2, 4), hw (0, 2), hw (1, 1), hw (9, 2), hw (10, 14), hw (11, 2), hw (12, 13), hw (13, 2), hw (14, 16),
                                hw (4, 128), hw (6, 35), hw (7, 16), hw (8, 16), key (0, 5, 7, 99, 3) };
    for (int k = 1; k < 25; ++k)
        expected.push_back (key (k, 1, 1, 127, 0));
    for (int m = 0; m < 5; ++m)
        expected.push_back (curve (m));
    expected.push_back (plain (MsgStoreHardware));
    EXPECT_EQ (takePosted(), expected);

    // Only changed scanner and timing values go out with "Reset All".
    page.noiseFloorSlider->setValue (9.0, juce::dontSendNotification);
    page.whiteKeyRangeSlider->setMaxValue (20.0, notify);
    takePosted();
    click (*page.resetAllButton);
    expected = { hw (2, 4), hw (14, 16) };
    for (int k = 0; k < 25; ++k)
        expected.push_back (key (k, 2, 1, 127, 0));
    // Setting 4 goes back from 128 to 120; timings 6 to 8 held their defaults and are not sent.
    expected.push_back (hw (4, 120));
    for (int m = 0; m < 5; ++m)
        expected.push_back (curve (m));
    EXPECT_EQ (takePosted(), expected);
}

TEST_F (ExpertPageTest, LeavingACurveRendersItOnlyWhenItsPointsWereEdited)
{
    // A table matches the factory curve when it equals the resource read in reverse.
    auto isFactory = [&] (int m) {
        for (int j = 0; j < 256; ++j)
            if (page.touchCurves[m][j] != FactoryTouchCurves[m][255 - j])
                return false;
        return true;
    };

    // Untouched, the Soft curve keeps its rise from 36 to 37 between its first two points.
    EXPECT_EQ (page.touchCurves[0][6], 37);
    // Leaving curve 0 without edits renders nothing, so its table stays the factory one.
    click (*page.curveSelectButtons[1]);
    EXPECT_EQ (page.getCurrentTouchCurve(), 1);
    EXPECT_TRUE (isFactory (0));
    EXPECT_EQ (page.curveNumberLabels[0]->findColour (juce::Label::textColourId), juce::Colour (0xFF003050));
    EXPECT_EQ (page.curveNumberLabels[1]->findColour (juce::Label::backgroundColourId), juce::Colour (0xD0EF7A00));

    // Nor does a played key that marks its velocity and selects another curve render one.
    page.showIncomingVelocity (60);
    prepareKey (0, 2);
    EXPECT_EQ (page.getCurrentTouchCurve(), 2);
    EXPECT_TRUE (isFactory (1));

    // An edited curve is rendered from its points when it is left.
    page.curveEdit->addCurvePoint (100, 0); // selects the point at 104
    page.curveEdit->getVelSlider().setValue (90.0, notify);
    // The expected table is the 33 positions with 104 set to 90, rendered by a separate CurveEdit.
    CurvePointSet edited;
    for (int x = 0; x < 256; x += 8)
        edited.points.add ({ x, x == 104 ? 90 : page.touchCurves[2][x] });
    edited.points.add ({ 255, page.touchCurves[2][255] });
    juce::uint8 expected[256];
    std::copy (page.touchCurves[2], page.touchCurves[2] + 256, expected);
    CurveEdit renderer;
    renderer.setCurve (&edited);
    renderer.renderCurveTable (expected);

    // Key 1 still has type 1, so curve 2 is left and rendered.
    page.selectKey (49); // key 1 still uses curve 1
    EXPECT_EQ (page.getCurrentTouchCurve(), 1);
    EXPECT_TRUE (std::equal (expected, expected + 256, page.touchCurves[2]));
    EXPECT_EQ (page.touchCurves[2][104], 90);
    EXPECT_FALSE (isFactory (2));

    // Selecting the current curve again renders nothing.
    page.touchCurves[1][3] = 50;
    click (*page.curveSelectButtons[1]);
    EXPECT_EQ (page.touchCurves[1][3], 50);
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (ExpertPageTest, CurveButtonsSaveSmoothAndReset)
{
    // An edited point goes into the table and out with the curve area's save.
    page.curveEdit->addCurvePoint (100, 0); // selects the point at 104
    page.curveEdit->getVelSlider().setValue (90.0, notify);
    // Save renders curve 0 from the edited points, posts it, and rebuilds the points from the
    // table.
    click (*page.saveCurveButton);
    EXPECT_EQ (page.touchCurves[0][104], 90);
    EXPECT_EQ (takePosted(), (std::vector<Msg> { curve (0) }));
    EXPECT_EQ (points().size(), 33u); // shown again from the table's 33 positions

    // "Smooth" keeps only the smoothed values at the 33 positions once saved.
    click (*page.smoothCurveButton);
    EXPECT_TRUE (takePosted().empty());
    juce::uint8 smoothed[256];
    std::copy (page.touchCurves[0], page.touchCurves[0] + 256, smoothed);
    // The save keeps only the smoothed values at the 33 positions and re-renders from them, hence
    // the expected table.
    click (*page.saveCurveButton);
    juce::uint8 expected[256];
    std::copy (smoothed, smoothed + 256, expected);
    CurvePointSet fromSmoothed;
    for (int x = 0; x < 256; x += 8)
        fromSmoothed.points.add ({ x, smoothed[x] });
    fromSmoothed.points.add ({ 255, smoothed[255] });
    CurveEdit renderer;
    renderer.setCurve (&fromSmoothed);
    renderer.renderCurveTable (expected);
    EXPECT_TRUE (std::equal (expected, expected + 256, page.touchCurves[0]));
    EXPECT_EQ (takePosted(), (std::vector<Msg> { curve (0) }));

    // Resetting another curve sends it without touching the editor's points.
    page.curveEdit->addCurvePoint (60, 100);
    const auto edited = points();
    page.touchCurves[2][0] = 99;
    page.resetCurveToFactory (2);
    // Factory curve 2 ends at 1, so position 0 of the reversed table is 1.
    EXPECT_EQ (page.touchCurves[2][0], 1);
    EXPECT_EQ (points(), edited);
    EXPECT_EQ (takePosted(), (std::vector<Msg> { curve (2) }));

    // Resetting the current one drops the edits.
    click (*page.resetCurveButton);
    EXPECT_EQ (points().size(), 33u);
    // Position 104 reads resource index 255 - 104 = 151.
    EXPECT_EQ (page.touchCurves[0][104], FactoryTouchCurves[0][151]);
    EXPECT_EQ (takePosted(), (std::vector<Msg> { curve (0) }));
    // Curve 5 does not exist, so nothing is posted.
    page.resetCurveToFactory (5);
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (ExpertPageTest, ReceivedCurvesReplaceTablesAndTheShownPoints)
{
    juce::uint8 block[256];
    // The values fall from 127 to 0, with block[0] raised to 100, so the reversal is visible at
    // both ends.
    for (int j = 0; j < 256; ++j)
        block[j] = (juce::uint8) (127 - j / 2);
    block[0] = 100;

    const auto before = points();
    // Curve 5 is ignored, and the shown points stay.
    page.setTouchCurveFromDevice (5, block);
    EXPECT_EQ (points(), before);

    page.setTouchCurveFromDevice (2, block);
    EXPECT_EQ (page.touchCurves[2][255], 100);
    // Stored reversed: position 255 takes block[0] = 100, and position 0 takes block[255] = 127 -
    // 127 = 0.
    EXPECT_EQ (page.touchCurves[2][0], 0);
    EXPECT_EQ (points(), before);

    page.curveEdit->addCurvePoint (100, 5);
    // The current curve arrives, so its points are rebuilt from the table and the unsaved point is
    // dropped.
    page.setTouchCurveFromDevice (0, block);
    EXPECT_EQ (points().size(), 33u);
    EXPECT_EQ (points().back(), std::make_pair (255, 100));
    EXPECT_EQ (page.getTouchCurveTable (5), nullptr);
    EXPECT_EQ (page.getTouchCurveTable (0), page.touchCurves[0]);
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (ExpertPageTest, IncomingVelocitiesMarkTheCurve)
{
    const auto before = points();
    // Velocity 0 leaves the points alone and the label blank.
    page.showIncomingVelocity (0);
    EXPECT_EQ (points(), before);
    EXPECT_EQ (page.velocityValueLabel->getText(), " ");

    // Soft first reaches 80 at position 101, within 4 of the point at 104: selected.
    page.showIncomingVelocity (80);
    EXPECT_EQ (page.velocityValueLabel->getText(), "80");
    EXPECT_EQ (points(), before);
    // Point 13 sits at 13 * 8 = 104.
    EXPECT_EQ (page.getCurvePoints().selectedIndex, 13);

    // In the last segment (248..255) a velocity lands 5 from both neighbours: inserted.
    for (int j = 249; j < 255; ++j)
        page.touchCurves[0][j] = 126;
    page.touchCurves[0][253] = 127;
    page.showIncomingVelocity (127);
    EXPECT_EQ (points().size(), 33u); // 253 lies within 4 of 255
    page.touchCurves[0][253] = 126;
    page.touchCurves[0][250] = 126;
    page.touchCurves[0][249] = 125;
    page.touchCurves[0][248] = 120;
    page.showIncomingVelocity (126);
    EXPECT_EQ (points().size(), 33u); // 250 lies within 4 of 248

    // A curve that never reaches the velocity keeps its points.
    for (int j = 0; j < 256; ++j)
        page.touchCurves[0][j] = 100;
    const auto now = points();
    page.showIncomingVelocity (127);
    EXPECT_EQ (points(), now);
    EXPECT_EQ (page.velocityValueLabel->getText(), "127");
    EXPECT_TRUE (takePosted().empty());
}

TEST_F (ExpertPageTest, KeyScanValuesShowOnlyWithTheSettings)
{
    // With the settings hidden, the label stays blank.
    page.showKeyScanValue (60, 128);
    EXPECT_EQ (page.whiteKeyScanLabel->getText(), " ");

    page.setSettingsShown (true);
    // Values are divided by 128 and shown to one decimal: 128 gives 1.0, 4096 gives 32.0, 200
    // gives 1.5625, shown as 1.6; each label keeps its last value while the other colour of key
    // plays.
    const struct
    {
        int note, value;
        const char* white;
        const char* black;
    } cases[] = {
        { 60, 1, "0.0", " " },
        { 61, 128, "0.0", "1.0" },
        { 70, 4096, "0.0", "32.0" },
        { 71, 0, "0.0", "32.0" },
        { 71, 200, "1.6", "32.0" },
    };
    for (const auto& c : cases)
    {
        page.showKeyScanValue (c.note, (juce::uint16) c.value);
        EXPECT_EQ (page.whiteKeyScanLabel->getText(), c.white) << c.note << " " << c.value;
        EXPECT_EQ (page.blackKeyScanLabel->getText(), c.black) << c.note << " " << c.value;
    }
}
