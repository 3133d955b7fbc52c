// Renders the widgets off screen and checks the colours that the palette fixes.
// Texts are never compared pixel by pixel: fonts differ between machines.
#include "widgets/CurveEdit.h"
#include "widgets/ImageButtonWithText.h"
#include "widgets/LookAndFeelCustom.h"
#include "widgets/LookAndFeelToggleButton.h"
#include "widgets/LookAndFeelToggleButton2.h"
#include "widgets/MyListBoxModel.h"
#include "widgets/MyListComponent.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The colour c drawn at the given opacity over an opaque background. */
juce::Colour over (juce::Colour background, juce::Colour c, float opacity = 1.0f)
{
    // withMultipliedAlpha scales the alpha of c by opacity, and overlaidWith blends the result
    // onto the background. For example, orange at 0.7 over white gives each channel as about 0.7 ×
    // the orange channel plus 0.3 × 255. The small error comes from alpha being held in 8 bits.
    return background.overlaidWith (c.withMultipliedAlpha (opacity));
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    // Both channels are widened to int before subtracting, so the difference is a plain absolute
    // value in the range 0 to 255.
    const auto diff = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };

    // Only red, green and blue are compared and alpha is ignored, which suits opaque images. The
    // tolerance is inclusive for each channel: with 3, a red of 252 matches 255, but 251 does not.
    if (diff (actual.getRed(), expected.getRed()) <= tolerance
        && diff (actual.getGreen(), expected.getGreen()) <= tolerance
        && diff (actual.getBlue(), expected.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();

    // The message prints both colours without alpha, matching what was compared.
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not near "
                                         << expected.toDisplayString (false);
}

// This is the default background of blankImage and the base of most expected blends below.
const juce::Colour white (0xFFFFFFFF);
// The palette orange is the fill that the knob, switch and list insertion bar are expected to draw
// in.
const juce::Colour orange (pageLook::listOrange);

juce::Image blankImage (int w, int h, juce::Colour background = white)
{
    // The cleared ARGB image is filled opaque on the next line, so antialiased edges blend against
    // a known colour. Otherwise near() would see transparent black, whose red, green and blue are
    // zero.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics (image).fillAll (background);
    return image;
}

// The knob as the application draws it, 200 x 200, angles as the framework's default.
struct Knob
{
    // The dot count and size are set on the look-and-feel before any draw, and the slider's fill
    // colour is fixed to orange, so every dot colour below can be predicted.
    explicit Knob (int knobSize = 200) : image (blankImage (knobSize, knobSize)), size (knobSize)
    {
        // There are 18 steps between the start and end angles, so dot() indexes run from 0 to 18:
        // 19 dots, as the last check of the first test expects.
        lf.rotaryDotCount = 18;
        lf.rotaryDotSize = 0.15f;
        slider.setColour (juce::Slider::rotarySliderFillColourId, orange);
    }

    // Each draw starts from a fresh blank image, so dots from an earlier position cannot linger
    // into the next check.
    void draw (float position)
    {
        image = blankImage (size, size);
        juce::Graphics g (image);
        lf.drawRotarySlider (g, 0, 0, size, size, position, start, end, slider);
    }

    /** The pixel at the centre of ring dot j. */
    juce::Colour dot (int j) const
    {
        // For size 200 this gives radius 98 (integer halving), and distance (1 − 0.075) × 98 =
        // 90.65 from the centre.
        const auto radius = (float) (size / 2 - 2);
        const auto distance = (1.0f - lf.rotaryDotSize / 2.0f) * radius;
        // Angles run clockwise from twelve o'clock, hence sin for x and minus cos for y. Dot 0 at
        // 1.2π lands at x = 100 − 90.65 × 0.588 ≈ 47 and y = 100 + 90.65 × 0.809 ≈ 173.
        const auto angle = start + (float) j * (end - start) / (float) lf.rotaryDotCount;
        return image.getPixelAt (juce::roundToInt ((float) size / 2.0f + distance * std::sin (angle)),
                                 juce::roundToInt ((float) size / 2.0f - distance * std::cos (angle)));
    }

    /** Just above the centre, where the pointer of a small knob begins. */
    juce::Colour aboveCentre() const { return image.getPixelAt (size / 2, size / 2 - 3); }

    // The start and end angles are 1.6π apart, and that span is split into lf.rotaryDotCount steps
    // by dot().
    const float start = juce::MathConstants<float>::pi * 1.2f;
    const float end = juce::MathConstants<float>::pi * 2.8f;
    // Drawing calls this object directly; the slider only supplies colours and enabled state.
    juce::userLookAnddFeel_V4Custom lf;
    juce::Slider slider;
    juce::Image image;
    int size;
};
} // namespace

