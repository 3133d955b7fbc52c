#include "support/MainComponentFixture.h"

#include "library/PatchFileTestSupport.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/tabMacro.h"
#include "resources/FactoryPatches.h"
#include "support/InstrumentModel.h"
#include "support/SysexFrame.h"
#include "widgets/MidiEventLog.h"

#include <functional>
#include <map>
#include <set>

using namespace nelvor::test;

class LoadAllTest : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        model.attachTo (instrument);
        build();
    }

    /** Connects and runs the whole load-all sequence. Each time the traffic stops
        while a step still waits, that step's time-out fires, as its timer would.
        Returns how many time-outs fired. */
    int runLoadAll (int maxTimeouts = 40)
    {
        startLoadAll();
        return finishLoadAll (maxTimeouts);
    }

    void startLoadAll()
    {
        main->fire (TimerConnect);
        EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));
        main->fire (TimerLoadAllStart);
    }

    /** Runs a started load-all to its end, firing the step time-outs it waits for
        (and its start, where that waits for a transfer to end). */
    int finishLoadAll (int maxTimeouts = 40)
    {
        return runFiring (loadTimers, maxTimeouts);
    }

    /** With startAfresh(), the instrument keeps the memory the test gave it: only
        its faults and its request log are cleared. */
    void freshInstrument() override
    {
        model.clearFaults();
        model.clearRequestLog();
    }

    /** Whether the patches (bank * 128 + patch) or categories the editor asked
        for more than once are all among `expected`: what the fault left unread
        may be asked again, nothing else. */
    ::testing::AssertionResult askedAgainOnlyFor (RequestKind kind, const std::set<int>& expected) const
    {
        std::map<int, int> asked;
        for (const auto& m : instrument.getSent())
            if (InstrumentModel::classify (m) == kind)
                ++asked[kind == RequestKind::Patch ? m[8] * 128 + m[9] : m[8]];
        std::set<int> again;
        for (const auto& [which, times] : asked)
            if (times > 1)
                again.insert (which);
        if (std::includes (expected.begin(), expected.end(), again.begin(), again.end()))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "asked again for";
        for (int which : again)
            failure << " " << which;
        return failure;
    }

    void expectMemoryAsOnTheInstrument() const
    {
        ASSERT_EQ (main->patchMemory.size(), model.memory.patches.size());
        for (size_t i = 0; i < main->patchMemory.size(); ++i)
            ASSERT_EQ (main->patchMemory[i], model.memory.patches[i] & 0x7F) << "bank " << i / (128 * 188) << " patch " << i / 188 % 128;
    }

    /** Every category the instrument holds, in its place, and no other. */
    void expectCategoriesAsOnTheInstrument() const
    {
        auto& manager = *main->categoryManager;
        int present = 0;
        while (present < 32 && model.memory.categories[(size_t) present].name.isNotEmpty())
            ++present;

        ASSERT_EQ (manager.getCategoryCount(), present);
        for (int n = 0; n < present; ++n)
        {
            const auto& expected = model.memory.categories[(size_t) n];
            EXPECT_EQ (manager.getCategoryName (n), expected.name) << n;
            const int* refs = manager.getCategoryRefs (n);
            ASSERT_NE (refs, nullptr);
            for (size_t k = 0; k < expected.refs.size(); ++k)
                EXPECT_EQ (refs[k], expected.refs[k]) << n << " entry " << k;
            EXPECT_EQ (refs[expected.refs.size()], -1) << n;
        }
    }

    /** How often the editor asked for each kind so far. */
    std::map<RequestKind, int> requestCounts() const
    {
        std::map<RequestKind, int> counts;
        for (auto kind : model.requestLog())
            ++counts[kind];
        return counts;
    }

    bool memoryIsSevenBit() const
    {
        return std::all_of (main->patchMemory.begin(), main->patchMemory.end(), [] (int v) { return v >= 0 && v < 0x80; });
    }

    InstrumentModel model;
};

TEST_F (LoadAllTest, ReadsTheWholeInstrument)
{
    model.memory.currentBank = 2;
    model.memory.currentPatch = 17;
    model.memory.global[11] = 133;
    model.memory.macro[21] = 77;
    model.memory.touchCurves[3][10] = 99;
    model.memory.hardware[13] = 20; // above the page's white-key high of 16
    model.memory.hardware[14] = 25;

    EXPECT_EQ (runLoadAll(), 0);

    ASSERT_EQ (main->patchMemory.size(), (size_t) 96256);
    for (size_t i = 0; i < main->patchMemory.size(); ++i)
        ASSERT_EQ (main->patchMemory[i], model.memory.patches[i] & 0x7F) << i;

    EXPECT_EQ (main->loadAllActive, 0);
    EXPECT_EQ (main->patchLoadActive, 0);
    EXPECT_EQ (main->auxPage->getTempo(), 133);
    EXPECT_EQ (main->macroPage->getMacroSetting (21), 77);
    EXPECT_EQ (main->expertPage->touchCurves[3][10], 99);
    EXPECT_EQ (main->expertPage->getExpertSetting (13, 0), 20);
    EXPECT_EQ (main->expertPage->getExpertSetting (14, 0), 25);
    EXPECT_EQ (main->currentBank, 2);
    EXPECT_EQ (main->currentPatch, 17);
    EXPECT_EQ (main->patchSelectorPanel->getPatchName (1, 0), "Sim B001  ");
    EXPECT_EQ (main->initPatch[178], 'I');

    // The initial patch and the current patch were asked for after the 512.
    EXPECT_EQ (model.requestCount (RequestKind::Patch), 512);
    EXPECT_EQ (model.requestCount (RequestKind::InitPatch), 1);
    EXPECT_EQ (model.requestCount (RequestKind::CurrentPatch), 1);

    // Nothing the instrument reported went back to it.
    EXPECT_EQ (model.requestCount (RequestKind::PatchDump), 0);
    EXPECT_EQ (model.requestCount (RequestKind::HardwareValue), 0);

    const auto lines = statusLines();
    for (const char* expected : { "Load all start ...", "Get versions.", "Load MACRO OK.", "Load Global data OK.",
                                  "Load MIDI CC OK.", "Load HARDWARE OK.", "Load CATEGORY OK!", "Start to load all patches:",
                                  "Load all patches OK.", "LOAD current patch.", "Load init patch OK.", "Change patch OK." })
        EXPECT_TRUE (lines.contains (expected)) << expected;
    EXPECT_FALSE (lines.contains ("Load all fail!"));
    EXPECT_FALSE (lines.contains ("Nelvor is busy! Try again later.")) << "nothing the load shows is sent back";
    EXPECT_TRUE (memoryIsSevenBit());
}

