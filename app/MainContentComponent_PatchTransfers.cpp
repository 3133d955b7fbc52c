// Patch loads and dumps with the instrument: one patch, a bank or all 512, and the
// initial patch; each with its requests, replies, time-outs and end.

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "device/PatchName.h"
#include "device/SysexMessage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/sound/tabArgOsc.h"

#include <algorithm>

namespace
{
/** A name as the instrument stores it: ten characters, blanks after a shorter one. */
juce::String storedNameOf (const juce::String& name)
{
    juce::String stored;
    for (auto byte : makePatchNameBytes (name))
        stored += juce::String::charToString ((juce::juce_wchar) byte);
    return stored;
}

/** The slots a patch dump of this range saves, from `first` to before `end`. */
struct Slots
{
    int first, end;
};

Slots slotsOf (int mode, int bank, int patch)
{
    constexpr int perBank = MainContentComponent::patchesPerBank;
    if (mode == PatchRangeAll)
        return { 0, MainContentComponent::numBanks * perBank };
    const int first = (bank & 3) * perBank + (mode == PatchRangeOne ? (patch & 0x7F) : 0);
    return { first, first + (mode == PatchRangeBank ? perBank : 1) };
}
} // namespace

void MainContentComponent::loadPatchesFromDevice()
{
    if (connectionState != ConnectionConnected || refuseWhileTransferRunning())
        return;

    switch (transferScope)
    {
        case TransferScopePatch:
            patchLoadMode = PatchRangeOne;
            loadBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            loadPatch = (juce::uint8) patchSelectorPanel->getSelectedPatch();
            break;
        case TransferScopeBank:
            patchLoadMode = PatchRangeBank;
            loadBank = (juce::uint8) patchSelectorPanel->getSelectedBank();
            loadPatch = 0;
            break;
        case TransferScopeAll:
            patchLoadMode = PatchRangeAll;
            loadBank = 0;
            loadPatch = 0;
            break;
        default:
            return;
    }

    if (! patchMemory.isComplete())
        refillFromFactory();

    startTransfer (patchLoadActive);
    loadRetryCount = 0;
    const int first = (loadBank & 3) * patchesPerBank + (loadPatch & 0x7F);
    announceReplacing ({ SaveLedger::Kind::patch }, first, patchLoadMode == PatchRangeAll ? numBanks * patchesPerBank : patchLoadMode == PatchRangeBank ? patchesPerBank
                                                                                                                                                        : 1);
    settleBeforeLoading (SysexBlockPatch);
    requestPendingPatch();
}

void MainContentComponent::requestPendingPatch()
{
    startTimer (TimerPatches, Waits::patchReply);
    sendSysEx (Sysex::editorMessage (SysexCmdRequest, SysexSubPatch, { loadBank & 3, loadPatch }), patchLoadActive);
}

