// The load-all of a connection, step by step: the versions, MACRO, GLOBAL, MIDI CC,
// HARDWARE with the touch curves, the categories and every patch, then the initial
// and current patch; with each step's request, reply, time-out and the load's end.
// A page's load runs one of these steps alone.

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "device/SysexCodes.h"
#include "device/SysexMessage.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabArgOsc.h"
#include "pages/sound/tabMacro.h"

#include <algorithm>
#include <iterator>

namespace
{
/** The touch curves a HARDWARE load asks for, one at a time; its values follow the last. */
constexpr int touchCurveBlocks = 6;

/** Whether a reply answers a request of a load that ended (the record took it for
    a message owned by nothing): what it holds may be older than what the page
    shows since, and it is read into none, nor said OK. */
bool answersAnEndedLoad (const OwedAnswers::Taken& taken)
{
    return taken.owner == 0;
}
} // namespace

void MainContentComponent::onLoadAllStartTimer()
{
    // Under the transfer dialog (the save prompt among them) the load would change
    // what the dialog works on: it waits until the dialog has answered.
    if (transferDialog->isVisible())
    {
        startTimer (TimerLoadAllStart, Waits::loadAllStartPoll);
        return;
    }

    // The manager is closed as "Exit" closes it: its edits are saved, and go
    // before the load reads the categories back.
    if (! resendingUnanswered && categoryManager->isVisible() && ! transferRunning())
    {
        categoryManager->storeCurrentList();
        handleToggleCategoryManager();
    }

    // What the user saved that the instrument does not hold goes first, each
    // thing once for this connection, and what the user started since the
    // connection ends first.
    if (! transferRunning())
        sendKeptChanges();
    if (transferRunning())
    {
        startTimer (TimerLoadAllStart, Waits::loadAllStartPoll);
        return;
    }

    // What is still kept was not stored: the load reads nothing over it, and
    // after the resend it waits for the next connection.
    logKept();
    if (resendingUnanswered)
    {
        resendingUnanswered = false;
        return;
    }

    loadRetryCount = 0;
    startTransfer (loadAllActive);

    if (patchSelectorPanel->isFilterEnabled())
    {
        patchSelectorPanel->filterToggle.setToggleState (false, juce::dontSendNotification);
        patchSelectorPanel->applyFilterMode();
    }

    requestVersions();
}

void MainContentComponent::sendKeptChanges()
{
    // One kind at a time: the patches and the initial patch, the settings, the
    // categories.
    if (! startKeptPatchDump() && ! sendKeptSettings())
        startKeptCategoryDump();
}

bool MainContentComponent::mayReadOver (const SaveLedger::Key& key, bool awaited) const
{
    // A load the user starts replaces what it reads of what was kept at its
    // start (it said so then); what was kept since (the panel's patch, to go back
    // over a late copy of an older save) is newer than anything it may read. The
    // load of a connection, or a reply later than its load, reads nothing over
    // what is kept.
    const auto* kept = saveLedger.find (key);
    return kept == nullptr || (awaited && ! loadAllActive && kept->version < replacesBeforeVersion);
}

bool MainContentComponent::readsOver (const SaveLedger::Key& key, bool awaited)
{
    if (! mayReadOver (key, awaited))
        return false;
    saveLedger.drop (key);
    return true;
}

void MainContentComponent::announceReplacing (std::initializer_list<SaveLedger::Kind> kinds, int firstPatch, int patches)
{
    replacesBeforeVersion = saveLedger.upcomingVersion();
    std::vector<SaveLedger::Key> replaced;
    for (auto kind : kinds)
        for (const auto& key : saveLedger.keys (kind))
            if (kind != SaveLedger::Kind::patch || (key.index >= firstPatch && key.index < firstPatch + patches))
                replaced.push_back (key);
    if (! replaced.empty())
        logStatus ("The load replaces kept changes: " + describeKept (replaced) + ".");
}

