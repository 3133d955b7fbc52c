#pragma once

#include <juce_core/juce_core.h>

#include <string>

#if defined(__GNUC__)
    #define NELVOR_PRINTF_FORMAT(formatIndex, firstArgIndex) __attribute__ ((format (printf, formatIndex, firstArgIndex)))
#else
    #define NELVOR_PRINTF_FORMAT(formatIndex, firstArgIndex)
#endif

/** Writes a text file whose lines end in CR LF on every platform: each line feed
    that it is given is written as CR LF. The text is gathered first and put in
    the file's place when the writer is closed (FileAccess::replaceFile), so a
    write that fails, on a full disk say, leaves a file that was there whole. The
    path may be of any length and hold any characters. The writer closes itself
    when it goes. */
class TextLogWriter
{
public:
    TextLogWriter() = default;
    ~TextLogWriter();

    /** Closes a file still open, then starts the text for the file at the path.
        Returns 0, or 1 for an empty path, which names no file. */
    int openLogFile (const juce::String& path);

    /** Writes the text as it is (UTF-8); it is never used as a format. */
    void writeLogLine (const juce::String& text);

    /** Writes printf-style text; output longer than 1,023 bytes is cut there. */
    void printLogLine (const char* format, ...) NELVOR_PRINTF_FORMAT (2, 3);

    /** Puts the text written in the file's place. Returns false when that failed
        (a full disk, say): the file is then as it was before. */
    bool closeLogFile();

    bool isOpen() const noexcept { return open; }
    const juce::String& getPath() const noexcept { return path; }

private:
    void writeBytes (const char* bytes, size_t numBytes);

    juce::String path;
    std::string contents;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextLogWriter)
};
