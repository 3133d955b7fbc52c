// The text patch table reader on its own: number notations, the first token of a
// line, line lengths, and whole tables with their bank, patch and patch-end lines.

#include "device/TextPatchTable.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
struct NumberCase
{
    const char* text;
    int result;
    juce::uint64 value;
};

TEST (TextPatchTableTest, NumberNotationsAreTriedAsBinaryDecimalThenHexadecimal)
{
    const NumberCase cases[] = {
        { "0x1F", 0, 31 },
        { "1fh", 0, 31 },
        { "31", 0, 31 },
        { "12D", 0, 12 },
        { "101B", 0, 5 },
        { "0FFH", 0, 255 },
        { "0x1fh", 0, 31 },
        { "0B", 0, 0 },
        { "1BH", 0, 27 },
        { "0H", 0, 0 },
        { "200", 0, 200 },
        { "1F", 3, 7 },
        { "FFH", 3, 7 },
        { "0X", 3, 7 },
        { "H", 3, 7 },
        { "12B", 3, 7 },
        { "-1", 3, 7 },
        { "1 2", 3, 7 },
        { "0xG", 3, 7 },
        { "", 2, 7 },
        // 2^64 + 1 wraps to 1.
        { "18446744073709551617", 0, 1 },
    };

    for (const auto& c : cases)
    {
        juce::uint64 value = 7;
        EXPECT_EQ (parseNumberText (c.text, value), c.result) << c.text;
        EXPECT_EQ (value, c.value) << c.text;
    }

    std::string digits;
    EXPECT_EQ (normaliseNumberText (16, "0x1fh", digits), 0);
    EXPECT_EQ (digits, "1F");
    EXPECT_EQ (normaliseNumberText (10, "0x1F", digits), 1);
    EXPECT_EQ (digits, "1F");
}

struct TokenCase
{
    const char* line;
    int result;
    const char* token;
};

TEST (TextPatchTableTest, OnlyTheFirstTokenBeforeTheCommentCounts)
{
    const TokenCase cases[] = {
        { "  12, 13 ; Osc.Wave\n", 1, "12" },
        { "\t,7\r\n", 1, "7" },
        { "12;13\n", 1, "12" },
        { "; SglParam.SaveBank\n", 0, "" },
        { "", 0, "" },
        { " \t, \r\n", 0, "" },
        { "\"0x10\" ; quoted\n", 1, "0x10" },
        { "\"\" ; empty quotes\n", 1, "" },
        { "ab\"c\" ; quote after token characters\n", -1, "" },
        // Without its closing quote a token ends with the line's content.
        { "\"12\r\n", 1, "12" },
        { "\"12 13 ; x\"\n", 1, "12 13 " },
        { "\"12", 1, "12" },
    };

    const LineTokenizer tokenizer;
    for (const auto& c : cases)
    {
        std::string token = "stale";
        EXPECT_EQ (tokenizer.tokenize (c.line, token), c.result) << c.line;
        if (c.result == 1)
        {
            EXPECT_EQ (token, c.token) << c.line;
        }
    }
}

//==============================================================================
class TextTableFileTest : public ::testing::Test
{
protected:
    /** The file with the text. A file that a reader still holds open cannot be
        replaced on Windows: close it first. */
    juce::File write (const std::string& text)
    {
        EXPECT_TRUE (file.getFile().replaceWithData (text.data(), text.size()));
        return file.getFile();
    }

    juce::TemporaryFile file { nelvor::test::scratchFolder().getChildFile ("table.asm") };
};

TEST_F (TextTableFileTest, LinesEndWithin511CharactersOrAtTheEndOfTheFile)
{
    const std::string fits (510, '1'), full (511, '2');

    TextLineReader reader;
    ASSERT_EQ (reader.openFile (write (fits + "\n" + full).getFullPathName()), 0);

    std::string line;
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, fits + "\n");
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, full);
    EXPECT_EQ (reader.readLine (line), TextLineReader::endOfFile);

    reader.closeFile();
    ASSERT_EQ (reader.openFile (write (full + "\n5\n").getFullPathName()), 0);
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineTooLong);

    EXPECT_EQ (reader.openFile (file.getFile().getSiblingFile ("no such folder").getChildFile ("t.asm").getFullPathName()), 1);
}

/** A listing of the whole memory: value i of patch (b, p) is (b + 3p + 5i) & 0x7F,
    written in turn as decimal, 0x hexadecimal and H hexadecimal; values 2 and 3
    name the bank and patch markers with numbers that are not the slot's. */
