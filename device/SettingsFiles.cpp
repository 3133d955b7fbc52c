/*
 * Builds and reads the settings files as runs of SysEx messages: writers join messages from
 * DataBlocks and Sysex::valueMessage. Readers refuse any message with a byte of 0x80 or more
 * inside it, then check fixed offsets, header bytes and checksums before copying values out.
 * readFileStart and writeFileReplacing move the raw bytes through FileAccess.
 */
#include "device/SettingsFiles.h"

#include "device/DataBlocks.h"
#include "device/FileAccess.h"
#include "device/SysexCodes.h"
#include "device/SysexMessage.h"

#include <algorithm>
#include <cstdio>

namespace SettingsFiles
{
namespace
{
void append (Bytes& out, const Bytes& message)
{
    out.insert (out.end(), message.begin(), message.end());
}

/** True when every byte between a message's first and last byte (its F0 and F7)
    has bit 7 clear. The checksums leave bit 7 out, so a byte with it set would
    pass them and change a value on its way to the pages and the instrument. */
bool isSevenBitMessage (const juce::uint8* message, int length)
{
    return std::all_of (message + 1, message + length - 1, [] (juce::uint8 b) { return b < 0x80; });
}
} // namespace

//==============================================================================
Bytes makeGlobalFile (const int* settings25, const int* ccNumbers16)
{
    Bytes file;
    file.reserve (globalFileLength);
    append (file, DataBlocks::makeGlobalDump (settings25));
    append (file, DataBlocks::makeMidiCcDump (ccNumbers16));
    return file;
}

std::optional<GlobalFile> readGlobalFile (const juce::uint8* bytes, int count)
{
    if (bytes == nullptr)
        return {};

    // A count of 89 fits neither form and is refused; anything from 90 up is read as the 25-pair
    // form.
    int pairs = 0;
    if (count >= globalFileLength)
        pairs = 25;
    else if (count == oldGlobalFileLength)
        pairs = 24;
    else
        return {};

    // The GLOBAL message is 12 + 2p bytes: with 25 pairs it spans 0..61 with its checksum at 60,
    // so the MIDI CC dump starts at 62, with its numbers at 72..87 and their checksum at 88.
    const int globalLength = 12 + 2 * pairs;
    if (! isSevenBitMessage (bytes, globalLength) || ! isSevenBitMessage (bytes + globalLength, DataBlocks::midiCcDumpLength))
        return {};

    // Bytes 6..8 are the command, sub-command and block id of a GLOBAL data block.
    if (bytes[6] != 0x02 || bytes[7] != 0x00 || bytes[8] != 0x00)
        return {};

    if (sysexChecksum (bytes, 6, 9 + 2 * pairs) != bytes[10 + 2 * pairs])
        return {};

    if (sysexChecksum (bytes, 18 + 2 * pairs, 37 + 2 * pairs) != bytes[38 + 2 * pairs])
        return {};

    GlobalFile file;
    file.pairCount = pairs;
    for (int n = 0; n < pairs; ++n)
        file.values[(size_t) n] = bytes[10 + 2 * n] * 128 + bytes[11 + 2 * n];
    for (int s = 0; s < 16; ++s)
        file.ccNumbers[(size_t) s] = bytes[22 + 2 * pairs + s];
    return file;
}

//==============================================================================
Bytes makeSetupFile (const ExpertSettings& settings)
{
    Bytes file;
    file.reserve (setupFileLength);

    // Each setting goes as 00 n high low and the placeholder 00, 14 bytes in all: v >> 7 and the
    // builder's 7-bit mask split 300 into 02 2C.
    for (int n = 0; n < shortHardwareSettings; ++n)
    {
        const int v = settings.values[(size_t) n];
        append (file, Sysex::valueMessage (SysexSubHardwareParam, { 0x00, n, v >> 7, v }));
    }

    for (int k = 0; k < keyHardwareSettings; ++k)
    {
        const auto& parts = settings.keyParts[(size_t) k];
        append (file, Sysex::valueMessage (SysexSubHardwareParam, { 0x00, firstKeySetting + k, parts[0], parts[1], parts[2], parts[3] }));
    }

    for (int m = 0; m < userTouchCurves; ++m)
        append (file, DataBlocks::makeTouchCurveDump (m, settings.curves[(size_t) m].data()));

    // 16 x 14 = 224 and 25 x 16 = 400 put the key settings at 224 and the curves at 624; five
    // 270-byte curves bring the total to 1,974.
    jassert ((int) file.size() == setupFileLength);
    return file;
}

std::optional<ExpertFile> readExpertFile (const juce::uint8* bytes, int count)
{
    if (bytes == nullptr || count < setupFileLength)
        return {};

    for (int n = 0; n < shortHardwareSettings; ++n)
        if (! isSevenBitMessage (bytes + shortSettingLength * n, shortSettingLength))
            return {};
    for (int k = 0; k < keyHardwareSettings; ++k)
        if (! isSevenBitMessage (bytes + firstKeySettingOffset + keySettingLength * k, keySettingLength))
            return {};
    for (int m = 0; m < userTouchCurves; ++m)
        if (! isSevenBitMessage (bytes + firstTouchCurveOffset + DataBlocks::touchCurveDumpLength * m, DataBlocks::touchCurveDumpLength))
            return {};

    ExpertFile file;

    // Byte 9 holds the setting number; a message whose sub-command or number does not fit leaves
    // that setting absent instead of failing the file.
    const auto isSetting = [] (const juce::uint8* message, int n) {
        return message[0] == 0xF0 && message[7] == SysexSubHardwareParam && message[9] == n;
    };

    for (int n = 0; n < shortHardwareSettings; ++n)
    {
        const auto* message = bytes + shortSettingLength * n;
        if (isSetting (message, n))
            file.settings[(size_t) n] = { true, message[10] & 0x7F, message[11] & 0x7F };
    }

    for (int k = 0; k < keyHardwareSettings; ++k)
    {
        const int n = firstKeySetting + k;
        const auto* message = bytes + firstKeySettingOffset + keySettingLength * k;
        if (isSetting (message, n))
            file.settings[(size_t) n] = { true, message[10] * 256 + message[11], message[12] * 256 + message[13] };
    }

    for (int m = 0; m < userTouchCurves; ++m)
    {
        const auto* message = bytes + firstTouchCurveOffset + DataBlocks::touchCurveDumpLength * m;
        if (message[0] == 0xF0 && message[8] == SysexBlockTouchCurve && message[10] == m)
        {
            file.curvePresent[(size_t) m] = true;
            // The 256 curve bytes are copied from byte 12 on, in the order the dump holds them.
            std::copy (message + 12, message + 12 + 256, file.curveBytes[(size_t) m].begin());
        }
    }

    return file;
}

//==============================================================================
std::optional<std::array<int, 64>> readMacroFile (const juce::uint8* bytes, int count)
{
    if (bytes == nullptr || count < macroFileLength || ! isSevenBitMessage (bytes, macroFileLength))
        return {};

    // The checksum covers the command through the last of the 64 settings at 10..73 and sits at
    // 74, before the F7 at 75.
    if (sysexChecksum (bytes, 6, 73) != bytes[74])
        return {};

    std::array<int, 64> settings {};
    for (int n = 0; n < 64; ++n)
        settings[(size_t) n] = bytes[10 + n];
    return settings;
}

//==============================================================================
bool readFileStart (const juce::String& path, int maxBytes, Bytes& bytes)
{
    bytes.clear();

    const auto file = FileAccess::open (path, "rb");
    if (file == nullptr)
        return false;

    // The buffer is sized for the most wanted and cut to what fread returned; a short file is no
    // error, only ferror is, and a negative maxBytes reads nothing.
    bytes.resize ((size_t) juce::jmax (0, maxBytes));
    const auto read = std::fread (bytes.data(), 1, bytes.size(), file.get());
    const bool failed = std::ferror (file.get()) != 0;

    bytes.resize (read);
    return ! failed;
}

bool writeFileReplacing (const juce::String& path, const Bytes& bytes)
{
    return FileAccess::replaceFile (path, bytes.data(), bytes.size());
}
} // namespace SettingsFiles
