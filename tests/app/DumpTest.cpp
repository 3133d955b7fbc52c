// Dumps to the instrument on the simulated instrument: one transfer at a time,
// every dump ending with a line even when an answer is lost, and none without the
// instrument.

#include "LoadedEditorFixture.h"

#include "device/SysexCodes.h"
#include "library/category_manage.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"
#include "support/InstrumentModel.h"
#include "widgets/MidiEventLog.h"

#include <functional>

using namespace nelvor::test;

namespace
{
const juce::String busyText ("Nelvor is busy! Try again later.");
const juce::String offlineText ("Nelvor is not connected!");

class DumpTest : public LoadedEditorFixture
{
protected:
    /** Posts a message without delivering it: what the user does next is queued
        behind it, as two quick clicks are. */
    void queue (int type, int a = 0)
    {
        main->postMessage (new CCustomMessage (type, a, 0, 0));
    }

    int sentOf (RequestKind kind) const
    {
        int n = 0;
        for (const auto& m : instrument.getSent())
            n += InstrumentModel::classify (m) == kind ? 1 : 0;
        return n;
    }

    /** The categories as the instrument holds them, loaded into the manager. */
    void loadCategories()
    {
        post (MsgRequestCategories);
        exchange();
        ASSERT_EQ (main->categoryManager->getCategoryCount(), 2);
        main->midiLog->clearLog();
        instrument.clearSent();
        model.clearRequestLog();
    }

    /** Category c of the manager gets patch ref appended, as a drop does. */
    void appendToCategory (int c, int ref)
    {
        auto& manager = *main->categoryManager;
        manager.selectCategory (c);
        manager.categoryData.appendItem (ref);
        post (MsgRefreshCategoryLists);
    }

    void expectCategoriesAsInTheManager()
    {
        auto& manager = *main->categoryManager;
        for (int n = 0; n < manager.getCategoryCount(); ++n)
        {
            const auto& held = model.memory.categories[(size_t) n];
            EXPECT_EQ (held.name, manager.getCategoryName (n)) << n;
            const int* refs = manager.getCategoryRefs (n);
            std::vector<int> shown;
            for (int k = 0; k < 64 && refs[k] >= 0; ++k)
                shown.push_back (refs[k]);
            EXPECT_EQ (held.refs, shown) << n;
        }
    }

    std::vector<int> editorPatches() const { return main->patchMemory.getValues(); }
};

/** A save of one settings block, as its page or the dispatcher starts it. */
struct SettingsSave
{
    const char* name;
    RequestKind kind;
    int type, a;
    const char* failText;
    const char* okText;
    const char* keptText; // after a fail line: what the editor keeps for the next connection
};

const SettingsSave settingsSaves[] = {
    { "GLOBAL", RequestKind::GlobalDump, MsgDumpGlobal, 0, "Dump Global fail.", "Dump Global OK.", "Kept for the next connection: the GLOBAL settings." },
    { "MIDI CC", RequestKind::MidiCcDump, MsgDumpMidiCc, 0, "Dump MIDI CC fail.", "Dump MIDI CC OK.", "Kept for the next connection: the MIDI CC settings." },
    { "MACRO", RequestKind::MacroDump, MsgDumpMacro, 0, "Dump MACRO fail.", "Dump MACRO OK.", "Kept for the next connection: the MACRO settings." },
    { "touch curve", RequestKind::TouchCurveDump, MsgSendTouchCurve, 2, "Dump Touch curve fail.", "Dump Touch curve OK.", "Kept for the next connection: 1 touch curve." },
    { "HARDWARE", RequestKind::HardwareStore, MsgStoreHardware, 0, "Dump Hardware fail.", "Dump Hardware OK.", "Kept for the next connection: the HARDWARE settings." },
};

struct PageRoad
{
    const char* name;
    std::function<void()> edit, load, save;
    std::function<std::pair<int, int>()> shownAndHeld; // the edited value on the page and on the instrument
};
} // namespace

