// The timer dispatcher (each id to the transfer or watch that owns it), connecting
// and the watchdog.

#include "app/MainContentComponent.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"

namespace
{
/** Whether a wait counts as time in which the instrument answers what it got
    (OwedAnswers::waited): the waits that pass one after another, those of the
    transfers, the connection attempt and the offline watch. The watchdog's watch
    over the instrument's own traffic, the load's start poll, the reconnection
    after "Refresh" and the update's timers may run beside them, and would count
    the same time twice. */
bool countsAsWaited (int timerID, int interval)
{
    switch (timerID)
    {
        case TimerConnect:
        case TimerVersions:
        case TimerMacro:
        case TimerGlobal:
        case TimerMidiCc:
        case TimerHardware:
        case TimerCategory:
        case TimerPatches:
        case TimerPatchDump:
        case TimerCategoryDump:
        case TimerSettingsDump: return true;
        case TimerWatchdog: return interval == Waits::watchdogOffline;
        default: return false;
    }
}
} // namespace

void MainContentComponent::timerCallback (int timerID)
{
    // Every id is one-shot: a handler that wants a repetition starts it again.
    const int interval = getTimerInterval (timerID);
    stopTimer (timerID);

    // What has been owed for longer than the instrument ever takes to answer, or
    // all of it after a silence that long, was lost: it leaves the record before
    // the time-out acts, and what waited on it goes on after.
    const auto lost = countsAsWaited (timerID, interval) ? owedAnswers.waited (interval) : OwedAnswers::Lost {};

    switch (timerID)
    {
        case TimerReconnect: onReconnectTimer(); break;
        case TimerLoadAllStart: onLoadAllStartTimer(); break;
        case TimerConnect: onConnectTimer(); break;
        case TimerVersions: onVersionsTimer(); break;
        case TimerMacro:
        case TimerGlobal:
        case TimerHardware:
        case TimerCategory:
        case TimerMidiCc: onStepTimer (timerID); break;
        case TimerPatches: onPatchesTimer(); break;
        case TimerUpdateStep: onUpdateStepTimeout(); break;
        case TimerUpdatePorts: scanUpdatePorts(); break;
        case TimerUpdateProgress: animateUpdateProgress(); break;
        case TimerWatchdog: onWatchdogTimer(); break;
        case TimerPatchDump: onPatchDumpTimer(); break;
        case TimerCategoryDump: onCategoryDumpTimer(); break;
        case TimerSettingsDump: onSettingsDumpTimer(); break;
        default: break;
    }

    if (lost.messages == 0)
        return;
    // The instrument heard nothing of what the load of this connection sent.
    if (lost.silence && connectionLoadUnderWay())
        loadStartUnheard = true;
    owedLost (lost.owners);
}

void MainContentComponent::onReconnectTimer()
{
    // While an update runs it owns the ports; closing its panel starts the look
    // for the instrument again.
    if (updateActive)
        return;

    connectionState = 0;
    openMidiOutput();
    postCustomMessage (this, MsgConnected);
}

void MainContentComponent::onConnectTimer()
{
    if (updateActive)
        return; // the update owns the ports, as in onReconnectTimer

    openMidiOutput();
    openMidiInput();
    endAllTransfers(); // the watchdog, which closed the ports, said what it cut
    reconnecting = false;

    if (connectionState != ConnectionConnected)
    {
        if (loadFactoryWhenOffline)
        {
            transferScope = TransferScopeEditorOnly;
            // A path that names no file: the reader falls back to the factory patches.
            importTextPatchFile (" ");
        }
        startTimer (TimerWatchdog, Waits::watchdogOffline);
        return;
    }

    // Connected: a reconnection that "Refresh" or a port change left waiting would
    // open the ports again and cut what the user starts now.
    stopTimer (TimerReconnect);
    saveLedger.connected();

    clearModifiedForTheLoad();

    logStatus ("Load all start ...");
    startTimer (TimerLoadAllStart, Waits::loadAllStartPoll);
    showConnectionPicture (true);
}

void MainContentComponent::onWatchdogTimer()
{
    if (updateActive)
        return;

    // The watchdog cannot wait for what runs: it ends with a line, and what a dump
    // had not had stored is kept for the load after the reconnection.
    if (connectionState == ConnectionConnected)
    {
        logStatus ("Device lost, try to connect again...");
        endTransfersWithLines ("for the reconnection");
        reconnecting = true;
    }

    connectionState = 0;
    closeMidiOutput();
    closeMidiInput();
    // A connection's load that has not begun would reach no instrument, and the
    // reconnection would cut it: the reconnection starts its own.
    stopTimer (TimerLoadAllStart);
    loadFactoryWhenOffline = false;
    startTimer (TimerConnect, Waits::connectRetry);
}

void MainContentComponent::clearModifiedForTheLoad()
{
    // The load of the connection reads the instrument's patches back, the one it
    // has chosen into the edit buffer: what the mark said is no longer on show.
    if (editBufferModified)
    {
        patchSelectorPanel->setModifiedMarkEnabled (true, false);
        editBufferModified = false;
        patchSelectorPanel->setModified (currentBank, currentPatch, false);
    }
}
