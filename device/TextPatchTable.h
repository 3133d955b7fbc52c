#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <string>
#include <vector>

/** Reading an assembler-style listing of the whole patch memory: one value a line,
    ";" starting a comment, each value in one of the usual assembler notations
    (binary 101B, decimal 12 or 12D, hexadecimal 0x1F, 1FH or 0FFH). */

/** Reads a text file line by line, each line at most 511 characters. */
class TextLineReader
{
public:
    static constexpr int bufferSize = 512;

    enum Result
    {
        lineRead = 0, // a complete line, or the file's last line
        lineTooLong = 1,
        readError = 2,
        endOfFile = 3
    };

    TextLineReader() = default;
    ~TextLineReader() { closeFile(); }

    /** Closes a file still open and opens the path for reading, as bytes on every
        platform; 0 when it opened, 1 otherwise. */
    int openFile (const juce::String& path);

    /** Reads the next line, its line end included, into `line`. A line that does not
        end within 511 characters (a CR LF end counting as one) and is not the
        file's last line is too long. */
    int readLine (std::string& line);

    void closeFile();

private:
    std::FILE* file = nullptr;
    char buffer[bufferSize] {};

    JUCE_DECLARE_NON_COPYABLE (TextLineReader)
};

/** Finds the first token of a line: the content ends at the first ";", tokens are
    separated by commas, tabs, blanks, CR and LF, and a token may be enclosed in
    double quotes, which are not part of it. */
class LineTokenizer
{
public:
    /** 0 when the line has no token; 1 with the first token in `token`; -1 when a
        quote opens right after token characters (the line has no usable token). A
        quoted token whose closing quote is missing ends with the line's content. */
    int tokenize (const std::string& line, std::string& token) const;

    static constexpr const char* separators = ",\t \r\n";
    static constexpr char comment = ';';
};

/** Converts a number token: 0 with the value (accumulated in 64 bits, wrapping),
    2 for an empty text, 3 for a text that is not a number; `value` is written only
    on 0. The notations are tried as binary, decimal, hexadecimal in that order. */
int parseNumberText (const std::string& text, juce::uint64& value);

/** Checks an upper-cased copy of the text against the notation of base 2, 10 or 16
    and writes its bare digits (no prefix or suffix); 0 on success, 1 otherwise. */
int normaliseNumberText (int base, const std::string& text, std::string& digits);

namespace TextPatchTable
{
constexpr const char* bankMarker = "SglParam.SaveBank";
constexpr const char* patchMarker = "SglParam.SavePatch";
constexpr const char* patchEndMarker = "ArpHeader.PatchName[9]";

/** Reads the listing at `path` into `values`, one value per line that has a token,
    each masked with 0x7F; a line whose first token is not a number gives 0. Lines
    naming the bank or patch marker give the running bank or patch number instead;
    the patch-end marker moves to the next patch, and reading ends after the last
    patch of bank 3. False when the file cannot be opened, a read fails or a line is
    too long; `values` then holds what was read so far.

    Reading also ends once more values than `maxValues` were taken: such a table can
    never be whole again. */
bool readTable (const juce::String& path, std::vector<int>& values, size_t maxValues);
} // namespace TextPatchTable
