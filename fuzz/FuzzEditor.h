#pragma once

#include "FuzzSupport.h"

#include "support/DrivenMainComponent.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"

#include <memory>

namespace nelvor::fuzz
{
/** The connected editor for the fuzz targets that go through the main component:
    built once on the simulated instrument (which answers nothing by itself) and
    scripted dialogs, and put back into its connected, idle state before every
    input, so that a target runs thousands of inputs a second. What an input
    brings arrives as the instrument's traffic does: through the MIDI input
    callback, then the message loop. Its timers run only when an input fires them:
    their expiries on the clock do nothing, so that what an input does never
    depends on how fast the machine runs. It runs on no display, whatever display
    the environment names. */
class FuzzEditor
{
public:
    FuzzEditor();
    ~FuzzEditor();

    /** Back to the state after connecting: every plain value of the editor as it
        stood then, its ports open, no timer running, nothing recorded as sent. */
    void reset();

    /** One message from the instrument, through the input callback and the loop. */
    void receive (const std::uint8_t* bytes, int count);

    /** An editor SysEx with the given bytes from the command on (F0 00 20 54 21 00
        before, F7 after). */
    void receiveEditorSysex (const std::uint8_t* fromCommand, int count);

    /** A timer expiry, as the multi-timer delivers it (the only way a timer runs). */
    void fireTimer (int timerId);

    /** Delivers what is queued (and what that posts), within a bound. */
    void deliver();

    /** Every patch-memory, edit-buffer and initial-patch value is in 0..127, and
        every SysEx the editor sent since the reset is 7-bit between F0 and F7. */
    void checkInvariants();

    MainContentComponent& editor() { return *main; }
    test::SimulatedInstrument& instrument() { return sim; }
    test::ScriptedDialogs& dialogs() { return scripted; }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    test::SimulatedInstrument sim;
    test::ScriptedDialogs scripted;
    std::unique_ptr<test::DrivenMainComponent> main;

    /** Every plain value of the editor, as it stood once connected: what reset()
        puts back. */
    MainContentState connected;
};
} // namespace nelvor::fuzz
