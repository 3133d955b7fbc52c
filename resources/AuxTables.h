#pragma once

/** The item texts of the AUX page's lists and the start values of its
    effect-type memory. Plain data: the page turns them into controls. */
namespace AuxTables
{
constexpr int numInsertTypes = 6;
constexpr const char* insertTypes[numInsertTypes] = { "Off", "EQ bandpass", "Distortion", "Compressor", "WahWah", "LoFi" };

constexpr int numDistortionTypes = 3;
constexpr const char* distortionTypes[numDistortionTypes] = { "0:Overdrive", "1:Distortion", "2:Fuzz" };

constexpr int numWahTypes = 2;
constexpr const char* wahTypes[numWahTypes] = { "0:LP", "1:BP" };

constexpr int numReverbTypes = 9;
constexpr const char* reverbTypes[numReverbTypes] = { "Off", "Hall 1", "Hall 2", "Room 1", "Room 2",
                                                      "Room 3", "Stage 1", "Stage 2", "Plate" };

/** FX 3 types from this index on are delays; the ones before are choruses (and "Off"). */
constexpr int firstDelayType = 14;
constexpr int numFx3Types = 18;
constexpr const char* fx3Types[numFx3Types] = { "Off", "Chorus 1", "Chorus 2", "Chorus 3", "Chorus 4", "Chours feedback",
                                                "Chorus Flanger", "Short delay", "Short delay feedback", "Chorus Flanger 2",
                                                "Chorus Flanger 3", "Chorus Celeste 1", "Chorus Celeste 2", "Chorus Celeste 3",
                                                "Delay Echo", "Cross Delay", "Delay Left Center Right", "Delay Left Right" };

constexpr int numNoteValues = 17;
constexpr const char* noteValues[numNoteValues] = { "1/32", "1/24", "1/16", "1/12", "3/16", "1/8", "1/6", "1/4", "1/3",
                                                    "3/8", "1/2", "3/4", "1/1", "3/2", "2/1", "3/1", "4/1" };

constexpr int numArpNoteOrders = 9;
constexpr const char* arpNoteOrders[numArpNoteOrders] = { "Up", "Down", "Up Down 1", "Up Down 2", "Down Up 1",
                                                          "Down Up 2", "Chord", "Played", "Random" };

constexpr const char* noteNames[12] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

/** Start values of the remembered reverb knobs: level, time, pre-delay. */
constexpr unsigned char reverbStart[numReverbTypes][3] = {
    { 0, 0, 0 },     { 64, 24, 0 },   { 64, 24, 0 }, { 64, 24, 0 }, { 64, 24, 0 },
    { 64, 24, 127 }, { 64, 24, 0 },   { 64, 24, 127 }, { 64, 24, 0 },
};

/** Start values of the remembered FX 3 settings: tempo sync, level, speed,
    feedback, depth. */
constexpr unsigned char fx3Start[numFx3Types][5] = {
    { 0, 64, 0, 0, 0 },    { 0, 64, 3, 0, 20 },    { 0, 64, 10, 15, 76 },  { 0, 64, 3, 21, 76 },
    { 0, 64, 10, 33, 65 }, { 0, 64, 2, 84, 97 },   { 0, 64, 1, 122, 20 },  { 0, 64, 0, 0, 8 },
    { 0, 64, 0, 97, 8 },   { 0, 64, 24, 96, 16 },  { 0, 64, 56, 93, 19 },  { 0, 64, 21, 0, 73 },
    { 0, 64, 49, 59, 41 }, { 0, 64, 7, 50, 121 },  { 0, 64, 64, 64, 64 },  { 0, 64, 64, 64, 64 },
    { 0, 64, 64, 64, 64 }, { 0, 64, 64, 64, 64 },
};
} // namespace AuxTables
