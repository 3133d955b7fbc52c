// What runs with the instrument: whether a transfer runs, the refusals beside one,
// and the ends of them all.

#include "app/MainContentComponent.h"

#include "device/SysexCodes.h"
#include "device/SysexMessage.h"
#include "widgets/MidiEventLog.h"

#include <algorithm>

namespace
{
const char* const notConnectedText = "Nelvor is not connected!";
} // namespace

using Transfer = MainContentComponent::Transfer;

Transfer Transfer::awaiting (Kind kind, Wait wait, int MainContentState::*owner, const char* name)
{
    Transfer t { kind, wait };
    t.owner = owner;
    t.name = name;
    return t;
}

Transfer Transfer::flagged (Kind kind, Wait wait, bool MainContentState::*flag, const char* name)
{
    Transfer t { kind, wait };
    t.flag = flag;
    t.name = name;
    return t;
}

Transfer& Transfer::step (const char* retry, void (Main::*request)(), int stepBlock)
{
    retryText = retry;
    askAgain = request;
    block = stepBlock;
    return *this;
}

Transfer& Transfer::namedBy (juce::StringArray (*named) (const Main&))
{
    names = named;
    return *this;
}

Transfer& Transfer::clearing (void (*cleared) (Main&))
{
    clear = cleared;
    return *this;
}

Transfer& Transfer::sayingIncomplete (void (*incomplete) (Main&))
{
    logIncomplete = incomplete;
    return *this;
}

bool Transfer::runs (const Main& main) const
{
    if (owner != nullptr)
        return main.*owner != 0;
    if (flag != nullptr)
        return main.*flag;
    return running (main);
}

