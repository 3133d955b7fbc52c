// Update files: the accepted sizes, part sums, identity tags and versions, and the
// loader and flash encodings of arbitrary data.

#include "FuzzSupport.h"

#include "update/UpdateFormat.h"

#include <algorithm>
#include <cstring>

using namespace nelvor::fuzz;
using namespace UpdateFormat;

namespace
{
// Reads eight bytes lowest first: 00 80 00 00 00 00 00 00 gives 0x8000. The caller must supply
// eight bytes.
std::int64_t readInt64 (const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= (std::uint64_t) p[i] << (8 * i);
    return (std::int64_t) v;
}

// An empty message is not checked, so a builder that yields nothing passes.
void requireSevenBitMessage (const Bytes& message, const char* what)
{
    if (! message.empty())
        requireSevenBitSysex (message.data(), message.size(), what);
}

void fuzzFormat (const std::uint8_t* data, std::size_t size)
{
    // The first eight bytes are tried as a total size. Its parts and progress points are checked
    // only when a layout accepts it.
    if (size >= 8)
    {
        Layout layout;
        if (findLayout (readInt64 (data), layout))
        {
            require (layout.resourceSize + layout.firmware1Size + layout.firmware2Size == layout.totalSize,
                     "an accepted layout's parts add up to its size");
            require (layout.progressAfterResource <= layout.progressAfterFirmware1
                         && layout.progressAfterFirmware1 <= layout.progressAtFlashStart && layout.progressAtFlashStart <= 1.0,
                     "a layout's progress values rise to at most 1");
        }
    }

    PartSums sums;
    // Clearing the low bit drops an odd last byte, so the sums see whole 16-bit words: 11 bytes
    // are summed as 10.
    sums.add (data, size & ~(std::size_t) 1);

    const std::vector<std::uint8_t> copy (data, data + size);
    // The tag and version readers look at the first ten bytes. Apart from resourceVersion's 16-bit
    // range, these calls are run only to see that they complete.
    if (size >= 10)
    {
        (void) hasResourceTag (copy.data());
        require (resourceVersion (copy.data()) >= 0 && resourceVersion (copy.data()) <= 0xFFFF, "a version is 16 bits");
        (void) hasFirmware1Tag (copy.data());
        (void) hasFirmware2Tag (copy.data());
        (void) firmware1Version (copy.data());
        (void) firmware2Version (copy.data());
        (void) versionText (copy[0], firmware2Version (copy.data()), firmware1Version (copy.data()), resourceVersion (copy.data()));
    }
    if (size >= 11)
        (void) loaderReplySum (copy.data());

    // Packing must give only 7-bit bytes, and unpacking must return exactly the input. Unpacking
    // the raw data, which is not packed, must also complete.
    const auto packed = packSevenInEight (copy.data(), (int) size);
    for (auto b : packed)
        require (b < 0x80, "packed data is 7-bit");
    require (unpackSevenInEight (packed.data(), (int) packed.size()) == copy, "unpacking gives back what was packed");
    (void) unpackSevenInEight (copy.data(), (int) size);

    // Messages carry at most 255 bytes. The loader message kind is copy[0] modulo 3, and the flash
    // command is the low nibble of copy[1].
    const int count = (int) std::min<std::size_t> (size, 255);
    if (size >= 2)
    {
        requireSevenBitMessage (buildLoaderMessage (copy[0] % 3, copy[1], copy.data(), count), "a loader message is 7-bit");
        requireSevenBitMessage (buildFlashMessage (copy[1] & 0x0F, copy.data(), count), "a flash message is 7-bit");
    }
    if (size >= 32)
    {
        // The loader write reads 32 bytes and must yield 65 bytes, each below 0x80.
        const auto write = encodeLoaderWrite (copy.data());
        require (write.size() == 65, "a loader write carries 65 bytes");
        for (auto b : write)
            require (b < 0x80, "a loader write is 7-bit");
    }
    if (size >= 4)
    {
        std::uint32_t v = 0;
        // The first four bytes form the value in host byte order. Both byte orders of its encoding
        // must be 7-bit.
        std::memcpy (&v, copy.data(), 4);
        for (auto b : encodeLowFirst (v))
            require (b < 0x80, "a low-first value is 7-bit");
        for (auto b : encodeHighFirst (v))
            require (b < 0x80, "a high-first value is 7-bit");
    }
}

void writeSeeds (SeedWriter& seeds)
{
    // Every accepted size with the identity records of the three parts, and the
    // sizes just beside them.
    const Bytes tags { 'N', 'e', 'l', 'V', 'o', 'r', 0, 0, 0x05, 0x01, 'A', 'P', 'P', 'V', 0x01, 0x07, 0, 0,
                       'K', 'V', 'O', '8', '2', '8', 0x10, 0x02 };
    for (std::int64_t total : { 0x8000, 0x100000, 0x800000, 0x1E000, 0x26000, 0x11E000, 0x81E000, 0xE0000, 0x8000000,
                                0xE8000, 0x8E0000, 0x8008000, 0x8800000, 0xFE000, 0x801E000, 0x106000, 0x1FE000,
                                0x8FE000, 0x8026000, 0x881E000, 0x7FFF, 0x1E001 })
    {
        Bytes seed;
        // Writes the total lowest byte first, matching readInt64.
        for (int i = 0; i < 8; ++i)
            seed.push_back ((std::uint8_t) ((std::uint64_t) total >> (8 * i)));
        seed.insert (seed.end(), tags.begin(), tags.end());
        // The name uses the decimal total: 0x8000 gives "size-32768".
        seeds.add ("size-" + std::to_string (total), seed);
    }
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, nullptr)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzFormat (data, size);
    return 0;
}
