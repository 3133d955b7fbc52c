// The dispatcher: every posted message arrives here, one at a time, on the message
// thread.

#include "app/MainContentComponent.h"

#include "widgets/Dialogs.h"
#include "device/PatchName.h"
#include "device/PatchParameters.h"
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
#include "widgets/MidiEventLog.h"
#include "widgets/sliderComboBox.h"

#include <vector>

namespace
{
constexpr int hi7 (int v) { return (v >> 7) & 0x7F; }
constexpr int lo7 (int v) { return v & 0x7F; }
} // namespace

void MainContentComponent::markModified()
{
    editBufferModified = true;
    patchSelectorPanel->setModified (currentBank, currentPatch, true);
}

void MainContentComponent::handleMessage (const juce::Message& message)
{
    const auto* msg = dynamic_cast<const CCustomMessage*> (&message);
    if (msg == nullptr)
        return;

    // The SysEx readers get a zero-filled work copy of the bytes: they never see
    // memory that the message did not fill, and the count they get is what the copy
    // holds. Only the two SysEx types need one.
    const int received = juce::jlimit (0, CCustomMessage::dataSize, msg->a);
    const int readable = juce::jmin (received, sysexReadLength);
    auto workCopy = [msg] (int count) {
        std::vector<juce::uint8> work ((size_t) workBufferSize, 0);
        std::copy (msg->data, msg->data + count, work.begin());
        return work;
    };

    const int a = msg->a, b = msg->b, c = msg->c;

    if (refusedWhileReconnecting (msg->type))
        return;

    switch (msg->type)
    {
        case MsgIncomingNoteOff:
        case MsgIncomingNoteOn:
        case MsgIncomingPolyPressure:
        case MsgIncomingController:
        case MsgIncomingProgram:
        case MsgIncomingChannelPressure:
        case MsgIncomingPitchBend:
            handleChannelMessage (*msg);
            break;

        case MsgSetPatchParam:
            handleSetPatchParam (a, b, c);
            break;

        case MsgClearModified:
            patchSelectorPanel->setModifiedMarkEnabled (true, false);
            editBufferModified = false;
            patchSelectorPanel->setModified (currentBank, currentPatch, false);
            break;

        case MsgSelectPatch:
            handleSelectPatch (a, b);
            break;

        case MsgVersions:
            readVersions (a, b, c, msg->data[0] != versionsOfAnEndedRequest);
            break;

        case MsgSetGlobalParam:
            handleSetGlobalParam (a, b);
            break;

        case MsgRateSyncFlags:
            handleRateSyncFlags (b);
            break;

        case MsgIncomingSysEx:
            handleDeviceSysEx (readable, workCopy (readable).data());
            break;

        case MsgIncomingUpdateSysEx:
            if (received > 4 && msg->data[4] == SysexModelLoader)
                handleLoaderReply (workCopy (readable).data());
            else
                handleFlashReply (workCopy (received).data(), received);
            break;

        case MsgConnected:
            handleConnected();
            break;

        case MsgDisconnected:
            handleDisconnected();
            break;

        case MsgOpenInputDevice:
            // Another port beside a transfer would cut it, or take the rest of it.
            if (refuseWhileTransferRunning())
                showOpenPorts();
            else
                reopenChosenInput();
            break;

        case MsgOpenOutputDevice:
            if (refuseWhileTransferRunning())
                showOpenPorts();
            else
                reopenChosenOutput();
            break;

        case MsgSetMacroParam:
            if (sendSysEx (Sysex::valueMessage (SysexSubMacroParam, { hi7 (a), lo7 (a), hi7 (b), lo7 (b) })))
                amendKeptSettings (SysexBlockMacro);
            break;

        case MsgSetHardwareParam:
            handleSetHardwareParam (a, b, c);
            break;

        case MsgStoreHardware:
            sendHardwareStore();
            break;

        case MsgRequestHardware:
            handleRequestHardware();
            break;

        case MsgSendTouchCurve:
            handleSendTouchCurve (a);
            break;

        case MsgRequestGlobal:
            handleRequestGlobal();
            break;

        case MsgDumpGlobal:
            sendGlobalDump();
            break;

        case MsgResetGlobal:
            auxPage->setTempo (120);
            globalPage->resetGlobalDefaults();
            globalPage->resetCcSlotsToDefaults();
            break;

        case MsgUpdateFromFile:
            updateFromFile();
            break;

        case MsgUpdateFirmware:
            updateFromBuiltInImage();
            break;

        case MsgFactoryReset:
            // Beside a load the editor would read a mix of old and factory patches,
            // beside a dump the rest of it would overwrite the fresh memory; offline
            // it would reach nothing, which a line says. Asked again after the
            // answer: a transfer may have started meanwhile.
            if (refuseWhileTransferRunning())
                break;
            if (dialogs.askYesNo (juce::MessageBoxIconType::QuestionIcon, "Factory reset", "Do you really want to factory reset?", "Yes", "No")
                && ! refuseWhileReconnecting() && ! refuseWithoutInstrument() && ! refuseWhileTransferRunning()
                && sendSysEx (Sysex::editorMessage (SysexCmdFactoryReset, 0x00, { 0x00, 0x00, 0x00, 0x00, 0x00 })))
                dropKeptForTheReset();
            break;

        case MsgSetRealWaveSensi:
            sendSysEx (Sysex::editorMessage (SysexCmdRealWaveSensi, a, { 0x00, 0x00, 0x00, 0x00, 0x00 }));
            break;

        case MsgSaveGlobalFile:
        {
            const auto file = dialogs.chooseFileToSave ("save Global parameters to file...", "*.syx");
            if (file != juce::File())
                saveGlobalFile (file.getFullPathName());
            break;
        }

        case MsgOpenGlobalFile:
            openGlobalFile();
            break;

        case MsgSaveExpertFile:
        {
            const auto file = dialogs.chooseFileToSave ("save SETUP parameters to file...", "*.syx");
            if (file != juce::File())
                saveSetupFile (file.getFullPathName());
            break;
        }

        case MsgOpenExpertFile:
            openExpertFile();
            break;

        case MsgSaveMacroFile:
            saveMacroFile();
            break;

        case MsgOpenMacroFile:
            openMacroFile();
            break;

        case MsgRequestMacro:
            handleRequestMacro();
            break;

        case MsgDumpMacro:
            sendMacroDump();
            break;

        case MsgSetCategoryFilter:
            handleSetCategoryFilter (a, b);
            break;

        case MsgToggleCategoryManager:
            handleToggleCategoryManager();
            break;

        case MsgRefreshCategoryLists:
            categoryManager->storeCurrentList();
            categoryManager->refreshAvailableList();
            break;

        case MsgDumpAllCategories:
            handleDumpAllCategories();
            break;

        case MsgRequestCategories:
            handleRequestCategories();
            break;

        case MsgSendModifiedMark:
            sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { hi7 (SysexParamModifiedMark), lo7 (SysexParamModifiedMark), 0x00, b & 0x7F }));
            break;

        case MsgRenamePatch:
            handleRenamePatch();
            break;

        case MsgOpenSavePatchDialog:
            openSavePatchDialog();
            break;

        case MsgSetMidiCcSlot:
            if (sendSysEx (Sysex::valueMessage (SysexSubMidiCcSlot, { 0x00, a & 0x7F, hi7 (b), lo7 (b) })))
                amendKeptSettings (SysexBlockMidiCc);
            break;

        case MsgDumpMidiCc:
            sendMidiCcDump();
            break;

        case MsgProgressClosed:
            setMainControlsEnabled (true);
            tabs->setCurrentTabIndex (0);
            startTimer (TimerWatchdog, Waits::watchdogAfterUpdate);
            break;

        case MsgSaveInitPatch:
            saveInitPatch();
            break;

        case MsgTransferCancel:
            handleTransferCancel();
            break;

        case MsgTransferExecute:
            handleTransferExecute (a, b, c);
            break;

        case MsgOpenPatchFile:
            transferDialog->choosePatchFile();
            break;

        case MsgRevertParam:
            if (juce::isPositiveAndBelow (a, numPatchParams))
                refreshParamFromMemory (a);
            break;

        case MsgClockStartStop:
            if (sendSysEx (Sysex::valueMessage (SysexSubGlobalParam, { (a >> 7) & 1, a & 0x7F, b & 0x7F, globalPage->getGlobalSetting (20) != 0 ? 1 : 0 })))
                amendKeptSettings (SysexBlockGlobal);
            break;

        default:
            break;
    }
}

