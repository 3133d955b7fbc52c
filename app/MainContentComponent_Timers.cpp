// The timer dispatcher (each id to the transfer or watch that owns it), connecting
// and the watchdog.

#include "app/MainContentComponent.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"

#include <algorithm>

bool MainContentComponent::Wait::countsTime (int interval) const
{
    return counts == Counts::yes || (counts == Counts::whenOffline && interval == Waits::watchdogOffline);
}

const std::vector<MainContentComponent::Wait>& MainContentComponent::watches()
{
    using M = MainContentComponent;
    using W = Wait;
    static const std::vector<Wait> rows {
        { TimerReconnect, W::calls<&M::onReconnectTimer> },
        { TimerConnect, W::calls<&M::onConnectTimer>, W::Counts::yes },
        // The watchdog waits alone only while no instrument answers: its watch over
        // the instrument's own traffic runs beside the transfers.
        { TimerWatchdog, W::calls<&M::onWatchdogTimer>, W::Counts::whenOffline },
        { TimerUpdatePorts, W::calls<&M::scanUpdatePorts> },
        { TimerUpdateProgress, W::calls<&M::animateUpdateProgress> },
    };
    return rows;
}

const std::vector<MainContentComponent::Wait>& MainContentComponent::timers()
{
    static const std::vector<Wait> all = [] {
        std::vector<Wait> waits = watches();
        for (const auto& t : transfers())
            if (std::none_of (waits.begin(), waits.end(), [&t] (const Wait& w) { return w.timer == t.wait.timer; }))
                waits.push_back (t.wait);
        std::sort (waits.begin(), waits.end(), [] (const Wait& a, const Wait& b) { return a.timer < b.timer; });
        return waits;
    }();
    return all;
}

const std::vector<int>& MainContentComponent::allTimerIds()
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const auto& w : timers())
            all.push_back (w.timer);
        return all;
    }();
    return ids;
}

void MainContentComponent::timerCallback (int timerID)
{
    // Every id is one-shot: a handler that wants a repetition starts it again.
    const int interval = getTimerInterval (timerID);
    stopTimer (timerID);

    const auto& all = timers();
    const auto wait = std::find_if (all.begin(), all.end(), [timerID] (const Wait& w) { return w.timer == timerID; });
    if (wait == all.end())
        return;

    // What has been owed for longer than the instrument ever takes to answer, or
    // all of it after a silence that long, was lost: it leaves the record before
    // the time-out acts, and what waited on it goes on after.
    const auto lost = wait->countsTime (interval) ? owedAnswers.waited (interval) : OwedAnswers::Lost {};
    wait->onTimer (*this, timerID);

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
