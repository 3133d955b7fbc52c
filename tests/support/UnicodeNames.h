#pragma once

#include <juce_core/juce_core.h>

namespace nelvor::test
{
/** Names of files and folders as users give them, with characters outside ASCII:
    a letter with a diaeresis, and CJK characters. */
inline juce::StringArray unicodeFileNames()
{
    return { juce::String (juce::CharPointer_UTF8 ("f\xc3\xbcr Nelvor")),
             juce::String (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")) };
}
} // namespace nelvor::test