void MainContentComponent::handleSetPatchParam (int param, int value, int bit)
{
    if (! juce::isPositiveAndBelow (param, numPatchParams))
        return;

    // Unison on or off decides whether its count and detune can be edited.
    if (param == 114)
        for (int dependent : { 115, 116 })
            if (auto* control = paramControl[(size_t) dependent])
                control->setEnabled (value >= 64);

    const auto& d = getParameterDescriptor (param);
    const auto result = applyStoreRule (editBuffer, param, value, bit);

    if (result.marksModified)
        markModified();
    else if (result.stored)
        patchSelectorPanel->setModified (currentBank, currentPatch, editBufferModified);

    if (d.kind == ParamKind14Bit && d.midiNumber >= 0)
    {
        const int v = value + d.valueOffset;
        const int low = param + 1;
        sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { hi7 (low), lo7 (low), 0x00, lo7 (v) }));
        sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { hi7 (param), lo7 (param), 0x00, hi7 (v) }));
        return;
    }

    const int s = editBuffer[param];
    sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { hi7 (param), lo7 (param), hi7 (s), lo7 (s) }));
}

void MainContentComponent::handleSelectPatch (int bank, int patch)
{
    // Beside a transfer the chosen patch would reach the instrument in the middle
    // of it; the selector goes back to the patch being edited, which stays.
    if (refuseWhileTransferRunning())
    {
        patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
        return;
    }

    if (! patchMemory.isComplete())
    {
        editBufferModified = false;
        patchSelectorPanel->setModified (currentBank, currentPatch, false);
    }

    selectPending = editBufferModified;
    pendingSelectBank = bank & 3;
    pendingSelectPatch = patch & 0x7F;

    if (selectPending)
        openSavePatchDialog();
    else
        selectPatch (pendingSelectBank, pendingSelectPatch);
}

