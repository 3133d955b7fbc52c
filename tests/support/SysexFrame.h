#pragma once

#include "device/SysexMessage.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace nelvor::test
{
/** An editor-protocol message: F0 00 20 54 21 00, the bytes from the command on
    (the command, the sub-command and the data, each 7-bit), F7. */
inline std::vector<juce::uint8> frame (std::initializer_list<int> fromCommand)
{
    jassert (fromCommand.size() >= 2);
    const auto* b = fromCommand.begin();
    return Sysex::editorMessage (b[0], b[1], std::vector<juce::uint8> (b + 2, fromCommand.end()));
}

/** A single patch parameter as the editor sends it: the parameter's number and
    its stored value, each as a high and a low 7 bits. */
inline std::vector<juce::uint8> paramMessage (int parameter, int stored)
{
    return frame ({ 0x02, 0x09, (parameter >> 7) & 0x7F, parameter & 0x7F, (stored >> 7) & 0x7F, stored & 0x7F, 0x00 });
}
} // namespace nelvor::test