// "Save to Nelvor" right after "Load from Nelvor" on a page: the save is refused
// while the load runs, so the page ends showing what the instrument holds instead
// of the instrument's old values over the ones it took.
TEST_F (DumpTest, ASaveBesideAPagesLoadIsRefusedAndThePageShowsWhatTheInstrumentHolds)
{
    const PageRoad roads[] = {
        { "GLOBAL",
          [this] { main->globalPage->setGlobalSetting (2, 5, false); },
          [this] { queue (MsgRequestGlobal); },
          [this] {
              queue (MsgDumpMidiCc);
              queue (MsgDumpGlobal);
          },
          [this] { return std::make_pair (main->globalPage->getGlobalSetting (2), model.memory.global[2]); } },
        { "GLOBAL controllers",
          [this] { main->globalPage->setCcSlotFromNumber (0, 7); },
          [this] { queue (MsgRequestGlobal); },
          [this] {
              queue (MsgDumpMidiCc);
              queue (MsgDumpGlobal);
          },
          [this] { return std::make_pair (ccNumberByIndex (main->globalPage->getCcSlotId (0)), model.memory.midiCc[0]); } },
        { "MACRO",
          [this] { main->macroPage->setMacroSetting (21, 77); },
          [this] { queue (MsgRequestMacro); },
          [this] { queue (MsgDumpMacro); },
          [this] { return std::make_pair (main->macroPage->getMacroSetting (21), model.memory.macro[21]); } },
        { "EXPERT MODE",
          [this] { main->expertPage->touchCurves[0][10] = 99; },
          [this] { queue (MsgRequestHardware); },
          [this] { main->expertPage->sendAllExpertSettings(); },
          [this] { return std::make_pair ((int) main->expertPage->touchCurves[0][10], model.memory.touchCurves[0][10]); } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        main->midiLog->clearLog();
        road.edit();
        ASSERT_NE (road.shownAndHeld().first, road.shownAndHeld().second);

        road.load();
        road.save();
        exchange();

        const auto [shown, held] = road.shownAndHeld();
        EXPECT_EQ (shown, held);
        const auto lines = statusLines();
        EXPECT_TRUE (lines.contains (busyText));
        for (const auto& line : lines)
            EXPECT_FALSE (line.startsWith ("Dump ")) << line;
    }
}

// "Load" right after "Save+Write" in the category manager: the load is refused, so
// the list being sent stays whole and every category reaches the instrument.
TEST_F (DumpTest, TheCategoryLoadRightAfterSaveAndWriteIsRefusedAndTheEditsReachTheInstrument)
{
    loadCategories();
    post (MsgToggleCategoryManager);
    appendToCategory (1, 0x305);
    appendToCategory (0, 0x010);

    auto& manager = *main->categoryManager;
    manager.saveWriteButton.triggerClick();
    manager.loadButton.triggerClick();
    exchange();

    const auto lines = statusLines();
    EXPECT_TRUE (lines.contains (busyText));
    EXPECT_EQ (countOf (lines, "Dump CATEGORY OK."), 1);
    EXPECT_FALSE (lines.contains ("Load CATEGORY OK!"));
    EXPECT_EQ (model.requestCount (RequestKind::Category), 0);
    EXPECT_EQ (model.memory.categories[1].refs, (std::vector<int> { 0x001, 0x302, 0x27F, 0x305 }));
    EXPECT_EQ (model.memory.categories[0].refs, (std::vector<int> { 0x000, 0x109, 0x010 }));
    expectCategoriesAsInTheManager();
}

// Leaving the category manager while another transfer runs would close it with
// changes that are never sent: it stays open, and leaving it afterwards sends them.
TEST_F (DumpTest, TheCategoryManagerLeftBesideATransferStaysOpenUntilItsChangesCanGo)
{
    loadCategories();
    post (MsgToggleCategoryManager);
    appendToCategory (1, 0x305);
    auto& manager = *main->categoryManager;

    model.dropOn (RequestKind::PatchDump, 0);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    manager.exitButton.triggerClick();
    drainMessages();

    EXPECT_TRUE (manager.isVisible());
    EXPECT_TRUE (statusLines().contains (busyText));
    EXPECT_EQ (sentOf (RequestKind::CategoryDump), 0);

    runFiring ({ TimerPatchDump });
    ASSERT_EQ (main->patchDumpActive, 0);
    manager.exitButton.triggerClick();
    exchange();

    EXPECT_FALSE (manager.isVisible());
    EXPECT_EQ (sentOf (RequestKind::CategoryDump), 1);
    EXPECT_EQ (model.memory.categories[1].refs, (std::vector<int> { 0x001, 0x302, 0x27F, 0x305 }));
}

// A patch dump whose answer is lost or late sends the patch again, as a refused
// one, and goes on from the patch after it: the instrument ends with every patch,
// and a later save to the instrument works.
TEST_F (DumpTest, APatchDumpWithALostOrLateAnswerResendsAndGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> fault;
        std::function<void()> start;
        int retries;
        const char* endText;
        const char* keptText = nullptr; // the line after a dump that gave up
    };

    const auto saveToNelvor = [this] (int scope) { return [this, scope] { post (MsgTransferExecute, TransferModeSaveDevice, scope, 0); }; };
    const Case cases[] = {
        { "all patches, the 100th acknowledgement lost", [this] { model.dropOn (RequestKind::PatchDump, 99); }, saveToNelvor (TransferScopeAll), 1, "Dump all patches OK." },
        // The 100th is answered twice, late and again; the 101st, refused, must
        // still be the one sent again.
        { "all patches, the 100th acknowledgement late",
          [this] {
              model.delayOn (RequestKind::PatchDump, 99);
              model.refuseOn (RequestKind::PatchDump, 101);
          },
          saveToNelvor (TransferScopeAll), 2, "Dump all patches OK." },
        { "a bank, the first acknowledgement lost", [this] { model.dropOn (RequestKind::PatchDump, 0); }, saveToNelvor (TransferScopeBank), 1, "Dump bank patches OK." },
        { "one patch, its acknowledgement lost", [this] { model.dropOn (RequestKind::PatchDump, 0); }, saveToNelvor (TransferScopePatch), 1, "Dump patch OK." },
        { "the init patch, its acknowledgement lost", [this] { model.dropOn (RequestKind::PatchDump, 0); }, [this] { post (MsgSaveInitPatch); }, 1, "Save init patch OK." },
        { "a bank never answered", [this] { model.silentFor (RequestKind::PatchDump); }, saveToNelvor (TransferScopeBank), 3, "Dump patch fail.Exit dump",
          "Kept for the next connection: 128 patches." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main->midiLog->clearLog();
        model.clearFaults();
        for (int k = 0; k < 512; ++k)
            main->patchMemory[(size_t) (k * 188 + 20)] = (k * 7 + c.retries) % 127;
        main->selectPatch (0, 0);
        exchange();
        main->editBuffer[30] = 55; // what the init patch takes
        const auto instrumentBefore = model.memory.patches;

        c.fault();
        c.start();
        runFiring ({ TimerPatchDump });

        const auto lines = statusLines();
        EXPECT_EQ (main->patchDumpActive, 0);
        EXPECT_EQ (countOf (lines, "Dump patch fail.Retry..."), c.retries);
        EXPECT_EQ (countOf (lines, c.endText), 1);
        EXPECT_EQ (lines[lines.size() - 1], c.keptText != nullptr ? c.keptText : c.endText);

        if (juce::String (c.endText) == "Dump all patches OK.")
            EXPECT_EQ (model.memory.patches, main->patchMemory.getValues());
        else if (juce::String (c.endText) == "Dump bank patches OK.")
            EXPECT_TRUE (std::equal (model.memory.patches.begin(), model.memory.patches.begin() + 128 * 188, main->patchMemory.begin()));
        else if (juce::String (c.endText) == "Save init patch OK.")
            EXPECT_EQ (model.memory.initPatch[30], 55);
        else if (juce::String (c.endText) == "Dump patch OK.")
            EXPECT_TRUE (std::equal (model.memory.patches.begin(), model.memory.patches.begin() + 188, main->patchMemory.begin()));
        else
            EXPECT_EQ (model.memory.patches, instrumentBefore);

        // The next save goes out and is taken.
        model.clearFaults();
        main->midiLog->clearLog();
        main->patchMemory[20] = 99;
        main->selectPatch (0, 0);
        exchange();
        post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
        runFiring ({ TimerPatchDump }); // after an answer lost, the save waits once for it
        EXPECT_EQ (statusLines(), juce::StringArray ("Dump patch OK."));
        EXPECT_EQ (model.memory.patch (0, 0)[20], 99);
    }
}

// The device-id request that settles a patch whose answer may have been taken for
// an earlier one can lose its reply too. The acknowledgement of what went out
// after it tells so: the next reply settles the next patch at once, instead of
// each later reply answering the request before its own and every later patch
// failing and going again.
TEST_F (DumpTest, ALostDeviceIdReplyCostsOneWaitNotEveryLaterPatch)
{
    for (int p = 0; p < 128; ++p)
        main->patchMemory[(size_t) (p * 188 + 20)] = (model.memory.patch (0, p)[20] + 3) & 0x7F;
    main->selectPatch (0, 0);
    exchange();
    main->midiLog->clearLog();

    const int lostAnswers = 4, lostReplies = 3;
    for (int k : { 10, 40, 70, 100 })
        model.dropOn (RequestKind::PatchDump, k);
    for (int k = 0; k < lostReplies; ++k)
        model.dropOn (RequestKind::DeviceId, k);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);

    // A lost acknowledgement costs at most its patch a wait and a resend, a wait
    // for the lost copy's answer, and the next patch a settling wait; a lost reply
    // at most one more.
    EXPECT_LE (runFiring ({ TimerPatchDump }), 3 * lostAnswers + lostReplies);
    const auto lines = statusLines();
    EXPECT_EQ (main->patchDumpActive, 0);
    EXPECT_EQ (countOf (lines, "Dump patch fail.Retry..."), lostAnswers);
    EXPECT_EQ (lines[lines.size() - 1], "Dump bank patches OK.");
    EXPECT_TRUE (std::equal (model.memory.patches.begin(), model.memory.patches.begin() + 128 * 188, main->patchMemory.begin()));
}

