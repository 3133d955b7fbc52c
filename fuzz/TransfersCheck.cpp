#include "TransfersCheck.h"

#include "app/TimerIds.h"
#include "library/category_manage.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"
#include "resources/ControllerTables.h"
#include "widgets/MidiEventLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nelvor::fuzz::transfers
{
namespace
{
/** The most messages one event may send. A time-out sends a bounded number of
    barriers and its request, and loads and dumps go one item at a time: an
    event far above a few dozen messages floods the instrument. */
constexpr std::size_t mostSentAtOnce = 4096;

/** The line the harness logs before the schedule starts an update, which clears
    the log. */
const char* const updateMarker = "(the schedule starts an update)";

/** The families a list of what the editor keeps names ("3 patches, the GLOBAL
    settings, 1 touch curve"). */
int familiesNamed (const juce::String& list)
{
    static const std::pair<const char*, int> named[] = {
        { "patch", Patches },
        { "GLOBAL", Global },
        { "MIDI CC", MidiCc },
        { "MACRO", Macro },
        { "touch curve", Expert },
        { "HARDWARE", Hardware },
        { "categor", Categories },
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
    return line.startsWith ("Kept for the next connection: ") || line.startsWith ("Kept over Nelvor's: ");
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
        { "patch", Patches },
        { "Global", Global },
        { "MIDI CC", MidiCc },
        { "MACRO", Macro },
        { "Touch curve", Expert },
        { "Hardware", Hardware },
        { "CATEGORY", Categories },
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
        { "Dump patch OK.", Patches },
        { "Dump bank patches OK.", Patches },
        { "Dump all patches OK.", Patches },
        { "Dump kept patches OK.", Patches },
        { "Save init patch OK.", Patches },
        { "Dump Global OK.", Global },
        { "Dump MIDI CC OK.", MidiCc },
        { "Dump MACRO OK.", Macro },
        { "Dump Touch curve OK.", Expert },
        { "Dump Hardware OK.", Hardware },
        { "Dump CATEGORY OK.", Categories },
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
        { "Load Global data OK.", Global },
        { "Load MIDI CC OK.", MidiCc },
        { "Load MACRO OK.", Macro },
    };
    const auto found = loadLines.find (line);
    return found == loadLines.end() ? -1 : found->second;
}

bool isRefusal (const juce::String& line)
{
    return line == "Nelvor is busy! Try again later." || line == "Nelvor is not connected!";
}

std::string describe (const std::vector<int>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size() && i < 12; ++i)
        text += std::to_string (values[i]) + " ";
    return text;
}
} // namespace

bool tracing()
{
    return std::getenv ("NELVOR_FUZZ_TRACE") != nullptr;
}

bool Answered::covers (int key, int save) const
{
    return std::find (saves.begin(), saves.end(), save) != saves.end()
        && (keys.empty() || std::find (keys.begin(), keys.end(), key) != keys.end());
}

TransfersCheck::TransfersCheck (FuzzEditor& f, InstrumentModel& im, const InstrumentModel& pristine)
    : fuzz (f), m (f.editor()), model (im), before (pristine), trace (tracing())
{
    fuzz.instrument().setResponder ([this] (const Bytes& message) { return respond (message); });
    sentScanned = fuzz.instrument().getSentCount();
    checkedRows = m.midiLog->getNumRows();
}

//==============================================================================
// What the user does.

void TransfersCheck::actionBegins (std::size_t sentFrom)
{
    actionSentFrom = sentFrom;
    stepSentFrom = sentFrom;
    answering.reset();
    unclaimed.clear();
}

void TransfersCheck::changedInTheEditor (int key)
{
    saved.erase (key);
    panelToSurvive.erase (key);
}

void TransfersCheck::knobTurned (int unturned)
{
    if (portsClosed)
        require (m.editBuffer[20] == unturned, "between closed ports and their reconnection no edit is taken");
    saved.erase (currentSlot());
}

void TransfersCheck::patchesSaved (int first, int count, int since, bool offline)
{
    const int save = startedSaving (Patches, ! offline);
    trackSlots (first, count, since, save);
}

void TransfersCheck::initPatchSaved (int since, bool offline)
{
    track (initSlot, Patches, std::vector<int> (std::begin (m.initPatch), std::end (m.initPatch)), since, startedSaving (Patches, ! offline));
}

