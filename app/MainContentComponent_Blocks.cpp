// Data blocks: the dumps the editor sends and the readers of the instrument's
// replies, with their part in the load-all sequence; and the category filter.

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "device/SysexCodes.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabArgOsc.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"

//==============================================================================
// Writers

void MainContentComponent::sendPatchDump (juce::uint8 bank, juce::uint8 patch)
{
    // Out-of-range slots are dropped, and so is any request made before the patch memory is
    // complete. No partial dump goes out. Four banks of 128 patches are accepted: bank 0–3, patch
    // 0–127.
    if (bank > 3 || patch > 127 || ! hasCompletePatchMemory())
        return;

    // The dump is built from the slot's own run of values in patchMemory, which begins at
    // patchStart(bank, patch). Bank 2, patch 5, for example, is read from patchStart(2, 5)
    // onwards.
    const auto dump = DataBlocks::makePatchDump (bank, patch, patchMemory.data() + patchStart (bank, patch));
    sendSysEx (dump.data(), (int) dump.size());
}

// Fills all 25 values in the order the global dump uses. It takes them first from the global page,
// then overwrites three places with values kept on the AUX page.
void MainContentComponent::getGlobalSettings (int (&settings)[25]) const
{
    for (int n = 0; n < 25; ++n)
        settings[n] = globalPage->getGlobalSetting (n);

    // The tempo, the clock switch and the audio routing live on the AUX page.
    settings[11] = auxPage->getTempo();
    // Place 20 packs two fields. The clock switch goes into the high part (2 × 128 = 256 when on),
    // and the page's own low seven bits stay below it. With the clock on and a page value of 5,
    // the result is 256 + 5 = 261. readGlobalBlock recovers the switch from bit 0x02 of the high
    // byte.
    settings[20] = (auxPage->getClockStartStop() ? 2 : 0) * 128 + (globalPage->getGlobalSetting (20) & 0x7F);
    settings[24] = auxPage->getAudioRouting();
}

void MainContentComponent::sendGlobalDump()
{
    // When startSettingsDump returns false, nothing is built or sent.
    if (! startSettingsDump (SysexBlockGlobal))
        return;

    int settings[25];
    getGlobalSettings (settings);
    const auto dump = DataBlocks::makeGlobalDump (settings);
    sendSysEx (dump.data(), (int) dump.size());
}

void MainContentComponent::sendMidiCcDump()
{
    if (! startSettingsDump (SysexBlockMidiCc))
        return;

    int numbers[16];
    for (int s = 0; s < 16; ++s)
        numbers[s] = ccNumberByIndex (globalPage->getCcSlotId (s)) & 0x7F;

    const auto dump = DataBlocks::makeMidiCcDump (numbers);
    sendSysEx (dump.data(), (int) dump.size());
}

void MainContentComponent::sendMacroDump()
{
    if (! startSettingsDump (SysexBlockMacro))
        return;

    // All 64 macro settings are sent. readMacroBlock, however, only takes back places 0–3 and
    // 16–63.
    int settings[64];
    for (int n = 0; n < 64; ++n)
        settings[n] = macroPage->getMacroSetting (n);

    const auto dump = DataBlocks::makeMacroDump (settings);
    sendSysEx (dump.data(), (int) dump.size());
}

void MainContentComponent::sendCategoryDump (int n)
{
    // There are only 32 category places; any other index is ignored.
    if (n < 0 || n >= 32)
        return;

    // A place past the manager's categories (one that a delete left free) is
    // written as the empty category: the instrument then reports no category there.
    const bool present = n < categoryManager->getCategoryCount();
    const auto dump = present ? DataBlocks::makeCategoryDump (n, categoryManager->getCategoryName (n), categoryManager->getCategoryRefs (n))
                              : DataBlocks::makeCategoryDump (n, {}, nullptr);
    sendSysEx (dump.data(), (int) dump.size());
}

//==============================================================================
// Readers

void MainContentComponent::parseDataBlock (const juce::uint8* bytes, int count)
{
    // Byte 8 names the block, and readers take their data from byte 9 on. Shorter messages, or no
    // message at all, are dropped here.
    if (bytes == nullptr || count < 10)
        return;

    switch (bytes[8])
    {
        case SysexBlockGlobal: readGlobalBlock (bytes, count); break;
        case SysexBlockMidiCc: readMidiCcBlock (bytes, count); break;
        // Macro and hardware blocks share one reader, and the start value tells them apart. Only
        // 0x14, the macro block, logs a status and drives the load-all chain.
        case SysexBlockMacro: readMacroBlock (bytes, count, 0x14); break;
        case SysexBlockHardware: readMacroBlock (bytes, count, 0x15); break;
        case SysexBlockTouchCurve: readTouchCurveBlock (bytes, count); break;
        case SysexBlockCategory: readCategoryBlock (bytes, count); break;
        case SysexBlockPatch: readPatchBlock (bytes, count); break;
        default: break;
    }
}

