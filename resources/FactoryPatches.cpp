#include "resources/FactoryPatches.h"

#include "resources/InitPatch.h"

// The factory sounds are the initial patch with a few of its knobs, waveforms and
// envelopes changed. Only parameters whose ranges are plain are touched:
//   0 glide mode 0..2, 1 glide time, 4..18 envelopes, 20 drift, 23 FM, 25 PWM,
//   24 flags (bits 2..64 only), 26/29/32 waveforms 0..58, 27/30/33 coarse tune
//   stored 4..124, 28/31/34 fine tune, 35 filter envelope, 37 LFO 1 shape 0..13,
//   38 LFO 1 rate (free, as the initial patch syncs no LFO), 100..102 oscillator
//   volumes, 105 filter type 0..6, 106 cutoff high, 108 resonance, 113 voice mode
//   0/1, 114 unison 0/127, 115 unison voices 2..8, 116 detune.
// Everything else (routes, effects, arpeggiator) stays as the initial patch has it.

namespace
{
constexpr int banks = 4;
constexpr int patchesPerBank = 128;
constexpr int valuesPerPatch = 188;
constexpr int nameStart = 178;
constexpr int nameLength = 10;

// Waveform values (list position, 0-based).
constexpr int squ1 = 0, squPw = 2, saw1 = 3, saw2 = 4, tri = 5, sine = 6, dncBass = 9, aoi = 17, thPad = 18,
              tranceOct = 19, uvPad = 20, fmEp = 23, glockig = 25, gtWave = 29, megaSaw = 30, pinkNoise = 35,
              whiteNoise = 36, ind = 38, rain1 = 41;

// Coarse tune as stored (the knob's value + 64).
constexpr int octaveDown = 52, fifthUp = 71, octaveUp = 76, twoOctavesUp = 88;

// The oscillator flags of the initial patch (KTrack on for all three oscillators),
// without its bit 0, which no control edits.
constexpr int oscFlags = 8 | 16 | 32;
constexpr int syncOsc2 = 2;

struct Setting
{
    int parameter;
    int value;
};

struct Sound
{
    const char* name;
    std::vector<Setting> settings;
};

/** The named sounds at the start of banks A and B. */
const std::vector<Sound>& namedSoundsA()
{
    static const std::vector<Sound> sounds {
        { "Pildrake", { { 26, megaSaw }, { 29, saw2 }, { 31, 70 }, { 100, 100 }, { 101, 90 }, { 105, 4 }, { 106, 72 },
                        { 108, 40 }, { 35, 60 }, { 9, 10 }, { 11, 60 }, { 12, 40 }, { 13, 30 }, { 4, 2 }, { 7, 110 }, { 8, 30 } } },
        { "Morpheus", { { 26, thPad }, { 29, uvPad }, { 100, 90 }, { 101, 80 }, { 4, 80 }, { 6, 60 }, { 7, 110 }, { 8, 100 },
                        { 105, 1 }, { 106, 80 }, { 37, 2 }, { 38, 20 }, { 114, 127 }, { 115, 3 }, { 116, 30 } } },
        { "DogBass", { { 26, dncBass }, { 29, saw1 }, { 30, octaveDown }, { 101, 80 }, { 113, 0 }, { 105, 4 }, { 106, 45 },
                       { 108, 70 }, { 4, 0 }, { 6, 55 }, { 7, 60 }, { 8, 12 }, { 35, 80 }, { 11, 40 }, { 12, 10 }, { 13, 10 } } },
        { "Cauldron", { { 26, ind }, { 29, whiteNoise }, { 101, 40 }, { 105, 5 }, { 106, 60 }, { 108, 100 }, { 37, 5 },
                        { 38, 70 }, { 4, 30 }, { 7, 120 }, { 8, 90 }, { 20, 100 } } },
    };
    return sounds;
}

const std::vector<Sound>& namedSoundsB()
{
    static const std::vector<Sound> sounds {
        { "Trigggg", { { 24, oscFlags | syncOsc2 }, { 26, saw1 }, { 29, saw1 }, { 30, fifthUp }, { 101, 100 }, { 4, 0 },
                       { 6, 40 }, { 7, 80 }, { 8, 20 }, { 113, 0 }, { 105, 4 }, { 106, 90 } } },
        { "Unegeal", { { 26, gtWave }, { 29, gtWave }, { 31, 76 }, { 101, 90 }, { 114, 127 }, { 115, 6 }, { 116, 45 },
                       { 4, 10 }, { 7, 100 }, { 8, 60 } } },
        { "Where", { { 26, uvPad }, { 32, pinkNoise }, { 102, 30 }, { 4, 100 }, { 6, 80 }, { 7, 90 }, { 8, 120 },
                     { 105, 1 }, { 106, 64 }, { 37, 0 }, { 38, 8 } } },
        { "1978 Bass", { { 26, saw1 }, { 29, squ1 }, { 27, octaveDown }, { 30, octaveDown }, { 113, 0 }, { 100, 110 },
                         { 101, 90 }, { 105, 4 }, { 106, 50 }, { 108, 30 }, { 4, 0 }, { 6, 45 }, { 7, 70 }, { 8, 10 } } },
    };
    return sounds;
}

/** The families of the other sounds of banks A and B; each is named after its
    family and a running number ("Bass 01"), and varied by that number. */
const std::vector<Sound>& families()
{
    static const std::vector<Sound> sounds {
        { "Bass", { { 26, dncBass }, { 29, saw1 }, { 30, octaveDown }, { 100, 110 }, { 101, 70 }, { 113, 0 }, { 105, 4 },
                    { 4, 0 }, { 6, 50 }, { 7, 40 }, { 8, 10 }, { 35, 70 }, { 11, 45 }, { 12, 20 }, { 13, 10 } } },
        { "Lead", { { 26, megaSaw }, { 29, saw2 }, { 31, 72 }, { 100, 100 }, { 101, 90 }, { 113, 0 }, { 0, 1 }, { 1, 30 },
                    { 4, 0 }, { 7, 110 }, { 8, 25 } } },
        { "Pad", { { 26, thPad }, { 29, uvPad }, { 100, 90 }, { 101, 90 }, { 4, 70 }, { 6, 60 }, { 7, 100 }, { 8, 90 },
                   { 105, 1 }, { 114, 127 }, { 115, 4 } } },
        { "Keys", { { 26, fmEp }, { 100, 110 }, { 4, 0 }, { 6, 70 }, { 7, 30 }, { 8, 40 }, { 105, 1 } } },
        { "Pluck", { { 26, saw1 }, { 29, tri }, { 101, 60 }, { 4, 0 }, { 6, 35 }, { 7, 0 }, { 8, 30 }, { 35, 90 },
                     { 11, 30 }, { 12, 0 }, { 13, 25 }, { 105, 4 } } },
        { "Bell", { { 26, glockig }, { 32, sine }, { 33, twoOctavesUp }, { 102, 60 }, { 23, 40 }, { 4, 0 }, { 6, 90 },
                    { 7, 0 }, { 8, 80 } } },
        { "Brass", { { 26, saw1 }, { 29, saw2 }, { 100, 100 }, { 101, 100 }, { 4, 15 }, { 6, 50 }, { 7, 90 }, { 8, 20 },
                     { 35, 60 }, { 9, 20 }, { 11, 40 }, { 12, 60 }, { 105, 4 } } },
        { "Sweep", { { 26, squPw }, { 25, 90 }, { 37, 2 }, { 105, 5 }, { 4, 40 }, { 7, 120 }, { 8, 70 } } },
        { "Organ", { { 26, sine }, { 29, sine }, { 30, octaveUp }, { 32, sine }, { 33, twoOctavesUp }, { 100, 100 },
                     { 101, 80 }, { 102, 60 }, { 4, 0 }, { 7, 127 }, { 8, 5 }, { 105, 0 } } },
        { "Drone", { { 26, tranceOct }, { 29, rain1 }, { 32, aoi }, { 101, 50 }, { 102, 40 }, { 4, 100 }, { 7, 127 },
                     { 8, 110 }, { 20, 60 } } },
    };
    return sounds;
}

/** What makes two sounds of one family differ: the cutoff, resonance, detune and
    LFO 1 rate, each stepped through its range by the running number. */
std::vector<Setting> variation (int number)
{
    return { { 106, 40 + (number * 23) % 88 }, { 108, (number * 17) % 72 }, { 116, (number * 9) % 48 },
             { 38, (number * 29) % 128 } };
}

void setName (int* patch, const juce::String& name)
{
    for (int i = 0; i < nameLength; ++i)
        patch[nameStart + i] = i < name.length() ? (int) name[i] : ' ';
}

void makePatch (int* patch, int bank, int number, const juce::String& name, const std::vector<Setting>& settings)
{
    for (int i = 0; i < valuesPerPatch; ++i)
        patch[i] = InitPatchTable[i];

    patch[24] = oscFlags;
    for (const auto& s : settings)
        patch[s.parameter] = s.value;

    patch[2] = bank;
    patch[3] = number;
    setName (patch, name);
}

std::vector<int> generateTable()
{
    std::vector<int> table ((size_t) (banks * patchesPerBank * valuesPerPatch));
    const std::vector<Sound>* named[] = { &namedSoundsA(), &namedSoundsB() };
    int generated = 0;

    for (int bank = 0; bank < banks; ++bank)
    {
        for (int number = 0; number < patchesPerBank; ++number)
        {
            int* patch = table.data() + (bank * patchesPerBank + number) * valuesPerPatch;

            if (bank >= 2 || (bank == 0 && number == patchesPerBank - 1))
            {
                makePatch (patch, bank, number, "Init", {});
            }
            else if (number < (int) named[bank]->size())
            {
                const auto& sound = (*named[bank])[(size_t) number];
                makePatch (patch, bank, number, sound.name, sound.settings);
            }
            else
            {
                const auto& family = families()[(size_t) generated % families().size()];
                const int familyNumber = generated / (int) families().size() + 1;
                auto settings = family.settings;
                for (const auto& s : variation (familyNumber))
                    settings.push_back (s);
                makePatch (patch, bank, number, juce::String (family.name) + " " + juce::String (familyNumber).paddedLeft ('0', 2), settings);
                ++generated;
            }
        }
    }

    return table;
}

FactoryPatchNameTable readNames (const std::vector<int>& table)
{
    FactoryPatchNameTable names;
    for (int bank = 0; bank < banks; ++bank)
    {
        for (int number = 0; number < patchesPerBank; ++number)
        {
            const int* patch = table.data() + (bank * patchesPerBank + number) * valuesPerPatch;
            juce::String name;
            for (int i = 0; i < nameLength; ++i)
                name += juce::String::charToString ((juce::juce_wchar) patch[nameStart + i]);
            names[(size_t) bank][(size_t) number] = name.trimCharactersAtEnd (" ");
        }
    }
    return names;
}
} // namespace

const std::vector<int>& getFactoryPatchTable()
{
    static const std::vector<int> table = generateTable();
    return table;
}

const FactoryPatchNameTable& factoryPatchNames()
{
    static const FactoryPatchNameTable names = readNames (getFactoryPatchTable());
    return names;
}

juce::String getFactoryPatchName (int bank, int patch)
{
    if (! juce::isPositiveAndBelow (bank, banks) || ! juce::isPositiveAndBelow (patch, patchesPerBank))
        return {};
    return factoryPatchNames()[(size_t) bank][(size_t) patch];
}
