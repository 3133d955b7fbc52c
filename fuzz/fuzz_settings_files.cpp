// Settings files: GLOBAL (90 bytes, or the older 88), SETUP/EXPERT (1,974) and
// MACRO (76). The first byte picks the kind, the rest is the file. What a reader
// takes must be what 7-bit messages can carry, since the pages send it on as it is.

#include "FuzzSupport.h"

#include "device/DataBlocks.h"
#include "device/SettingsFiles.h"

using namespace nelvor::fuzz;

namespace
{
// A GLOBAL file must hold 24 or 25 pairs. Each pair value must be below 128 × 128, because it
// travels as two 7-bit bytes: 511 is 3 × 128 + 127 and passes, while 16384 fails. Only the first
// pairCount values are checked. Each CC number must fit in one 7-bit byte.
void checkGlobal (const SettingsFiles::GlobalFile& file)
{
    require (file.pairCount == 24 || file.pairCount == 25, "a GLOBAL file holds 24 or 25 pairs");
    bool sevenBit = true;
    for (int n = 0; n < file.pairCount; ++n)
        sevenBit = sevenBit && file.values[(size_t) n] >= 0 && file.values[(size_t) n] < 128 * 128;
    for (auto cc : file.ccNumbers)
        sevenBit = sevenBit && cc >= 0 && cc < 128;
    require (sevenBit, "a GLOBAL file gives only values that 7-bit bytes carry");
}

// Settings not marked present are skipped. A setting below shortHardwareSettings travels as single
// bytes, so b and c must each be below 128. A later setting travels as two bytes per field, so the
// high and low byte of b and c must each be below 128: 0x0305 passes, while 0x0380 fails on its
// low byte. Curve bytes are checked only for curves marked present.
void checkExpert (const SettingsFiles::ExpertFile& file)
{
    bool sevenBit = true;
    for (size_t n = 0; n < file.settings.size(); ++n)
    {
        const auto& s = file.settings[n];
        if (! s.present)
            continue;
        if (n < (size_t) SettingsFiles::shortHardwareSettings)
            sevenBit = sevenBit && s.b >= 0 && s.b < 128 && s.c >= 0 && s.c < 128;
        else
            for (int part : { s.b >> 8, s.b & 0xFF, s.c >> 8, s.c & 0xFF })
                sevenBit = sevenBit && part >= 0 && part < 128;
    }
    for (size_t m = 0; m < file.curveBytes.size(); ++m)
        if (file.curvePresent[m])
            for (auto b : file.curveBytes[m])
                sevenBit = sevenBit && b < 128;
    require (sevenBit, "an EXPERT file gives only values that 7-bit bytes carry");
}

// Each of the 64 MACRO settings must fit in one 7-bit byte.
void checkMacro (const std::array<int, 64>& settings)
{
    bool sevenBit = true;
    for (auto v : settings)
        sevenBit = sevenBit && v >= 0 && v < 128;
    require (sevenBit, "a MACRO file gives only values that 7-bit bytes carry");
}

// Puts the kind byte ahead of the file. The entry point takes it modulo 3: 0 means GLOBAL, 1 means
// SETUP/EXPERT, 2 means MACRO.
Bytes withKind (int kind, const Bytes& file)
{
    Bytes seed { (std::uint8_t) kind };
    seed.insert (seed.end(), file.begin(), file.end());
    return seed;
}

void writeSeeds (SeedWriter& seeds)
{
    // Most values stay below 128. Entries 0 (511) and 20 (2 × 128 + 3 = 259) need two bytes, so
    // the seed also covers pair values above one byte.
    int settings[25];
    for (int n = 0; n < 25; ++n)
        settings[n] = (n * 37 + 5) % 128;
    settings[0] = 511;
    settings[11] = 120;
    settings[20] = 2 * 128 + 3;
    int cc[16];
    for (int s = 0; s < 16; ++s)
        cc[s] = 20 + s;
    const auto global = SettingsFiles::makeGlobalFile (settings, cc);
    seeds.add ("global", withKind (0, global));

    // The older form: 24 pairs, each checksum over its own message.
    Bytes old (global.begin(), global.begin() + 10 + 48);
    // The checksum adds the kept bytes from index 6 onward and keeps the low 7 bits. This leaves
    // it a valid data byte ahead of the closing F7.
    int sum = 0;
    for (size_t i = 6; i < old.size(); ++i)
        sum += old[i];
    old.push_back ((std::uint8_t) (sum & 0x7F));
    old.push_back (0xF7);
    // The CC dump is copied unchanged from the end of the 25-pair file.
    old.insert (old.end(), global.end() - DataBlocks::midiCcDumpLength, global.end());
    seeds.add ("global-old", withKind (0, old));

    // Value 4 is set to 300, which is past one byte. The curve bytes are masked with 0x7F, so the
    // seed is accepted whole.
    SettingsFiles::ExpertSettings expert;
    for (int n = 0; n < 16; ++n)
        expert.values[(size_t) n] = n == 4 ? 300 : n * 5;
    for (int k = 0; k < 25; ++k)
        expert.keyParts[(size_t) k] = { k % 6, 10, 120, 64 };
    for (int m = 0; m < 5; ++m)
        for (int p = 0; p < 256; ++p)
            expert.curves[(size_t) m][(size_t) p] = (std::uint8_t) ((p / 2 + m) & 0x7F);
    seeds.add ("setup", withKind (1, SettingsFiles::makeSetupFile (expert)));

    int macro[64];
    for (int n = 0; n < 64; ++n)
        macro[n] = (n * 3) % 128;
    seeds.add ("macro", withKind (2, DataBlocks::makeMacroDump (macro)));
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, nullptr)

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to choose the kind.
    if (size < 1)
        return 0;
    const auto file = afterFirstByte (data, size);
    const int n = (int) file.size();
    // An empty file reaches the readers as a null pointer with length 0.
    const auto* bytes = file.empty() ? nullptr : file.data();

    // Any first byte chooses a kind: 3 reads as GLOBAL, 5 reads as MACRO.
    switch (data[0] % 3)
    {
        case 0:
            // A reader that rejects the file returns no value. Only accepted files are checked.
            if (const auto global = SettingsFiles::readGlobalFile (bytes, n); global.has_value())
                checkGlobal (*global);
            break;

        case 1:
            if (const auto expert = SettingsFiles::readExpertFile (bytes, n); expert.has_value())
                checkExpert (*expert);
            break;

        default:
            if (const auto macro = SettingsFiles::readMacroFile (bytes, n); macro.has_value())
                checkMacro (*macro);
            break;
    }
    return 0;
}
