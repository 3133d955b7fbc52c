/*
 * Stores the on and off colours and the off caption that drawToggleButton reads at each paint: a
 * rounded box in the state's colour, captioned with the button text when on and with offText when
 * off.
 */
#include "widgets/LookAndFeelToggleButton.h"

namespace juce
{
void userLookAndFeel_toggleButton::setColours (Colour newOnColour, Colour newOffColour)
{
    onColour = newOnColour;
    offColour = newOffColour;
}

void userLookAndFeel_toggleButton::setOffText (const String& text)
{
    offText = text;
}

void userLookAndFeel_toggleButton::drawToggleButton (Graphics& g, ToggleButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto on = button.getToggleState();

    g.setColour (on ? onColour : offColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);

    g.setColour (button.findColour (ToggleButton::textColourId));
    // A 16-pixel button gets a 12-pixel font; from 20 pixels up the height stays at 15.
    g.setFont (g.getCurrentFont().withHeight (jmin ((float) height * 0.75f, 15.0f)));

    // Set after the colour, which would otherwise replace it, and after the box is filled, so only
    // the caption fades.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (on ? button.getButtonText() : offText,
                      Rectangle<int> (2, 0, jmax (0, width - 3), height),
                      Justification::centred, 10);
}
} // namespace juce
