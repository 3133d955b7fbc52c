#include "device/SysexMessage.h"

#include "device/SysexCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

struct Case
{
    const char* name;
    bool withChecksum;
    int command, subCommand;
    std::initializer_list<int> data;
    Bytes expected;
};

Bytes build (const Case& c, std::initializer_list<int> data)
{
    return c.withChecksum ? Sysex::editorMessageWithChecksum (c.command, c.subCommand, data)
                          : Sysex::editorMessage (c.command, c.subCommand, data);
}

Bytes build (const Case& c, const Bytes& data)
{
    return c.withChecksum ? Sysex::editorMessageWithChecksum (c.command, c.subCommand, data)
                          : Sysex::editorMessage (c.command, c.subCommand, data);
}
} // namespace

// Each shape the editor sends, byte for byte, whether the data comes as a list or
// as a vector.
TEST (SysexMessage, BuildsTheEditorFrameWithOrWithoutItsChecksum)
{
    const Case cases[] = {
        { "versions request", false, SysexCmdVersions, SysexSubVersions, {}, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x00, 0x00, 0xF7 } },
        { "device id request", false, SysexCmdDeviceId, SysexSubDeviceId, { 0x00 }, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x74, 0x01, 0x00, 0xF7 } },
        { "patch parameter 226 = 1", false, SysexCmdData, SysexSubPatchParam, { 0x01, 0x62, 0x00, 0x01, 0x00 }, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x09, 0x01, 0x62, 0x00, 0x01, 0x00, 0xF7 } },
        // 03 + 12 = 15
        { "MACRO request", true, SysexCmdRequestBlock, SysexBlockMacro, {}, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x03, 0x12, 0x15, 0xF7 } },
        // 03 + 15 + 1F = 37
        { "CATEGORY 31 request", true, SysexCmdRequestBlock, SysexBlockCategory, { 0x1F }, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x03, 0x15, 0x1F, 0x37, 0xF7 } },
        // 02 + 00 + 14 + 00 + 02 + 00 + 7F + 7F = 116, & 7F = 16: the sum wraps.
        { "touch curve dump, wrapping", true, SysexCmdData, SysexSubBlock, { SysexBlockTouchCurve, 0x00, 0x02, 0x00, 0x7F, 0x7F }, { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x00, 0x14, 0x00, 0x02, 0x00, 0x7F, 0x7F, 0x16, 0xF7 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (build (c, c.data), c.expected) << c.name;
        EXPECT_EQ (build (c, Bytes (c.data.begin(), c.data.end())), c.expected) << c.name << " (vector)";
    }
}

// A value of 0x80 or more would end or corrupt the SysEx on the wire: every data
// byte keeps its low 7 bits only, in the checksummed form too.
TEST (SysexMessage, DataBytesKeepTheirLowSevenBits)
{
    EXPECT_EQ (Sysex::editorMessage (SysexCmdData, SysexSubPatchParam, { 0x80, 0xFF, 0x1C5, -1 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x09, 0x00, 0x7F, 0x45, 0x7F, 0xF7 }));
    EXPECT_EQ (Sysex::editorMessage (SysexCmdData, SysexSubPatchName, Bytes { 0x81, 0xC2, 0x43 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x05, 0x01, 0x42, 0x43, 0xF7 }));
    // 03 + 15 + 05 = 1D
    EXPECT_EQ (Sysex::editorMessageWithChecksum (SysexCmdRequestBlock, SysexBlockCategory, { 0x85 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x03, 0x15, 0x05, 0x1D, 0xF7 }));
    EXPECT_EQ (Sysex::editorMessageWithChecksum (SysexCmdRequestBlock, SysexBlockCategory, Bytes { 0x85 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x03, 0x15, 0x05, 0x1D, 0xF7 }));
}

// A single value ends in the 00 that stands where a checksum would: 14 bytes for
// four value bytes, 16 for six.
TEST (SysexMessage, AValueMessageEndsInItsZeroByte)
{
    EXPECT_EQ (Sysex::valueMessage (SysexSubGlobalParam, { 0x00, 0x0B, 0x00, 0x78 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x08, 0x00, 0x0B, 0x00, 0x78, 0x00, 0xF7 }));
    EXPECT_EQ (Sysex::valueMessage (SysexSubHardwareParam, { 0x00, 0x10, 0x01, 0x02, 0x03, 0x04 }),
               (Bytes { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x16, 0x00, 0x10, 0x01, 0x02, 0x03, 0x04, 0x00, 0xF7 }));
}
