#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** The factory sound set: 4 banks x 128 patches x 188 values (96,256 values),
    bank-major, so patch (b, p) starts at b x 24,064 + p x 188. Every value is 0..127
    and valid for the control that edits it; values 2 and 3 are the patch's own bank
    and number, values 178..187 its name padded with blanks. */
const std::vector<int>& getFactoryPatchTable();

/** The factory names, one table of 128 per bank A to D: each name is values
    178..187 of the same patch in the factory table without its trailing blanks. */
using FactoryPatchNameTable = std::array<std::array<juce::String, 128>, 4>;
const FactoryPatchNameTable& factoryPatchNames();

/** The factory name of (bank, patch); empty outside banks 0..3 and patches 0..127. */
juce::String getFactoryPatchName (int bank, int patch);

/** Fills a name list of 4 x 128 with the factory names (the lists' start). */
inline void copyFactoryPatchNames (juce::String (&names)[4][128])
{
    const auto& factory = factoryPatchNames();
    for (size_t b = 0; b < 4; ++b)
        for (size_t p = 0; p < 128; ++p)
            names[b][p] = factory[b][p];
}