struct StepFault
{
    RequestKind kind;
    const char* name;
    const char* timeoutText;
};

const StepFault loadSteps[] = {
    { RequestKind::Macro, "Macro", "Load MACRO fail!" },
    { RequestKind::Global, "Global", "Load GLOBAL fail!" },
    { RequestKind::MidiCc, "MidiCc", "Load MIDI CC fail!" },
    { RequestKind::Hardware, "Hardware", "Load HARDWARE fail!" },
    { RequestKind::Category, "Category", "Load CATEGORY fail!" },
    { RequestKind::Patch, "Patch", "Load fail! retry..." },
};

enum class LoadFault
{
    Silent,
    BadChecksum,
    Refused
};

// Each row is a load of its own: a case of its own, so that the rows run in parallel.
class LoadFaultMatrix : public LoadAllTest,
                        public testing::WithParamInterface<std::tuple<StepFault, LoadFault>>
{
};

// Every step under every fault: the retries, the time-outs and the status lines,
// and no value >= 0x80 left in the patch memory.
TEST_P (LoadFaultMatrix, EveryStepUnderEveryFault)
{
    const auto& [step, fault] = GetParam();
    main->patchSelectorPanel->setControlsEnabled (true);

    if (fault == LoadFault::Silent)
        model.silentFor (step.kind);
    else if (fault == LoadFault::BadChecksum)
        model.corruptNext (step.kind, InstrumentModel::always);
    else
        model.refuseNext (step.kind, InstrumentModel::always);

    runLoadAll();
    const auto lines = statusLines();

    // Category replies carry no checksum the editor tests: a wrong one passes.
    if (step.kind == RequestKind::Category && fault == LoadFault::BadChecksum)
    {
        EXPECT_TRUE (lines.contains ("Load all patches OK."));
        EXPECT_FALSE (lines.contains ("Load all fail!"));
        return;
    }

    EXPECT_TRUE (lines.contains ("Load all fail!"));
    EXPECT_EQ (countOf (lines, step.timeoutText), MainContentComponent::loadRetries);
    EXPECT_EQ (main->loadAllActive, 0);
    EXPECT_TRUE (main->isTimerRunning (TimerWatchdog));
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 1000);
    EXPECT_TRUE (memoryIsSevenBit());

    // Only patches that never came leave the patch selector without a memory to show.
    EXPECT_EQ (main->patchSelectorPanel->bankCombo->isEnabled(), step.kind != RequestKind::Patch);

    // The watchdog then closes the ports and connects again from the start.
    main->fire (TimerWatchdog);
    EXPECT_EQ (main->connectionState, 0);
    EXPECT_TRUE (main->isTimerRunning (TimerConnect));
}

std::string nameOfLoadFault (const testing::TestParamInfo<LoadFaultMatrix::ParamType>& param)
{
    const char* const faults[] = { "Silent", "BadChecksum", "Refused" };
    return std::string (std::get<0> (param.param).name) + faults[(int) std::get<1> (param.param)];
}

INSTANTIATE_TEST_SUITE_P (LoadAll, LoadFaultMatrix,
                          testing::Combine (testing::ValuesIn (loadSteps),
                                            testing::Values (LoadFault::Silent, LoadFault::BadChecksum, LoadFault::Refused)),
                          nameOfLoadFault);

// A reply that comes after its step timed out arrives beside the answer to the
// retry; a lost one is answered by the retry alone. Either way every patch and
// every category lands in the place it names, once, and the load goes on in step;
// after the last patch the initial patch and the instrument's current one are
// still taken.
TEST_F (LoadAllTest, LateAndLostRepliesLandWhereTheyBelong)
{
    using Fault = void (InstrumentModel::*) (RequestKind, int);
    for (Fault fault : { &InstrumentModel::delayOn, &InstrumentModel::dropOn })
    {
        SCOPED_TRACE (fault == &InstrumentModel::delayOn ? "late" : "lost");
        startAfresh();
        (model.*fault) (RequestKind::Patch, 130);     // B003
        (model.*fault) (RequestKind::Patch, 511 + 1); // D128, after B003's repeated request
        (model.*fault) (RequestKind::Category, 1);    // "Pads"

        // Each of the three replies costs its step at most one wait and one
        // request again, and nothing else is asked again.
        EXPECT_LE (runLoadAll(), 3);

        const auto lines = statusLines();
        EXPECT_LE (countOf (lines, "Load CATEGORY fail!"), 1);
        EXPECT_LE (countOf (lines, "Load fail! retry..."), 2);
        EXPECT_EQ (countOf (lines, "Load CATEGORY OK!"), 1);
        EXPECT_EQ (countOf (lines, "Load all patches OK."), 1);
        EXPECT_EQ (countOf (lines, "Load init patch OK."), 1);
        EXPECT_EQ (countOf (lines, "Change patch OK."), 1);
        EXPECT_FALSE (lines.contains ("Load all fail!"));
        EXPECT_TRUE (askedAgainOnlyFor (RequestKind::Patch, { 130, 511 }));
        EXPECT_TRUE (askedAgainOnlyFor (RequestKind::Category, { 1 }));

        expectMemoryAsOnTheInstrument();
        expectCategoriesAsOnTheInstrument();
        EXPECT_EQ (main->patchSelectorPanel->filterCombo.getNumItems(), 2);
        EXPECT_EQ (main->currentBank, model.memory.currentBank);
        EXPECT_EQ (main->currentPatch, model.memory.currentPatch);
    }
}

