#include "widgets/LookAndFeelToggleButton2.h"

#include "widgets/PageLook.h"

namespace juce
{
void userLookAndFeel_toggleButton2::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto enabled = button.isEnabled();
    const auto on = button.getToggleState();

    // The whole toggle is drawn at one opacity; it is folded into every colour
    // because setting a colour replaces the context's opacity.
    const auto opacity = enabled ? 0.8f : 0.2f;
    const auto boxH = (2 * height) / 3;
    const uint8 hoverAlpha = button.isMouseOverOrDragging() ? 0xFF : 0xCC;

    auto paint = [&] (Colour c) { g.setColour (c.withMultipliedAlpha (opacity)); };
    const auto captionColour = button.findColour (enabled ? ToggleButton::textColourId
                                                          : ToggleButton::tickDisabledColourId);

    // A disabled caption takes the colour its owner gave for that; without one, the
    // framework's pale default at this opacity would wipe the caption out, so it
    // fades its own text colour as a disabled label does.
    auto paintCaption = [&] {
        if (enabled || button.isColourSpecified (ToggleButton::tickDisabledColourId))
            paint (captionColour);
        else
            g.setColour (button.findColour (ToggleButton::textColourId).withMultipliedAlpha (0.3f));
    };

    if (toggleStyle == 0)
    {
        const Rectangle<int> box (4, 6, jmax (0, width - 8), jmax (0, boxH - 8));

        if (on)
        {
            paint (Colour (pageLook::listOrange));
            g.fillRoundedRectangle (box.toFloat(), 3.5f);
            // Light text on the faded box of a disabled switch would vanish: there
            // the word takes the box's own colour, so the state still reads.
            if (enabled)
                paint (Colour (0xFFEFEFEF).withAlpha (hoverAlpha));
            else
                g.setColour (Colour (pageLook::listOrange).withMultipliedAlpha (0.8f));
            g.drawFittedText ("ON", box, Justification::centred, 1);
        }
        else
        {
            paint (Colour (pageLook::textGrey).withAlpha (hoverAlpha));
            g.drawRoundedRectangle (3.5f, 5.5f, (float) (width - 8), (float) (boxH - 8), 3.5f, 1.0f);
            g.drawFittedText ("OFF", box, Justification::centred, 1);
        }

        paintCaption();
        g.drawFittedText (button.getButtonText(),
                          Rectangle<int> (-10, boxH, width + 20, jmax (0, height - boxH - 2)),
                          Justification::centred, 2);
    }
    else
    {
        const auto half = boxH / 2;
        const auto cy = height / 2;

        paint (Colour (0xC0303030));
        g.fillEllipse ((float) 2, (float) (cy - half - 1), (float) (boxH + 2), (float) (boxH + 2));
        paint (Colour (0xFFEFEFEF));
        g.fillEllipse ((float) 3, (float) (cy - half), (float) boxH, (float) boxH);

        if (on)
        {
            paint (Colour (pageLook::listOrange));
            g.fillEllipse ((float) half, (float) (cy - 3), 6.0f, 6.0f);
        }

        paintCaption();
        g.drawFittedText (button.getButtonText(),
                          Rectangle<int> (boxH + 10, 0, jmax (0, width - boxH - 14), height),
                          Justification::centredLeft, 1);
    }
}
} // namespace juce