void TransfersCheck::settingsSaved (int which, int since, bool offline)
{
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

/** The HARDWARE values go at once, as the page's knobs send them, whether the
    store after them is taken or refused; a save kept for the next connection
    takes those that went out. Those that reached no instrument (deaf, its cable
    out, Device Out on a look-alike) change nothing on it, but for what such a
    save took of them. */
void TransfersCheck::hardwareValuesSent (std::size_t sentBefore, int valuesHeardBefore, bool saveKeptBefore)
{
    const auto shown = settingsShown (settingsKey (Hardware));
    everSaved[settingsKey (Hardware)].push_back (shown);
    const auto sent = fuzz.instrument().getSentSince (sentBefore);
    const bool wentOut = std::any_of (sent.begin(), sent.end(), [] (const Bytes& b) {
        return InstrumentModel::classify (b) == RequestKind::HardwareValue && b[8] == 0 && b[9] == 2;
    });
    const bool heard = model.requestCount (RequestKind::HardwareValue) != valuesHeardBefore;
    // A HARDWARE load the user started reads the instrument's values over the
    // kept save, and so over what it took, when it ends whole.
    const bool loadReplacesIt = m.hardwareLoadActive != 0 && ! m.loadAllActive;
    if (wentOut && (heard || (saveKeptBefore && ! loadReplacesIt)))
        lastSaved[settingsKey (Hardware)] = shown;
    else if (wentOut && saveKeptBefore)
        lastSaved.erase (settingsKey (Hardware));
}

std::vector<int> TransfersCheck::categoriesKept() const
{
    std::vector<int> keptCategories;
    for (int c = 0; c < trackedCategories; ++c)
        if (m.saveLedger.keeps ({ SaveLedger::Kind::category, c }))
            keptCategories.push_back (categoryKey (c));
    return keptCategories;
}

void TransfersCheck::loadTaken (int which, int bank, int patch, const std::vector<int>& keptCategories)
{
    auto forget = [this] (int from, int to) {
        saved.erase (saved.lower_bound (from), saved.lower_bound (to));
        lastSaved.erase (lastSaved.lower_bound (from), lastSaved.lower_bound (to));
        panelToSurvive.erase (panelToSurvive.lower_bound (from), panelToSurvive.lower_bound (to));
        // What was kept stays so until the load has read it over: a load cut
        // short keeps it for the next connection.
    };
    switch (which)
    {
        case 0:
            forget (bank * 128 + patch, bank * 128 + patch + 1);
            loadedSlot = bank * 128 + patch;
            break;
        case 1:
            forget (bank * 128, bank * 128 + 128);
            loadedBank = bank;
            break;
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

/** After a category load that did not read every category, a new one would take
    a place the editor never read, and "Exit" would write it over the
    instrument's own: "Add" makes none. A list of which the editor has read no
    place is the editor's own, which it writes nowhere (requireOnlyReadPlacesWritten):
    offline, "Add" may grow it. */
void TransfersCheck::categoryAdded (int countBefore) const
{
    const bool noneRead = std::none_of (placeRead.begin(), placeRead.end(), [] (bool read) { return read; });
    require (categoriesWhole || noneRead || m.categoryManager->getCategoryCount() == countBefore,
             "a category is added only once the editor has read every category");
}

void TransfersCheck::managerExited (int since)
{
    auto& manager = *m.categoryManager;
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
            if (! placeRead[(size_t) c])
                continue; // not the instrument's category: nothing to end with
            everSaved[categoryKey (c)].push_back (categoryShown (c));
            shownAtARefusedExit[categoryKey (c)].push_back (categoryShown (c));
            lastSaved[categoryKey (c)] = categoryShown (c);
        }
        return;
    }
    // Held while an update runs, or while offline ("Nelvor is not
    // connected!"): the changes go later, and an "OK" meanwhile answers an
    // earlier dump.
    const bool sentAtOnce = ! m.updateActive && m.connectionState == ConnectionConnected;
    savedFromTheManager (since, sentAtOnce && m.categoryDumpActive, false);
}

/** "Save+Write" sends every category the manager shows, offline keeps them,
    and beside a transfer is refused. */
void TransfersCheck::allCategoriesSaved (int since)
{
    closedByTheSchedule = true;
    observe();
    if (refusedBusySince (since))
        return;
    savedFromTheManager (since, m.categoryDumpActive, true);
}

/** The categories the manager shows saved, as one save: each that the editor
    read from the instrument, and each it sends or keeps. Unless `allSent`, one
    unchanged since a save that a line said kept stays that save: the editor
    keeps it for the next connection, and does not send it again. */
void TransfersCheck::savedFromTheManager (int since, bool sentAtOnce, bool allSent)
{
    const int save = startedSaving (Categories, sentAtOnce);
    for (int c = 0; c < juce::jmin (trackedCategories, m.categoryManager->getCategoryCount()); ++c)
    {
        const auto earlier = saved.find (categoryKey (c));
        if (! allSent && earlier != saved.end() && earlier->second.values == categoryShown (c)
            && held (categoryKey (c)) != earlier->second.values && saidNotStored (earlier->second))
            continue;
        if (placeRead[(size_t) c] || goesToTheInstrument (c))
            track (categoryKey (c), Categories, categoryShown (c), since, save);
    }
}

/** A place the editor read, or the one after a place it sent a category to:
    a category written there takes no place of the instrument's it never saw. */
bool TransfersCheck::placeKnown (int place) const
{
    return placeRead[(size_t) place] || (place > 0 && placeSent[(size_t) (place - 1)]);
}

/** The category dump that runs carries the category, or the editor keeps it
    for the next connection. */
bool TransfersCheck::goesToTheInstrument (int category) const
{
    const bool dumped = m.categoryDumpActive
                     && std::find (m.categoryDumpList, m.categoryDumpList + juce::jlimit (0, 32, m.categoryDumpCount), category)
                            != m.categoryDumpList + juce::jlimit (0, 32, m.categoryDumpCount);
    return dumped || m.saveLedger.keeps ({ SaveLedger::Kind::category, category });
}

/** A manager closed by something other than the schedule's "Exit" (the load of a
    connection, an update) saves what it shows, kept for the load that follows. */
void TransfersCheck::savedAsTheManagerCloses (int since)
{
    const int save = startedSaving (Categories, false);
    for (int c = 0; c < juce::jmin (trackedCategories, m.categoryManager->getCategoryCount()); ++c)
        if (placeRead[(size_t) c] || goesToTheInstrument (c))
            track (categoryKey (c), Categories, categoryShown (c), since, save);
}

/** The watchdog, lost while connected, closes the ports until the reconnection
    runs. */
void TransfersCheck::timerRunsOut (int id)
{
    stepSentFrom = fuzz.instrument().getSentCount();
    answering.reset();
    if (id == TimerWatchdog)
        portsClosed = portsClosed || (m.connectionState == ConnectionConnected && ! m.updateActive);
    if (id == TimerConnect || id == TimerReconnect)
        portsClosed = false;
}

/** A reply answers what the editor sent in order; a category's reply shows the
    editor that place of the instrument's. */
void TransfersCheck::replyHandedOver (std::uint64_t serial)
{
    stepSentFrom = fuzz.instrument().getSentCount();
    answering.reset();
    if (const auto answer = answers.find (serial); answer != answers.end())
    {
        answering = answer->second;
        answers.erase (answers.begin(), std::next (answer));
    }
    if (const auto place = categoryReplies.find (serial); place != categoryReplies.end())
        placeRead[(size_t) place->second] = true;
}

/** Refresh, unless refused beside a transfer, closes the ports until its
    reconnection runs, whether an instrument was found or not. */
void TransfersCheck::refreshClicked (int since)
{
    observe();
    portsClosed = portsClosed || ! refusedBusySince (since);
}

bool TransfersCheck::refusedBusySince (int line) const
{
    return std::find (lines.begin() + line, lines.end(), "Nelvor is busy! Try again later.") != lines.end();
}

int TransfersCheck::updateBegins()
{
    observe();
    const int markerRow = m.midiLog->getNumRows();
    logStatus (*m.midiLog, updateMarker);
    checkedRows = markerRow + 1;
    return markerRow;
}

void TransfersCheck::updateStarted (int markerRow, bool managerWasOpen, int since)
{
    if (m.midiLog->getNumRows() <= markerRow || m.midiLog->getStore().getRowText (markerRow) != updateMarker)
        checkedRows = 0;
    // The update closes a manager left open by a refused "Exit": its changes are
    // saved then, kept for the load after the update.
    closedByTheSchedule = true;
    if (managerWasOpen && ! m.categoryManager->isVisible())
        savedAsTheManagerCloses (since);
}

bool TransfersCheck::tellsApart (int slot, const std::vector<int>& values) const
{
    const auto savedTo = everSaved.find (slot);
    return values != held (slot) && values != held (before, slot)
        && (savedTo == everSaved.end() || std::find (savedTo->second.begin(), savedTo->second.end(), values) == savedTo->second.end());
}

void TransfersCheck::storedOnThePanel (int slot, const std::vector<int>& values, std::uint64_t report)
{
    auto& savedTo = everSaved[slot];
    panelStores.push_back ({ slot, savedTo.size(), saves.size(), report });
    savedTo.push_back (values);
    unheardPanelReport[slot] = report;
    panelToSurvive.erase (slot);
    // Until the editor has the report, the slot may end with the panel's
    // sound or with a save the editor keeps of it: it cannot know.
    saved.erase (slot);
    lastSaved.erase (slot);
}

//==============================================================================
// The rules looked at between the steps.

void TransfersCheck::eventDone (std::size_t sentBefore) const
{
    requireKeptExplained();
    require (fuzz.instrument().getSentCount() - sentBefore <= mostSentAtOnce, "one step floods the instrument");
    requireNothingOlderOverThePanel();
    requireOnlyReadPlacesWritten();
}

void TransfersCheck::trafficDone() const
{
    requireKeptExplained();
    requireNothingOlderOverThePanel();
    requireOnlyReadPlacesWritten();
}

/** A category written where the editor never read the instrument's list
    writes over one the user never saw, or behind places no load reads past
    (see respond). */
void TransfersCheck::requireOnlyReadPlacesWritten() const
{
    require (! unreadPlaceWritten, "no category place the editor never read is written");
}

/** What the editor says it keeps is what it has not had stored (see observe). */
void TransfersCheck::requireKeptExplained() const
{
    require (keptUnexplained == 0, "a line says kept only what the instrument may not hold");
}

void TransfersCheck::trafficEnded (bool ended)
{
    require (ended, "the traffic ends within a bound of waits");
    observe();
    require (! m.transferRunning(), "the traffic ends once every reply is handed over and every wait has run out");
    // With the instrument answering again and no wait left to run out, an
    // editor that is not connected has nothing that would find it.
    require (m.connectionState == ConnectionConnected || m.isTimerRunning (TimerWatchdog),
             "the editor keeps looking for the instrument until it is connected");
}

//==============================================================================
// What the editor shows.

int* TransfersCheck::editorPatch (int slot)
{
    return m.patchMemory.slot (slot / 128, slot % 128);
}

int TransfersCheck::currentSlot() const
{
    return m.currentBank * 128 + m.currentPatch;
}

//==============================================================================
// The saves the user made, and the lines that answer them.

/** True when what the user did since that line was refused with a line. While
    the ports are closed the editor does not repeat "Nelvor is not connected!"
    right after itself: an action that logged nothing then was refused with the
    line that is already there. */
bool TransfersCheck::refusedSince (int line) const
{
    for (int i = line; i < (int) lines.size(); ++i)
        if (isRefusal (lines[(size_t) i]))
            return true;
    return line == (int) lines.size() && line > 0 && lines.back() == "Nelvor is not connected!"
        && (m.reconnecting || m.connectionState != ConnectionConnected);
}

void TransfersCheck::track (int key, int family, std::vector<int> values, int since, int save)
{
    if (save >= 0)
        carried[save][key] = values;
    everSaved[key].push_back (values);
    lastSaved[key] = values;
    saved[key] = { family, std::move (values), since, save };
    maybeKept[key] = save;
    panelToSurvive.erase (key);
}

void TransfersCheck::trackSlots (int first, int count, int since, int save)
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
int TransfersCheck::startedSaving (int family, bool sentAtOnce)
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
void TransfersCheck::claimOwnLines (int family, int since)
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
std::pair<int, int> TransfersCheck::startedSavingCurves (bool sentAtOnce)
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
bool TransfersCheck::refusedSince (int line, bool& offline) const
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

/** The settings value each settings key looks at: GLOBAL setting 2 (the MIDI
    channel), the first MIDI CC slot, MACRO value 21, touch curves 1 and 5 at
    position 10, HARDWARE setting 2 (the noise floor, the first the page sends). */
std::vector<int> TransfersCheck::settingsShown (int key) const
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

/** The editor read the report of a panel store (see lastSaved). What it sends
    of the slot from now on must not be older than that store. */
void TransfersCheck::heardFromThePanel (std::uint64_t report, std::size_t sentFrom)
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
    const bool noSaveSince = savedTo.size() == store->soundAt + 1;
    if (noSaveSince && held (slot) == savedTo[store->soundAt])
        lastSaved[slot] = savedTo[store->soundAt];
    else
    {
        // With no save since the store, what went over it was a copy of an
        // older save, which reached the instrument after the store and so is
        // answered after the report: still owed now. The panel's patch is
        // the newer, and must end there.
        if (noSaveSince)
            panelToSurvive[slot] = savedTo[store->soundAt];
        saved.erase (slot);
        lastSaved.erase (slot);
    }
    // The editor keeps the panel's patch to send it back when a copy of an
    // older save may still go over it: whether that copy was lost, stored or is
    // still on its way, it cannot know. Sending it again is never wrong; that
    // the instrument ends with it is asked at the end (panelToSurvive).
    if (m.saveLedger.keeps ({ SaveLedger::Kind::patch, slot }))
        panelPatchKept.insert (slot);
    heardPanelStore[slot] = { store->soundAt, sentFrom };
    store->savesOlder = saves.size();
    if (const auto unheard = unheardPanelReport.find (slot); unheard != unheardPanelReport.end() && unheard->second == report)
        unheardPanelReport.erase (unheard);
}

