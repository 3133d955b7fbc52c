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
    const auto cornerSize = 3.0f;
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.05f);

    // A disabled button fades its frame with its face, so that it does not look
    // ready to be clicked.
    const auto outlineColour = button.findColour (ComboBox::outlineColourId)
                                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    g.setColour (baseColour);

    const auto flatOnLeft   = button.isConnectedOnLeft();
    const auto flatOnRight  = button.isConnectedOnRight();
    const auto flatOnTop    = button.isConnectedOnTop();
    const auto flatOnBottom = button.isConnectedOnBottom();

    if (flatOnLeft || flatOnRight || flatOnTop || flatOnBottom)
    {
        Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize,
                                  ! (flatOnLeft  || flatOnTop),
                                  ! (flatOnRight || flatOnTop),
                                  ! (flatOnLeft  || flatOnBottom),
                                  ! (flatOnRight || flatOnBottom));
        g.fillPath (path);

        g.setColour (outlineColour);
        g.strokePath (path, PathStrokeType (1.0f));
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);

        g.setColour (outlineColour);
        g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
    }
}

Font userLookAnddFeel_V4Custom::getTextButtonFont (TextButton&, int buttonHeight)
{
    return Font (jmin (0.7f * (float) buttonHeight, 16.0f));
}

void userLookAnddFeel_V4Custom::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const Font font (getTextButtonFont (button, button.getHeight()));
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                            : TextButton::textColourOffId)
                       .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // A smaller corner than the framework's leaves more room for the text.
    const auto yIndent = jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = jmin (button.getHeight(), button.getWidth()) / 4;
    const auto fontHeight = roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent  = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(),
                          leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          Justification::centred, 2);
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
    const auto radius = (float) (jmin (width / 2, height / 2) - 2);
    const auto centreX = (float) x + 0.5f * (float) width;
    const auto centreY = (float) y + 0.5f * (float) height;
    const auto rw = 2.0f * radius;
    const auto rx = centreX - radius;
    const auto ry = centreY - radius;
    const auto range = rotaryEndAngle - rotaryStartAngle;
    const auto enabled = slider.isEnabled();
    const auto hover = slider.isMouseOverOrDragging() && enabled;

    g.setColour (enabled ? slider.findColour (Slider::rotarySliderFillColourId).withAlpha (hover ? 1.0f : 0.7f)
                         : Colour (0x80808080));

    const auto pointAt = [&] (float distance, float angle)
    {
        return Point<float> (centreX + distance * std::sin (angle), centreY - distance * std::cos (angle));
    };

    if (radius > 12.0f)
    {
        // The ring steps in whole dots: the value's exact angle is not drawn.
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

        const auto marker = pointAt (dotDistance / 2.0f, rotaryStartAngle + (float) k * range / (float) dotCount);
        const auto h = rotaryDotSize * radius / 4.0f;
        g.fillEllipse (marker.x - h - 1.0f, marker.y - h - 1.0f, 3.0f, 3.0f);

        Path ring;
        ring.addPieSegment (rx + rw / 8.0f, ry + rw / 8.0f, 0.75f * rw, 0.75f * rw, 0.1f, 6.6f, 0.9f);
        g.fillPath (ring);
    }
    else
    {
        const auto angle = (float) ((double) rotaryStartAngle + (double) sliderPos * (double) range - 0.07);

        Path pointer;
        pointer.addEllipse (-0.4f * rw, -0.4f * rw, 0.8f * rw, 0.8f * rw);
        PathStrokeType (0.1f * rw, PathStrokeType::mitered, PathStrokeType::butt).createStrokedPath (pointer, pointer);
        pointer.addLineSegment (Line<float> (0.0f, 0.0f, 0.0f, -radius), 0.2f * rw);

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
    const auto activeArea = button.getActiveArea();
    const auto o = button.getTabbedButtonBar().getOrientation();
    const auto bkg = button.getTabBackgroundColour();
    const auto front = button.getToggleState();

    if (front)
    {
        // The application makes this transparent, so the front tab is not filled.
        g.setColour (button.findColour (ComboBox::backgroundColourId));
    }
    else
    {
        Point<int> p1, p2;

        switch (o)
        {
            case TabbedButtonBar::TabsAtBottom: p1 = activeArea.getBottomLeft(); p2 = activeArea.getTopLeft();    break;
            case TabbedButtonBar::TabsAtTop:    p1 = activeArea.getTopLeft();    p2 = activeArea.getBottomLeft(); break;
            case TabbedButtonBar::TabsAtRight:  p1 = activeArea.getTopRight();   p2 = activeArea.getTopLeft();    break;
            case TabbedButtonBar::TabsAtLeft:   p1 = activeArea.getTopLeft();    p2 = activeArea.getTopRight();   break;
        }

        g.setGradientFill (ColourGradient (bkg.brighter (0.2f), p1.toFloat(), bkg.darker (0.1f), p2.toFloat(), false));
    }

    g.fillRect (activeArea);

    g.setColour (button.findColour (front ? TabbedButtonBar::frontOutlineColourId
                                          : TabbedButtonBar::tabOutlineColourId));

    auto r = activeArea;

    if (o != TabbedButtonBar::TabsAtBottom) g.fillRect (r.removeFromTop (1));
    if (o != TabbedButtonBar::TabsAtTop)    g.fillRect (r.removeFromBottom (1));
    if (o != TabbedButtonBar::TabsAtRight)  g.fillRect (r.removeFromLeft (1));
    if (o != TabbedButtonBar::TabsAtLeft)   g.fillRect (r.removeFromRight (1));

    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto col = bkg.contrasting().withMultipliedAlpha (alpha);

    if (auto* bar = button.findParentComponentOfClass<TabbedButtonBar>())
    {
        const auto colId = button.isFrontTab() ? TabbedButtonBar::frontTextColourId
                                               : TabbedButtonBar::tabTextColourId;

        if (bar->isColourSpecified (colId))
            col = bar->findColour (colId);
        else if (isColourSpecified (colId))
            col = findColour (colId);
    }

    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();

    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    // The front tab's text is 10 % larger; it is still drawn into the tab's own area.
    TextLayout textLayout;
    createTabTextLayout (button, length, front ? depth * 11.0f / 10.0f : depth, col, textLayout);

    AffineTransform t;

    switch (o)
    {
        case TabbedButtonBar::TabsAtLeft:   t = t.rotated (MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom()); break;
        case TabbedButtonBar::TabsAtRight:  t = t.rotated (MathConstants<float>::pi *  0.5f).translated (area.getRight(), area.getY()); break;
        case TabbedButtonBar::TabsAtTop:
        case TabbedButtonBar::TabsAtBottom: t = t.translated (area.getX(), area.getY()); break;
    }

    g.addTransform (t);
    textLayout.draw (g, Rectangle<float> (length, depth));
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
                                                       const String& columnName, int, int width, int height,
                                                       bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const auto highlightColour = header.findColour (TableHeaderComponent::highlightColourId);

    if (isMouseDown)
        g.fillAll (highlightColour);
    else if (isMouseOver)
        g.fillAll (highlightColour.withMultipliedAlpha (0.625f));

    Rectangle<int> area (width, height);
    area.reduce (4, 0);

    if ((columnFlags & (TableHeaderComponent::sortedForwards | TableHeaderComponent::sortedBackwards)) != 0)
    {
        Path sortArrow;
        sortArrow.addTriangle (0.0f, 0.0f,
                               0.5f, (columnFlags & TableHeaderComponent::sortedForwards) != 0 ? -0.8f : 0.8f,
                               1.0f, 0.0f);

        g.setColour (Colour (0x99000000));
        g.fillPath (sortArrow, sortArrow.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (header.findColour (TableHeaderComponent::textColourId));
    g.setFont (Font ((float) height * 0.8f, Font::plain));
    g.drawFittedText (columnName, area, Justification::centredLeft, 1);
}
} // namespace juce
