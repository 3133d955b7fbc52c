// The timer dispatcher: connecting, the watchdog and the load-all sequence with
// its time-outs.

#include "app/MainContentComponent.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "pages/settings/allOther.h"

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
    endAllTransfers();

    if (connectionState != ConnectionConnected)
    {
        if (loadFactoryWhenOffline)
        {
            transferScope = 0;
            // A path that names no file: the reader falls back to the factory patches.
            importTextPatchFile (" ");
        }
        startTimer (TimerWatchdog, 3000);
        return;
    }

    if (editBufferModified)
    {
        patchSelectorPanel->setModifiedMarkEnabled (true, false);
        editBufferModified = false;
        patchSelectorPanel->setModified (currentBank, currentPatch, false);
    }

    logStatus ("Load all start ...");
    startTimer (TimerLoadAllStart, 200);
    showConnectionPicture (true);
}

void MainContentComponent::onWatchdogTimer()
{
    if (updateActive != 0)
        return;

    if (connectionState == ConnectionConnected)
        logStatus ("Device lost, try to connect again...");

    connectionState = 0;
    closeMidiOutput();
    closeMidiInput();
    loadFactoryWhenOffline = false;
    startTimer (TimerConnect, 1000);
}

void MainContentComponent::onLoadAllStartTimer()
{
    // The manager is closed as "Exit" closes it, so that its edits (or those an
    // update left unsent) go to the instrument before the load reads the
    // categories back.
    if (categoryManager->isVisible() && ! transferRunning())
    {
        categoryManager->storeCurrentList();
        handleToggleCategoryManager();
    }
    else if (categoryChangesHeld && ! transferRunning())
    {
        sendCategoryChanges (collectCategoryChanges());
    }

    // What the user started since the connection, the manager's edits among it,
    // ends first; the load then reads it back.
    if (transferRunning())
    {
        startTimer (TimerLoadAllStart, 200);
        return;
    }

    loadRetryCount = 0;
    loadAllActive = 1;

    if (patchSelectorPanel->isFilterEnabled())
    {
        patchSelectorPanel->filterToggle.setToggleState (false, juce::dontSendNotification);
        patchSelectorPanel->applyFilterMode();
    }

    requestVersions();
}

void MainContentComponent::requestVersions()
{
    startTimer (TimerVersions, 1000);
    versionsRequested = 1;
    sendSysEx ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x00, 0x00, 0xF7 });
    globalPage->setSerialNumber ("---");
    sendSysEx ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x74, 0x01, 0x00, 0xF7 });
}

void MainContentComponent::onVersionsTimer()
{
    if (versionsRequested == 0)
        return;

    if (loadRetryCount < 5)
    {
        ++loadRetryCount;
        logStatus ("Load version fail! Retry...");
        requestVersions();
        return;
    }

    // The versions are a courtesy: a silent reply never fails the sequence.
    versionsRequested = 0;
    logStatus ("Load version fail! Ignore");
    loadRetryCount = 0;
    loadMacroStep();
}

void MainContentComponent::loadMacroStep()
{
    startTimer (TimerMacro, 3000);
    macroLoadActive = 1;
    sendSysEx ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x03, 0x12, 0x15, 0xF7 });
}

void MainContentComponent::loadGlobalStep()
{
    startTimer (TimerGlobal, 3000);
    requestGlobal();
}

void MainContentComponent::loadMidiCcStep()
{
    startTimer (TimerMidiCc, 3000);
    requestMidiCc();
}

void MainContentComponent::loadHardwareStep()
{
    startTimer (TimerHardware, 3000);
    requestHardwareBlock();
}

void MainContentComponent::loadCategoriesStep()
{
    startTimer (TimerCategory, 3000);

    // A retry asks again for the awaited category and keeps the ones already read.
    if (categoryLoadIndex == 0)
        categoryManager->resetCategories();

    requestCategory (categoryLoadIndex);
}

void MainContentComponent::loadAllPatches()
{
    loadBank = 0;
    loadPatch = 0;
    patchLoadActive = 1;
    patchLoadMode = 2;
    logStatus ("Start to load all patches:");
    requestPendingPatch();
}