void MainContentComponent::requestVersions()
{
    startTimer (TimerVersions, Waits::versionsReply);
    if (versionsRequested == 0)
        versionsReplyCame = false;
    startTransfer (versionsRequested);
    sendSysEx (Sysex::editorMessage (SysexCmdVersions, SysexSubVersions), versionsRequested);
    globalPage->setSerialNumber ("---");
    // The device-id request: a barrier, whose reply forgets what earlier loads and
    // dumps still owed and lost, before any reply of this load comes.
    sendBarrier();
}

void MainContentComponent::onVersionsTimer()
{
    if (versionsRequested == 0)
        return;

    if (loadRetryCount < loadRetries)
    {
        ++loadRetryCount;
        logStatus ("Load version fail! Retry...");
        requestVersions();
        return;
    }

    // The versions are a courtesy: a silent reply never fails the sequence.
    endTransfer (versionsRequested);
    logStatus ("Load version fail! Ignore");
    loadRetryCount = 0;
    loadMacroStep();
}

void MainContentComponent::versionsSettled()
{
    // Its reply, if it came, showed the versions: the load goes on as after it.
    endTransfer (versionsRequested);
    stopTimer (TimerVersions);
    loadRetryCount = 0;
    loadMacroStep();
}

void MainContentComponent::readVersions (int firmware2, int firmware1, int resource, bool ownRequest)
{
    deviceFirmware2Version = firmware2;
    deviceFirmware1Version = firmware1;
    deviceResourceVersion = resource;
    globalPage->setFirmwareVersion (firmware2, firmware1, resource);
    logStatus ("Get versions.");
    if (versionsRequested == 0 || ! ownRequest)
        return; // a late copy, or the answer to an earlier load's request
    endTransfer (versionsRequested);
    stopTimer (TimerVersions);
    loadRetryCount = 0;
    loadMacroStep();
}

void MainContentComponent::readDeviceId (const juce::uint8* bytes)
{
    const int idFlags = bytes[8];
    auto withBit7 = [idFlags] (int value, int flag) { return (idFlags & flag) != 0 ? (value | 0x80) : value; };

    juce::String text ("N");
    text << juce::String::formatted ("%x", (unsigned int) withBit7 (bytes[9], 0x20));
    const int flagOf[] = { 0x10, 0x08, 0x04, 0x02, 0x01 };
    for (int i = 0; i < 5; ++i)
        text << juce::String::formatted ("%02x", (unsigned int) withBit7 (bytes[10 + i], flagOf[i]));

    globalPage->setSerialNumber (text);
}

void MainContentComponent::handleRequestMacro()
{
    if (refuseWhileTransferRunning())
        return;
    loadRetryCount = 0;
    announceReplacing ({ SaveLedger::Kind::macro });
    settleBeforeLoading (SysexBlockMacro);
    loadMacroStep();
}

void MainContentComponent::startLoadStep (int stepTimer, int& stepActive, const std::vector<juce::uint8>& request)
{
    startTimer (stepTimer, Waits::loadStepReply);
    startTransfer (stepActive);
    sendSysEx (request, stepActive);
}

void MainContentComponent::settleBeforeLoading (int block)
{
    if (owedAnswers.owesEndedLoad (block))
        sendBarrier();
}

bool MainContentComponent::loadAllMovesOn (bool awaited, bool good, int& stepActive, int stepTimer)
{
    // Any reply is shown; only the awaited one moves the load on, so that a late
    // copy or an ended load's reply does not start a second chain of requests. In
    // the load-all a damaged one is asked for again soon.
    if (! awaited)
        return false;

    if (! good && loadAllActive)
    {
        startTimer (stepTimer, Waits::badReplyRetry);
        return false;
    }

    endTransfer (stepActive);
    if (! loadAllActive || ! good)
        return false;

    stopTimer (stepTimer);
    loadRetryCount = 0;
    return true;
}

void MainContentComponent::loadMacroStep()
{
    startLoadStep (TimerMacro, macroLoadActive, Sysex::editorMessageWithChecksum (SysexCmdRequestBlock, SysexBlockMacro));
}

