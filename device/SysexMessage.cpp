/*
 * Every builder starts from the same eight-byte head followed by masked data. It then appends an
 * F7, a checksum and F7, or the 00 placeholder and F7. The two overloads of each builder share one
 * template, so initializer lists of ints and byte vectors are framed alike.
 */
#include "device/SysexMessage.h"

#include "device/SysexCodes.h"

#include <utility>

namespace Sysex
{
namespace
{
constexpr int commandAt = 6;

juce::uint8 low7 (int value) { return (juce::uint8) (value & 0x7F); }

/** F0 00 20 54 21 00, the command, the sub-command and the data: all but the end. */
template <typename Values>
std::vector<juce::uint8> start (int command, int subCommand, const Values& data)
{
    std::vector<juce::uint8> message { 0xF0, ManufacturerId[0], ManufacturerId[1], ManufacturerId[2],
                                       (juce::uint8) SysexModelEditor, 0x00, low7 (command), low7 (subCommand) };
    // Room for the data and the two closing bytes that every builder adds.
    message.reserve (message.size() + data.size() + 2);
    for (auto b : data)
        message.push_back (low7 ((int) b));
    return message;
}

std::vector<juce::uint8> finished (std::vector<juce::uint8> message)
{
    message.push_back (0xF7);
    return message;
}

std::vector<juce::uint8> finishedWithChecksum (std::vector<juce::uint8> message)
{
    // Sums from the command at index 6 to the last data byte: command 03, sub-command 13 and no
    // data give (0x03 + 0x13) & 0x7F = 0x16.
    message.push_back ((juce::uint8) sysexChecksum (message.data(), commandAt, (int) message.size() - 1));
    return finished (std::move (message));
}
} // namespace

std::vector<juce::uint8> editorMessage (int command, int subCommand, std::initializer_list<int> data)
{
    return finished (start (command, subCommand, data));
}

std::vector<juce::uint8> editorMessage (int command, int subCommand, const std::vector<juce::uint8>& data)
{
    return finished (start (command, subCommand, data));
}

std::vector<juce::uint8> editorMessageWithChecksum (int command, int subCommand, std::initializer_list<int> data)
{
    return finishedWithChecksum (start (command, subCommand, data));
}

std::vector<juce::uint8> editorMessageWithChecksum (int command, int subCommand, const std::vector<juce::uint8>& data)
{
    return finishedWithChecksum (start (command, subCommand, data));
}

std::vector<juce::uint8> valueMessage (int subCommand, std::initializer_list<int> valueBytes)
{
    auto message = start (SysexCmdData, subCommand, valueBytes);
    // The placeholder follows the masked value bytes and is not itself a checksum.
    message.push_back (0x00);
    return finished (std::move (message));
}
} // namespace Sysex
