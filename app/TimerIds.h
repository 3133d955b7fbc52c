#pragma once

/** The ids of the main component's multi-timer. Every id is used one-shot: the
    callback stops the id that fired, and a handler that wants a repetition starts
    it again. Ids 2 and 10 are never started. */
enum TimerId : int
{
    TimerReconnect = 1,
    TimerLoadAllStart = 3,
    TimerConnect = 4,
    TimerVersions = 5,
    TimerMacro = 6,
    TimerGlobal = 7,
    TimerHardware = 8,
    TimerPatches = 9,
    TimerCategory = 11,
    TimerMidiCc = 12,
    TimerUpdateStep = 13,
    TimerUpdatePorts = 14,
    TimerUpdateProgress = 15,
    TimerWatchdog = 16,
    TimerPatchDump = 17,    // the answer to the patch a dump sent last
    TimerCategoryDump = 18, // the answer to the category a dump sent last
    TimerSettingsDump = 19  // the answers to GLOBAL, MIDI CC, MACRO, touch-curve and HARDWARE dumps
};