//==============================================================================
// What the instrument holds, and the rules on the log and at the end.

std::vector<int> TransfersCheck::held (const InstrumentModel& instrument, int key)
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

/** What the editor shows now under a key. */
std::vector<int> TransfersCheck::shown (int key)
{
    if (key < initSlot)
        return { editorPatch (key), editorPatch (key) + patchValues };
    if (key == initSlot)
        return { std::begin (m.initPatch), std::end (m.initPatch) };
    if (key >= categoryKey (0))
        return categoryShown (key - categoryKey (0));
    return settingsShown (key);
}

std::vector<int> TransfersCheck::categoryShown (int category) const
{
    std::vector<int> refs;
    const int* entries = m.categoryManager->getCategoryRefs (category);
    for (int n = 0; entries != nullptr && n < 64 && ! category_manage::endsList (entries[n]); ++n)
        refs.push_back (entries[n]);
    return refs;
}

/** The save's own line said it failed or was stopped, or a line since said
    that the editor keeps its family for the next connection. */
bool TransfersCheck::saidNotStored (const Saved& s) const
{
    if (s.save >= 0 && saves[(size_t) s.save].outcome == Save::notStored)
        return true;
    for (int i = s.since; i < (int) lines.size(); ++i)
        if (saysKept (lines[(size_t) i]) && (familiesNamed (lines[(size_t) i]) & (1 << s.family)) != 0)
            return true;
    return false;
}

