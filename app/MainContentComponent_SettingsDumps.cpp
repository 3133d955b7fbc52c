// Settings and category dumps to the instrument: GLOBAL, MIDI CC, MACRO, a touch
// curve, HARDWARE and the user categories; each with its sends, answers, time-out
// and end.

#include "app/MainContentComponent.h"

#include "device/DataBlocks.h"
#include "device/SysexCodes.h"
#include "device/SysexMessage.h"
#include "library/category_manage.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

namespace
{
/** Each settings block that a save stores: its block, what the ledger keeps of
    it, its name and lines. The saves that wait for their answers are kept by
    this table's index (settingsDumpAnswers). */
struct SettingsDumpBlock
{
    int block;
    SaveLedger::Kind kind;
    const char* name;
    const char* okText;
    const char* failText;
};

constexpr SettingsDumpBlock settingsDumpBlocks[] = {
    { SysexBlockGlobal, SaveLedger::Kind::global, "Dump Global", "Dump Global OK.", "Dump Global fail." },
    { SysexBlockHardware, SaveLedger::Kind::hardware, "Dump Hardware", "Dump Hardware OK.", "Dump Hardware fail." },
    { SysexBlockTouchCurve, SaveLedger::Kind::touchCurve, "Dump Touch curve", "Dump Touch curve OK.", "Dump Touch curve fail." },
    { SysexBlockMacro, SaveLedger::Kind::macro, "Dump MACRO", "Dump MACRO OK.", "Dump MACRO fail." },
    { SysexBlockMidiCc, SaveLedger::Kind::midiCc, "Dump MIDI CC", "Dump MIDI CC OK.", "Dump MIDI CC fail." },
};
static_assert (std::size (settingsDumpBlocks) == std::tuple_size<decltype (MainContentState::settingsDumpAnswers)>::value,
               "a record of waiting saves for each settings block");

SaveLedger::Key settingsKey (int index, int item)
{
    return { settingsDumpBlocks[index].kind, settingsDumpBlocks[index].kind == SaveLedger::Kind::touchCurve ? item : 0 };
}

int settingsDumpIndex (int block)
{
    for (int i = 0; i < (int) std::size (settingsDumpBlocks); ++i)
        if (settingsDumpBlocks[i].block == block)
            return i;
    return -1;
}
} // namespace

void MainContentComponent::sendGlobalDump()
{
    sendSettingsDump (SysexBlockGlobal);
}

void MainContentComponent::getGlobalSettings (int (&settings)[25]) const
{
    for (int n = 0; n < 25; ++n)
        settings[n] = globalPage->getGlobalSetting (n);

    // The tempo, the clock switch and the audio routing live on the AUX page.
    settings[11] = auxPage->getTempo();
    settings[20] = (auxPage->getClockStartStop() ? 2 : 0) * 128 + (globalPage->getGlobalSetting (20) & 0x7F);
    settings[24] = auxPage->getAudioRouting();
}

void MainContentComponent::getMidiCcNumbers (int (&numbers)[16]) const
{
    for (int s = 0; s < 16; ++s)
        numbers[s] = ccNumberByIndex (globalPage->getCcSlotId (s)) & 0x7F;
}

void MainContentComponent::sendHardwareStore()
{
    sendSettingsDump (SysexBlockHardware);
}

void MainContentComponent::sendMidiCcDump()
{
    sendSettingsDump (SysexBlockMidiCc);
}

void MainContentComponent::sendMacroDump()
{
    sendSettingsDump (SysexBlockMacro);
}

void MainContentComponent::handleSendTouchCurve (int curve)
{
    if (juce::isPositiveAndBelow (curve, 5))
        sendSettingsDump (SysexBlockTouchCurve, curve);
}