// B003..B010 hold one and the same patch and the first answer for B003 is lost or
// unreadable. No copy of B003 comes, yet each neighbour's own answer repeats the
// patch stored last: however many there are, the load reads every slot and ends
// whole, asking again for B003 alone. The barrier that goes with the repeated
// request tells a lost answer from a late one, so that no neighbour's answer is
// taken for a copy; the later time-outs still have their retries.
TEST_F (LoadAllTest, OneLostOrCorruptReplyBeforeIdenticalNeighboursNeverFailsTheLoad)
{
    const int* b003 = model.memory.patch (1, 2);
    for (int p = 3; p < 10; ++p)
        std::copy (b003, b003 + InstrumentMemory::patchValues, model.memory.patch (1, p));

    using Fault = void (InstrumentModel::*) (RequestKind, int);
    const struct
    {
        const char* name;
        Fault fault;
        std::vector<int> lostLater; // patch requests never answered
        std::set<int> askedAgain;   // the slots whose answer did not come whole
    } cases[] = {
        { "lost", &InstrumentModel::dropOn, {}, { 130 } },
        { "corrupt", &InstrumentModel::corruptOn, {}, { 130 } },
        { "lost, then C001 and D001 lost", &InstrumentModel::dropOn, { 256 + 1, 384 + 1 + 1 }, { 130, 256, 384 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startAfresh();
        (model.*c.fault) (RequestKind::Patch, 130); // B003
        for (int request : c.lostLater)
            model.dropOn (RequestKind::Patch, request);

        runLoadAll();

        const auto lines = statusLines();
        EXPECT_FALSE (lines.contains ("Load all fail!"));
        EXPECT_EQ (countOf (lines, "Load all patches OK."), 1);
        EXPECT_EQ (countOf (lines, "Load init patch OK."), 1);
        EXPECT_EQ (countOf (lines, "Change patch OK."), 1);
        EXPECT_EQ (main->loadAllActive, 0);
        EXPECT_EQ (main->patchLoadActive, 0);
        EXPECT_TRUE (main->patchSelectorPanel->bankCombo->isEnabled());
        EXPECT_LE (countOf (lines, "Load fail! retry..."), (int) c.askedAgain.size());
        EXPECT_TRUE (askedAgainOnlyFor (RequestKind::Patch, c.askedAgain));
        expectMemoryAsOnTheInstrument();
    }
}

// A load fails while a copy of A001 is still due: A001's first answer was lost and
// A002 is never answered. The instrument may still send that copy and the
// answers to A002's six requests after the reconnect, so they stay owed. The
// next load begins with a barrier: its reply shows them lost before any patch
// reply comes, so that load needs no time-out, and ends whole, every patch in its
// own slot. (A002 is the same patch as A001, so no copy can be told by its values.)
TEST_F (LoadAllTest, ALoadAfterAFailedOneStillOwesItsReplies)
{
    const int* a001 = model.memory.patch (0, 0);
    std::copy (a001, a001 + InstrumentMemory::patchValues, model.memory.patch (0, 1));

    model.dropOn (RequestKind::Patch, 0);
    for (int request = 2; request < 10; ++request)
        model.dropOn (RequestKind::Patch, request);
    runLoadAll();
    ASSERT_TRUE (statusLines().contains ("Load all fail!"));
    ASSERT_EQ (main->patchMemory.slot (0, 0)[178], a001[178]);

    model.clearFaults();
    model.clearRequestLog();
    main->midiLog->clearLog();
    ASSERT_TRUE (main->isTimerRunning (TimerWatchdog));
    main->fire (TimerWatchdog);
    EXPECT_EQ (runLoadAll(), 0) << "no wait runs out";

    const auto lines = statusLines();
    EXPECT_EQ (countOf (lines, "Load fail! retry..."), 0);
    EXPECT_FALSE (lines.contains ("Load all fail!"));
    EXPECT_EQ (countOf (lines, "Load all patches OK."), 1);
    EXPECT_EQ (model.requestCount (RequestKind::Patch), 512) << "each patch asked for once";
    expectMemoryAsOnTheInstrument();
}

// A bank load gives up on A009: its request and the five repeats wait unanswered.
// When those six replies come late, they come before anything asked later: the
// next load drops them, and every patch goes to its own slot. When they were lost,
// the barrier the next load begins with shows it before that load's own replies
// come: either way no wait runs out.
TEST_F (LoadAllTest, TheRepliesOfABankLoadThatGaveUpLandInNoSlotOfTheNextLoad)
{
    const struct
    {
        const char* name;
        bool lost;
        bool nextIsAConnection;
    } cases[] = {
        { "late, then a bank load", false, false },
        { "late, then a connection's load", false, true },
        { "lost, then a bank load", true, false },
        { "lost, then a connection's load", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startAfresh();
        ASSERT_EQ (runLoadAll(), 0);
        model.clearRequestLog();

        if (c.lost)
            for (int request = 8; request < 8 + 6; ++request) // A009's and its repeats
                model.dropOn (RequestKind::Patch, request);
        main->patchSelectorPanel->setCurrentPatch (0, 0);
        main->transferScope = TransferScopeBank;
        main->loadPatchesFromDevice();
        ASSERT_TRUE (exchangeUntil ([this] { return main->loadPatch == 8; }));
        for (int wait = 0; wait <= MainContentComponent::loadRetries; ++wait)
            main->fire (TimerPatches); // nothing handed over: A009 goes unanswered
        ASSERT_TRUE (statusLines().contains ("Load bank patches fail!"));
        ASSERT_EQ (main->patchLoadActive, 0);

        // The instrument's bank A changes, so that each slot shows what it got.
        for (int p = 0; p < 128; ++p)
            model.memory.patch (0, p)[100] = (model.memory.patch (0, p)[100] + 1) & 0x7F;
        main->midiLog->clearLog();
        int waits = 0;
        if (c.nextIsAConnection)
        {
            main->fire (TimerWatchdog);
            waits = runLoadAll();
            EXPECT_TRUE (statusLines().contains ("Load all patches OK."));
        }
        else
        {
            main->loadPatchesFromDevice();
            waits = runFiring ({ TimerPatches });
            EXPECT_TRUE (statusLines().contains ("Load bank patches OK."));
        }
        EXPECT_EQ (waits, 0);
        expectMemoryAsOnTheInstrument();
    }
}

// An instrument that answers nothing leaves every barrier owed. A time-out then
// sends one barrier, not one for each owed: those of the last time-out are owed
// too, and an editor that sent one for each would send twice as many at every
// time-out, tens of thousands by the third load, and hang on a slow port.
// When the instrument answers again, the watchdog's connection (armed by the
// failed load) reads it whole, and no wait runs out.
TEST_F (LoadAllTest, AnInstrumentThatAnswersNothingIsNeverFloodedWithBarriers)
{
    ASSERT_EQ (runLoadAll(), 0);
    model.silentFor (RequestKind::Patch);
    model.silentFor (RequestKind::DeviceId);
    main->patchSelectorPanel->setCurrentPatch (0, 0);
    main->transferScope = TransferScopeBank;

    int mostAtOnce = 0;
    for (int load = 0; load < 3; ++load)
    {
        int before = model.requestCount (RequestKind::DeviceId);
        main->loadPatchesFromDevice();
        exchange();
        for (int wait = 0; wait <= MainContentComponent::loadRetries; ++wait)
        {
            mostAtOnce = std::max (mostAtOnce, model.requestCount (RequestKind::DeviceId) - before);
            before = model.requestCount (RequestKind::DeviceId);
            main->fire (TimerPatches);
            exchange();
        }
        ASSERT_EQ (main->patchLoadActive, 0);
    }
    EXPECT_EQ (mostAtOnce, 1);

    // The instrument answers again, its bank A changed so that each slot shows
    // what it got.
    model.clearFaults();
    for (int p = 0; p < 128; ++p)
        model.memory.patch (0, p)[100] = (model.memory.patch (0, p)[100] + 1) & 0x7F;
    main->midiLog->clearLog();
    main->fire (TimerWatchdog);
    const int waits = runLoadAll();
    EXPECT_TRUE (statusLines().contains ("Load all patches OK."));
    EXPECT_EQ (waits, 0);
    expectMemoryAsOnTheInstrument();
}

// A patch reply carries no slot of its own: during a load it belongs to the slot
// asked for, whatever its values 2 and 3 say.
TEST_F (LoadAllTest, APatchReplyGoesToTheAwaitedSlotWhateverSlotItsValuesName)
{
    model.memory.patch (0, 9)[2] = 2; // A010 calls itself C050
    model.memory.patch (0, 9)[3] = 49;
    model.memory.patch (1, 2)[3] = 5; // B003 calls itself B006

    EXPECT_EQ (runLoadAll(), 0);
    expectMemoryAsOnTheInstrument();
    EXPECT_EQ (model.requestCount (RequestKind::Patch), 512);
    EXPECT_FALSE (statusLines().contains ("Load all fail!"));

    // The same for "Load from Nelvor" of one patch and of a bank, A010 chosen.
    main->patchSelectorPanel->setCurrentPatch (0, 9);
    auto* const bankA = main->patchMemory.slot (0, 0);
    for (int scope : { TransferScopePatch, TransferScopeBank })
    {
        SCOPED_TRACE (scope);
        std::fill (bankA, bankA + 128 * 188, 0);
        model.clearRequestLog();
        main->transferScope = scope;
        main->loadPatchesFromDevice();
        exchange();

        EXPECT_EQ (main->patchLoadActive, 0);
        EXPECT_EQ (model.requestCount (RequestKind::Patch), scope == TransferScopeBank ? 128 : 1);
        EXPECT_TRUE (std::equal (bankA + 9 * 188, bankA + 10 * 188, model.memory.patch (0, 9)));
    }
    expectMemoryAsOnTheInstrument();
}

TEST_F (LoadAllTest, ACategoryReplyForAnotherCategoryThanTheAwaitedOneChangesNothing)
{
    const auto bass = model.respond (frame ({ 0x03, 0x15, 0, 0x18 })).front();

    main->fire (TimerConnect);
    main->stopTimer (TimerLoadAllStart);
    exchange();

    // The category manager's load has read category 0 and awaits category 1,
    // which never comes; category 0 comes again, then once more after the load
    // has given up.
    model.dropOn (RequestKind::Category, 1);
    post (MsgRequestCategories);
    exchange();
    ASSERT_NE (main->categoryLoadActive, 0);
    ASSERT_EQ (main->categoryLoadIndex, 1);
    model.silentFor (RequestKind::Category);
    for (const bool loading : { true, false })
    {
        SCOPED_TRACE (loading ? "while the load awaits category 1" : "after the load");
        if (! loading)
        {
            runFiring ({ TimerCategory });
            ASSERT_EQ (main->categoryLoadActive, 0);
        }
        const auto sent = instrument.getSentCount();
        const int categories = main->categoryManager->getCategoryCount();
        const int awaited = main->categoryLoadIndex;
        instrument.send (bass);
        exchange();
        EXPECT_EQ (main->categoryManager->getCategoryCount(), categories);
        EXPECT_EQ (main->categoryLoadIndex, awaited);
        EXPECT_FALSE (statusLines().contains ("Load CATEGORY OK!"));
        EXPECT_EQ (instrument.getSentCount(), sent);
    }
}

// The first answer for a bank's last patch comes late, after its wait: it is
// stored, and the answer to the repeated request comes when the load has ended
// and the user has gone on with another patch. It is a copy of what was just
// stored, not a patch chosen on the instrument: the user's patch and edits stay. When that answer is lost instead,
// the barrier sent with the repeated request shows it lost, and no copy is owed:
// every patch chosen on the instrument is taken, the bank's last patch among them.
TEST_F (LoadAllTest, ALateCopyAfterABankLoadLeavesTheUsersPatchAlone)
{
    EXPECT_EQ (runLoadAll(), 0);

    // The instrument's panel chooses a patch: the instrument sends it unasked.
    const auto chosenOnTheInstrument = [this] (int bank, int patch) {
        model.memory.currentBank = bank;
        model.memory.currentPatch = patch;
        instrument.send (model.respond (frame ({ 0x01, 0x00, 0x01, 0x00 })).front());
        exchange();
    };

    for (const bool copyLost : { false, true })
    {
        SCOPED_TRACE (copyLost ? "the first answer lost" : "the first answer late");
        ASSERT_EQ (main->patchSelectorPanel->getSelectedBank(), 2);
        auto* const bankC = main->patchMemory.slot (2, 0);
        std::fill (bankC, bankC + 128 * 188, 0);
        model.clearRequestLog();
        main->midiLog->clearLog();

        if (copyLost)
        {
            model.dropOn (RequestKind::Patch, 127); // C128's first answer
        }
        else
        {
            model.delayOn (RequestKind::Patch, 127); // C128's first answer, after its wait
            model.delayOn (RequestKind::Patch, 128); // and the repeat's, after the user's next step
        }
        main->transferScope = TransferScopeBank;
        main->loadPatchesFromDevice();
        exchange();

        ASSERT_TRUE (main->isTimerRunning (TimerPatches));
        main->fire (TimerPatches);
        exchange();

        EXPECT_EQ (main->patchLoadActive, 0);
        EXPECT_EQ (model.requestCount (RequestKind::Patch), 129);
        EXPECT_TRUE (statusLines().contains ("Load bank patches OK."));
        expectMemoryAsOnTheInstrument();

        // The user goes on with another patch.
        main->patchSelectorPanel->setCurrentPatch (0, 4);
        post (MsgSelectPatch, 0, 4);
        post (MsgSetPatchParam, 4, 77, 0);

        if (! copyLost)
        {
            // The answer to C128's repeated request arrives.
            exchange();
            EXPECT_EQ (countOf (statusLines(), "Change patch OK."), 0);

            EXPECT_EQ (main->currentBank, 0);
            EXPECT_EQ (main->currentPatch, 4);
            EXPECT_EQ (main->editBuffer[4], 77);
            EXPECT_TRUE (main->editBufferModified);
            EXPECT_EQ (main->patchSelectorPanel->getSelectedBank(), 0);
            EXPECT_EQ (main->patchSelectorPanel->getSelectedPatch(), 4);
            EXPECT_TRUE (main->patchSelectorPanel->isModified());
        }
        else
        {
            // B002 chosen on the instrument: no copy of C128 is owed.
            chosenOnTheInstrument (1, 1);
            EXPECT_EQ (countOf (statusLines(), "Change patch OK."), 1);
            EXPECT_EQ (main->currentBank, 1);
            EXPECT_EQ (main->currentPatch, 1);
        }

        // Only the one copy due is dropped: C128 chosen on the instrument later is taken.
        chosenOnTheInstrument (2, 127);
        EXPECT_EQ (countOf (statusLines(), "Change patch OK."), copyLost ? 2 : 1);
        EXPECT_EQ (main->currentBank, 2);
        EXPECT_EQ (main->currentPatch, 127);
    }
}

// Everything at once: a patch that names another slot, the instrument's panel
// choosing C006 after the 11th patch, and late copies: of that odd patch, of the
// very last patch and, run by run, of each step before the patches. The load reads
// every slot and every category, asks for no later step twice, and ends on the
// patch the instrument has chosen.
TEST_F (LoadAllTest, AWholeLoadTakesOddPatchesPanelChangesAndLateCopiesInItsStride)
{
    const struct
    {
        RequestKind kind;
        int skip;
        const char* timeoutText;
    } lateSteps[] = {
        { RequestKind::Versions, 0, "Load version fail! Retry..." },
        { RequestKind::Macro, 0, "Load MACRO fail!" },
        { RequestKind::Global, 0, "Load GLOBAL fail!" },
        { RequestKind::MidiCc, 0, "Load MIDI CC fail!" },
        { RequestKind::Hardware, 3, "Load HARDWARE fail!" },
        { RequestKind::Hardware, 5, "Load HARDWARE fail!" }, // the last curve and the settings after it
        { RequestKind::Category, 1, "Load CATEGORY fail!" },
    };

    model.memory.patch (1, 2)[2] = 3; // B003 calls itself D101
    model.memory.patch (1, 2)[3] = 100;

    const auto prepare = [this] {
        startAfresh();
        model.memory.currentBank = 0;
        model.memory.currentPatch = 30;
        model.delayOn (RequestKind::Patch, 130);     // B003
        model.delayOn (RequestKind::Patch, 511 + 1); // D128, after B003's repeated request
        model.changeProgramOn (RequestKind::Patch, 10, 2, 5);
    };

    // What the same load asks for when no step's reply comes late.
    prepare();
    runLoadAll();
    const auto askedWithNothingLate = requestCounts();

    for (const auto& late : lateSteps)
    {
        SCOPED_TRACE (juce::String (late.timeoutText) + " " + juce::String (late.skip));
        prepare();
        model.delayOn (late.kind, late.skip);
        if (late.kind == RequestKind::Versions)
            model.delayOn (RequestKind::DeviceId, 0); // sent right after the versions, answered after them

        runLoadAll();

        // Only the late step was asked for once more: its late reply started no
        // second chain of requests for the steps after it.
        const auto asked = requestCounts();
        auto expected = askedWithNothingLate;
        ++expected[late.kind];
        if (late.kind == RequestKind::Versions)
            ++expected[RequestKind::DeviceId]; // asked for again beside the versions
        EXPECT_EQ (asked, expected);

        const auto lines = statusLines();
        EXPECT_FALSE (lines.contains ("Load all fail!"));
        EXPECT_EQ (countOf (lines, late.timeoutText), 1);
        EXPECT_EQ (countOf (lines, "Load fail! retry..."), 2);
        EXPECT_EQ (countOf (lines, "Load all patches OK."), 1);
        EXPECT_EQ (countOf (lines, "Load init patch OK."), 1);
        EXPECT_EQ (countOf (lines, "Change patch OK."), 1);
        EXPECT_EQ (main->loadAllActive, 0);
        EXPECT_EQ (main->patchLoadActive, 0);
        expectMemoryAsOnTheInstrument();
        expectCategoriesAsOnTheInstrument();

        EXPECT_EQ (main->currentBank, 2);
        EXPECT_EQ (main->currentPatch, 5);
        EXPECT_FALSE (main->editBufferModified);
        EXPECT_EQ (main->patchSelectorPanel->getSelectedBank(), 2);
        EXPECT_EQ (main->patchSelectorPanel->getSelectedPatch(), 5);
        for (int i = 0; i < 178; ++i)
            ASSERT_EQ (main->editBuffer[i], model.memory.patch (2, 5)[i]) << i;
    }
}

TEST_F (LoadAllTest, ASilentVersionsStepIsSkippedAfterItsRetries)
{
    model.silentFor (RequestKind::Versions);
    runLoadAll();

    const auto lines = statusLines();
    EXPECT_EQ (countOf (lines, "Load version fail! Retry..."), MainContentComponent::loadRetries);
    EXPECT_TRUE (lines.contains ("Load version fail! Ignore"));
    EXPECT_TRUE (lines.contains ("Load all patches OK."));
    EXPECT_FALSE (lines.contains ("Load all fail!"));
}

TEST_F (LoadAllTest, OneBadPatchIsAskedForAgainAndTheLoadCompletes)
{
    model.corruptNext (RequestKind::Patch, 2);
    runLoadAll();
    EXPECT_TRUE (statusLines().contains ("Load all patches OK."));
    EXPECT_EQ (model.requestCount (RequestKind::Patch), 514);
    for (size_t i = 0; i < main->patchMemory.size(); ++i)
        ASSERT_EQ (main->patchMemory[i], model.memory.patches[i] & 0x7F) << i;
}

TEST_F (LoadAllTest, AnInstrumentThatVanishesMidwayIsReconnectedByTheWatchdog)
{
    model.vanishOn (RequestKind::Patch, 100);
    runLoadAll();
    EXPECT_TRUE (statusLines().contains ("Load all fail!"));
    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    EXPECT_NE (main->connectionState, ConnectionConnected);
    EXPECT_TRUE (memoryIsSevenBit());
}

// A page's load of its own, never answered, is asked for again under its step's
// time-out five times and then ends: the editor is free for the next transfer, and
// the connection stays, as only a failed load-all means the instrument is gone.
TEST_F (LoadAllTest, AnUnansweredPageLoadRetriesThenEndsAndLeavesTheConnection)
{
    const struct
    {
        const char* name;
        int message;
        RequestKind kind;
        const char* timeoutText;
    } loads[] = {
        { "the GLOBAL page's GLOBAL", MsgRequestGlobal, RequestKind::Global, "Load GLOBAL fail!" },
        { "the GLOBAL page's MIDI CC", MsgRequestGlobal, RequestKind::MidiCc, "Load MIDI CC fail!" },
        { "the MACRO page's", MsgRequestMacro, RequestKind::Macro, "Load MACRO fail!" },
        { "the EXPERT MODE page's", MsgRequestHardware, RequestKind::Hardware, "Load HARDWARE fail!" },
        { "the category manager's", MsgRequestCategories, RequestKind::Category, "Load CATEGORY fail!" },
    };

    for (const auto& load : loads)
    {
        SCOPED_TRACE (load.name);
        startAfresh();
        main->fire (TimerConnect);
        main->stopTimer (TimerLoadAllStart);
        exchange();
        model.silentFor (load.kind);
        model.clearRequestLog();
        main->midiLog->clearLog();

        post (load.message);
        runFiring ({ TimerMacro, TimerGlobal, TimerMidiCc, TimerHardware, TimerCategory });

        EXPECT_EQ (model.requestCount (load.kind), 1 + MainContentComponent::loadRetries);
        EXPECT_EQ (countOf (statusLines(), load.timeoutText), MainContentComponent::loadRetries);
        EXPECT_FALSE (main->transferRunning());
        EXPECT_FALSE (statusLines().contains ("Load all fail!"));
        EXPECT_FALSE (main->isTimerRunning (TimerWatchdog) && main->getTimerInterval (TimerWatchdog) == 1000);
        EXPECT_EQ (main->connectionState, ConnectionConnected);

        // The same load asked for again is sent, not refused.
        post (load.message);
        EXPECT_EQ (model.requestCount (load.kind), 1 + MainContentComponent::loadRetries + 1);
        EXPECT_FALSE (statusLines().contains ("Nelvor is busy! Try again later."));
    }
}

TEST_F (LoadAllTest, OfflineTheFactoryPatchesComeOnTheFirstAttemptOnly)
{
    instrument.setPorts ({}, {});
    main.reset();
    drainMessages();
    build();

    main->fire (TimerConnect);
    drainMessages();
    ASSERT_EQ (main->patchMemory.size(), (size_t) 96256);
    const auto& factory = getFactoryPatchTable();
    for (size_t i = 0; i < factory.size(); ++i)
        ASSERT_EQ (main->patchMemory[i], factory[i] & 0x7F) << i;
    EXPECT_EQ (main->patchSelectorPanel->getPatchName (0, 0).trimEnd(), getFactoryPatchName (0, 0));
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 3000);

    // The next attempt, four seconds later, leaves the memory alone.
    main->patchMemory[5] = 1;
    main->fire (TimerWatchdog);
    EXPECT_EQ (main->getTimerInterval (TimerConnect), 1000);
    main->fire (TimerConnect);
    drainMessages();
    EXPECT_EQ (main->patchMemory[5], 1);
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 3000);
}

// A load-all that starts while the category manager is open (here the reconnect
// after the watchdog) sends the manager's edits first, and starts reading only once
// that dump has ended: whether the instrument acknowledges it at once or late, the
// edit is on the instrument and in the manager after the load.
TEST_F (LoadAllTest, TheCategoryManagersEditsSurviveALoadThatStartsUnderIt)
{
    const std::vector<int> pads { 0x001, 0x302, 0x27F };

    for (const bool lateAcknowledgement : { false, true })
    {
        SCOPED_TRACE (lateAcknowledgement ? "acknowledged late" : "acknowledged at once");
        model.memory.categories[1] = { "Pads", pads };
        startAfresh();
        EXPECT_EQ (runLoadAll(), 0);

        auto& manager = *main->categoryManager;
        post (MsgToggleCategoryManager);
        ASSERT_TRUE (manager.isVisible());
        manager.selectCategory (1);
        // B006 dropped into the list while its first row is scrolled out of view: the
        // list holds it, the category not yet.
        manager.categoryData.appendItem (0x105);

        instrument.clearSent();
        model.clearRequestLog();
        main->midiLog->clearLog();
        if (lateAcknowledgement)
            model.silentFor (RequestKind::CategoryDump, 1);

        main->fire (TimerWatchdog);
        main->fire (TimerConnect);
        main->fire (TimerLoadAllStart);
        EXPECT_FALSE (manager.isVisible());
        exchange();

        if (lateAcknowledgement)
        {
            // Nothing is read while the edits are on their way; the load waits.
            EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));
            main->fire (TimerLoadAllStart);
            exchange();
            EXPECT_EQ (main->loadAllActive, 0);
            EXPECT_EQ (model.requestCount (RequestKind::Versions), 0);

            Bytes dump;
            for (const auto& m : instrument.getSent())
                if (InstrumentModel::classify (m) == RequestKind::CategoryDump)
                    dump = m;
            ASSERT_FALSE (dump.empty());
            for (const auto& reply : model.respond (dump))
                instrument.send (reply);
        }

        EXPECT_EQ (finishLoadAll(), 1); // the start, held for the dump

        int dumpsSent = 0;
        for (const auto& m : instrument.getSent())
            dumpsSent += InstrumentModel::classify (m) == RequestKind::CategoryDump ? 1 : 0;
        EXPECT_EQ (dumpsSent, 1);

        const std::vector<int> edited { 0x001, 0x302, 0x27F, 0x105 };
        EXPECT_EQ (model.memory.categories[1].refs, edited);
        expectCategoriesAsOnTheInstrument();

        // Every category was asked for after the dump had been taken.
        const auto& log = model.requestLog();
        const auto dumped = std::find (log.begin(), log.end(), RequestKind::CategoryDump);
        const auto firstAsked = std::find (log.begin(), log.end(), RequestKind::Category);
        EXPECT_LT (dumped - log.begin(), firstAsked - log.begin());
        EXPECT_EQ (model.requestCount (RequestKind::Category), 3);

        const auto lines = statusLines();
        EXPECT_EQ (countOf (lines, "Dump CATEGORY OK."), 1);
        EXPECT_FALSE (lines.contains ("Load CATEGORY fail!"));
        EXPECT_EQ (countOf (lines, "Load all patches OK."), 1);
        EXPECT_FALSE (lines.contains ("Load all fail!"));
    }
}

