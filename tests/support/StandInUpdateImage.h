#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nelvor::test
{
/** Firmware-shaped stand-in data for the update tests: every part has the layout,
    identity tag, version and word sum that the update checks expect, filled with
    pseudo-random bytes. It is not firmware and must never reach an instrument, so
    it lives with the tests only. */
constexpr std::size_t standInImageSize = 0x1FE000; // resource 0x100000, firmware 1 0x1E000, firmware 2 0xE0000
constexpr int standInResourceVersion = 0x0107;
constexpr int standInFirmware1Version = 0x0112;
constexpr int standInFirmware2Version = 0x0203;

/** An image-shaped update source of standInImageSize bytes that passes every check. */
std::vector<std::uint8_t> makeStandInUpdateImage();

/** Fills `part` with pseudo-random bytes from `seed`, writes the tag record at
    `tagOffset`, and sets the part's last word so that its 16-bit little-endian
    word sum is `wordSum`. The last word must lie outside the tag record. */
void makeStandInPart (std::uint8_t* part, std::size_t size, std::uint32_t seed,
                      std::size_t tagOffset, const std::uint8_t* tag, std::size_t tagSize,
                      std::uint16_t wordSum);
} // namespace nelvor::test