std::vector<juce::uint8> MainContentComponent::makeSettingsDump (int block, int item) const
{
    switch (block)
    {
        case SysexBlockGlobal:
        {
            int settings[25];
            getGlobalSettings (settings);
            return DataBlocks::makeGlobalDump (settings);
        }
        case SysexBlockHardware:
            // The instrument stores the HARDWARE settings it holds, with the touch curves.
            return hardwareStoreMessage();
        case SysexBlockMidiCc:
        {
            int numbers[16];
            getMidiCcNumbers (numbers);
            return DataBlocks::makeMidiCcDump (numbers);
        }
        case SysexBlockMacro:
        {
            int settings[64];
            for (int n = 0; n < 64; ++n)
                settings[n] = macroPage->getMacroSetting (n);
            return DataBlocks::makeMacroDump (settings);
        }
        case SysexBlockTouchCurve:
            if (juce::isPositiveAndBelow (item, 5))
                return DataBlocks::makeTouchCurveDump (item, expertPage->touchCurves[item]);
            return {};
        default:
            return {};
    }
}

int MainContentComponent::collectCategoryChanges()
{
    categoryManager->collectChangedCategories();
    const int* changed = categoryManager->getChangedCategories();
    int count = 0;
    while (count < 32 && changed[count] >= 0 && changed[count] < 32)
        ++count;
    return count;
}

void MainContentComponent::sendCategoryChanges (bool dump)
{
    const int count = collectCategoryChanges();
    if (count == 0 || refuseCategoriesNeverRead ("changes stay in the editor; writing waits for a load that reads them all."))
        return;
    const int* changed = categoryManager->getChangedCategories();
    if (dump)
    {
        startCategoryDump (changed, count);
        return;
    }

    // Nothing may go now (an update runs): saved as they are, for later.
    recordCategorySave (changed, count);
    std::vector<SaveLedger::Key> kept;
    for (int i = 0; i < count; ++i)
        kept.push_back ({ SaveLedger::Kind::category, changed[i] });
    logKept (kept);
}

void MainContentComponent::recordCategorySave (const int* categories, int count)
{
    for (int i = 0; i < count; ++i)
        if (const int n = categories[i]; juce::isPositiveAndBelow (n, 32))
            saveLedger.save ({ SaveLedger::Kind::category, n }, { makeCategoryDump (n) });
}

bool MainContentComponent::refuseCategoriesNeverRead (const char* waiting)
{
    // Before any category load the manager shows its own defaults, not the
    // instrument's: written, or kept for the next connection, they would go over
    // categories the editor never read. They stay the editor's own list, which
    // the patch selector's filter reads; the load that reads them replaces it.
    if (! categoriesNeverRead)
        return false;

    if (connectionState == ConnectionConnected && ! updateActive)
        logStatus (juce::String ("Categories incomplete: ") + waiting);
    else
        logStatus ("Saved to the editor only: the load of the connection reads Nelvor's categories back over them.");
    return true;
}

void MainContentComponent::handleDumpAllCategories()
{
    if (refuseCategoriesNeverRead ("\"Save+Write\" waits for a load that reads them all."))
        return;

    int all[32];
    const int count = juce::jlimit (0, 32, categoryManager->getPlacesToWrite());
    for (int i = 0; i < count; ++i)
        all[i] = i;
    startCategoryDump (all, count);
}

bool MainContentComponent::startCategoryDump (const int* categories, int count, bool kept)
{
    if (count <= 0 || refuseWhileTransferRunning())
        return false;

    // What is saved stays the user's until the instrument holds it: offline it is
    // kept for the next connection.
    if (! kept)
        recordCategorySave (categories, count);
    categoryDumpCount = juce::jmin (count, 32);
    std::copy (categories, categories + categoryDumpCount, categoryDumpList);
    if (refuseWithoutInstrument())
    {
        logKept (categoryDumpKeys());
        categoryDumpCount = 0;
        return false;
    }

    // The instrument's list ends at its first empty place, and a load reads no
    // further: a category written behind a place it lacks would never be read
    // back. What the user saved at an earlier place and the instrument does not
    // hold goes first, in place order; if it is not stored, the dump ends there.
    // (A dump of what is kept already carries all of it that may go now.)
    if (! kept)
    {
        std::set<int> places (categoryDumpList, categoryDumpList + categoryDumpCount);
        for (const auto& key : saveLedger.keys (SaveLedger::Kind::category))
            if (key.index < *places.rbegin())
                places.insert (key.index);
        categoryDumpCount = juce::jmin ((int) places.size(), 32);
        std::copy_n (places.begin(), categoryDumpCount, categoryDumpList);
    }

    categoryDumpPosition = 0;
    categoryDumpAnswers.begin();
    startTransfer (categoryDumpActive);
    sendCategoryDumpItem();
    return true;
}