// A save that gave up with its copies unanswered may still be answered, only
// late, while the next dump runs, even after the ports were closed and opened
// again: that answer is the old save's and never the new item's. Nothing is said
// OK that the instrument did not take, and a bank dump's answers are not shifted
// onto the patches after theirs.
TEST_F (DumpTest, AnAnswerOwedByASaveThatGaveUpIsNeverTakenForALaterDumpsPatch)
{
    struct FirstSave
    {
        const char* name;
        std::function<void()> fault;
    };
    const FirstSave firstSaves[] = {
        { "three answers lost, the fourth held back", [this] {
             for (int k = 0; k < 3; ++k)
                 model.dropOn (RequestKind::PatchDump, k);
             model.delayOn (RequestKind::PatchDump, 3);
         } },
        { "every copy stored, every answer held back", [this] {
             for (int k = 0; k < 4; ++k)
                 model.delayOn (RequestKind::PatchDump, k);
         } },
    };
    struct Between
    {
        const char* name;
        std::function<void()> act;
    };
    const Between betweens[] = {
        { "nothing between", [] {} },
        { "a connection between", [this] {
             connect();
             main->stopTimer (TimerLoadAllStart);
         } },
    };
    struct Case
    {
        const char* name;
        int scope;
        std::function<void()> refuse; // in the later dump
        int retries;
        const char* endText;
        const char* keptText = nullptr; // the line after a dump that gave up
    };
    const Case cases[] = {
        { "one patch, every copy refused", TransferScopePatch, [this] { model.refuseNext (RequestKind::PatchDump, InstrumentModel::always); }, 3,
          "Dump patch fail.Exit dump", "Kept for the next connection: 1 patch." },
        // Taken one patch late, this refusal would resend the patch after the
        // refused one, which then never reaches the instrument.
        { "a bank, one patch refused once", TransferScopeBank, [this] { model.refuseOn (RequestKind::PatchDump, 50); }, 1, "Dump bank patches OK." },
    };

    for (const auto& first : firstSaves)
        for (const auto& between : betweens)
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (first.name) + ", " + between.name + ", " + c.name);
                model.clearFaults();
                main->midiLog->clearLog();

                // The answers the first save waits for come only with the next dump's first copy.
                main->patchMemory[20] = (model.memory.patch (0, 0)[20] + 1) & 0x7F;
                main->selectPatch (0, 0);
                exchange();
                const int firstSave = main->patchMemory[20];
                first.fault();
                post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
                runFiring ({ TimerPatchDump });
                ASSERT_EQ (main->patchDumpActive, 0);
                ASSERT_EQ (statusLines()[statusLines().size() - 2], "Dump patch fail.Exit dump");
                ASSERT_EQ (statusLines()[statusLines().size() - 1], "Kept for the next connection: 1 patch.");
                ASSERT_EQ (model.memory.patch (0, 0)[20], firstSave) << "the fourth copy was taken";

                between.act();
                for (int p = 0; p < 128; ++p)
                    main->patchMemory[(size_t) (p * 188 + 20)] = (model.memory.patch (0, p)[20] + 2) & 0x7F;
                main->selectPatch (0, 0);
                exchange();
                main->midiLog->clearLog();
                const auto instrumentBefore = model.memory.patches;

                c.refuse();
                post (MsgTransferExecute, TransferModeSaveDevice, c.scope, 0);
                runFiring ({ TimerPatchDump });

                const auto lines = statusLines();
                EXPECT_EQ (main->patchDumpActive, 0);
                EXPECT_FALSE (lines.contains ("Dump patch OK."));
                EXPECT_EQ (countOf (lines, "Dump patch fail.Retry..."), c.retries);
                EXPECT_EQ (countOf (lines, c.endText), 1);
                EXPECT_EQ (lines[lines.size() - 1], c.keptText != nullptr ? c.keptText : c.endText);
                if (c.scope == TransferScopeBank)
                    EXPECT_TRUE (std::equal (model.memory.patches.begin(), model.memory.patches.begin() + 128 * 188, main->patchMemory.begin()));
                else
                    EXPECT_EQ (model.memory.patches, instrumentBefore);
            }
}