void MainContentComponent::handleSetGlobalParam (int setting, int value)
{
    if (setting == 11)
        tempoValueLabel->setText (juce::String (value), juce::dontSendNotification);

    int high = hi7 (value);
    if (setting == 20)
        high = auxPage->getClockStartStop() ? 2 : 0;

    if (sendSysEx (Sysex::valueMessage (SysexSubGlobalParam, { 0x00, setting & 0x7F, high, lo7 (value) })))
        amendKeptSettings (SysexBlockGlobal);
}

void MainContentComponent::handleRateSyncFlags (int flagsChanged)
{
    int rateFlags = 0;
    const int lfoRates[] = { 38, 43, 48 };
    for (int l = 0; l < 3; ++l)
    {
        if (auto* rate = paramRateControl[(size_t) lfoRates[l]])
        {
            if (rate->isTempoSyncOn())
                rateFlags |= 1 << l;
            if (rate->isGlobalOn())
                rateFlags |= 1 << (l + 3);
        }
    }

    const bool fx3Sync = auxPage->fx3TempoSyncToggle.getToggleState();
    if (fx3Sync)
        rateFlags |= 0x40;

    editBuffer[36] = rateFlags;
    // The note value while synced, else the free speed; never -1 for an empty box.
    editBuffer[163] = auxPage->getFx3SpeedValue();

    if (flagsChanged != 0)
        markModified();

    sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { 0x00, 0x24, 0x00, rateFlags & 0x7F }));
}

