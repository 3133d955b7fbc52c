#pragma once

#include "device/SysexMessage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace nelvor::test
{
/** An editor-protocol message: F0 00 20 54 21 00, the bytes from the command on
    (the command, the sub-command and the data, each 7-bit), F7.

    The builder cuts every byte to 7 bits, as the editor's messages need; an
    expectation written with a wider byte would be cut the same way and could no
    longer tell a wrong byte from a right one, so such a byte fails the test. */
inline std::vector<juce::uint8> frame (std::initializer_list<int> fromCommand)
{
    if (fromCommand.size() < 2)
    {
        ADD_FAILURE() << "frame() needs a command and a sub-command";
        return {};
    }
    int index = 0;
    for (int value : fromCommand)
    {
        if (value < 0 || value > 0x7F)
            ADD_FAILURE() << "frame() byte " << index << " is " << value << ", wider than 7 bits";
        ++index;
    }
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