const std::vector<Transfer>& MainContentComponent::transfers()
{
    using M = MainContentComponent;
    using K = Transfer::Kind;
    using W = Wait;
    constexpr auto counted = W::Counts::yes;
    // A step's time-out asks again for what its timer names; the patch loads and
    // the two requests that end the load-all share one wait.
    constexpr W::Handler stepTimedOut = [] (M& m, int timer) { m.onStepTimer (timer); };
    const W patches { TimerPatches, W::calls<&M::onPatchesTimer>, counted };

    // What the load-all awaits stays owed when it ends: the instrument answers
    // what it received, also after the ports were opened again, and an answer
    // owned by nothing is never taken for what is asked later. What a dump had not
    // had stored, the item being sent included, stays in saveLedger for the next
    // load, and so do the saves of the settings dumps.
    static const std::vector<Transfer> rows {
        Transfer::awaiting (K::loadAll, { TimerVersions, W::calls<&M::onVersionsTimer>, counted }, &M::versionsRequested, "Load all"),
        Transfer::awaiting (K::load, { TimerMacro, stepTimedOut, counted }, &M::macroLoadActive, "Load MACRO")
            .step ("Load MACRO fail!", &M::loadMacroStep, SysexBlockMacro),
        Transfer::awaiting (K::load, { TimerGlobal, stepTimedOut, counted }, &M::globalLoadActive, "Load GLOBAL")
            .step ("Load GLOBAL fail!", &M::loadGlobalStep, SysexBlockGlobal),
        Transfer::awaiting (K::load, { TimerMidiCc, stepTimedOut, counted }, &M::midiCcLoadActive, "Load MIDI CC")
            .step ("Load MIDI CC fail!", &M::loadMidiCcStep, SysexBlockMidiCc),
        Transfer::awaiting (K::load, { TimerHardware, stepTimedOut, counted }, &M::hardwareLoadActive, "Load HARDWARE")
            .step ("Load HARDWARE fail!", &M::loadHardwareStep, SysexBlockHardware)
            .clearing ([] (M& m) { m.touchCurveLoadIndex = 0; }),
        Transfer::awaiting (K::load, { TimerCategory, stepTimedOut, counted }, &M::categoryLoadActive, "Load CATEGORY")
            .step ("Load CATEGORY fail!", &M::loadCategoriesStep, SysexBlockCategory)
            .clearing ([] (M& m) { m.categoryLoadIndex = 0; })
            .sayingIncomplete ([] (M& m) {
                m.logStatus ("Categories incomplete: " + juce::String (m.categoryLoadIndex) + " of up to 32 loaded.");
            }),
        Transfer::awaiting (K::load, patches, &M::patchLoadActive, nullptr)
            .namedBy ([] (const M& m) {
                return juce::StringArray (m.patchLoadMode == PatchRangeOne    ? "Load patch"
                                          : m.patchLoadMode == PatchRangeBank ? "Load bank patches"
                                                                              : "Load all patches");
            })
            .clearing ([] (M& m) {
                m.patchLoadMode = PatchRangeOne;
                m.loadBank = 0;
                m.loadPatch = 0;
            })
            .sayingIncomplete ([] (M& m) {
                // A load cut short leaves what it had not read as it was: never shown as whole.
                if (m.patchLoadMode == PatchRangeBank)
                    m.logStatus (juce::String ("Bank ") + (char) ('A' + (m.loadBank & 3)) + " incomplete: "
                                 + juce::String (m.loadPatch & 0x7F) + " of 128 patches loaded.");
                else if (m.patchLoadMode == PatchRangeAll)
                    m.logStatus ("Patch memory incomplete: " + juce::String ((m.loadBank & 3) * patchesPerBank + (m.loadPatch & 0x7F))
                                 + " of 512 patches loaded.");
            }),
        // The two requests that end the load-all share the patch loads' wait.
        Transfer::awaiting (K::loadAll, patches, &M::initPatchAwaited, "Load all"),
        Transfer::awaiting (K::loadAll, patches, &M::currentPatchAwaited, "Load all"),
        // The load-all's start waits, last, for whatever runs beside it to end.
        Transfer::flagged (K::loadAll, { TimerLoadAllStart, W::calls<&M::onLoadAllStartTimer> }, &M::loadAllActive, "Load all")
            .clearing ([] (M& m) {
                m.loadStartUnheard = false;
                m.resendingUnanswered = false;
                m.versionsReplyCame = false;
                m.loadRetryCount = 0;
            }),

        Transfer::flagged (K::dump, { TimerPatchDump, W::calls<&M::onPatchDumpTimer>, counted }, &M::patchDumpActive, nullptr)
            .namedBy ([] (const M& m) { return juce::StringArray (m.patchDumpName()); })
            .clearing ([] (M& m) {
                m.patchDumpMode = PatchRangeOne;
                m.dumpBank = 0;
                m.dumpPatch = 0;
                m.patchDumpAnswers.end(); // what it owes may still come on the ports opened again
                m.dumpRetryCount = 0;
            }),
        Transfer::flagged (K::dump, { TimerCategoryDump, W::calls<&M::onCategoryDumpTimer>, counted }, &M::categoryDumpActive, "Dump CATEGORY")
            .clearing ([] (M& m) {
                m.categoryDumpPosition = 0;
                m.categoryDumpCount = 0;
                m.categoryDumpAnswers.end();
                m.categoryDumpRetries = 0;
            }),
        [] {
            Transfer t { K::settingsDump, { TimerSettingsDump, W::calls<&M::onSettingsDumpTimer>, counted } };
            t.running = [] (const M& m) { return m.settingsDumpAwaited(); };
            t.names = [] (const M& m) {
                juce::StringArray awaiting;
                for (size_t i = 0; i < m.settingsDumpAnswers.size(); ++i)
                    if (m.settingsDumpAnswers[i].awaiting())
                        awaiting.add (settingsDumpName (i));
                return awaiting;
            };
            t.clear = [] (M& m) {
                for (auto& answers : m.settingsDumpAnswers)
                    answers.end (m.owedAnswers);
            };
            return t;
        }(),

        Transfer::flagged (K::update, { TimerUpdateStep, W::calls<&M::onUpdateStepTimeout> }, &M::updateActive, nullptr),
    };
    return rows;
}