bool MainContentComponent::refusedWhileReconnecting (int type)
{
    switch (type)
    {
        // What changes the patch or a setting on the instrument, or loads or
        // stores there: sent to closed ports it would be lost, and the
        // reconnection's load would read the instrument's values back over it.
        case MsgSetPatchParam:
        case MsgRateSyncFlags:
        case MsgSelectPatch:
        case MsgRenamePatch:
        case MsgSetGlobalParam:
        case MsgResetGlobal:
        case MsgSetMacroParam:
        case MsgSetHardwareParam:
        case MsgStoreHardware:
        case MsgSendTouchCurve:
        case MsgSetMidiCcSlot:
        case MsgClockStartStop:
        case MsgSetRealWaveSensi:
        case MsgDumpGlobal:
        case MsgDumpMacro:
        case MsgDumpMidiCc:
        case MsgDumpAllCategories:
        case MsgRequestGlobal:
        case MsgRequestMacro:
        case MsgRequestHardware:
        case MsgRequestCategories:
        case MsgSaveInitPatch:
        case MsgFactoryReset:
        case MsgOpenGlobalFile:
        case MsgOpenExpertFile:
        case MsgOpenMacroFile:
            break;
        default:
            return false;
    }

    if (! refuseWhileReconnecting())
        return false;

    // The controls show again what the editor holds.
    if (type == MsgSetPatchParam || type == MsgRateSyncFlags)
    {
        const juce::ScopedValueSetter<bool> quiet (sendParamsOnSelect, false);
        showEditBufferOnControls();
    }
    else if (type == MsgSelectPatch)
    {
        patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
    }
    else if (type == MsgRenamePatch)
    {
        const auto shown = nameEditPending ? editedName : patchSelectorPanel->getPatchName (currentBank, currentPatch);
        patchSelectorPanel->takeBackNameEdit (shown, nameEditPending, editBufferModified);
    }
    return true;
}

void MainContentComponent::handleConnected()
{
    if (updateActive)
        return; // the update owns the ports, as in onReconnectTimer

    openMidiInput();
    endAllTransfers(); // nothing runs: "Refresh" is refused beside a transfer
    reconnecting = false;

    if (connectionState == ConnectionConnected)
    {
        saveLedger.connected();
        clearModifiedForTheLoad();
        // The watchdog's reconnection, if it still waits, would cut what runs on
        // this one.
        stopTimer (TimerConnect);
        logStatus ("Load all start 2..");
        startTimer (TimerLoadAllStart, Waits::loadAllStartPoll);
        showConnectionPicture (true);
    }
    else
    {
        // Not found: the offline watch looks again, as after a connection attempt.
        startTimer (TimerWatchdog, Waits::watchdogOffline);
    }
}

void MainContentComponent::handleDisconnected()
{
    // One transfer at a time covers the connection too: closing the ports would
    // cut what runs, and its reply or answer would then come to nothing.
    if (refuseWhileTransferRunning())
        return;

    closeMidiOutput();
    closeMidiInput();
    stopTimer (TimerLoadAllStart); // the reconnection starts its own load
    // Closed, the ports reach nothing: the editor is not connected until the
    // reconnection has run, and refuses what would reach the instrument.
    connectionState = 0;
    reconnecting = true;
    showConnectionPicture (false);
    resetKeyboardState();
    startTimer (TimerReconnect, Waits::reconnect);
}

void MainContentComponent::handleSetHardwareParam (int setting, int b, int c)
{
    if (setting < 0 || setting > 40)
        return;
    if (sendSysEx (hardwareValueMessage (setting, b, c)))
        amendKeptSettings (SysexBlockHardware);
}

std::vector<juce::uint8> MainContentComponent::hardwareValueMessage (int setting, int b, int c)
{
    // Settings 0..15 carry one 14-bit value; the per-key settings two 16-bit ones.
    if (setting <= 15)
        return Sysex::valueMessage (SysexSubHardwareParam, { hi7 (setting), lo7 (setting), hi7 (b), lo7 (b) });
    return Sysex::valueMessage (SysexSubHardwareParam, { hi7 (setting), lo7 (setting), (b >> 8) & 0x7F, b & 0x7F, (c >> 8) & 0x7F, c & 0x7F });
}