TEST (ApplicationLook, KnobDotsStepWithThePositionInTheFillColour)
{
    Knob knob;
    // This is the fill of a dot while the mouse is not over the knob: orange at 70 % over white.
    const auto dotColour = over (white, orange, 0.7f); // not hovered

    // The point (100, 30) lies 70 pixels straight above the centre, at angle 2π, inside the arc.
    // The ring is drawn there even when no dot is.
    knob.draw (0.0f);
    EXPECT_TRUE (near (knob.dot (0), white)) << "position 0 draws no dots";
    // The ring (three quarters of the knob) is there.
    EXPECT_TRUE (near (knob.image.getPixelAt (100, 100 - 70), dotColour));

    // At 0.03 only dot 0 is expected lit. At 0.5, that is 9 of the 18 steps, dots up to 9 are
    // expected lit and dot 10 is not.
    knob.draw (0.03f);
    EXPECT_TRUE (near (knob.dot (0), dotColour));
    EXPECT_TRUE (near (knob.dot (1), white));

    knob.draw (0.5f);
    EXPECT_TRUE (near (knob.dot (9), dotColour));
    EXPECT_TRUE (near (knob.dot (10), white));

    knob.draw (1.0f);
    EXPECT_TRUE (near (knob.dot (0), dotColour));
    EXPECT_TRUE (near (knob.dot (18), dotColour)) << "the last of 19 dots sits at the end angle";
}

TEST (ApplicationLook, ADisabledKnobIsGrey)
{
    // The slider is disabled through its parent: a component is not enabled while any parent is
    // disabled.
    Knob knob;
    juce::Component page;
    page.addChildComponent (knob.slider);
    page.setEnabled (false);

    knob.draw (1.0f);
    // A disabled dot is expected as half-transparent grey over white.
    EXPECT_TRUE (near (knob.dot (5), over (white, juce::Colour (0x80808080))));
}

TEST (ApplicationLook, SmallKnobsUseThePointerAboveRadiusTwelveTheRing)
{
    // The radius follows Knob's size / 2 − 2: 28 gives 12 and 30 gives 13, the two sides of the
    // switch from pointer to ring. aboveCentre reads 3 pixels above the middle, which is (14, 11)
    // for size 28.
    Knob pointer (28); // radius 12
    pointer.draw (0.5f);
    EXPECT_FALSE (near (pointer.aboveCentre(), white)) << "the pointer starts at the centre";

    Knob ring (30); // radius 13
    ring.draw (0.5f);
    EXPECT_TRUE (near (ring.aboveCentre(), white)) << "the ring leaves the centre empty";
}

