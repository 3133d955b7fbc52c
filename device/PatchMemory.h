#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The editor's copy of the instrument's whole sound memory: 4 banks x 128
    patches x 188 values in one bank-major array, so that patch (bank, patch)
    starts at value bank x 24,064 + patch x 188. Values 2 and 3 of a patch hold its
    own bank and patch number, values 178..187 its name.

    It holds whatever count it is given, but is complete only with exactly 96,256
    values: what reads the whole memory in refills it from the factory patches
    when it finds another count, what reads a bank or one patch into it refuses,
    and nothing addresses a slot of it until it is complete again. */
class PatchMemory
{
public:
    static constexpr int numBanks = 4;
    static constexpr int patchesPerBank = 128;
    static constexpr int valuesPerPatch = 188;
    static constexpr int completeSize = numBanks * patchesPerBank * valuesPerPatch; // 96,256

    PatchMemory() = default;

    /** Holds the values as they are, whatever their count. */
    explicit PatchMemory (std::vector<int> values);

    /** True when it holds exactly 96,256 values. */
    bool isComplete() const noexcept;

    /** The first of the 188 values of patch (bank, patch), bank 0..3 and patch
        0..127, in a complete memory. */
    int* slot (int bank, int patch) noexcept;
    const int* slot (int bank, int patch) const noexcept;

    /** Empties it, then holds 96,256 zeros. */
    void resetToZeros();

    void clear() noexcept { values.clear(); }

    // Every value, in bank-major order.
    size_t size() const noexcept { return values.size(); }
    int& operator[] (size_t index) noexcept { return values[index]; }
    int operator[] (size_t index) const noexcept { return values[index]; }
    auto begin() noexcept { return values.begin(); }
    auto end() noexcept { return values.end(); }
    auto begin() const noexcept { return values.begin(); }
    auto end() const noexcept { return values.end(); }
    const std::vector<int>& getValues() const noexcept { return values; }

    bool operator== (const PatchMemory& other) const { return values == other.values; }
    bool operator!= (const PatchMemory& other) const { return values != other.values; }

private:
    std::vector<int> values;
};
