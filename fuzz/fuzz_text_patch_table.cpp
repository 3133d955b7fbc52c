// Text patch tables: the line reader, the tokenizer, the number notations and the
// table reader over a file of arbitrary text.

#include "FuzzSupport.h"

#include "device/TextPatchTable.h"

#include <string>

using namespace nelvor::fuzz;

namespace
{
constexpr size_t wholeMemory = 4 * 128 * 188;

ScratchFile& scratch()
{
    static ScratchFile file (".asm");
    return file;
}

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
        std::snprintf (b, sizeof (b), v % 2 ? "0x%X" : "0%XH", v);
        t = b;
        return t.c_str();
    })));
    seeds.add ("binary", asBytes (smallTable (1, [] (int v, std::string& t) {
        t.clear();
        for (int bit = 6; bit >= 0; --bit)
            t += (v >> bit) & 1 ? '1' : '0';
        t += "B";
        return t.c_str();
    })));
    seeds.add ("odd-lines", asBytes ("; comment only\n\n  ,\t\"12\" ; quoted\nab\"cd\n\"unclosed\n0FFFFFFFFFFFFFFFFFFFFH\n" + std::string (600, '7') + "\n12"));
}

void checkValues (const std::vector<int>& values, size_t maxValues)
{
    require (values.size() <= maxValues + 1, "a table read stops after one value more than it may hold");
    for (auto v : values)
        require (v >= 0 && v <= 127, "every value read from a text table is in 0..127");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    handleSeedMode (argc, argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    setCurrentInput (data, size);
    scratch().write (data, size);
    const juce::String path (scratch().path());

    for (size_t maxValues : { wholeMemory, (size_t) 188 })
    {
        std::vector<int> values;
        (void) TextPatchTable::readTable (path, values, maxValues);
        checkValues (values, maxValues);
    }

    // Each line on its own through the tokenizer and the notations.
    const std::string text (data, data + size);
    const LineTokenizer tokenizer;
    size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find ('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr (start, end - start + 1);
        start = end + 1;

        std::string token;
        const int found = tokenizer.tokenize (line, token);
        require (found >= -1 && found <= 1, "the tokenizer answers -1, 0 or 1");
        if (found != 1)
            continue;

        juce::uint64 number = 0;
        const int parsed = parseNumberText (token, number);
        require (parsed == 0 || parsed == 2 || parsed == 3, "a number text gives 0, 2 or 3");
    }
    return 0;
}