/** The line at `n` keeps the patch the panel's report has just brought, which
    a copy of an older save the editor still waits for may go over: the editor
    cannot know whether that copy was lost or reached the instrument after the
    store. That the panel's patch ends on the instrument all the same is asked
    at the end (see panelToSurvive). */
bool TransfersCheck::keepsThePanelsPatch (const std::vector<juce::String>& step, size_t n)
{
    if (step[n] != "Kept for the next connection: 1 patch." || n == 0)
        return false;
    const bool replacedKept = step[n - 1].startsWith ("The patch stored on Nelvor replaces ");
    const size_t report = replacedKept ? n - 2 : n - 1;
    return (! replacedKept || n >= 2) && step[report] == "Save patch OK.";
}

/** Whether a save of the family is not known to be stored, or a patch the
    panel stored is kept to go back over a late copy until a dump of what is kept
    says it is stored: what a line that says it is kept may name. */
bool TransfersCheck::mayKeep (int family) const
{
    return std::any_of (saves.begin(), saves.end(), [family] (const Save& s) { return s.family == family && s.outcome != Save::stored; })
        || (family == Categories && (categoryHeldBack() || keepsAnUntrackedCategory()))
        || (family == Patches && ! panelPatchKept.empty());
}

/** The saves follow the first categories only: one kept past them (an "Add") is
    what the instrument may not hold when storing what is kept would change it. */
