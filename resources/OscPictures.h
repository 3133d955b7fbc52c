#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small pictures of the OSC page: one per oscillator waveform, LFO shape
    and filter type, each 120 x 43 pixels.

    They are drawn on request and not kept here, so no image outlives the
    framework; the page that shows them keeps what it has drawn. */
namespace OscPictures
{
constexpr int width = 120;
constexpr int height = 43;

constexpr int numOscillatorPictures = 59;
constexpr int numLfoPictures = 14;
constexpr int numFilterPictures = 7;

/** Waveform `index` (0..58) of the oscillator list, opaque on white; a null
    image for any other index. */
juce::Image drawOscillatorPicture (int index);

/** LFO shape `index` (0..13), on a transparent background; a null image for
    any other index. */
juce::Image drawLfoPicture (int index);

/** The response of filter type `index` (0..6) on a transparent background; type
    0 (off) is fully transparent. A null image for any other index. */
juce::Image drawFilterPicture (int index);
} // namespace OscPictures