// The same for a category dump: an unanswered category is sent again after
// "Dump CATEGORY fail." and "Dump CATEGORY retry.", at most three times.
TEST_F (DumpTest, ACategoryDumpWithALostOrLateAnswerResendsAndGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> fault;
        int retries;
        bool done;
    };
    const Case cases[] = {
        { "the first acknowledgement lost", [this] { model.dropOn (RequestKind::CategoryDump, 0); }, 1, true },
        { "the first acknowledgement late, the second category refused",
          [this] {
              model.delayOn (RequestKind::CategoryDump, 0);
              model.refuseOn (RequestKind::CategoryDump, 2);
          },
          2, true },
        // The refusal of the copy sent first comes after the second went: it says
        // nothing while that copy's answer is owed.
        { "the first answer a late refusal",
          [this] {
              model.refuseOn (RequestKind::CategoryDump, 0);
              model.delayOn (RequestKind::CategoryDump, 0);
          },
          1, true },
        { "never answered", [this] { model.silentFor (RequestKind::CategoryDump); }, 3, false },
    };

    loadCategories();
    int ref = 0x100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model.clearFaults();
        main->midiLog->clearLog();
        appendToCategory (0, ++ref);
        appendToCategory (1, ++ref);
        const auto instrumentBefore = model.memory.categories;

        c.fault();
        post (MsgDumpAllCategories);
        runFiring ({ TimerCategoryDump });

        const auto lines = statusLines();
        EXPECT_EQ (main->categoryDumpActive, 0);
        EXPECT_EQ (countOf (lines, "Dump CATEGORY retry."), c.retries);
        EXPECT_EQ (countOf (lines, "Dump CATEGORY fail."), c.done ? c.retries : c.retries + 1);
        EXPECT_EQ (countOf (lines, "Dump CATEGORY OK."), c.done ? 1 : 0);
        if (c.done)
        {
            expectCategoriesAsInTheManager();
        }
        else
        {
            EXPECT_EQ (model.memory.categories[0].refs, instrumentBefore[0].refs);
            EXPECT_EQ (model.memory.categories[1].refs, instrumentBefore[1].refs);
        }
    }

    // A later "Save+Write" goes out and is taken.
    model.clearFaults();
    main->midiLog->clearLog();
    post (MsgDumpAllCategories);
    runFiring ({ TimerCategoryDump }); // after answers lost, the first category waits once for them
    EXPECT_EQ (statusLines(), juce::StringArray ("Dump CATEGORY OK."));
    expectCategoriesAsInTheManager();
}

