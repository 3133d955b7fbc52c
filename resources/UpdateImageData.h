#pragma once

#include <cstddef>
#include <cstdint>

/** The update image the program carries, and the four flash-test blocks.

    The instrument's real firmware is not part of this source tree, and made-up
    firmware must never reach an instrument: this build carries no update image,
    so updating needs an update file. The flash-test blocks are generated
    patterns, because the instrument's own test blocks are not available. */
namespace UpdateImageData
{
constexpr std::size_t flashTestBlockSize = 4096;
constexpr int numFlashTestBlocks = 4;

/** Read-only bytes of an update image. */
struct Image
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool isEmpty() const noexcept { return data == nullptr || size == 0; }
};

/** The image this build carries: none (empty). */
Image getBuiltInUpdateImage();

/** Flash-test block 0..3 (indices above 2 give block 3), flashTestBlockSize bytes. */
const std::uint8_t* getFlashTestBlock (int index);
} // namespace UpdateImageData