// An instrument that never acknowledges the manager's dump holds the load only
// until the dump has given up, which it says; the load then reads the categories
// the instrument holds, but for the one the user changed: that is kept, as the
// user saved it, for the next connection.
TEST_F (LoadAllTest, AnUnansweredCategoryDumpHoldsTheLoadOnlyUntilItGivesUp)
{
    EXPECT_EQ (runLoadAll(), 0);
    auto& manager = *main->categoryManager;
    post (MsgToggleCategoryManager);
    manager.selectCategory (1);
    manager.categoryData.appendItem (0x105);
    post (MsgRefreshCategoryLists);

    model.silentFor (RequestKind::CategoryDump);
    model.clearRequestLog();
    main->midiLog->clearLog();
    main->fire (TimerWatchdog);

    startLoadAll();
    runFiring ({ TimerCategoryDump, TimerLoadAllStart });
    EXPECT_EQ (model.requestCount (RequestKind::CategoryDump), 4);
    EXPECT_EQ (countOf (statusLines(), "Dump CATEGORY retry."), 3);
    EXPECT_EQ (countOf (statusLines(), "Dump CATEGORY fail."), 4);
    EXPECT_FALSE (statusLines().contains ("Dump CATEGORY OK."));

    EXPECT_EQ (finishLoadAll(), 0);
    EXPECT_EQ (model.requestCount (RequestKind::Category), 3);
    EXPECT_EQ (countOf (statusLines(), "Load all patches OK."), 1);
    EXPECT_EQ (countOf (statusLines(), "Kept for the next connection: 1 category."), 1) << "said once, by the load";
    EXPECT_FALSE (statusLines().contains ("Load all fail!"));
    const int* refs = manager.getCategoryRefs (1);
    const auto& onTheInstrument = model.memory.categories[1].refs;
    EXPECT_TRUE (std::equal (onTheInstrument.begin(), onTheInstrument.end(), refs));
    EXPECT_EQ (refs[onTheInstrument.size()], 0x105) << "the user's change, kept";
    EXPECT_EQ (main->loadAllActive, 0);
}

