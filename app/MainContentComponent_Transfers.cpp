// What runs with the instrument: whether a transfer runs, the refusals beside one,
// and the ends of them all.

#include "app/MainContentComponent.h"

#include "device/SysexCodes.h"
#include "device/SysexMessage.h"
#include "widgets/MidiEventLog.h"

#include <algorithm>

namespace
{
/** The one line for whatever would start beside a running transfer. */
const char* const transferRunningText = "Nelvor is busy! Try again later.";
const char* const notConnectedText = "Nelvor is not connected!";
} // namespace

bool MainContentComponent::transferRunning (SettingsDumps settingsDumps) const
{
    const bool loadOrDump = loadAllActive != 0 || patchLoadActive != 0 || patchDumpActive != 0 || categoryDumpActive != 0
                            || versionsRequested != 0 || macroLoadActive != 0 || globalLoadActive != 0
                            || midiCcLoadActive != 0 || hardwareLoadActive != 0 || categoryLoadActive != 0
                            || initPatchAwaited || currentPatchAwaited || updateActive != 0;
    if (loadOrDump || settingsDumps == SettingsDumps::mayRunBeside)
        return loadOrDump;

    return settingsDumpAwaited();
}

void MainContentComponent::endAllTransfers()
{
    // What a load still awaits may yet come: the instrument answers what it
    // received, also after the ports were opened again. It stays owed, owned by
    // nothing, so that it is never taken for what is asked later.

    // The load-all and the page loads
    loadAllActive = 0;
    loadStartUnheard = false;
    resendingUnanswered = false;
    versionsReplyCame = false;
    for (int* step : { &versionsRequested, &macroLoadActive, &globalLoadActive, &midiCcLoadActive, &hardwareLoadActive,
                       &categoryLoadActive, &initPatchAwaited, &currentPatchAwaited })
        endLoadStep (*step);
    loadRetryCount = 0;
    touchCurveLoadIndex = 0;
    categoryLoadIndex = 0;

    // Patch loads
    endLoadStep (patchLoadActive);
    patchLoadMode = PatchRangeOne;
    loadBank = 0;
    loadPatch = 0;

    // Patch dumps: what the dump had not had stored, the patch being sent
    // included, stays in saveLedger for the next load.
    patchDumpActive = 0;
    panelStoredUnderDump = false;
    patchDumpMode = PatchRangeOne;
    dumpBank = 0;
    dumpPatch = 0;
    patchDumpAnswers.begin(); // what it owes may still come on the ports opened again
    dumpRetryCount = 0;

    // Category dumps: the same.
    categoryDumpActive = 0;
    categoryDumpPosition = 0;
    categoryDumpCount = 0;
    categoryDumpAnswers.begin();
    categoryDumpRetries = 0;

    // Settings dumps: the saves that wait end; what they carried stays in
    // saveLedger for the next load.
    for (auto& answers : settingsDumpAnswers)
        answers.end (owedAnswers);
}

void MainContentComponent::endTransfersWithLines (const juce::String& reason)
{
    juce::StringArray ended;

    if (loadAllActive != 0 || versionsRequested != 0 || initPatchAwaited || currentPatchAwaited)
    {
        ended.add ("Load all");
    }
    else
    {
        // A page's load, or a patch load from the transfer dialog.
        if (macroLoadActive != 0)
            ended.add ("Load MACRO");
        if (globalLoadActive != 0)
            ended.add ("Load GLOBAL");
        if (midiCcLoadActive != 0)
            ended.add ("Load MIDI CC");
        if (hardwareLoadActive != 0)
            ended.add ("Load HARDWARE");
        if (categoryLoadActive != 0)
            ended.add ("Load CATEGORY");
        if (patchLoadActive != 0)
            ended.add (patchLoadMode == PatchRangeOne ? "Load patch" : patchLoadMode == PatchRangeBank ? "Load bank patches" : "Load all patches");
    }

    if (patchDumpActive != 0)
        ended.add (patchDumpName());
    if (categoryDumpActive != 0)
        ended.add ("Dump CATEGORY");
    for (size_t i = 0; i < settingsDumpAnswers.size(); ++i)
        if (settingsDumpAnswers[i].awaiting())
            ended.add (settingsDumpName (i));

    for (const auto& name : ended)
        logStatus (name + " stopped " + reason + ".");
    if (! ended.isEmpty())
        logKept();

    // A load cut short leaves what it had not read as it was: never shown as whole.
    if (patchLoadActive != 0 && patchLoadMode == PatchRangeBank)
        logStatus (juce::String ("Bank ") + (char) ('A' + (loadBank & 3)) + " incomplete: " + juce::String (loadPatch & 0x7F)
                   + " of 128 patches loaded.");
    else if (patchLoadActive != 0 && patchLoadMode == PatchRangeAll)
        logStatus ("Patch memory incomplete: " + juce::String ((loadBank & 3) * patchesPerBank + (loadPatch & 0x7F))
                   + " of 512 patches loaded.");
    if (categoryLoadActive != 0)
        logStatus ("Categories incomplete: " + juce::String (categoryLoadIndex) + " of up to 32 loaded.");

    endAllTransfers();
}

bool MainContentComponent::refuseWhileTransferRunning (SettingsDumps settingsDumps)
{
    if (! transferRunning (settingsDumps))
        return false;

    logStatus (transferRunningText);
    return true;
}