std::vector<SaveLedger::Key> MainContentComponent::categoryDumpKeys() const
{
    std::vector<SaveLedger::Key> keys;
    for (int i = 0; i < juce::jmin (categoryDumpCount, 32); ++i)
        keys.push_back ({ SaveLedger::Kind::category, categoryDumpList[i] });
    return keys;
}

void MainContentComponent::startKeptCategoryDump()
{
    int categories[32];
    int count = 0;
    for (const auto& key : saveLedger.unsent (SaveLedger::Kind::category))
        if (count < 32)
            categories[count++] = key.index;
    startCategoryDump (categories, count, true);
}

void MainContentComponent::sendCategoryDumpItem()
{
    // Only a copy that went out is answered (owedAnswers records it).
    const int n = categoryDumpList[categoryDumpPosition];
    const auto* saved = saveLedger.find ({ SaveLedger::Kind::category, n });
    categoryDumpVersion = saved != nullptr ? saved->version : 0;
    saveLedger.markSent ({ SaveLedger::Kind::category, n });
    sendCategoryDump (n);
    startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
}

std::vector<juce::uint8> MainContentComponent::makeCategoryDump (int n) const
{
    // A place past the manager's categories (one that a delete left free) is
    // written as the empty category: the instrument then reports no category there.
    if (n < categoryManager->getCategoryCount())
        return DataBlocks::makeCategoryDump (n, categoryManager->getCategoryName (n), categoryManager->getCategoryRefs (n));
    return DataBlocks::makeCategoryDump (n, {}, nullptr);
}

void MainContentComponent::sendCategoryDump (int n)
{
    if (n < 0 || n >= 32)
        return;

    // What was saved of the category while the instrument does not hold it, else
    // the category as the manager holds it.
    if (const auto* saved = saveLedger.find ({ SaveLedger::Kind::category, n }))
        sendSysEx (saved->messages.front(), categoryDumpAnswers.getItemOwner());
    else
        sendSysEx (makeCategoryDump (n), categoryDumpAnswers.getItemOwner());
}

void MainContentComponent::continueCategoryDump (DumpAnswers::Next next)
{
    const auto end = [this] {
        endTransfer (categoryDumpActive);
        categoryDumpCount = 0;
        categoryDumpAnswers.end();
        stopTimer (TimerCategoryDump);
    };

    switch (next)
    {
        case DumpAnswers::Next::wait:
            startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
            return;

        case DumpAnswers::Next::nextItem:
            saveLedger.stored ({ SaveLedger::Kind::category, categoryDumpList[categoryDumpPosition] }, categoryDumpVersion);
            ++categoryDumpPosition;
            if (categoryDumpPosition < categoryDumpCount && categoryDumpPosition < 32
                && categoryDumpList[categoryDumpPosition] < 32)
            {
                categoryDumpAnswers.begin();
                sendCategoryDumpItem();
                return;
            }
            end();
            logStatus ("Dump CATEGORY OK.");
            return;

        case DumpAnswers::Next::resend:
        case DumpAnswers::Next::sendAgain:
            if (categoryDumpPosition < 32 && categoryDumpList[categoryDumpPosition] < 32)
            {
                if (next == DumpAnswers::Next::resend)
                    logStatus ("Dump CATEGORY retry.");
                sendCategoryDumpItem();
                return;
            }
            end();
            return;

        case DumpAnswers::Next::giveUp:
        {
            const auto keys = categoryDumpKeys();
            end();
            logKept (keys);
            return;
        }

        case DumpAnswers::Next::settle:
            sendBarrier();
            startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
            return;
    }
}

