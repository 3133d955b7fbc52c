// The editor SysEx protocol: the reader of incoming editor SysEx, which routes each
// reply to the transfer that awaits it, and the echoes of single values.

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
#include "pages/sound/tabMacro.h"
#include "widgets/MidiEventLog.h"

namespace
{
int value14 (const juce::uint8* bytes, int index) { return bytes[index] * 128 + bytes[index + 1]; }

/** A single-value message carries its value up to byte 11. */
constexpr int singleValueLength = 14;
constexpr int patchSavedLength = 200;
} // namespace

void MainContentComponent::handleDeviceSysEx (int count, const juce::uint8* bytes)
{
    if (bytes == nullptr || count < 8)
        return;

    const int command = bytes[6];
    const int sub = bytes[7];

    if (command != SysexCmdUnlogged && ! (command == SysexCmdData && sub == SysexSubKeyScan))
        logSysEx (MidiLogIn, bytes, count);

    // The instrument's own traffic keeps the connection alive.
    startTimer (TimerWatchdog, Waits::watchdogSilence);

    // The key-scan report follows the EXPERT MODE tab and its settings. Beside a
    // transfer the switch waits for a message after its end (nothing else may
    // reach the instrument beside one), and it counts as switched only once it
    // went out.
    if (! transferRunning())
    {
        const bool wanted = tabs->getCurrentTabIndex() == expertTabIndex && expertPage->isSettingsShown();
        if (wanted != scanStreamOn && sendKeyScanMonitor (wanted ? 1 : 0))
            scanStreamOn = wanted;
    }

    // Only what the work copy really holds can be read; a message beyond it is
    // logged and otherwise left alone.
    if (count > sysexReadLength)
        return;

    // Whose answer it is: the oldest message owed that it can answer. The
    // transfer that owns that message acts on it; an answer to one that ended is
    // used up there.
    const auto answer = Answer::of (bytes, count);
    const auto taken = answer.has_value() ? owedAnswers.answered (*answer) : OwedAnswers::Taken {};

    switch (command)
    {
        case SysexCmdVersions:
            // The dispatcher hands this to readVersions: only the reply to the
            // request the load awaits moves it on, a late one only shows the
            // versions again.
            if (count >= 15)
            {
                if (versionsRequested != 0)
                    versionsReplyCame = true;
                auto* message = new CCustomMessage (MsgVersions, bytes[8] * 256 + bytes[9], bytes[10] * 256 + bytes[11], bytes[12] * 256 + bytes[13]);
                message->data[0] = (juce::uint8) (taken.owner == OwedAnswers::nothingOwed || taken.owner == versionsRequested ? 0 : versionsOfAnEndedRequest);
                postMessage (message);
            }
            break;

        case SysexCmdPatchSaved:
            if (count >= patchSavedLength)
                readPatchSaved (bytes);
            break;

        case SysexCmdDeviceId:
            if (sub != SysexSubDeviceId)
                break;
            if (count >= 16 && (bytes[8] & 0x40) != 0)
                readDeviceId (bytes);
            if (taken.owner != OwedAnswers::nothingOwed) // whole or not, it answers a device-id request
                barrierAnswered (taken);
            break;

        case SysexCmdData:
            parseDataMessage (bytes, count, taken);
            break;

        case SysexCmdAck:
            readAcknowledgement (bytes, count, taken);
            break;

        case SysexCmdNak:
            if (sub == SysexCmdDeviceId)
            {
                if (taken.owner != OwedAnswers::nothingOwed) // a device-id request refused is answered all the same
                    barrierAnswered (taken);
            }
            else
            {
                readDumpAnswer (bytes, count, false, taken);
            }
            break;

        default:
            break;
    }
}

void MainContentComponent::readPatchSaved (const juce::uint8* bytes)
{
    const int sum = sysexChecksum (bytes, 10, 197, SysexCmdPatchSaved + SysexSubPatch);
    if (sum != bytes[198])
    {
        logStatus ("Patch data error.");
        return;
    }

    if (! patchMemory.isComplete())
        return;

    const int bank = bytes[12] & 3;
    const int patch = bytes[13] & 0x7F;
    storeReplyPatch (bytes, bank, patch);

    juce::String name;
    for (int i = 178; i < 188 && bytes[10 + i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar) (bytes[10 + i] & 0x7F));

    patchSelectorPanel->setPatchName (bank, patch, name);
    categoryManager->setPatchName (bank, patch, name);
    transferDialog->setPatchName (bank, patch, name);
    logStatus ("Save patch OK.");
    patchStoredOnPanel (bank, patch);
}

void MainContentComponent::parseDataMessage (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    const int sub = bytes[7];

    if (sub == SysexSubBlock)
    {
        parseDataBlock (bytes, count, taken);
        return;
    }

    if (count < singleValueLength)
        return;

    const int index = value14 (bytes, 8);
    const int value = value14 (bytes, 10);

    switch (sub)
    {
        case SysexSubGlobalParam:
            applyGlobalEcho (index, value, bytes);
            break;

        case SysexSubPatchParam:
            applyPatchParamEcho (index, value);
            break;

        case SysexSubMacroParam:
            if (index <= 63)
                macroPage->setMacroSetting (index, value);
            break;

        case SysexSubHardwareParam:
            readHardwareValue (index, bytes, count);
            break;

        case SysexSubKeyScan:
            expertPage->showKeyScanValue (bytes[9], (juce::uint16) value);
            break;

        default:
            break;
    }
}

