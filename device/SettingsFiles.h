#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

/** The settings files: each is nothing but the SysEx messages that carry the same
    settings to the instrument, one after the other.

    - GLOBAL, 90 bytes: the GLOBAL dump (25 value pairs) and the MIDI CC dump. An
      older 88-byte form holds 24 pairs; with p pairs the GLOBAL checksum is at
      10 + 2p, the controller numbers at 22 + 2p .. 37 + 2p and their checksum at
      38 + 2p.
    - SETUP (read back as EXPERT), 1,974 bytes: 16 single-value hardware messages of
      14 bytes (settings 0..15), 25 of 16 bytes (settings 16..40, the four
      parameters of keys 0..24) and the five touch-curve dumps of 270 bytes.
    - MACRO, 76 bytes: the MACRO dump.

    Writers mask every byte between F0 and F7 to 7 bits. Readers are handed the
    number of bytes read and look at no byte beyond it; a file with a byte of 0x80
    or more inside any of its messages (between the places of its F0 and its F7)
    is wrong as a whole. */
namespace SettingsFiles
{
using Bytes = std::vector<juce::uint8>;

constexpr int globalFileLength = 90;
constexpr int oldGlobalFileLength = 88;
constexpr int setupFileLength = 1974;
constexpr int macroFileLength = 76;

constexpr int shortHardwareSettings = 16; // 0..15, one 14-bit value each
constexpr int keyHardwareSettings = 25;   // 16..40, four parts each
constexpr int firstKeySetting = 16;
constexpr int userTouchCurves = 5;

constexpr int shortSettingLength = 14;
constexpr int keySettingLength = 16;
constexpr int firstKeySettingOffset = 224;
constexpr int firstTouchCurveOffset = 624;

//==============================================================================
/** The 90-byte GLOBAL file: the GLOBAL dump of the 25 settings, then the MIDI CC
    dump of the 16 controller numbers. */
Bytes makeGlobalFile (const int* settings25, const int* ccNumbers16);

struct GlobalFile
{
    int pairCount = 0;             // 25, or 24 in the older form
    std::array<int, 25> values {}; // high x 128 + low, for the first pairCount
    std::array<int, 16> ccNumbers {};
};

/** Checks the first `count` bytes of a GLOBAL file (at most 90 are looked at): 90
    bytes are 25 pairs, exactly 88 are 24; bytes 6..8 must be 02 00 00, both
    checksums must fit and no byte inside the two messages may have bit 7 set.
    Nothing else is checked. Empty when the file is wrong. */
std::optional<GlobalFile> readGlobalFile (const juce::uint8* bytes, int count);

//==============================================================================
/** The EXPERT MODE settings as the SETUP file carries them. */
struct ExpertSettings
{
    std::array<int, shortHardwareSettings> values {};                    // settings 0..15
    std::array<std::array<int, 4>, keyHardwareSettings> keyParts {};     // settings 16..40
    std::array<std::array<juce::uint8, 256>, userTouchCurves> curves {}; // by position 0..255
};

/** The 1,974-byte SETUP file. */
Bytes makeSetupFile (const ExpertSettings& settings);

/** What an EXPERT file holds: each message that passes its test, as the page takes
    it. A message that fails is left out without a report; no checksum and no F7 is
    checked. Settings 0..15: b and c are the value's high and low 7 bits; keys
    (16..40): b = part 0 x 256 + part 1 and c = part 2 x 256 + part 3. */
struct ExpertFile
{
    struct Setting
    {
        bool present = false;
        int b = 0, c = 0;
    };

    std::array<Setting, shortHardwareSettings + keyHardwareSettings> settings {}; // by setting 0..40
    std::array<bool, userTouchCurves> curvePresent {};
    std::array<std::array<juce::uint8, 256>, userTouchCurves> curveBytes {}; // position 255 first
};

/** Reads an EXPERT (SETUP) file from its first `count` bytes; empty when there are
    fewer than 1,974 or a byte inside any of its 46 messages has bit 7 set. Bytes
    beyond 1,974 are ignored. */
std::optional<ExpertFile> readExpertFile (const juce::uint8* bytes, int count);

//==============================================================================
/** The 64 MACRO settings of a MACRO file, when it has at least 76 bytes, its
    checksum (bytes 6..73) fits and no byte between its F0 and F7 has bit 7 set;
    the header's values and the F7 are not checked. */
std::optional<std::array<int, 64>> readMacroFile (const juce::uint8* bytes, int count);

//==============================================================================
/** Reads at most `maxBytes` from the start of the file; false when it cannot be
    opened or read. */
bool readFileStart (const juce::String& path, int maxBytes, Bytes& bytes);

/** Makes the file hold exactly the bytes (FileAccess::replaceFile): a failed write
    leaves a file that was there before whole, and an existing file keeps its
    permissions and, behind a symbolic link, stays where the link points. False
    when anything failed; nothing is left behind then. */
bool writeFileReplacing (const juce::String& path, const Bytes& bytes);
} // namespace SettingsFiles
