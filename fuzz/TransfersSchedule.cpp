#include "TransfersSchedule.h"

#include "TransfersCheck.h"

#include "app/TimerIds.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"
#include "support/StandInUpdateImage.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MessageTypes.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace nelvor::fuzz::transfers
{
namespace
{
// An input of many events is no more telling than several short ones, and every
// connection costs a load of the whole memory.
constexpr int mostEvents = 64;
constexpr int mostConnections = 3;
constexpr int mostUpdates = 1;
constexpr int mostFiringsAtTheEnd = 4000;
// In a slow spell an event waits for what it names: a reply, or a wait that runs
// out. The waits that run out before it are bounded, as a wait may start again
// each time it runs out (the watchdog offline).
constexpr int mostWaitsInAStep = 64;

class Schedule
{
public:
    Schedule (FuzzEditor& f, InstrumentModel& im, const InstrumentModel& pristine, bool& portsWentAway)
        : fuzz (f), m (f.editor()), model (im), portsGone (portsWentAway), check (f, im, pristine)
    {
    }

    void play (const std::uint8_t* data, std::size_t size)
    {
        std::size_t i = 0;
        auto next = [&] { return i < size ? (int) data[i++] : 0; };

        for (int events = 0; i < size && events < mostEvents; ++events)
        {
            if (trace)
                std::fprintf (stderr, "event %d at line %d (message %d):", data[i] % 16, check.lineCount(), (int) fuzz.instrument().getSentCount());
            const auto start = i;
            const auto sentBefore = fuzz.instrument().getSentCount();
            check.actionBegins (sentBefore);
            switch (next() % 16)
            {
                case 0: nextReply(); break;
                case 1:
                    for (int n = next() % 16 + 1; n > 0 && nextReply(); --n) {}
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
                case 4: runOut (MainContentComponent::allTimerIds()[(size_t) next() % MainContentComponent::allTimerIds().size()]); break;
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
                    if (category % 8 == 7)
                        addCategory();
                    else if (category % 8 == 6)
                        writeAllCategories();
                    else
                        changeCategory (category % 2, entry);
                    break;
                }
                case 13:
                {
                    const int which = next();
                    const int port = next();
                    if (which % 8 == 7)
                        storeOnThePanel (which / 8 % 4, port % 128);
                    else if (which % 8 == 5)
                        beSlow (port % 16 * 1000);
                    else
                        connection (which % 4, port);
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
            if (slow())
                noteTheTime (false);
            check.observe();
            check.eventDone (sentBefore);
        }

        runToTheEnd();
        check.trafficDone();
        check.checkEverySave();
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
        const auto linesBefore = check.lineCount();
        check.replyHandedOver (serial);
        if (! fuzz.instrument().handOverNext())
            return false;
        fuzz.deliver();
        check.observe();
        // A report of the panel reaches the editor only where it logs it: the
        // ports it went to may lead nowhere by now.
        const auto& lines = check.loggedLines();
        if (std::find (lines.begin() + linesBefore, lines.end(), "Save patch OK.") != lines.end())
            check.heardFromThePanel (serial, sentBefore);
        return true;
    }

    /** A timer runs out only when it was started. */
    void runOut (int id)
    {
        if (slow())
            passTimeUntilItRunsOut (id);
        else if (m.isTimerRunning (id))
            fire (id);
    }

    /** The oldest reply handed over; in a slow spell, once it has come. */
    bool nextReply() { return slow() ? passTimeUntilAReply() : handOver(); }

    //==============================================================================
    // A slow instrument: in a spell, every message it sends goes out `lateBy`
    // after it was made, in order, and the editor's waits run out at their time;
    // the input only says what it waits for next. A wait counts from when it was
    // seen started, and from each message the editor was handed since, as the
    // watchdog's and the steps' waits are started again by a reply.

    bool slow() const { return lateBy > 0; }

    /** From now on every message is `ms` late (0: handed over as the input says). */
    void beSlow (int ms)
    {
        if (ms > 0 && ! slow())
        {
            spellTime = 0;
            waitsEnd.clear();
            waitIntervals.clear();
            dueFrom.clear();
            // What was made before the spell has come already.
            queuedSeen = fuzz.instrument().getQueuedSoFar();
        }
        lateBy = ms;
        if (slow())
            noteTheTime (false);
    }

    /** After a step of the spell: when what was made in it is due, and when each
        wait runs out (`traffic`: the editor was handed a message). */
    void noteTheTime (bool traffic, int fired = 0)
    {
        const auto queued = fuzz.instrument().getQueuedSoFar();
        if (queued > queuedSeen)
        {
            dueFrom.push_back ({ queuedSeen, spellTime + lateBy });
            queuedSeen = queued;
        }
        for (auto id : MainContentComponent::allTimerIds())
        {
            if (! m.isTimerRunning (id))
            {
                waitsEnd.erase (id);
                continue;
            }
            const int interval = m.getTimerInterval (id);
            if (traffic || id == fired || waitsEnd.count (id) == 0 || waitIntervals[id] != interval)
            {
                waitsEnd[id] = spellTime + interval;
                waitIntervals[id] = interval;
            }
        }
    }

    /** When the oldest message still queued comes, if one is. */
    std::optional<std::int64_t> nextReplyDue()
    {
        loseWhatCameTooLate();
        const auto serial = fuzz.instrument().getNextQueuedSerial();
        if (serial == fuzz.instrument().getQueuedSoFar())
            return std::nullopt;
        while (dueFrom.size() > 1 && dueFrom[1].first <= serial)
            dueFrom.pop_front();
        return dueFrom.empty() || serial < dueFrom.front().first ? spellTime : std::max (spellTime, dueFrom.front().second);
    }

    /** The wait that runs out first, other than `except`, and when. */
    std::optional<std::pair<int, std::int64_t>> nextWaitEnd (int except = 0) const
    {
        std::optional<std::pair<int, std::int64_t>> first;
        for (const auto& [id, end] : waitsEnd)
            if (id != except && (! first || end < first->second))
                first = std::pair { id, end };
        return first;
    }

    void fireInTime (int id, std::int64_t at)
    {
        spellTime = std::max (spellTime, at);
        fire (id);
        check.observe();
        noteTheTime (false, id);
    }

    bool handOverInTime (std::int64_t at)
    {
        spellTime = std::max (spellTime, at);
        const bool handed = handOver();
        noteTheTime (handed);
        return handed;
    }

    /** The next reply comes; the waits that run out before it run out first. */
    bool passTimeUntilAReply()
    {
        for (int waits = 0; waits < mostWaitsInAStep; ++waits)
        {
            const auto due = nextReplyDue();
            if (! due)
                return false;
            const auto wait = nextWaitEnd();
            if (! wait || wait->second >= *due)
                return handOverInTime (*due);
            fireInTime (wait->first, wait->second);
        }
        return false;
    }

    /** The wait runs out at its time: the replies and the other waits due before
        it come first. */
    void passTimeUntilItRunsOut (int id)
    {
        for (int steps = 0; steps < mostWaitsInAStep && m.isTimerRunning (id); ++steps)
        {
            if (waitsEnd.count (id) == 0)
                noteTheTime (false);
            const auto end = waitsEnd[id];
            const auto due = nextReplyDue();
            const auto other = nextWaitEnd (id);
            if (due && *due <= end && (! other || *due <= other->second))
                handOverInTime (*due);
            else if (other && other->second < end)
                fireInTime (other->first, other->second);
            else
            {
                fireInTime (id, end);
                return;
            }
        }
    }

    void fire (int id)
    {
        check.timerRunsOut (id);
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

    //==============================================================================
    // The user.

    int* editorPatch (int slot) { return check.editorPatch (slot); }
    int currentSlot() const { return check.currentSlot(); }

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
            check.changedInTheEditor (slot);
        }
    }

    void saveToNelvor (int scope)
    {
        const int since = check.lineCount();
        const int bank = m.patchSelectorPanel->getSelectedBank();
        const int patch = m.patchSelectorPanel->getSelectedPatch();
        const bool editBufferKept = ! m.transferRunning();
        if (editBufferKept)
            check.changedInTheEditor (currentSlot()); // the edit buffer goes into its slot
        post (MsgTransferExecute, TransferModeSaveDevice, scope, 0);
        check.observe();
        bool offline = false;
        if (check.refusedSince (since, offline))
            return;
        if (scope == TransferScopePatch)
            check.patchesSaved (bank * 128 + patch, 1, since, offline);
        else if (scope == TransferScopeBank)
            check.patchesSaved (bank * 128, 128, since, offline);
        else
            check.patchesSaved (0, 512, since, offline);
    }

    void savePatchInto (int bank, int patch)
    {
        const int since = check.lineCount();
        post (MsgOpenSavePatchDialog);
        post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, bank << 8 | patch);
        check.observe();
        bool offline = false;
        if (check.refusedSince (since, offline) || m.transferDialog->isVisible())
            return;
        check.patchesSaved (bank * 128 + patch, 1, since, offline);
    }

    void saveInitPatch (int value)
    {
        if (m.transferRunning())
            return;
        m.editBuffer[20] = value;
        check.changedInTheEditor (currentSlot());
        const int since = check.lineCount();
        post (MsgSaveInitPatch);
        check.observe();
        bool offline = false;
        if (check.refusedSince (since, offline))
            return;
        check.initPatchSaved (since, offline);
    }

    /** Value 20 of the edit buffer, as its knob sets it: sent to the instrument's
        edit buffer, the patch marked modified. */
    void turnAKnob (int value)
    {
        const int unturned = m.editBuffer[20];
        post (MsgSetPatchParam, 20, value, 0);
        check.knobTurned (unturned);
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
        check.changedInTheEditor (keys[which]);
    }

    void saveSettings (int which)
    {
        const int since = check.lineCount();
        switch (which)
        {
            case 0: post (MsgDumpGlobal); break;
            case 1: post (MsgDumpMidiCc); break;
            case 2: post (MsgDumpMacro); break;
            default:
            {
                const auto sentBefore = fuzz.instrument().getSentCount();
                const int valuesHeard = model.requestCount (RequestKind::HardwareValue);
                const bool saveKept = m.saveLedger.keeps ({ SaveLedger::Kind::hardware, 0 });
                m.expertPage->sendAllExpertSettings();
                fuzz.deliver();
                check.hardwareValuesSent (sentBefore, valuesHeard, saveKept);
                break;
            }
        }
        check.observe();
        bool offline = false;
        if (check.refusedSince (since, offline))
            return;
        check.settingsSaved (which, since, offline);
    }

    /** What the user loads from the instrument is no longer the user's to keep. */
    void load (int which)
    {
        const int since = check.lineCount();
        const int bank = m.patchSelectorPanel->getSelectedBank();
        const int patch = m.patchSelectorPanel->getSelectedPatch();
        const auto keptCategories = check.categoriesKept();
        switch (which)
        {
            case 0:
            case 1:
            case 2:
                post (MsgTransferExecute, TransferModeLoadDevice, which, 0);
                break;
            case 3: post (MsgRequestGlobal); break;
            case 4: post (MsgRequestMacro); break;
            case 5: post (MsgRequestHardware); break;
            default: post (MsgRequestCategories); break;
        }
        check.observe();
        if (check.refusedSince (since))
            return;
        check.loadTaken (which, bank, patch, keptCategories);
    }

    /** The manager opened (unless a refused "Exit" left it open), the user's edit
        in it, "Exit". Before a load has read the instrument's categories, and
        offline, it shows its built-in ones, or what it read before. */
    void editInTheManager (const std::function<void (category_manage&)>& edit)
    {
        auto& manager = *m.categoryManager;
        const int since = check.lineCount();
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

    /** "Add", clicked as the user clicks it. */
    void addCategory()
    {
        editInTheManager ([&] (category_manage& manager) {
            const int count = manager.getCategoryCount();
            manager.addButton.triggerClick();
            fuzz.deliver();
            check.categoryAdded (count);
        });
    }

    /** "Save+Write", clicked as the user clicks it: every category the manager
        shows goes to the instrument. */
    void writeAllCategories()
    {
        editInTheManager ([&] (category_manage& manager) {
            const int since = check.lineCount();
            manager.buttonClicked (&manager.saveWriteButton);
            fuzz.deliver();
            check.allCategoriesSaved (since);
        });
    }

    /** "Exit": refused beside a transfer, the manager stays open for a later
        "Exit", and its changes stay the user's to send. */
    void leaveCategoryManager (int since)
    {
        auto& manager = *m.categoryManager;
        manager.buttonClicked (&manager.exitButton);
        fuzz.deliver();
        check.managerExited (since);
    }

    void connection (int which, int port)
    {
        if (which == 3 ? updates++ >= mostUpdates : connections++ >= mostConnections)
            return;
        switch (which)
        {
            case 0:
            {
                const int since = check.lineCount();
                m.buttonClicked (m.refreshButton.get());
                fuzz.deliver();
                check.refreshClicked (since);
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
                const int markerRow = check.updateBegins();
                fuzz.dialogs().filesToOpen.push_back (updateImage());
                fuzz.dialogs().answers.push_back (true);
                const bool managerOpen = m.categoryManager->isVisible();
                const int since = check.lineCount();
                post (MsgUpdateFromFile);
                check.updateStarted (markerRow, managerOpen, since);
                updateStarted = true;
                // The update restarts the instrument: what it had not sent yet
                // of its answers it never sends.
                if (m.updateActive)
                    fuzz.instrument().loseQueuedBefore (fuzz.instrument().getQueuedSoFar());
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
        auto values = check.held (slot);
        do
        {
            const auto name = "Panel " + juce::String (++panelSounds).paddedLeft ('0', 3);
            for (int i = 0; i < 10; ++i)
                values[(size_t) (178 + i)] = i < name.length() ? (int) name[i] : ' ';
        } while (! check.tellsApart (slot, values));

        const auto report = fuzz.instrument().getQueuedSoFar();
        model.storeOnPanel (bank, patch, values);
        check.storedOnThePanel (slot, values, report);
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
                                         TimerMacro, TimerGlobal, TimerMidiCc, TimerHardware,
                                         TimerCategory, TimerPatches, TimerUpdateStep, TimerUpdatePorts,
                                         TimerUpdateProgress, TimerReconnect, TimerConnect, TimerLoadAllStart };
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
        beSlow (0);
        bool ended = false;
        for (int firings = 0; firings < mostFiringsAtTheEnd && ! ended; ++firings)
        {
            while (handOver()) {}

            // The user closes what waits for an answer of theirs.
            if (m.categoryManager->isVisible())
                leaveCategoryManager (check.lineCount());
            if (m.transferDialog->isVisible())
            {
                m.transferDialog->setVisible (false);
                post (MsgTransferCancel);
            }
            if (updateStarted && ! m.updateActive && m.updatePanel->isVisible())
            {
                m.updatePanel->setVisible (false);
                post (MsgProgressClosed);
            }

            ended = ! runOutAWait();
            if (! ended)
                check.observe();
        }
        check.trafficEnded (ended);
    }

    /** What is still kept goes at the next connection: a last one, on which every
        message is answered. */
    void storeWhatWasKept()
    {
        model.clearFaults();
        const int since = check.lineCount();
        m.buttonClicked (m.refreshButton.get());
        fuzz.deliver();
        check.lastRefreshClicked (since);
        runToTheEnd();
        check.lastConnectionEnded (since);
    }

    static const juce::File& updateImage()
    {
        static const juce::File file = [] {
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
    bool& portsGone; // the cable went out: the ports the editor holds lead nowhere
    TransfersCheck check;
    const bool trace = tracing();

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
    int panelSounds = 0;
    bool updateStarted = false;

    // The slow spell: how late each message comes (0: no spell), the time in it,
    // when each running wait runs out and its interval then, and from which
    // serial on the messages queued are due when.
    int lateBy = 0;
    std::int64_t spellTime = 0;
    std::map<int, std::int64_t> waitsEnd;
    std::map<int, int> waitIntervals;
    std::deque<std::pair<std::uint64_t, std::int64_t>> dueFrom;
    std::uint64_t queuedSeen = 0;
    int connections = 0, updates = 0;
};
} // namespace

void playSchedule (FuzzEditor& fuzz, InstrumentModel& model, const InstrumentModel& pristine, bool& portsGone,
                   const std::uint8_t* data, std::size_t size)
{
    Schedule (fuzz, model, pristine, portsGone).play (data, size);
}
} // namespace nelvor::fuzz::transfers
