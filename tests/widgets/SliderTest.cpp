/*
 * Tests two slider kinds: one whose mouse and typed input stay inside drag limits narrower than
 * its range, and one that shows its positions as entries of a value table. LimitedSlider puts a
 * 0..127 fader, held to 10..20 and starting at 15, inside a RecordingParent page that counts the
 * wheel events and double-clicks reaching it, and counts onValueChange calls. The tests feed mouse
 * events straight into the slider and type into its text box through the label's synchronous
 * notification. ConvertedText maps typed text to the nearest table position and back.
 */
#include "widgets/CSliderSpecial.h"
#include "widgets/SliderConvertText.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
// A horizontal fader of range 0..127 held to 10..20, inside a page that
// records what reaches it.
struct LimitedSlider : ::testing::Test
{
    LimitedSlider()
    {
        page.setSize (300, 100);
        page.addAndMakeVisible (slider);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 16);
        slider.setBounds (0, 0, 200, 60);
        slider.setRangeAndLimits (0.0, 127.0, 1.0);
        slider.setDragLimits (10.0, 20.0);
        slider.setValue (15.0, juce::dontSendNotification);
        slider.onValueChange = [this] { ++changes; };
    }

    // The text box is the slider's Label child; throwing when there is none fails the test instead
    // of dereferencing null.
    juce::Label& textBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::runtime_error ("slider has no text box");
    }

    void turnWheel (float dx, float dy, juce::int64 time)
    {
        // The point lies inside the slider's 200 by 60 bounds, so the wheel lands on it.
        slider.mouseWheelMove (mouseEventFor (slider, { 100.0f, 20.0f }, time, {}), wheel (dx, dy));
    }

    RecordingParent page;
    CSliderSpecial slider { "knob" };
    int changes = 0;
};
} // namespace

TEST_F (LimitedSlider, DragStopsAtTheLimitsWhileCodeMayGoFurther)
{
    // The layout's slider bounds give the track's own extent, so its left and right edges map to
    // the range ends, 0 and 127, before the limits apply.
    const auto thumbArea = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds;

    slider.mouseDown (mouseEventFor (slider, { (float) thumbArea.getX(), 20.0f }));
    EXPECT_EQ (slider.getValue(), 10.0);
    // The flag is set on mouse down and cleared on mouse up.
    EXPECT_TRUE (slider.getViewportIgnoreDragFlag()) << "the page's viewport must stay still during a drag";

    slider.mouseDrag (mouseEventFor (slider, { (float) thumbArea.getRight(), 20.0f }));
    EXPECT_EQ (slider.getValue(), 20.0);

    slider.mouseUp (mouseEventFor (slider, { (float) thumbArea.getRight(), 20.0f }));
    EXPECT_FALSE (slider.getViewportIgnoreDragFlag());

    // Code is not held to the drag limits: 100 stays.
    slider.setValue (100.0, juce::dontSendNotification);
    EXPECT_EQ (slider.getValue(), 100.0);
}

TEST_F (LimitedSlider, TypedValuesAreHeldToTheLimits)
{
    // A typed 5 is raised to the limit 10, and the box is rewritten to show it; 90 is lowered to
    // 20.
    textBox().setText ("5", juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 10.0);
    EXPECT_EQ (textBox().getText(), "10");

    textBox().setText ("90", juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 20.0);
}

TEST_F (LimitedSlider, TypedTextWithoutANumberKeepsTheValue)
{
    // Text with no leading number keeps 15, restores "15" in the box and never calls the listener;
    // "x12" counts as no number, while "12abc" below reads its leading 12.
    for (const char* text : { "abc", "", "-", ".", "+ ", "x12" })
    {
        textBox().setText (text, juce::sendNotificationSync);
        EXPECT_EQ (slider.getValue(), 15.0) << '"' << text << '"';
        EXPECT_EQ (textBox().getText(), "15") << '"' << text << '"';
    }
    EXPECT_EQ (changes, 0);

    textBox().setText ("12abc", juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 12.0);
}

