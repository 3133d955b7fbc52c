/*
 * Edits a touch curve on screen: a graph of the attached CurvePointSet on the left, and a POS and
 * a VEL knob in a strip at the right edge. Presses and drags on the graph, knob moves and
 * addCurvePoint change the set through selectOrInsertPoint or moveSelectedPoint. Presses, drags,
 * addCurvePoint and setCurve then copy the selected point into the knobs without notification. The
 * graph runs from (10, 10) to (width - 62, height - 10), with x 0..255 across and y 0..127
 * upwards.
 */
#include "widgets/CurveEdit.h"

#include "widgets/PageLook.h"

namespace
{
void styleKnobLabel (juce::Label& label)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (pageLook::textGrey));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label.setColour (juce::TextEditor::textColourId, juce::Colour (pageLook::textGrey));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void styleKnob (CSliderSpecial& slider, double maximum)
{
    // Range and drag limits are both 0..maximum in whole steps, 255 for POS and 127 for VEL, the
    // curve's own x and y spans.
    slider.setRangeAndLimits (0.0, maximum, 1.0);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 80, 16);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x2017F8AD));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (pageLook::headingOrange));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0x9017F8AD));
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (pageLook::frameGrey));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (pageLook::textGrey));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (pageLook::textGrey));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xFFFFFFFF));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (pageLook::textGrey));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (pageLook::textGrey));
}
} // namespace

CurveEdit::CurveEdit (const void*)
{
    posLabel = std::make_unique<juce::Label> ("new label", "POS");
    addAndMakeVisible (*posLabel);
    styleKnobLabel (*posLabel);

    velLabel = std::make_unique<juce::Label> ("new label", "VEL");
    addAndMakeVisible (*velLabel);
    styleKnobLabel (*velLabel);

    posSlider = std::make_unique<CSliderSpecial> ("new slider");
    addAndMakeVisible (*posSlider);
    styleKnob (*posSlider, 255.0);
    posSlider->addListener (this);

    velSlider = std::make_unique<CSliderSpecial> ("new slider");
    addAndMakeVisible (*velSlider);
    styleKnob (*velSlider, 127.0);
    velSlider->addListener (this);

    setSize (600, 168);
}

CurveEdit::~CurveEdit()
{
    posSlider->removeListener (this);
    velSlider->removeListener (this);
}

void CurveEdit::setCurve (CurvePointSet* set)
{
    curve = set;

    if (curve != nullptr)
    {
        // Gives an empty set its two end points and puts an out-of-range selection back on 0
        // before anything reads the selection.
        curve->initCurvePoints();
        followSelectedPointLimits();
        showSelectedPoint();
    }

    repaint();
}

void CurveEdit::addCurvePoint (int x, int y)
{
    if (curve == nullptr)
        return;

    // Unlike mouseDown, the values are passed on unchecked and the enabled state is not tested.
    curve->selectOrInsertPoint (x, y);
    repaint();
    showSelectedPoint();
    followSelectedPointLimits();
}

void CurveEdit::showSelectedPoint()
{
    if (curve == nullptr || ! juce::isPositiveAndBelow (curve->selectedIndex, curve->points.size()))
        return;

    const auto& point = curve->points.getReference (curve->selectedIndex);
    // No notification, so sliderValueChanged doesn't feed these values straight back into
    // moveSelectedPoint.
    posSlider->setValue (point.x, juce::dontSendNotification);
    velSlider->setValue (point.y, juce::dontSendNotification);
}

void CurveEdit::followSelectedPointLimits()
{
    if (curve == nullptr)
        return;

    const auto range = curve->getSelectedPointXRange();
    // Only the POS knob is limited: an inner point gets the span between its neighbours, the first
    // point 0..0 and the last its own x.
    posSlider->setDragLimits (range.first, range.second);
}

juce::Point<int> CurveEdit::curveToScreen (int x, int y) const
{
    const auto graphW = getWidth() - 72;
    const auto graphH = getHeight() - 20;
    // Integer arithmetic: at 600 by 168 the graph is 528 by 148, so (0, 0) lands at (10, 158) and
    // (255, 127) at (538, 10).
    return { 10 + (graphW * x) / 255, getHeight() - 10 - (graphH * y) / 127 };
}

