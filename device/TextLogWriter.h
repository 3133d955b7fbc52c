#pragma once

#include <cstdio>
#include <juce_core/juce_core.h>

#if defined(__GNUC__)
    #define NELVOR_PRINTF_FORMAT(formatIndex, firstArgIndex) __attribute__ ((format (printf, formatIndex, firstArgIndex)))
#else
    #define NELVOR_PRINTF_FORMAT(formatIndex, firstArgIndex)
#endif

/** Writes a text file whose lines end in CR LF on every platform: each line feed
    that it is given is written as CR LF. The path may be of any length and hold
    any characters (FileAccess). The file is closed when the writer goes. */
class TextLogWriter
{
public:
    TextLogWriter() = default;
    ~TextLogWriter();

    /** Closes a file still open, then creates (or empties) the file at the path.
        Returns 0 when it is open, 1 when it could not be opened. */
    int openLogFile (const juce::String& path);

    /** Writes the text as it is (UTF-8); it is never used as a format. */
    void writeLogLine (const juce::String& text);

    /** Writes printf-style text; output longer than 1,023 bytes is cut there. */
    void printLogLine (const char* format, ...) NELVOR_PRINTF_FORMAT (2, 3);

    /** Closes the file. Returns false when a write or the close itself failed
        (a full disk, say), true otherwise. */
    bool closeLogFile();

    bool isOpen() const noexcept { return file != nullptr; }
    const juce::String& getPath() const noexcept { return path; }

private:
    void writeBytes (const char* bytes, size_t numBytes);

    juce::String path;
    std::FILE* file = nullptr;
    bool writeFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextLogWriter)
};