std::string makeTable (int dropLine = -1, int extraLineAfter = -1)
{
    std::string text = "; a listing of the whole patch memory\n\n";
    int line = 0;

    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 128; ++p)
            for (int i = 0; i < 188; ++i, ++line)
            {
                const int v = (b + 3 * p + 5 * i) & 0x7F;
                std::string entry;
                if (i == 2)
                    entry = "  99 ; SglParam.SaveBank\n";
                else if (i == 3)
                    entry = "  0x7F ; SglParam.SavePatch\n";
                else if (i % 3 == 0)
                    entry = "  " + std::to_string (v) + " ; Value\n";
                else if (i % 3 == 1)
                    entry = "  0x" + juce::String::toHexString (v).toStdString() + ", 0 ; Value\n";
                else
                    entry = "\t0" + juce::String::toHexString (v).toStdString() + "h\n";

                if (i == 187)
                    entry = "  " + std::to_string (v) + " ; ArpHeader.PatchName[9]\n";

                if (line != dropLine)
                    text += entry;
                if (line == extraLineAfter)
                    text += "  1 ; one more\n";
                if (i == 50)
                    text += "   ; comment only\n\n";
            }

    return text + "  1 ; after the last patch\n";
}

int expectedValue (int b, int p, int i)
{
    if (i == 2)
        return b;
    if (i == 3)
        return p;
    return (b + 3 * p + 5 * i) & 0x7F;
}

/** How many of the 96,256 values read differ from those of makeTable(). */
int mismatchesWithTheTable (const std::vector<int>& values)
{
    int mismatches = 0;
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 128; ++p)
            for (int i = 0; i < 188; ++i)
                mismatches += values[(size_t) ((b * 128 + p) * 188 + i)] != expectedValue (b, p, i);
    return mismatches;
}

TEST_F (TextTableFileTest, AWholeTableGivesEveryValueWithTheSlotInValues2And3)
{
    std::vector<int> values;
    ASSERT_TRUE (TextPatchTable::readTable (write (makeTable()).getFullPathName(), values, 96256));
    ASSERT_EQ (values.size(), 96256u);

    EXPECT_EQ (mismatchesWithTheTable (values), 0);
}

// A table is read as its bytes on every platform: a CR LF line end stays CR LF
// (and counts as one character towards the line length, as a line feed does),
// and a 0x1A byte is a character like any other, not the end of the file.
TEST_F (TextTableFileTest, TablesAreReadAsTheirBytesWithCrLfAndTheByte1A)
{
    const std::string fits (510, '1');

    TextLineReader reader;
    ASSERT_EQ (reader.openFile (write ("12\r\n; \x1A stops nothing\r\n" + fits + "\r\n13").getFullPathName()), 0);

    std::string line;
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, "12\r\n");
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, "; \x1A stops nothing\r\n");
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, fits + "\r\n");
    EXPECT_EQ (reader.readLine (line), TextLineReader::lineRead);
    EXPECT_EQ (line, "13");
    EXPECT_EQ (reader.readLine (line), TextLineReader::endOfFile);
    reader.closeFile();

    // A whole table with CR LF line ends and a 0x1A byte near its start.
    std::string table;
    for (const char c : makeTable())
        table += c == '\n' ? std::string ("\r\n") : std::string (1, c);
    table.insert (table.find ('\n') + 1, "; \x1A\r\n");

    std::vector<int> values;
    ASSERT_TRUE (TextPatchTable::readTable (write (table).getFullPathName(), values, 96256));
    ASSERT_EQ (values.size(), 96256u);

    EXPECT_EQ (mismatchesWithTheTable (values), 0);
}

TEST_F (TextTableFileTest, AValueLineTooFewOrTooManyLeavesATableThatIsNotWhole)
{
    std::vector<int> values;

    TextPatchTable::readTable (write (makeTable (1000)).getFullPathName(), values, 96256);
    EXPECT_NE (values.size(), 96256u);

    TextPatchTable::readTable (write (makeTable (-1, 1000)).getFullPathName(), values, 96256);
    EXPECT_NE (values.size(), 96256u);
}

TEST_F (TextTableFileTest, EveryLineWithATokenCountsAndMasksItsValue)
{
    std::vector<int> values;
    ASSERT_TRUE (TextPatchTable::readTable (write ("200\n1F ; not a number\nab\"c\"\n  \n\"0x81\"\n12 13").getFullPathName(), values, 96256));
    EXPECT_EQ (values, (std::vector<int> { 72, 0, 1, 12 }));

    // An over-long line stops the reading.
    EXPECT_FALSE (TextPatchTable::readTable (write ("5\n" + std::string (600, '1') + "\n6\n").getFullPathName(), values, 96256));
    EXPECT_FALSE (TextPatchTable::readTable (file.getFile().getChildFile ("missing").getFullPathName(), values, 96256));
}
} // namespace