bool MainContentComponent::refuseWithoutInstrument()
{
    // The editor keeps its copy; without the instrument the user must learn that
    // it did not get one (and no other device gets the dump instead).
    if (connectionState == ConnectionConnected)
        return false;

    logStatus (notConnectedText);
    return true;
}

void MainContentComponent::sendBarrier()
{
    // The device-id request: its reply is told apart from any other answer and,
    // as the instrument answers in order, comes after the answers to everything
    // sent before it (owedAnswers keeps it as a barrier). One goes: a barrier
    // that went nowhere leaves the record once it has been owed longer than the
    // instrument ever takes to answer.
    sendSysEx (Sysex::editorMessage (SysexCmdDeviceId, SysexSubDeviceId, { 0x00 }));
}

void MainContentComponent::owedLost (const std::vector<int>& owners)
{
    // What was still owed from before a barrier's reply, or for longer than the
    // instrument ever takes to answer, was lost. A versions reply that came
    // while the versions step waited, taken for an earlier request's, was then its
    // own: it waits for nothing more. (With none, it asks again at its time-out.)
    if (versionsRequested != 0 && versionsReplyCame
        && std::find (owners.begin(), owners.end(), versionsRequested) != owners.end())
        versionsSettled();

    // A dump that settled goes on.
    const auto patchNext = patchDumpAnswers.barrierAnswered();
    if (patchDumpActive != 0 && patchNext != DumpAnswers::Next::wait)
        continuePatchDump (patchNext, false);

    const auto categoryNext = categoryDumpAnswers.barrierAnswered();
    if (categoryDumpActive != 0 && categoryDumpCount > 0 && categoryNext != DumpAnswers::Next::wait)
        continueCategoryDump (categoryNext);

    settingsDumpsSettled();
}

void MainContentComponent::barrierAnswered (const OwedAnswers::Taken& taken)
{
    owedLost (taken.forgotten);

    // Still settling while barriers are owed: the reply went to a barrier ahead
    // of the one sent for what settles, which went nowhere or whose reply was
    // lost, and that one's reply is then taken for it. One more barrier goes for
    // each such reply until the settling one is answered: an instrument that
    // answers settles within its wait, and one that answers nothing is sent no
    // more than one barrier a wait.
    if (somethingSettles() && owedAnswers.getBarriersAwaited() > 0)
        sendBarrier();
}

bool MainContentComponent::somethingSettles() const
{
    return (patchDumpActive != 0 && patchDumpAnswers.isSettling()) || (categoryDumpActive != 0 && categoryDumpAnswers.isSettling())
           || std::any_of (settingsDumpAnswers.begin(), settingsDumpAnswers.end(), [] (const SettingsDumpAnswers& a) { return a.isSettling(); });
}

bool MainContentComponent::refuseWhileReconnecting()
{
    // Between "Refresh" (or the watchdog) and the next connection attempt the
    // ports are closed: what would reach the instrument would go nowhere, and the
    // connection's load would then read the instrument's older values back over it.
    if (! reconnecting)
        return false;

    // A knob turned in that moment refuses every step of its turn: one line says it.
    const auto& log = midiLog->getStore();
    const int last = log.getCount() - 1;
    const auto* entry = log.getEntry (last);
    if (entry == nullptr || entry->device != MidiLogStatus || log.getRowText (last) != notConnectedText)
        logStatus (notConnectedText);
    return true;
}

juce::String MainContentComponent::describeHeld (const std::vector<SaveLedger::Key>& keys)
{
    int patches = 0, curves = 0, categories = 0;
    juce::StringArray things;
    for (const auto& key : keys)
    {
        switch (key.kind)
        {
            case SaveLedger::Kind::patch: ++patches; break;
            case SaveLedger::Kind::touchCurve: ++curves; break;
            case SaveLedger::Kind::category: ++categories; break;
            case SaveLedger::Kind::initPatch: things.add ("the initial patch"); break;
            case SaveLedger::Kind::global: things.add ("the GLOBAL settings"); break;
            case SaveLedger::Kind::midiCc: things.add ("the MIDI CC settings"); break;
            case SaveLedger::Kind::macro: things.add ("the MACRO settings"); break;
            case SaveLedger::Kind::hardware: things.add ("the HARDWARE settings"); break;
        }
    }
    const auto counted = [] (int n, const char* one, const char* many) { return juce::String (n) + " " + (n == 1 ? one : many); };
    if (patches > 0)
        things.insert (0, counted (patches, "patch", "patches"));
    if (curves > 0)
        things.add (counted (curves, "touch curve", "touch curves"));
    if (categories > 0)
        things.add (counted (categories, "category", "categories"));
    return things.joinIntoString (", ");
}

void MainContentComponent::logKept (const std::vector<SaveLedger::Key>& keys)
{
    // What the user saved and the instrument does not hold goes to the
    // instrument with the load of the next connection. While the load of this
    // one is due, it says once what it leaves kept.
    if (isTimerRunning (TimerLoadAllStart))
        return;
    std::vector<SaveLedger::Key> held;
    for (const auto& key : keys)
        if (saveLedger.holds (key) && std::find (held.begin(), held.end(), key) == held.end())
            held.push_back (key);
    if (! held.empty())
        logStatus ("Kept for the next connection: " + describeHeld (held) + ".");
}

void MainContentComponent::logKept()
{
    const auto held = saveLedger.keys();
    if (! held.empty())
        logStatus ("Kept for the next connection: " + describeHeld (held) + ".");
}
