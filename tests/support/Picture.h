#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nelvor::test
{
/** Writes the image to the file as a PNG picture, for anyone to look at. It is
    written under a name of its own beside the file and then put in its place, so
    that two runs at once writing the same picture each leave a whole one, never a
    mix of both. Returns whether the picture is there. */
bool savePicture (const juce::Image& image, const juce::File& file);
} // namespace nelvor::test