// The same for a category dump: the late answer of one that gave up is not the
// refused category's of the next, which must not say OK.
TEST_F (DumpTest, AnAnswerOwedByACategoryDumpThatGaveUpIsNeverTakenForALaterOne)
{
    auto& manager = *main->categoryManager;
    const auto leaveWithCategory1Changed = [&, this] (int ref) {
        post (MsgToggleCategoryManager);
        appendToCategory (1, ref);
        manager.exitButton.triggerClick();
        drainMessages();
    };

    int ref = 0x305;
    for (const bool connectionBetween : { false, true })
    {
        SCOPED_TRACE (connectionBetween ? "a connection between" : "nothing between");
        model.clearFaults();
        loadCategories();
        auto edited = model.memory.categories[1].refs;
        edited.push_back (++ref);

        // Three answers lost, the fourth held back until the next dump's first copy.
        for (int k = 0; k < 3; ++k)
            model.dropOn (RequestKind::CategoryDump, k);
        model.delayOn (RequestKind::CategoryDump, 3);
        leaveWithCategory1Changed (ref);
        runFiring ({ TimerCategoryDump });
        ASSERT_EQ (main->categoryDumpActive, 0);
        ASSERT_EQ (sentOf (RequestKind::CategoryDump), 4);
        ASSERT_FALSE (statusLines().contains ("Dump CATEGORY OK."));
        const auto held = model.memory.categories[1].refs;
        ASSERT_EQ (held, edited) << "the fourth copy was taken";

        if (connectionBetween)
        {
            connect();
            main->stopTimer (TimerLoadAllStart);
        }
        main->midiLog->clearLog();
        model.refuseNext (RequestKind::CategoryDump, InstrumentModel::always);
        leaveWithCategory1Changed (++ref);
        runFiring ({ TimerCategoryDump });

        const auto lines = statusLines();
        EXPECT_EQ (main->categoryDumpActive, 0);
        EXPECT_FALSE (lines.contains ("Dump CATEGORY OK."));
        EXPECT_EQ (countOf (lines, "Dump CATEGORY retry."), 3);
        EXPECT_EQ (model.memory.categories[1].refs, held);
    }
}

