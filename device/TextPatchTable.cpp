/*
 * Reads a text patch table line by line. TextLineReader yields whole lines from a byte-mode file,
 * LineTokenizer takes the first token before the comment marker, and parseNumberText turns it into
 * a number. readTable collects one 7-bit value per tokenized line, with the bank and patch markers
 * substituting running counts that the patch-end marker advances.
 */
#include "device/TextPatchTable.h"

#include "device/FileAccess.h"

#include <algorithm>
#include <cstring>

//==============================================================================
int TextLineReader::openFile (const juce::String& path)
{
    closeFile();
    // As bytes, the same on every platform: a C run-time's text mode would drop
    // each CR before a line feed and end the file at the first 0x1A byte.
    file = FileAccess::openFile (path, "rb");
    return file != nullptr ? 0 : 1;
}

int TextLineReader::readLine (std::string& line)
{
    line.clear();

    if (file == nullptr)
        return readError;

    if (std::fgets (buffer, bufferSize, file) == nullptr)
        return std::ferror (file) ? readError : endOfFile;

    const auto length = std::strlen (buffer);
    line.assign (buffer, length);

    // fgets stops after a line feed or at bufferSize - 1 bytes, so a line with no line feed at the
    // end is either the file's last line or too long.
    if (length > 0 && buffer[length - 1] == '\n')
        return lineRead;

    if (std::ferror (file))
        return readError;

    if (std::feof (file))
        return lineRead;

    // A CR LF line end counts as one character, as the line feed alone does: a
    // line whose CR fills the buffer is whole when its line feed follows.
    if (length == (size_t) bufferSize - 1 && buffer[length - 1] == '\r')
    {
        const int next = std::fgetc (file);
        if (next == '\n')
        {
            line += '\n';
            return lineRead;
        }
        if (next != EOF)
            std::ungetc (next, file);
    }

    // fgets stopped without a line end and without reaching the end: the buffer is
    // full, unless the line holds a NUL. The line is whole only when nothing follows.
    const int next = std::fgetc (file);
    if (next == EOF)
        return std::ferror (file) ? readError : lineRead;

    std::ungetc (next, file);
    // The rest of the line stays in the stream, so the next call reads its continuation.
    line.clear();
    return lineTooLong;
}

void TextLineReader::closeFile()
{
    if (file != nullptr)
        std::fclose (file);
    // Reset so that a second close, or a readLine after closing, does not touch the closed stream.
    file = nullptr;
}

//==============================================================================
int LineTokenizer::tokenize (const std::string& line, std::string& token) const
{
    token.clear();

    // Without a comment marker find gives npos, and the content runs to the line's end.
    const auto contentEnd = std::min (line.find (comment), line.size());
    // strchr finds the terminating NUL for a zero byte, so without the c != 0 test a NUL in the
    // line would count as a separator.
    const auto isSeparator = [] (char c) { return std::strchr (separators, c) != nullptr && c != 0; };

    size_t i = 0;
    while (i < contentEnd && isSeparator (line[i]))
        ++i;

    // An empty or comment-only line gives 0, which readTable skips.
    if (i == contentEnd)
        return 0;

    if (line[i] == '"')
    {
        // The closing quote ends the token; without one the token ends where the
        // content does, before any line end.
        const auto start = i + 1;
        auto end = start;
        while (end < contentEnd && line[end] != '"' && line[end] != '\r' && line[end] != '\n')
            ++end;
        token.assign (line, start, end - start);
        return 1;
    }

    const auto start = i;
    while (i < contentEnd && ! isSeparator (line[i]))
    {
        // A quote inside an unquoted token, as in ab"c, makes the line give -1.
        if (line[i] == '"')
            return -1;
        ++i;
    }

    token.assign (line, start, i - start);
    return 1;
}