void MainContentComponent::readGlobalBlock (const juce::uint8* bytes, int count)
{
    // Any reply is shown; only an awaited one moves the load-all on, so that a
    // late copy does not start a second chain of requests.
    const bool awaited = globalLoadActive != 0;
    globalLoadActive = 0;

    const auto reply = DataBlocks::readGlobalReply (bytes, count);
    const bool good = reply.has_value() && reply->checksumGood;

    if (good)
    {
        // The master tune is a 14-bit value made from place 0's high and low bytes. High 7 and low
        // 100 give 7 × 128 + 100 = 996. Values of 1024 and over are not shown.
        const int masterTune = reply->highBytes[0] * 128 + reply->lowBytes[0];
        if (masterTune < 1024)
            globalPage->masterTuneSlider->setValue (masterTune, juce::dontSendNotification);

        // Places 1–23 go to the page as low bytes only, bounded by the pair count of the reply.
        // Place 11 is skipped because the tempo is rebuilt from both of its bytes below.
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
            // A tempo outside 40–240 is not shown. High 1 and low 22 give 128 + 22 = 150, which is
            // shown.
            const int tempo = reply->highBytes[11] * 128 + reply->lowBytes[11];
            if (tempo >= 40 && tempo <= 240)
                auxPage->setTempo (tempo);
        }

        if (reply->pairCount >= 25)
            auxPage->setAudioRouting (reply->lowBytes[24] & 0x17);

        logStatus ("Load Global data OK.");
    }
    else
    {
        logStatus ("Global data error.");
    }

    // Only an awaited reply during a load-all moves on. A bad one re-arms globalLoadActive and
    // lets the 500 ms global timer repeat the step.
    if (loadAllActive == 0 || ! awaited)
        return;

    if (! good)
    {
        globalLoadActive = 1;
        startTimer (TimerGlobal, 500);
        return;
    }

    // A good reply cancels the retry timer, clears the retry count and starts the next step, the
    // MIDI CC block, under a 3000 ms timer.
    stopTimer (TimerGlobal);
    loadRetryCount = 0;
    startTimer (TimerMidiCc, 3000);
    requestMidiCc();
}

void MainContentComponent::readMidiCcBlock (const juce::uint8* bytes, int count)
{
    const bool awaited = midiCcLoadActive != 0;
    midiCcLoadActive = 0;
    const bool good = DataBlocks::isGoodMidiCcReply (bytes, count);

    if (good)
    {
        // The 16 controller numbers sit in bytes 10–25, one per slot, in slot order.
        for (int s = 0; s < 16; ++s)
            globalPage->setCcSlotFromNumber (s, bytes[10 + s]);
        logStatus ("Load MIDI CC OK.");
    }
    else
    {
        logStatus ("MIDI CC data error.");
    }

    if (loadAllActive == 0 || ! awaited)
        return;

    if (! good)
    {
        midiCcLoadActive = 1;
        startTimer (TimerMidiCc, 500);
        return;
    }

    stopTimer (TimerMidiCc);
    loadRetryCount = 0;
    // The touch-curve index is reset before the hardware request, so readTouchCurveBlock starts
    // again from curve 0.
    touchCurveLoadIndex = 0;
    startTimer (TimerHardware, 3000);
    requestHardwareBlock();
}

void MainContentComponent::readMacroBlock (const juce::uint8* bytes, int count, int startValue)
{
    const bool isMacro = startValue == 0x14;
    // The awaited flag is read for both block kinds, but only a macro block clears it. A hardware
    // block therefore never consumes the wait for a macro reply.
    const bool awaited = macroLoadActive != 0;
    if (isMacro)
        macroLoadActive = 0;

    const bool good = DataBlocks::isGoodMacroReply (bytes, count, startValue);
    if (good)
    {
        // Place n sits at byte 9 + n. Places 4–15 are left as they are on the page, and only 0–3
        // and 16–63 are taken.
        for (int n = 0; n < 64; ++n)
            if (n < 4 || n >= 16)
                macroPage->setMacroSetting (n, bytes[9 + n]);
    }

    // A hardware block updates the macro page silently and takes no part in the load-all.
    if (! isMacro)
        return;

    logStatus (good ? "Load MACRO OK." : "MACRO data error.");

    if (loadAllActive == 0 || ! awaited)
        return;

    if (! good)
    {
        macroLoadActive = 1;
        startTimer (TimerMacro, 500);
        return;
    }

    stopTimer (TimerMacro);
    loadRetryCount = 0;
    startTimer (TimerGlobal, 3000);
    requestGlobal();
}