// A dump that gave up may still be answered, late, while no dump runs: those
// answers pay what it owes. The next dump then starts with nothing owed before
// it: it waits for no time-out and sends each item once.
TEST_F (DumpTest, AnswersOwedThatComeBetweenDumpsCostTheNextDumpNothing)
{
    struct Road
    {
        const char* name;
        RequestKind kind;
        int timer;
        std::function<void()> first; // one item, its four copies' answers held until it gave up
        const char* gaveUpText;      // and then the line of what is kept
        const char* keptText;
        std::function<void()> next;
        std::vector<int> items; // what the next dump sends, each message's byte 8 x 128 + byte 9
        const char* okText;
    };
    std::vector<int> bankA;
    for (int p = 0; p < 128; ++p)
        bankA.push_back (p);

    auto& manager = *main->categoryManager;
    const Road roads[] = {
        { "one patch, then a bank", RequestKind::PatchDump, TimerPatchDump,
          [this] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0); }, "Dump patch fail.Exit dump",
          "Kept for the next connection: 1 patch.",
          [this] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0); }, bankA, "Dump bank patches OK." },
        { "one category, then two", RequestKind::CategoryDump, TimerCategoryDump, [&, this] {
              post (MsgToggleCategoryManager);
              appendToCategory (1, 0x306);
              manager.exitButton.triggerClick();
              drainMessages(); }, "Dump CATEGORY fail.", "Kept for the next connection: 1 category.", [&, this] {
              appendToCategory (0, 0x011);
              post (MsgDumpAllCategories); }, { SysexBlockCategory * 128 + 0, SysexBlockCategory * 128 + 1 }, "Dump CATEGORY OK." },
    };

    loadCategories();
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        main->midiLog->clearLog();

        // Every copy goes out and its wait runs out before the instrument's
        // answers are handed over.
        road.first();
        for (int copy = 0; copy < 4; ++copy)
        {
            ASSERT_TRUE (main->isTimerRunning (road.timer)) << copy;
            main->fire (road.timer);
        }
        ASSERT_FALSE (main->transferRunning());
        ASSERT_EQ (sentOf (road.kind), 4);
        ASSERT_EQ (statusLines()[statusLines().size() - 2], road.gaveUpText);
        ASSERT_EQ (statusLines()[statusLines().size() - 1], road.keptText);
        exchange();

        instrument.clearSent();
        main->midiLog->clearLog();
        road.next();
        EXPECT_EQ (runFiring ({ road.timer }), 0);
        std::vector<int> items;
        for (const auto& m : instrument.getSent())
            if (InstrumentModel::classify (m) == road.kind)
                items.push_back (m[8] * 128 + m[9]);
        EXPECT_EQ (items, road.items);
        EXPECT_EQ (statusLines(), juce::StringArray (road.okText));
    }
    EXPECT_TRUE (std::equal (model.memory.patches.begin(), model.memory.patches.begin() + 128 * 188, main->patchMemory.begin()));
    expectCategoriesAsInTheManager();
}

// A settings dump that is not answered ends with its own fail line; one that is
// acknowledged or refused is over at its answer: the editor is free at once, and
// its time-out has nothing more to say.
TEST_F (DumpTest, AnUnansweredSettingsDumpEndsWithItsFailLine)
{
    enum class Given
    {
        none,
        acknowledged,
        refused
    };
    for (const auto& c : settingsSaves)
    {
        SCOPED_TRACE (c.name);
        // (The unanswered save comes last: its answer may still come, so the next
        // save of its block would wait once for it.)
        for (const auto answer : { Given::acknowledged, Given::refused, Given::none })
        {
            model.clearFaults();
            main->midiLog->clearLog();
            if (answer == Given::none)
                model.dropOn (c.kind);
            else if (answer == Given::refused)
                model.refuseOn (c.kind);

            post (c.type, c.a);
            exchange();
            EXPECT_EQ (main->isTimerRunning (TimerSettingsDump), answer == Given::none);
            EXPECT_EQ (main->transferRunning(), answer == Given::none);
            main->fire (TimerSettingsDump);

            EXPECT_EQ (statusLines(), answer == Given::acknowledged ? juce::StringArray (c.okText) : juce::StringArray (c.failText, c.keptText));
            EXPECT_FALSE (main->transferRunning());
        }
    }
}

// Saves of a block that wait together and go unanswered end with a line each.
TEST_F (DumpTest, EachUnansweredSettingsSaveHasItsOwnFailLine)
{
    for (const auto& c : settingsSaves)
    {
        SCOPED_TRACE (c.name);
        main->midiLog->clearLog();
        model.silentFor (c.kind);
        post (c.type, c.a);
        post (c.type, c.a);
        exchange();
        main->fire (TimerSettingsDump);
        EXPECT_EQ (statusLines(), juce::StringArray (c.failText, c.failText, c.keptText));
        EXPECT_FALSE (main->transferRunning());
    }
}

/** How the save after one whose answer came late fares on the instrument. */
struct NextSave
{
    const char* name;
    std::function<void (InstrumentModel&, RequestKind)> fault;
    int waits; // time-outs until it ends
    bool taken;
};

const NextSave nextSaves[] = {
    { "taken at once", [] (InstrumentModel&, RequestKind) {}, 0, true },
    { "lost once", [] (InstrumentModel& model, RequestKind kind) { model.dropOn (kind); }, 1, true },
    { "never taken", [] (InstrumentModel& model, RequestKind kind) { model.silentFor (kind); }, 2, false },
};