void MainContentComponent::categoryDumpAnswered (bool accepted, const OwedAnswers::Taken& taken)
{
    // A category load's request refused tells nothing of a dump.
    if (categoryDumpActive && categoryDumpCount > 0)
    {
        // A refusal says the category failed where it goes again or is given up:
        // one that answers a message sent before it, or a copy of it while its
        // other copy is owed, tells nothing of it yet.
        if (! accepted && taken.isFor (categoryDumpAnswers.getItemOwner()))
            saveLedger.refused ({ SaveLedger::Kind::category, categoryDumpList[categoryDumpPosition] }, categoryDumpVersion);
        const auto next = categoryDumpAnswers.answered (taken.owner, accepted);
        if (! accepted && (next == DumpAnswers::Next::resend || next == DumpAnswers::Next::giveUp))
            logStatus ("Dump CATEGORY fail.");
        continueCategoryDump (next);
        return;
    }

    // An answer with no dump running still tells what the instrument did.
    if (! taken.answersLoad())
        logStatus (accepted ? "Dump CATEGORY OK." : "Dump CATEGORY fail.");
}

void MainContentComponent::onCategoryDumpTimer()
{
    if (! categoryDumpActive || categoryDumpCount <= 0)
        return;

    // Unanswered, the category counts as refused (sent again without a failure
    // only when its answer may have been taken for an earlier one's).
    const auto next = categoryDumpAnswers.timedOut();
    if (next == DumpAnswers::Next::resend || next == DumpAnswers::Next::giveUp)
        logStatus ("Dump CATEGORY fail.");
    continueCategoryDump (next);
}

//==============================================================================
// Settings dumps: each block's acknowledgement answers the oldest copy of that block.

void MainContentComponent::sendSettingsDump (int block, int item)
{
    const int index = settingsDumpIndex (block);
    if (index < 0 || refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return;

    // What is saved is built now, from what the editor holds, and stays the
    // user's until the instrument holds it: offline it is kept for the next
    // connection.
    const auto key = settingsKey (index, item);
    saveLedger.save (key, makeSettingsMessages (block, item));
    if (refuseWithoutInstrument())
    {
        logKept ({ key });
        return;
    }

    // The HARDWARE values went just before their store command.
    sendSettingsSave (index, key, block == SysexBlockHardware);
}

void MainContentComponent::sendSettingsSave (int index, const SaveLedger::Key& key, bool lastMessageOnly)
{
    const auto* kept = saveLedger.find (key);
    if (kept == nullptr)
        return;

    saveLedger.markSent (key);
    const int owner = owedAnswers.newOwner();
    const auto& messages = kept->messages;
    bool sent = false;
    for (size_t i = lastMessageOnly ? messages.size() - 1 : 0; i < messages.size(); ++i)
        sent = sendSysEx (messages[i], owner);
    if (! sent)
    {
        logStatus (settingsDumpBlocks[index].failText);
        logKept ({ key });
        return;
    }
    settingsDumpAnswers[(size_t) index].sent (owner, { key.index, kept->version });
    startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
}

std::vector<std::vector<juce::uint8>> MainContentComponent::makeSettingsMessages (int block, int item) const
{
    if (block != SysexBlockHardware)
        return { makeSettingsDump (block, item) };

    // The HARDWARE values as the EXPERT MODE page sends them, then the store.
    std::vector<std::vector<juce::uint8>> messages;
    for (int setting : { 2, 0, 1, 9, 10, 11, 12, 13, 14, 4, 6, 7, 8 })
        messages.push_back (hardwareValueMessage (setting, expertPage->getExpertSetting (setting, 0), 0));
    for (int setting = tabGlobal::firstKeySetting; setting <= tabGlobal::lastSetting; ++setting)
        messages.push_back (hardwareValueMessage (setting, expertPage->getExpertSetting (setting, 0) * 256 + expertPage->getExpertSetting (setting, 1),
                                                  expertPage->getExpertSetting (setting, 2) * 256 + expertPage->getExpertSetting (setting, 3)));
    messages.push_back (hardwareStoreMessage());
    return messages;
}

bool MainContentComponent::sendKeptSettings()
{
    bool sent = false;
    for (int index = 0; index < (int) std::size (settingsDumpBlocks); ++index)
    {
        for (const auto& key : saveLedger.unsent (settingsDumpBlocks[index].kind))
        {
            sendSettingsSave (index, key, false);
            sent = true;
        }
    }
    return sent;
}

void MainContentComponent::amendKeptSettings (int block)
{
    // A value sent at once while a save of its block is not stored goes into
    // that save, so that the save going again does not undo it. A value that
    // could not go out (offline, during an update) changes nothing there: the
    // save goes as the user saved it.
    const int index = settingsDumpIndex (block);
    if (index >= 0 && saveLedger.keeps (settingsKey (index, 0)))
        saveLedger.save (settingsKey (index, 0), makeSettingsMessages (block, 0));
}

bool MainContentComponent::isSettingsDumpBlock (int block)
{
    return settingsDumpIndex (block) >= 0;
}

void MainContentComponent::settingsDumpAnswered (int block, bool accepted, const OwedAnswers::Taken& taken)
{
    const int index = settingsDumpIndex (block);
    auto& answers = settingsDumpAnswers[(size_t) index];
    const auto outcome = answers.answered (owedAnswers, taken.owner, taken.answer);

    if (! settingsDumpAwaited())
        stopTimer (TimerSettingsDump);
    else if (outcome.whose == SettingsDumpAnswers::Whose::runningSave)
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);

    // Saves whose acknowledgement came while another save's answer was owed are
    // stored once every answer owed has come.
    for (const auto& content : outcome.confirmed)
    {
        saveLedger.stored (settingsKey (index, content.item), content.version);
        logStatus (settingsDumpBlocks[index].okText);
    }

    if (outcome.whose == SettingsDumpAnswers::Whose::runningSave)
    {
        if (! accepted)
            saveLedger.refused (settingsKey (index, outcome.content.item), outcome.content.version);

        // An answer not sure of its save, or a refused copy of a save whose
        // other copy may still be stored, says nothing yet.
        if (! outcome.saveEnds)
            return;
        if (accepted)
        {
            saveLedger.stored (settingsKey (index, outcome.content.item), outcome.content.version);
        }
        else
        {
            logStatus (settingsDumpBlocks[index].failText);
            logKept ({ settingsKey (index, outcome.content.item) });
            return;
        }
    }

    // The answer names its block, so it is reported even after the time-out;
    // but while a later save of the block waits, or is kept for the next
    // connection, the answer of one that ended would read as that save's, and
    // says nothing. A load's request refused tells nothing of a save.
    const bool laterSaveOpen = answers.awaiting() || saveLedger.count (settingsDumpBlocks[index].kind) > 0;
    if ((outcome.whose == SettingsDumpAnswers::Whose::endedSave && laterSaveOpen) || taken.answersLoad())
        return;
    logStatus (accepted ? settingsDumpBlocks[index].okText : settingsDumpBlocks[index].failText);
}

