#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the tremolo waveforms, 120 x 43 pixels each: a few periods
    of the shape as a thin red line on a transparent background.

    They are drawn on request and not kept here, so no image outlives the
    framework; the page that shows one keeps what it has drawn. */
namespace TremoloPictures
{
constexpr int width = 120;
constexpr int height = 43;
constexpr int count = 5;

/** Waveform `index`: 0 sine, 1 triangle, 2 rising saw, 3 falling saw, 4 square;
    a null image for any other index. */
juce::Image drawTremoloPicture (int index);
} // namespace TremoloPictures