std::pair<int, int> CurveEdit::screenToCurve (int mx, int my) const
{
    // A graph squeezed to nothing maps everything to its origin.
    const auto graphW = juce::jmax (1, getWidth() - 72);
    const auto graphH = juce::jmax (1, getHeight() - 20);
    // Adding half the width rounds x to the nearest value: mx 538 on a 528-wide graph gives 134904
    // / 528, so 255.
    const auto x = ((mx - 10) * 255 + graphW / 2) / graphW;
    const auto row = ((my - 10) * 127) / graphH;
    return { x, row };
}

void CurveEdit::mouseDown (const juce::MouseEvent& e)
{
    if (curve == nullptr || ! isEnabled() || ! e.mods.isLeftButtonDown())
        return;

    const auto [x, row] = screenToCurve (e.x, e.y);

    // Presses on the knobs' strip or the margins do nothing.
    if (x < 0 || x > 255 || row < 0 || row > 127)
        return;

    // Rows count down from the top, so row 0 is y 127; whether a point is selected or inserted,
    // the drag that follows moves the selection.
    curve->selectOrInsertPoint (x, 127 - row);
    repaint();
    dragging = true;
    showSelectedPoint();
    followSelectedPointLimits();
}

void CurveEdit::mouseDrag (const juce::MouseEvent& e)
{
    if (curve == nullptr || ! dragging)
        return;

    const auto [x, row] = screenToCurve (e.x, e.y);

    // moveSelectedPoint clamps x and y. When it removes the point instead, dragging ends, so the
    // rest of the gesture can't move the point that inherited the selection. At a height of 168,
    // removal needs row 178, about 60 pixels below the graph.
    if (curve->moveSelectedPoint (x, 127 - row))
        dragging = false;

    showSelectedPoint();
    repaint();
}

void CurveEdit::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void CurveEdit::sliderValueChanged (juce::Slider* slider)
{
    if (curve == nullptr || (slider != posSlider.get() && slider != velSlider.get()))
        return;

    // Values are truncated to int; VEL never leaves 0..127, so this path can move a point but
    // never removes one, and an end point keeps its x whatever POS says.
    curve->moveSelectedPoint ((int) posSlider->getValue(), (int) velSlider->getValue());
    repaint();
}

void CurveEdit::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (juce::Colour (0xFFEFEFEF));

    g.setColour (juce::Colour (pageLook::textGrey).withMultipliedAlpha (0.5f));
    g.drawRect (10, 10, w - 72, h - 20, 1);

    if (curve != nullptr)
    {
        juce::Point<float> previous;

        for (int i = 0; i < curve->points.size(); ++i)
        {
            const auto& point = curve->points.getReference (i);
            const auto centre = curveToScreen (point.x, point.y).toFloat();

            // The selected point is drawn in the list orange and the rest half-transparent; each
            // point after the first is joined to the one before it in list order.
            g.setColour (i == curve->selectedIndex ? juce::Colour (pageLook::listOrange)
                                                   : juce::Colour (pageLook::darkText).withMultipliedAlpha (0.5f));
            g.fillEllipse (centre.x - 5.0f, centre.y - 5.0f, 10.0f, 10.0f);

            if (i > 0)
            {
                g.setColour (juce::Colour (pageLook::darkText));
                g.drawLine (previous.x, previous.y, centre.x, centre.y, 1.5f);
            }

            previous = centre;
        }
    }

    if (! isEnabled())
    {
        g.setColour (juce::Colour (0xFFEFEFEF).withMultipliedAlpha (0.5f));
        g.fillRect (8, 10, w - 52, h - 20);
    }
}

void CurveEdit::resized()
{
    const auto w = getWidth();
    posLabel->setBounds (w - 52, 4, 44, 16);
    posSlider->setBounds (w - 52, 20, 44, 90);
    velLabel->setBounds (w - 52, 114, 44, 16);
    velSlider->setBounds (w - 52, 130, 44, 90);
}