void MainContentComponent::readMacroBlock (const juce::uint8* bytes, int count, int startValue, const OwedAnswers::Taken& taken)
{
    const bool isMacro = startValue == DataBlocks::macroReplyStart;
    const bool awaited = isMacro && taken.isFor (macroLoadActive);

    const bool good = DataBlocks::isGoodMacroReply (bytes, count, startValue);
    const bool read = good && ! answersAnEndedLoad (taken) && readsOver ({ SaveLedger::Kind::macro, 0 }, awaited);
    if (read)
        for (int n = 0; n < 64; ++n)
            if (n < 4 || n >= 16)
                macroPage->setMacroSetting (n, bytes[9 + n]);

    if (! isMacro)
        return;

    if (read || ! good)
        logStatus (good ? "Load MACRO OK." : "MACRO data error.");

    if (loadAllMovesOn (awaited, good, macroLoadActive, TimerMacro))
        loadGlobalStep();
}

void MainContentComponent::handleRequestGlobal()
{
    // The GLOBAL page shows the MIDI CC assignments too.
    if (refuseWhileTransferRunning())
        return;
    loadRetryCount = 0;
    announceReplacing ({ SaveLedger::Kind::global, SaveLedger::Kind::midiCc });
    settleBeforeLoading (SysexBlockGlobal);
    settleBeforeLoading (SysexBlockMidiCc);
    loadMidiCcStep();
    loadGlobalStep();
}

void MainContentComponent::loadGlobalStep()
{
    // The reply holds the 25 GLOBAL settings, the AUX page's tempo, clock and
    // audio routing among them.
    startLoadStep (TimerGlobal, globalLoadActive, Sysex::editorMessage (SysexCmdRequest, SysexSubBlock, { SysexBlockGlobal, 0x00, 0x00, 0x00, 0x00 }));
}

void MainContentComponent::loadMidiCcStep()
{
    // The reply holds the controller number of each of the 16 slots.
    startLoadStep (TimerMidiCc, midiCcLoadActive, Sysex::editorMessage (SysexCmdRequest, SysexSubBlock, { SysexBlockMidiCc, 0x00, 0x00, 0x00, 0x00 }));
}

void MainContentComponent::readGlobalBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    const bool awaited = taken.isFor (globalLoadActive);

    const auto reply = DataBlocks::readGlobalReply (bytes, count);
    const bool good = reply.has_value() && reply->checksumGood;

    if (good && ! answersAnEndedLoad (taken) && readsOver ({ SaveLedger::Kind::global, 0 }, awaited))
    {
        const int masterTune = reply->highBytes[0] * 128 + reply->lowBytes[0];
        if (masterTune < 1024)
            globalPage->masterTuneSlider->setValue (masterTune, juce::dontSendNotification);

        for (int n = 1; n <= 23 && n < reply->pairCount; ++n)
        {
            if (n == 11)
                continue;
            globalPage->setGlobalSetting (n, reply->lowBytes[n], false);
        }

        if (reply->pairCount > 20)
            auxPage->setClockStartStop ((reply->highBytes[20] & 0x02) != 0);

        if (reply->pairCount > 11)
        {
            const int tempo = reply->highBytes[11] * 128 + reply->lowBytes[11];
            if (tempo >= 40 && tempo <= 240)
                auxPage->setTempo (tempo);
        }

        if (reply->pairCount >= 25)
            auxPage->setAudioRouting (reply->lowBytes[24] & 0x17);

        logStatus ("Load Global data OK.");
    }
    else if (! good)
    {
        logStatus ("Global data error.");
    }

    if (loadAllMovesOn (awaited, good, globalLoadActive, TimerGlobal))
        loadMidiCcStep();
}