// A save whose answer comes only after its wait has ended with its fail line; that
// answer is the ended save's and never closes the next save of its block. The next
// save ends with its own answer, or with its own fail line when the instrument
// never takes it; as the late answer may have been the next save's own (a lost
// one looks the same), the next save is sent once more before it is called failed.
TEST_F (DumpTest, TheLateAnswerOfAnEndedSettingsSaveNeverClosesTheNextOne)
{
    for (const auto& c : settingsSaves)
    {
        for (const auto& next : nextSaves)
        {
            SCOPED_TRACE (juce::String (c.name) + ", the next save " + next.name);
            startAfresh();          // what the last road still owes goes with it
            model.delayOn (c.kind); // stored, its answer held until the next save
            post (c.type, c.a);
            exchange();
            main->fire (TimerSettingsDump);
            ASSERT_EQ (statusLines(), juce::StringArray (c.failText, c.keptText));

            next.fault (model, c.kind);
            post (c.type, c.a);
            EXPECT_EQ (runFiring ({ TimerSettingsDump }), next.waits);
            auto expected = juce::StringArray (c.failText, c.keptText, next.taken ? c.okText : c.failText);
            if (! next.taken)
                expected.add (c.keptText);
            EXPECT_EQ (statusLines(), expected);
            EXPECT_FALSE (main->transferRunning());
        }
    }
}

// The same road as the user meets it: GLOBAL setting 2 saved as 3, then as 5. The
// instrument and the editor end with 5, or the last line says the 5 did not go.
TEST_F (DumpTest, ASecondGlobalSaveEndsWithWhatTheInstrumentHolds)
{
    for (const auto& next : nextSaves)
    {
        SCOPED_TRACE (juce::String ("the next save ") + next.name);
        startAfresh(); // what the last road still owes goes with it
        main->globalPage->setGlobalSetting (2, 3, false);
        model.delayOn (RequestKind::GlobalDump);
        post (MsgDumpGlobal);
        exchange();
        main->fire (TimerSettingsDump);

        main->globalPage->setGlobalSetting (2, 5, false);
        next.fault (model, RequestKind::GlobalDump);
        post (MsgDumpGlobal);
        runFiring ({ TimerSettingsDump });
        const char* kept = "Kept for the next connection: the GLOBAL settings.";
        auto expected = juce::StringArray ("Dump Global fail.", kept, next.taken ? "Dump Global OK." : "Dump Global fail.");
        if (! next.taken)
            expected.add (kept);
        EXPECT_EQ (statusLines(), expected);
        EXPECT_EQ (model.memory.global[2] & 0x7F, next.taken ? 5 : 3);
        EXPECT_EQ (main->globalPage->getGlobalSetting (2), 5);
    }
}

// A connection ends whatever dump was waiting: its time-out has nothing more to
// say, and the next dump of its kind starts. What the ended dump owes is still
// owed (the instrument may answer it on the ports opened again), so when it never
// comes the new dump waits once and sends its first item again, then ends whole.
TEST_F (DumpTest, AConnectionClearsEveryDumpsState)
{
    loadCategories();
    appendToCategory (0, 0x111);

    struct Case
    {
        const char* name;
        RequestKind kind;
        std::function<void()> start;
        int timer;
        int sends; // of the whole dump started again
        const char* okText;
    };
    const Case cases[] = {
        { "patch dump", RequestKind::PatchDump, [this] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0); }, TimerPatchDump, 128, "Dump bank patches OK." },
        { "category dump", RequestKind::CategoryDump, [this] { post (MsgDumpAllCategories); }, TimerCategoryDump, 2, "Dump CATEGORY OK." },
        { "settings dump", RequestKind::MacroDump, [this] { post (MsgDumpMacro); }, TimerSettingsDump, 1, "Dump MACRO OK." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model.clearFaults();
        model.silentFor (c.kind);
        c.start();
        exchange();

        connect();
        main->stopTimer (TimerLoadAllStart);
        main->midiLog->clearLog();
        EXPECT_EQ (main->patchDumpActive, 0);
        EXPECT_EQ (main->categoryDumpActive, 0);
        main->fire (c.timer);
        EXPECT_TRUE (statusLines().isEmpty());

        model.clearFaults();
        instrument.clearSent();
        c.start();
        EXPECT_EQ (runFiring ({ c.timer }), 1);
        EXPECT_EQ (sentOf (c.kind), c.sends + 1);
        EXPECT_EQ (statusLines(), juce::StringArray (c.okText));
    }
}

