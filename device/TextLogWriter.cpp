/*
 * Gathers text in memory while open, turning each line feed into CR LF, and hands the whole text
 * to FileAccess::replaceFile on close; opening again first closes and writes the previous file.
 */
#include "device/TextLogWriter.h"

#include "device/FileAccess.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TextLogWriter::~TextLogWriter()
{
    closeLogFile();
}

int TextLogWriter::openLogFile (const juce::String& newPath)
{
    closeLogFile();

    path = newPath;
    contents.clear();
    open = path.isNotEmpty();
    return open ? 0 : 1;
}

void TextLogWriter::writeLogLine (const juce::String& text)
{
    writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void TextLogWriter::printLogLine (const char* format, ...)
{
    char buffer[1024];

    va_list args;
    va_start (args, format);
    const auto needed = std::vsnprintf (buffer, sizeof (buffer), format, args);
    va_end (args);

    // vsnprintf returns the full length wanted, so a 2,000-byte result writes only the 1,023 bytes
    // in the buffer; a negative result writes nothing.
    if (needed > 0)
        writeBytes (buffer, juce::jmin ((size_t) needed, sizeof (buffer) - 1));
}

bool TextLogWriter::closeLogFile()
{
    if (! open)
        return true;

    // Cleared before the write so that a failed write still leaves the writer closed, and a second
    // close returns true.
    open = false;
    const auto written = FileAccess::replaceFile (path, contents.data(), contents.size());
    contents.clear();
    contents.shrink_to_fit();
    return written;
}

void TextLogWriter::writeBytes (const char* bytes, size_t numBytes)
{
    if (! open)
        return;

    const auto* end = bytes + numBytes;

    while (bytes < end)
    {
        const auto* lineFeed = static_cast<const char*> (std::memchr (bytes, '\n', (size_t) (end - bytes)));
        const auto* stop = lineFeed != nullptr ? lineFeed : end;
        contents.append (bytes, (size_t) (stop - bytes));

        if (lineFeed == nullptr)
            break;

        contents.append ("\r\n");
        bytes = lineFeed + 1;
    }
}
