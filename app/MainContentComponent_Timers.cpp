// The timer dispatcher (each id to the transfer or watch that owns it), connecting
// and the watchdog.

#include "app/MainContentComponent.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"

void MainContentComponent::timerCallback (int timerID)
{
    // Every id is one-shot: a handler that wants a repetition starts it again.
    stopTimer (timerID);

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
}

void MainContentComponent::onReconnectTimer()
{
    connectionState = 0;
    openMidiOutput();
    postCustomMessage (this, MsgConnected);
}

void MainContentComponent::onConnectTimer()
{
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
    if (updateActive != 0)
        return;

    // The watchdog cannot wait for what runs: it ends with a line, and what a dump
    // had not had stored is held for the load after the reconnection.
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
