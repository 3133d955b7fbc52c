#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The update image the program carries, and the four flash-test blocks.

    The instrument's real firmware is not part of this source tree, and made-up
    firmware must never reach an instrument: this build carries no update image
    (updating needs an update file), unless one is installed with
    setBuiltInUpdateImage. makeStandInUpdateImage builds image-shaped data for the
    tests: every part has the layout, identity tag, version and word sum that the
    update checks expect, filled with pseudo-random bytes. */
namespace UpdateImageData
{
constexpr std::size_t imageSize = 0x1FE000;       // resource 0x100000, firmware 1 0x1E000, firmware 2 0xE0000
constexpr std::size_t flashTestBlockSize = 4096;
constexpr int numFlashTestBlocks = 4;

/** Versions the generated parts carry. */
constexpr int resourceVersion = 0x0107;
constexpr int firmware1Version = 0x0112;
constexpr int firmware2Version = 0x0203;

/** The image the program carries, or nullptr when it carries none. */
const std::uint8_t* getBuiltInUpdateImage();

/** Its size in bytes: imageSize, or 0 when the program carries none. */
std::size_t getBuiltInUpdateImageSize();

/** Installs the image to carry (an empty vector removes it). */
void setBuiltInUpdateImage (std::vector<std::uint8_t> image);

/** Image-shaped stand-in data that passes the update checks; for tests only. */
std::vector<std::uint8_t> makeStandInUpdateImage();

/** Flash-test block 0..3 (indices above 2 give block 3), flashTestBlockSize bytes. */
const std::uint8_t* getFlashTestBlock (int index);

/** Fills `part` with pseudo-random bytes from `seed`, writes the tag record at
    `tagOffset`, and sets the part's last word so that its 16-bit little-endian
    word sum is `wordSum`. The last word must lie outside the tag record. */
void makePart (std::uint8_t* part, std::size_t size, std::uint32_t seed,
               std::size_t tagOffset, const std::uint8_t* tag, std::size_t tagSize,
               std::uint16_t wordSum);
} // namespace UpdateImageData