bool TransfersCheck::keepsAnUntrackedCategory() const
{
    for (const auto& key : m.saveLedger.keys (SaveLedger::Kind::category))
    {
        if (key.index < trackedCategories || key.index >= 32)
            continue;
        auto stored = model;
        stored.clearFaults();
        for (const auto& message : m.saveLedger.find (key)->messages)
            stored.respond (message);
        const auto& kept = stored.memory.categories[(size_t) key.index];
        const auto& held = model.memory.categories[(size_t) key.index];
        if (kept.name != held.name || kept.refs != held.refs)
            return true;
    }
    return false;
}

/** A category changed while no dump could go that no dump has carried since
    (its save may be answered for another category, and saved again
    unchanged by a later "Exit"), unless the instrument holds it as saved. */
bool TransfersCheck::categoryHeldBack() const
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
void TransfersCheck::answered (int family, Save::Outcome outcome)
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
void TransfersCheck::answer (std::deque<Answered>& queue, Save::Outcome outcome)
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
bool TransfersCheck::valueLostUnanswered (int key) const
{
    return key == settingsKey (Hardware) && model.storedWithoutHardwareValue (2);
}

/** A connection's load sends what a manager left open by a refused "Exit"
    shows, over what was saved before: the instrument may hold that instead. */
bool TransfersCheck::heldAsShownAtARefusedExit (int key) const
{
    const auto shownThen = shownAtARefusedExit.find (key);
    return shownThen != shownAtARefusedExit.end()
        && std::find (shownThen->second.begin(), shownThen->second.end(), held (key)) != shownThen->second.end();
}

