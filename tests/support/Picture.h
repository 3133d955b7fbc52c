#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nelvor::test
{
/** Writes the image to the file as a PNG picture, for anyone to look at. It is
    written under a name of its own beside the file and then put in its place, so
    that two runs at once writing the same picture each leave a whole one, never a
    mix of both. Returns whether the picture is there. */
bool savePicture (const juce::Image& image, const juce::File& file);

/** Whether both images are there, of one size, with every pixel the same. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace nelvor::test