TEST (ApplicationLook, ComboBoxKeepsRoomForTextAndDrawsASmallFilledArrow)
{
    juce::userLookAnddFeel_V4Custom lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.setColour (juce::ComboBox::backgroundColourId, white);
    box.setColour (juce::ComboBox::outlineColourId, white);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (pageLook::lightFrameGrey));

    // Each pair is a box width and the expected label width. At 100 the label is inset 1 pixel and
    // ends at 89, leaving the right edge for the arrow. At 8 the width is clamped to 0 rather than
    // going negative. The height is 22 minus the two insets, 20.
    for (auto [width, labelWidth] : { std::pair { 100, 88 }, std::pair { 8, 0 } })
    {
        box.setSize (width, 22);
        juce::Label label;
        lf.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, labelWidth, 20)) << width;
    }

    box.setSize (100, 22);
    auto image = blankImage (100, 22);
    {
        juce::Graphics g (image);
        lf.drawComboBox (g, 100, 22, false, 0, 0, 100, 22, box);
    }
    // The filled arrow is expected at 90 % of the arrow colour near the right edge, and (75, 9)
    // must stay white.
    EXPECT_TRUE (near (image.getPixelAt (93, 10), over (white, juce::Colour (pageLook::lightFrameGrey), 0.9f)));
    EXPECT_TRUE (near (image.getPixelAt (75, 9), white)) << "no chevron where the framework puts it";

    box.setEnabled (false);
    image = blankImage (100, 22);
    {
        juce::Graphics g (image);
        lf.drawComboBox (g, 100, 22, false, 0, 0, 100, 22, box);
    }
    // Once the box is disabled, the same arrow pixel fades to 20 %.
    EXPECT_TRUE (near (image.getPixelAt (93, 10), over (white, juce::Colour (pageLook::lightFrameGrey), 0.2f)));
    box.setLookAndFeel (nullptr);
}

TEST (ApplicationLook, ADisabledLabelsOutlineFadesToThirtyPercent)
{
    juce::userLookAnddFeel_V4Custom lf;
    juce::Label label ("l", {});
    label.setLookAndFeel (&lf);
    label.setSize (60, 20);
    // The background is clear, so the edge pixel at (0, 10) shows only the outline blended over
    // white.
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xFF000000));
    label.setEnabled (false);

    auto image = blankImage (60, 20);
    {
        juce::Graphics g (image);
        lf.drawLabel (g, label);
    }
    EXPECT_TRUE (near (image.getPixelAt (0, 10), over (white, juce::Colour (0xFF000000), 0.3f)));
    label.setLookAndFeel (nullptr);
}

TEST (ApplicationLook, TheFrontTabIsNotFilledWhenTheComboBackgroundIsClear)
{
    juce::userLookAnddFeel_V4Custom lf;
    // The colour is set on the look-and-feel itself, so the tab bar reads it without a colour of
    // its own.
    lf.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));

    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lf);
    bar.setSize (200, 32);
    bar.addTab ("OSC", juce::Colour (0xFF000080), -1);
    bar.addTab ("MOD", juce::Colour (0xFF000080), -1);
    bar.setCurrentTabIndex (0);

    auto image = blankImage (200, 32);
    {
        juce::Graphics g (image);
        bar.paintEntireComponent (g, false);
    }
    const auto front = bar.getTabButton (0)->getBounds();
    const auto back = bar.getTabButton (1)->getBounds();
    // Three pixels in from the lower left corner, the front tab must stay within 12 of white. The
    // back tab must differ by more than 40 in some channel, so it is filled.
    EXPECT_TRUE (near (image.getPixelAt (front.getX() + 3, front.getBottom() - 3), white, 12));
    EXPECT_FALSE (near (image.getPixelAt (back.getX() + 3, back.getBottom() - 3), white, 40));
    bar.setLookAndFeel (nullptr);
}

TEST (ApplicationLook, TooltipsOpenAwayFromTheMouseAndStayInTheArea)
{
    juce::userLookAnddFeel_V4Custom lf;
    const juce::Rectangle<int> area (0, 0, 1000, 800);
    const auto layout = lf.layoutTooltip ("Default", juce::Colours::black);
    // The expected size is the text layout plus 20 across and 16 down.
    const auto w = (int) (layout.getWidth() + 20.0f);
    const auto h = (int) (layout.getHeight() + 16.0f);

    // At (100, 100) the tip opens 24 right and 26 below the mouse. Near the lower right corner of
    // the area it flips to the upper left: x = 900 − (w + 12), y = 700 − (h + 26).
    EXPECT_EQ (lf.getTooltipBounds ("Default", { 100, 100 }, area), juce::Rectangle<int> (124, 126, w, h));
    EXPECT_EQ (lf.getTooltipBounds ("Default", { 900, 700 }, area),
               juce::Rectangle<int> (900 - (w + 12), 700 - (h + 26), w, h));

    const juce::Rectangle<int> tiny (0, 0, 30, 10);
    // A 30 × 10 area is far smaller than the long text, and the result must still lie inside it.
    EXPECT_TRUE (tiny.contains (lf.getTooltipBounds ("a rather long tooltip text", { 5, 5 }, tiny)));
}

