#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The characters a patch-name editor accepts (the digit 0 stands twice). */
inline constexpr const char* patchNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567890 _.()@#$[]{}-";

inline bool isPatchNameCharacter (juce::juce_wchar ch)
{
    return ch != 0 && ch < 128 && juce::CharPointer_ASCII (patchNameCharacters).indexOf (ch) >= 0;
}

/** The ten bytes of a patch name as the instrument stores them: the name's first ten
    characters, any character outside the accepted set as a blank, blanks after a
    shorter name. Always ten 7-bit bytes, whatever text arrives. */
inline std::array<juce::uint8, 10> makePatchNameBytes (const juce::String& name)
{
    std::array<juce::uint8, 10> bytes;
    bytes.fill (32);
    auto text = name.getCharPointer();
    for (size_t i = 0; i < bytes.size() && ! text.isEmpty(); ++i)
    {
        const auto ch = text.getAndAdvance();
        bytes[i] = isPatchNameCharacter (ch) ? (juce::uint8) ch : (juce::uint8) 32;
    }
    return bytes;
}