void MainContentComponent::readPatchBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    // The answer to the awaited slot's request. A second answer to a request that
    // timed out and was repeated, or one to a load that ended, belongs to no slot
    // asked for now.
    const int awaitedSlot = (loadBank & 3) * patchesPerBank + (loadPatch & 0x7F);
    const bool awaited = taken.isFor (patchLoadActive, awaitedSlot);

    if (! DataBlocks::isGoodPatchReply (bytes, count))
    {
        if (awaited)
            startTimer (TimerPatches, Waits::badReplyRetry);
        else if (patchLoadActive == 0)
            logStatus ("Patch data error.");
        return;
    }

    if (awaited)
    {
        // The reply is the awaited slot's, whatever its own values 2 and 3 say.
        if (! patchMemory.isComplete())
            refillFromFactory();

        if (readsOver ({ SaveLedger::Kind::patch, awaitedSlot }, true))
            storeReplyPatch (bytes, loadBank & 3, loadPatch & 0x7F);

        if (patchLoadMode == PatchRangeBank)
        {
            if (++loadPatch < 128)
            {
                requestPendingPatch();
                return;
            }
            loadPatch = 0;
            endTransfer (patchLoadActive);
            logStatus ("Load bank patches OK.");
            refreshPatchNames();
            patchSelectorPanel->setControlsEnabled (true);
            if (loadBank == currentBank)
            {
                selectPatch (currentBank, currentPatch);
                patchSelectorPanel->fillBankList (currentBank);
                patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
            }
            stopTimer (TimerPatches);
            return;
        }

        if (patchLoadMode == PatchRangeAll)
        {
            if (++loadPatch >= 128)
            {
                loadPatch = 0;
                ++loadBank;
            }
            if (loadBank < 4)
            {
                requestPendingPatch();
                return;
            }

            loadBank = 0;
            endTransfer (patchLoadActive);
            logStatus ("Load all patches OK.");
            stopTimer (TimerPatches);
            logKeptOverTheInstruments (saveLedger.keys (SaveLedger::Kind::patch));

            if (loadAllActive)
            {
                requestInitAndCurrentPatch();
                refreshPatchNames();
                patchSelectorPanel->setControlsEnabled (true);
                patchSelectorPanel->fillBankList (0);
                patchSelectorPanel->setCurrentPatch (0, 0);
                endTransfer (loadAllActive);
            }
            else
            {
                selectPatch (currentBank, currentPatch);
                refreshPatchNames();
                patchSelectorPanel->setControlsEnabled (true);
                patchSelectorPanel->fillBankList (currentBank);
                patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
            }
            return;
        }

        stopTimer (TimerPatches);
        endTransfer (patchLoadActive);
        selectPatch (loadBank, loadPatch);
        logStatus ("Load patch OK.");
        setPatchNameEverywhere (loadBank, loadPatch, getStoredPatchName (loadBank, loadPatch));
        patchSelectorPanel->setCurrentPatch (loadBank, loadPatch);
        return;
    }

    // Asked for at the end of a load-all, or unasked. Any other reply answers a
    // request that ended, and is used up there.
    const bool endOfLoadAll = taken.isFor (initPatchAwaited, Asked::initPatchSlot) || taken.isFor (currentPatchAwaited, Asked::currentPatchSlot);
    if (taken.owner == OwedAnswers::nothingOwed || endOfLoadAll)
        readUnaskedPatch (bytes);
}

void MainContentComponent::storeReplyPatch (const juce::uint8* bytes, int bank, int patch)
{
    auto* values = patchMemory.slot (bank, patch);
    for (int i = 0; i < numPatchParams; ++i)
        values[i] = bytes[10 + i] & 0x7F;
}

void MainContentComponent::onPatchesTimer()
{
    if (patchLoadActive == 0)
    {
        loadEndTimedOut();
        return;
    }

    // One patch, a bank or all 512: five time-outs in total, not five per patch.
    // A patch reply names no slot it can be told by: a barrier before the request
    // goes again settles whether the unanswered one was lost or is late, so that
    // no answer is ever taken for a later slot's.
    if (loadRetryCount < loadRetries)
    {
        ++loadRetryCount;
        logStatus ("Load fail! retry...");
        sendBarrier();
        requestPendingPatch();
        return;
    }

    // The requests for the awaited slot may still be answered, before anything
    // asked later: they stay owed.
    endTransfer (patchLoadActive);

    if (loadAllActive)
    {
        endTransfer (loadAllActive);
        logStatus ("Load all fail!");
        startTimer (TimerWatchdog, Waits::watchdogAfterFail);
        patchSelectorPanel->setControlsEnabled (false);
        return;
    }

    switch (patchLoadMode)
    {
        case PatchRangeOne: logStatus ("Load patch fail!"); break;
        case PatchRangeBank: logStatus ("Load bank patches fail!"); break;
        case PatchRangeAll: logStatus ("Load all fail!"); break;
        default: break;
    }
    startTimer (TimerWatchdog, Waits::watchdogAfterFail);
}

void MainContentComponent::savePatchesToDevice()
{
    // Offline the save is made all the same: the dump keeps it for the next
    // connection, with its lines.
    if (refuseWhileTransferRunning() || ! patchMemory.isComplete())
        return;

    if (nameEditPending)
    {
        nameEditPending = false;
        patchSelectorPanel->setModified (editedNameBank, editedNamePatch, false);
        setPatchNameEverywhere (editedNameBank, editedNamePatch, storedNameOf (editedName));
    }

    std::copy (std::begin (editBuffer), std::end (editBuffer), patchMemory.slot (currentBank, currentPatch));
    editBufferModified = false;
    patchSelectorPanel->setModified (currentBank, currentPatch, false);

    switch (transferScope)
    {
        case TransferScopePatch:
            startPatchDump (PatchRangeOne, patchSelectorPanel->getSelectedBank(), patchSelectorPanel->getSelectedPatch());
            break;
        case TransferScopeBank:
            startPatchDump (PatchRangeBank, patchSelectorPanel->getSelectedBank(), 0);
            break;
        case TransferScopeAll:
            startPatchDump (PatchRangeAll, 0, 0);
            break;
        default:
            break;
    }
}