//==============================================================================
namespace
{
const juce::Colour pureRed (0xFFFF0000);
const juce::Colour pureBlue (0xFF0000FF);

/** How strongly the pure colour c (one with a zero channel) covers the white
    pixel p, or -1 where p shows anything other than c over white. */
float coverOnWhite (juce::Colour p, juce::Colour c)
{
    const auto lowest = [] (juce::Colour x) { return juce::jmin (x.getRed(), x.getGreen(), x.getBlue()); };
    // The precondition is that c has a zero channel, so lowest(c) is 0 and the denominator is 255.
    // Red at cover 0.6 over white is (255, 102, 102), which gives (255 − 102) / 255 = 0.6. A white
    // pixel gives 0.
    const auto cover = (255.0f - (float) lowest (p)) / (255.0f - (float) lowest (c));
    // The cover just derived is checked by redrawing c at that cover. A pixel of any other hue
    // fails by more than 2 and returns −1.
    return near (p, over (white, c, cover), 2) ? cover : -1.0f;
}
} // namespace

TEST (ApplicationLook, AButtonCaptionTakesTheOnOrOffColourAndFadesWhenDisabled)
{
    juce::userLookAnddFeel_V4Custom lf;
    juce::TextButton button ("ON");
    button.setSize (80, 30);
    button.setColour (juce::TextButton::textColourOnId, pureRed);
    button.setColour (juce::TextButton::textColourOffId, pureBlue);
    juce::Component panel;
    // The button is a child of the panel, so disabling the panel disables the button.
    panel.addChildComponent (button);

    struct Case
    {
        bool on, enabled;
        juce::Colour colour;
        // strongestAbove is an exclusive lower bound and strongestAtMost an inclusive upper bound
        // on the most strongly covered pixel.
        float strongestAbove, strongestAtMost;
    };
    for (auto c : { Case { true, true, pureRed, 0.6f, 1.0f }, Case { false, true, pureBlue, 0.6f, 1.0f },
                    Case { true, false, pureRed, 0.3f, 0.51f } })
    {
        // dontSendNotification changes only the state, with no callbacks.
        button.setToggleState (c.on, juce::dontSendNotification);
        panel.setEnabled (c.enabled);
        auto image = blankImage (80, 30);
        {
            juce::Graphics g (image);
            lf.drawButtonText (g, button, false, false);
        }

        float strongest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto cover = coverOnWhite (image.getPixelAt (x, y), c.colour);
                // ASSERT stops the case at the first pixel that is neither white nor the expected
                // caption colour over white.
                ASSERT_GE (cover, 0.0f) << "on " << c.on << ", enabled " << c.enabled << ": another colour at "
                                        << x << ", " << y << ", " << image.getPixelAt (x, y).toDisplayString (false);
                strongest = juce::jmax (strongest, cover);
            }

        // Enabled captions must reach above 0.6. A disabled one must lie between 0.3 and 0.51.
        EXPECT_GT (strongest, c.strongestAbove) << "on " << c.on << ", enabled " << c.enabled;
        EXPECT_LE (strongest, c.strongestAtMost) << "on " << c.on << ", enabled " << c.enabled;
    }
}