// Whatever would start beside a load-all, while it reads the patches, is refused
// with one status line: the load goes on in its own stride, the editor ends with
// the instrument's memory, the instrument keeps it, and nothing says "OK" for a
// transfer that did not run.
TEST_F (LoadAllTest, WhatWouldStartBesideALoadAllIsRefusedAndBothEndWhole)
{
    patchfiles::ScratchDirectory scratch;
    const auto allFile = scratch.write (patchfiles::records (512, 0, 30), "all.syx");
    const auto exportFile = scratch.dir.getChildFile ("export.syx");

    const auto loadFile = [&] (int scope) {
        main->transferDialog->setMode (TransferModeLoadFile);
        dialogs.filesToOpen.push_back (allFile);
        post (MsgOpenPatchFile);
        ASSERT_EQ (main->transferDialog->getFileContents(), PatchFileAll);
        post (MsgTransferExecute, TransferModeLoadFile, scope, 0);
    };

    struct Road
    {
        const char* name;
        std::function<void()> start;
    };
    const Road roads[] = {
        { "a patch file to Nelvor and the editor", [&] { loadFile (1); } },
        { "a patch file to the editor only", [&] { loadFile (2); } },
        { "the GLOBAL page's load", [&] { post (MsgRequestGlobal); } },
        { "the MACRO page's load", [&] { post (MsgRequestMacro); } },
        { "the EXPERT MODE page's load", [&] { post (MsgRequestHardware); } },
        { "the category manager's load", [&] { post (MsgRequestCategories); } },
        { "an export of all patches", [&] {
             dialogs.filesToSave.push_back (exportFile);
             post (MsgTransferExecute, TransferModeExport, 0, 0);
             dialogs.filesToSave.clear();
         } },
        { "all patches saved to Nelvor", [&] { post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeAll, 0); } },
        { "the loaded patch loaded from Nelvor", [&] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0); } },
        { "a patch saved to Nelvor and the editor", [&] { post (MsgTransferExecute, TransferModeSavePatch, 1, 0x105); } },
        { "the init patch saved", [&] { post (MsgSaveInitPatch); } },
        { "the categories saved", [&] { post (MsgDumpAllCategories); } },
        { "the GLOBAL page saved", [&] {
             post (MsgDumpMidiCc);
             post (MsgDumpGlobal);
         } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        exportFile.deleteFile();
        const auto before = model.memory;
        model.dropOn (RequestKind::Patch, 145); // the load waits for its 146th patch

        startLoadAll();
        exchange();
        ASSERT_NE (main->patchLoadActive, 0);
        ASSERT_EQ (model.requestCount (RequestKind::Patch), 146);
        road.start();
        finishLoadAll();

        const auto lines = statusLines();
        EXPECT_TRUE (lines.contains ("Nelvor is busy! Try again later."));
        for (const char* once : { "Load MACRO OK.", "Load Global data OK.", "Load MIDI CC OK.", "Load HARDWARE OK.",
                                  "Load CATEGORY OK!", "Load all patches OK.", "Load init patch OK.", "Change patch OK." })
            EXPECT_EQ (countOf (lines, once), 1) << once;
        for (const auto& line : lines)
            EXPECT_FALSE (line.startsWith ("Dump ") || line.startsWith ("Save init patch") || line.startsWith ("Export ")
                          || line.startsWith ("Load patch") || line.startsWith ("Load " + allFile.getFullPathName()))
                << line;
        EXPECT_FALSE (exportFile.exists());

        EXPECT_EQ (model.requestCount (RequestKind::Patch), 512 + 1);
        expectMemoryAsOnTheInstrument();
        expectCategoriesAsOnTheInstrument();
        EXPECT_EQ (model.memory.patches, before.patches);
        EXPECT_EQ (model.memory.initPatch, before.initPatch);
        EXPECT_EQ (model.memory.global, before.global);
        EXPECT_EQ (model.memory.midiCc, before.midiCc);
        for (size_t n = 0; n < 32; ++n)
        {
            EXPECT_EQ (model.memory.categories[n].name, before.categories[n].name) << n;
            EXPECT_EQ (model.memory.categories[n].refs, before.categories[n].refs) << n;
        }
    }
}

