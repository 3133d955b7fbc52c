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
    if (! startSettingsDump (SysexBlockGlobal))
        return;

    int settings[25];
    getGlobalSettings (settings);
    sendSysEx (DataBlocks::makeGlobalDump (settings));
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
    // The instrument stores the HARDWARE settings it holds, with the touch curves.
    if (startSettingsDump (SysexBlockHardware))
        sendSysEx (Sysex::valueMessage (SysexSubHardwareParam, { 0x00, 0x7F, 0x00, 0x7F }));
}

void MainContentComponent::sendMidiCcDump()
{
    if (! startSettingsDump (SysexBlockMidiCc))
        return;

    int numbers[16];
    for (int s = 0; s < 16; ++s)
        numbers[s] = ccNumberByIndex (globalPage->getCcSlotId (s)) & 0x7F;

    sendSysEx (DataBlocks::makeMidiCcDump (numbers));
}

void MainContentComponent::sendMacroDump()
{
    if (! startSettingsDump (SysexBlockMacro))
        return;

    int settings[64];
    for (int n = 0; n < 64; ++n)
        settings[n] = macroPage->getMacroSetting (n);

    sendSysEx (DataBlocks::makeMacroDump (settings));
}

void MainContentComponent::handleSendTouchCurve (int curve)
{
    if (! juce::isPositiveAndBelow (curve, 5) || ! startSettingsDump (SysexBlockTouchCurve))
        return;

    sendSysEx (DataBlocks::makeTouchCurveDump (curve, expertPage->touchCurves[curve]));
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

void MainContentComponent::sendCategoryChanges (int count)
{
    categoryChangesHeld = false;
    startCategoryDump (categoryManager->getChangedCategories(), count);
}

void MainContentComponent::handleDumpAllCategories()
{
    int all[32];
    const int count = juce::jlimit (0, 32, categoryManager->getPlacesToWrite());
    for (int i = 0; i < count; ++i)
        all[i] = i;
    startCategoryDump (all, count);
}

void MainContentComponent::startCategoryDump (const int* categories, int count)
{
    if (count <= 0 || refuseWithoutInstrument() || refuseWhileTransferRunning())
        return;

    categoryDumpCount = juce::jmin (count, 32);
    std::copy (categories, categories + categoryDumpCount, categoryDumpList);
    categoryDumpPosition = 0;
    categoryDumpAnswers.begin();
    categoryDumpActive = 1;
    sendCategoryDumpItem();
}

void MainContentComponent::sendCategoryDumpItem()
{
    sendCategoryDump (categoryDumpList[categoryDumpPosition]);
    categoryDumpAnswers.sent();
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
    sendSysEx (dump);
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
            end();
            return;
    }
}

void MainContentComponent::categoryDumpAnswered (bool accepted)
{
    // An answer with no dump running still tells what the instrument did.
    if (! accepted)
        logStatus ("Dump CATEGORY fail.");

    if (categoryDumpActive != 0 && categoryDumpCount > 0)
        continueCategoryDump (categoryDumpAnswers.answered (accepted));
    else if (accepted)
        logStatus ("Dump CATEGORY OK.");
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
// Settings dumps: each block's acknowledgement answers the oldest dump of that block.

bool MainContentComponent::startSettingsDump (int block)
{
    const int index = settingsDumpIndex (block);
    if (index < 0 || refuseWithoutInstrument() || refuseWhileTransferRunning (SettingsDumps::mayRunBeside))
        return false;

    ++settingsDumpsAwaited[(size_t) index];
    startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);
    return true;
}

bool MainContentComponent::isSettingsDumpBlock (int block)
{
    return settingsDumpIndex (block) >= 0;
}

void MainContentComponent::settingsDumpAnswered (int block, bool accepted)
{
    const int index = settingsDumpIndex (block);
    auto& awaited = settingsDumpsAwaited[(size_t) index];
    if (awaited > 0)
        --awaited;

    if (std::all_of (settingsDumpsAwaited.begin(), settingsDumpsAwaited.end(), [] (int n) { return n == 0; }))
        stopTimer (TimerSettingsDump);
    else
        startTimer (TimerSettingsDump, Waits::settingsDumpAnswer);

    // The answer names its block, so it is reported even after the time-out.
    logStatus (accepted ? settingsDumpBlocks[index].okText : settingsDumpBlocks[index].failText);
}

juce::String MainContentComponent::settingsDumpName (size_t index)
{
    return settingsDumpBlocks[index].name;
}

void MainContentComponent::onSettingsDumpTimer()
{
    for (size_t i = 0; i < settingsDumpsAwaited.size(); ++i)
    {
        if (settingsDumpsAwaited[i] > 0)
            logStatus (settingsDumpBlocks[i].failText);
        settingsDumpsAwaited[i] = 0;
    }
}
