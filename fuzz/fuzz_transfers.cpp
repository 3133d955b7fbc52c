// What the user does beside what the instrument does wrong, played on the
// simulated instrument's memory. The user edits and saves patches (one, a bank,
// all of them, "Save Patch" into a slot, the initial patch), the GLOBAL, MIDI CC,
// MACRO and EXPERT MODE settings and the categories; loads them; presses Refresh,
// chooses an output port (only "Nelvor" reaches the instrument), starts an
// update; the watchdog runs out. The instrument loses a message on its way,
// refuses a request, answers as late as the input says (but never later than the
// longest time an answer takes), or loses an answer; it hears nothing for a
// while, or its cable is out; its own panel stores a patch, and reports it. Its
// replies are handed over and the editor's timers fired only when the input says
// so; once the input has ended, the traffic runs to its end: every reply handed
// over, every wait run out, the connection's load done; then a last connection,
// on which every message is answered.
//
// Checked on every line the editor logs: a save's "OK" comes only when the
// instrument stored what that save carried (unless a line already said that it
// was not stored), and a load's "OK" finds every patch in its own slot; a
// connection's load sends what the editor keeps before its first request.
// Checked at the end: every value the user saved, and did not load back from the
// instrument since, is on the instrument, or a line said that it was not sent or
// stored, or that a load replaces it; the last connection's load ends whole, and
// stores all that was kept. A category kept from a save is still the user's
// until the user's category load has read it over. A patch the panel stored is
// the newest thing in its slot (see lastSaved): no save the user made before it
// is stored over it once the editor has its report.
//
// The input is a list of events, an opcode byte (taken modulo 16) and its operands:
//   0              hand over the oldest reply
//   1 n            hand over n % 16 + 1 replies
//   2              the oldest reply is lost
//   3 k f s        the (s % 4 + 1)-th request of kind k from now is lost on its way
//                  (f even) or refused (f odd); from now on patch dumps are
//                  acknowledged 7E 01 (f & 2) or 7E 00 01, refused 7F 00 01 (f & 4)
//                  or 7F 01
//   4 t            timer t runs out, when it was started
//   5 hi lo v d n  value v % 188 of n % 8 + 1 patches from slot hi:lo moves by d,
//                  in the editor only
//   6 s            "Save to Nelvor": the patch, the bank or all patches
//   7 b p          "Save Patch" into slot b:p
//   8 v w          w even: "Save init patch" with value 20 = v; odd: value 20's
//                  knob turned to v
//   9 w v          settings w (GLOBAL, MIDI CC, MACRO, touch curve 1, touch curve 5,
//                  HARDWARE) get v, on the page
//   10 w           settings w saved
//   11 w           load w: the patch, the bank, all patches, GLOBAL, MACRO,
//                  EXPERT MODE, categories
//   12 c b p       category c % 2 gets entry b:p, then the manager's Exit; or
//                  (c % 8 = 7) the manager's Add, then its Exit
//   13 w x         Refresh; output x % 3 chosen, or the cable out or in (x % 8 = 3),
//                  or the instrument hears nothing or again (x % 8 = 7); the
//                  watchdog runs out; an update (w % 8 = 3), or the instrument's
//                  panel stores a patch into slot (w / 8 % 4):(x % 128) (w % 8 = 7)
//   14 b p         patch b:p chosen (the save prompt when the edit buffer changed)
//   15 a           the save prompt answered: Save (a even) or Cancel

#include "FuzzEditor.h"

#include "app/TimerIds.h"
#include "device/MidiEventLog.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"
#include "support/InstrumentModel.h"
#include "support/StandInUpdateImage.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MessageTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

using namespace nelvor::fuzz;
using nelvor::test::InstrumentModel;
using nelvor::test::RequestKind;

namespace
{
constexpr int patchValues = MainContentComponent::numPatchParams;
constexpr int initSlot = 512;

// An input of many events is no more telling than several short ones, and every
// connection costs a load of the whole memory.
constexpr int mostEvents = 64;
/** The most messages one event may send. A time-out sends a bounded number of
    barriers and its request, and loads and dumps go one item at a time: an
    event far above a few dozen messages floods the instrument. */
constexpr std::size_t mostSentAtOnce = 4096;
constexpr int mostConnections = 3;
constexpr int mostUpdates = 1;
constexpr int mostFiringsAtTheEnd = 4000;

const char* const updateMarker = "(the schedule starts an update)";

/** The requests a fault of the input can hit. */
constexpr RequestKind faultKinds[] = {
    RequestKind::PatchDump,    RequestKind::Patch,     RequestKind::GlobalDump,  RequestKind::MidiCcDump,
    RequestKind::MacroDump,    RequestKind::TouchCurveDump, RequestKind::CategoryDump, RequestKind::Global,
    RequestKind::MidiCc,       RequestKind::Macro,     RequestKind::Hardware,    RequestKind::Category,
    RequestKind::DeviceId,     RequestKind::InitPatch, RequestKind::CurrentPatch, RequestKind::HardwareStore,
    RequestKind::Versions,     RequestKind::HardwareValue,
};

/** What a save stores, and what the lines about it name. */
enum Family
{
    Patches,
    Global,
    MidiCc,
    Macro,
    Expert,   // the touch curves
    Hardware, // the HARDWARE settings, saved with the touch curves
    Categories,
    families
};

/** The controller numbers the schedule gives the first MIDI CC slot. */
constexpr int ccNumbers[] = { 7, 10, 11, 74, 71, 1 };

/** What the user saved is kept by key: the patch slots 0..511 and the initial
    patch; GLOBAL setting 2, the first MIDI CC slot, MACRO value 21, touch curve 1
    at position 10 (the Expert family) and HARDWARE setting 2; touch curve 5 at
    position 10; each category. */
constexpr int settingsKey (int family) { return 1000 + family; }
constexpr int lastCurveKey = 1100;
constexpr int categoryKey (int category) { return 2000 + category; }
/** The categories the schedule changes, and looks at. */
constexpr int trackedCategories = 2;

/** The families a list of what the editor keeps names ("3 patches, the GLOBAL
    settings, 1 touch curve"). */
int familiesNamed (const juce::String& list)
{
    static const std::pair<const char*, int> named[] = {
        { "patch", Patches }, { "GLOBAL", Global }, { "MIDI CC", MidiCc }, { "MACRO", Macro },
        { "touch curve", Expert }, { "HARDWARE", Hardware }, { "categor", Categories },
    };
    int families = 0;
    for (const auto& [name, family] : named)
        if (list.contains (name))
            families |= 1 << family;
    return families;
}

/** A line that says what the editor keeps of the user's saves for the next
    connection, or kept over the instrument's: it answers no save. */
bool saysKept (const juce::String& line)
{
    return line.startsWith ("Kept for the next connection: ") || line.startsWith ("Held changes kept over Nelvor's: ");
}

/** The families a line says a save of was not stored: a fail line or a stop (a
    bit per family). */
int familiesNotStored (const juce::String& line)
{
    if (line.startsWith ("Load") || line.startsWith ("Held") || line.startsWith ("Kept") || line.startsWith ("The load"))
        return 0;

    const bool notStored = (line.contains ("fail") && ! line.containsIgnoreCase ("retry")) || line.contains ("stopped");
    if (! notStored)
        return 0;
    static const std::pair<const char*, int> named[] = {
        { "patch", Patches }, { "Global", Global }, { "MIDI CC", MidiCc }, { "MACRO", Macro },
        { "Touch curve", Expert }, { "Hardware", Hardware }, { "CATEGORY", Categories },
    };
    for (const auto& [name, family] : named)
        if (line.containsIgnoreCase (name))
            return 1 << family;
    return 0;
}

/** The family whose save a line says is stored, or -1. */
int familyStored (const juce::String& line)
{
    static const std::map<juce::String, int> okLines {
        { "Dump patch OK.", Patches },     { "Dump bank patches OK.", Patches }, { "Dump all patches OK.", Patches },
        { "Dump held patches OK.", Patches }, { "Save init patch OK.", Patches }, { "Dump Global OK.", Global },
        { "Dump MIDI CC OK.", MidiCc },    { "Dump MACRO OK.", Macro },          { "Dump Touch curve OK.", Expert },
        { "Dump Hardware OK.", Hardware }, { "Dump CATEGORY OK.", Categories },
    };
    const auto found = okLines.find (line);
    return found == okLines.end() ? -1 : found->second;
}

/** The settings family whose values a line says were read from the instrument
    onto the page, or -1. A reply is applied even when its load has ended (it
    failed, or another step took over), and then replaces what the user saved
    since with the instrument's values: its line says so. */
int familyLoaded (const juce::String& line)
{
    static const std::map<juce::String, int> loadLines {
        { "Load Global data OK.", Global }, { "Load MIDI CC OK.", MidiCc }, { "Load MACRO OK.", Macro },
    };
    const auto found = loadLines.find (line);
    return found == loadLines.end() ? -1 : found->second;
}

struct Saved
{
    int family = Patches;
    std::vector<int> values;
    int since = 0; // the number of lines logged before the save
    int save = -1; // the save that carried these values (TransferRun::saves)
};

/** One save of the user's, and what the line that answers it said. */
struct Save
{
    enum Outcome
    {
        awaiting,
        stored,
        notStored
    };
    int family = Patches;
    Outcome outcome = awaiting;
    std::size_t sentFrom = 0; // what the editor had sent when the action that made it began
};

/** The saves one line answers: one save, or what one category dump carried of
    several, which were held back. */
struct Answered
{
    std::vector<int> saves;
    std::vector<int> keys; // those the line speaks of; empty: every key of the saves

    bool covers (int key, int save) const
    {
        return std::find (saves.begin(), saves.end(), save) != saves.end()
               && (keys.empty() || std::find (keys.begin(), keys.end(), key) != keys.end());
    }
};

class TransferRun
{
public:
    TransferRun (FuzzEditor& f, InstrumentModel& im, const InstrumentModel& pristine, bool& portsWentAway)
        : fuzz (f), m (f.editor()), model (im), before (pristine), portsGone (portsWentAway)
    {
        fuzz.instrument().setResponder ([this] (const Bytes& message) { return respond (message); });
        sentScanned = fuzz.instrument().getSentCount();
        checkedRows = m.midiLog->getNumRows();
    }

    void play (const std::uint8_t* data, std::size_t size)
    {
        std::size_t i = 0;
        auto next = [&] { return i < size ? (int) data[i++] : 0; };

        for (int events = 0; i < size && events < mostEvents; ++events)
        {
            if (trace)
                std::fprintf (stderr, "event %d at line %d (message %d):", data[i] % 16, (int) lines.size(), (int) fuzz.instrument().getSentCount());
            const auto start = i;
            const auto sentBefore = fuzz.instrument().getSentCount();
            actionSentFrom = sentBefore;
            unclaimed.clear();
            switch (next() % 16)
            {
                case 0: handOver(); break;
                case 1:
                    for (int n = next() % 16 + 1; n > 0 && handOver(); --n) {}
                    break;
                case 2: fuzz.instrument().loseNext(); break;
                case 3:
                {
                    const auto kind = faultKinds[(size_t) next() % std::size (faultKinds)];
                    const int form = next();
                    const bool refuse = form % 2 == 1;
                    const int skip = next() % 4;
                    refuse ? model.refuseOn (kind, skip) : model.dropOn (kind, skip);
                    // How the instrument answers patch dumps from now on: 7E 01 or
                    // 7E 00 01, 7F 01 or 7F 00 01.
                    model.setPatchAnswers ((form & 2) != 0, (form & 4) == 0);
                    break;
                }
                case 4: runOut (allTimerIds[(size_t) next() % std::size (allTimerIds)]); break;
                case 5:
                {
                    const int high = next();
                    const int first = (high << 8 | next()) % 512;
                    const int value = next() % patchValues;
                    const int by = next() % 127 + 1;
                    editPatches (first, next() % 8 + 1, value, by);
                    break;
                }
                case 6: saveToNelvor (next() % 3); break;
                case 7:
                {
                    const int bank = next() % 4;
                    savePatchInto (bank, next() % 128);
                    break;
                }
                case 8:
                {
                    const int value = next() % 128;
                    next() % 2 == 0 ? saveInitPatch (value) : turnAKnob (value);
                    break;
                }
                case 9:
                {
                    const int which = next() % 6;
                    editSettings (which, next());
                    break;
                }
                case 10: saveSettings (next() % 4); break;
                case 11: load (next() % 7); break;
                case 12:
                {
                    const int category = next();
                    const int bank = next() % 4;
                    const int entry = bank << 8 | next() % 128;
                    category % 8 == 7 ? addCategory() : changeCategory (category % 2, entry);
                    break;
                }
                case 13:
                {
                    const int which = next();
                    const int port = next();
                    which % 8 == 7 ? storeOnThePanel (which / 8 % 4, port % 128) : connection (which % 4, port);
                    break;
                }
                case 14:
                {
                    const int bank = next() % 4;
                    choosePatch (bank, next() % 128);
                    break;
                }
                default: answerPrompt (next() % 2 == 0); break;
            }
            if (trace)
            {
                for (auto k = start + 1; k < i; ++k)
                    std::fprintf (stderr, " %d", data[k]);
                std::fprintf (stderr, "\n");
            }
            observe();
            require (keptUnexplained == 0, "a line says kept only what the instrument may not hold");
            require (fuzz.instrument().getSentCount() - sentBefore <= mostSentAtOnce, "one step floods the instrument");
            requireNothingOlderOverThePanel();
        }

        runToTheEnd();
        require (keptUnexplained == 0, "a line says kept only what the instrument may not hold");
        requireNothingOlderOverThePanel();
        checkEverySave();
        storeWhatWasKept();
        fuzz.checkInvariants();
    }

private:

    //==============================================================================
    bool handOver()
    {
        loseWhatCameTooLate();
        const auto serial = fuzz.instrument().getNextQueuedSerial();
        const auto sentBefore = fuzz.instrument().getSentCount();
        const auto linesBefore = lines.size();
        if (! fuzz.instrument().handOverNext())
            return false;
        fuzz.deliver();
        observe();
        // A report of the panel reaches the editor only where it logs it: the
        // ports it went to may lead nowhere by now.
        if (std::find (lines.begin() + (std::ptrdiff_t) linesBefore, lines.end(), "Save patch OK.") != lines.end())
            heardFromThePanel (serial, sentBefore);
        return true;
    }

    /** A timer runs out only when it was started. */
    void runOut (int id)
    {
        if (m.isTimerRunning (id))
            fire (id);
    }

    /** The watchdog, lost while connected, closes the ports until the
        reconnection runs. */
    void fire (int id)
    {
        if (id == TimerWatchdog)
            portsClosed = portsClosed || (m.connectionState == ConnectionConnected && m.updateActive == 0);
        if (id == TimerConnect || id == TimerReconnect)
            portsClosed = false;
        const auto queued = fuzz.instrument().getQueuedSoFar();
        const int silences = m.owedAnswers.getSilences();
        fuzz.fireTimer (id);
        moments.push_back ({ queued, m.owedAnswers.getWaited() });
        if (m.owedAnswers.getSilences() != silences)
            answeredNothingBefore = queued;
    }

    /** The instrument answers within the longest time an answer takes, counted in
        the editor's waits, and after a silence that long it answers nothing it got
        before: what would come later is lost on the way. (The editor's record
        forgets the same, so a later answer would be taken for what went since.) */
    void loseWhatCameTooLate()
    {
        auto lostBefore = answeredNothingBefore;
        const auto now = m.owedAnswers.getWaited();
        // What was queued from moments[k].queued on was made at moments[k].clock.
        for (size_t k = 0; k < moments.size() && now - moments[k].clock >= OwedAnswers::lostAfter; ++k)
            lostBefore = std::max (lostBefore, k + 1 < moments.size() ? moments[k + 1].queued : fuzz.instrument().getQueuedSoFar());
        fuzz.instrument().loseQueuedBefore (lostBefore);
    }

    void post (int type, int a = 0, int b = 0, int c = 0)
    {
        m.postMessage (new CCustomMessage (type, a, b, c));
        fuzz.deliver();
    }

    static bool isRefusal (const juce::String& line)
    {
        return line == "Nelvor is busy! Try again later." || line == "Nelvor is not connected!";
    }

    /** True when what the user did since that line was refused with a line. While
        the ports are closed the editor does not repeat "Nelvor is not connected!"
        right after itself: an action that logged nothing then was refused with the
        line that is already there. */
    bool refusedSince (int line) const
    {
        for (int i = line; i < (int) lines.size(); ++i)
            if (isRefusal (lines[(size_t) i]))
                return true;
        return line == (int) lines.size() && line > 0 && lines.back() == "Nelvor is not connected!"
               && (m.reconnecting || m.connectionState != ConnectionConnected);
    }

    //==============================================================================
    // The user.

    int* editorPatch (int slot) { return &m.patchMemory[(size_t) MainContentComponent::patchStart (slot / 128, slot % 128)]; }
    int currentSlot() const { return m.currentBank * 128 + m.currentPatch; }

    /** Values changed in the editor alone, as a file loaded to the editor changes
        them (refused beside a transfer, as that is). A value saved before and
        changed since is no longer the one to look for. */
    void editPatches (int first, int count, int value, int by)
    {
        if (m.transferRunning() || value < 4)
            return; // the name and the slot's own bank and number are not edited so
        for (int slot = first; slot < juce::jmin (512, first + count); ++slot)
        {
            auto& v = editorPatch (slot)[value];
            v = (v + by) & 0x7F;
            if (slot == currentSlot())
                m.editBuffer[value] = v;
            saved.erase (slot);
        }
    }

    void track (int key, int family, std::vector<int> values, int since, int save)
    {
        if (save >= 0)
            carried[save][key] = values;
        everSaved[key].push_back (values);
        lastSaved[key] = values;
        saved[key] = { family, std::move (values), since, save };
        maybeKept[key] = save;
    }

    void trackSlots (int first, int count, int since, int save)
    {
        for (int slot = first; slot < first + count; ++slot)
            track (slot, Patches, std::vector<int> (editorPatch (slot), editorPatch (slot) + patchValues), since, save);
    }

    /** A save of the family went out: its answer is the next line of the family
        that says OK, failed or stopped, the instrument answering in order and the
        editor saying one line for each save. The touch curves saved with the
        EXPERT MODE settings each have their line; the values looked at are
        curve 0's. A save held back (categories changed offline) has its line with
        the dump that carries its category. */
    int startedSaving (int family, bool sentAtOnce = true)
    {
        keptUnexplained &= ~(1 << family);
        saves.push_back ({ family, Save::awaiting, actionSentFrom });
        const int id = (int) saves.size() - 1;
        if (! sentAtOnce)
        {
            // Made offline: kept as it is for the next connection; categories
            // have their line once their dump starts.
            if (family == Categories)
                for (int c = 0; c < trackedCategories; ++c)
                    heldCategorySaves[c].push_back (id);
            else
                saves.back().outcome = Save::notStored;
            return id;
        }
        auto& queue = awaiting[(size_t) family];
        if (family == Categories)
        {
            // The dump this "Exit" began, seen as it began.
            if (queue.empty())
                queue.push_back ({});
            queue.back().saves.push_back (id);
            return id;
        }
        queue.push_back ({ { id } });
        return id;
    }

    /** A save whose messages could not go fails in its own action, whose lines
        come before the harness knows of the save: they answer it. */
    void claimOwnLines (int family, int since)
    {
        for (auto it = unclaimed.begin(); it != unclaimed.end();)
        {
            if (it->line >= since && it->family == family && ! awaiting[(size_t) family].empty())
            {
                answered (family, it->outcome);
                it = unclaimed.erase (it);
            }
            else
                ++it;
        }
    }

    /** The five touch curves saved with the EXPERT MODE settings, each with its
        line: the first and the last are looked at. */
    std::pair<int, int> startedSavingCurves (bool sentAtOnce)
    {
        const int first = startedSaving (Expert, sentAtOnce);
        for (int curve = 1; curve < 4; ++curve)
            if (sentAtOnce)
                awaiting[Expert].push_back ({});
        return { first, startedSaving (Expert, sentAtOnce) };
    }

    /** An action's save refused beside a transfer or while the ports are closed
        for a reconnection; `offline`: kept for the next connection. Offline a save
        is kept: one neither sent nor kept would be lost. */
    bool refusedSince (int line, bool& offline) const
    {
        offline = false;
        bool notConnected = false, busy = false;
        for (int i = line; i < (int) lines.size(); ++i)
        {
            busy = busy || lines[(size_t) i] == "Nelvor is busy! Try again later.";
            notConnected = notConnected || lines[(size_t) i] == "Nelvor is not connected!";
            offline = offline || lines[(size_t) i].startsWith ("Kept for the next connection");
        }
        // Refused again right after the same refusal, the editor adds no line: the
        // one on show, the log's last row, says it. That row may be older than the
        // connection the editor has now (or than this input): connected, a save
        // that adds no line was taken.
        const auto& store = m.midiLog->getStore();
        const int lastRow = m.midiLog->getNumRows() - 1;
        if (line == (int) lines.size() && lastRow >= 0 && store.getEntry (lastRow) != nullptr
            && store.getEntry (lastRow)->device == MidiLogStatus && store.getRowText (lastRow) == "Nelvor is not connected!"
            && (m.reconnecting || m.connectionState != ConnectionConnected))
            notConnected = true;
        offline = offline && notConnected && ! busy;
        const bool refused = busy || (! offline && (notConnected || refusedSince (line)));
        if (portsClosed)
            require (refused && ! offline, "between closed ports and their reconnection no save is taken");
        else if (notConnected && ! busy)
            require (offline, "a save made offline is kept for the next connection");
        return refused;
    }

    void saveToNelvor (int scope)
    {
        const int since = (int) lines.size();
        const int bank = m.patchSelectorPanel->getSelectedBank();
        const int patch = m.patchSelectorPanel->getSelectedPatch();
        const bool editBufferKept = ! m.transferRunning();
        if (editBufferKept)
            saved.erase (currentSlot()); // the edit buffer goes into its slot
        post (MsgTransferExecute, TransferModeSaveDevice, scope, 0);
        observe();
        bool offline = false;
        if (refusedSince (since, offline))
            return;
        const int save = startedSaving (Patches, ! offline);
        if (scope == TransferScopePatch)
            trackSlots (bank * 128 + patch, 1, since, save);
        else if (scope == TransferScopeBank)
            trackSlots (bank * 128, 128, since, save);
        else
            trackSlots (0, 512, since, save);
    }

    void savePatchInto (int bank, int patch)
    {
        const int since = (int) lines.size();
        post (MsgOpenSavePatchDialog);
        post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, bank << 8 | patch);
        observe();
        bool offline = false;
        if (refusedSince (since, offline) || m.transferDialog->isVisible())
            return;
        trackSlots (bank * 128 + patch, 1, since, startedSaving (Patches, ! offline));
    }

    void saveInitPatch (int value)
    {
        if (m.transferRunning())
            return;
        m.editBuffer[20] = value;
        saved.erase (currentSlot());
        const int since = (int) lines.size();
        post (MsgSaveInitPatch);
        observe();
        bool offline = false;
        if (refusedSince (since, offline))
            return;
        track (initSlot, Patches, std::vector<int> (std::begin (m.initPatch), std::end (m.initPatch)), since, startedSaving (Patches, ! offline));
    }

    /** Value 20 of the edit buffer, as its knob sets it: sent to the instrument's
        edit buffer, the patch marked modified. */
    void turnAKnob (int value)
    {
        const int unturned = m.editBuffer[20];
        post (MsgSetPatchParam, 20, value, 0);
        if (portsClosed)
            require (m.editBuffer[20] == unturned, "between closed ports and their reconnection no edit is taken");
        saved.erase (currentSlot());
    }

    /** The settings value each settings key looks at: GLOBAL setting 2 (the MIDI
        channel), the first MIDI CC slot, MACRO value 21, touch curves 1 and 5 at
        position 10, HARDWARE setting 2 (the noise floor, the first the page sends). */
    std::vector<int> settingsShown (int key) const
    {
        switch (key)
        {
            case settingsKey (Global): return { m.globalPage->getGlobalSetting (2) };
            case settingsKey (MidiCc): return { ccNumberByIndex (m.globalPage->getCcSlotId (0)) & 0x7F };
            case settingsKey (Macro): return { m.macroPage->getMacroSetting (21) };
            case settingsKey (Expert): return { (int) m.expertPage->touchCurves[0][10] };
            case lastCurveKey: return { (int) m.expertPage->touchCurves[4][10] };
            default: return { m.expertPage->getExpertSetting (2, 0) };
        }
    }

    /** Settings changed on the page, not yet saved: GLOBAL, MIDI CC, MACRO, touch
        curve 1, touch curve 5, HARDWARE. */
    void editSettings (int which, int value)
    {
        static constexpr int keys[] = { settingsKey (Global), settingsKey (MidiCc), settingsKey (Macro),
                                        settingsKey (Expert), lastCurveKey, settingsKey (Hardware) };
        switch (which)
        {
            case 0: m.globalPage->setGlobalSetting (2, value % 16, false); break;
            case 1: m.globalPage->setCcSlotFromNumber (0, ccNumbers[(size_t) value % std::size (ccNumbers)]); break;
            case 2: m.macroPage->setMacroSetting (21, value % 128); break;
            case 3: m.expertPage->touchCurves[0][10] = (juce::uint8) (value % 128); break;
            case 4: m.expertPage->touchCurves[4][10] = (juce::uint8) (value % 128); break;
            default: m.expertPage->setExpertSetting (2, 0, value % 64); break;
        }
        fuzz.deliver();
        saved.erase (keys[which]);
    }

    void saveSettings (int which)
    {
        const int since = (int) lines.size();
        switch (which)
        {
            case 0: post (MsgDumpGlobal); break;
            case 1: post (MsgDumpMidiCc); break;
            case 2: post (MsgDumpMacro); break;
            default:
            {
                const auto sentBefore = fuzz.instrument().getSentCount();
                const int valuesHeard = model.requestCount (RequestKind::HardwareValue);
                const bool saveKept = m.saveLedger.holds ({ SaveLedger::Kind::hardware, 0 });
                m.expertPage->sendAllExpertSettings();
                fuzz.deliver();
                // The HARDWARE values go at once, as the page's knobs send them,
                // whether the store after them is taken or refused; a save kept
                // for the next connection takes those that went out. Those that
                // reached no instrument (deaf, its cable out, Device Out on a
                // look-alike) change nothing on it, but for what such a save
                // took of them.
                const auto shown = settingsShown (settingsKey (Hardware));
                everSaved[settingsKey (Hardware)].push_back (shown);
                const auto sent = fuzz.instrument().getSentSince (sentBefore);
                const bool wentOut = std::any_of (sent.begin(), sent.end(), [] (const Bytes& b) {
                    return InstrumentModel::classify (b) == RequestKind::HardwareValue && b[8] == 0 && b[9] == 2;
                });
                const bool heard = model.requestCount (RequestKind::HardwareValue) != valuesHeard;
                // A HARDWARE load the user started reads the instrument's values
                // over the kept save, and so over what it took, when it ends whole.
                const bool loadReplacesIt = m.hardwareLoadActive != 0 && m.loadAllActive == 0;
                if (wentOut && (heard || (saveKept && ! loadReplacesIt)))
                    lastSaved[settingsKey (Hardware)] = shown;
                else if (wentOut && saveKept)
                    lastSaved.erase (settingsKey (Hardware));
                break;
            }
        }
        observe();
        bool offline = false;
        if (refusedSince (since, offline))
            return;
        if (which < 3)
        {
            const int key = settingsKey (Global + which);
            track (key, Global + which, settingsShown (key), since, startedSaving (Global + which, ! offline));
            claimOwnLines (Global + which, since);
            return;
        }
        const auto curves = startedSavingCurves (! offline);
        track (settingsKey (Expert), Expert, settingsShown (settingsKey (Expert)), since, curves.first);
        track (lastCurveKey, Expert, settingsShown (lastCurveKey), since, curves.second);
        track (settingsKey (Hardware), Hardware, settingsShown (settingsKey (Hardware)), since, startedSaving (Hardware, ! offline));
        claimOwnLines (Expert, since);
        claimOwnLines (Hardware, since);
    }