//==============================================================================
namespace
{
bool isDigitOfBase (char c, int base)
{
    if (base == 2)
        return c == '0' || c == '1';
    if (base == 10)
        return c >= '0' && c <= '9';
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool allDigitsOfBase (const std::string& digits, int base)
{
    if (digits.empty())
        return false;
    for (auto c : digits)
        if (! isDigitOfBase (c, base))
            return false;
    return true;
}

int digitValue (char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}
} // namespace

int normaliseNumberText (int base, const std::string& text, std::string& digits)
{
    std::string upper (text);
    for (auto& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char) (c - 'a' + 'A');

    std::string bare;

    switch (base)
    {
        case 2:
            if (upper.size() < 2 || upper.back() != 'B')
                return 1;
            bare = upper.substr (0, upper.size() - 1);
            break;

        case 10:
            bare = (! upper.empty() && upper.back() == 'D') ? upper.substr (0, upper.size() - 1) : upper;
            break;

        case 16:
        {
            // A hex number must start with a decimal digit, so FFH is refused while 0FFH and 0xFF
            // are read.
            if (upper.empty() || upper[0] < '0' || upper[0] > '9')
                return 1;

            const bool prefix = upper.size() >= 2 && upper[0] == '0' && upper[1] == 'X';
            const bool suffix = upper.back() == 'H';
            if (! prefix && ! suffix)
                return 1;

            const size_t first = prefix ? 2 : 0;
            const size_t last = upper.size() - (suffix ? 1 : 0);
            if (last <= first)
                return 1;
            bare = upper.substr (first, last - first);
            break;
        }

        default:
            return 1;
    }

    if (! allDigitsOfBase (bare, base))
        return 1;

    digits = bare;
    return 0;
}

int parseNumberText (const std::string& text, juce::uint64& value)
{
    if (text.empty())
        return 2;

    // Bases are tried in the order 2, 10, 16 and the first that accepts wins: 101B is 5, 12 is 12,
    // 0x1F and 1FH are 31, and 1F alone fits none and gives 3.
    for (const int base : { 2, 10, 16 })
    {
        std::string digits;
        if (normaliseNumberText (base, text, digits) != 0)
            continue;

        juce::uint64 result = 0;
        for (auto c : digits)
            result = result * (juce::uint64) base + (juce::uint64) digitValue (c);

        value = result;
        return 0;
    }

    return 3;
}

//==============================================================================
namespace TextPatchTable
{
bool readTable (const juce::String& path, std::vector<int>& values, size_t maxValues)
{
    values.clear();

    TextLineReader reader;
    if (reader.openFile (path) != 0)
        return false;

    const LineTokenizer tokenizer;
    std::string line, token;
    int bank = 0, patch = 0;

    for (;;)
    {
        const int result = reader.readLine (line);
        if (result == TextLineReader::endOfFile)
            return true;
        // lineTooLong and readError both end the read with false, keeping the values read so far.
        if (result != TextLineReader::lineRead)
            return false;

        // Lines with no token or with a stray quote store nothing and do not advance the patch
        // count.
        if (tokenizer.tokenize (line, token) != 1)
            continue;

        juce::uint64 number = 0;
        // A token that is not a number stores 0; a number keeps only its low 7 bits, so 200 stores
        // 72.
        int value = parseNumberText (token, number) == 0 ? (int) (number & 0x7F) : 0;

        // The markers are searched for in the whole line, comment included, and replace the parsed
        // value.
        if (line.find (bankMarker) != std::string::npos)
            value = bank;
        else if (line.find (patchMarker) != std::string::npos)
            value = patch;

        values.push_back (value);

        if (values.size() > maxValues)
            return true;

        if (line.find (patchEndMarker) != std::string::npos)
        {
            // Patches count 0..127 in each bank; the end of patch 127 of the fourth bank, after
            // 512 patches, ends the read.
            if (++patch > 127)
            {
                patch = 0;
                if (++bank == 4)
                    return true;
            }
        }
    }
}
} // namespace TextPatchTable