/** The instrument's panel stored the slot after the save began, or before the
    editor, having read its report, could tell the two apart: a patch that may
    be newer than what the save carried there, which the save need no longer
    store. */
bool TransfersCheck::storedOnThePanelSince (int key, int save) const
{
    return std::any_of (panelStores.begin(), panelStores.end(),
                        [key, save] (const PanelStore& p) { return p.slot == key && save < (int) p.savesOlder; });
}

/** The instrument holds what the saves of a line carried, where no later
    save or edit has replaced that since. */
bool TransfersCheck::holdsAsSaved (const Answered& group) const
{
    for (const auto& [key, save] : carriedBy (group))
        if (! storedAsCarried (key, carried.at (save).at (key), save))
            return false;
    return true;
}

/** By key, the save of a line whose values went for it: the last of the
    saves held back together, which a dump then carried as one. */
std::map<int, int> TransfersCheck::carriedBy (const Answered& group) const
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
bool TransfersCheck::storedAsCarried (int key, const std::vector<int>& values, int save) const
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
void TransfersCheck::requireHeld (const Answered& group)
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
std::vector<Bytes> TransfersCheck::respond (const Bytes& message)
{
    const auto kind = InstrumentModel::classify (message);
    // The category place a request or a dump names, and what it held before.
    int place = -1;
    if (kind == RequestKind::Category || kind == RequestKind::CategoryDump)
        place = juce::jlimit (0, 31, (int) message[kind == RequestKind::Category ? 8 : 9]);
    const auto placeBefore = place >= 0 ? model.memory.categories[(size_t) place] : nelvor::test::InstrumentMemory::Category {};
    // The key of this schedule's that a dump names, and what it held before.
    const auto key = keptKeyOf (message);
    const int tracked = key ? trackedKeyOf (*key) : -1;
    const auto heldBefore = tracked >= 0 ? held (tracked) : std::vector<int>();

    auto replies = model.respond (message);
    const auto sentAt = fuzz.instrument().getSentCount() - 1;

    // Its replies are queued next, in order, after what is queued so far.
    const auto serial = fuzz.instrument().getQueuedSoFar();
    for (std::size_t i = 0; i < replies.size(); ++i)
    {
        answers[serial + i] = sentAt;
        if (kind == RequestKind::Category && replies[i].size() > 8 && replies[i][6] == 0x02 && replies[i][8] == 0x15)
            categoryReplies[serial + i] = place;
    }
    if (kind == RequestKind::CategoryDump)
    {
        const auto& now = model.memory.categories[(size_t) place];
        if ((now.name != placeBefore.name || now.refs != placeBefore.refs) && ! placeKnown (place))
        {
            if (trace)
                std::fprintf (stderr, "category place %d written, never read\n", place);
            unreadPlaceWritten = true;
        }
        placeSent[(size_t) place] = true;
    }

    if (tracked >= 0)
        storedHistory[tracked].push_back ({ held (tracked), sentAt, held (tracked) != heldBefore });
    return replies;
}

/** No save the user made of a slot before its panel store lands on it once
    the editor has read that store's report (see lastSaved): a dump that the
    instrument refused leaves what it held. Looked at once an action is done: a
    save the action makes is known only then, and may carry what an older save
    did. */
