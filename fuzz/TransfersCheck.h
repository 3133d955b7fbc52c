#pragma once

// The check of the transfers target: what the user saved and what the instrument
// must end with, kept from the lines the editor logs and the messages the
// instrument handles while the schedule (TransfersSchedule.h) plays, and the rules
// the run must keep. A broken rule ends the run with its text; each is required in
// one place, the function named beside it.
//
// On every line the editor logs (observe):
//   "no save is called OK while the instrument does not hold what the user saved"
//       A save's "OK" comes only when the instrument stored what that save carried,
//       unless a line already said that it was not stored (requireHeld).
//   "a load that says OK holds every patch in its own slot"
//       (requireSlotsAsOnTheInstrument), the user's kept slots aside: a load reads
//       nothing over them.
//   "a load that says OK holds the initial patch the instrument holds" (observe)
//   "the connection's load sends what is kept before it reads the instrument back"
//       (checkWhatTheLoadSendsFirst)
//   "a connection's load says OK only for the reply its step waits for"
//       A step's OK that a reply brings while a connection's load runs comes
//       from the reply to a request that load sent, and ends the step
//       (requireOwnReply).
// As the user acts:
//   "between closed ports and their reconnection no save is taken" (refusedSince)
//   "a save made offline is kept for the next connection" (refusedSince)
//   "between closed ports and their reconnection no edit is taken" (knobTurned)
//   "a category is added only once the editor has read every category"
//       (categoryAdded), or to a list of which it has read no place: that one
//       is the editor's own, written nowhere.
// After each event of the input (eventDone), and once the traffic has run to its
// end (trafficDone):
//   "a line says kept only what the instrument may not hold"
//       (requireKeptExplained)
//   "one step floods the instrument", after each event only (eventDone)
//   "no save made before the panel stored a patch is stored over it once the
//    editor has its report" (requireNothingOlderOverThePanel)
//   "no category place the editor never read is written", and on the last
//    connection too (requireOnlyReadPlacesWritten)
//       A category dump changes only a place of the instrument's whose reply
//       the editor was handed in this session, or the place after one it sent
//       a category to. A place read at an earlier connection stays read: the
//       connection's load sends what is kept before it reads anything back.
// When the traffic runs out (trafficEnded):
//   "the traffic ends within a bound of waits"
//   "the traffic ends once every reply is handed over and every wait has run out"
//   "the editor keeps looking for the instrument until it is connected"
// At the end (checkEverySave):
//   "what the user saved is on the instrument, or in the editor with a line that
//    says it is not"
//       Every value the user saved, and did not load back from the instrument
//       since, is on the instrument, or a line said that it was not sent or
//       stored, or that a load replaces it.
//   "the instrument holds what it held before or what the user saved, nothing else"
// On a last connection, on which every message is answered:
//   "Refresh is taken once the traffic has ended" (lastRefreshClicked)
//   "the last connection's load ends whole" (lastConnectionEnded)
//   "a connection on which every message is answered stores what was kept"
//       (lastConnectionEnded)
//   "the instrument ends with what the user last saved" (lastConnectionEnded)
//   "the panel's patch survives a dump that gave up" (lastConnectionEnded)
//       A copy of an older save that reached the slot after the panel's store
//       was still owed when the editor read the store's report: the instrument
//       ends with the panel's patch all the same (see panelToSurvive).
// Then the editor's own invariants (FuzzEditor::checkInvariants).
//
// A category kept from a save is still the user's until the user's category load
// has read it over. A change to a category the editor never read is the user's
// only where the editor sends or keeps it: before a load, the manager shows its
// built-in categories, not the instrument's. A patch the panel stored is the
// newest thing in its slot (see lastSaved): no save the user made before it is
// stored over it once the editor has its report.

#include "FuzzEditor.h"