// The load of a connection ends by asking for the initial patch and the patch
// chosen on the instrument. A load that would start before both replies are in
// would take them for its own: it is refused, each reply lands where it belongs,
// and a reply that never comes, one or both, is given up with a line at its
// time-out, which frees the editor for the same load. A connection made in
// between ends the wait at once, and the time-out then has nothing to give up;
// the replies it cut stay owed, and the next load's barrier shows them lost
// before that load's own replies come, so it needs no time-out either.
TEST_F (LoadAllTest, TheInitialAndCurrentPatchEndTheLoadBeforeAnotherStarts)
{
    model.memory.currentBank = 1;
    model.memory.currentPatch = 9;

    struct Road
    {
        const char* name;
        int scope;
        const char* okText;
    };
    const Road roads[] = {
        { "a bank loaded from Nelvor", TransferScopeBank, "Load bank patches OK." },
        { "a patch loaded from Nelvor", TransferScopePatch, "Load patch OK." },
    };

    const auto initialPatchComes = [this] {
        instrument.send (model.respond (frame ({ 0x01, 0x01, 0x04, 0x00 })).front());
        exchange();
        EXPECT_TRUE (std::equal (model.memory.initPatch.begin(), model.memory.initPatch.end(), std::begin (main->initPatch)));
    };
    const auto currentPatchComes = [this] {
        instrument.send (model.respond (frame ({ 0x01, 0x00, 0x01, 0x00 })).front());
        exchange();
        EXPECT_EQ (main->currentBank, 1);
        EXPECT_EQ (main->currentPatch, 9);
    };
    const auto timeOut = [this] {
        ASSERT_TRUE (main->isTimerRunning (TimerPatches)) << "a reply is still awaited";
        main->fire (TimerPatches);
    };
    const auto connection = [this] {
        connect();
        main->stopTimer (TimerLoadAllStart);
        EXPECT_FALSE (main->transferRunning());
        main->fire (TimerPatches); // still due: it has nothing left to give up
    };

    struct Ending
    {
        const char* name;
        std::vector<std::function<void()>> events;
        juce::StringArray lines; // after the refusal's
    };
    const Ending endings[] = {
        { "the replies late", { initialPatchComes, currentPatchComes }, { "Load init patch OK.", "Change patch OK." } },
        { "the replies lost", { timeOut }, { "Load init patch fail!", "Load current patch fail!" } },
        { "the initial patch's reply lost", { currentPatchComes, timeOut }, { "Change patch OK.", "Load init patch fail!" } },
        { "the current patch's reply lost", { initialPatchComes, timeOut }, { "Load init patch OK.", "Load current patch fail!" } },
        // The two replies, lost here, may as well be late: they stay owed.
        { "a connection before the replies", { connection }, { "Load all start ..." } },
    };

    for (const auto& road : roads)
    {
        for (const auto& ending : endings)
        {
            SCOPED_TRACE (juce::String (road.name) + ", " + ending.name);
            startAfresh();
            model.silentFor (RequestKind::InitPatch, 1);
            model.silentFor (RequestKind::CurrentPatch, 1);
            startLoadAll();
            exchange();
            ASSERT_EQ (model.requestCount (RequestKind::CurrentPatch), 1);
            ASSERT_TRUE (main->isTimerRunning (TimerPatches));
            main->midiLog->clearLog();

            post (MsgTransferExecute, TransferModeLoadDevice, road.scope, 0);
            for (const auto& event : ending.events)
                event();

            auto expectedLines = ending.lines;
            expectedLines.insert (0, "Nelvor is busy! Try again later.");
            EXPECT_EQ (statusLines(), expectedLines);
            EXPECT_EQ (model.requestCount (RequestKind::Patch), 512);
            expectMemoryAsOnTheInstrument();
            EXPECT_FALSE (main->transferRunning());
            EXPECT_FALSE (main->isTimerRunning (TimerPatches));

            // The editor is free: the same load runs now.
            main->midiLog->clearLog();
            post (MsgTransferExecute, TransferModeLoadDevice, road.scope, 0);
            EXPECT_EQ (runFiring ({ TimerPatches }), 0);
            EXPECT_EQ (statusLines(), juce::StringArray (road.okText));
            expectMemoryAsOnTheInstrument();
        }
    }
}