// Without the instrument a settings, init-patch or category dump says so, sends
// nothing, and the editor keeps the user's values; the same after opening a
// settings file.
TEST_F (DumpTest, WithoutTheInstrumentSettingsAndCategoryDumpsSaySoAndKeepTheEditorsCopy)
{
    loadCategories();
    const juce::File folder (scratchFolder().getChildFile ("offline-dumps"));
    ASSERT_TRUE (folder.createDirectory());
    const auto globalFile = folder.getChildFile ("global.syx");
    const auto setupFile = folder.getChildFile ("setup.syx");
    const auto macroFile = folder.getChildFile ("macro.syx");

    // Files that hold the values the rows below look for.
    main->globalPage->setGlobalSetting (2, 6, false);
    main->macroPage->setMacroSetting (21, 66);
    main->expertPage->touchCurves[1][10] = 88;
    dialogs.filesToSave = { globalFile, setupFile };
    post (MsgSaveGlobalFile);
    post (MsgSaveExpertFile);
    dialogs.filesToSave = { macroFile };
    post (MsgSaveMacroFile);

    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::function<bool()> kept;
        int lines;
    };
    auto& manager = *main->categoryManager;
    const Case cases[] = {
        { "GLOBAL page saved", [this] { main->globalPage->setGlobalSetting (2, 7, false); post (MsgDumpMidiCc); post (MsgDumpGlobal); },
          [this] { return main->globalPage->getGlobalSetting (2) == 7; }, 2 },
        { "MACRO page saved", [this] { main->macroPage->setMacroSetting (21, 55); post (MsgDumpMacro); },
          [this] { return main->macroPage->getMacroSetting (21) == 55; }, 1 },
        { "a touch curve saved", [this] { main->expertPage->touchCurves[1][10] = 44; post (MsgSendTouchCurve, 1); },
          [this] { return main->expertPage->touchCurves[1][10] == 44; }, 1 },
        { "EXPERT MODE page saved", [this] { main->expertPage->sendAllExpertSettings(); drainMessages(); },
          [this] { return main->expertPage->touchCurves[1][10] == 44; }, 6 },
        { "init patch saved", [this] { main->editBuffer[30] = 33; post (MsgSaveInitPatch); },
          [this] { return main->initPatch[30] == 33 && main->patchDumpActive == 0; }, 1 },
        { "categories saved", [this] { appendToCategory (0, 0x123); post (MsgDumpAllCategories); },
          [&manager] { return manager.getCategoryRefs (0)[2] == 0x123; }, 1 },
        { "category manager left with a change", [&, this] {
              post (MsgToggleCategoryManager);
              appendToCategory (1, 0x124);
              manager.exitButton.triggerClick();
              drainMessages(); },
          [&manager] { return manager.getCategoryRefs (1)[3] == 0x124; }, 1 },
        { "GLOBAL file opened", [&, this] { dialogs.filesToOpen = { globalFile }; post (MsgOpenGlobalFile); },
          [this] { return main->globalPage->getGlobalSetting (2) == 6; }, 2 },
        { "MACRO file opened", [&, this] { dialogs.filesToOpen = { macroFile }; post (MsgOpenMacroFile); },
          [this] { return main->macroPage->getMacroSetting (21) == 66; }, 1 },
        { "SETUP file opened", [&, this] { dialogs.filesToOpen = { setupFile }; post (MsgOpenExpertFile); drainMessages(); },
          [this] { return main->expertPage->touchCurves[1][10] == 88; }, 6 },
    };

    main->connectionState = ConnectionOutputOpen; // no instrument: the first output of the system is open
    const auto instrumentBefore = model.memory;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main->midiLog->clearLog();
        instrument.clearSent();
        c.act();
        exchange();

        EXPECT_TRUE (c.kept());
        EXPECT_EQ (countOf (statusLines(), offlineText), c.lines);
        for (auto kind : { RequestKind::GlobalDump, RequestKind::MidiCcDump, RequestKind::MacroDump, RequestKind::TouchCurveDump,
                           RequestKind::HardwareStore, RequestKind::CategoryDump, RequestKind::PatchDump })
            EXPECT_EQ (sentOf (kind), 0) << (int) kind;
        EXPECT_FALSE (main->isTimerRunning (TimerSettingsDump));
        EXPECT_EQ (main->categoryDumpActive, 0);
    }

    EXPECT_EQ (model.memory.global, instrumentBefore.global);
    EXPECT_EQ (model.memory.macro, instrumentBefore.macro);
    EXPECT_EQ (model.memory.touchCurves, instrumentBefore.touchCurves);
    EXPECT_EQ (model.memory.initPatch, instrumentBefore.initPatch);
    EXPECT_EQ (model.memory.categories[0].refs, instrumentBefore.categories[0].refs);
    EXPECT_EQ (model.memory.categories[1].refs, instrumentBefore.categories[1].refs);
    folder.deleteRecursively();
}
