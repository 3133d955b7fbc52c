#pragma once

#include <cstdint>

/** The editor protocol: F0, the manufacturer id, the model, 00, a command, a
    sub-command, data, F7. Where a message has a checksum it is the sum of the bytes
    from the command to the last data byte, & 0x7F, just before the F7. */
namespace Sysex
{
constexpr std::uint8_t ManufacturerId[3] = { 0x00, 0x20, 0x54 };
}

enum SysexCode : int
{
    SysexModelEditor = 0x21,
    SysexModelLoader = 0x7B,
    SysexModelFlash = 0x7D,

    // Commands (byte 6)
    SysexCmdVersions = 0x00,
    SysexCmdRequest = 0x01,
    SysexCmdData = 0x02,
    SysexCmdRequestBlock = 0x03,
    SysexCmdPatchSaved = 0x06,
    SysexCmdFactoryReset = 0x09,
    SysexCmdDeviceId = 0x74,
    SysexCmdKeyScanMonitor = 0x76,
    SysexCmdUnlogged = 0x77,
    SysexCmdRealWaveSensi = 0x7C,
    SysexCmdAck = 0x7E,
    SysexCmdNak = 0x7F,

    // Sub-commands (byte 7)
    SysexSubBlock = 0x00,
    SysexSubPatch = 0x01,
    SysexSubPatchName = 0x05,
    SysexSubGlobalParam = 0x08,
    SysexSubPatchParam = 0x09,
    SysexSubMacroParam = 0x15,
    SysexSubHardwareParam = 0x16,
    SysexSubLevel = 0x17,
    SysexSubKeyScan = 0x18,
    SysexSubMidiCcSlot = 0x19,
    SysexSubVersions = 0x00, // after SysexCmdVersions, in the request and its reply
    SysexSubDeviceId = 0x01, // after SysexCmdDeviceId, in the request and its reply

    // Block ids (byte 8 after SysexSubBlock, byte 7 after SysexCmdRequestBlock)
    SysexBlockGlobal = 0x00,
    SysexBlockPatch = 0x01,
    SysexBlockMacro = 0x12,
    SysexBlockHardware = 0x13,
    SysexBlockTouchCurve = 0x14,
    SysexBlockCategory = 0x15,
    SysexBlockMidiCc = 0x16,

    // The parameter number, in a single-parameter message, that carries the
    // modified mark: 1 while the edit buffer differs from the stored patch, 0 once
    // it is cleared. It lies past the patch's own values.
    SysexParamModifiedMark = 226
};

/** The checksum of bytes [first, last] (inclusive), added to a start value. */
inline int sysexChecksum (const std::uint8_t* bytes, int first, int last, int start = 0)
{
    int sum = start;
    for (int i = first; i <= last; ++i)
        sum += bytes[i];
    return sum & 0x7F;
}

/** True for a SysEx of the instrument's maker: F0 00 20 54 and at least eight
    bytes in all. */
inline bool hasManufacturerId (const std::uint8_t* bytes, int count)
{
    return bytes != nullptr && count >= 8 && bytes[0] == 0xF0 && bytes[1] == Sysex::ManufacturerId[0]
        && bytes[2] == Sysex::ManufacturerId[1] && bytes[3] == Sysex::ManufacturerId[2];
}

/** True for an editor-protocol message: F0 00 20 54 21 00. */
inline bool isEditorSysex (const std::uint8_t* bytes, int count)
{
    return hasManufacturerId (bytes, count) && bytes[4] == SysexModelEditor && bytes[5] == 0x00;
}

/** True for a message of the firmware update's loader or flash protocol:
    F0 00 20 54 7B or F0 00 20 54 7D. */
inline bool isUpdateSysex (const std::uint8_t* bytes, int count)
{
    return hasManufacturerId (bytes, count) && (bytes[4] == SysexModelLoader || bytes[4] == SysexModelFlash);
}
