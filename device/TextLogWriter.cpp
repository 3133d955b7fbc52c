#include "device/TextLogWriter.h"

#include "device/FileAccess.h"

#include <cstdarg>
#include <cstring>

TextLogWriter::~TextLogWriter()
{
    closeLogFile();
}

int TextLogWriter::openLogFile (const juce::String& newPath)
{
    closeLogFile();

    path = newPath;
    writeFailed = false;

    // Binary mode: the line ends are written by writeBytes, the same on every platform.
    file = FileAccess::openFile (path, "wb");
    return file != nullptr ? 0 : 1;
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

    if (needed > 0)
        writeBytes (buffer, juce::jmin ((size_t) needed, sizeof (buffer) - 1));
}

bool TextLogWriter::closeLogFile()
{
    if (file == nullptr)
        return ! writeFailed;

    const auto closed = std::fclose (file) == 0;
    file = nullptr;
    return closed && ! writeFailed;
}

void TextLogWriter::writeBytes (const char* bytes, size_t numBytes)
{
    if (file == nullptr)
        return;

    const auto* end = bytes + numBytes;

    while (bytes < end)
    {
        const auto* lineFeed = static_cast<const char*> (std::memchr (bytes, '\n', (size_t) (end - bytes)));
        const auto* stop = lineFeed != nullptr ? lineFeed : end;
        const auto length = (size_t) (stop - bytes);

        if (length > 0 && std::fwrite (bytes, 1, length, file) != length)
            writeFailed = true;

        if (lineFeed == nullptr)
            break;

        if (std::fwrite ("\r\n", 1, 2, file) != 2)
            writeFailed = true;

        bytes = lineFeed + 1;
    }
}