juce::String MainContentComponent::settingsDumpName (size_t index)
{
    return settingsDumpBlocks[index].name;
}

void MainContentComponent::onSettingsDumpTimer()
{
    bool settle = false;
    std::vector<SaveLedger::Key> kept;
    for (size_t i = 0; i < settingsDumpAnswers.size(); ++i)
    {
        // Each save that ends unanswered has its own line.
        const auto timeOut = settingsDumpAnswers[i].timedOut (owedAnswers, settingsDumpBlocks[i].block);
        for (int item : timeOut.failed)
        {
            logStatus (settingsDumpBlocks[i].failText);
            kept.push_back (settingsKey ((int) i, item));
        }
        settle = settle || timeOut.settle;
    }
    logKept (kept);

    // One barrier settles every block.
    if (settle)
        sendBarrier();
    if (settingsDumpAwaited())
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
}

void MainContentComponent::settingsDumpsSettled()
{
    bool sentAgain = false;
    for (size_t i = 0; i < settingsDumpAnswers.size(); ++i)
    {
        // Sent again as it was saved; only a copy that went out is owed.
        auto& answers = settingsDumpAnswers[i];
        for (const auto& resend : answers.barrierAnswered (owedAnswers))
        {
            const auto* saved = saveLedger.find (settingsKey ((int) i, resend.item));
            if (saved == nullptr)
                continue;
            bool sent = false;
            for (const auto& message : saved->messages)
                sent = sendSysEx (message, resend.owner);
            if (sent)
            {
                answers.resent (resend.owner, saved->version);
                sentAgain = true;
            }
        }
    }
    if (sentAgain)
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
}

bool MainContentComponent::settingsDumpAwaited() const
{
    return std::any_of (settingsDumpAnswers.begin(), settingsDumpAnswers.end(), [] (const SettingsDumpAnswers& a) { return a.awaiting(); });
}
