#pragma once

/** The names of the main component's multi-timer's ids. Every id is used
    one-shot: the callback stops the id that fired, and a handler that wants a
    repetition starts it again. What each does (its handler, and whether its wait
    counts toward the span after which an answer is lost) is said once, in its row
    of MainContentComponent's transfers or watches, and the list of every id is
    taken from those rows (MainContentComponent::allTimerIds). Ids 2 and 10 are
    never started. */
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

/** How long the main component waits, in milliseconds: one name for one wait. */
namespace Waits
{
// The connection
constexpr int connectRetry = 1000;        // ports closed: try to open them again
constexpr int reconnect = 2000;           // a port vanished: reopen after this
constexpr int watchdogOffline = 3000;     // no instrument: look for one again
constexpr int watchdogSilence = 12000;    // the instrument's own traffic keeps it connected
constexpr int watchdogAfterFail = 1000;   // a load gave up: connect again soon
constexpr int watchdogAfterUpdate = 2000; // the update panel closed: reconnect
constexpr int loadAllStartPoll = 200;     // the load-all waits for what runs to end

// The load-all, its steps and the patch loads
constexpr int versionsReply = 1000;
/** A step's reply: MACRO, GLOBAL, MIDI CC, HARDWARE with each touch curve, and
    the first category. A page's load of a step waits as long. */
constexpr int loadStepReply = 3000;
constexpr int nextCategoryReply = 2000;
/** A patch request's reply: a patch load's, and the initial and current patch's
    that end the load-all. */
constexpr int patchReply = 2000;
/** A reply that failed its check is asked for again sooner than a lost one. */
constexpr int badReplyRetry = 500;

/** How long the instrument may take to store a dump and answer it. It writes its
    flash a page or a block at a time and answers each such step within 2,000 ms;
    a patch or a category is less than a page, and is asked for with the same
    2,000 ms. The settings blocks get the 3,000 ms of their load steps: storing the
    HARDWARE settings writes them with all five touch curves. */
constexpr int patchDumpAnswer = 2000;
constexpr int categoryDumpAnswer = 2000;
constexpr int settingsDumpAnswer = loadStepReply;

// The firmware update
constexpr int updateAtOnce = 10; // a busy answer: the step is sent again at once
constexpr int loaderAnswer = 4000;
constexpr int loaderFinishResource = 90000;
constexpr int loaderFinishFirmware1 = 10000;
constexpr int flashAnswer = 2000;
constexpr int updatePortScan = 2000;
constexpr int updateProgressFrame = 250;
constexpr int resourceProgressFrame = 1000;
} // namespace Waits
