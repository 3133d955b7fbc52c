// What runs with the instrument: whether a transfer runs, the refusals beside one,
// and the ends of them all.

#include "app/MainContentComponent.h"

namespace
{
/** The one line for whatever would start beside a running transfer. */
const char* const transferRunningText = "Nelvor is busy! Try again later.";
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
    // The load-all and the page loads
    loadAllActive = 0;
    versionsRequested = 0;
    macroLoadActive = 0;
    globalLoadActive = 0;
    midiCcLoadActive = 0;
    hardwareLoadActive = 0;
    categoryLoadActive = 0;
    initPatchAwaited = false;
    currentPatchAwaited = false;
    loadRetryCount = 0;
    touchCurveLoadIndex = 0;
    categoryLoadIndex = 0;

    // Patch loads
    patchLoadActive = 0;
    patchLoadMode = PatchRangeOne;
    loadBank = 0;
    loadPatch = 0;
    latePatchCopies = {}; // copies due on the ports closed before never come

    // Patch dumps
    patchDumpActive = 0;
    patchDumpMode = PatchRangeOne;
    dumpBank = 0;
    dumpPatch = 0;
    patchDumpAnswers.begin(); // what it owes may still come on the ports opened again
    dumpRetryCount = 0;

    // Category dumps (changes held for the next load stay held). What a dump
    // still had to send is held with them: the next load would otherwise read
    // the instrument's older categories back over the user's.
    if (categoryDumpActive != 0)
        for (int i = categoryDumpPosition; i < juce::jmin (categoryDumpCount, 32); ++i)
            if (juce::isPositiveAndBelow (categoryDumpList[i], 32))
                categoriesLeftUnsent |= 1u << categoryDumpList[i];
    categoryDumpActive = 0;
    categoryDumpPosition = 0;
    categoryDumpCount = 0;
    categoryDumpAnswers.begin();
    categoryDumpRetries = 0;

    // Settings dumps
    for (auto& answers : settingsDumpAnswers)
        answers.end();
}

// The update takes the ports over.
void MainContentComponent::endTransfersForUpdate()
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
        ended.add (dumpBank == initPatchBank ? "Save init patch" : patchDumpMode == PatchRangeOne ? "Dump patch" : patchDumpMode == PatchRangeBank ? "Dump bank patches" : "Dump all patches");
    if (categoryDumpActive != 0)
        ended.add ("Dump CATEGORY");
    for (size_t i = 0; i < settingsDumpAnswers.size(); ++i)
        if (settingsDumpAnswers[i].awaiting())
            ended.add (settingsDumpName (i));

    for (const auto& name : ended)
        logStatus (name + " stopped for the update.");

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

    logStatus ("Nelvor is not connected!");
    return true;
}
