/*
 * Fills the name tables the header declares. Each entry starts with its own value, so source v
 * reads "v:…". The sizes come from numSources (36) and numSoundTargets (33): a list with too many
 * entries does not compile, and a short one would leave null pointers at its end.
 */
#include "resources/RouteTables.h"

namespace RouteTables
{
const char* const sourceNames[numSources] = {
    "0:None", "1:Envelope1", "2:Envelope2", "3:Envelope3", "4:Envelope1 Rel", "5:Envelope2 Rel", "6:Envelope3 Rel",
    "7:LFO1", "8:LFO2", "9:LFO3", "10:LFO1 unipolar", "11:LFO2 unipolar", "12:LFO3 unipolar", "13:LFO1 fine",
    "14:LFO2 fine", "15:LFO3 fine", "16:LFO1 unipolar fine", "17:LFO2 unipolar fine", "18:LFO3 unipolar fine",
    "19:Velocity", "20:Velocity negative", "21:Key Track", "22:Mod wheel", "23:Pitch bend", "24:Channel aftertouch",
    "25:Poly aftertouch", "26:Express", "27:Express negative", "28:Sustain", "29:Portamento",
    "30:Channel aftertouch negative", "31:Poly aftertouch negative", "32:Key track negative", "33:Mod wheel negative",
    "34:Sustain negative", "35:Constant",
};

// Only the sound targets 0..32 are here; destination values from firstLinkValue (64) up are links
// to routes and have no entry in this table.
const char* const soundTargetNames[numSoundTargets] = {
    "0:LFO3 Rate", "1:Cutoff", "2:Pitch", "3:OSC1 Pitch", "4:OSC2 Pitch", "5:OSC3 Pitch", "6:Amplitude",
    "7:Resonance", "8:Ring Mod", "9:Ext in", "10:FM Amount", "11:OSC1 PWM", "12:LFO1 Rate", "13:LFO2 Rate",
    "14:OSC detune", "15:OSC1 Vol", "16:OSC2 Vol", "17:OSC3 Vol", "18:ENV 1 Attack", "19:ENV 1 Hold",
    "20:ENV 1 Decay", "21:ENV 1 Sustain", "22:ENV 1 Release", "23:ENV 2 Attack", "24:ENV 2 Hold", "25:ENV 2 Decay",
    "26:ENV 2 Sustain", "27:ENV 2 Release", "28:ENV 3 Attack", "29:ENV 3 Hold", "30:ENV 3 Decay",
    "31:ENV 3 Sustain", "32:ENV 3 Release",
};
} // namespace RouteTables
