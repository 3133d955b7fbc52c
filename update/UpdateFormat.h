#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** What an update source holds and how it is put on the wire: the accepted sizes,
    the part checks (word sums and identity tags), and the loader (model 7B) and
    flash (model 7D) message encodings. Plain functions without state. */
namespace UpdateFormat
{
using Bytes = std::vector<std::uint8_t>;

/** Bits of UpdatePartsMask. */
enum UpdatePart : std::uint8_t
{
    PartResource = 1,
    PartFirmware1 = 2,
    PartFirmware2 = 4
};

/** The part being written; stages 0 and 1 equal the loader's target byte. */
enum UpdateStage : int
{
    StageFirmware1 = 0,
    StageResource = 1,
    StageFirmware2 = 2
};

constexpr std::int64_t firmware1PartSize = 0x1E000;
constexpr std::int64_t firmware1TagOffset = 0x1DFF0;
constexpr std::int64_t builtInImageSize = 0x1FE000;
constexpr int checkBlockSize = 1024;
constexpr int flashPageSize = 4096;
constexpr int loaderChunkSize = 32;

/** One accepted total size: the parts present, their sizes and the progress
    values reached after the resource data, after firmware 1 and when firmware 2
    starts to be flashed. */
struct Layout
{
    std::int64_t totalSize = 0;
    std::uint8_t parts = 0;
    std::int64_t resourceSize = 0;
    std::int64_t firmware1Size = 0;
    std::int64_t firmware2Size = 0;
    double progressAfterResource = 0;
    double progressAfterFirmware1 = 0;
    double progressAtFlashStart = 0;
};

/** The layout for a total size; false for a size that is not accepted. */
bool findLayout (std::int64_t totalSize, Layout& layout);

/** Running sums over a part read in blocks: 16-bit little-endian word sum and
    plain byte sum, both modulo 65,536. Blocks must have even lengths. */
struct PartSums
{
    std::uint16_t wordSum = 0;
    std::uint16_t byteSum = 0;
    void add (const std::uint8_t* bytes, std::size_t count);
};

/** The word sum a correct part has: 0x5554 for an 8 MB resource part, else 0xAAAA. */
std::uint16_t expectedWordSum (std::uint8_t part, std::int64_t partSize);

/** Identity tags: "NelVor" at resource byte 0, "APPV" at the firmware 1 record,
    "KVO828" at the firmware 2 record (16 bytes before the part's end). */
bool hasResourceTag (const std::uint8_t* first10);
bool hasFirmware1Tag (const std::uint8_t* record8);
bool hasFirmware2Tag (const std::uint8_t* record8);
int resourceVersion (const std::uint8_t* first10);  // bytes 8-9 little-endian
int firmware1Version (const std::uint8_t* record8); // bytes 4-5 big-endian
int firmware2Version (const std::uint8_t* record8); // bytes 6-7 little-endian

/** The key by which two sets of versions compare: (firmware 2 x 256 + firmware 1's
    low byte) x 256 + the resource version's low byte. */
std::uint32_t versionKey (int firmware2, int firmware1, int resource);

/** The question's first line: "Version:  " and firmware 2 as "%x.%02x", then
    ".%02x" of firmware 1's and the resource's low bytes; "--" for a part that is
    not in the mask. */
std::string versionText (std::uint8_t parts, int firmware2, int firmware1, int resource);

//==============================================================================
// Loader protocol: F0 00 20 54 7B, target, command, data, F7.
enum LoaderCommand : int
{
    SysexLoaderCmdStart = 0x00,
    SysexLoaderCmdPrepare = 0x02,
    SysexLoaderCmdWrite = 0x06,
    SysexLoaderCmdFinish = 0x08,
    SysexLoaderCmdAddress = 0x0C
};

enum LoaderTarget : int
{
    SysexLoaderTargetFirmware1 = 0,
    SysexLoaderTargetResource = 1
};

/** A loader request; data bytes are masked to 7 bits. Empty for a target above 1. */
Bytes buildLoaderMessage (int target, int command, const std::uint8_t* data, int count);

/** The Write data for 32 source bytes: each as (b & 0x7F, b >> 7), then the sum of
    those 64 bytes & 0x7F (65 bytes). */
Bytes encodeLoaderWrite (const std::uint8_t* source32);

/** A value as four 7-bit groups, lowest first (Finish sizes, Address offsets). */
Bytes encodeLowFirst (std::uint32_t value);

/** The instrument's byte sum in a Finish reply (bytes 7 to 10). */
std::uint16_t loaderReplySum (const std::uint8_t* reply);

/** Whether the instrument's sum confirms the part. The resource data is also
    confirmed by a sum 0x7F80 above the editor's, modulo 65,536. */
bool loaderSumAccepted (std::uint16_t deviceSum, std::uint16_t expected, bool resource);

//==============================================================================
// Flash protocol: F0 00 20 54 7D, command, data, F7.
enum FlashCommand : int
{
    SysexFlashCmdNext = 0x00,
    SysexFlashCmdWrite = 0x01,
    SysexFlashCmdSector = 0x02,
    SysexFlashCmdWriteBegin = 0x03,
    SysexFlashCmdAddress = 0x04,
    SysexFlashCmdTestCheck = 0x05,
    SysexFlashCmdEnterUpdate = 0x08,
    SysexFlashCmdEnterUpdateAlt = 0x0A
};

enum FlashReply : int
{
    SysexFlashReplyStatus = 0x00,
    SysexFlashReplyData = 0x01,
    SysexFlashReplyUpdateMode = 0x09,
    SysexFlashReplyUpdateModeAlt = 0x0B
};

/** Word address whose 128 KB block is neither erased nor written, and the one
    used in its place. */
constexpr std::int64_t skippedBlockWordAddress = 0x50000;
constexpr std::int64_t skippedBlockOffset = 0xA0000;
constexpr std::int64_t afterSkippedBlockOffset = 0xC0000;
constexpr std::int64_t eraseBlockWords = 0x10000;

/** A flash request. Write and WriteBegin data are packed 7 in 8; other data bytes
    are masked to 7 bits. */
Bytes buildFlashMessage (int command, const std::uint8_t* data, int count);

/** Packs bytes in groups of seven: seven masked bytes, then their top bits (the
    first byte's in bit 6). A last group of k bytes has its first top bit in bit k-1. */
Bytes packSevenInEight (const std::uint8_t* data, int count);

/** The reverse of packSevenInEight; a single trailing byte gives nothing. */
Bytes unpackSevenInEight (const std::uint8_t* packed, int count);

/** A word address as four 7-bit groups, highest first. */
Bytes encodeHighFirst (std::uint32_t value);
} // namespace UpdateFormat
