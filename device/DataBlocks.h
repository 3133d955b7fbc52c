#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The data blocks of the editor protocol: one patch, the GLOBAL settings, the MIDI
    controller assignments, the MACRO settings, a touch curve and a user category.

    Writers build the complete message, F0 to F7. Every byte between them is 7-bit,
    whatever the values handed in: a stored value of 0x80 or more would otherwise end
    or corrupt the SysEx on the wire, so values are masked, never passed through.

    Readers check a reply that the instrument sent. They are handed the message's
    byte count and never look at a byte at or beyond it: a truncated reply is
    rejected, not read. */
namespace DataBlocks
{
using Bytes = std::vector<juce::uint8>;

constexpr int patchValues = 188;
constexpr int globalSettings = 25;
constexpr int midiCcSlots = 16;
constexpr int macroSettings = 64;
constexpr int touchCurvePositions = 256;
constexpr int categoryEntries = 64;

constexpr int patchDumpLength = 200;
constexpr int patchReplyLength = 200;
constexpr int globalDumpLength = 62;
constexpr int midiCcDumpLength = 28;
constexpr int macroDumpLength = 76;
constexpr int macroReplyLength = 75;
constexpr int touchCurveDumpLength = 270;
constexpr int touchCurveReplyLength = 268;
constexpr int emptyCategoryLength = 14;

/** Checksum start of a MACRO reply (block 0x12) and of a block 0x13 reply. */
constexpr int macroReplyStart = 0x14;
constexpr int hardwareReplyStart = 0x15;

//==============================================================================
/** The 200-byte patch dump of slot (bank, patch). The bank byte is bank & 3, except
    that bank 4 (the initial patch) travels as 4; the patch byte is patch & 0x7F;
    `values` holds 188 values, each sent as its low 7 bits. */
Bytes makePatchDump (int bank, int patch, const int* values);

/** A patch reply (block 0x01): at least 200 bytes and the checksum
    (3 + bytes 10..197) & 0x7F at byte 198. Byte 9 is neither summed nor read. */
bool isGoodPatchReply (const juce::uint8* message, int count);

//==============================================================================
/** The 62-byte GLOBAL dump of 25 settings, each as the pair
    ((v >> 7) & 0x7F, v & 0x7F). */
Bytes makeGlobalDump (const int* settings25);

/** A GLOBAL reply as read: its end is the first F7 among bytes 57..100, the byte
    before it the checksum; the pairs before the checksum are the settings. */
struct GlobalReply
{
    bool checksumGood = false;
    int pairCount = 0; // whole pairs between byte 10 and the checksum, at most 25
    int values[25] {}; // high x 128 + low, for the first pairCount settings
    int highBytes[25] {};
    int lowBytes[25] {};
};

/** Reads a GLOBAL reply; empty when no F7 stands among bytes 57..100 within count. */
std::optional<GlobalReply> readGlobalReply (const juce::uint8* message, int count);

//==============================================================================
/** The 28-byte MIDI CC dump: the controller number of each of the 16 slots, & 0x7F. */
Bytes makeMidiCcDump (const int* ccNumbers16);

/** A MIDI CC reply: at least 28 bytes, checksum (0x18 + bytes 10..25) & 0x7F at 26. */
bool isGoodMidiCcReply (const juce::uint8* message, int count);

//==============================================================================
/** The 76-byte MACRO dump of 64 settings, each & 0x7F, at bytes 10..73. */
Bytes makeMacroDump (const int* settings64);

/** A MACRO reply (block 0x12, start value 0x14) or block 0x13 reply (start 0x15):
    at least 75 bytes, the 64 values at 9..72 and the checksum
    (start + bytes 9..72) & 0x7F at 73. */
bool isGoodMacroReply (const juce::uint8* message, int count, int startValue);

//==============================================================================
/** The 270-byte dump of user touch curve m: the curve's 256 values from position
    255 down to position 0, each & 0x7F. */
Bytes makeTouchCurveDump (int m, const juce::uint8* curveByPosition);

/** A touch-curve reply: at least 268 bytes, the block index at byte 9, the values
    at 10..265 and the checksum (0x16 + index + bytes 10..265) & 0x7F at 266. */
bool isGoodTouchCurveReply (const juce::uint8* message, int count);

//==============================================================================
/** The dump of user category n: the name's first 14 characters (each & 0x7F, 0 after
    the name), one (bank, patch) pair per reference until the first one above 1023
    or with bit 0x80 set (it becomes the end mark 7F 7F), no end mark after 64
    pairs. A category with an empty name is the 14-byte form without entries (refs64
    is then not read). */
Bytes makeCategoryDump (int n, const juce::String& name, const int* refs64);

/** A CATEGORY reply as read. A category whose first name byte is 0 is not present
    on the instrument. */
struct CategoryReply
{
    bool present = false;
    bool damaged = false;  // cut short before it can tell its name: no answer either way
    juce::String name;     // bytes 10..23 up to the first 0
    std::vector<int> refs; // bank << 8 | patch, in list order
};

/** Reads a CATEGORY reply: pairs from byte 24 while the bank byte is below 4, at most
    128, never reaching the checksum and F7 (the last two bytes). No checksum test. */
CategoryReply readCategoryReply (const juce::uint8* message, int count);
} // namespace DataBlocks