    /** What the user loads from the instrument is no longer the user's to keep. */
    void load (int which)
    {
        const int since = (int) lines.size();
        const int bank = m.patchSelectorPanel->getSelectedBank();
        const int patch = m.patchSelectorPanel->getSelectedPatch();
        // What the editor keeps of the categories, asked before the load may
        // drop it.
        std::vector<int> keptCategories;
        for (int c = 0; c < trackedCategories; ++c)
            if (m.saveLedger.holds ({ SaveLedger::Kind::category, c }))
                keptCategories.push_back (categoryKey (c));
        switch (which)
        {
            case 0: case 1: case 2:
                post (MsgTransferExecute, TransferModeLoadDevice, which, 0);
                break;
            case 3: post (MsgRequestGlobal); break;
            case 4: post (MsgRequestMacro); break;
            case 5: post (MsgRequestHardware); break;
            default: post (MsgRequestCategories); break;
        }
        observe();
        if (refusedSince (since))
            return;

        auto forget = [this] (int from, int to)
        {
            saved.erase (saved.lower_bound (from), saved.lower_bound (to));
            lastSaved.erase (lastSaved.lower_bound (from), lastSaved.lower_bound (to));
            // What was kept stays so until the load has read it over: a load cut
            // short keeps it for the next connection.
        };
        switch (which)
        {
            case 0: forget (bank * 128 + patch, bank * 128 + patch + 1); loadedSlot = bank * 128 + patch; break;
            case 1: forget (bank * 128, bank * 128 + 128); loadedBank = bank; break;
            case 2: forget (0, initSlot); break;
            case 3: forget (settingsKey (Global), settingsKey (MidiCc) + 1); break;
            case 4: forget (settingsKey (Macro), settingsKey (Macro) + 1); break;
            case 5:
                forget (settingsKey (Expert), settingsKey (Hardware) + 1);
                forget (lastCurveKey, lastCurveKey + 1);
                break;
            default:
            {
                // A category kept from the user's last save of it leaves only as the
                // load reads the instrument's copy over it (see observe).
                std::map<int, std::vector<int>> stillKept;
                for (int key : keptCategories)
                {
                    const auto last = lastSaved.find (key);
                    const auto s = saved.find (key);
                    if (last != lastSaved.end() && s != saved.end() && last->second == s->second.values)
                        stillKept.insert (*last);
                }
                forget (categoryKey (0), categoryKey (32));
                lastSaved.insert (stillKept.begin(), stillKept.end());
                for (const auto& entry : stillKept)
                    categoriesToReadOver.insert (entry.first);
                break;
            }
        }
    }

    /** The manager opened (unless a refused "Exit" left it open), the user's edit
        in it, "Exit". It shows what the instrument holds once it has read the
        categories: both categories the schedule changes are then the user's as
        the manager shows them. */
    void editInTheManager (const std::function<void (category_manage&)>& edit)
    {
        auto& manager = *m.categoryManager;
        if (! categoriesLoaded)
            return;

        const int since = (int) lines.size();
        if (! manager.isVisible())
            post (MsgToggleCategoryManager);
        if (! manager.isVisible())
            return;
        edit (manager);
        leaveCategoryManager (since);
    }

    /** An entry added to a category. */
    void changeCategory (int category, int entry)
    {
        if (m.categoryManager->getCategoryCount() <= category)
            return;
        editInTheManager ([&] (category_manage& manager) {
            manager.selectCategory (category);
            manager.categoryData.appendItem (entry);
            post (MsgRefreshCategoryLists);
        });
    }

    /** "Add", clicked as the user clicks it. After a category load that did not
        read every category, a new one would take a place the editor never read,
        and "Exit" would write it over the instrument's own: "Add" makes none. */
    void addCategory()
    {
        editInTheManager ([&] (category_manage& manager) {
            const int count = manager.getCategoryCount();
            manager.addButton.triggerClick();
            fuzz.deliver();
            require (categoriesWhole || manager.getCategoryCount() == count,
                     "a category is added only once the editor has read every category");
        });
    }

    /** "Exit": refused beside a transfer, the manager stays open for a later
        "Exit", and its changes stay the user's to send. */
    void leaveCategoryManager (int since)
    {
        auto& manager = *m.categoryManager;
        manager.buttonClicked (&manager.exitButton);
        fuzz.deliver();
        closedByTheSchedule = true;
        observe();
        // Refused beside a transfer, the manager stays open: nothing is saved
        // until an "Exit" is taken, and a dump meanwhile carries what was saved
        // before. A connection's load sends what the open manager shows, so the
        // instrument may hold that too, and ends with it.
        if (manager.isVisible())
        {
            for (int c = 0; c < juce::jmin (trackedCategories, manager.getCategoryCount()); ++c)
            {
                everSaved[categoryKey (c)].push_back (categoryShown (c));
                shownAtARefusedExit[categoryKey (c)].push_back (categoryShown (c));
                lastSaved[categoryKey (c)] = categoryShown (c);
            }
            return;
        }
        // Held while an update runs, or while offline ("Nelvor is not
        // connected!"): the changes go later, and an "OK" meanwhile answers an
        // earlier dump.
        const bool sentAtOnce = m.updateActive == 0 && m.connectionState == ConnectionConnected;
        const int save = startedSaving (Categories, sentAtOnce && m.categoryDumpActive != 0);
        for (int c = 0; c < juce::jmin (trackedCategories, manager.getCategoryCount()); ++c)
        {
            // Unchanged since a save that a line said kept: the editor keeps that
            // save for the next connection, and this "Exit" does not send it again.
            const auto earlier = saved.find (categoryKey (c));
            if (earlier != saved.end() && earlier->second.values == categoryShown (c)
                && held (categoryKey (c)) != earlier->second.values && saidNotStored (earlier->second))
                continue;
            track (categoryKey (c), Categories, categoryShown (c), since, save);
        }
    }

    void connection (int which, int port)
    {
        if (which == 3 ? updates++ >= mostUpdates : connections++ >= mostConnections)
            return;
        switch (which)
        {
            case 0:
            {
                // Refresh, unless refused beside a transfer, closes the ports until
                // its reconnection runs, whether an instrument was found or not.
                const int since = (int) lines.size();
                m.buttonClicked (m.refreshButton.get());
                fuzz.deliver();
                observe();
                const bool refused = std::find (lines.begin() + since, lines.end(), "Nelvor is busy! Try again later.") != lines.end();
                portsClosed = portsClosed || ! refused;
                break;
            }
            case 1:
                if (port % 8 == 3)
                {
                    // The cable out, or in again: what went on the ports went
                    // nowhere, and the next connection finds them or not.
                    plugIn (unplugged);
                    break;
                }
                if (port % 8 == 7)
                {
                    // The instrument hears nothing, its ports present; or again.
                    hearNothing (! deaf);
                    break;
                }
                // Device Out chosen: only "Nelvor" reaches the instrument.
                m.deviceOutCombo->setSelectedItemIndex (port % 3, juce::sendNotificationSync);
                fuzz.deliver();
                break;
            case 2:
                runOut (TimerWatchdog);
                break;
            default:
            {
                // The update starts with a cleared log: a line of the harness's own
                // shows whether it was.
                observe();
                const int markerRow = m.midiLog->getNumRows();
                logStatus (*m.midiLog, updateMarker);
                checkedRows = markerRow + 1;
                fuzz.dialogs().filesToOpen.push_back (updateImage());
                fuzz.dialogs().answers.push_back (true);
                const bool managerOpen = m.categoryManager->isVisible();
                const int since = (int) lines.size();
                post (MsgUpdateFromFile);
                if (m.midiLog->getNumRows() <= markerRow || m.midiLog->getStore().getRowText (markerRow) != updateMarker)
                    checkedRows = 0;
                updateStarted = true;
                // The update closes a manager left open by a refused "Exit": its
                // changes are saved then, kept for the load after the update.
                closedByTheSchedule = true;
                if (managerOpen && ! m.categoryManager->isVisible())
                {
                    const int save = startedSaving (Categories, false);
                    for (int c = 0; c < juce::jmin (trackedCategories, m.categoryManager->getCategoryCount()); ++c)
                        track (categoryKey (c), Categories, categoryShown (c), since, save);
                }
                break;
            }
        }
    }

    void plugIn (bool in)
    {
        unplugged = ! in;
        if (in)
            fuzz.instrument().reappear();
        else
        {
            fuzz.instrument().vanish();
            portsGone = true;
        }
    }

    void hearNothing (bool nothing)
    {
        deaf = nothing;
        fuzz.instrument().setSilent (nothing);
    }

    /** The instrument's panel stores a sound of its own into a slot and reports it,
        a reply like any other: handed over, lost or late as the input says. The
        sound differs from all the slot held and was saved with, so that where it
        ends up tells it apart. */
    void storeOnThePanel (int bank, int patch)
    {
        const int slot = bank * 128 + patch;
        auto& savedTo = everSaved[slot];
        auto values = held (slot);
        do
        {
            const auto name = "Panel " + juce::String (++panelSounds).paddedLeft ('0', 3);
            for (int i = 0; i < 10; ++i)
                values[(size_t) (178 + i)] = i < name.length() ? (int) name[i] : ' ';
        } while (values == held (slot) || values == held (before, slot)
                 || std::find (savedTo.begin(), savedTo.end(), values) != savedTo.end());

        const auto report = fuzz.instrument().getQueuedSoFar();
        model.storeOnPanel (bank, patch, values);
        panelStores.push_back ({ slot, savedTo.size(), saves.size(), report });
        savedTo.push_back (values);
        unheardPanelReport[slot] = report;
        // Until the editor has the report, the slot may end with the panel's
        // sound or with a save the editor keeps of it: it cannot know.
        saved.erase (slot);
        lastSaved.erase (slot);
    }

    /** The editor read the report of a panel store (see lastSaved). What it sends
        of the slot from now on must not be older than that store. */
    void heardFromThePanel (std::uint64_t report, std::size_t sentFrom)
    {
        const auto store = std::find_if (panelStores.begin(), panelStores.end(),
                                         [report] (const PanelStore& p) { return p.report == report; });
        if (store == panelStores.end())
            return;
        const int slot = store->slot;
        const auto& savedTo = everSaved[slot];
        // A save of the slot made while the report was on its way may be taken for
        // newer or older than the panel's sound, and may be stored before the
        // report comes or not: the slot is held to neither.
        if (savedTo.size() == store->soundAt + 1 && held (slot) == savedTo[store->soundAt])
            lastSaved[slot] = savedTo[store->soundAt];
        else
        {
            saved.erase (slot);
            lastSaved.erase (slot);
        }
        heardPanelStore[slot] = { store->soundAt, sentFrom };
        store->savesOlder = saves.size();
        if (const auto unheard = unheardPanelReport.find (slot); unheard != unheardPanelReport.end() && unheard->second == report)
            unheardPanelReport.erase (unheard);
    }

    void choosePatch (int bank, int patch)
    {
        post (MsgSelectPatch, bank, patch);
    }

    void answerPrompt (bool save)
    {
        if (! m.transferDialog->isVisible())
            return;
        if (save)
            savePatchInto (m.currentBank, m.currentPatch);
        else
        {
            m.transferDialog->setVisible (false);
            post (MsgTransferCancel);
        }
    }

    //==============================================================================
    // The end of the traffic.

    /** The waits that end by themselves, in the order they are run out. The
        watchdog's wait for the instrument's silence is not one of them: it would
        never let the traffic end. */
    bool runOutAWait()
    {
        static constexpr int waits[] = { TimerPatchDump, TimerCategoryDump, TimerSettingsDump, TimerVersions,
                                         TimerMacro,     TimerGlobal,       TimerMidiCc,       TimerHardware,
                                         TimerCategory,  TimerPatches,      TimerUpdateStep,   TimerUpdatePorts,
                                         TimerUpdateProgress, TimerReconnect, TimerConnect,    TimerLoadAllStart };
        for (auto id : waits)
            if (m.isTimerRunning (id))
            {
                if (trace)
                    std::fprintf (stderr, "timer %d runs out\n", id);
                fire (id);
                return true;
            }
        if (m.isTimerRunning (TimerWatchdog) && m.getTimerInterval (TimerWatchdog) != Waits::watchdogSilence)
        {
            fire (TimerWatchdog);
            return true;
        }
        return false;
    }

