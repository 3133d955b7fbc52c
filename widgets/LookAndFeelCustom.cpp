#include "widgets/LookAndFeelCustom.h"

#include "widgets/Typefaces.h"

namespace juce
{
void userLookAnddFeel_V4Custom::setDefaultTypefaceName (const String& name)
{
    if (name != defaultTypefaceName)
    {
        defaultTypefaceName = name;
        Typeface::clearTypefaceCache();
    }
}

Typeface::Ptr userLookAnddFeel_V4Custom::getTypefaceForFont (const Font& font)
{
    return Typefaces::typefaceFor (font, defaultTypefaceName);
}

int userLookAnddFeel_V4Custom::getDefaultScrollbarWidth()
{
    return 12;
}

void userLookAnddFeel_V4Custom::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The framework's face and frame with smaller corners. A corner is square where
    // the button joins a neighbour along either of the corner's two edges.
    const auto joinedLeft = button.isConnectedOnLeft(), joinedRight = button.isConnectedOnRight();
    const auto joinedTop = button.isConnectedOnTop(), joinedBottom = button.isConnectedOnBottom();
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = 3.0f;

    Path face;
    face.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner,
                              ! joinedTop && ! joinedLeft, ! joinedTop && ! joinedRight,
                              ! joinedBottom && ! joinedLeft, ! joinedBottom && ! joinedRight);

    // Focus saturates the face, a press or the mouse shifts its contrast. A disabled
    // button fades its frame with its face, so that it does not look ready to be
    // clicked.
    const auto fade = button.isEnabled() ? 1.0f : 0.5f;
    auto fill = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (fade);
    if (shouldDrawButtonAsDown)
        fill = fill.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.contrasting (0.05f);

    g.setColour (fill);
    g.fillPath (face);

    g.setColour (button.findColour (ComboBox::outlineColourId).withMultipliedAlpha (fade));
    g.strokePath (face, PathStrokeType (1.0f));
}

Font userLookAnddFeel_V4Custom::getTextButtonFont (TextButton&, int buttonHeight)
{
    return Font (jmin (0.7f * (float) buttonHeight, 16.0f));
}

void userLookAnddFeel_V4Custom::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    const auto colourId = button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId;
    g.setFont (font);
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The text keeps clear of the corners: the room left at each end grows with a
    // quarter of the button's smaller side (the framework takes half, which leaves
    // less for the text), is smaller at an end joined to a neighbour, and is never
    // more than six tenths of the font's height.
    const auto corner = jmin (button.getWidth(), button.getHeight()) / 4;
    const auto mostRoom = roundToInt (font.getHeight() * 0.6f);
    const auto endRoom = [corner, mostRoom] (bool joined) { return jmin (mostRoom, 2 + corner / (joined ? 4 : 2)); };
    const auto left = endRoom (button.isConnectedOnLeft());
    const auto right = endRoom (button.isConnectedOnRight());
    const auto inset = jmin (4, button.proportionOfHeight (0.3f));

    const Rectangle<int> textArea (left, inset, button.getWidth() - left - right, button.getHeight() - 2 * inset);
    if (textArea.getWidth() > 0)
        g.drawFittedText (button.getButtonText(), textArea, Justification::centred, 2);
}