void MainContentComponent::savePatchToSlot (int bank, int slot)
{
    if (! juce::isPositiveAndBelow (bank, numBanks) || ! juce::isPositiveAndBelow (slot, patchesPerBank) || ! patchMemory.isComplete())
        return;

    // Beside a load the slot would be overwritten, beside a dump the instrument
    // would get one or the other: the edits stay in the edit buffer, and a patch
    // chosen meanwhile is not selected, which would drop them.
    if (refuseWhileTransferRunning())
    {
        if (selectPending)
        {
            selectPending = false;
            patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
        }
        return;
    }

    auto* values = patchMemory.slot (bank, slot);

    const auto nameBytes = makePatchNameBytes (transferDialog->getPatchName());
    for (size_t i = 0; i < nameBytes.size(); ++i)
        values[178 + i] = nameBytes[i];
    const auto name = getStoredPatchName (bank, slot);

    // Saved into another slot, a pending rename goes with this copy only: the
    // slot it was typed for keeps its stored name when a patch is selected below.
    if (nameEditPending && bank == editedNameBank && slot == editedNamePatch)
    {
        editedName = name;
        nameEditPending = false;
        patchSelectorPanel->setModified (bank, slot, false);
    }
    setPatchNameEverywhere (bank, slot, name);

    for (size_t i = 0; i < 178; ++i)
        values[i] = editBuffer[i];
    values[2] = bank;
    values[3] = slot;

    if (bank == currentBank && slot == currentPatch)
    {
        editBufferModified = false;
        patchSelectorPanel->setModified (bank, slot, false);
    }

    // Row 2, "Save to Nelvor and Editor".
    if (transferScope == TransferScopeInstrumentAndEditor)
        startPatchDump (PatchRangeOne, bank, slot);
    else
        logEditorOnly ("Saved", 1);

    if (selectPending)
    {
        selectPending = false;
        selectPatch (pendingSelectBank, pendingSelectPatch);
        return;
    }

    patchSelectorPanel->setModified (bank, slot, false);
    patchSelectorPanel->setCurrentPatch (bank, slot);
    selectPatch (bank, slot);
    oscPage->refreshWaveformPictures();
}

void MainContentComponent::logEditorOnly (const char* done, int patches)
{
    // Put into the editor alone while the load of a connection is due, patches
    // are read back over by it: a line says so. The start's poll also runs the
    // resend after a load, which reads nothing back.
    if (isTimerRunning (TimerLoadAllStart) && ! resendingUnanswered)
        logStatus (juce::String (done) + " to the editor only: the load of the connection reads Nelvor's "
                   + (patches == 1 ? "patch back over it." : "patches back over them."));
}

void MainContentComponent::saveInitPatch()
{
    // Beside another transfer the editor's initial patch stays as the instrument's.
    if (refuseWhileTransferRunning())
        return;

    for (int i = 0; i < numPatchParams; ++i)
        initPatch[i] = (juce::uint8) (editBuffer[i] & 0xFF);
    initPatch[2] = initPatchBank;
    initPatch[3] = 0;

    startPatchDump (PatchRangeOne, initPatchBank, 0);
}

bool MainContentComponent::startPatchDump (int mode, int bank, int patch)
{
    if (refuseWhileTransferRunning())
        return false;

    // What is saved stays the user's until the instrument holds it: offline it is
    // kept for the next connection.
    if (mode != PatchRangeKept)
        recordPatchSave (mode, bank, patch);
    patchDumpMode = mode;
    dumpBank = (juce::uint8) bank;
    dumpPatch = (juce::uint8) patch;
    if (refuseWithoutInstrument())
    {
        logKept (patchDumpKeys());
        return false;
    }

    startTransfer (patchDumpActive);
    patchDumpAnswers.begin();
    sendPatchDumpItem();
    return true;
}

void MainContentComponent::recordPatchSave (int mode, int bank, int patch)
{
    if (bank == initPatchBank)
    {
        saveLedger.save ({ SaveLedger::Kind::initPatch, 0 }, { makeInitPatchDump() });
        return;
    }

    if (! patchMemory.isComplete())
        return;
    const auto slots = slotsOf (mode, bank, patch);
    for (int slot = slots.first; slot < slots.end; ++slot)
        saveLedger.save ({ SaveLedger::Kind::patch, slot },
                         { DataBlocks::makePatchDump (slot / patchesPerBank, slot % patchesPerBank, patchMemory.slot (slot / patchesPerBank, slot % patchesPerBank)) });
}

