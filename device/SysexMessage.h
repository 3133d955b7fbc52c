#pragma once

#include "device/SysexCodes.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

/** Builds the editor protocol's messages: F0, the manufacturer id, the editor
    model, 00, the command, the sub-command, the data and F7, the frame laid out in
    SysexCodes.h.

    Every byte between the F0 and the F7 is masked to 7 bits: a byte of 0x80 or
    more would end or corrupt the SysEx on the wire, so a value handed in is cut to
    its low 7 bits rather than passed through. */
namespace Sysex
{
/** The message without a checksum: F0 00 20 54 21 00 command subCommand data F7. */
std::vector<juce::uint8> editorMessage (int command, int subCommand, std::initializer_list<int> data = {});
std::vector<juce::uint8> editorMessage (int command, int subCommand, const std::vector<juce::uint8>& data);

/** The message with its checksum before the F7: the sum of the bytes from the
    command to the last data byte, & 0x7F. */
std::vector<juce::uint8> editorMessageWithChecksum (int command, int subCommand, std::initializer_list<int> data = {});
std::vector<juce::uint8> editorMessageWithChecksum (int command, int subCommand, const std::vector<juce::uint8>& data);
/** A single-value message: 02 (data), the sub-command, the value's bytes and the
    00 that stands where a checksum would (these messages carry none). */
std::vector<juce::uint8> valueMessage (int subCommand, std::initializer_list<int> valueBytes);
} // namespace Sysex