    void runToTheEnd()
    {
        plugIn (true);
        hearNothing (false);
        for (int firings = 0; firings < mostFiringsAtTheEnd; ++firings)
        {
            while (handOver()) {}

            // The user closes what waits for an answer of theirs.
            if (m.categoryManager->isVisible())
                leaveCategoryManager ((int) lines.size());
            if (m.transferDialog->isVisible())
            {
                m.transferDialog->setVisible (false);
                post (MsgTransferCancel);
            }
            if (updateStarted && m.updateActive == 0 && m.updatePanel->isVisible())
            {
                m.updatePanel->setVisible (false);
                post (MsgProgressClosed);
            }

            if (! runOutAWait())
            {
                observe();
                require (! m.transferRunning(), "the traffic ends once every reply is handed over and every wait has run out");
                return;
            }
            observe();
        }
        require (false, "the traffic ends within a bound of waits");
    }

    //==============================================================================
    // The checks.

    /** What an instrument holds under a key. */
    static std::vector<int> held (const InstrumentModel& instrument, int key)
    {
        const auto& memory = instrument.memory;
        if (key < initSlot)
        {
            const int* p = memory.patch (key / 128, key % 128);
            return { p, p + patchValues };
        }
        if (key == initSlot)
            return { memory.initPatch.begin(), memory.initPatch.end() };
        if (key >= categoryKey (0))
            return memory.categories[(size_t) (key - categoryKey (0))].refs;
        switch (key)
        {
            case settingsKey (Global): return { memory.global[2] & 0x7F };
            case settingsKey (MidiCc): return { memory.midiCc[0] };
            case settingsKey (Macro): return { memory.macro[21] };
            case settingsKey (Expert): return { memory.touchCurves[0][10] };
            case lastCurveKey: return { memory.touchCurves[4][10] };
            default: return { memory.hardware[2] };
        }
    }

    std::vector<int> held (int key) const { return held (model, key); }

    /** What the editor shows now under a key. */
    std::vector<int> shown (int key)
    {
        if (key < initSlot)
            return { editorPatch (key), editorPatch (key) + patchValues };
        if (key == initSlot)
            return { std::begin (m.initPatch), std::end (m.initPatch) };
        if (key >= categoryKey (0))
            return categoryShown (key - categoryKey (0));
        return settingsShown (key);
    }

    std::vector<int> categoryShown (int category) const
    {
        std::vector<int> refs;
        const int* entries = m.categoryManager->getCategoryRefs (category);
        for (int n = 0; entries != nullptr && n < 64 && ! category_manage::endsList (entries[n]); ++n)
            refs.push_back (entries[n]);
        return refs;
    }

    /** The save's own line said it failed or was stopped, or a line since said
        that the editor keeps its family for the next connection. */
    bool saidNotStored (const Saved& s) const
    {
        if (s.save >= 0 && saves[(size_t) s.save].outcome == Save::notStored)
            return true;
        for (int i = s.since; i < (int) lines.size(); ++i)
            if (saysKept (lines[(size_t) i]) && (familiesNamed (lines[(size_t) i]) & (1 << s.family)) != 0)
                return true;
        return false;
    }

    /** Whether a save of the family is not known to be stored: what a line that
        says it is kept may name. */
    bool mayKeep (int family) const
    {
        return std::any_of (saves.begin(), saves.end(), [family] (const Save& s) { return s.family == family && s.outcome != Save::stored; })
               || (family == Categories && categoryHeldBack());
    }

    /** A category changed while no dump could go that no dump has carried since
        (its save may be answered for another category, and saved again
        unchanged by a later "Exit"), unless the instrument holds it as saved. */
    bool categoryHeldBack() const
    {
        for (const auto& category : heldCategorySaves)
        {
            const auto s = saved.find (categoryKey (category.first));
            if (s != saved.end() && held (s->first) != s->second.values)
                return true;
        }
        return false;
    }

    /** The answer of a save of the family still awaiting one.

        The settings blocks' lines come in the order of their saves, but OK and
        fail lines apart: an acknowledgement that came while another save of the
        block was owed an answer has its OK line only once every answer owed has
        come, so a later save's fail line may come before it. A fail line of a
        settings block therefore waits; an OK line answers the oldest save that
        the instrument holds as saved among those the waiting fail lines leave
        open, and the saves it passes over are those the fail lines answered.
        Were the instrument to hold none of them, no order of the lines makes
        that OK true. Other families answer strictly in order. */
    void answered (int family, Save::Outcome outcome)
    {
        auto& queue = awaiting[(size_t) family];
        if (queue.empty())
        {
            // An answer to a save that has had its line (the instrument's, late),
            // or the line of a save that failed at once, in its own action.
            unclaimed.push_back ({ (int) lines.size() - 1, family, outcome });
            return;
        }
        auto& fails = failLinesWaiting[(size_t) family];
        if (outcome == Save::stored)
        {
            int passed = 0;
            while (passed < fails && ! holdsAsSaved (queue[(size_t) passed]))
                ++passed;
            for (; passed > 0; --passed, --fails)
                answer (queue, Save::notStored);
            answer (queue, Save::stored);
        }
        else
        {
            ++fails;
        }

        // In a family that answers in order, or once they are as many as the
        // saves left, the fail lines answer the oldest saves.
        const bool settingsBlock = family != Patches && family != Categories;
        if (! settingsBlock || fails == (int) queue.size())
            for (; fails > 0; --fails)
                answer (queue, Save::notStored);
    }

    /** The oldest save of a family's queue has its answer. */
    void answer (std::deque<Answered>& queue, Save::Outcome outcome)
    {
        const auto& group = queue.front();
        for (int id : group.saves)
        {
            // A save of several categories that a dump of only some of them
            // answers as stored is not stored whole: the rest keeps its answer.
            const auto took = carried.find (id);
            const bool partly = outcome == Save::stored && ! group.keys.empty() && took != carried.end()
                                && std::any_of (took->second.begin(), took->second.end(), [&] (const auto& c) {
                                       return std::find (group.keys.begin(), group.keys.end(), c.first) == group.keys.end();
                                   });
            if (! partly)
                saves[(size_t) id].outcome = outcome;
        }
        if (outcome == Save::stored)
        {
            requireHeld (group);
            for (auto it = maybeKept.begin(); it != maybeKept.end();)
                it = group.covers (it->first, it->second) ? maybeKept.erase (it) : std::next (it);
        }
        queue.pop_front();
    }

    /** A HARDWARE value goes on its own and the instrument answers none: lost on
        its way, nothing tells the editor, and the store right after it is
        acknowledged all the same. What that store kept says nothing of the editor. */
    bool valueLostUnanswered (int key) const
    {
        return key == settingsKey (Hardware) && model.storedWithoutHardwareValue (2);
    }

    /** A connection's load sends what a manager left open by a refused "Exit"
        shows, over what was saved before: the instrument may hold that instead. */
    bool heldAsShownAtARefusedExit (int key) const
    {
        const auto shownThen = shownAtARefusedExit.find (key);
        return shownThen != shownAtARefusedExit.end()
               && std::find (shownThen->second.begin(), shownThen->second.end(), held (key)) != shownThen->second.end();
    }

    /** The instrument's panel stored the slot after the save began, or before the
        editor, having read its report, could tell the two apart: a patch that may
        be newer than what the save carried there, which the save need no longer
        store. */
    bool storedOnThePanelSince (int key, int save) const
    {
        return std::any_of (panelStores.begin(), panelStores.end(),
                            [key, save] (const PanelStore& p) { return p.slot == key && save < (int) p.savesOlder; });
    }

    /** The instrument holds what the saves of a line carried, where no later
        save or edit has replaced that since. */
    bool holdsAsSaved (const Answered& group) const
    {
        for (const auto& [key, save] : carriedBy (group))
            if (! storedAsCarried (key, carried.at (save).at (key), save))
                return false;
        return true;
    }

    /** By key, the save of a line whose values went for it: the last of the
        saves held back together, which a dump then carried as one. */
    std::map<int, int> carriedBy (const Answered& group) const
    {
        std::map<int, int> last;
        for (int save : group.saves)
            if (const auto c = carried.find (save); c != carried.end())
                for (const auto& entry : c->second)
                    if (group.covers (entry.first, save) && (last.count (entry.first) == 0 || last[entry.first] < save))
                        last[entry.first] = save;
        return last;
    }

    /** Whether the instrument stored what a save carried of a key after the save
        began, or holds it: a save that a later one of the same thing replaced is
        tied to what it carried all the same. A save sent again carries what is
        saved of the thing by then: a later save's values answer it too. */
    bool storedAsCarried (int key, const std::vector<int>& values, int save) const
    {
        if (held (key) == values || valueLostUnanswered (key) || heldAsShownAtARefusedExit (key) || storedOnThePanelSince (key, save))
            return true;
        const auto history = storedHistory.find (key);
        if (history == storedHistory.end())
            return false;
        const auto from = saves[(size_t) save].sentFrom;
        for (auto later = carried.find (save); later != carried.end(); ++later)
        {
            const auto carriedThen = later->second.find (key);
            if (carriedThen == later->second.end())
                continue;
            const auto& content = later->first == save ? values : carriedThen->second;
            if (std::any_of (history->second.begin(), history->second.end(),
                             [&] (const StoredContent& c) { return c.atMessage >= from && c.values == content; }))
                return true;
        }
        return false;
    }

    /** A save said OK: the instrument stored what it carried. */
    void requireHeld (const Answered& group)
    {
        if (holdsAsSaved (group))
            return;
        if (trace)
            for (const auto& [key, save] : carriedBy (group))
                if (! storedAsCarried (key, carried.at (save).at (key), save))
                {
                    std::fprintf (stderr, "save %d of %d: the instrument holds %s, the save %s (from message %d)\n", save, key,
                                  describe (held (key)).c_str(), describe (carried.at (save).at (key)).c_str(), (int) saves[(size_t) save].sentFrom);
                    if (const auto h = storedHistory.find (key); h != storedHistory.end())
                        for (const auto& c : h->second)
                            std::fprintf (stderr, "  held %s after message %d\n", describe (c.values).c_str(), (int) c.atMessage);
                }
        require (false, "no save is called OK while the instrument does not hold what the user saved");
    }

    /** The instrument's side of each message the editor sends: what a dump left
        the instrument holding under the key it names, after it was handled. */
    std::vector<Bytes> respond (const Bytes& message)
    {
        auto replies = model.respond (message);
        const auto sentAt = fuzz.instrument().getSentCount() - 1;
        if (const auto key = keptKeyOf (message))
        {
            const int tracked = trackedKeyOf (*key);
            if (tracked >= 0)
                storedHistory[tracked].push_back ({ held (tracked), sentAt });
        }
        return replies;
    }

    /** No save the user made of a slot before its panel store lands on it once
        the editor has read that store's report (see lastSaved). Looked at once
        an action is done: a save the action makes is known only then, and may
        carry what an older save did. */
    void requireNothingOlderOverThePanel() const
    {
        for (const auto& [slot, heard] : heardPanelStore)
        {
            const auto history = storedHistory.find (slot);
            if (history == storedHistory.end())
                continue;
            const auto& savedTo = everSaved.at (slot);
            const auto panel = savedTo.begin() + (std::ptrdiff_t) heard.soundAt;
            for (const auto& stored : history->second)
            {
                if (stored.atMessage < heard.sentFrom || std::find (savedTo.begin(), panel, stored.values) == panel
                    || std::find (panel, savedTo.end(), stored.values) != savedTo.end())
                    continue;
                if (trace)
                    std::fprintf (stderr, "slot %d: message %d stored %s over the panel's sound, heard from message %d on\n", slot,
                                  (int) stored.atMessage, describe (stored.values).c_str(), (int) heard.sentFrom);
                require (false, "no save made before the panel stored a patch is stored over it once the editor has its report");
            }
        }
    }

    /** What a dump the editor sends stores, as the editor's ledger names it. */
    static std::optional<SaveLedger::Key> keptKeyOf (const Bytes& message)
    {
        using Kind = SaveLedger::Kind;
        const auto kind = InstrumentModel::classify (message);
        if (kind == RequestKind::PatchDump)
        {
            if (message[8] == MainContentComponent::initPatchBank)
                return SaveLedger::Key { Kind::initPatch, 0 };
            return SaveLedger::Key { Kind::patch, (message[8] & 3) * 128 + (message[9] & 0x7F) };
        }
        static const std::pair<RequestKind, Kind> blocks[] = {
            { RequestKind::GlobalDump, Kind::global }, { RequestKind::MidiCcDump, Kind::midiCc },
            { RequestKind::MacroDump, Kind::macro },   { RequestKind::HardwareStore, Kind::hardware },
        };
        for (const auto& [dump, ledgerKind] : blocks)
            if (kind == dump)
                return SaveLedger::Key { ledgerKind, 0 };
        if (kind == RequestKind::TouchCurveDump)
            return SaveLedger::Key { Kind::touchCurve, message[10] };
        if (kind == RequestKind::CategoryDump)
            return SaveLedger::Key { Kind::category, message[9] };
        return std::nullopt;
    }

    /** This schedule's key of what a ledger key names, or -1 where it looks at
        none of it. */
    static int trackedKeyOf (const SaveLedger::Key& key)
    {
        switch (key.kind)
        {
            case SaveLedger::Kind::patch: return key.index;
            case SaveLedger::Kind::initPatch: return initSlot;
            case SaveLedger::Kind::global: return settingsKey (Global);
            case SaveLedger::Kind::midiCc: return settingsKey (MidiCc);
            case SaveLedger::Kind::macro: return settingsKey (Macro);
            case SaveLedger::Kind::hardware: return settingsKey (Hardware);
            case SaveLedger::Kind::touchCurve: return key.index == 0 ? settingsKey (Expert) : key.index == 4 ? lastCurveKey : -1;
            case SaveLedger::Kind::category: return key.index < trackedCategories ? categoryKey (key.index) : -1;
        }
        return -1;
    }