void TransfersCheck::requireNothingOlderOverThePanel() const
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
            if (! stored.changed || stored.atMessage < heard.sentFrom || std::find (savedTo.begin(), panel, stored.values) == panel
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
std::optional<SaveLedger::Key> TransfersCheck::keptKeyOf (const Bytes& message)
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
        { RequestKind::GlobalDump, Kind::global },
        { RequestKind::MidiCcDump, Kind::midiCc },
        { RequestKind::MacroDump, Kind::macro },
        { RequestKind::HardwareStore, Kind::hardware },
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
int TransfersCheck::trackedKeyOf (const SaveLedger::Key& key)
{
    switch (key.kind)
    {
        case SaveLedger::Kind::patch: return key.index;
        case SaveLedger::Kind::initPatch: return initSlot;
        case SaveLedger::Kind::global: return settingsKey (Global);
        case SaveLedger::Kind::midiCc: return settingsKey (MidiCc);
        case SaveLedger::Kind::macro: return settingsKey (Macro);
        case SaveLedger::Kind::hardware: return settingsKey (Hardware);
        case SaveLedger::Kind::touchCurve: return key.index == 0 ? settingsKey (Expert) : key.index == 4 ? lastCurveKey
                                                                                                         : -1;
        case SaveLedger::Kind::category: return key.index < trackedCategories ? categoryKey (key.index) : -1;
    }
    return -1;
}

/** The load of a connection sends what the editor keeps before it reads the
    instrument back: by the load's first request, a dump has gone since the
    connection was made for everything kept then and still kept (unless the
    kept patches' dump gave up, which leaves them for the next connection). */
void TransfersCheck::checkWhatTheLoadSendsFirst()
{
    for (const auto& message : fuzz.instrument().getSentSince (sentScanned))
    {
        ++sentScanned;
        if (const auto key = keptKeyOf (message))
        {
            dumpedSinceConnection.insert (*key);
            if (key->kind == SaveLedger::Kind::category && juce::isPositiveAndBelow (key->index, 32))
                placeSent[(size_t) key->index] = true;
        }
        if (! loadDue || InstrumentModel::classify (message) != RequestKind::Versions)
            continue;
        loadDue = false;
        for (const auto& key : keptAtConnection)
        {
            const bool patch = key.kind == SaveLedger::Kind::patch || key.kind == SaveLedger::Kind::initPatch;
            if (m.saveLedger.keeps (key) && ! (patch && keptPatchesGaveUp))
            {
                if (trace && dumpedSinceConnection.count (key) == 0)
                    std::fprintf (stderr, "kept %d/%d not sent before the load\n", (int) key.kind, key.index);
                require (dumpedSinceConnection.count (key) != 0, "the connection's load sends what is kept before it reads the instrument back");
            }
        }
    }
}

/** A step of the connection's load says OK as the reply it waits for comes,
    and goes on: the reply to a request that the load sent. One that an earlier
    load asked for, which a reconnection or an update ended, belongs to no step
    of this one; one the editor gives to a request that ended leaves the step
    still waiting, and is not its answer either. */
void TransfersCheck::requireOwnReply (const juce::String& line) const
{
    const std::pair<const char*, int> stepOks[] = {
        { "Load MACRO OK.", m.macroLoadActive },
        { "Load Global data OK.", m.globalLoadActive },
        { "Load MIDI CC OK.", m.midiCcLoadActive },
        { "Load HARDWARE OK.", m.hardwareLoadActive },
        { "Load CATEGORY OK!", m.categoryLoadActive },
    };
    const auto step = std::find_if (std::begin (stepOks), std::end (stepOks), [&] (const auto& s) { return line == s.first; });
    if (! m.loadAllActive || ! answering.has_value() || step == std::end (stepOks))
        return;
    if (trace)
        std::fprintf (stderr, "%s on the reply to message %d, the load's first is %d, the step %s\n", line.toRawUTF8(), (int) *answering,
                      (int) loadAllSentFrom, step->second != 0 ? "still waits" : "ended");
    require (*answering >= loadAllSentFrom && step->second == 0, "a connection's load says OK only for the reply its step waits for");
}

void TransfersCheck::observe()
{
    // The load of a connection closes a manager left open by a refused "Exit":
    // its changes are saved then, and go before the load.
    const bool managerOpen = m.categoryManager->isVisible();
    if (managerSeenOpen && ! managerOpen && ! closedByTheSchedule)
        savedAsTheManagerCloses ((int) lines.size());
    managerSeenOpen = managerOpen;
    closedByTheSchedule = false;

    // A category dump the editor begins has one line for the categories it
    // carries, and takes what was held back of them.
    const bool dumpingCategories = m.categoryDumpActive;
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
    const bool usersCategoryLoad = m.categoryLoadActive != 0 && ! m.loadAllActive;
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
            loadAllSentFrom = stepSentFrom;
            loadDue = true;
            keptAtConnection = m.saveLedger.keys();
            dumpedSinceConnection.clear();
            keptPatchesGaveUp = false;
        }
        if (line == "Dump patch fail.Exit dump")
            keptPatchesGaveUp = true;
        // The kept dump stored what it sent; a panel's patch that an earlier kept
        // dump of this connection had refused stays kept for the next one.
        if (line == "Dump kept patches OK.")
            for (auto slot = panelPatchKept.begin(); slot != panelPatchKept.end();)
                slot = m.saveLedger.keeps ({ SaveLedger::Kind::patch, *slot }) ? std::next (slot) : panelPatchKept.erase (slot);

        if (line == "Load CATEGORY fail!" || line.startsWith ("Categories incomplete: "))
            categoriesWhole = false;
        if (line == "Load CATEGORY OK!")
        {
            categoriesWhole = true;
            if (! m.loadAllActive)
                for (int key : std::exchange (categoriesToReadOver, {}))
                    lastSaved.erase (key);
        }

        if (const int family = familyLoaded (line); family >= 0)
            saved.erase (settingsKey (family));
        requireOwnReply (line);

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
                if ((familiesNamed (line) & (1 << family)) != 0 && ! mayKeep (family)
                    && ! (family == Patches && keepsThePanelsPatch (step, n)))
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

    if (m.categoryLoadActive == 0 || m.loadAllActive)
        categoriesToReadOver.clear();

    checkWhatTheLoadSendsFirst();
}