bool MainContentComponent::transferRunning (SettingsDumps settingsDumps) const
{
    return std::any_of (transfers().begin(), transfers().end(), [this, settingsDumps] (const Transfer& t) {
        return (t.kind != Transfer::Kind::settingsDump || settingsDumps == SettingsDumps::count) && t.runs (*this);
    });
}

void MainContentComponent::startTransfer (int& owner)
{
    if (owner == 0)
        owner = owedAnswers.newOwner();
}

void MainContentComponent::startTransfer (bool& flag)
{
    flag = true;
}

void MainContentComponent::endTransfer (int& owner)
{
    owedAnswers.disown (owner);
    owner = 0;
}

void MainContentComponent::endTransfer (bool& flag)
{
    flag = false;
}

void MainContentComponent::endAllTransfers()
{
    for (const auto& t : transfers())
    {
        if (t.kind == Transfer::Kind::update)
            continue;
        if (t.owner != nullptr)
            endTransfer (this->*(t.owner));
        if (t.flag != nullptr)
            endTransfer (this->*(t.flag));
        if (t.clear != nullptr)
            t.clear (*this);
    }
}

void MainContentComponent::endTransfersWithLines (const juce::String& reason)
{
    // The load-all is named once, over the steps it runs.
    const auto& rows = transfers();
    const bool loadAll = std::any_of (rows.begin(), rows.end(), [this] (const Transfer& t) {
        return t.kind == Transfer::Kind::loadAll && t.runs (*this);
    });

    juce::StringArray ended;
    std::vector<const Transfer*> stopped;
    for (const auto& t : rows)
    {
        if (t.kind == Transfer::Kind::update || ! t.runs (*this))
            continue;
        stopped.push_back (&t);
        if (t.kind == Transfer::Kind::load && loadAll)
            continue;
        if (t.name != nullptr)
            ended.addIfNotAlreadyThere (t.name);
        else
            ended.addArray (t.names (*this));
    }

    for (const auto& name : ended)
        logStatus (name + " stopped " + reason + ".");
    if (! ended.isEmpty())
        logKept();

    for (const auto* t : stopped)
        if (t->logIncomplete != nullptr)
            t->logIncomplete (*this);

    endAllTransfers();
}

bool MainContentComponent::refuseWhileTransferRunning (SettingsDumps settingsDumps)
{
    if (! transferRunning (settingsDumps))
        return false;

    logStatus (busyText);
    return true;
}

bool MainContentComponent::refuseWithoutInstrument()
{
    // The editor keeps its copy; without the instrument the user must learn that
    // it did not get one (and no other device gets the dump instead).
    if (connectionState == ConnectionConnected)
        return false;

    logStatus (notConnectedText);
    return true;
}

void MainContentComponent::sendBarrier()
{
    // The device-id request: its reply is told apart from any other answer and,
    // as the instrument answers in order, comes after the answers to everything
    // sent before it (owedAnswers keeps it as a barrier). One goes: a barrier
    // that went nowhere leaves the record once it has been owed longer than the
    // instrument ever takes to answer.
    sendSysEx (Sysex::editorMessage (SysexCmdDeviceId, SysexSubDeviceId, { 0x00 }));
}

void MainContentComponent::owedLost (const std::vector<int>& owners)
{
    // What was still owed from before a barrier's reply, or for longer than the
    // instrument ever takes to answer, was lost. A versions reply that came
    // while the versions step waited, taken for an earlier request's, was then its
    // own: it waits for nothing more. (With none, it asks again at its time-out.)
    if (versionsRequested != 0 && versionsReplyCame
        && std::find (owners.begin(), owners.end(), versionsRequested) != owners.end())
        versionsSettled();

    // A dump that settled goes on.
    const auto patchNext = patchDumpAnswers.barrierAnswered();
    if (patchDumpActive && patchNext != DumpAnswers::Next::wait)
        continuePatchDump (patchNext, false);

    const auto categoryNext = categoryDumpAnswers.barrierAnswered();
    if (categoryDumpActive && categoryDumpCount > 0 && categoryNext != DumpAnswers::Next::wait)
        continueCategoryDump (categoryNext);

    settingsDumpsSettled();
}

