#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>

/** Opening and replacing the user's files: patch, settings, log, text-table and
    update files all go through here.

    Paths are Unicode: on Windows they reach the system as wide characters (the
    C run-time's narrow functions would read them in the ANSI code page and fail
    on, or garble, any other character), on Linux as UTF-8. */
namespace FileAccess
{
struct FileCloser
{
    void operator() (std::FILE* file) const noexcept { std::fclose (file); }
};

using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/** Opens the file at the path with a C stream mode such as "rb" or "wb"; null when
    it cannot be opened. The caller closes it. */
std::FILE* openFile (const juce::String& path, const char* mode);

/** The same, closed when the pointer goes. */
FilePtr open (const juce::String& path, const char* mode);

/** Makes the file at the path hold exactly these bytes. They are written to a
    temporary file beside it first, which then takes its place, so a write that
    fails part-way leaves a file that was there whole. What the user had stays: an
    existing file keeps its permissions, and a path that is a symbolic link stays
    a link whose target gets the new contents. False when anything failed; nothing
    is left behind then. */
bool replaceFile (const juce::String& path, const void* data, size_t size);
} // namespace FileAccess