    /** The load of a connection sends what the editor keeps before it reads the
        instrument back: by the load's first request, a dump has gone since the
        connection was made for everything kept then and still kept (unless the
        kept patches' dump gave up, which leaves them for the next connection). */
    void checkWhatTheLoadSendsFirst()
    {
        for (const auto& message : fuzz.instrument().getSentSince (sentScanned))
        {
            ++sentScanned;
            if (const auto key = keptKeyOf (message))
                dumpedSinceConnection.insert (*key);
            if (! loadDue || InstrumentModel::classify (message) != RequestKind::Versions)
                continue;
            loadDue = false;
            for (const auto& key : keptAtConnection)
            {
                const bool patch = key.kind == SaveLedger::Kind::patch || key.kind == SaveLedger::Kind::initPatch;
                if (m.saveLedger.holds (key) && ! (patch && keptPatchesGaveUp))
                    require (dumpedSinceConnection.count (key) != 0, "the connection's load sends what is kept before it reads the instrument back");
            }
        }
    }

    /** New lines: each save's "OK" while the instrument holds what that save
        carried; each load's "OK" with every patch it read in its own slot. */
    void observe()
    {
        // The load of a connection closes a manager left open by a refused "Exit":
        // its changes are saved then, and go before the load.
        const bool managerOpen = m.categoryManager->isVisible();
        if (managerSeenOpen && ! managerOpen && ! closedByTheSchedule)
        {
            const int since = (int) lines.size();
            const int save = startedSaving (Categories, false);
            for (int c = 0; c < juce::jmin (trackedCategories, m.categoryManager->getCategoryCount()); ++c)
                track (categoryKey (c), Categories, categoryShown (c), since, save);
        }
        managerSeenOpen = managerOpen;
        closedByTheSchedule = false;

        // A category dump the editor begins has one line for the categories it
        // carries, and takes what was held back of them.
        const bool dumpingCategories = m.categoryDumpActive != 0;
        if (dumpingCategories && ! categoryDumpSeen)
        {
            Answered dump;
            for (int i = 0; i < juce::jmin (m.categoryDumpCount, 32); ++i)
            {
                const int c = m.categoryDumpList[i];
                dump.keys.push_back (categoryKey (c));
                const auto held = heldCategorySaves.find (c);
                if (held == heldCategorySaves.end())
                    continue;
                dump.saves.insert (dump.saves.end(), held->second.begin(), held->second.end());
                heldCategorySaves.erase (held);
            }
            awaiting[Categories].push_back (std::move (dump));
        }
        categoryDumpSeen = dumpingCategories;

        // The user's category load reads the instrument's copy over each category
        // it passes, and over every one once it ends whole; cut short, it leaves
        // the rest kept.
        const bool usersCategoryLoad = m.categoryLoadActive != 0 && m.loadAllActive == 0;
        for (auto key = categoriesToReadOver.begin(); key != categoriesToReadOver.end();)
        {
            if (usersCategoryLoad && *key - categoryKey (0) < m.categoryLoadIndex)
            {
                lastSaved.erase (*key);
                key = categoriesToReadOver.erase (key);
            }
            else
                ++key;
        }

        std::vector<juce::String> step;
        const auto& store = m.midiLog->getStore();
        for (; checkedRows < m.midiLog->getNumRows(); ++checkedRows)
        {
            const auto* entry = store.getEntry (checkedRows);
            if (entry != nullptr && entry->device == MidiLogStatus)
                step.push_back (store.getRowText (checkedRows));
        }

        for (size_t n = 0; n < step.size(); ++n)
        {
            const auto& line = step[n];
            lines.push_back (line);
            if (trace)
                std::fprintf (stderr, "line: %s\n", line.toRawUTF8());

            if (line.startsWith ("Load all start "))
            {
                // A connection: its load is due.
                loadDue = true;
                keptAtConnection = m.saveLedger.keys();
                dumpedSinceConnection.clear();
                keptPatchesGaveUp = false;
            }
            if (line == "Dump patch fail.Exit dump")
                keptPatchesGaveUp = true;

            if (line == "Load CATEGORY fail!" || line.startsWith ("Categories incomplete: "))
                categoriesWhole = false;
            if (line == "Load CATEGORY OK!")
            {
                categoriesLoaded = true;
                categoriesWhole = true;
                if (m.loadAllActive == 0)
                    for (int key : std::exchange (categoriesToReadOver, {}))
                        lastSaved.erase (key);
            }

            if (const int family = familyLoaded (line); family >= 0)
                saved.erase (settingsKey (family));

            // An OK for part of a save, with a line for the rest, answers the save
            // with that line.
            if (const int family = familyStored (line); family >= 0)
            {
                const bool restNotStored = n + 1 < step.size() && step[n + 1].contains ("stopped")
                                           && (familiesNotStored (step[n + 1]) & (1 << family)) != 0;
                if (! restNotStored)
                    answered (family, Save::stored);
            }

            // What the editor says it keeps is what it has not had stored.
            // (The save the action itself makes is counted once the action is
            // done, as its line comes before the harness knows of it.)
            if (saysKept (line))
                for (int family = 0; family < families; ++family)
                    if ((familiesNamed (line) & (1 << family)) != 0 && ! mayKeep (family))
                        keptUnexplained |= 1 << family;

            // A refused or unanswered category is sent again with a line of its own.
            const bool sentAgain = n + 1 < step.size() && step[n + 1] == "Dump CATEGORY retry.";
            if (const int notStored = familiesNotStored (line); notStored != 0 && ! sentAgain)
            {
                for (int family = 0; family < families; ++family)
                {
                    if ((notStored & (1 << family)) == 0)
                        continue;
                    // A connection or an update stops every save of the family that waits.
                    if (line.contains ("stopped"))
                        while (! awaiting[(size_t) family].empty())
                            answered (family, Save::notStored);
                    else
                        answered (family, Save::notStored);
                }
            }

            // The load of a connection reads nothing over what the editor keeps.
            if (line == "Load all patches OK.")
                requireSlotsAsOnTheInstrument (0, 512);
            else if (line == "Load bank patches OK." && loadedBank >= 0)
                requireSlotsAsOnTheInstrument (loadedBank * 128, 128);
            else if (line == "Load patch OK." && loadedSlot >= 0)
                requireSlotsAsOnTheInstrument (loadedSlot, 1);
            else if (line == "Load init patch OK.")
                require (std::equal (std::begin (m.initPatch), std::end (m.initPatch), model.memory.initPatch.begin()),
                         "a load that says OK holds the initial patch the instrument holds");
            else if (line == "Change patch OK.")
                requireSlotsAsOnTheInstrument (currentSlot(), 1);
        }

        if (m.categoryLoadActive == 0 || m.loadAllActive != 0)
            categoriesToReadOver.clear();

        checkWhatTheLoadSendsFirst();
    }

    static std::string describe (const std::vector<int>& values)
    {
        std::string text;
        for (size_t i = 0; i < values.size() && i < 12; ++i)
            text += std::to_string (values[i]) + " ";
        return text;
    }

    void requireSlotsAsOnTheInstrument (int first, int count)
    {
        for (int slot = first; slot < first + count; ++slot)
        {
            if (maybeKept.count (slot) != 0)
                continue; // the user's, which the load reads nothing over
            if (unheardPanelReport.count (slot) != 0)
                continue; // the panel stored there, and the editor has no report of it
            const int* onTheInstrument = model.memory.patch (slot / 128, slot % 128);
            const bool same = std::equal (editorPatch (slot), editorPatch (slot) + patchValues, onTheInstrument);
            if (trace && ! same)
                std::fprintf (stderr, "slot %d: the editor holds %s, the instrument %s\n", slot,
                              describe ({ editorPatch (slot), editorPatch (slot) + patchValues }).c_str(),
                              describe ({ onTheInstrument, onTheInstrument + patchValues }).c_str());
            require (same, "a load that says OK holds every patch in its own slot");
        }
    }

    void checkEverySave()
    {
        if (trace)
        {
            for (const auto& [key, s] : saved)
                std::fprintf (stderr, "saved %d (since line %d): %s%s%s\n", key, s.since,
                              held (key) == s.values ? "on the instrument" : "not on the instrument",
                              shown (key) == s.values ? ", in the editor" : "", saidNotStored (s) ? ", said" : "");
        }

        // A save that failed or was stopped leaves the values in the editor, kept
        // for the next connection's load, which sends them.
        for (const auto& [key, s] : saved)
            require (held (key) == s.values || (shown (key) == s.values && saidNotStored (s)) || valueLostUnanswered (key)
                         || heldAsShownAtARefusedExit (key),
                     "what the user saved is on the instrument, or in the editor with a line that says it is not");

        // The instrument holds nothing but what it held before and what the user
        // saved: no emptied category, no patch of another slot.
        std::vector<int> keys { initSlot, settingsKey (Global), settingsKey (MidiCc), settingsKey (Macro), settingsKey (Expert),
                                lastCurveKey, settingsKey (Hardware) };
        for (int slot = 0; slot < initSlot; ++slot)
            keys.push_back (slot);
        for (int category = 0; category < 32; ++category)
            keys.push_back (categoryKey (category));
        for (int key : keys)
        {
            const auto now = held (key);
            const auto& savedTo = everSaved[key];
            const bool known = now == held (before, key) || std::find (savedTo.begin(), savedTo.end(), now) != savedTo.end();
            if (trace && ! known)
                std::fprintf (stderr, "key %d: the instrument holds %s\n", key, describe (now).c_str());
            require (known, "the instrument holds what it held before or what the user saved, nothing else");
        }
    }

    /** What is still kept goes at the next connection: on an instrument that
        answers every message, its load stores all of it. The instrument then
        holds what the user last saved of each thing, whatever the editor shows. */
    void storeWhatWasKept()
    {
        // A last connection, on which every message is answered: whatever the
        // faults did before, its load reads the whole instrument, and what was
        // kept goes and is stored.
        model.clearFaults();
        const int since = (int) lines.size();
        m.buttonClicked (m.refreshButton.get());
        fuzz.deliver();
        observe();
        // Refresh is refused only beside a transfer, with its line; taken, it
        // closes the ports, which a "Nelvor is not connected!" shown last
        // would otherwise seem to say again.
        require (std::find (lines.begin() + since, lines.end(), "Nelvor is busy! Try again later.") == lines.end(),
                 "Refresh is taken once the traffic has ended");
        runToTheEnd();
        requireNothingOlderOverThePanel();
        const auto loaded = std::find (lines.begin() + since, lines.end(), "Load all patches OK.");
        require (loaded != lines.end() && std::find (loaded, lines.end(), "Load init patch OK.") != lines.end()
                     && std::find (loaded, lines.end(), "Change patch OK.") != lines.end(),
                 "the last connection's load ends whole");
        require (m.saveLedger.isEmpty(), "a connection on which every message is answered stores what was kept");
        for (const auto& [key, values] : lastSaved)
        {
            // A HARDWARE value the editor sent last and the instrument lost is not
            // known to the editor.
            if (valueLostUnanswered (key) || (key == settingsKey (Hardware) && model.hardwareValueLost (2)))
                continue;
            if (trace && held (key) != values)
                std::fprintf (stderr, "saved %d: the instrument holds %s, the last save %s\n", key, describe (held (key)).c_str(),
                              describe (values).c_str());
            require (held (key) == values, "the instrument ends with what the user last saved");
        }
    }