std::vector<juce::uint8> MainContentComponent::hardwareStoreMessage()
{
    return Sysex::valueMessage (SysexSubHardwareParam, { 0x00, 0x7F, 0x00, 0x7F });
}

void MainContentComponent::dropKeptForTheReset()
{
    // The instrument starts again from its factory memory: what the user saved
    // and it did not hold is not sent after it.
    const auto kept = saveLedger.keys();
    if (kept.empty())
        return;
    logStatus ("Kept changes dropped by the factory reset: " + describeKept (kept) + ".");
    saveLedger.clear();
}

void MainContentComponent::handleSetCategoryFilter (int param, int value)
{
    sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { 0x01, param & 0x7F, 0x00, value & 0x7F }));

    if (param == 224)
    {
        refreshCategoryFilter();
    }
    else if (param == 225)
    {
        copyCategoryToFilter();
        if (! patchSelectorPanel->isFilterEnabled())
            return;
        patchSelectorPanel->fillFilterList();
        patchSelectorPanel->selectCurrentInFilterList (juce::sendNotificationSync);
    }
    else
    {
        return;
    }

    patchSelectorPanel->refreshPatchLabels();
    patchSelectorPanel->updatePrevNextButtons();
}

void MainContentComponent::handleToggleCategoryManager()
{
    if (categoryManager->isVisible())
    {
        const int count = collectCategoryChanges();

        // An update closes the manager, and nothing may reach the instrument
        // while it runs: the changes are saved as they are, and go with the load
        // after the update.
        const bool hold = updateActive;

        // Closed now, its changes would never be sent nor kept: the next opening
        // compares with a new snapshot. It stays open for "Exit" once the transfer
        // has ended, offline too, where a page's load may still run.
        if (! hold && count > 0 && refuseWhileTransferRunning())
            return;

        categoryManager->setVisible (false);
        patchSelectorPanel->setVisible (true);
        refreshCategoryFilter();
        patchSelectorPanel->refreshPatchLabels();

        sendCategoryChanges (! hold);
    }
    else
    {
        // A load reading the categories would write over what the manager shows
        // while it is open.
        if (loadAllActive || categoryLoadActive != 0)
        {
            logStatus (busyText);
            return;
        }
        patchSelectorPanel->setVisible (false);
        categoryManager->toFront (true);
        categoryManager->selectCategory (patchSelectorPanel->getFilterIndex());
        categoryManager->setVisible (true);
        categoryManager->takeSnapshot();

        // Online, "Add" waits for a load that reads every place; offline, a list
        // never read is the editor's own.
        const bool addWaits = categoriesIncomplete || (categoriesNeverRead && connectionState == ConnectionConnected);
        categoryManager->addButton.setEnabled (! addWaits);
        if (addWaits)
            logStatus ("Categories incomplete: \"Add\" waits for a load that reads them all.");
    }
}

void MainContentComponent::handleRenamePatch()
{
    // Beside a transfer the name would reach the instrument in the middle of it:
    // the name label shows again what it showed before the edit.
    if (refuseWhileTransferRunning())
    {
        const auto shown = nameEditPending ? editedName : patchSelectorPanel->getPatchName (currentBank, currentPatch);
        patchSelectorPanel->takeBackNameEdit (shown, nameEditPending, editBufferModified);
        return;
    }

    nameEditPending = true;
    editedNameBank = currentBank;
    editedNamePatch = currentPatch;
    editedName = patchSelectorPanel->getCurrentName();

    const auto name = makePatchNameBytes (editedName);
    std::vector<juce::uint8> data { (juce::uint8) (currentBank & 0x7F), (juce::uint8) (currentPatch & 0x7F) };
    for (size_t i = 0; i < name.size(); ++i)
    {
        editBuffer[178 + i] = name[i];
        data.push_back (name[i]);
    }
    sendSysEx (Sysex::editorMessage (SysexCmdData, SysexSubPatchName, data));

    editBufferModified = true;
}

