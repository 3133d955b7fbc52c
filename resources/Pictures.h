#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures the program carries. */
namespace Pictures
{
/** The connection button's picture while both editor ports are open. */
juce::Image getConnectedPicture();
/** The connection button's picture while the instrument is not connected. */
juce::Image getDisconnectedPicture();
} // namespace Pictures