void MainContentComponent::readMidiCcBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    const bool awaited = taken.isFor (midiCcLoadActive);
    const bool good = DataBlocks::isGoodMidiCcReply (bytes, count);

    if (good && ! answersAnEndedLoad (taken) && readsOver ({ SaveLedger::Kind::midiCc, 0 }, awaited))
    {
        for (int s = 0; s < 16; ++s)
            globalPage->setCcSlotFromNumber (s, bytes[10 + s]);
        logStatus ("Load MIDI CC OK.");
    }
    else if (! good)
    {
        logStatus ("MIDI CC data error.");
    }

    if (loadAllMovesOn (awaited, good, midiCcLoadActive, TimerMidiCc))
    {
        touchCurveLoadIndex = 0;
        loadHardwareStep();
    }
}

void MainContentComponent::handleRequestHardware()
{
    if (refuseWhileTransferRunning())
        return;
    touchCurveLoadIndex = 0;
    loadRetryCount = 0;
    announceReplacing ({ SaveLedger::Kind::hardware, SaveLedger::Kind::touchCurve });
    settleBeforeLoading (SysexBlockTouchCurve);
    loadHardwareStep();
}

void MainContentComponent::loadHardwareStep()
{
    startLoadStep (TimerHardware, hardwareLoadActive, Sysex::editorMessage (SysexCmdRequest, SysexSubHardwareParam, { touchCurveLoadIndex, 0x00, 0x00, 0x00, 0x00 }));
}

void MainContentComponent::readHardwareValue (int index, const juce::uint8* bytes, int count)
{
    // The values come one by one after the last touch curve; only the last value
    // ends the read, and so what the user saved is dropped only then. Values that
    // come while a HARDWARE load still waits for its curves, with answers to what
    // went before it still due (a barrier is owed), follow the last curve of a
    // request of a load that ended, as the instrument answers in order: they are
    // read nowhere and end nothing. The load reads the values after its own.
    if (hardwareLoadActive != 0 && touchCurveLoadIndex < touchCurveBlocks && owedAnswers.getBarriersAwaited() > 0)
        return;
    const bool readable = mayReadOver ({ SaveLedger::Kind::hardware, 0 }, hardwareLoadActive != 0);
    if (readable && index < 16)
    {
        expertPage->setExpertSetting (index, bytes[10], bytes[11]);
    }
    else if (readable && index <= 40)
    {
        // A per-key value carries two values, up to byte 13.
        constexpr int perKeyValueLength = 16;
        if (count < perKeyValueLength)
            return;
        expertPage->setExpertSetting (index, bytes[10] * 256 + bytes[11], bytes[12] * 256 + bytes[13]);
    }

    if (index == 40)
        hardwareValuesEnded();
}

void MainContentComponent::hardwareValuesEnded()
{
    // The last per-key value ends the HARDWARE step; the touch curves came before.
    if (hardwareLoadActive == 0)
        return;

    logStatus ("Load HARDWARE OK.");
    readsOver ({ SaveLedger::Kind::hardware, 0 }, true);
    endTransfer (hardwareLoadActive);
    touchCurveLoadIndex = 0;
    if (loadAllActive)
    {
        stopTimer (TimerHardware);
        loadRetryCount = 0;
        categoryLoadIndex = 0;
        loadCategoriesStep();
    }
}

void MainContentComponent::readTouchCurveBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    if (! taken.isFor (hardwareLoadActive) || count < 10 || bytes[9] != touchCurveLoadIndex)
        return;

    if (! DataBlocks::isGoodTouchCurveReply (bytes, count))
    {
        startTimer (TimerHardware, Waits::badReplyRetry);
        return;
    }

    if (readsOver ({ SaveLedger::Kind::touchCurve, touchCurveLoadIndex }, true))
    {
        juce::uint8 curve[256];
        std::copy (bytes + 10, bytes + 266, curve);
        expertPage->setTouchCurveFromDevice (touchCurveLoadIndex, curve);
    }

    if (++touchCurveLoadIndex < touchCurveBlocks)
    {
        loadRetryCount = 0;
        loadHardwareStep();
    }
}

void MainContentComponent::loadCategoriesStep()
{
    startTimer (TimerCategory, Waits::loadStepReply);

    // A retry asks again for the awaited category and keeps the ones already read.
    if (categoryLoadIndex == 0)
    {
        categoryManager->resetCategories();
        categoriesNeverRead = false;
        setCategoriesIncomplete (true);
    }

    requestCategory (categoryLoadIndex);
}

