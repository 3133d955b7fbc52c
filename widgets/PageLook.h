#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours and the text face that the editor's pages share, so that the
    settings and the sound pages look alike. */
namespace pageLook
{
inline constexpr juce::uint32 textGrey = 0xFF585858;
inline constexpr juce::uint32 frameGrey = 0xFF898989;
inline constexpr juce::uint32 lightFrameGrey = 0xFF9D9D9D;
inline constexpr juce::uint32 headingOrange = 0xFFEE7A00;
inline constexpr juce::uint32 listOrange = 0xFFEF7A00;
inline constexpr juce::uint32 darkText = 0xFF303030;

/** The pages' captions and values: the regular face at the given height. */
inline juce::Font plainFont (float height)
{
    return juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular");
}
} // namespace pageLook