    static const juce::File& updateImage()
    {
        static const juce::File file = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("nelvor-fuzz-transfers-" + juce::String (juce::Time::currentTimeMillis()) + "-"
                                        + juce::String (juce::Random::getSystemRandom().nextInt()) + ".bin");
            const auto image = nelvor::test::makeStandInUpdateImage();
            require (f.replaceWithData (image.data(), image.size()), "the update image is written");
            return f;
        }();
        return file;
    }

    FuzzEditor& fuzz;
    MainContentComponent& m;
    InstrumentModel& model;
    const InstrumentModel& before; // the instrument as each input finds it
    bool& portsGone;               // the cable went out: the ports the editor holds lead nowhere
    // NELVOR_FUZZ_TRACE=1 shows what a finding did, logged and kept.
    const bool trace = std::getenv ("NELVOR_FUZZ_TRACE") != nullptr;

    int checkedRows = 0;
    std::vector<juce::String> lines;
    std::map<int, Saved> saved; // by key
    /** By key, what the user last saved to the instrument, whatever the editor
        shows since; gone only when the user loads the instrument's copy.

        A patch the instrument's panel stores is the newest thing in its slot,
        once the editor has read its report: it is then what the slot must end
        with, in place of what the user saved there before, until the user saves
        the slot again; and no save the user made of the slot before that store
        may be stored over it. Until the report comes (or where it is lost) the
        editor cannot know of it, and the slot is held to nothing. */
    std::map<int, std::vector<int>> lastSaved;
    std::vector<Save> saves;
    /** By family, the saves that await their line, oldest first; a group that
        went as one dump (categories held back, then sent) has one line. */
    std::array<std::deque<Answered>, families> awaiting;
    /** By family, fail lines not yet given to a save (see answered). */
    std::array<int, families> failLinesWaiting {};
    /** By category, the saves made while no dump could go. */
    std::map<int, std::vector<int>> heldCategorySaves;
    /** This step's lines of a family with no save awaiting one (see claimOwnLines). */
    struct Unclaimed
    {
        int line;
        int family;
        Save::Outcome outcome;
    };
    std::vector<Unclaimed> unclaimed;
    bool unplugged = false;
    bool deaf = false;
    /** When each timer the schedule fired ran out: the serial of the next reply
        then, and the editor's clock of waits after it; the first, the input's
        start. */
    struct Moment
    {
        std::uint64_t queued;
        std::int64_t clock;
    };
    std::vector<Moment> moments { { fuzz.instrument().getQueuedSoFar(), m.owedAnswers.getWaited() } };
    /** The replies queued before the last wait that forgot what was owed in a
        silence. */
    std::uint64_t answeredNothingBefore = 0;
    /** What the editor had sent when the action under way began. */
    std::size_t actionSentFrom = 0;
    /** By save, what it carried under each key it covers. */
    std::map<int, std::map<int, std::vector<int>>> carried;
    /** By key, what the instrument held under it after each dump of it, with the
        index of that dump among what the editor sent. */
    struct StoredContent
    {
        std::vector<int> values;
        std::size_t atMessage;
    };
    std::map<int, std::vector<StoredContent>> storedHistory;
    // The load of the connection, due from its line until its first request.
    std::size_t sentScanned = 0;
    bool loadDue = false;
    std::vector<SaveLedger::Key> keptAtConnection;
    std::set<SaveLedger::Key> dumpedSinceConnection;
    bool keptPatchesGaveUp = false;
    bool portsClosed = false;           // by Refresh or the watchdog, until the reconnection runs
    int keptUnexplained = 0;            // families a line said kept with no save of theirs unstored
    bool categoryDumpSeen = false;
    bool managerSeenOpen = false;
    bool closedByTheSchedule = false; // by its "Exit" or its update, which save what it showed
    /** By key, every content the user saved to it: what the instrument may hold
        beside what it held before. */
    std::map<int, std::vector<std::vector<int>>> everSaved; // and every sound the panel stored
    /** Each panel store: its slot, where its sound is among everSaved of the
        slot (the user's saves before it come first), how many of the saves its
        patch may be newer than (those made before it, and once the editor has
        read its report, those made before that), and the serial of its report. */
    struct PanelStore
    {
        int slot;
        std::size_t soundAt;
        std::size_t savesOlder;
        std::uint64_t report;
    };
    std::vector<PanelStore> panelStores;
    int panelSounds = 0;
    /** By slot, the last panel store whose report the editor read, and what the
        editor had sent before it read it. */
    struct HeardPanelStore
    {
        std::size_t soundAt;
        std::size_t sentFrom;
    };
    std::map<int, HeardPanelStore> heardPanelStore;
    /** By slot, the report of the panel's latest store there while the editor
        has not read it (on its way, or lost). */
    std::map<int, std::uint64_t> unheardPanelReport;
    std::map<int, std::vector<std::vector<int>>> shownAtARefusedExit; // by category key
    /** By key, the save the editor may still keep, not having had it stored (a
        load the user starts replaces it only once it has read it over). */
    std::map<int, int> maybeKept;
    /** The categories kept from a save that the user's category load has not yet
        read over. */
    std::set<int> categoriesToReadOver;
    int loadedBank = -1;
    int loadedSlot = -1;
    bool categoriesLoaded = false;
    /** No category load has stopped short of the instrument's last category
        since the last that read them all. */
    bool categoriesWhole = true;
    bool updateStarted = false;
    int connections = 0, updates = 0;
};

//==============================================================================
struct Target
{
    FuzzEditor fuzz;
    InstrumentModel pristine;
    InstrumentModel model;
    int outputIndex = 0;

    int noiseFloorShown = 0;
    juce::uint8 lastCurveShown = 0;
    bool portsGone = false;

    Target()
    {
        fuzz.instrument().holdReplies (true);
        // Device Out on a look-alike port reaches nothing.
        fuzz.instrument().hearOnlyOn ("Nelvor");
        outputIndex = fuzz.editor().deviceOutCombo->getSelectedItemIndex();
        noiseFloorShown = fuzz.editor().expertPage->getExpertSetting (2, 0);
        lastCurveShown = fuzz.editor().expertPage->touchCurves[4][10];
    }

    /** Each input starts from the same editor and instrument: what the schedule
        touches beside the editor's plain values (the chosen output, the dialogs
        left open, the shown settings, the selected patch) is put back too, so that
        a finding runs the same on its own. */
    void reset()
    {
        auto& m = fuzz.editor();
        while (fuzz.instrument().loseNext()) {}
        fuzz.instrument().setSilent (false);
        if (portsGone)
        {
            // The ports the editor held went with the cable: it opens them anew.
            fuzz.instrument().reappear();
            m.closeMidiOutput();
            m.closeMidiInput();
            portsGone = false;
        }
        if (m.deviceOutCombo->getSelectedItemIndex() != outputIndex)
            m.deviceOutCombo->setSelectedItemIndex (outputIndex, juce::sendNotificationSync);
        m.transferDialog->setVisible (false);
        m.updatePanel->setVisible (false);
        if (m.categoryManager->isVisible())
            m.categoryManager->setVisible (false);
        fuzz.reset();

        m.globalPage->setGlobalSetting (2, 0, false);
        m.globalPage->setCcSlotFromNumber (0, ccNumbers[0]);
        m.macroPage->setMacroSetting (21, 0);
        m.expertPage->touchCurves[0][10] = 0;
        m.expertPage->touchCurves[4][10] = lastCurveShown;
        m.expertPage->setExpertSetting (2, 0, noiseFloorShown);
        m.patchSelectorPanel->setCurrentPatch (m.currentBank, m.currentPatch);
        fuzz.deliver();
        // A connected editor's watchdog waits for the instrument's silence.
        m.startTimer (TimerWatchdog, Waits::watchdogSilence);

        model = pristine;
        model.attachTo (fuzz.instrument());
    }
};

Target& target()
{
    static Target t;
    return t;
}

//==============================================================================
// Seeds: the roads that lost an edit or said "OK" for what the instrument did not
// hold, one at a time.

using Event = std::vector<int>;

Bytes events (std::initializer_list<Event> list)
{
    Bytes all;
    for (const auto& e : list)
        for (int b : e)
            all.push_back ((std::uint8_t) b);
    return all;
}

int kindIndex (RequestKind kind)
{
    for (int i = 0; i < (int) std::size (faultKinds); ++i)
        if (faultKinds[i] == kind)
            return i;
    return 0;
}

/** The event that runs out a timer. */
Event runOut (TimerId id)
{
    for (int i = 0; i < (int) std::size (allTimerIds); ++i)
        if (allTimerIds[i] == id)
            return { 4, i };
    return {};
}

const Event handAll { 1, 15 };