void MainContentComponent::requestInitAndCurrentPatch()
{
    // The load ends with these two replies: until they are stored, or their
    // time-out gives up on them, nothing else may start beside them, or it would
    // take them for its own.
    initPatchAwaited = true;
    currentPatchAwaited = true;
    startTimer (TimerPatches, 2000);
    sendSysEx ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x01, 0x01, 0x04, 0x00, 0xF7 });
    sendSysEx ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x01, 0x00, 0x01, 0x00, 0xF7 });
    logStatus ("LOAD current patch.");
}

void MainContentComponent::loadEndReplyStored (bool& awaited)
{
    awaited = false;
    if (! initPatchAwaited && ! currentPatchAwaited)
        stopTimer (TimerPatches);
}

void MainContentComponent::onStepTimer (int timerID)
{
    int* flag = nullptr;
    const char* retryText = "";

    switch (timerID)
    {
        case TimerMacro: flag = &macroLoadActive; retryText = "Load MACRO fail!"; break;
        case TimerGlobal: flag = &globalLoadActive; retryText = "Load GLOBAL fail!"; break;
        case TimerMidiCc: flag = &midiCcLoadActive; retryText = "Load MIDI CC fail!"; break;
        case TimerHardware: flag = &hardwareLoadActive; retryText = "Load HARDWARE fail!"; break;
        case TimerCategory: flag = &categoryLoadActive; retryText = "Load CATEGORY fail!"; break;
        default: return;
    }

    if (*flag == 0)
        return;

    if (loadRetryCount <= 4)
    {
        ++loadRetryCount;
        logStatus (retryText);

        switch (timerID)
        {
            case TimerMacro: loadMacroStep(); break;
            case TimerGlobal: loadGlobalStep(); break;
            case TimerMidiCc: loadMidiCcStep(); break;
            case TimerHardware: loadHardwareStep(); break;
            case TimerCategory: loadCategoriesStep(); break;
            default: break;
        }
        return;
    }

    *flag = 0;

    // Only a failed load-all means the instrument is gone: a step asked for on its
    // own (the EXPERT MODE page's request, say) just ends.
    if (loadAllActive == 0)
        return;

    // Only a patch time-out disables the patch selector: the other steps leave the
    // patch memory, and so what the selector offers, as it was.
    loadAllActive = 0;
    logStatus ("Load all fail!");
    startTimer (TimerWatchdog, 1000);
}

void MainContentComponent::onPatchesTimer()
{
    if (patchLoadActive == 0)
    {
        // The end of a load-all: what did not come is not waited for any longer.
        if (initPatchAwaited)
            logStatus ("Load init patch fail!");
        if (currentPatchAwaited)
            logStatus ("Load current patch fail!");
        initPatchAwaited = false;
        currentPatchAwaited = false;
        return;
    }

    // One patch, a bank or all 512: five time-outs in total, not five per patch.
    // A reply dropped as a late copy since the request went out may have been its
    // own answer (its slot holds the patch stored before it): asking again then
    // costs none of the five.
    const bool answerMayHaveBeenDropped = latePatchCopies.droppedSinceLastRequest();
    if (answerMayHaveBeenDropped || loadRetryCount < 5)
    {
        if (! answerMayHaveBeenDropped)
            ++loadRetryCount;
        logStatus ("Load fail! retry...");
        requestPendingPatch();
        return;
    }

    patchLoadActive = 0;

    if (loadAllActive != 0)
    {
        loadAllActive = 0;
        logStatus ("Load all fail!");
        startTimer (TimerWatchdog, 1000);
        patchSelectorPanel->setControlsEnabled (false);
        return;
    }

    switch (patchLoadMode)
    {
        case 0: logStatus ("Load patch fail!"); break;
        case 1: logStatus ("Load bank patches fail!"); break;
        case 2: logStatus ("Load all fail!"); break;
        default: break;
    }
    startTimer (TimerWatchdog, 1000);
}