void MainContentComponent::handleRequestCategories()
{
    // The load empties the manager and drops what was kept of the categories
    // before their replies come: without the instrument none would come, and what
    // the user saved and changed would be lost for nothing.
    if (refuseWhileTransferRunning() || refuseWhileReconnecting() || refuseWithoutInstrument())
        return;

    // The open manager's "Load" replaces what it shows: "Exit" then sends only
    // what the user changes after it. Compared with what it showed before, a load
    // cut short would leave the categories it had not read back as deleted ones,
    // and "Exit" would empty them on the instrument.
    if (categoryManager->isVisible())
        categoryManager->takeSnapshot();

    savedCategoryIndex = categoryManager->getCurrentCategory();
    categoryLoadIndex = 0;
    loadRetryCount = 0;
    // The load replaces every category the manager shows, with a line; what was
    // kept of the user's leaves as the load reads the instrument's copy over it.
    // Cut short, the load leaves what it did not read kept.
    announceReplacing ({ SaveLedger::Kind::category });
    settleBeforeLoading (SysexBlockCategory);
    loadCategoriesStep();
}

void MainContentComponent::requestCategory (int n)
{
    startTransfer (categoryLoadActive);
    sendSysEx (Sysex::editorMessageWithChecksum (SysexCmdRequestBlock, SysexBlockCategory, { n }), categoryLoadActive);
}

void MainContentComponent::readCategoryBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    // A reply names its category in byte 9. Only the awaited one is taken: a late
    // copy of one already read, after its request timed out and was repeated, would
    // otherwise be stored again in the next place and shift every later category.
    if (! taken.isFor (categoryLoadActive) || bytes[9] != categoryLoadIndex)
        return;

    const int n = categoryLoadIndex;
    const auto reply = DataBlocks::readCategoryReply (bytes, count);

    // A reply cut short is no answer that the category is absent: it is asked
    // for again soon, as a damaged reply of another block is.
    if (reply.damaged)
    {
        startTimer (TimerCategory, Waits::badReplyRetry);
        return;
    }

    if (! reply.present)
    {
        finishCategoryLoad();
        return;
    }

    if (n >= categoryManager->getCategoryCount())
        categoryManager->addCategory();

    if (readsOver ({ SaveLedger::Kind::category, n }, true))
    {
        showCategory (n, reply.name, reply.refs);
        // A change the user makes to it again is one to send.
        categoryManager->takeSnapshotOf (n);
    }
    else
    {
        // What the user saved is shown now, not only once the load ends: a load
        // that fails at a later category would leave the place empty, and the
        // user would edit and write that.
        showKeptCategory ({ SaveLedger::Kind::category, n });
    }

    ++categoryLoadIndex;
    stopTimer (TimerCategory);

    if (categoryLoadIndex < 32)
    {
        requestCategory (categoryLoadIndex);
        startTimer (TimerCategory, Waits::nextCategoryReply);
        return;
    }

    finishCategoryLoad();
}

void MainContentComponent::showCategory (int n, const juce::String& name, std::vector<int> refs)
{
    while (n >= categoryManager->getCategoryCount())
        categoryManager->addCategory();
    refs.push_back (-1);
    categoryManager->setCategoryRefs (n, refs.data(), (int) refs.size());
    categoryManager->setCategoryName (n, name);
    categoryManager->categoryBox.setSelectedItemIndex (categoryManager->getCurrentCategory(), juce::dontSendNotification);
}

void MainContentComponent::showKeptCategory (const SaveLedger::Key& key)
{
    const auto* kept = saveLedger.find (key);
    if (kept == nullptr)
        return;
    const auto& message = kept->messages.front();
    const auto saved = DataBlocks::readCategoryReply (message.data(), (int) message.size());
    if (saved.present)
        showCategory (key.index, saved.name, saved.refs);
}