void writeSeeds (SeedWriter& seeds)
{
    const int patchDump = kindIndex (RequestKind::PatchDump);
    const int globalDump = kindIndex (RequestKind::GlobalDump);
    const int categoryDump = kindIndex (RequestKind::CategoryDump);
    const int global = kindIndex (RequestKind::Global);
    const int patch = kindIndex (RequestKind::Patch);

    // A bank, all patches, one patch, "Save Patch" and the initial patch saved,
    // a message lost, then each way of connecting again.
    for (int cut = 0; cut < 3; ++cut)
    {
        seeds.add ("bank-lost-" + std::to_string (cut),
                   events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 0, 3 }, { 6, TransferScopeBank }, handAll, { 13, cut, 0 } }));
        seeds.add ("all-lost-" + std::to_string (cut),
                   events ({ { 5, 1, 44, 20, 1, 7 }, { 3, patchDump, 0, 2 }, { 6, TransferScopeAll }, handAll, handAll, { 13, cut, 0 } }));
        seeds.add ("patch-lost-" + std::to_string (cut),
                   events ({ { 5, 0, 0, 20, 1, 0 }, { 3, patchDump, 0, 0 }, { 7, 0, 0 }, { 13, cut, 0 } }));
        seeds.add ("init-lost-" + std::to_string (cut), events ({ { 3, patchDump, 0, 0 }, { 8, 33, 0 }, { 13, cut, 0 } }));
        seeds.add ("global-lost-" + std::to_string (cut),
                   events ({ { 9, 0, 5 }, { 3, globalDump, 0, 0 }, { 10, 0 }, { 13, cut, 0 } }));
        seeds.add ("bank-load-late-" + std::to_string (cut),
                   events ({ { 11, 1 }, { 1, 15 }, { 1, 15 }, { 13, cut, 0 }, runOut (TimerLoadAllStart) }));
    }

    // A save answered late, a refused load, a second save whose message is lost.
    seeds.add ("global-refused-load",
               events ({ { 9, 0, 3 }, { 10, 0 }, runOut (TimerSettingsDump), { 0 }, { 3, global, 1, 0 }, { 11, 3 }, handAll, runOut (TimerGlobal), handAll,
                         { 9, 0, 5 }, { 3, globalDump, 0, 0 }, { 10, 0 }, runOut (TimerSettingsDump) }));
    seeds.add ("patch-refused-load",
               events ({ { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopePatch }, runOut (TimerWatchdog), { 3, patch, 1, 0 }, { 11, 0 }, handAll,
                         runOut (TimerPatches), { 5, 0, 0, 20, 1, 0 }, { 3, patchDump, 0, 0 }, { 6, TransferScopePatch }, handAll, runOut (TimerPatchDump) }));

    // Three answers late past their waits, then a later save lost.
    seeds.add ("global-copies",
               events ({ { 9, 0, 3 }, { 10, 0 }, runOut (TimerSettingsDump), { 9, 0, 4 }, { 10, 0 }, runOut (TimerSettingsDump), runOut (TimerSettingsDump), { 9, 0, 5 },
                         { 3, globalDump, 0, 0 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump) }));
    seeds.add ("macro-sent-again",
               events ({ { 3, kindIndex (RequestKind::MacroDump), 0, 0 }, { 10, 2 }, runOut (TimerSettingsDump), { 9, 2, 55 }, { 10, 2 }, { 9, 2, 66 } }));

    // Categories changed, their dump cut or refused.
    seeds.add ("categories-cut",
               events ({ { 11, 6 }, handAll, { 3, categoryDump, 0, 0 }, { 12, 1, 2, 1 }, { 12, 0, 2, 0 }, { 13, 2, 0 } }));
    seeds.add ("categories-refused",
               events ({ { 11, 6 }, handAll, { 13, 2, 0 }, { 12, 0, 3, 5 }, { 3, categoryDump, 1, 0 }, { 3, categoryDump, 1, 1 },
                         runOut (TimerConnect) }));

    // The save prompt open while the watchdog reconnects.
    seeds.add ("prompt-across-reconnect",
               events ({ { 8, 40, 1 }, handAll, { 14, 2, 17 }, { 13, 2, 0 }, runOut (TimerConnect), handAll, { 15, 0 } }));

    // The five touch curves saved while a barrier's reply and two answers are
    // lost: the saves settle again and again unless settling has a bound.
    seeds.add ("touch-curves-settle", Bytes { 0x0a, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04,
                                              0x00, 0x00, 0x0a, 0x0b, 0x02, 0x10, 0x09, 0x00, 0x05, 0x03, 0x25, 0xdc,
                                              0x00, 0x0a, 0x09, 0x02, 0x33, 0x0a, 0x02, 0x3c, 0x02, 0x42 });

    // "Refresh", then the watchdog: two reconnections wait. The first connects,
    // a bank save starts, and the second comes due in the middle of it.
    seeds.add ("two-reconnections",
               events ({ { 13, 0, 0 }, runOut (TimerWatchdog), runOut (TimerConnect), { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank },
                         { 1, 3 }, runOut (TimerReconnect), { 8, 33, 0 }, handAll }));

    // A bank load gives up on a slot whose replies are late; they come during the
    // next bank load.
    seeds.add ("bank-load-gave-up",
               events ({ { 11, 1 }, { 1, 7 }, runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches),
                         runOut (TimerPatches), runOut (TimerPatches), { 11, 1 }, handAll }));

    // A category change held while offline; the instrument is lost again (during
    // a settings save) before the connection's load begins, and the user changes
    // another category.
    seeds.add ("load-begun-offline",
               events ({ { 11, 6 }, handAll, runOut (TimerWatchdog), { 12, 1, 1, 35 }, runOut (TimerConnect), { 10, 123 }, { 0 }, runOut (TimerWatchdog),
                         runOut (TimerLoadAllStart), { 12, 0, 0, 3 }, runOut (TimerConnect), handAll }));

    // A category dump stopped by the watchdog, a change held while offline, and
    // the stopped dump's answer after the reconnection: its "OK" is the earlier
    // dump's, and the held change goes with the load.
    seeds.add ("category-answer-after-stop", Bytes { 0x0b, 0x06, 0x01, 0x02, 0x00, 0x0c, 0x00, 0x01, 0x01, 0x23, 0x04, 0x02, 0x0a, 0x7b,
                                                     0x00, 0x04, 0x0d, 0x04, 0x01, 0x0c, 0x00, 0x00, 0x03, 0x04, 0x02, 0x01, 0x0f });

    // The EXPERT MODE settings saved and their waits run out, so they are kept;
    // the output switched to another port; the late answers of those saves come,
    // and the settings are changed and saved again to no instrument: no late
    // answer says "OK" over a save that is kept.
    seeds.add ("late-answer-over-kept-save", Bytes { 0x09, 0x05, 0x0a, 0x0d, 0x09, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10,
                                                    0x02, 0x0d, 0x09, 0x88, 0x00, 0x00, 0x89, 0x89, 0x89, 0x00, 0x0a, 0x43,
                                                    0xff });

    // An all-patch dump stopped for the reconnection, its 512 patches kept; the
    // connection's load sends them while the output is switched to another port:
    // the kept dump gives up once, and the load is not held up by it patch by patch.
    seeds.add ("kept-dump-gives-up-whole", Bytes { 0x74, 0x74, 0x76, 0x74, 0x06, 0xd0, 0x0d, 0x02, 0xb4, 0x00, 0x00, 0x01,
                                                  0x03, 0x04, 0x02, 0x03, 0x00, 0x03, 0x0f, 0x11, 0x01, 0x6d, 0x01, 0x0f,
                                                  0x00, 0x01, 0x0f, 0x11, 0x00, 0x00, 0x0d, 0x09, 0x88, 0x74, 0x74 });

    // Two categories kept after their dump gave up; a later "Exit" that changes
    // only the first sends it alone, and the second stays kept under the line
    // that said so.
    seeds.add ("exit-leaves-kept-category", Bytes { 0x0b, 0x06, 0x01, 0x02, 0x00, 0x64, 0x64, 0x64, 0x01, 0x02, 0x00, 0x0c,
                                                    0xfa, 0xfa, 0xfa, 0x16, 0x16, 0x64, 0x64, 0x64, 0x01, 0x02, 0x00, 0x0c,
                                                    0x31, 0x64, 0x64, 0xac, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x9c,
                                                    0x9b, 0x9b, 0x64, 0x01, 0x01, 0x00, 0x01, 0xfe, 0x0c, 0x64, 0x64, 0x64,
                                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7e, 0x00, 0x08, 0x64, 0x64,
                                                    0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64,
                                                    0x64, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x64, 0x64, 0x16, 0x16,
                                                    0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x5b, 0x16, 0x5b, 0x16, 0x16, 0x7b });

    // The EXPERT MODE settings saved while their messages cannot go: each fails
    // in the save's own step, and those lines answer that save.
    seeds.add ("save-fails-at-once", Bytes { 0x0b, 0x06, 0x01, 0x07, 0x04, 0x0d, 0x94, 0x01, 0x01, 0x01, 0x06, 0x05,
                                             0x02, 0x00, 0xb8, 0xf8, 0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0x9c, 0xff, 0x9c,
                                             0x9c, 0x01, 0x03, 0x04, 0x02, 0x03, 0x00, 0x03, 0x0f, 0x11, 0x01, 0x6d,
                                             0x01, 0x0f, 0x11, 0x00, 0x00, 0x0d, 0x09, 0x88, 0x74, 0x9c, 0x00, 0x00,
                                             0x04, 0x0d, 0x01, 0x0a, 0x00, 0x04, 0x10, 0x04, 0xff, 0xff, 0xff, 0x20,
                                             0x10, 0x03, 0x04, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10,
                                             0x03, 0x04, 0x00, 0x00, 0x00, 0x0a, 0x0b, 0x04, 0x10, 0x03, 0x04, 0x04,
                                             0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x00, 0x0a, 0x00,
                                             0x04, 0x10, 0x04, 0x43, 0x0a, 0x00, 0x04, 0x10, 0x03, 0x04, 0x24, 0x0c,
                                             0x00, 0x00, 0x03, 0x04, 0x02, 0x2f, 0x01, 0x9c, 0xfd, 0x04, 0x0d, 0x0c,
                                             0x01, 0x01, 0x01, 0x06, 0x05, 0x02, 0x00, 0x04, 0x07, 0x74, 0xff, 0x9c });

    // The manager left open by a refused "Exit", then the watchdog: offline, its
    // "Load" is refused before it empties the manager, whose change then goes
    // with the next connection.
    seeds.add ("category-load-offline", Bytes { 0x00, 0x04, 0x4c, 0x00, 0x0d, 0x01, 0x17, 0x0b, 0x06, 0x0b, 0x06, 0x01,
                                                0x02, 0x0a, 0x00, 0x04, 0x0b, 0x06, 0x01, 0x02, 0x00, 0x0c, 0x00, 0x01,
                                                0x04, 0x01, 0x02, 0x0a, 0x7b, 0x00, 0x04, 0x0d, 0xd8, 0x00, 0x00, 0x05,
                                                0x00, 0x04, 0x00, 0x0c, 0x00, 0x01, 0x03, 0x04, 0x02, 0x01, 0x0f, 0x0b,
                                                0x06, 0x10, 0xfc, 0x04, 0x07, 0x07 });

    // EXPERT MODE saved twice, the instrument refusing the first touch curve of
    // each: the second save's fail line comes before the first save's OK lines,
    // which wait until no touch curve is owed an answer.
    seeds.add ("touch-curve-fail-before-earlier-ok", Bytes { 0x03, 0x05, 0x03, 0x00, 0x0a, 0x0b, 0x03, 0x05, 0x0b, 0x00, 0x0a, 0x0b });

    // An all-patch dump stopped for the reconnection, its patches held, and a
    // device-id reply lost: the held dump at the next load must not pay for that
    // reply on every patch.
    seeds.add ("held-dump-lost-device-id", Bytes { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xbf, 0x0f, 0x7b, 0x93, 0x44, 0x74, 0x74, 0x74,
                                                   0x28, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
                                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xbf, 0x0b, 0x07, 0x04, 0x02,
                                                   0xbf, 0x93, 0x74, 0x74, 0x74, 0x74, 0x74, 0x07, 0x10, 0x04, 0x0b, 0x03, 0x00, 0x0e,
                                                   0x93, 0x74, 0x74, 0x76, 0x74, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0xf6, 0x0e,
                                                   0x02, 0xbf, 0x93, 0x74, 0x74, 0x74, 0x74, 0x74, 0x07, 0x10, 0x04, 0x0b, 0x03, 0x00,
                                                   0x0e, 0x93, 0x74, 0x74, 0x76, 0x74, 0x00, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x93,
                                                   0x74, 0x74, 0x76, 0x74, 0x00, 0x4e, 0x36, 0x62, 0x93, 0x0c, 0x0c, 0x0c, 0x76, 0xaa,
                                                   0xdf, 0xef, 0x5d, 0x4e, 0x74, 0x5b, 0x74, 0x74, 0x74, 0x74, 0x74, 0x74, 0x00, 0x74,
                                                   0x74, 0x00, 0x0e, 0x93, 0x74, 0x74 });

    // A MACRO load that failed, its replies late: they come after two saves of
    // the block, one of whose answers is lost, and put the instrument's values
    // back on the page, which the settled save then sends.
    seeds.add ("macro-load-answered-late",
               events ({ { 11, 4 }, runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro), runOut (TimerMacro),
                         runOut (TimerMacro), { 9, 2, 5 }, { 3, kindIndex (RequestKind::MacroDump), 0, 0 }, { 10, 2 }, { 10, 2 } }));

    // An update beside a bank save.
    seeds.add ("update-beside-bank",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, { 0 }, { 13, 3, 0 } }));

    // The load of a connection runs until it asks for the initial and the current
    // patch (567 replies before them); their wait runs out, and their replies come
    // late, during what the user does next: a bank load, a load of all patches,
    // one patch, or a bank saved with an edit of the patch chosen on the instrument.
    {
        std::initializer_list<Event> loadUntilItsEnd = { { 13, 2, 0 }, runOut (TimerConnect), runOut (TimerLoadAllStart) };
        Bytes start = events (loadUntilItsEnd);
        for (int i = 0; i < 35; ++i)
            start.insert (start.end(), handAll.begin(), handAll.end());
        const Bytes endRunsOut = events ({ { 1, 6 }, runOut (TimerPatches) });
        start.insert (start.end(), endRunsOut.begin(), endRunsOut.end());

        const std::pair<const char*, Bytes> next[] = {
            { "late-end-bank-load", events ({ { 11, 1 }, handAll }) },
            { "late-end-all-load", events ({ { 11, 2 }, handAll }) },
            { "late-end-patch-load", events ({ { 11, 0 }, handAll }) },
            { "late-end-bank-save", events ({ { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopeBank }, handAll }) },
        };
        for (const auto& [name, then] : next)
        {
            auto seed = start;
            seed.insert (seed.end(), then.begin(), then.end());
            seeds.add (name, seed);
        }
    }

    // A GLOBAL load cut by the watchdog while the instrument's refusal of its
    // request is on its way; after the reconnection, before its load, GLOBAL is
    // saved twice and the second message is lost. The same with a patch load and
    // a bank save, its refusal in the block form.
    seeds.add ("ended-load-refused-global",
               events ({ { 3, global, 1, 0 }, { 11, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 9, 0, 3 }, { 10, 0 }, { 9, 0, 5 },
                         { 3, globalDump, 0, 1 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll }));
    seeds.add ("ended-load-refused-patch",
               events ({ { 3, patch, 5, 0 }, { 11, 0 }, { 13, 2, 0 }, runOut (TimerConnect), { 5, 0, 0, 30, 9, 7 },
                         { 6, TransferScopeBank }, handAll, handAll }));

    // Two one-patch loads cut by the watchdog while their replies are on their
    // way (the first one refused, handed over after the reconnection, where it
    // wakes the watchdog), then a bank load.
    seeds.add ("two-cut-loads",
               events ({ { 3, patch, 1, 0 }, { 11, 0 }, { 13, 2, 0 }, runOut (TimerConnect), { 14, 0, 5 }, { 11, 0 }, { 0 },
                         { 13, 2, 0 }, runOut (TimerConnect), { 11, 1 }, handAll, handAll }));

    // A patch refused in the block form, then the next save; a bank save on an
    // instrument that acknowledges 7E 01.
    seeds.add ("block-form-refusal",
               events ({ { 3, patchDump, 5, 0 }, { 5, 0, 0, 20, 1, 0 }, { 6, TransferScopePatch }, handAll, { 5, 0, 0, 20, 1, 0 },
                         { 6, TransferScopePatch }, handAll }));
    // A spell of lost replies: a GLOBAL save lost, the next one's answer taken
    // for it and the barriers that settle it lost too; then the instrument answers
    // again and GLOBAL is saved once more.
    {
        const int deviceId = kindIndex (RequestKind::DeviceId);
        seeds.add ("lost-barriers",
                   events ({ { 3, globalDump, 0, 0 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), { 3, deviceId, 0, 0 },
                             { 3, deviceId, 0, 1 }, { 3, deviceId, 0, 2 }, { 3, deviceId, 0, 3 }, { 3, deviceId, 0, 4 },
                             { 9, 0, 3 }, { 10, 0 }, handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump),
                             handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll,
                             runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll, { 9, 0, 6 }, { 10, 0 },
                             handAll, runOut (TimerSettingsDump), handAll, runOut (TimerSettingsDump), handAll }));
    }

    // A manager left open by an "Exit" refused beside a category dump; its load
    // cut by the watchdog before it has read a category, then "Exit".
    seeds.add ("manager-load-read-none",
               events ({ { 11, 6 }, handAll, { 12, 1, 0, 5 }, { 12, 1, 0, 112 }, handAll, { 11, 6 }, { 13, 2, 0 } }));

    // A change in the manager left open beside the initial patch's save, the
    // manager's load read over it, and the same change made again.
    seeds.add ("change-again-after-manager-load",
               events ({ { 11, 6 }, handAll, { 8, 40, 0 }, { 12, 0, 3, 1 }, handAll, { 11, 6 }, handAll, { 12, 0, 3, 1 }, handAll }));

    // Three bank loads that get no answer, each given up after its waits: the
    // barriers owed grow with each wait. Then the answers come.
    {
        Bytes seed;
        for (int load = 0; load < 3; ++load)
        {
            const auto loadAndWaits = events ({ { 11, 1 }, runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches),
                                                runOut (TimerPatches), runOut (TimerPatches), runOut (TimerPatches) });
            seed.insert (seed.end(), loadAndWaits.begin(), loadAndWaits.end());
        }
        const auto answers = events ({ handAll });
        seed.insert (seed.end(), answers.begin(), answers.end());
        seeds.add ("silent-loads-then-answers", seed);
    }

    // Offline, the GLOBAL page's load runs (its requests go nowhere) while the
    // manager's change is left with "Exit".
    seeds.add ("manager-exit-offline-beside-load",
               events ({ { 11, 6 }, handAll, { 13, 1, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 11, 3 }, { 12, 0, 1, 5 },
                         runOut (TimerGlobal), runOut (TimerMidiCc) }));
    // A HARDWARE save kept (its store refused); during an update the EXPERT MODE
    // page is saved again with another value, which cannot go out.
    seeds.add ("hardware-kept-update-save",
               events ({ { 9, 5, 60 }, { 3, kindIndex (RequestKind::HardwareStore), 1, 0 }, { 10, 3 }, handAll, { 9, 5, 7 },
                         { 13, 3, 0 }, { 10, 3 } }));

    // The EXPERT MODE settings saved, their HARDWARE values lost on the way and
    // the store lost or refused; the connection after sends the values again.
    {
        const int value = kindIndex (RequestKind::HardwareValue);
        Bytes seed = events ({ { 9, 5, 60 } });
        for (int k = 0; k < 4; ++k)
        {
            const auto lost = events ({ { 3, value, 0, k } });
            seed.insert (seed.end(), lost.begin(), lost.end());
        }
        // Lost, the store goes again after a barrier; refused, it goes with the
        // next connection's load.
        for (const int refused : { 0, 1 })
        {
            auto both = seed;
            const auto rest = events ({ { 3, kindIndex (RequestKind::HardwareStore), refused, 0 }, { 10, 3 }, handAll,
                                        refused != 0 ? handAll : runOut (TimerSettingsDump), { 9, 5, 7 }, { 13, 2, 0 },
                                        runOut (TimerConnect), handAll });
            both.insert (both.end(), rest.begin(), rest.end());
            seeds.add (refused != 0 ? "hardware-values-lost-store-refused" : "hardware-values-lost", both);
        }
    }

    // Offline after the reconnection found no instrument: "Save Patch" to Nelvor
    // and the editor, a bank saved to Nelvor, the initial patch and the GLOBAL
    // settings saved; then the instrument is plugged in again and found.
    seeds.add ("saved-offline",
               events ({ { 13, 1, 3 }, { 13, 2, 0 }, runOut (TimerConnect), { 5, 0, 3, 20, 9, 0 }, { 7, 0, 3 }, { 5, 0, 9, 30, 5, 7 },
                         { 6, TransferScopeBank }, { 8, 41, 0 },
                         { 9, 0, 7 }, { 10, 0 }, { 13, 1, 3 }, runOut (TimerWatchdog), runOut (TimerConnect), handAll }));

    // Between the watchdog and its reconnection: a knob turn, "Save Patch" to
    // Nelvor, the initial patch and the GLOBAL settings saved.
    seeds.add ("watchdog-window",
               events ({ { 13, 2, 0 }, { 8, 50, 1 }, { 6, TransferScopePatch }, { 8, 41, 0 }, { 10, 0 }, runOut (TimerConnect), handAll }));

    // The manager left open beside a category dump; its "Load" cut short by the
    // watchdog after category 0; a change saved offline: no category the load
    // did not read back goes to the instrument empty.
    seeds.add ("manager-load-cut",
               events ({ { 11, 6 }, handAll, { 12, 1, 0, 5 }, { 12, 1, 0, 6 }, handAll, { 3, kindIndex (RequestKind::Category), 0, 1 },
                         { 11, 6 }, { 0 }, { 13, 2, 0 }, { 12, 0, 0, 7 } }));

    // The manager's "Load" cut by the watchdog after category 0, then "Add" and
    // "Exit" offline: no category is made in a place the load did not read.
    seeds.add ("add-after-failed-category-load",
               events ({ { 11, 6 }, handAll, { 3, kindIndex (RequestKind::Category), 0, 1 }, { 11, 6 }, { 0 }, { 13, 2, 0 },
                         { 12, 7, 0, 0 } }));

    // A bank's 4th patch lost, the rest cut by the watchdog: the next connection,
    // on an instrument that acknowledges 7E 01, sends every kept slot.
    seeds.add ("held-short-acknowledgement",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 0, 3 }, { 6, TransferScopeBank }, handAll, { 13, 2, 0 },
                         { 3, kindIndex (RequestKind::Global), 2, 3 }, runOut (TimerConnect), handAll, handAll, handAll }));

    // A bank's 4th patch refused in the block form: it and the 124 after it kept;
    // the first of them refused again at the reload each time it goes (7F 01):
    // kept, and not read over.
    seeds.add ("bank-refused-kept",
               events ({ { 5, 0, 0, 20, 1, 7 }, { 3, patchDump, 5, 3 }, { 6, TransferScopeBank }, handAll, handAll, handAll,
                         { 13, 2, 0 }, { 3, patchDump, 1, 0 }, { 3, patchDump, 1, 1 }, { 3, patchDump, 1, 2 }, { 3, patchDump, 1, 3 },
                         runOut (TimerConnect), handAll, handAll, handAll }));

    seeds.add ("short-acknowledgement-bank",
               events ({ { 3, kindIndex (RequestKind::Global), 2, 3 }, { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, handAll, { 13, 2, 0 },
                         runOut (TimerConnect), handAll }));

    // The EXPERT MODE settings saved and kept; Device Out on a look-alike, a patch
    // saved there, and the HARDWARE values sent at once beside that dump: they
    // reach no instrument, but the kept save takes them, and the next connection
    // stores them.
    seeds.add ("hardware-values-unheard-amend-kept-save",
               Bytes { 0x09, 0x00, 0x00, 0x00, 0x78, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10, 0x02, 0x0d,
                       0x09, 0x55, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff });

    // The same with the cable out beside a GLOBAL load: the values go to ports
    // that lead nowhere, and the kept save takes them all the same.
    seeds.add ("hardware-values-cable-out-amend-kept-save",
               Bytes { 0x09, 0x00, 0x00, 0x00, 0x78, 0x0f, 0x74, 0x00, 0x0a, 0x0f, 0x04, 0x10, 0x02, 0x0d, 0x09,
                       0x03, 0x0b, 0x03, 0x02, 0x07, 0x00, 0x7e, 0x00, 0x00, 0x89, 0x89, 0x00, 0x0a, 0x43, 0xff });

    // The EXPERT MODE settings kept while the instrument hears nothing; its page's
    // load started, and the settings saved beside it: what went at once into the
    // kept save, the load reads over once it ends whole. (The runs of 8A save the
    // settings again and again.)
    seeds.add ("hardware-values-amend-kept-save-under-its-load",
               events ({ { 0x0d, 0x01, 0x07, 0x00, 0x09, 0x29, 0x00, 0x09, 0x29, 0x0d, 0x0a, 0x3a, 0x00, 0x04, 0x10,
                           0x04, 0x43, 0x0a, 0x00, 0x01, 0x29, 0x09, 0x00, 0x02, 0xb2 },
                         Event (3, 0x8a),
                         { 0x03, 0x04, 0x0d, 0x04, 0x8a, 0x8b },
                         Event (20, 0x8a),
                         { 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x05, 0x00, 0x03, 0x14, 0x09, 0x4b, 0x06, 0x01, 0x08,
                           0x0a, 0x00, 0x00, 0x07, 0x29, 0x14, 0x09, 0x4b, 0x06, 0x01, 0x08, 0x0a, 0x00, 0x00, 0x07,
                           0x06, 0x01, 0x01, 0x0f, 0x0d, 0x02, 0x0a, 0x3a, 0x00, 0x04, 0x10, 0x04, 0x43, 0x0a, 0x00,
                           0x01, 0x03, 0x04, 0x0d, 0x04 },
                         Event (22, 0x8a),
                         { 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x05, 0xfa, 0xfc, 0xeb, 0xf7, 0xf6, 0xf9 },
                         Event (4, 0x8a),
                         { 0x02, 0x01, 0x0f } }));

    // A category change saved as the load of a connection closes the manager, its
    // dump cut by the watchdog and acknowledged late; later another category
    // changed and stored: that dump answers only its own category of the save.
    seeds.add ("category-save-answered-in-part",
               Bytes { 0x0b, 0x0d, 0x01, 0x07, 0x09, 0x08, 0x01, 0x05, 0x04, 0x10, 0x04, 0x10, 0x06, 0x0b, 0x25, 0x06, 0x01,
                       0x0f, 0x0d, 0x01, 0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0x03, 0x0c, 0x00, 0x00, 0x01, 0x05,
                       0x04, 0xfb, 0x04, 0x09, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04, 0x02, 0x04, 0x01, 0x00, 0x00,
                       0x0b, 0x0d, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04, 0x02, 0x04, 0x0d, 0x01, 0x00, 0x00, 0x0b,
                       0x03, 0x01, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0x03, 0x0d, 0x0c, 0x00, 0x00, 0x11, 0x03, 0x0c,
                       0x03, 0x0d, 0x02, 0x00, 0x04, 0x02, 0x0b, 0xab, 0x04, 0x0d, 0x01, 0x07, 0x01, 0x0f, 0xfb, 0x04,
                       0x09, 0x04, 0x10, 0x04, 0x84, 0x04, 0x0d, 0x04 });

    // What never reached the instrument. The ways of a silence: the instrument
    // hears nothing, its cable is out, or Device Out is on a look-alike port.
    const Event deafOnOrOff { 13, 1, 7 };
    const Event cableOutOrIn { 13, 1, 3 };
    const Event otherOutput { 13, 1, 0 };
    const Event instrumentOutput { 13, 1, 2 };
    const auto repeat = [] (Bytes& seed, const Event& event, int times) {
        for (int n = 0; n < times; ++n)
            seed.insert (seed.end(), event.begin(), event.end());
    };
    const auto append = [] (Bytes& seed, std::initializer_list<Event> list) {
        const auto more = events (list);
        seed.insert (seed.end(), more.begin(), more.end());
    };

    // A GLOBAL save kept in a silence longer than the longest answer takes, the
    // editor reconnecting meanwhile (the load's versions and MACRO steps given up
    // on twice); then the instrument answers, and its load ends whole.
    for (const auto& [name, silence] : { std::pair<const char*, Event> { "silence-deaf-kept-global", deafOnOrOff },
                                         std::pair<const char*, Event> { "silence-cable-out-kept-global", cableOutOrIn } })
    {
        Bytes seed = events ({ silence, { 9, 0, 5 }, { 10, 0 } });
        repeat (seed, runOut (TimerSettingsDump), 5);
        for (int cycle = 0; cycle < 2; ++cycle)
        {
            append (seed, { runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
            repeat (seed, runOut (TimerSettingsDump), 5);
            append (seed, { runOut (TimerLoadAllStart) });
            repeat (seed, runOut (TimerVersions), 6);
            repeat (seed, runOut (TimerMacro), 6);
        }
        append (seed, { silence, runOut (TimerWatchdog), runOut (TimerConnect), handAll, handAll });
        seeds.add (name, seed);
    }

    // Device Out on a look-alike: a category change and a bank saved there, each
    // twice, kept; Device Out back, Refresh: the connection's load stores them.
    {
        Bytes seed = events ({ { 11, 6 }, handAll, otherOutput, { 12, 0, 1, 5 } });
        repeat (seed, runOut (TimerCategoryDump), 4);
        append (seed, { { 12, 1, 2, 3 } });
        repeat (seed, runOut (TimerCategoryDump), 8);
        append (seed, { { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank } });
        repeat (seed, runOut (TimerPatchDump), 4);
        append (seed, { { 6, TransferScopeBank } });
        repeat (seed, runOut (TimerPatchDump), 8);
        append (seed, { instrumentOutput, { 13, 0, 0 }, runOut (TimerReconnect), handAll, handAll });
        seeds.add ("other-output-kept-saves", seed);
    }

    // A connection to an instrument that hears nothing: the versions step given
    // up on, the MACRO step asked for; then it answers.
    {
        Bytes seed = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { runOut (TimerMacro), deafOnOrOff, handAll, handAll });
        seeds.add ("silent-connection", seed);
    }

    // The versions step unanswered, then the instrument answers and the load ends;
    // a later connection's versions reply is taken for one of those requests.
    {
        Bytes seed = events ({ deafOnOrOff, runOut (TimerWatchdog), runOut (TimerConnect), runOut (TimerLoadAllStart) });
        repeat (seed, runOut (TimerVersions), 6);
        append (seed, { deafOnOrOff });
        repeat (seed, handAll, 3);
        append (seed, { { 13, 0, 0 }, runOut (TimerReconnect), runOut (TimerLoadAllStart), handAll, handAll });
        seeds.add ("later-load-after-unanswered-versions", seed);
    }

    // A patch saved to Nelvor, refused until it is kept; the instrument's panel
    // stores into its slot and the report is handed over; the next connection
    // must not store the older save over the panel's patch.
    const auto panelStores = [] (int bank, int number) { return Event { 13, 8 * bank + 7, number }; };
    seeds.add ("panel-store-over-kept-patch",
               events ({ { 14, 0, 5 }, { 5, 0, 5, 20, 1, 0 }, { 3, patchDump, 1, 0 }, { 3, patchDump, 1, 1 }, { 3, patchDump, 1, 2 },
                         { 3, patchDump, 1, 3 }, { 7, 0, 5 }, handAll, panelStores (0, 5), handAll, { 13, 2, 0 },
                         runOut (TimerConnect), handAll, handAll }));
    // A bank saved to Nelvor; at its 4th patch the panel stores a later patch of
    // the bank, and the report is handed over before the dump reaches it.
    seeds.add ("panel-store-under-bank-dump",
               events ({ { 14, 0, 0 }, { 5, 0, 0, 20, 1, 7 }, { 6, TransferScopeBank }, { 1, 2 }, panelStores (0, 99), { 1, 1 },
                         handAll }));
    // The panel stores into the patch being edited and the report is handed over;
    // then the edit buffer, the sound from before, is saved to Nelvor: a save
    // made after the panel's, which carries what an older save did.
    seeds.add ("edit-buffer-saved-over-panel-store",
               events ({ { 14, 0, 0 }, { 7, 0, 0 }, handAll, panelStores (0, 0), { 0 }, { 6, TransferScopePatch }, handAll }));
    // A bank saved to Nelvor while the report of the panel's store into it is on
    // its way: the editor may take the panel's patch for the newer, and leave
    // that slot out of the dump that it calls OK.
    seeds.add ("bank-saved-under-panel-report",
               events ({ { 14, 0, 0 }, { 5, 0, 0, 20, 1, 7 }, panelStores (0, 5), { 6, TransferScopeBank }, { 0 }, handAll }));
    // A category change refused until it is kept; the manager's "Load" cut by
    // the watchdog before it reads anything: the kept change still goes.
    seeds.add ("user-category-load-keeps-kept-category",
               events ({ { 11, 6 }, handAll, { 3, categoryDump, 1, 0 }, { 3, categoryDump, 1, 1 }, { 3, categoryDump, 1, 2 },
                         { 3, categoryDump, 1, 3 }, { 12, 0, 1, 5 }, handAll, { 11, 6 }, { 13, 2, 0 } }));
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, [] { target(); })

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& t = target();
    t.reset();
    TransferRun (t.fuzz, t.model, t.pristine, t.portsGone).play (data, size);
    return 0;
}