TEST (ApplicationLook, TheFrontTabIsFramedOnAllButTheSideThatMeetsThePage)
{
    juce::userLookAnddFeel_V4Custom lf;
    lf.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    lf.setColour (juce::TabbedButtonBar::frontOutlineColourId, pureRed);

    using Bar = juce::TabbedButtonBar;
    enum Side
    {
        top,
        bottom,
        left,
        right
    };
    // Each orientation is paired with the side of the front tab that faces the page, and that side
    // must stay white.
    for (auto [orientation, open] : { std::pair { Bar::TabsAtTop, bottom }, std::pair { Bar::TabsAtBottom, top },
                                      std::pair { Bar::TabsAtLeft, right }, std::pair { Bar::TabsAtRight, left } })
    {
        Bar bar (orientation);
        bar.setLookAndFeel (&lf);
        // The bar is 32 thick and 200 long, with the two swapped for vertical orientations.
        bar.setSize (bar.isVertical() ? 32 : 200, bar.isVertical() ? 200 : 32);
        bar.addTab ("OSC", juce::Colour (0xFF000080), -1);
        bar.addTab ("MOD", juce::Colour (0xFF000080), -1);
        bar.setCurrentTabIndex (0);

        auto& front = *bar.getTabButton (0);
        // The image covers only the front button and is drawn in its own coordinates, matching
        // getActiveArea.
        auto image = blankImage (front.getWidth(), front.getHeight());
        {
            juce::Graphics g (image);
            lf.drawTabButton (front, g, false, false);
        }

        // Each side two pixels on from its first corner, clear of the other sides and of the text.
        const auto tab = front.getActiveArea();
        // getBottom() and getRight() lie one past the last pixel, hence the − 1.
        const std::pair<Side, juce::Point<int>> sides[] = { { top, { tab.getX() + 2, tab.getY() } },
                                                            { bottom, { tab.getX() + 2, tab.getBottom() - 1 } },
                                                            { left, { tab.getX(), tab.getY() + 2 } },
                                                            { right, { tab.getRight() - 1, tab.getY() + 2 } } };
        // Colours are compared exactly, alpha included, through their display strings.
        for (auto [side, at] : sides)
            EXPECT_EQ (image.getPixelAt (at.x, at.y).toDisplayString (true),
                       (side == open ? white : pureRed).toDisplayString (true))
                << "orientation " << (int) orientation << ", side " << (int) side;

        bar.setLookAndFeel (nullptr);
    }
}

TEST (ApplicationLook, ASortedColumnsNameStopsShortOfTheSortArrow)
{
    juce::userLookAnddFeel_V4Custom lf;
    juce::TableHeaderComponent header;
    header.setColour (juce::TableHeaderComponent::textColourId, pureRed);

    // The name is wider than the room beside the arrow, so it is squeezed into
    // that room; without the arrow it runs on into the arrow's room.
    const auto height = 24, arrowRoom = height / 2;
    const juce::String name ("FREQUENCY");
    // The natural width is measured in the same proportion of the height, 0.8, that the header is
    // expected to use.
    const auto natural = juce::Font ((float) height * 0.8f, juce::Font::plain).getStringWidthFloat (name);
    // Dividing by 1.15 makes the text room narrower than the name, so the name has to be squeezed.
    // For example, a natural width of 115 gives width 4 + 100 + 12 + 4 = 120 and roomStart 104.
    const auto width = 4 + (int) std::ceil (natural / 1.15f) + arrowRoom + 4;
    const auto roomStart = width - 4 - arrowRoom;

    using Header = juce::TableHeaderComponent;
    for (auto [flags, nameInArrowRoom] : { std::pair { (int) Header::sortedForwards, false },
                                           std::pair { (int) Header::sortedBackwards, false },
                                           std::pair { 0, true } })
    {
        auto image = blankImage (width, height);
        {
            juce::Graphics g (image);
            lf.drawTableHeaderColumn (g, header, name, 1, width, height, false, false, flags);
        }

        // How far the reddest pixel between the two columns leans to the name's colour.
        const auto reddest = [&image] (int fromX, int toX) {
            // Red minus green is 0 on white and 255 on full red, so it measures how far a pixel
            // leans to the name's colour.
            int most = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = fromX; x < toX; ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    most = juce::jmax (most, (int) p.getRed() - (int) p.getGreen());
                }
            return most;
        };

        // The four columns before the arrow's room must show the name clearly. Inside the room, a
        // lean above 60 is allowed only when no sort flag is set, so whatever fills the room of a
        // sorted column must lean less.
        EXPECT_GT (reddest (roomStart - 4, roomStart), 100) << "flags " << flags << ": the name reaches the room";
        EXPECT_EQ (reddest (roomStart, width) > 60, nameInArrowRoom)
            << "flags " << flags << ": whether the name runs into the arrow's room";
    }
}

