#pragma once

// For the test programs that link the main component.

#include "device/MidiEventLog.h"
#include "library/patchSelector.h"
#include "support/DrivenMainComponent.h"
#include "support/Exchange.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"
#include "support/StringArrayPrinter.h"

#include <gtest/gtest.h>

#include <functional>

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

    /** Runs the traffic to its end. Each time it stops while one of these timers
        still runs, that timer fires, as it would after its time. Returns how many
        fired. */
    int runFiring (std::initializer_list<int> timers, int maxFires = 40)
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
};
} // namespace nelvor::test