void CurveEdit::renderCurveTable (juce::uint8* table) const
{
    if (table == nullptr || curve == nullptr || curve->points.isEmpty())
        return;

    const auto& points = curve->points;
    const auto count = points.size();
    // Entries past the last point's x, capped at 255, are left untouched; the table needs at least
    // lastX + 1 entries.
    const auto lastX = juce::jmin (255, points.getLast().x);

    const auto stepBetween = [] (const CurvePoint& from, const CurvePoint& to) {
        const auto dx = to.x - from.x;
        // Integer slope, truncated towards zero; two points sharing an x give 0.
        return dx != 0 ? (to.y - from.y) / dx : 0;
    };

    // Before the first point the entries climb from entry 0 towards it.
    auto step = points.getFirst().x > 0 ? (points.getFirst().y - table[0]) / points.getFirst().x : 0;
    int next = 0;

    for (int i = 0; i <= lastX; ++i)
    {
        // Points are in ascending x, so next only moves forward and lands on the first point at or
        // right of i.
        while (next < count && points.getReference (next).x < i)
            ++next;

        // Points (0, 0), (4, 20) and (8, 24) give entries 0, 5, 10, 15, 20, 21, 22, 23, 24: each
        // point is copied, and the step towards the next point is added until that point is
        // reached.
        if (next < count && points.getReference (next).x == i)
        {
            // Bytes, as the instrument's table: the running value wraps at 256.
            table[i] = (juce::uint8) (points.getReference (next).y & 0xFF);

            if (next + 1 < count)
                step = stepBetween (points.getReference (next), points.getReference (next + 1));

            ++next;
        }
        else if (i > 0)
        {
            table[i] = (juce::uint8) ((table[i - 1] + step) & 0xFF);
        }
    }
}

void CurveEdit::smoothCurveTable (juce::uint8* table)
{
    if (table == nullptr)
        return;

    int a[256], b[256];

    // Deviation from the straight curve i / 2.
    for (int i = 0; i < 256; ++i)
        a[i] = (int) table[i] - i / 2;

    // Least-squares line fits over the first and last seven entries.
    b[0] = (13 * a[0] + 10 * a[1] + 7 * a[2] + 4 * a[3] + a[4] - 2 * a[5] - 5 * a[6]) / 28;
    // Each fit's weights sum to its divisor (28, 14, 28), so a constant deviation c gives back c.
    b[1] = (5 * a[0] + 4 * a[1] + 3 * a[2] + 2 * a[3] + a[4] - a[6]) / 14;
    b[2] = (7 * a[0] + 6 * a[1] + 5 * a[2] + 4 * a[3] + 3 * a[4] + 2 * a[5] + a[6]) / 28;

    // A running mean over the three smoothed values before and the four raw
    // values from here on, each step limited to 3.
    for (int i = 3; i <= 252; ++i)
    {
        // b[i - 3] to b[i - 1] are already smoothed, so the filter feeds on its own output; i + 3
        // reaches 255 on the last pass.
        const auto mean = (b[i - 3] + b[i - 2] + b[i - 1] + a[i] + a[i + 1] + a[i + 2] + a[i + 3]) / 7;
        const auto change = mean - b[i - 1];

        // With b[i - 1] at 10 and a mean of 20, b[i] becomes 13.
        if (change < -3 || change > 3)
            b[i] = b[i - 1] + (change > 0 ? 3 : -3);
        else
            b[i] = mean;
    }

    b[253] = (7 * a[255] + 6 * a[254] + 5 * a[253] + 4 * a[252] + 3 * a[251] + 2 * a[250] + a[249]) / 28;
    b[254] = (5 * a[255] + 4 * a[254] + 3 * a[253] + 2 * a[252] + a[251] - a[249]) / 14;

    const auto q = (13 * a[255] + 10 * a[254] + 7 * a[253] + 4 * a[252] + a[251] - 2 * a[250] - 5 * a[249]) / 28;
    b[255] = (int) ((double) q + 0.5);

    // The straight line i / 2 is added back, and each entry is clamped to 0..127 before it is
    // stored as a byte.
    for (int i = 0; i < 256; ++i)
        table[i] = (juce::uint8) juce::jlimit (0, 127, b[i] + i / 2);
}