void MainContentComponent::barrierAnswered (const OwedAnswers::Taken& taken)
{
    owedLost (taken.forgotten);

    // Still settling while barriers are owed: the reply went to a barrier ahead
    // of the one sent for what settles, which went nowhere or whose reply was
    // lost, and that one's reply is then taken for it. One more barrier goes for
    // each such reply until the settling one is answered: an instrument that
    // answers settles within its wait, and one that answers nothing is sent no
    // more than one barrier a wait.
    if (somethingSettles() && owedAnswers.getBarriersAwaited() > 0)
        sendBarrier();
}

bool MainContentComponent::somethingSettles() const
{
    return (patchDumpActive && patchDumpAnswers.isSettling()) || (categoryDumpActive && categoryDumpAnswers.isSettling())
        || std::any_of (settingsDumpAnswers.begin(), settingsDumpAnswers.end(), [] (const SettingsDumpAnswers& a) { return a.isSettling(); });
}

bool MainContentComponent::refuseWhileReconnecting()
{
    // Between "Refresh" (or the watchdog) and the next connection attempt the
    // ports are closed: what would reach the instrument would go nowhere, and the
    // connection's load would then read the instrument's older values back over it.
    if (! reconnecting)
        return false;

    // A knob turned in that moment refuses every step of its turn: one line says it.
    const auto& log = midiLog->getStore();
    const int last = log.getCount() - 1;
    const auto* entry = log.getEntry (last);
    if (entry == nullptr || entry->device != MidiLogStatus || log.getRowText (last) != notConnectedText)
        logStatus (notConnectedText);
    return true;
}

juce::String MainContentComponent::describeKept (const std::vector<SaveLedger::Key>& keys)
{
    int patches = 0, curves = 0, categories = 0;
    juce::StringArray things;
    for (const auto& key : keys)
    {
        switch (key.kind)
        {
            case SaveLedger::Kind::patch: ++patches; break;
            case SaveLedger::Kind::touchCurve: ++curves; break;
            case SaveLedger::Kind::category: ++categories; break;
            case SaveLedger::Kind::initPatch: things.add ("the initial patch"); break;
            case SaveLedger::Kind::global: things.add ("the GLOBAL settings"); break;
            case SaveLedger::Kind::midiCc: things.add ("the MIDI CC settings"); break;
            case SaveLedger::Kind::macro: things.add ("the MACRO settings"); break;
            case SaveLedger::Kind::hardware: things.add ("the HARDWARE settings"); break;
        }
    }
    const auto counted = [] (int n, const char* one, const char* many) { return juce::String (n) + " " + (n == 1 ? one : many); };
    if (patches > 0)
        things.insert (0, counted (patches, "patch", "patches"));
    if (curves > 0)
        things.add (counted (curves, "touch curve", "touch curves"));
    if (categories > 0)
        things.add (counted (categories, "category", "categories"));
    return things.joinIntoString (", ");
}

void MainContentComponent::logKept (const std::vector<SaveLedger::Key>& keys)
{
    // What the user saved and the instrument does not hold goes to the
    // instrument with the load of the next connection. While the start's poll
    // runs, before the load of this one or for the resend after it, the poll says
    // once what it leaves kept.
    if (isTimerRunning (TimerLoadAllStart))
        return;
    std::vector<SaveLedger::Key> kept;
    for (const auto& key : keys)
        if (saveLedger.keeps (key) && std::find (kept.begin(), kept.end(), key) == kept.end())
            kept.push_back (key);
    if (! kept.empty())
        logStatus ("Kept for the next connection: " + describeKept (kept) + ".");
}

void MainContentComponent::logKept()
{
    const auto kept = saveLedger.keys();
    if (! kept.empty())
        logStatus ("Kept for the next connection: " + describeKept (kept) + ".");
}