//==============================================================================
namespace
{
juce::Image drawToggle (juce::LookAndFeel& lf, juce::ToggleButton& button)
{
    // Every call paints onto a fresh white image sized to the button, not hovered and not down.
    auto image = blankImage (button.getWidth(), button.getHeight());
    juce::Graphics g (image);
    lf.drawToggleButton (g, button, false, false);
    return image;
}
} // namespace

TEST (SwitchLook, OnIsAnOrangeBoxAtEightyPercentAndTwentyWhenDisabled)
{
    juce::userLookAndFeel_toggleButton2 lf;
    juce::ToggleButton toggle;
    toggle.setSize (40, 52);
    toggle.setToggleState (true, juce::dontSendNotification);

    // (6, 19) lies inside the box, which is orange at 80 % when on and white when off.
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (6, 19), over (white, orange, 0.8f)));

    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (6, 19), white)) << "off has only a frame";

    toggle.setToggleState (true, juce::dontSendNotification);
    juce::Component panel;
    panel.addChildComponent (toggle);
    panel.setEnabled (false);
    // Disabling through the parent drops the box to 20 %.
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (6, 19), over (white, orange, 0.2f)));
}

TEST (SwitchLook, TheLedShowsAnOrangeDotOnlyWhenOn)
{
    juce::userLookAndFeel_toggleButton2 lf;
    // The LED style changes the drawing to a ring, face and dot, checked at the dot's centre.
    lf.setLedStyle();
    juce::ToggleButton toggle;
    toggle.setSize (120, 24); // boxH 16, dot centred at (11, 12)

    // Every part is drawn at 80 %: the ring, the face over it and the dot over that.
    const auto face = over (over (white, juce::Colour (0xC0303030), 0.8f), juce::Colour (0xFFEFEFEF), 0.8f);
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (11, 12), face));

    toggle.setToggleState (true, juce::dontSendNotification);
    // On adds the orange dot at 80 % over the face colour computed above.
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (11, 12), over (face, orange, 0.8f)));
}

TEST (TwoColourLook, TheBoxTakesTheOnOrOffColour)
{
    juce::userLookAndFeel_toggleButton lf;
    lf.setColours (juce::Colour (pageLook::frameGrey), juce::Colour (0xC0EF7A00));
    // An empty off text leaves no caption over the middle of the box.
    lf.setOffText ({});
    juce::ToggleButton toggle;
    toggle.setSize (60, 20);

    // While off, the box centre is expected in the second colour given to setColours.
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (30, 10), over (white, juce::Colour (0xC0EF7A00))))
        << "an empty off text leaves only the box";

    toggle.setToggleState (true, juce::dontSendNotification);
    // While on, a pixel 3 in from the left edge is expected in the frame grey.
    EXPECT_TRUE (near (drawToggle (lf, toggle).getPixelAt (3, 10), juce::Colour (pageLook::frameGrey)));
}