#include "device/SaveLedger.h"
#include "support/InstrumentModel.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nelvor::fuzz::transfers
{
using nelvor::test::InstrumentModel;
using nelvor::test::RequestKind;

constexpr int patchValues = MainContentComponent::numPatchParams;
constexpr int initSlot = 512;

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

/** What the user saved is kept by key: the patch slots 0..511 and the initial
    patch; GLOBAL setting 2, the first MIDI CC slot, MACRO value 21, touch curve 1
    at position 10 (the Expert family) and HARDWARE setting 2; touch curve 5 at
    position 10; each category. */
constexpr int settingsKey (int family) { return 1000 + family; }
constexpr int lastCurveKey = 1100;
constexpr int categoryKey (int category) { return 2000 + category; }
/** The categories the schedule changes, and looks at. */
constexpr int trackedCategories = 2;

struct Saved
{
    int family = Patches;
    std::vector<int> values;
    int since = 0; // the number of lines logged before the save
    int save = -1; // the save that carried these values (TransfersCheck::saves)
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

    bool covers (int key, int save) const;
};

class TransfersCheck
{
public:
    /** Watches every message the instrument handles from now on. */
    TransfersCheck (FuzzEditor& f, InstrumentModel& im, const InstrumentModel& pristine);

    //==============================================================================
    // The log.

    /** New lines: each save's "OK" while the instrument holds what that save
        carried; each load's "OK" with every patch it read in its own slot. */
    void observe();
    int lineCount() const { return (int) lines.size(); }
    const std::vector<juce::String>& loggedLines() const { return lines; }

    bool refusedSince (int line) const;
    bool refusedSince (int line, bool& offline) const;

    //==============================================================================
    // What the user does.

    /** An input event begins; what the editor had sent by then. */
    void actionBegins (std::size_t sentFrom);

    /** A value saved before and changed since in the editor is no longer the one
        to look for. */
    void changedInTheEditor (int key);
    /** Value 20 of the edit buffer turned, as its knob sets it; before, it was
        `unturned`. */
    void knobTurned (int unturned);

    /** Saves that went out, or were kept offline, once their action is done. */
    void patchesSaved (int first, int count, int since, bool offline);
    void initPatchSaved (int since, bool offline);
    /** Settings w (GLOBAL, MIDI CC, MACRO, or EXPERT MODE with its touch curves
        and HARDWARE settings). */
    void settingsSaved (int which, int since, bool offline);
    /** The HARDWARE values sent at once as the EXPERT MODE settings are saved,
        with what stood before they went. */
    void hardwareValuesSent (std::size_t sentBefore, int valuesHeardBefore, bool saveKeptBefore);

    /** The categories the editor keeps, asked before a load may drop them. */
    std::vector<int> categoriesKept() const;
    /** Load w (as the schedule numbers them) taken, of the patch bank:patch chosen
        then: what it loads is no longer the user's to keep. */
    void loadTaken (int which, int bank, int patch, const std::vector<int>& keptCategories);

    /** "Add" clicked in the manager, which had `countBefore` categories. */
    void categoryAdded (int countBefore) const;
    /** The manager's "Save+Write" clicked, its lines from `since`. */
    void allCategoriesSaved (int since);
    /** The manager's "Exit" clicked by the schedule, its lines from `since`. */
    void managerExited (int since);

    /** Before a timer of the editor runs out. */
    void timerRunsOut (int id);
    /** Before the instrument's message of this serial is handed to the editor. */
    void replyHandedOver (std::uint64_t serial);
    /** Refresh clicked, the lines from `since` its own. */
    void refreshClicked (int since);
    /** An update about to start: a line of the harness's own marks the log, which
        the update clears. Gives the marker's row. */
    int updateBegins();
    void updateStarted (int markerRow, bool managerWasOpen, int since);

    /** What an instrument holds under a key. */
    static std::vector<int> held (const InstrumentModel& instrument, int key);
    std::vector<int> held (int key) const { return held (model, key); }
    /** The values differ from all the slot held and was saved with. */
    bool tellsApart (int slot, const std::vector<int>& values) const;
    /** The instrument's panel stored the values into the slot; `report` is the
        serial of the reply that reports it. */
    void storedOnThePanel (int slot, const std::vector<int>& values, std::uint64_t report);
    void heardFromThePanel (std::uint64_t report, std::size_t sentFrom);

    //==============================================================================
    // The rules looked at between the steps and at the end.

    void eventDone (std::size_t sentBefore) const;
    void trafficDone() const;
    /** No wait left to run out (`ended`), or the bound on them reached. */
    void trafficEnded (bool ended);
    void checkEverySave();
    void lastRefreshClicked (int since);
    void lastConnectionEnded (int since) const;

    //==============================================================================
    // What the editor shows.

    int* editorPatch (int slot);
    int currentSlot() const;
    std::vector<int> settingsShown (int key) const;
    std::vector<int> categoryShown (int category) const;

private:
    void requireKeptExplained() const;
    void requireNothingOlderOverThePanel() const;
    void requireOnlyReadPlacesWritten() const;
    void requireOwnReply (const juce::String& line) const;
    void requireHeld (const Answered& group);
    void requireSlotsAsOnTheInstrument (int first, int count);
    void checkWhatTheLoadSendsFirst();

    bool refusedBusySince (int line) const;
    void track (int key, int family, std::vector<int> values, int since, int save);
    void trackSlots (int first, int count, int since, int save);
    int startedSaving (int family, bool sentAtOnce = true);
    bool placeKnown (int place) const;
    bool goesToTheInstrument (int category) const;
    void savedFromTheManager (int since, bool sentAtOnce, bool allSent);
    std::pair<int, int> startedSavingCurves (bool sentAtOnce);
    void claimOwnLines (int family, int since);
    void savedAsTheManagerCloses (int since);

    std::vector<int> shown (int key);
    bool saidNotStored (const Saved& s) const;
    static bool keepsThePanelsPatch (const std::vector<juce::String>& step, size_t n);
    bool mayKeep (int family) const;
    bool categoryHeldBack() const;
    bool keepsAnUntrackedCategory() const;
    void answered (int family, Save::Outcome outcome);
    void answer (std::deque<Answered>& queue, Save::Outcome outcome);
    bool valueLostUnanswered (int key) const;
    bool heldAsShownAtARefusedExit (int key) const;
    bool storedOnThePanelSince (int key, int save) const;
    bool holdsAsSaved (const Answered& group) const;
    std::map<int, int> carriedBy (const Answered& group) const;
    bool storedAsCarried (int key, const std::vector<int>& values, int save) const;
    std::vector<Bytes> respond (const Bytes& message);
    static std::optional<SaveLedger::Key> keptKeyOf (const Bytes& message);
    static int trackedKeyOf (const SaveLedger::Key& key);

    FuzzEditor& fuzz;
    MainContentComponent& m;
    InstrumentModel& model;
    const InstrumentModel& before; // the instrument as each input finds it
    const bool trace;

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
    /** What the editor had sent when the action under way began. */
    std::size_t actionSentFrom = 0;
    /** By save, what it carried under each key it covers. */
    std::map<int, std::map<int, std::vector<int>>> carried;
    /** By key, what the instrument held under it after each dump of it, with the
        index of that dump among what the editor sent, and whether the dump
        changed it (a refused one does not). */
    struct StoredContent
    {
        std::vector<int> values;
        std::size_t atMessage;
        bool changed;
    };
    std::map<int, std::vector<StoredContent>> storedHistory;
    // The load of the connection, due from its line until its first request.
    std::size_t sentScanned = 0;
    bool loadDue = false;
    std::vector<SaveLedger::Key> keptAtConnection;
    std::set<SaveLedger::Key> dumpedSinceConnection;
    bool keptPatchesGaveUp = false;
    bool portsClosed = false; // by Refresh or the watchdog, until the reconnection runs
    int keptUnexplained = 0;  // families a line said kept with no save of theirs unstored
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
    /** No category load has stopped short of the instrument's last category
        since the last that read them all. */
    bool categoriesWhole = true;

    /** By category place, whether the instrument's reply for it was handed to
        the editor, and whether the editor sent a category to it. */
    std::array<bool, 32> placeRead {};
    std::array<bool, 32> placeSent {};
    /** The category places a reply of the instrument's names, by its serial. */
    std::map<std::uint64_t, int> categoryReplies;
    bool unreadPlaceWritten = false;

    /** By serial, what the editor had sent before the message that a reply of
        the instrument's answers (its index among what it sent). */
    std::map<std::uint64_t, std::size_t> answers;
    /** The step under way: what the editor had sent when it began, and the
        index of the message whose reply it hands over (none: no reply). */
    std::size_t stepSentFrom = 0;
    std::optional<std::size_t> answering;
    /** What the editor had sent when the running connection's load began. */
    std::size_t loadAllSentFrom = 0;

    /** By slot, the panel's sound that the instrument must end with: the
        editor read its report while a copy of an older save, stored over it,
        was still owed. Gone when the user saves, edits or loads the slot, or
        the panel stores there again. */
    std::map<int, std::vector<int>> panelToSurvive;
    /** The slots of the patches the panel stored that the editor keeps, to go
        back over a late copy, while no dump of what it keeps has said OK since. */
    std::set<int> panelPatchKept;
};

/** NELVOR_FUZZ_TRACE=1 shows what a finding did, logged and kept. */
bool tracing();
} // namespace nelvor::fuzz::transfers