void userLookAnddFeel_V4Custom::drawComboBox (Graphics& g, int width, int height, bool,
                                              int, int, int, int, ComboBox& box)
{
    const auto cornerSize = box.findParentComponentOfClass<ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    const Rectangle<int> boxBounds (0, 0, width, height);

    g.setColour (box.findColour (ComboBox::backgroundColourId));
    g.fillRoundedRectangle (boxBounds.toFloat(), cornerSize);

    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRoundedRectangle (boxBounds.toFloat().reduced (0.5f, 0.5f), cornerSize, 1.0f);

    // A small filled triangle in a 12-pixel zone, so narrow boxes keep room for text.
    const auto x = (float) (width - 12);
    const auto cy = (float) (height / 2);

    Path arrow;
    arrow.addTriangle (x + 1.0f, cy - 2.0f, x + 5.0f, cy + 2.0f, x + 9.0f, cy - 2.0f);

    g.setColour (box.findColour (ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.fillPath (arrow);
}

void userLookAnddFeel_V4Custom::positionComboBoxText (ComboBox& box, Label& label)
{
    label.setBounds (1, 1, jmax (0, box.getWidth() - 12), jmax (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

Font userLookAnddFeel_V4Custom::fitListTextFont (const Font& font, const String& text, float width)
{
    // The framework squeezes a line that is too wide; beyond a tenth that spoils
    // the letters, so a longer item is drawn smaller instead, down to a floor.
    const auto naturalWidth = font.getStringWidthFloat (text.trim());
    const auto widest = width / 0.92f;

    if (naturalWidth <= widest || naturalWidth <= 0.0f)
        return font;

    return font.withHeight (jmax (9.0f, font.getHeight() * widest / naturalWidth));
}

void userLookAnddFeel_V4Custom::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.3f;
        Font font (getLabelFont (label));
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        const auto maxLines = jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));

        // A list box shows whichever of its items is chosen, long ones included.
        if (dynamic_cast<ComboBox*> (label.getParentComponent()) != nullptr && maxLines == 1)
            font = fitListTextFont (font, label.getText(), (float) textArea.getWidth());

        g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          maxLines, label.getMinimumHorizontalScale());

        g.setColour (label.findColour (Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

void userLookAnddFeel_V4Custom::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    // The knob keeps this many pixels clear of its bounds. A knob of a radius up to 12
    // pixels, too small for the ring of dots, draws a pointer instead.
    constexpr auto edgeRoom = 2;
    constexpr auto largestPointerRadius = 12.0f;
    // The knob is drawn fainter until the mouse is on it.
    constexpr auto restingAlpha = 0.7f;

    const auto radius = (float) (jmin (width / 2, height / 2) - edgeRoom);
    const auto centreX = (float) x + 0.5f * (float) width;
    const auto centreY = (float) y + 0.5f * (float) height;
    const auto rw = 2.0f * radius;
    const auto rx = centreX - radius;
    const auto ry = centreY - radius;
    const auto range = rotaryEndAngle - rotaryStartAngle;
    const auto enabled = slider.isEnabled();
    const auto hover = slider.isMouseOverOrDragging() && enabled;

    g.setColour (enabled ? slider.findColour (Slider::rotarySliderFillColourId).withAlpha (hover ? 1.0f : restingAlpha)
                         : Colour (0x80808080));

    const auto pointAt = [&] (float distance, float angle) {
        return Point<float> (centreX + distance * std::sin (angle), centreY - distance * std::cos (angle));
    };

    if (radius > largestPointerRadius)
    {
        // The ring steps in whole dots: the value's exact angle is not drawn. The dots'
        // outer edges touch the knob's radius.
        const auto dotCount = jmax (1, rotaryDotCount);
        const auto k = (int) ((float) dotCount * sliderPos);
        const auto dotSize = rotaryDotSize * radius;
        const auto dotDistance = (1.0f - rotaryDotSize / 2.0f) * radius;

        if (sliderPos != 0.0f)
        {
            for (int j = 0; j <= k; ++j)
            {
                const auto centre = pointAt (dotDistance, rotaryStartAngle + (float) j * range / (float) dotCount);
                g.fillEllipse (centre.x - dotSize / 2.0f, centre.y - dotSize / 2.0f, dotSize, dotSize);
            }
        }

        // A small marker half-way in towards the centre at the last dot's angle. Its
        // corner sits a quarter of a dot and one pixel up and left of that point, so on
        // the larger knobs the marker lies a little up and left of it.
        constexpr auto markerSize = 3.0f;
        constexpr auto markerPixelShift = 1.0f;
        const auto marker = pointAt (dotDistance / 2.0f, rotaryStartAngle + (float) k * range / (float) dotCount);
        const auto markerDotShift = rotaryDotSize * radius / 4.0f;
        g.fillEllipse (marker.x - markerDotShift - markerPixelShift, marker.y - markerDotShift - markerPixelShift,
                       markerSize, markerSize);

        // A thin ring inside the dots, centred, three quarters of the knob across and a
        // tenth of its own radius thick. Its arc (in radians from the top) runs on past a
        // whole turn, so that it closes.
        constexpr auto ringSize = 0.75f;
        constexpr auto ringHole = 0.9f;
        constexpr auto ringArcFrom = 0.1f, ringArcTo = 6.6f;
        const auto ringInset = rw * (1.0f - ringSize) / 2.0f;

        Path ring;
        ring.addPieSegment (rx + ringInset, ry + ringInset, ringSize * rw, ringSize * rw, ringArcFrom, ringArcTo, ringHole);
        g.fillPath (ring);
    }
    else
    {
        // A ring four fifths of the knob across, a tenth of it thick, and a pointer from
        // the centre to the edge, a fifth of the knob wide, drawn slightly short of the
        // value's angle (in radians).
        constexpr auto pointerLag = 0.07;
        constexpr auto pointerRingSize = 0.8f;
        constexpr auto pointerRingThickness = 0.1f;
        constexpr auto pointerWidth = 0.2f;
        const auto angle = (float) ((double) rotaryStartAngle + (double) sliderPos * (double) range - pointerLag);

        Path pointer;
        pointer.addEllipse (-pointerRingSize / 2.0f * rw, -pointerRingSize / 2.0f * rw,
                            pointerRingSize * rw, pointerRingSize * rw);
        PathStrokeType (pointerRingThickness * rw, PathStrokeType::mitered, PathStrokeType::butt)
            .createStrokedPath (pointer, pointer);
        pointer.addLineSegment (Line<float> (0.0f, 0.0f, 0.0f, -radius), pointerWidth * rw);

        g.fillPath (pointer, AffineTransform::rotation (angle).translated (centreX, centreY));
    }
}

TextLayout userLookAnddFeel_V4Custom::layoutTooltip (const String& text, Colour colour) const
{
    AttributedString s;
    s.setJustification (Justification::centred);
    s.append (text, Font (18.0f, Font::plain), colour);

    TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

Rectangle<int> userLookAnddFeel_V4Custom::getTooltipBounds (const String& tipText, Point<int> screenPos,
                                                            Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText, Colours::black);
    const auto w = (int) (layout.getWidth() + 20.0f);
    const auto h = (int) (layout.getHeight() + 16.0f);

    return Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                           screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 26) : screenPos.y + 26,
                           w, h)
        .constrainedWithin (parentArea);
}

void userLookAnddFeel_V4Custom::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    const Rectangle<int> bounds (width, height);
    const auto cornerSize = 5.0f;

    g.setColour (findColour (TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    g.setColour (findColour (TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.toFloat().reduced (0.5f, 0.5f), cornerSize, 1.0f);

    layoutTooltip (text, findColour (TooltipWindow::textColourId))
        .draw (g, { (float) width, (float) height });
}

void userLookAnddFeel_V4Custom::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // The tabs behind the front one are the framework's.
    if (! button.isFrontTab())
    {
        LookAndFeel_V4::drawTabButton (button, g, isMouseOver, isMouseDown);
        return;
    }

    const auto o = button.getTabbedButtonBar().getOrientation();
    const auto tab = button.getActiveArea();

    // The front tab takes the combo-box background, which the application makes
    // clear, so that the page shows through it.
    g.setColour (button.findColour (ComboBox::backgroundColourId));
    g.fillRect (tab);

    // A one-pixel frame, open on the side where the tab meets its page (a bar at
    // the top opens downwards, and so on). Each line is cut from what is left of
    // the tab, so that no pixel is drawn twice.
    g.setColour (button.findColour (TabbedButtonBar::frontOutlineColourId));
    auto rest = tab;
    const auto frameLine = [&g, &rest, o] (TabbedButtonBar::Orientation openWhen,
                                           Rectangle<int> (Rectangle<int>::*cut) (int)) {
        if (o != openWhen)
            g.fillRect ((rest.*cut) (1));
    };
    frameLine (TabbedButtonBar::TabsAtBottom, &Rectangle<int>::removeFromTop);
    frameLine (TabbedButtonBar::TabsAtTop, &Rectangle<int>::removeFromBottom);
    frameLine (TabbedButtonBar::TabsAtRight, &Rectangle<int>::removeFromLeft);
    frameLine (TabbedButtonBar::TabsAtLeft, &Rectangle<int>::removeFromRight);

    // The text in the front-text colour that the bar, else this look, sets; else in
    // one that reads on the tab's colour, fainter unless the mouse is on it.
    const auto alpha = ! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown ? 1.0f : 0.8f);
    const auto* bar = button.findParentComponentOfClass<TabbedButtonBar>();
    const auto id = TabbedButtonBar::frontTextColourId;
    const auto textColour = bar != nullptr && bar->isColourSpecified (id) ? bar->findColour (id)
                          : bar != nullptr && isColourSpecified (id)      ? findColour (id)
                                                                          : button.getTabBackgroundColour().contrasting().withMultipliedAlpha (alpha);

    // Laid out along the bar, 10 % larger than on the other tabs but in the same
    // area; a vertical bar's text reads upwards on the left and downwards on the right.
    const auto area = button.getTextArea().toFloat();
    const auto vertical = button.getTabbedButtonBar().isVertical();
    const auto length = vertical ? area.getHeight() : area.getWidth();
    const auto depth = vertical ? area.getWidth() : area.getHeight();

    TextLayout text;
    createTabTextLayout (button, length, depth * 11.0f / 10.0f, textColour, text);

    auto placement = AffineTransform::translation (area.getX(), area.getY());
    if (o == TabbedButtonBar::TabsAtLeft)
        placement = AffineTransform::rotation (-MathConstants<float>::halfPi).translated (area.getX(), area.getBottom());
    else if (o == TabbedButtonBar::TabsAtRight)
        placement = AffineTransform::rotation (MathConstants<float>::halfPi).translated (area.getRight(), area.getY());

    g.addTransform (placement);
    text.draw (g, { length, depth });
}

void userLookAnddFeel_V4Custom::drawAlertBox (Graphics& g, AlertWindow& alert, const Rectangle<int>&, TextLayout& textLayout)
{
    const auto cornerSize = 4.0f;

    g.setColour (alert.findColour (AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);

    g.setColour (alert.findColour (AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    // The text starts 80 pixels in and 30 down. The icon stays whole in the column
    // before it, in the text's colour (which reads on the alert's background), with
    // its mark cut out so that the background shows through.
    const auto iconColumn = 80;
    auto iconSpaceUsed = 0;

    if (alert.getAlertType() != MessageBoxIconType::NoIcon)
    {
        const Rectangle<float> area (16.0f, 26.0f, 48.0f, 48.0f);
        const auto warning = alert.getAlertType() == MessageBoxIconType::WarningIcon;

        Path icon;
        Rectangle<float> markArea (area);

        if (warning)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
            icon = icon.createPathWithRoundedCorners (4.0f);
            markArea = area.withTrimmedTop (area.getHeight() * 0.3f).withTrimmedBottom (area.getHeight() * 0.05f);
        }
        else
        {
            icon.addEllipse (area);
            markArea = area.reduced (area.getWidth() * 0.15f);
        }

        GlyphArrangement mark;
        mark.addFittedText ({ markArea.getHeight(), Font::bold },
                            alert.getAlertType() == MessageBoxIconType::InfoIcon ? "i" : (warning ? "!" : "?"),
                            markArea.getX(), markArea.getY(), markArea.getWidth(), markArea.getHeight(),
                            Justification::centred, 1);
        mark.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (alert.findColour (AlertWindow::textColourId));
        g.fillPath (icon);

        iconSpaceUsed = iconColumn;
    }

    g.setColour (alert.findColour (AlertWindow::textColourId));

    const Rectangle<int> alertBounds (bounds.getX() + iconSpaceUsed, 30,
                                      bounds.getWidth(), bounds.getHeight() - getAlertWindowButtonHeight() - 20);

    textLayout.draw (g, alertBounds.toFloat());
}

void userLookAnddFeel_V4Custom::drawTableHeaderColumn (Graphics& g, TableHeaderComponent& header,
                                                       const String& columnName, int columnId, int width, int height,
                                                       bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // The framework draws the highlight and the sort arrow, given no name to write;
    // the name is written here, plain and larger, in the room that it leaves: 4
    // pixels in from each end and clear of the arrow.
    LookAndFeel_V4::drawTableHeaderColumn (g, header, {}, columnId, width, height, isMouseOver, isMouseDown, columnFlags);

    const auto sorted = (columnFlags & (TableHeaderComponent::sortedForwards | TableHeaderComponent::sortedBackwards)) != 0;
    const auto textArea = Rectangle<int> (width, height).reduced (4, 0).withTrimmedRight (sorted ? height / 2 : 0);

    g.setColour (header.findColour (TableHeaderComponent::textColourId));
    g.setFont (Font ((float) height * 0.8f, Font::plain));
    g.drawFittedText (columnName, textArea, Justification::centredLeft, 1);
}
} // namespace juce