// The instrument refuses one or both of the requests that end the load: each
// refusal ends the wait for its own request at once, with its line. The current
// patch's reply still lands after a refused initial patch, and the editor is free
// without waiting for their time-out.
TEST_F (LoadAllTest, ARefusalEndsTheWaitForItsOwnRequestAtTheLoadsEnd)
{
    model.memory.currentBank = 1;
    model.memory.currentPatch = 7; // B008

    const struct
    {
        const char* name;
        std::vector<RequestKind> refused;
        juce::StringArray lines; // after "LOAD current patch."
        bool currentShown;
    } roads[] = {
        { "the initial patch refused", { RequestKind::InitPatch }, { "Load init patch fail!", "Change patch OK." }, true },
        { "both refused", { RequestKind::InitPatch, RequestKind::CurrentPatch }, { "Load init patch fail!", "Load current patch fail!" }, false },
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        for (auto kind : road.refused)
            model.refuseNext (kind);
        startLoadAll();
        exchange();

        auto lines = statusLines();
        lines.removeRange (0, lines.indexOf ("LOAD current patch.") + 1);
        EXPECT_EQ (lines, road.lines);
        EXPECT_FALSE (main->transferRunning());
        EXPECT_FALSE (main->isTimerRunning (TimerPatches));
        EXPECT_EQ (main->currentBank == 1 && main->currentPatch == 7, road.currentShown);
    }
}