std::vector<juce::uint8> MainContentComponent::makeInitPatchDump() const
{
    int values[numPatchParams];
    for (int i = 0; i < numPatchParams; ++i)
        values[i] = initPatch[i];
    return DataBlocks::makePatchDump (initPatchBank, 0, values);
}

bool MainContentComponent::startKeptPatchDump()
{
    const auto kept = saveLedger.unsent (SaveLedger::Kind::patch);
    if (! kept.empty())
        return startPatchDump (PatchRangeKept, kept.front().index / patchesPerBank, kept.front().index % patchesPerBank);
    if (! saveLedger.unsent (SaveLedger::Kind::initPatch).empty())
        return startPatchDump (PatchRangeKept, initPatchBank, 0);
    return false;
}

SaveLedger::Key MainContentComponent::dumpKey() const
{
    if (dumpBank == initPatchBank)
        return { SaveLedger::Kind::initPatch, 0 };
    return { SaveLedger::Kind::patch, (dumpBank & 3) * patchesPerBank + (dumpPatch & 0x7F) };
}

void MainContentComponent::sendPatchDumpItem()
{
    // Only a copy that went out is answered (owedAnswers records it).
    const auto* saved = saveLedger.find (dumpKey());
    // A new item has an owner of its own; what the earlier ones sent is disowned
    // and no answer names it any more.
    const int owner = patchDumpAnswers.getItemOwner();
    if (! dumpCopies.empty() && dumpCopies.back().owner != owner)
        dumpCopies.clear();
    dumpCopies.push_back ({ owner, saved != nullptr ? saved->version : 0 });
    saveLedger.markSent (dumpKey());
    if (dumpBank == initPatchBank)
        sendInitPatchDump();
    else
        sendPatchDump (dumpBank, dumpPatch);
    startTimer (TimerPatchDump, Waits::patchDumpAnswer);
}

bool MainContentComponent::sendPatchDump (juce::uint8 bank, juce::uint8 patch)
{
    if (bank > 3 || patch > 127 || ! patchMemory.isComplete())
        return false;

    // What was saved of the slot while the instrument does not hold it, else the
    // slot as the editor holds it.
    if (const auto* saved = saveLedger.find ({ SaveLedger::Kind::patch, bank * patchesPerBank + patch }))
        return sendSysEx (saved->messages.front(), patchDumpAnswers.getItemOwner());
    return sendSysEx (DataBlocks::makePatchDump (bank, patch, patchMemory.slot (bank, patch)), patchDumpAnswers.getItemOwner());
}

bool MainContentComponent::sendInitPatchDump()
{
    if (const auto* saved = saveLedger.find ({ SaveLedger::Kind::initPatch, 0 }))
        return sendSysEx (saved->messages.front(), patchDumpAnswers.getItemOwner());
    return sendSysEx (makeInitPatchDump(), patchDumpAnswers.getItemOwner());
}

juce::String MainContentComponent::patchDumpName() const
{
    if (patchDumpMode == PatchRangeKept)
        return "Dump kept patches";
    if (dumpBank == initPatchBank)
        return "Save init patch";
    return patchDumpMode == PatchRangeOne ? "Dump patch" : patchDumpMode == PatchRangeBank ? "Dump bank patches"
                                                                                           : "Dump all patches";
}

std::vector<SaveLedger::Key> MainContentComponent::patchDumpKeys() const
{
    if (patchDumpMode == PatchRangeKept)
        return saveLedger.keys();
    if (dumpBank == initPatchBank)
        return { { SaveLedger::Kind::initPatch, 0 } };
    const auto slots = slotsOf (patchDumpMode, dumpBank, dumpPatch);
    std::vector<SaveLedger::Key> keys;
    for (int slot = slots.first; slot < slots.end; ++slot)
        keys.push_back ({ SaveLedger::Kind::patch, slot });
    return keys;
}

int MainContentComponent::versionAnswered (const OwedAnswers::Taken& taken)
{
    // Copies of the item go out again after a time-out or a refusal, and the
    // editor's copy may change between them (the panel stored the slot): an
    // answer counts for what its own copy carried. The instrument answers in
    // order, so the copies of this owner ahead of the answered one were lost on
    // their way. One lost copy of the owner itself may still be ahead: its version
    // is no newer, so the answer then counts for less than was stored, and the
    // newer save stays kept to go again rather than be dropped.
    const int owner = taken.owner == OwedAnswers::nothingOwed ? patchDumpAnswers.getItemOwner() : taken.owner;
    const auto first = std::find_if (dumpCopies.begin(), dumpCopies.end(), [owner] (const CopySent& c) { return c.owner == owner; });
    if (first == dumpCopies.end())
        return 0;
    const int version = first->version;
    // What nothing owns any more names no copy: it takes none off.
    if (taken.owner != OwedAnswers::nothingOwed)
        dumpCopies.erase (dumpCopies.begin(), first + 1);
    return version;
}

