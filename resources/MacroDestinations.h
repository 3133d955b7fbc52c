#pragma once

/** What a macro can control through one of its destination slots. Entry i is
    the text of destination value i; the combo box item id is i + 1, and 0 means
    the slot controls nothing. */
namespace MacroDestinations
{
constexpr int count = 23;

constexpr const char* names[count] = {
    "0:NONE",          "1:LFO 3 Rate",     "2:Filter Cutoff",  "3:OSC 1 Pitch",  "4:OSC 2 Pitch",
    "5:OSC 3 Pitch",   "6:Filter Reson",   "7:Ring Mod",       "8:Ext In Level", "9:FM Amount",
    "10:OSC 1 PWM",    "11:LFO 1 Rate",    "12:LFO 2 Rate",    "13:OSC Detune",  "14:OSC 1 Volume",
    "15:OSC 2 Volume", "16:OSC 3 Volume",  "17:ENV1 Attack",   "18:ENV1 Release", "19:EQ Low Freq",
    "20:EQ Low Gain",  "21:EQ High Freq",  "22:EQ High Gain",
};
} // namespace MacroDestinations
