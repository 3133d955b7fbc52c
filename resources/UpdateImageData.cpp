/*
 * The built-in update image is always empty. Four 4096-byte test blocks are made once, on the
 * first request, from a fixed seed by a linear congruential step, so every run gives the same
 * bytes.
 */
#include "resources/UpdateImageData.h"

#include <algorithm>
#include <vector>

namespace UpdateImageData
{
Image getBuiltInUpdateImage()
{
    return {};
}

namespace
{
std::vector<std::uint8_t> generateTestBlocks()
{
    std::vector<std::uint8_t> blocks (flashTestBlockSize * numFlashTestBlocks);
    std::uint32_t x = 0x54455354u;
    for (auto& b : blocks)
    {
        x = x * 1664525u + 1013904223u;
        b = (std::uint8_t) (x >> 24);
    }
    return blocks;
}
} // namespace

const std::uint8_t* getFlashTestBlock (int index)
{
    static const std::vector<std::uint8_t> blocks = generateTestBlocks();
    // A negative index gives block 0, and any index above 3 gives block 3.
    const int i = std::clamp (index, 0, numFlashTestBlocks - 1);
    return blocks.data() + (std::size_t) i * flashTestBlockSize;
}
} // namespace UpdateImageData
