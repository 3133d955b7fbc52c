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

namespace
{
struct SettingsDumpBlock
{
    int block;
    const char* name;
    const char* okText;
    const char* failText;
};

constexpr SettingsDumpBlock settingsDumpBlocks[] = {
    { SysexBlockGlobal, "Dump Global", "Dump Global OK.", "Dump Global fail." },
    { SysexBlockHardware, "Dump Hardware", "Dump Hardware OK.", "Dump Hardware fail." },
    { SysexBlockTouchCurve, "Dump Touch curve", "Dump Touch curve OK.", "Dump Touch curve fail." },
    { SysexBlockMacro, "Dump MACRO", "Dump MACRO OK.", "Dump MACRO fail." },
    { SysexBlockMidiCc, "Dump MIDI CC", "Dump MIDI CC OK.", "Dump MIDI CC fail." },
};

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
            return Sysex::valueMessage (SysexSubHardwareParam, { 0x00, 0x7F, 0x00, 0x7F });
        case SysexBlockMidiCc:
        {
            int numbers[16];
            for (int s = 0; s < 16; ++s)
                numbers[s] = ccNumberByIndex (globalPage->getCcSlotId (s)) & 0x7F;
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

bool MainContentComponent::categoryChangesWait() const
{
    return categoryChangesHeld || categoriesLeftUnsent != 0;
}

void MainContentComponent::sendCategoryChanges()
{
    // The manager's changes, with what a dump cut short still had to send.
    juce::uint32 toSend = categoriesLeftUnsent;
    const int changedCount = collectCategoryChanges();
    const int* changed = categoryManager->getChangedCategories();
    for (int i = 0; i < changedCount; ++i)
        toSend |= 1u << changed[i];

    int categories[32];
    int count = 0;
    for (int n = 0; n < 32; ++n)
        if ((toSend & (1u << n)) != 0)
            categories[count++] = n;

    // Held changes stay held until a dump takes them: a refusal keeps them, the
    // manager's own among them, and what the dump does not store is held again.
    categoryChangesHeld = false;
    categoriesLeftUnsent = toSend;
    if (count == 0 || startCategoryDump (categories, count))
        categoriesLeftUnsent = 0;
}

void MainContentComponent::holdUnstoredCategories()
{
    // The category being sent may or may not be stored: it is held with every later one.
    for (int i = categoryDumpPosition; i < juce::jmin (categoryDumpCount, 32); ++i)
        if (juce::isPositiveAndBelow (categoryDumpList[i], 32))
            categoriesLeftUnsent |= 1u << categoryDumpList[i];
}

void MainContentComponent::handleDumpAllCategories()
{
    int all[32];
    const int count = juce::jlimit (0, 32, categoryManager->getPlacesToWrite());
    for (int i = 0; i < count; ++i)
        all[i] = i;
    startCategoryDump (all, count);
}

bool MainContentComponent::startCategoryDump (const int* categories, int count)
{
    if (count <= 0 || refuseWithoutInstrument() || refuseWhileTransferRunning())
        return false;

    categoryDumpCount = juce::jmin (count, 32);
    std::copy (categories, categories + categoryDumpCount, categoryDumpList);
    categoryDumpPosition = 0;
    categoryDumpAnswers.begin();
    categoryDumpActive = 1;
    sendCategoryDumpItem();
    return true;
}

void MainContentComponent::sendCategoryDumpItem()
{
    // Only a copy that went out is answered (owedAnswers records it).
    sendCategoryDump (categoryDumpList[categoryDumpPosition]);
    startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
}

void MainContentComponent::sendCategoryDump (int n)
{
    if (n < 0 || n >= 32)
        return;

    // A place past the manager's categories (one that a delete left free) is
    // written as the empty category: the instrument then reports no category there.
    const bool present = n < categoryManager->getCategoryCount();
    const auto dump = present ? DataBlocks::makeCategoryDump (n, categoryManager->getCategoryName (n), categoryManager->getCategoryRefs (n))
                              : DataBlocks::makeCategoryDump (n, {}, nullptr);
    sendSysEx (dump, categoryDumpAnswers.getItem());
}

void MainContentComponent::continueCategoryDump (DumpAnswers::Next next)
{
    const auto end = [this] {
        categoryDumpActive = 0;
        categoryDumpCount = 0;
        categoryDumpAnswers.begin();
        stopTimer (TimerCategoryDump);
    };

    switch (next)
    {
        case DumpAnswers::Next::wait:
            startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
            return;

        case DumpAnswers::Next::nextItem:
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
            holdUnstoredCategories();
            end();
            return;

        case DumpAnswers::Next::settle:
            sendBarrier();
            startTimer (TimerCategoryDump, Waits::categoryDumpAnswer);
            return;
    }
}

void MainContentComponent::categoryDumpAnswered (bool accepted, const OwedAnswers::Taken& taken)
{
    // A category load's request refused tells nothing of a dump.
    if (categoryDumpActive != 0 && categoryDumpCount > 0)
    {
        // A refusal says the category failed where it goes again or is given up:
        // one that answers a message sent before it, or a copy of it while its
        // other copy is owed, tells nothing of it yet.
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
    if (categoryDumpActive == 0 || categoryDumpCount <= 0)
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
    if (index < 0 || refuseWithoutInstrument() || refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return;

    // Built now, from what the editor holds: a save held before goes as it is now.
    const int number = owedAnswers.newOwner();
    if (! sendSysEx (makeSettingsDump (block, item), number))
    {
        heldChanges.holdSettings (index, item);
        logStatus (settingsDumpBlocks[index].failText);
        return;
    }
    settingsDumpAnswers[(size_t) index].sent (number, item);
    startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
}

void MainContentComponent::sendHeldSettings()
{
    for (int index = 0; index < (int) std::size (settingsDumpBlocks); ++index)
        for (int item = 0; item < HeldChanges::numTouchCurves; ++item)
            if (heldChanges.isSettingsHeld (index, item) && (item == 0 || index == HeldChanges::touchCurve))
                sendSettingsDump (settingsDumpBlocks[index].block, item);
}

bool MainContentComponent::isSettingsDumpBlock (int block)
{
    return settingsDumpIndex (block) >= 0;
}

void MainContentComponent::settingsDumpAnswered (int block, bool accepted, const OwedAnswers::Taken& taken)
{
    const int index = settingsDumpIndex (block);
    auto& answers = settingsDumpAnswers[(size_t) index];
    const auto answer = answers.answered (owedAnswers, taken.owner, { accepted ? Answer::Kind::acknowledged : Answer::Kind::refused, block, 0, false });

    if (! settingsDumpAwaited())
        stopTimer (TimerSettingsDump);
    else if (answer.owner == SettingsDumpAnswers::Owner::runningSave)
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);

    // Saves whose acknowledgement came while another save's answer was owed are
    // stored once every answer owed has come.
    for (int item : answer.confirmed)
    {
        heldChanges.releaseSettings (index, item);
        logStatus (settingsDumpBlocks[index].okText);
    }

    if (answer.owner == SettingsDumpAnswers::Owner::runningSave)
    {
        // An answer not sure of its save, or a refused copy of a save whose
        // other copy may still be stored, says nothing yet.
        if (! answer.saveEnds)
            return;
        if (accepted)
            heldChanges.releaseSettings (index, answer.item);
        else
            heldChanges.holdSettings (index, answer.item);
    }

    // The answer names its block, so it is reported even after the time-out;
    // but while a later save of the block waits, the answer of one that ended
    // would read as the later save's, and says nothing. A load's request refused
    // tells nothing of a save.
    if ((answer.owner == SettingsDumpAnswers::Owner::endedSave && answers.awaiting()) || taken.answersLoad())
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
    for (size_t i = 0; i < settingsDumpAnswers.size(); ++i)
    {
        // Each save that ends unanswered has its own line.
        const auto timeOut = settingsDumpAnswers[i].timedOut (owedAnswers, settingsDumpBlocks[i].block);
        for (int item : timeOut.failed)
        {
            heldChanges.holdSettings ((int) i, item);
            logStatus (settingsDumpBlocks[i].failText);
        }
        settle = settle || timeOut.settle;
    }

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
        // Sent again as the editor holds it now; only a copy that went out is owed.
        for (const auto& resend : settingsDumpAnswers[i].barrierAnswered (owedAnswers))
            if (sendSysEx (makeSettingsDump (settingsDumpBlocks[i].block, resend.item), resend.number))
                sentAgain = true;
    }
    if (sentAgain)
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
}

bool MainContentComponent::settingsDumpAwaited() const
{
    return std::any_of (settingsDumpAnswers.begin(), settingsDumpAnswers.end(), [] (const SettingsDumpAnswers& a) { return a.awaiting(); });
}
