#pragma once

// For the test programs that link the main component.

#include "library/patchSelector.h"
#include "support/DrivenMainComponent.h"
#include "support/Exchange.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"
#include "support/StandInUpdateImage.h"
#include "support/StringArrayPrinter.h"
#include "widgets/MidiEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace nelvor::test
{
/** A main component built on the simulated instrument and scripted dialogs, off
    the desktop. The instrument's replies are held from the start: a test lets a
    conversation go on only with exchange() or exchangeUntil(), so how far it has
    got never depends on how fast the machine runs. */
class MainComponentFixture : public ::testing::Test
{
protected:
    MainComponentFixture() { instrument.holdReplies (true); }

    void build()
    {
        main = std::make_unique<DrivenMainComponent> (instrument, dialogs);
        drainMessages();
        instrument.clearSent();
    }

    void TearDown() override
    {
        main.reset();
        drainMessages();
    }

    /** A fresh editor on a fresh instrument, for each road of a table: what the
        last one left queued, owed or held goes with it. The fixture's SetUp()
        builds the editor again; freshInstrument() renews what answers for the
        instrument. */
    void startAfresh()
    {
        TearDown();
        while (instrument.loseNext()) {}
        freshInstrument();
        SetUp();
    }

    /** Renews what answers for the instrument, for startAfresh(). */
    virtual void freshInstrument() {}

    /** Posts a message to the main component and delivers it (and what it posts). */
    void post (int type, int a = 0, int b = 0, int c = 0)
    {
        main->postMessage (new CCustomMessage (type, a, b, c));
        drainMessages();
    }

    /** Connects as the connect timer does, without waiting for it, and lets what
        the connection says to the instrument end. */
    void connect()
    {
        main->fire (TimerConnect);
        exchange();
        instrument.clearSent();
    }

    /** Hands the held replies over until the condition holds or none is left
        (nelvor::test::exchangeUntil). Returns whether the condition held. */
    bool exchangeUntil (const std::function<bool()>& condition)
    {
        return nelvor::test::exchangeUntil (instrument, condition);
    }

    /** Lets the traffic with the instrument end: hands every held reply over, as
        exchangeUntil() does, until none is left (what the instrument sends unasked
        with send() among them). The one way a test waits for the instrument. */
    void exchange()
    {
        exchangeUntil ([] { return false; });
    }

    /** The waits of the transfers of these kinds, in the order of the editor's
        table of transfers, each once. */
    static std::vector<int> timersOf (std::initializer_list<MainContentComponent::Transfer::Kind> kinds)
    {
        std::vector<int> timers;
        for (const auto& t : MainContentComponent::transfers())
            if (std::find (kinds.begin(), kinds.end(), t.kind) != kinds.end()
                && std::find (timers.begin(), timers.end(), t.wait.timer) == timers.end())
                timers.push_back (t.wait.timer);
        return timers;
    }

    /** The waits of a connection's load and of the page and patch loads: its
        steps in the order it runs them, then its start, last although it runs
        first. While a transfer runs (a dump, a page's load) the start only waits
        again, so it must come after every timer that can run beside it (see
        runFiring()). */
    static inline const std::vector<int> loadTimers = timersOf ({ MainContentComponent::Transfer::Kind::loadAll,
                                                                  MainContentComponent::Transfer::Kind::load });

    /** The waits of the patch, category and settings dumps. */
    static inline const std::vector<int> dumpTimers = timersOf ({ MainContentComponent::Transfer::Kind::dump,
                                                                  MainContentComponent::Transfer::Kind::settingsDump });

    /** These timers, then the load's: the load's start stays last. */
    static std::vector<int> withTheLoad (std::vector<int> timers)
    {
        timers.insert (timers.end(), loadTimers.begin(), loadTimers.end());
        return timers;
    }

    /** The instrument sends this message unasked; the editor reads it from its
        input, and the traffic it starts runs to its end. */
    void receive (const Bytes& message)
    {
        instrument.send (message);
        exchange();
    }

    /** Runs the traffic to its end. Each time it stops while one of these timers
        still runs, the first listed that runs fires, as it would after its time.
        Returns how many fired.

        The order matters where listed timers run at once: a timer that only waits
        for another to end must come after it, or it fires in that one's place
        each time until `maxFires` runs out. The load's start is such a timer (it
        is last in loadTimers and withTheLoad()). No test relies on any other
        order: where two other listed timers run at once, either may fire first. */
    int runFiring (const std::vector<int>& timers, int maxFires = 40)
    {
        int fired = 0;
        for (; fired <= maxFires; ++fired)
        {
            exchange();
            const auto waiting = std::find_if (timers.begin(), timers.end(), [this] (int id) { return main->isTimerRunning (id); });
            if (waiting == timers.end())
                break;
            main->fire (*waiting);
        }
        return fired;
    }

    /** Lets `ms` pass on the test's clock (`testClock`): every timer that runs fires in
        the order it would, each its interval after it was last started, with the
        instrument's replies handed over in between as they come (at once). Stops
        early, at the moment it holds, when `until` holds. Returns whether it did.

        A timer started by a handler or by the instrument's traffic counts from
        then: traffic handed over restarts the count of every running timer, as
        the watchdog's and the step waits' are restarted by each reply. */
    bool runFor (std::int64_t ms, const std::function<bool()>& until = {})
    {
        const auto end = testClock + ms;
        for (;;)
        {
            const auto delivered = instrument.getDeliveredBytes();
            exchange();
            const bool traffic = instrument.getDeliveredBytes() != delivered;
            for (int id : MainContentComponent::allTimerIds())
            {
                if (! main->isTimerRunning (id))
                    dueAt.erase (id);
                else if (traffic || dueAt.count (id) == 0)
                    dueAt[id] = testClock + main->getTimerInterval (id);
            }
            if (ownTrafficEvery > 0 && dueAt.count (ownTraffic) == 0)
                dueAt[ownTraffic] = testClock + ownTrafficEvery;
            if (until && until())
                return true;

            const auto next = std::min_element (dueAt.begin(), dueAt.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });
            if (next == dueAt.end() || next->second > end)
            {
                testClock = end;
                return false;
            }
            const int id = next->first;
            testClock = next->second;
            dueAt.erase (next);
            if (id == ownTraffic)
            {
                instrument.send ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x77, 0x00, 0xF7 });
                continue;
            }
            main->fire (id);
            onFired (id);
        }
    }

    /** Called by runFor() after each timer it fires. */
    std::function<void (int timerId)> onFired = [] (int) {};
    /** With runFor(), the instrument sends its own (unlogged) traffic this often,
        which keeps the watchdog from running out; 0: it sends none. */
    std::int64_t ownTrafficEvery = 0;
    static constexpr int ownTraffic = -1; // its place among the timers in dueAt

    /** "Update firmware" from the image the program carries (the stand-in one),
        answered "Yes": the update starts on the ports the editor has open. */
    void startUpdate()
    {
        static const auto image = makeStandInUpdateImage();
        main->builtInImage = { image.data(), image.size() };
        dialogs.answers.push_back (true);
        post (MsgUpdateFirmware);
    }

    /** Fires the update's step wait until it stops running: with no loader
        answering, the update then has failed. */
    void runUpdateWaitsOut()
    {
        for (int wait = 0; wait < 10 && main->isTimerRunning (TimerUpdateStep); ++wait)
            main->fire (TimerUpdateStep);
    }

    /** Enables the modified mark as the first selection of a patch leaves it, so
        that the first change then sends parameter 226. */
    void enableModifiedMark() { main->patchSelectorPanel->setModifiedMarkEnabled (true, false); }

    /** The status lines of the message log, oldest first. */
    juce::StringArray statusLines() const
    {
        juce::StringArray lines;
        const auto& store = main->midiLog->getStore();
        for (int i = 0; i < main->midiLog->getNumRows(); ++i)
            if (const auto* e = store.getEntry (i); e != nullptr && e->device == MidiLogStatus)
                lines.add (store.getRowText (i));
        return lines;
    }

    /** How many of `lines` read `text`. */
    static int countOf (const juce::StringArray& lines, const juce::String& text)
    {
        return (int) std::count (lines.begin(), lines.end(), text);
    }

    /** How many status lines read `text`. */
    int countOf (const juce::String& text) const { return countOf (statusLines(), text); }

    static Bytes bytes (std::initializer_list<int> values)
    {
        Bytes out;
        for (auto v : values)
            out.push_back ((juce::uint8) v);
        return out;
    }

    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    std::unique_ptr<DrivenMainComponent> main;
    std::int64_t testClock = 0;        // the test's clock, in milliseconds (runFor)
    std::map<int, std::int64_t> dueAt; // when each running timer runs out on it
};
} // namespace nelvor::test