//==============================================================================
TEST (CurveEditorLook, BackgroundSelectedPointAndDisabledVeil)
{
    CurvePointSet set;
    set.points.add ({ 0, 0 });
    set.points.add ({ 128, 64 });
    set.points.add ({ 255, 127 });
    // The three points span 0 to 255 across and 0 to 127 up, and the middle one is selected.
    set.selectedIndex = 1;

    CurveEdit editor;
    editor.setSize (510, 220);
    editor.setCurve (&set);

    // curveToScreen maps curve coordinates to pixels, so checks follow the point wherever the
    // editor places it.
    const auto point = editor.curveToScreen (128, 64);
    auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (near (shot.getPixelAt (3, 3), juce::Colour (0xFFEFEFEF)));
    // One pixel right and two down from the selected point lies inside its orange mark.
    EXPECT_TRUE (near (shot.getPixelAt (point.x + 1, point.y + 2), orange)) << "the selected point";

    const auto other = editor.curveToScreen (255, 127);
    // The other point is expected in dark text at half strength over the background, with a looser
    // tolerance of 8.
    EXPECT_TRUE (near (shot.getPixelAt (other.x - 3, other.y + 3),
                       over (juce::Colour (0xFFEFEFEF), juce::Colour (pageLook::darkText), 0.5f), 8));

    editor.setEnabled (false);
    shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // Disabled, the background colour is veiled at 50 % over the orange mark.
    EXPECT_TRUE (near (shot.getPixelAt (point.x + 1, point.y + 2), over (orange, juce::Colour (0xFFEFEFEF), 0.5f)));
}

TEST (ListRowLook, TheInsertionBarIsOrangeWhereTheDropWouldGo)
{
    MyListBoxItemData data;
    data.appendItem (-1);
    DraggableListBox list;
    MyListComponent row (list, data, 0);
    row.setSize (160, 24);

    // The row is 24 high; with insertBelow the bar is expected at y = 22 and not at the top row y
    // = 1.
    row.insertBelow = true;
    auto shot = row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (near (shot.getPixelAt (60, 22), orange));
    EXPECT_FALSE (near (shot.getPixelAt (60, 1), orange));

    // Once drops are refused, no bar is drawn even though insertBelow is still set.
    row.acceptDrops = false;
    shot = row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
    EXPECT_FALSE (near (shot.getPixelAt (60, 22), orange));
}

//==============================================================================
namespace
{
/** The bounding box of the caption's light pixels over a black picture, and their brightest channel. */
std::pair<juce::Rectangle<int>, int> captionOf (ImageButtonWithText& button, bool down)
{
    // A black background makes the light caption the only pixels whose red rises above 40.
    auto image = blankImage (button.getWidth(), button.getHeight(), juce::Colour (0xFF000000));
    {
        juce::Graphics g (image);
        button.paintButton (g, false, down);
    }

    juce::Rectangle<int> box;
    int brightest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (auto red = (int) image.getPixelAt (x, y).getRed(); red > 40)
            {
                // The first light pixel seeds the box, and each later one widens it by union.
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
                brightest = juce::jmax (brightest, red);
            }

    return { box, brightest };
}
} // namespace

TEST (ImageButtonCaption, MovesWhenPressedAndFadesWhenDisabled)
{
    // The picture is opaque black, so it adds nothing above the threshold of 40 that captionOf
    // uses.
    juce::Image picture (juce::Image::ARGB, 80, 20, true);
    juce::Graphics (picture).fillAll (juce::Colour (0xFF000000));

    ImageButtonWithText button ("picture");
    button.setImages (false, true, true, picture, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
    button.setSize (80, 20);
    button.setButtonText ("SAW");

    const auto [upBox, upBrightest] = captionOf (button, false);
    const auto [downBox, downBrightest] = captionOf (button, true);
    ASSERT_FALSE (upBox.isEmpty());
    // Pressing is expected to move the caption 2 pixels right and 2 down.
    EXPECT_EQ (downBox.getPosition(), upBox.getPosition() + juce::Point<int> (2, 2));
    // With a 20-pixel button, the text height may not exceed 11 pixels.
    EXPECT_LE (upBox.getHeight(), 11) << "a font half the button's height";
    EXPECT_GT (upBrightest, 230);

    button.setEnabled (false);
    const auto [disabledBox, disabledBrightest] = captionOf (button, false);
    // Disabled, the brightest caption channel drops to about half, 128 ± 12.
    EXPECT_NEAR (disabledBrightest, 128, 12);
}
