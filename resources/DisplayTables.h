#pragma once

/** Display values of the knobs whose positions show a converted number.

    The entries are stored as they are to be shown: printf would round a tie
    such as -6.25 to even (-6.2), while the display rounds it away from zero
    (-6.3), so nothing here is computed at run time. */
namespace DisplayTables
{
/** The fine-tune knobs, in percent of a semitone: entry i belongs to knob
    value i + fineDisplayBase (-64..63). The positive half is not the mirror of
    the negative one. */
constexpr int fineDisplayBase = -64;
constexpr int fineDisplaySize = 128;
extern const float fineDisplay[fineDisplaySize];

/** The master tune, in hertz: entry i belongs to slider position i (0..1023,
    511 = 440.00 Hz). Each entry is the pitch of 0.1 Hz per position taken to
    the nearest 1/256 of a semitone, then to the nearest hundredth, so
    neighbouring positions may share an entry or skip one. The last entry lies
    beyond the slider's range. */
constexpr int masterTuneDisplaySize = 1025;
extern const float masterTuneDisplay[masterTuneDisplaySize];
} // namespace DisplayTables
