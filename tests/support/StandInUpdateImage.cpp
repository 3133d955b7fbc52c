/*
 * Builds a test image of three parts laid end to end: the resource, firmware 1 and firmware 2.
 * Each part is filled with seeded pseudo-random bytes and stamped with its tag record and version.
 * A closing word then forces the part's 16-bit little-endian word sum to a chosen value.
 * makeStandInPart shapes one part in place. makeStandInUpdateImage fixes each part's offset, seed,
 * tag position and target sum of 0xAAAA.
 */
#include "support/StandInUpdateImage.h"

#include <cstring>

namespace nelvor::test
{
void makeStandInPart (std::uint8_t* part, std::size_t size, std::uint32_t seed,
                      std::size_t tagOffset, const std::uint8_t* tag, std::size_t tagSize,
                      std::uint16_t wordSum)
{
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < size; ++i)
    {
        // Linear congruential step; the multiply and add wrap modulo 2^32 through unsigned
        // arithmetic, and only the top byte of each state goes into the part.
        x = x * 1664525u + 1013904223u;
        part[i] = (std::uint8_t) (x >> 24);
    }
    // The tag must end before size - 2, or the word written below would overwrite its last bytes.
    std::memcpy (part + tagOffset, tag, tagSize);

    std::uint16_t sum = 0;
    // The condition i + 2 < size stops before the last word, so that word is left out of the sum
    // and can be chosen afterwards; size is taken to be even.
    for (std::size_t i = 0; i + 2 < size; i += 2)
        sum = (std::uint16_t) (sum + (part[i] | (part[i + 1] << 8)));

    // Modular difference: if the other words sum to 0x1234, last is 0xAAAA - 0x1234 = 0x9876, and
    // 0x1234 + 0x9876 wraps to exactly 0xAAAA.
    const auto last = (std::uint16_t) (wordSum - sum);
    part[size - 2] = (std::uint8_t) (last & 0xFF);
    part[size - 1] = (std::uint8_t) (last >> 8);
}

std::vector<std::uint8_t> makeStandInUpdateImage()
{
    constexpr std::size_t resourceSize = 0x100000, firmware1Size = 0x1E000, firmware2Size = 0xE0000;
    std::vector<std::uint8_t> image (standInImageSize);

    const std::uint8_t resourceTag[10] = { 'N', 'e', 'l', 'V', 'o', 'r', 0, 0,
                                           (std::uint8_t) (standInResourceVersion & 0xFF), (std::uint8_t) (standInResourceVersion >> 8) };
    makeStandInPart (image.data(), resourceSize, 0x52455331u, 0, resourceTag, sizeof (resourceTag), 0xAAAA);

    // Unlike the other two records, this one stores the version high byte first.
    const std::uint8_t firmware1Tag[8] = { 'A', 'P', 'P', 'V', (std::uint8_t) (standInFirmware1Version >> 8),
                                           (std::uint8_t) (standInFirmware1Version & 0xFF), 0, 0 };
    // The tag lies 16 bytes before the end of the 0x1E000-byte part, so its 8 bytes end at
    // 0x1DFF8, clear of the closing word at 0x1DFFE.
    makeStandInPart (image.data() + resourceSize, firmware1Size, 0x46573131u, 0x1DFF0, firmware1Tag, sizeof (firmware1Tag), 0xAAAA);

    const std::uint8_t firmware2Tag[8] = { 'K', 'V', 'O', '8', '2', '8', (std::uint8_t) (standInFirmware2Version & 0xFF),
                                           (std::uint8_t) (standInFirmware2Version >> 8) };
    makeStandInPart (image.data() + resourceSize + firmware1Size, firmware2Size, 0x46573232u,
                     firmware2Size - 16, firmware2Tag, sizeof (firmware2Tag), 0xAAAA);
    return image;
}
} // namespace nelvor::test