void MainContentComponent::patchDumpItemStored()
{
    saveLedger.stored (dumpKey(), dumpVersionAnswered);
}

void MainContentComponent::continuePatchDump (DumpAnswers::Next next, bool endsOnNextItem)
{
    switch (next)
    {
        case DumpAnswers::Next::wait:
            startTimer (TimerPatchDump, Waits::patchDumpAnswer);
            return;

        case DumpAnswers::Next::nextItem:
            patchDumpItemStored();
            if (saveLedger.keeps (dumpKey()))
            {
                // Kept still, the slot was stored on the panel under a copy of the
                // item: the panel's patch, now the editor's copy, goes back over it.
                patchDumpAnswers.begin();
                sendPatchDumpItem();
                return;
            }
            if (endsOnNextItem)
            {
                // 7E 01 ends the dump at its first patch. What a bank dump had not
                // sent yet stays the user's, for the next connection.
                const int kept = patchDumpMode == PatchRangeBank ? patchesPerBank - 1 - (dumpPatch & 0x7F) : 0;
                endPatchDump();
                logStatus ("Dump patch OK.");
                if (kept > 0)
                    logStatus ("Dump bank patches stopped: " + juce::String (kept) + " patches kept for the next connection.");
                return;
            }
            advancePatchDump();
            return;

        case DumpAnswers::Next::resend:
            logStatus ("Dump patch fail.Retry...");
            sendPatchDumpItem();
            return;

        case DumpAnswers::Next::sendAgain:
            sendPatchDumpItem();
            return;

        case DumpAnswers::Next::settle:
            sendBarrier();
            startTimer (TimerPatchDump, Waits::patchDumpAnswer);
            return;

        case DumpAnswers::Next::giveUp:
            endPatchDump();
            logStatus ("Dump patch fail.Exit dump");
            // A kept dump exits whole: what it has not sent waits for the next
            // connection, and this connection's load does not start it again
            // patch by patch, each with the waits of a dump of its own.
            if (patchDumpMode == PatchRangeKept)
                for (auto kind : { SaveLedger::Kind::patch, SaveLedger::Kind::initPatch })
                    for (const auto& key : saveLedger.unsent (kind))
                        saveLedger.markSent (key);
            logKept (patchDumpKeys());
            return;
    }
}

void MainContentComponent::advancePatchDump()
{
    auto send = [this] {
        patchDumpAnswers.begin();
        sendPatchDumpItem();
    };

    switch (patchDumpMode)
    {
        case PatchRangeKept:
        {
            // The next kept slot this connection's load has not sent, then the
            // kept initial patch.
            const auto kept = saveLedger.unsent (SaveLedger::Kind::patch);
            if (! kept.empty())
            {
                dumpBank = (juce::uint8) (kept.front().index / patchesPerBank);
                dumpPatch = (juce::uint8) (kept.front().index % patchesPerBank);
                send();
                return;
            }
            if (! saveLedger.unsent (SaveLedger::Kind::initPatch).empty())
            {
                dumpBank = (juce::uint8) initPatchBank;
                dumpPatch = 0;
                send();
                return;
            }
            endPatchDump();
            logStatus ("Dump kept patches OK.");
            return;
        }

        case PatchRangeAll:
        case PatchRangeBank:
        {
            // Every slot of the range was saved when the dump began; one the
            // ledger no longer keeps was stored on the instrument's panel since.
            const int end = slotsOf (patchDumpMode, dumpBank, dumpPatch).end;
            for (int slot = dumpKey().index + 1; slot < end; ++slot)
            {
                if (saveLedger.keeps ({ SaveLedger::Kind::patch, slot }))
                {
                    dumpBank = (juce::uint8) (slot / patchesPerBank);
                    dumpPatch = (juce::uint8) (slot % patchesPerBank);
                    send();
                    return;
                }
            }
            dumpPatch = 0;
            if (patchDumpMode == PatchRangeAll)
                dumpBank = 0;
            endPatchDump();
            logStatus (patchDumpMode == PatchRangeAll ? "Dump all patches OK." : "Dump bank patches OK.");
            return;
        }

        case PatchRangeOne:
            endPatchDump();
            logStatus (dumpBank == initPatchBank ? "Save init patch OK." : "Dump patch OK.");
            return;

        default:
            endPatchDump();
            return;
    }
}

