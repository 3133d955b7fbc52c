/*
 * Writes the image as PNG into a temporary file beside the target, then moves it over the target;
 * fails when the stream cannot open or encode.
 */
#include "support/Picture.h"

namespace nelvor::test
{
bool savePicture (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace nelvor::test
