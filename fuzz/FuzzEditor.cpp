#include "FuzzEditor.h"

#include "widgets/MidiEventLog.h"

#include <algorithm>
#include <cstdlib>

namespace juce
{
// The platform's "dispatch one queued message" step (defined by juce_events):
// delivering what is queued without sleeping is what makes the editor targets fast.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nelvor::fuzz
{
namespace
{
// The log walks all its slots when cleared: clear it only once it has grown.
constexpr int logRowsBeforeClear = 50000;

// A selected patch posts about two hundred messages; a bound keeps a message that
// keeps posting itself from hanging the run.
constexpr int maxDispatchesPerDelivery = 20000;

// The editor is never put on the desktop, and JUCE draws and delivers messages
// without an X server, so the targets run on no display at all. Left to itself the
// framework would connect to whatever display the environment names (":0.0" when it
// names none): a server the run does not own, which slows every input that touches
// it and, when it goes away, ends the process with an X I/O error in the middle of an
// input that caused nothing. A name that cannot be a display fails at once, without
// asking any server. It must be set before the framework's GUI side starts.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> startJuceWithoutDisplay()
{
    setenv ("DISPLAY", ":none", 1);
    return std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}
} // namespace

FuzzEditor::FuzzEditor()
    : juceInitialiser (startJuceWithoutDisplay())
{
    require (juce::Desktop::getInstance().getDisplays().displays.isEmpty(), "the fuzz editor runs on no display");

    main = std::make_unique<test::DrivenMainComponent> (sim, scripted);
    deliver();

    // The log keeps every entry, but with no height it has no row components to
    // fill when it lays itself out for new rows.
    main->midiLog->setSize (main->midiLog->getWidth(), 0);

    // Connected as after the connect timer, with the factory patches in memory and
    // bank A patch 1 in the edit buffer, nothing else pending.
    main->fire (TimerConnect);
    main->refillFromFactory();
    main->selectPatch (0, 0);
    deliver();
    for (auto id : MainContentComponent::allTimerIds())
        main->stopTimer (id);
    deliver();

    require (main->connectionState == ConnectionConnected, "the fuzz editor connects to the simulated instrument");
    require (! main->transferRunning(), "the fuzz editor is idle once connected");
    connected = *main;
    reset();
}

FuzzEditor::~FuzzEditor()
{
    main.reset();
    deliver();
}

void FuzzEditor::reset()
{
    auto& m = *main;

    // What is no value goes back through the functions that own it.
    for (auto id : MainContentComponent::allTimerIds())
        m.stopTimer (id);

    if (m.midiOutput == nullptr || m.midiInput == nullptr)
    {
        m.connectionState = 0;
        m.openMidiOutput();
        m.openMidiInput();
    }

    if (m.updateActive)
        m.setMainControlsEnabled (true);
    m.updateFile.reset();

    // What an earlier input's dumps still owe belongs to that input: each input
    // starts as a fresh editor's.
    m.endAllTransfers();

    // Every value at once, as it stood after connecting.
    static_cast<MainContentState&> (m) = connected;

    if (m.midiLog->getNumRows() > logRowsBeforeClear)
        m.midiLog->clearLog();

    scripted.shown.clear();
    scripted.answers.clear();
    scripted.filesToOpen.clear();
    scripted.filesToSave.clear();
    sim.clearSent();
}

void FuzzEditor::receive (const std::uint8_t* bytes, int count)
{
    // What a port can deliver: a SysEx of any content, or a message that starts with
    // a status byte and has that status's length. A port never hands over a message
    // that starts with a data byte or a lone end of SysEx, or that lacks bytes.
    if (count <= 0 || bytes[0] < 0x80 || bytes[0] == 0xF7)
        return;
    if (bytes[0] != 0xF0)
    {
        const int length = juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]);
        if (count < length)
            return;
        count = length;
    }
    main->handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes, count, 0.0));
    deliver();
}

void FuzzEditor::receiveEditorSysex (const std::uint8_t* fromCommand, int count)
{
    Bytes message { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00 };
    message.insert (message.end(), fromCommand, fromCommand + count);
    message.push_back (0xF7);
    receive (message.data(), (int) message.size());
}

void FuzzEditor::fireTimer (int timerId)
{
    main->fire (timerId);
    deliver();
}

void FuzzEditor::deliver()
{
    for (int i = 0; i < maxDispatchesPerDelivery; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return;
}

void FuzzEditor::checkInvariants()
{
    const auto& m = *main;

    // Most inputs leave the patch memory as the reset put it: compare first, and
    // look at each value only when something changed.
    const bool memoryUnchanged = m.patchMemory == connected.patchMemory;
    if (! memoryUnchanged)
        require (std::all_of (m.patchMemory.begin(), m.patchMemory.end(), [] (int v) { return v >= 0 && v <= 127; }),
                 "every patch-memory value is in 0..127");

    require (std::all_of (std::begin (m.editBuffer), std::end (m.editBuffer), [] (int v) { return v >= 0 && v <= 127; }),
             "every edit-buffer value is in 0..127");
    require (std::all_of (std::begin (m.initPatch), std::end (m.initPatch), [] (juce::uint8 v) { return v <= 127; }),
             "every initial-patch value is in 0..127");

    for (const auto& message : sim.getSent())
        requireSevenBitSysex (message.data(), message.size(), "every SysEx the editor sends is 7-bit between F0 and F7");
}
} // namespace nelvor::fuzz