void MainContentComponent::readTouchCurveBlock (const juce::uint8* bytes, int count)
{
    // A curve is taken only while a hardware load runs, and only when byte 9 names the awaited
    // curve index. Others, such as a late copy of a curve already read, are ignored.
    if (hardwareLoadActive == 0 || count < 10 || bytes[9] != touchCurveLoadIndex)
        return;

    if (! DataBlocks::isGoodTouchCurveReply (bytes, count))
    {
        // A bad curve is asked for again through the 500 ms hardware timer, with the index
        // unchanged.
        startTimer (TimerHardware, 500);
        return;
    }

    // Each curve has 256 values, taken from bytes 10 to 265.
    juce::uint8 curve[256];
    std::copy (bytes + 10, bytes + 266, curve);
    expertPage->setTouchCurveFromDevice (touchCurveLoadIndex, curve);

    // Curves 0–5 are read in turn. Once index 5 is stored, no further request is made.
    if (++touchCurveLoadIndex < 6)
    {
        loadRetryCount = 0;
        startTimer (TimerHardware, 3000);
        requestHardwareBlock();
    }
}

void MainContentComponent::readCategoryBlock (const juce::uint8* bytes, int count)
{
    // A reply names its category in byte 9. Only the awaited one is taken: a late
    // copy of one already read, after its request timed out and was repeated, would
    // otherwise be stored again in the next place and shift every later category.
    if (categoryLoadActive == 0 || bytes[9] != categoryLoadIndex)
        return;

    const int n = categoryLoadIndex;
    const auto reply = DataBlocks::readCategoryReply (bytes, count);

    // A reply saying no category is present ends the load. Categories are thus taken as an
    // unbroken run from place 0, and the places after it are left as they are.
    if (! reply.present)
    {
        finishCategoryLoad();
        return;
    }

    if (n >= categoryManager->getCategoryCount())
        categoryManager->addCategory();

    auto refs = reply.refs;
    // A -1 is appended after the references, and the list is handed on with it counted in the
    // size.
    refs.push_back (-1);
    categoryManager->setCategoryRefs (n, refs.data(), (int) refs.size());

    if (n < categoryManager->getCategoryCount())
    {
        categoryManager->setCategoryName (n, reply.name);
        // Keeps the combo box showing the manager's current category after the name changes.
        categoryManager->categoryBox.setSelectedItemIndex (categoryManager->getCurrentCategory(), juce::dontSendNotification);
    }

    // The index is advanced and the timer stopped before the next request, so the new 2000 ms
    // timer covers only that request.
    ++categoryLoadIndex;
    stopTimer (TimerCategory);

    // After place 31 the load ends even if every reply was present.
    if (categoryLoadIndex < 32)
    {
        requestCategory (categoryLoadIndex);
        startTimer (TimerCategory, 2000);
        return;
    }

    finishCategoryLoad();
}

// Reached both from an absent category and after the 32nd reply. It restores the category selected
// before the load and rebuilds the filter. During a load-all it then moves on to all patches.
void MainContentComponent::finishCategoryLoad()
{
    categoryLoadActive = 0;
    logStatus ("Load CATEGORY OK!");
    categoryManager->selectCategory (savedCategoryIndex);
    refreshCategoryFilter();

    if (loadAllActive != 0)
    {
        stopTimer (TimerCategory);
        loadRetryCount = 0;
        loadAllPatches();
    }
}