void TransfersCheck::requireSlotsAsOnTheInstrument (int first, int count)
{
    for (int slot = first; slot < first + count; ++slot)
    {
        if (maybeKept.count (slot) != 0)
            continue; // the user's, which the load reads nothing over
        if (unheardPanelReport.count (slot) != 0)
            continue; // the panel stored there, and the editor has no report of it
        if (panelToSurvive.count (slot) != 0)
            continue; // the panel's patch, kept to go back over a late copy of an older save
        if (panelPatchKept.count (slot) != 0 && m.saveLedger.keeps ({ SaveLedger::Kind::patch, slot }))
            continue; // the same, edited since in the editor: the load reads nothing over what is kept
        const int* onTheInstrument = model.memory.patch (slot / 128, slot % 128);
        const bool same = std::equal (editorPatch (slot), editorPatch (slot) + patchValues, onTheInstrument);
        if (trace && ! same)
            std::fprintf (stderr, "slot %d: the editor holds %s, the instrument %s\n", slot,
                          describe ({ editorPatch (slot), editorPatch (slot) + patchValues }).c_str(),
                          describe ({ onTheInstrument, onTheInstrument + patchValues }).c_str());
        require (same, "a load that says OK holds every patch in its own slot");
    }
}

void TransfersCheck::checkEverySave()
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

/** A last connection, on which every message is answered: whatever the faults
    did before, its load reads the whole instrument, and what was kept goes and
    is stored. Refresh is refused only beside a transfer, with its line; taken, it
    closes the ports, which a "Nelvor is not connected!" shown last would
    otherwise seem to say again. */
void TransfersCheck::lastRefreshClicked (int since)
{
    observe();
    require (! refusedBusySince (since), "Refresh is taken once the traffic has ended");
}

/** What is still kept goes at the next connection: on an instrument that
    answers every message, its load stores all of it. The instrument then
    holds what the user last saved of each thing, whatever the editor shows. */
void TransfersCheck::lastConnectionEnded (int since) const
{
    requireNothingOlderOverThePanel();
    requireOnlyReadPlacesWritten();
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
    for (const auto& [slot, sound] : panelToSurvive)
    {
        if (trace && held (slot) != sound)
            std::fprintf (stderr, "slot %d: the instrument holds %s, the panel stored %s\n", slot, describe (held (slot)).c_str(),
                          describe (sound).c_str());
        require (held (slot) == sound, "the panel's patch survives a dump that gave up");
    }
}
} // namespace nelvor::fuzz::transfers