void MainContentComponent::handleTransferExecute (int mode, int choice, int bankAndSlot)
{
    // With the ports closed for a reconnection, what would reach the instrument is
    // refused before the editor stores anything of it: the reconnection's load
    // would otherwise read the instrument's values back over it. The edits stay in
    // the edit buffer, and a patch chosen meanwhile is not selected.
    const bool reachesInstrument = mode == TransferModeLoadDevice || mode == TransferModeSaveDevice
                                || ((mode == TransferModeLoadFile || mode == TransferModeSavePatch)
                                    && choice == TransferScopeInstrumentAndEditor);
    if (reachesInstrument && refuseWhileReconnecting())
    {
        if (selectPending)
        {
            selectPending = false;
            patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
        }
        transferDialog->setVisible (false);
        setMainControlsEnabled (true);
        return;
    }

    switch (mode)
    {
        case TransferModeExport:
            exportPatchesToFile (choice);
            break;

        case TransferModeLoadFile:
        {
            // A single patch or a bank goes where the user chose; with no bank or
            // slot chosen (a byte of 0xFF) nothing loads, and the dialog stays open
            // for the choice instead of the patches landing in bank D.
            const int kind = transferDialog->getFileContents();
            const int bankByte = (bankAndSlot >> 8) & 0xFF;
            const int slotByte = bankAndSlot & 0xFF;
            if ((kind == PatchFileSingle && (bankByte > 3 || slotByte > 127)) || (kind == PatchFileBank && bankByte > 3))
                return;

            // Beside a transfer the file's patches would be mixed with the ones
            // being loaded or sent, in the editor and on the instrument.
            if (refuseWhileTransferRunning())
                break;

            transferScope = choice;
            const auto path = transferDialog->getFilePath();
            const int bank = (bankAndSlot >> 8) & 3;
            switch (kind)
            {
                case PatchFileAll: importAllPatches (path); break;
                case PatchFileSingle: importSinglePatch (path, bank, bankAndSlot & 0x7F); break;
                case PatchFileBank: importBankPatches (path, bank); break;
                default: break;
            }
            break;
        }

        case TransferModeLoadDevice:
            transferScope = choice;
            loadPatchesFromDevice();
            break;

        case TransferModeSaveDevice:
            transferScope = choice;
            savePatchesToDevice();
            break;

        case TransferModeSavePatch:
            transferScope = choice;
            savePatchToSlot ((bankAndSlot >> 8) & 3, bankAndSlot & 0x7F);
            break;

        default:
            return;
    }

    transferDialog->setVisible (false);
    setMainControlsEnabled (true);
}

void MainContentComponent::handleTransferCancel()
{
    setMainControlsEnabled (true);

    // The save prompt lists the name it offers under the edited patch's slot; a
    // name that was not saved is not listed.
    transferDialog->setPatchName (currentBank, currentPatch, patchSelectorPanel->getPatchName (currentBank, currentPatch));

    if (! selectPending)
        return;

    selectPending = false;

    // Dropping the edits selects the chosen patch, which beside a transfer would
    // reach the instrument in the middle of it: the edits stay instead.
    if (refuseWhileTransferRunning())
    {
        patchSelectorPanel->setCurrentPatch (currentBank, currentPatch);
        return;
    }

    if (nameEditPending)
    {
        nameEditPending = false;
        patchSelectorPanel->setModified (currentBank, currentPatch, false);
        const auto oldName = patchSelectorPanel->getPatchName (currentBank, currentPatch);
        patchSelectorPanel->setPatchName (currentBank, currentPatch, oldName);
        categoryManager->setPatchName (currentBank, currentPatch, oldName);
        transferDialog->setPatchName (currentBank, currentPatch, oldName);
    }

    selectPatch (pendingSelectBank, pendingSelectPatch);
}
