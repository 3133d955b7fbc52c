/*
 * Draws the two connection-button pictures on request. Both come from one plug drawing on a new
 * transparent 55 x 32 ARGB image: a ring, a small bar at its top and five pins. The disconnected
 * picture adds a dark diagonal stroke over the plug.
 */
#include "resources/Pictures.h"

#include "widgets/PageLook.h"

namespace
{
// A MIDI plug: a ring with five pins and a key notch, light on the orange top bar.
juce::Image drawPlug (bool connected)
{
    juce::Image image (juce::Image::ARGB, 55, 32, true);
    juce::Graphics g (image);
    const auto colour = juce::Colour (0xFFEFEFEF);

    const juce::Rectangle<float> ring (14.5f, 1.5f, 29.0f, 29.0f);
    g.setColour (colour);
    g.drawEllipse (ring, 2.5f);
    g.fillRect (juce::Rectangle<float> (26.0f, 1.0f, 6.0f, 4.0f));

    const auto centre = ring.getCentre();
    for (int i = 0; i < 5; ++i)
    {
        // The angles run from 0.5π to 1.5π in quarter-π steps. With y pointing down, that puts the
        // pins at the bottom, lower left, left, upper left and top of a half circle of radius 8.5
        // around the ring's centre (29, 16).
        const auto angle = juce::MathConstants<float>::pi * (0.5f + (float) i * 0.25f);
        const auto p = centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * 8.5f;
        g.fillEllipse (p.x - 2.0f, p.y - 2.0f, 4.0f, 4.0f);
    }

    if (! connected)
    {
        g.setColour (juce::Colour (pageLook::darkText));
        // The stroke runs from lower left (12, 29) to upper right (46, 3) and crosses the whole
        // ring.
        g.drawLine (12.0f, 29.0f, 46.0f, 3.0f, 3.0f);
    }

    return image;
}
} // namespace

juce::Image Pictures::getConnectedPicture()
{
    return drawPlug (true);
}

juce::Image Pictures::getDisconnectedPicture()
{
    return drawPlug (false);
}