void MainContentComponent::setCategoriesIncomplete (bool incomplete)
{
    categoriesIncomplete = incomplete;
    categoryManager->addButton.setEnabled (! incomplete);
}

void MainContentComponent::finishCategoryLoad()
{
    // The instrument holds no category past the last one read: the user's load
    // reads that over what was kept there too. The connection's load reads
    // nothing over what is kept: it is shown as it was saved.
    for (const auto& key : saveLedger.keys (SaveLedger::Kind::category))
        if (! readsOver (key, true))
            showKeptCategory (key);

    endTransfer (categoryLoadActive);
    setCategoriesIncomplete (false);
    logStatus ("Load CATEGORY OK!");
    categoryManager->selectCategory (savedCategoryIndex);
    refreshCategoryFilter();

    if (loadAllActive)
    {
        stopTimer (TimerCategory);
        loadRetryCount = 0;
        loadAllPatches();
    }
}

void MainContentComponent::onStepTimer (int timerID)
{
    const auto& rows = transfers();
    const auto step = std::find_if (rows.begin(), rows.end(), [timerID] (const Transfer& t) { return t.askAgain != nullptr && t.wait.timer == timerID; });
    if (step == rows.end())
        return;

    int* flag = &(this->*(step->owner));
    if (*flag == 0)
        return;

    if (loadRetryCount < loadRetries)
    {
        ++loadRetryCount;
        logStatus (step->retryText);
        (this->*(step->askAgain))();
        return;
    }

    endTransfer (*flag);

    // Only a failed load-all means the instrument is gone: a step asked for on its
    // own (the EXPERT MODE page's request, say) just ends.
    if (! loadAllActive)
        return;

    // Only a patch time-out disables the patch selector: the other steps leave the
    // patch memory, and so what the selector offers, as it was.
    endTransfer (loadAllActive);
    logStatus ("Load all fail!");
    startTimer (TimerWatchdog, Waits::watchdogAfterFail);
}

void MainContentComponent::loadAllPatches()
{
    loadBank = 0;
    loadPatch = 0;
    startTransfer (patchLoadActive);
    patchLoadMode = PatchRangeAll;
    logStatus ("Start to load all patches:");
    requestPendingPatch();
}

void MainContentComponent::requestInitAndCurrentPatch()
{
    // The load ends with these two replies: until they are stored, or their
    // time-out gives up on them, nothing else may start beside them, or it would
    // take them for its own.
    startTransfer (initPatchAwaited);
    startTransfer (currentPatchAwaited);
    startTimer (TimerPatches, Waits::patchReply);
    sendSysEx (Sysex::editorMessage (SysexCmdRequest, SysexSubPatch, { initPatchBank, 0x00 }), initPatchAwaited);
    sendSysEx (Sysex::editorMessage (SysexCmdRequest, SysexSubBlock, { SysexBlockPatch, 0x00 }), currentPatchAwaited);
    logStatus ("LOAD current patch.");
}

void MainContentComponent::loadEndReplyStored (int& awaited)
{
    if (awaited == 0)
        return;
    endTransfer (awaited);
    if (! initPatchAwaited && ! currentPatchAwaited)
        loadAllEnded();
}

bool MainContentComponent::connectionLoadUnderWay() const
{
    return isTimerRunning (TimerLoadAllStart) || loadAllActive || initPatchAwaited != 0 || currentPatchAwaited != 0;
}

void MainContentComponent::loadAllEnded()
{
    stopTimer (TimerPatches);

    // After a silence in the load, what its start sent of the user's saves and
    // the instrument neither stored nor refused, it did not hear: it was deaf
    // then, its cable out, or Device Out on another port. It goes once more, now
    // that the instrument answers; what it refused waits for the next connection.
    if (loadStartUnheard && saveLedger.resendUnanswered() > 0)
    {
        resendingUnanswered = true;
        startTimer (TimerLoadAllStart, Waits::loadAllStartPoll);
    }
}

