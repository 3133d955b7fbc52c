#pragma once

// Patch files for the tests, built here byte by byte rather than with the
// editor's own writers, so that a mistake shared by both cannot hide.

#include "support/ScratchFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace nelvor::test::patchfiles
{
using Bytes = std::vector<juce::uint8>;

inline void fixChecksum (Bytes& r, size_t start = 0)
{
    int sum = 0;
    for (size_t i = start + 6; i <= start + 197; ++i)
        sum += r[i];
    r[start + 198] = (juce::uint8) (sum & 0x7F);
}

/** A good record of slot (bank, slot): F0 00 20 54 21 00 02 01 bank slot, 188
    values (2 and 3 the slot, 178..187 the name), the checksum of bytes 6..197, F7.
    The other values are a pattern of the seed. */
inline Bytes record (int bank, int slot, int seed = 0, const char* name = "File")
{
    Bytes r (200, 0);
    const int head[] = { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x01, bank, slot };
    for (size_t i = 0; i < 10; ++i)
        r[i] = (juce::uint8) head[i];
    for (int i = 0; i < 188; ++i)
        r[(size_t) (10 + i)] = (juce::uint8) ((i * 3 + seed * 7) % 128);
    r[12] = (juce::uint8) bank;
    r[13] = (juce::uint8) slot;
    const juce::String text (name);
    for (int i = 0; i < 10; ++i)
        r[(size_t) (188 + i)] = (juce::uint8) (i < text.length() ? text[i] : ' ');
    r[199] = 0xF7;
    fixChecksum (r);
    return r;
}

/** Changes one byte and keeps the checksum right, so that only the change can fail. */
inline Bytes withByte (Bytes r, size_t at, int value)
{
    r[at] = (juce::uint8) value;
    fixChecksum (r, at - at % 200);
    return r;
}

/** `count` good records, the first of bank `firstBank`, each with its own pattern. */
inline Bytes records (int count, int firstBank = 0, int seed = 0)
{
    Bytes out;
    for (int k = 0; k < count; ++k)
    {
        const auto r = record (k == 0 ? firstBank : (k / 128) % 4, k % 128, seed + k);
        out.insert (out.end(), r.begin(), r.end());
    }
    return out;
}

inline Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** A directory of its own for one test, removed with it. */
struct ScratchDirectory
{
    ScratchDirectory()
        : dir (scratchFolder().getNonexistentChildFile ("patchfiles", {}, false))
    {
        dir.createDirectory();
    }

    ~ScratchDirectory() { dir.deleteRecursively(); }

    juce::File write (const Bytes& bytes, const juce::String& name = "patches.syx") const
    {
        auto file = dir.getChildFile (name);
        EXPECT_TRUE (bytes.empty() ? file.deleteFile() && file.create().wasOk() : file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    static Bytes read (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return Bytes (static_cast<const juce::uint8*> (block.getData()), static_cast<const juce::uint8*> (block.getData()) + block.getSize());
    }

    juce::File dir;
};
} // namespace nelvor::test::patchfiles