TEST_F (LimitedSlider, EachWheelEventMovesOneIntervalWithinTheLimits)
{
    struct Case
    {
        float dx, dy;
        bool reversed;
        double expected;
    };
    // Each event moves exactly one interval from 15, whatever the size of the delta. The larger of
    // the two deltas picks the direction: for 0.9, 0.1 the horizontal one wins and, being to the
    // right, steps down to 14; a zero delta counts as up, and a reversed wheel flips the step.
    const Case cases[] = {
        { 0.0f, 0.5f, false, 16.0 },   // up
        { 0.0f, -0.01f, false, 14.0 }, // a tiny delta still moves a whole interval
        { 0.0f, 0.0f, false, 16.0 },   // no delta counts as up
        { 0.9f, 0.1f, false, 14.0 },   // mostly to the right: down
        { -0.9f, 0.1f, false, 16.0 },  // mostly to the left: up
        { 0.0f, 0.5f, true, 14.0 },    // reversed wheel
    };

    // Every event gets a new time stamp, since a repeated one is ignored.
    juce::int64 time = 100;

    for (const auto& c : cases)
    {
        slider.setValue (15.0, juce::dontSendNotification);
        slider.mouseWheelMove (mouseEventFor (slider, { 100.0f, 20.0f }, ++time, {}), wheel (c.dx, c.dy, c.reversed));
        EXPECT_EQ (slider.getValue(), c.expected) << "dx " << c.dx << " dy " << c.dy << " reversed " << c.reversed;
    }

    EXPECT_EQ (page.wheelEvents, 0) << "a wheel step over an enabled slider never scrolls the page";
}

TEST_F (LimitedSlider, RepeatedTimeStampsAndTheUpperLimitStopTheWheel)
{
    // The second event repeats time 500 and is dropped, leaving 16 and one listener call.
    turnWheel (0.0f, 1.0f, 500);
    turnWheel (0.0f, 1.0f, 500);
    EXPECT_EQ (slider.getValue(), 16.0);
    EXPECT_EQ (changes, 1) << "the listener runs before the wheel event returns, once";

    // At the upper limit a step up changes nothing, and the event is still kept from the page.
    slider.setValue (20.0, juce::dontSendNotification);
    changes = 0;
    turnWheel (0.0f, 1.0f, 501);
    EXPECT_EQ (slider.getValue(), 20.0);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (page.wheelEvents, 0);
}

TEST_F (LimitedSlider, DisabledOrTwoValueSlidersLetThePageScroll)
{
    // Disabling the page disables the slider with it, so the wheel passes on to the page and the
    // value stays at 15; a two-value style passes it on too.
    page.setEnabled (false);
    turnWheel (0.0f, 1.0f, 600);
    EXPECT_EQ (page.wheelEvents, 1);
    EXPECT_EQ (slider.getValue(), 15.0);

    page.setEnabled (true);
    slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    turnWheel (0.0f, 1.0f, 601);
    EXPECT_EQ (page.wheelEvents, 2);
}

TEST_F (LimitedSlider, DoubleClickReachesThePageAndKeepsTheValue)
{
    // A double-click return value of 64 is set, yet the double-click goes to the page and the
    // value stays at 15.
    slider.setDoubleClickReturnValue (true, 64.0);
    slider.mouseDoubleClick (mouseEventFor (slider, { 10.0f, 10.0f }, 700, {}, 2));

    EXPECT_EQ (page.doubleClicks, 1);
    EXPECT_EQ (page.lastDoubleClickComponent, &slider);
    EXPECT_EQ (slider.getValue(), 15.0);
}

//==============================================================================
namespace
{
struct ConvertedText : ::testing::Test
{
    ConvertedText()
    {
        // Range 0..20 with a table based at 5: positions 5, 6 and 7 show the entries -1, 0 and 1.
        slider.setRangeAndLimits (0.0, 20.0, 1.0);
        slider.setValueTable (5, juce::Array<float> { -1.0f, 0.0f, 1.0f });
    }

    SliderConvertText slider { "fine" };
};
} // namespace

