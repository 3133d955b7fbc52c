/*
 * Builds the dumps of the editor protocol's data blocks, and checks or reads the replies that the
 * instrument sends back. Each writer collects its block's fields in a byte vector, masks every
 * value to 7 bits with low7, and passes the vector to Sysex::editorMessageWithChecksum with the
 * data command and a sub-code. Each reader first tests the pointer and the byte count. Only then
 * does it compare the checksum of a fixed byte range, seeded with a block-specific start value,
 * against the byte stored for it.
 */
#include "device/DataBlocks.h"

#include "device/SysexCodes.h"
#include "device/SysexMessage.h"

namespace DataBlocks
{
namespace
{
// Keeps the low 7 bits: 200 (0xC8) becomes 0x48, so no data byte reaches 0x80.
juce::uint8 low7 (int value) { return (juce::uint8) (value & 0x7F); }

// True when sysexChecksum over bytes first..last, seeded with start, equals the byte at index at.
bool checksumMatches (const juce::uint8* message, int first, int last, int start, int at)
{
    return sysexChecksum (message, first, last, start) == message[at];
}
} // namespace

//==============================================================================
Bytes makePatchDump (int bank, int patch, const int* values)
{
    // Bank 4 passes unchanged; any other bank is masked to 0..3, so bank 5 is sent as 1.
    Bytes data { low7 (bank == 4 ? 4 : (bank & 3)), low7 (patch) };
    for (int i = 0; i < patchValues; ++i)
        data.push_back (low7 (values[i]));
    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubPatch, data);
}

bool isGoodPatchReply (const juce::uint8* message, int count)
{
    // The count test comes first, so a short reply is rejected before the checksum reads up to
    // byte 198.
    return message != nullptr && count >= patchReplyLength
        && checksumMatches (message, 10, 197, 0x02 + 0x00 + SysexBlockPatch, 198);
}

//==============================================================================
Bytes makeGlobalDump (const int* settings25)
{
    Bytes data { SysexBlockGlobal, 0x00 };
    for (int n = 0; n < globalSettings; ++n)
    {
        // Each setting is split into two 7-bit halves: 300 is sent as 2, 44.
        data.push_back (low7 (settings25[n] >> 7));
        data.push_back (low7 (settings25[n]));
    }
    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
}

std::optional<GlobalReply> readGlobalReply (const juce::uint8* message, int count)
{
    if (message == nullptr)
        return std::nullopt;

    // A complete reply ends at 61; a shorter one from older firmware still ends
    // within this window.
    int end = -1;
    // The search also stops at count, so it never reads past the message.
    for (int i = 57; i <= 100 && i < count; ++i)
    {
        if (message[i] == 0xF7)
        {
            end = i;
            break;
        }
    }

    if (end < 0)
        return std::nullopt;

    const int checksumAt = end - 1;
    GlobalReply reply;
    // A complete reply has its F7 at 61 and the checksum at 60, covering bytes 10..59.
    reply.checksumGood = checksumMatches (message, 10, checksumAt - 1, 0x02, checksumAt);
    // Whole pairs only: (60 - 10) / 2 = 25, while an F7 at 57 gives (56 - 10) / 2 = 23.
    reply.pairCount = juce::jmin (globalSettings, (checksumAt - 10) / 2);

    for (int n = 0; n < reply.pairCount; ++n)
    {
        reply.highBytes[n] = message[10 + 2 * n];
        reply.lowBytes[n] = message[11 + 2 * n];
        // Rejoins the halves: 2 * 128 + 44 = 300.
        reply.values[n] = reply.highBytes[n] * 128 + reply.lowBytes[n];
    }

    return reply;
}

//==============================================================================
Bytes makeMidiCcDump (const int* ccNumbers16)
{
    Bytes data { SysexBlockMidiCc, 0x00 };
    for (int s = 0; s < midiCcSlots; ++s)
        data.push_back (low7 (ccNumbers16[s]));
    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
}

