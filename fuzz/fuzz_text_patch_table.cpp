// Text patch tables: the table reader, with its line reader, tokenizer and number
// notations, over a file of arbitrary text.

#include "FuzzSupport.h"

#include "device/TextPatchTable.h"

#include <string>
#include <vector>

using namespace nelvor::fuzz;

namespace
{
// 4 × 128 × 188 = 96,256, the most values a table read may hold.
constexpr size_t wholeMemory = 4 * 128 * 188;

ScratchFile& scratch()
{
    static ScratchFile file (".asm");
    return file;
}

// Builds patches × 188 value lines after an ORG line. Value 2 is always a DB line and value 3 is a
// quoted string. The last value of each patch carries a trailing comment. Every other value is (k
// × 5 + i × 3) & 0x7F in the given notation; for k = 1 and i = 4 this is 17. The notation returns
// a pointer into value, which stays alive through the concatenation.
std::string smallTable (int patches, const char* (*notation) (int value, std::string& text))
{
    std::string text = "; patch table\n\tORG 0\n";
    for (int k = 0; k < patches; ++k)
        for (int i = 0; i < 188; ++i)
        {
            std::string value;
            if (i == 2)
                text += "\tDB 0 ; SglParam.SaveBank\n";
            else if (i == 3)
                text += "\t\"0\" ; SglParam.SavePatch\n";
            else
                text += std::string ("\t") + notation ((k * 5 + i * 3) & 0x7F, value) + (i == 187 ? " ; ArpHeader.PatchName[9]\n" : "\n");
        }
    return text;
}

void writeSeeds (SeedWriter& seeds)
{
    auto asBytes = [] (const std::string& s) { return Bytes (s.begin(), s.end()); };

    seeds.add ("decimal", asBytes (smallTable (2, [] (int v, std::string& t) { t = std::to_string (v) + "D"; return t.c_str(); })));
    seeds.add ("plain", asBytes (smallTable (1, [] (int v, std::string& t) { t = std::to_string (v); return t.c_str(); })));
    seeds.add ("hex", asBytes (smallTable (1, [] (int v, std::string& t) {
                   char b[16];
                   // Odd values get a 0x prefix and even values a leading 0 with an H suffix: 17
                   // becomes "0x11" and 10 becomes "0AH".
                   std::snprintf (b, sizeof (b), v % 2 ? "0x%X" : "0%XH", v);
                   t = b;
                   return t.c_str();
               })));
    seeds.add ("binary", asBytes (smallTable (1, [] (int v, std::string& t) {
                   t.clear();
                   // Seven bits, highest first, then B: 5 becomes "0000101B".
                   for (int bit = 6; bit >= 0; --bit)
                       t += (v >> bit) & 1 ? '1' : '0';
                   t += "B";
                   return t.c_str();
               })));
    // Covers a comment-only line, an empty line, a lone comma, a quoted number, an unbalanced
    // quote, an unclosed string, a hex number too wide for any int, a 600-digit number, and a last
    // line with no newline.
    seeds.add ("odd-lines", asBytes ("; comment only\n\n  ,\t\"12\" ; quoted\nab\"cd\n\"unclosed\n0FFFFFFFFFFFFFFFFFFFFH\n" + std::string (600, '7') + "\n12"));
}

void checkValues (const std::vector<int>& values, size_t maxValues)
{
    // The reader may store one value past the limit before it stops, so the bound is maxValues +
    // 1.
    require (values.size() <= maxValues + 1, "a table read stops after one value more than it may hold");
    for (auto v : values)
        require (v >= 0 && v <= 127, "every value read from a text table is in 0..127");
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, nullptr)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::String path (scratch().write (data, size));

    // The table reader tokenizes every line and converts every number notation.
    std::vector<int> values;
    (void) TextPatchTable::readTable (path, values, wholeMemory);
    // The read's result is ignored. The values are checked whether the read succeeded or not.
    checkValues (values, wholeMemory);
    return 0;
}