void MainContentComponent::readUnaskedPatch (const juce::uint8* bytes)
{
    // The initial patch, or the patch now chosen on the instrument; neither is
    // read over what the user saved of it and the instrument does not hold.
    if (bytes[12] == initPatchBank)
    {
        if (readsOver ({ SaveLedger::Kind::initPatch, 0 }, false))
        {
            for (int i = 0; i < numPatchParams; ++i)
                initPatch[i] = bytes[10 + i] & 0x7F;
            logStatus ("Load init patch OK.");
        }
        else
        {
            logKeptOverTheInstruments ({ { SaveLedger::Kind::initPatch, 0 } });
        }
        loadEndReplyStored (initPatchAwaited);
        return;
    }

    loadEndReplyStored (currentPatchAwaited);

    if (! patchMemory.isComplete())
        refillFromFactory();

    loadBank = (juce::uint8) (bytes[12] & 3);
    loadPatch = (juce::uint8) (bytes[13] & 0x7F);
    const bool read = readsOver ({ SaveLedger::Kind::patch, loadBank * patchesPerBank + loadPatch }, false);
    if (read)
        storeReplyPatch (bytes, loadBank, loadPatch);
    patchSelectorPanel->resetModifiedState();
    patchSelectorPanel->setCurrentPatch (loadBank, loadPatch);
    sendParamsOnSelect = false;
    selectPatch (loadBank, loadPatch);
    sendParamsOnSelect = true;
    // The edit buffer is the instrument's now: nothing in it is the user's unsaved edit.
    editBufferModified = false;
    patchSelectorPanel->setModified (loadBank, loadPatch, false);
    oscPage->refreshWaveformPictures();
    if (read)
        logStatus ("Change patch OK.");
    else
        logKeptOverTheInstruments ({ { SaveLedger::Kind::patch, loadBank * patchesPerBank + loadPatch } });
}

void MainContentComponent::logKeptOverTheInstruments (const std::vector<SaveLedger::Key>& keys)
{
    if (! keys.empty())
        logStatus ("Kept over Nelvor's: " + describeKept (keys) + ".");
}

void MainContentComponent::loadEndTimedOut()
{
    // What did not come is not waited for any longer; it stays owed, so that a
    // late reply is used up there and never taken for what is asked later.
    if (initPatchAwaited == 0 && currentPatchAwaited == 0)
        return;
    if (initPatchAwaited != 0)
        logStatus ("Load init patch fail!");
    if (currentPatchAwaited != 0)
        logStatus ("Load current patch fail!");
    endTransfer (initPatchAwaited);
    endTransfer (currentPatchAwaited);
    loadAllEnded();
}

bool MainContentComponent::loadRefused (int block, const OwedAnswers::Taken& taken)
{
    // Asked again soon, as after a damaged reply; the step's time-out counts it.
    const auto& rows = transfers();
    const auto step = std::find_if (rows.begin(), rows.end(), [block] (const Transfer& t) { return t.askAgain != nullptr && t.block == block; });
    if (step != rows.end())
    {
        if (! taken.isFor (this->*(step->owner)))
            return false;
        startTimer (step->wait.timer, Waits::badReplyRetry);
        return true;
    }

    if (block != SysexBlockPatch)
        return false;

    // A refusal of a slot asked for before the awaited one (a repeated request's)
    // tells nothing of the awaited slot.
    if (taken.isFor (patchLoadActive, (loadBank & 3) * patchesPerBank + (loadPatch & 0x7F)))
    {
        startTimer (TimerPatches, Waits::badReplyRetry);
        return true;
    }

    // The two requests that end the load-all, answered in order.
    if (taken.isFor (initPatchAwaited, Asked::initPatchSlot))
    {
        logStatus ("Load init patch fail!");
        loadEndReplyStored (initPatchAwaited);
        return true;
    }
    if (taken.isFor (currentPatchAwaited, Asked::currentPatchSlot))
    {
        logStatus ("Load current patch fail!");
        loadEndReplyStored (currentPatchAwaited);
        return true;
    }
    return false;
}
