/*
 * Draws one tremolo waveform per call into a new image. shapeAt maps a phase in periods to a level
 * from -1 to 1. The drawing samples that shape 601 times across three periods and joins the points
 * into one path. The path is stroked in red onto a transparent image inset from the edges.
 */
#include "resources/TremoloPictures.h"

#include <cmath>

namespace
{
constexpr float cycles = 3.0f;

// The result lies in [0, 1) for negative x as well, e.g. frac (-0.25) = 0.75.
float frac (float x) { return x - std::floor (x); }

/** The shape at phase x (in periods), -1..1. */
float shapeAt (int index, float x)
{
    switch (index)
    {
        case 0: return std::sin (juce::MathConstants<float>::twoPi * x);
        // At x = 0, frac (0.25) = 0.25 gives 1 - 4 * 0.25 = 0; at x = 0.25 the level is 1. So the
        // triangle starts at 0 and rises, in phase with the sine.
        case 1: return 1.0f - 4.0f * std::abs (frac (x + 0.25f) - 0.5f);
        case 2: return 2.0f * frac (x) - 1.0f;
        case 3: return 1.0f - 2.0f * frac (x);
        default: return frac (x) < 0.5f ? 1.0f : -1.0f;
    }
}
} // namespace

juce::Image TremoloPictures::drawTremoloPicture (int index)
{
    if (! juce::isPositiveAndBelow (index, count))
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Inset 4 px at each side and 5 px at top and bottom, which leaves 112 x 33.
    const juce::Rectangle<float> area (4.0f, 5.0f, (float) width - 8.0f, (float) height - 10.0f);

    // Sampled finely enough that the vertical edges of the saws and the square
    // come out as straight lines.
    constexpr int samples = 600;
    juce::Path path;
    for (int i = 0; i <= samples; ++i)
    {
        const float t = (float) i / (float) samples;
        // At t = 1 the phase would be exactly 3, where frac is 0. The saws and the square would
        // then jump back in the last sample and draw a stray edge at the right border.
        const float phase = juce::jmin (t * cycles, cycles - 0.0001f);
        const juce::Point<float> p (area.getX() + t * area.getWidth(),
                                    area.getCentreY() - shapeAt (index, phase) * area.getHeight() * 0.5f);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    g.setColour (juce::Colour (0xFFE02020));
    g.strokePath (path, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}
