/*
 * Shared helpers for the fuzz targets: a check that aborts the process with its message when a
 * rule breaks, a 7-bit SysEx check built on it, a per-process scratch file that inputs are written
 * to, and a seed writer. initialise looks for "--write-seeds DIR" first; when found, the seeds are
 * written and the process exits without running prepare.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace nelvor::fuzz
{
void require (bool condition, const char* what)
{
    if (condition)
        return;
    // The message goes out before abort, so the broken rule is named in the crash output.
    std::fprintf (stderr, "INVARIANT BROKEN: %s\n", what);
    std::abort();
}

void requireSevenBitSysex (const std::uint8_t* bytes, std::size_t count, const char* what)
{
    // Only a message that starts with F0 is checked; an empty one or any other message passes.
    if (count == 0 || bytes[0] != 0xF0)
        return;

    require (count >= 2 && bytes[count - 1] == 0xF7, what);
    // Only the bytes between F0 and the last byte are scanned, and find_if returns that last
    // position when none is 0x80 or above. For F0 01 80 F7 it stops at index 2 and prints "byte 2
    // of 4 is 0x80".
    const auto* high = std::find_if (bytes + 1, bytes + count - 1, [] (std::uint8_t b) { return b >= 0x80; });
    if (high != bytes + count - 1)
    {
        std::fprintf (stderr, "byte %zu of %zu is 0x%02X\n", (std::size_t) (high - bytes), count, (unsigned) *high);
        require (false, what);
    }
}

Bytes afterFirstByte (const std::uint8_t* data, std::size_t size)
{
    // A size of 0 or 1 gives an empty vector rather than a range that starts past the end.
    return size > 1 ? Bytes (data + 1, data + size) : Bytes();
}

//==============================================================================
ScratchFile::ScratchFile (const char* suffix)
{
    // In memory where the system has such a folder: a file is written for every input.
    const std::filesystem::path shm ("/dev/shm");
    std::error_code error;
    const auto dir = std::filesystem::is_directory (shm, error) ? shm : std::filesystem::temp_directory_path();
    // The process id keeps parallel runs from sharing a file.
    filePath = (dir / ("nelvor-fuzz-" + std::to_string ((long) getpid()) + suffix)).string();
}

ScratchFile::~ScratchFile()
{
    std::remove (filePath.c_str());
}

const std::string& ScratchFile::write (const std::uint8_t* data, std::size_t size)
{
    // Mode "wb" truncates, so each write replaces what the last input left.
    std::FILE* f = std::fopen (filePath.c_str(), "wb");
    require (f != nullptr, "the scratch file can be written");
    if (size > 0)
        std::fwrite (data, 1, size, f);
    std::fclose (f);
    return filePath;
}

//==============================================================================
SeedWriter::SeedWriter (std::string directory) : dir (std::move (directory))
{
    std::filesystem::create_directories (dir);
}

void SeedWriter::add (const std::string& name, const Bytes& bytes)
{
    std::ofstream out (std::filesystem::path (dir) / name, std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    require (out.good(), "a seed can be written");
    ++written;
}

void initialise (int* argc, char*** argv, const std::function<void (SeedWriter&)>& writeSeeds,
                 const std::function<void()>& prepare)
{
    // Stopping at argc - 1 makes sure a directory follows the flag; a trailing "--write-seeds" is
    // ignored.
    for (int i = 1; i + 1 < *argc; ++i)
    {
        if (std::strcmp ((*argv)[i], "--write-seeds") != 0)
            continue;

        SeedWriter writer ((*argv)[i + 1]);
        writeSeeds (writer);
        std::printf ("%d seeds written to %s\n", writer.count(), (*argv)[i + 1]);
        std::exit (0);
    }

    if (prepare != nullptr)
        prepare();
}
} // namespace nelvor::fuzz