void MainContentComponent::patchDumpAnswered (PatchDumpAnswer answer, const OwedAnswers::Taken& taken)
{
    // Between dumps the record has taken the answer: it tells nothing more.
    if (! patchDumpActive)
        return;

    const int version = versionAnswered (taken);
    const bool refused = answer == PatchDumpAnswer::patchRefused || answer == PatchDumpAnswer::blockRefused;
    if (taken.isFor (patchDumpAnswers.getItemOwner()))
    {
        if (refused)
            saveLedger.refused (dumpKey(), version);
        else
            dumpVersionAnswered = version;
    }

    switch (answer)
    {
        case PatchDumpAnswer::patchAccepted:
            // 7E 01 walks only a dump of many slots (all, or the kept ones); any other it ends.
            continuePatchDump (patchDumpAnswers.answered (taken.owner, true), patchDumpMode != PatchRangeAll && patchDumpMode != PatchRangeKept);
            return;

        case PatchDumpAnswer::blockAccepted:
            continuePatchDump (patchDumpAnswers.answered (taken.owner, true), false);
            return;

        case PatchDumpAnswer::patchRefused:
            continuePatchDump (patchDumpAnswers.answered (taken.owner, false), false);
            return;

        case PatchDumpAnswer::blockRefused:
            // The refusal of something sent before the item says nothing of it.
            if (! taken.isFor (patchDumpAnswers.getItemOwner()))
            {
                continuePatchDump (patchDumpAnswers.answered (taken.owner, false), false);
                return;
            }

            // What the refused patch and the ones after it hold stays the user's.
            // A refused patch of an all-patches dump ends the dump too: left active
            // it would swallow every later save to the instrument.
            endPatchDump();
            logStatus (dumpBank == initPatchBank && patchDumpMode == PatchRangeOne ? "Save init patch fail." : "Dump patch fail!");
            logKept (patchDumpKeys());
            return;
    }
}

void MainContentComponent::patchStoredOnPanel (int bank, int patch)
{
    // The instrument holds the user's newest patch in that slot now: it replaces
    // what the editor kept of an older save there, with a line.
    const SaveLedger::Key key { SaveLedger::Kind::patch, bank * patchesPerBank + patch };
    const bool replaced = saveLedger.keeps (key);

    // The instrument answers in order: a copy of a save to the slot still
    // unanswered, of the dump that runs or of one that ended, reached it after
    // the panel's store and went over it. The editor's copy, now the panel's
    // patch, is kept as the newest save of the slot, to go back after that copy.
    const bool underACopy = owedAnswers.owes ({ Asked::Kind::dump, SysexBlockPatch, key.index });
    if (underACopy)
        saveLedger.save (key, { DataBlocks::makePatchDump (bank, patch, patchMemory.slot (bank, patch)) });
    else
        saveLedger.drop (key);

    if (replaced)
        logStatus ("The patch stored on Nelvor replaces kept changes: " + describeKept ({ key }) + ".");
    if (! underACopy)
        return;

    // It goes at once when nothing runs, or with the dump that runs when that
    // dump has still to send the slot; else with the next connection's load.
    if (! transferRunning())
        startKeptPatchDump();
    else if (! patchDumpSendsLater (key.index))
        logKept ({ key });
}

bool MainContentComponent::patchDumpSendsLater (int slot) const
{
    if (! patchDumpActive)
        return false;
    // A kept dump sends every kept slot it has not sent since its save; a dump of
    // a range, each kept slot from its item on (the item again once answered).
    if (patchDumpMode == PatchRangeKept)
        return true;
    if (dumpBank == initPatchBank)
        return false;
    return slot >= dumpKey().index && slot < slotsOf (patchDumpMode, dumpBank, dumpPatch).end;
}

void MainContentComponent::onPatchDumpTimer()
{
    // Unanswered, the patch is sent again as a refused one is.
    if (patchDumpActive)
        continuePatchDump (patchDumpAnswers.timedOut(), false);
}

void MainContentComponent::endPatchDump()
{
    endTransfer (patchDumpActive);
    patchDumpAnswers.end();
    stopTimer (TimerPatchDump);
}
