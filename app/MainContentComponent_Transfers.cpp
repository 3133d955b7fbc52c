// What runs with the instrument: whether a transfer runs, the refusals beside one,
// and the ends of them all.

#include "app/MainContentComponent.h"

#include <algorithm>

namespace
{
/** The one line for whatever would start beside a running transfer. */
const char* const transferRunningText = "Nelvor is busy! Try again later.";
} // namespace

bool MainContentComponent::transferRunning (bool besideSettingsDumps) const
{
    const bool loadOrDump = loadAllActive != 0 || patchLoadActive != 0 || patchDumpActive != 0 || categoryDumpActive != 0
                            || versionsRequested != 0 || macroLoadActive != 0 || globalLoadActive != 0
                            || midiCcLoadActive != 0 || hardwareLoadActive != 0 || categoryLoadActive != 0
                            || initPatchAwaited || currentPatchAwaited || updateActive != 0;
    if (loadOrDump || besideSettingsDumps)
        return loadOrDump;

    return std::any_of (settingsDumpsAwaited.begin(), settingsDumpsAwaited.end(), [] (int n) { return n > 0; });
}

bool MainContentComponent::refuseWhileTransferRunning (bool besideSettingsDumps)
{
    if (! transferRunning (besideSettingsDumps))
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

void MainContentComponent::endAllTransfers()
{
    loadAllActive = 0;
    patchLoadActive = 0;
    versionsRequested = 0;
    macroLoadActive = 0;
    globalLoadActive = 0;
    midiCcLoadActive = 0;
    hardwareLoadActive = 0;
    categoryLoadActive = 0;
    initPatchAwaited = false;
    currentPatchAwaited = false;
    latePatchCopies = {}; // copies due on the ports closed before never come

    patchDumpActive = 0;
    patchDumpAnswers.reset(); // nothing owed on the ports closed before comes any more
    categoryDumpActive = 0;
    categoryDumpCount = 0;
    categoryDumpAnswers.reset();
    settingsDumpsAwaited.fill (0);
}