void MainContentComponent::readPatchBlock (const juce::uint8* bytes, int count)
{
    // During a patch load, a bad reply is reported to latePatchCopies and the slot is asked again
    // through the 500 ms timer. Outside a load, it is only logged.
    if (! DataBlocks::isGoodPatchReply (bytes, count))
    {
        if (patchLoadActive != 0)
        {
            latePatchCopies.corruptReplyArrived();
            startTimer (TimerPatches, 500);
        }
        else
            logStatus ("Patch data error.");
        return;
    }

    // Writes numPatchParams values from byte 10 onwards, each masked to seven bits, starting at
    // the slot's offset in patchMemory.
    auto store = [this, bytes] (int bank, int patch) {
        const auto start = (size_t) patchStart (bank, patch);
        for (int i = 0; i < numPatchParams; ++i)
            patchMemory[start + (size_t) i] = bytes[10 + i] & 0x7F;
    };

    // The second answer to a request that timed out and was repeated: it belongs
    // neither to the slot awaited now nor, after the load, to the instrument's choice.
    if (latePatchCopies.isLateCopy (bytes + 10))
        return;

    if (patchLoadActive != 0)
    {
        // The reply carries no slot: it is the awaited one's, whatever its own
        // values 2 and 3 say.
        if (! hasCompletePatchMemory())
            refillFromFactory();

        store (loadBank & 3, loadPatch & 0x7F);
        // Recorded so that a second answer with the same values can be recognised by isLateCopy
        // and skipped.
        latePatchCopies.stored (bytes + 10);

        // Mode 1 reads the 128 patches of loadBank. After patch 127 the names are refreshed, and
        // the current patch is re-selected only when the loaded bank is the one shown.
        if (patchLoadMode == 1)
        {
            if (++loadPatch < 128)
            {
                requestPendingPatch();
                return;
            }
            loadPatch = 0;
            patchLoadActive = 0;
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

        if (patchLoadMode == 2)
        {
            // Mode 2 reads all four banks in order. The patch wraps at 128 and the bank advances,
            // so bank 1, patch 127 is followed by bank 2, patch 0. After bank 3, patch 127,
            // loadBank becomes 4 and the load ends.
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
            patchLoadActive = 0;
            logStatus ("Load all patches OK.");
            stopTimer (TimerPatches);

            if (loadAllActive != 0)
            {
                // At the end of a load-all, the initial and current patches are asked for; their
                // replies arrive with no load active and are handled below. The selector is
                // pointed at bank 0, patch 0, and loadAllActive is cleared here.
                requestInitAndCurrentPatch();
                refreshPatchNames();
                patchSelectorPanel->setControlsEnabled (true);
                patchSelectorPanel->fillBankList (0);
                patchSelectorPanel->setCurrentPatch (0, 0);
                loadAllActive = 0;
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

        // Any other mode is a single-patch load: that slot is selected and its stored name is
        // shown everywhere.
        stopTimer (TimerPatches);
        patchLoadActive = 0;
        selectPatch (loadBank, loadPatch);
        logStatus ("Load patch OK.");
        setPatchNameEverywhere (loadBank, loadPatch, getStoredPatchName (loadBank, loadPatch));
        patchSelectorPanel->setCurrentPatch (loadBank, loadPatch);
        return;
    }

    // Unasked, or asked for at the end of a load-all: the initial patch, or the
    // patch now chosen on the instrument.
    if (bytes[12] == 4)
    {
        // A value of 4 in byte 12 marks the initial patch. It goes to initPatch, not to the patch
        // memory.
        for (int i = 0; i < numPatchParams; ++i)
            initPatch[i] = bytes[10 + i] & 0x7F;
        logStatus ("Load init patch OK.");
        loadEndReplyStored (initPatchAwaited);
        return;
    }

    loadEndReplyStored (currentPatchAwaited);

    if (! hasCompletePatchMemory())
        refillFromFactory();

    // Otherwise bytes 12 and 13 give the slot, masked to bank 0–3 and patch 0–127.
    loadBank = (juce::uint8) (bytes[12] & 3);
    loadPatch = (juce::uint8) (bytes[13] & 0x7F);
    store (loadBank, loadPatch);
    patchSelectorPanel->resetModifiedState();
    patchSelectorPanel->setCurrentPatch (loadBank, loadPatch);
    // sendParamsOnSelect is off only for this one selectPatch call and is set again straight after
    // it.
    sendParamsOnSelect = false;
    selectPatch (loadBank, loadPatch);
    sendParamsOnSelect = true;
    oscPage->refreshWaveformPictures();
    logStatus ("Change patch OK.");
}

//==============================================================================
// The category filter of the patch selector

void MainContentComponent::copyCategoryToFilter()
{
    const int categories = categoryManager->getCategoryCount();
    const int a = patchSelectorPanel->getFilterIndex();
    // Copies nothing when there are no categories, when the filter index falls outside them, or
    // when the filter combo has no items.
    if (categories <= 0 || a < 0 || a >= categories || patchSelectorPanel->filterCombo.getNumItems() == 0)
        return;

    patchSelectorPanel->setFilterList (a, categoryManager->getCategoryRefs (a));
}

void MainContentComponent::refreshCategoryFilter()
{
    // The filter index is read before the list is cleared, so the earlier choice can be restored
    // below.
    const int a = patchSelectorPanel->getFilterIndex();
    patchSelectorPanel->clearFilterItems();

    const int categories = categoryManager->getCategoryCount();
    // JUCE combo item ids must be non-zero, so category i gets id i + 1: category 0 is id 1.
    for (int i = 0; i < categories; ++i)
        patchSelectorPanel->addFilterItem (categoryManager->getCategoryName (i), i + 1);

    // With no categories the filter list stays empty and nothing is selected.
    if (categories == 0)
        return;

    // The earlier index is kept if it is still in range; otherwise the first category is chosen.
    patchSelectorPanel->setFilterCategory (a >= 0 && a < categories ? a : 0);
    copyCategoryToFilter();

    // The patch list is refilled from the filter only while the filter is enabled.
    if (patchSelectorPanel->isFilterEnabled())
    {
        patchSelectorPanel->fillFilterList();
        patchSelectorPanel->selectCurrentInFilterList (juce::dontSendNotification);
    }
}