TEST_F (ConvertedText, TypedTextGoesToTheNearestPositionTiesToTheLower)
{
    // Text is read as a number and mapped to the nearest entry: 0.5 lies equally far from 0
    // (position 6) and 1 (position 7) and takes 6. Text without a number reads as 0, hence 6;
    // below the first entry gives 5, and above the last gives 8, one past the table.
    const std::pair<const char*, double> cases[] = {
        { "0.4", 6.0 },
        { "0.5", 6.0 },
        { "0.6", 7.0 },
        { "-1", 5.0 },
        { "-3", 5.0 },
        { "3", 8.0 }, // one past the last position; the range limits it later
        { "+ 1", 7.0 },
        { "abc", 6.0 },
        { "", 6.0 },
        { "  1.0junk", 7.0 },
        { "99999999999999999999999999999999999999999999999", 8.0 },
    };

    for (const auto& [text, position] : cases)
        EXPECT_EQ (slider.valueFromText (text), position) << '"' << text << '"';
}

TEST_F (ConvertedText, PositionsShowTheirEntryOrAPlainNumber)
{
    // A position inside the table shows its entry, truncated to a whole position first (6.9 reads
    // as 6); outside it the value is shown as a plain number, not truncated (4.5).
    EXPECT_EQ (slider.textFromValue (6.0), "0");
    EXPECT_EQ (slider.textFromValue (6.9), "0") << "positions are truncated";
    EXPECT_EQ (slider.textFromValue (9.0), "9");
    EXPECT_EQ (slider.textFromValue (130.0), "130");
    EXPECT_EQ (slider.textFromValue (4.5), "4.5");

    // Each format is applied to a one-entry table based at 0.
    const std::pair<const wchar_t*, std::pair<float, const char*>> formats[] = {
        { L"%.1f", { 12.5f, "12.5" } },
        { L"%.2fHz", { 440.0f, "440.00Hz" } },
        { L"%.0f%%", { 50.0f, "50%" } },
    };

    for (const auto& [format, entry] : formats)
    {
        slider.setFormat (format);
        slider.setValueTable (0, juce::Array<float> { entry.first });
        EXPECT_EQ (slider.textFromValue (0.0), entry.second);
    }
}

TEST_F (ConvertedText, TooLongFormatIsRefused)
{
    slider.setFormat (L"%.1f");
    // The longer format is refused, and the earlier "%.1f" stays in force.
    slider.setFormat (L"%.1f and more");
    slider.setValueTable (0, juce::Array<float> { 2.5f });
    EXPECT_EQ (slider.textFromValue (0.0), "2.5");
}

TEST_F (ConvertedText, TypingEndsWithATableValueInTheBox)
{
    slider.setValue (5.0, juce::dontSendNotification);
    slider.setFormat (L"%.1f");

    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    // "0.7" is nearest to entry 1, position 7, and the box is rewritten as that entry in the
    // current format.
    box->setText ("0.7", juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 7.0);
    EXPECT_EQ (box->getText(), "1.0");
}

TEST_F (ConvertedText, TypedTextWithoutANumberKeepsThePosition)
{
    slider.setValue (7.0, juce::dontSendNotification);

    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    // Unlike valueFromText, which reads "abc" as position 6, text without a number typed into the
    // box keeps position 7 and restores its entry "1".
    for (const char* text : { "abc", "", "-" })
    {
        box->setText (text, juce::sendNotificationSync);
        EXPECT_EQ (slider.getValue(), 7.0) << '"' << text << '"';
        EXPECT_EQ (box->getText(), "1") << '"' << text << '"';
    }
}

TEST (ConvertedTextEmptyTable, EveryTextGivesTheBaseAndPositionsShowPlainNumbers)
{
    SliderConvertText slider ("empty");
    // With an empty table, every text gives the base -64, and every position is shown as a plain
    // number.
    slider.setValueTable (-64, juce::Array<float>());

    for (auto* text : { "0", "-100", "100", "abc", "+5" })
        EXPECT_EQ (slider.valueFromText (text), -64.0) << text;

    EXPECT_EQ (slider.textFromValue (-64.0), "-64");
    EXPECT_EQ (slider.textFromValue (3.0), "3");
}