bool isGoodMidiCcReply (const juce::uint8* message, int count)
{
    return message != nullptr && count >= midiCcDumpLength
        && checksumMatches (message, 10, 25, 0x02 + SysexBlockMidiCc, 26);
}

//==============================================================================
Bytes makeMacroDump (const int* settings64)
{
    Bytes data { SysexBlockMacro, 0x00 };
    for (int n = 0; n < macroSettings; ++n)
        data.push_back (low7 (settings64[n]));
    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
}

bool isGoodMacroReply (const juce::uint8* message, int count, int startValue)
{
    // Data starts at byte 9 here, not 10. The start value is what tells block 0x12 from block
    // 0x13.
    return message != nullptr && count >= macroReplyLength && checksumMatches (message, 9, 72, startValue, 73);
}

//==============================================================================
Bytes makeTouchCurveDump (int m, const juce::uint8* curveByPosition)
{
    Bytes data { SysexBlockTouchCurve, 0x00, low7 (m), 0x00 };
    // Sent from position 255 down to position 0.
    for (int position = touchCurvePositions - 1; position >= 0; --position)
        data.push_back (low7 (curveByPosition[position]));
    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
}

bool isGoodTouchCurveReply (const juce::uint8* message, int count)
{
    // Byte 9 feeds the checksum seed, and it is read only after the count test.
    return message != nullptr && count >= touchCurveReplyLength
        && checksumMatches (message, 10, 265, 0x02 + SysexBlockTouchCurve + message[9], 266);
}

//==============================================================================
Bytes makeCategoryDump (int n, const juce::String& name, const int* refs64)
{
    Bytes data { SysexBlockCategory, low7 (n) };

    // An empty name sends two zero bytes and no entries, and refs64 is not read.
    if (name.isEmpty())
    {
        data.push_back (0x00);
        data.push_back (0x00);
        return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
    }

    auto text = name.getCharPointer();
    for (int i = 0; i < 14; ++i)
        data.push_back (text.isEmpty() ? (juce::uint8) 0 : low7 ((int) text.getAndAdvance()));

    int entries = 0;
    for (; entries < categoryEntries; ++entries)
    {
        const int ref = refs64[entries];
        // Stops at the first reference above 1023 or with bit 0x80 set: 0x105 becomes 1, 5, but
        // 0x180 ends the list.
        if (ref > 1023 || (ref & 0x80) != 0)
            break;
        data.push_back ((juce::uint8) ((ref >> 8) & 3));
        data.push_back (low7 (ref));
    }

    // The 7F 7F end mark is written only when the list stopped before 64 entries.
    if (entries < categoryEntries)
    {
        data.push_back (0x7F);
        data.push_back (0x7F);
    }

    return Sysex::editorMessageWithChecksum (SysexCmdData, SysexSubBlock, data);
}

CategoryReply readCategoryReply (const juce::uint8* message, int count)
{
    CategoryReply reply;

    // Byte 10 and the checksum and F7 after it must be there to tell anything;
    // only a 0 there says that the category is absent.
    if (message == nullptr || count < 11)
    {
        reply.damaged = true;
        return reply;
    }
    // A 0 here leaves both present and damaged false.
    if (message[10] == 0)
        return reply;
    if (count < 13)
    {
        reply.damaged = true;
        return reply;
    }

    reply.present = true;

    const int dataEnd = count - 2; // the checksum and the F7 are never data
    for (int i = 10; i < 24 && i < dataEnd && message[i] != 0; ++i)
        reply.name += juce::String::charToString ((juce::juce_wchar) message[i]);

    for (int pair = 0; pair < 2 * categoryEntries; ++pair)
    {
        const int at = 24 + 2 * pair;
        // The 7F end mark fails the below-4 test, and at + 1 must stay before the checksum.
        if (at + 1 >= dataEnd || message[at] >= 4)
            break;
        // Bank 1, patch 5 becomes 0x105.
        reply.refs.push_back (message[at] << 8 | message[at + 1]);
    }

    return reply;
}
} // namespace DataBlocks