void MainContentComponent::applyGlobalEcho (int setting, int value, const juce::uint8* bytes)
{
    if ((setting >= 0 && setting <= 10) || (setting >= 12 && setting <= 19) || setting == 23)
    {
        globalPage->setGlobalSetting (setting, value, false);
    }
    else if (setting == 11)
    {
        if (value >= 40 && value <= 240)
        {
            auxPage->setTempo (value);
            tempoValueLabel->setText (juce::String (value), juce::dontSendNotification);
        }
    }
    else if (setting == 20)
    {
        auxPage->setClockStartStop (bytes[10] != 0);
        globalPage->setGlobalSetting (20, bytes[11], false);
    }
    else if (setting == 24)
    {
        auxPage->setAudioRouting (value);
    }
}

void MainContentComponent::applyPatchParamEcho (int param, int value)
{
    auto toggle = [this] (int p, int element) -> juce::Button* {
        const auto& list = paramExtraControls[(size_t) p];
        return juce::isPositiveAndBelow (element, list.size()) ? list[element] : nullptr;
    };

    switch (param)
    {
        case 168:
        case 176:
            if (auto* t = toggle (param, 0))
                t->setToggleState (value >= 64, juce::dontSendNotification);
            break;

        case 170:
        case 171:
        case 172:
        case 173:
            if (auto* box = paramCombo[(size_t) param])
                box->setSelectedId (value + 1, juce::dontSendNotification);
            if (param == 172)
                auxPage->updateArpModeControls();
            break;

        case 174:
            if (auto* knob = paramControl[174])
                knob->setValue (value, juce::dontSendNotification);
            break;

        case 175:
            if (auto* t = toggle (175, 0))
                t->setToggleState ((value & 1) != 0, juce::dontSendNotification);
            if (auto* t = toggle (175, 1))
                t->setToggleState ((value & 2) != 0, juce::dontSendNotification);
            auxPage->tempoKnob.setEnabled ((value & 2) == 0);
            break;

        case 224:
            patchSelectorPanel->setFilterEnabled (value != 0);
            refreshCategoryFilter();
            patchSelectorPanel->refreshPatchLabels();
            patchSelectorPanel->updatePrevNextButtons();
            break;

        case 225:
            patchSelectorPanel->setFilterCategory (value);
            if (patchSelectorPanel->isFilterEnabled())
            {
                copyCategoryToFilter();
                patchSelectorPanel->fillFilterList();
            }
            break;

        default:
            break;
    }
}

void MainContentComponent::readAcknowledgement (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    const int sub = bytes[7];

    if (sub == SysexSubLevel)
    {
        if (count < 11)
            return;
        if (! globalPage->levelMeter.isVisible())
        {
            globalPage->levelMeter.setVisible (true);
            globalPage->levelUnitLabel.setVisible (true);
        }
        globalPage->levelMeter.setValue (bytes[9] * 100 / 127, juce::dontSendNotification);
        return;
    }

    readDumpAnswer (bytes, count, true, taken);
}

void MainContentComponent::readDumpAnswer (const juce::uint8* bytes, int count, bool accepted, const OwedAnswers::Taken& taken)
{
    const int sub = bytes[7];

    if (sub == SysexSubPatch)
    {
        patchDumpAnswered (accepted ? PatchDumpAnswer::patchAccepted : PatchDumpAnswer::patchRefused, taken);
        return;
    }

    if (sub != SysexSubBlock || count < 10)
        return;

    // A load's request is refused with the same bytes as a dump of its block: the
    // record tells whose it is. A load that waits for it asks again; the refusal
    // of one that ended goes to the dumps as an answer to an earlier message.
    if (! accepted && loadRefused (bytes[8], taken))
        return;

    if (isSettingsDumpBlock (bytes[8]))
        settingsDumpAnswered (bytes[8], accepted, taken);
    else if (bytes[8] == SysexBlockCategory)
        categoryDumpAnswered (accepted, taken);
    else if (bytes[8] == SysexBlockPatch)
        patchDumpAnswered (accepted ? PatchDumpAnswer::blockAccepted : PatchDumpAnswer::blockRefused, taken);
}

bool MainContentComponent::sendKeyScanMonitor (int v)
{
    return sendSysEx (Sysex::editorMessage (SysexCmdKeyScanMonitor, v, { 0x00, 0x00 }));
}

void MainContentComponent::parseDataBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken)
{
    if (bytes == nullptr || count < 10)
        return;

    switch (bytes[8])
    {
        case SysexBlockGlobal: readGlobalBlock (bytes, count, taken); break;
        case SysexBlockMidiCc: readMidiCcBlock (bytes, count, taken); break;
        case SysexBlockMacro: readMacroBlock (bytes, count, DataBlocks::macroReplyStart, taken); break;
        case SysexBlockHardware: readMacroBlock (bytes, count, DataBlocks::hardwareReplyStart, taken); break;
        case SysexBlockTouchCurve: readTouchCurveBlock (bytes, count, taken); break;
        case SysexBlockCategory: readCategoryBlock (bytes, count, taken); break;
        case SysexBlockPatch: readPatchBlock (bytes, count, taken); break;
        default: break;
    }
}
