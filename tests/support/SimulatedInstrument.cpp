/*
 * Simulates the instrument behind the MidiDevices interface. Each send on an output port opened
 * here goes to onEditorSent, which records it and, when the instrument hears that output, asks the
 * responder for replies, applies the scripted faults by reply number and queues what survives. A
 * State shared under its single lock holds the port lists, counters, queue and fault settings;
 * output ports reach it through their owner, while input ports and the Sender thread reach it
 * through a shared_ptr. The Sender drains the queue into the running input's callback unless
 * replies are held, in which case the test hands them over one at a time. A plug generation,
 * raised when the ports reappear after a vanish, cuts off every port opened before.
 */
#include "support/SimulatedInstrument.h"

#include <algorithm>
#include <map>

namespace nelvor::test
{
// Shared by the test thread, the editor's sends and the Sender thread; its fields are read and
// written only under lock.
struct SimulatedInstrument::State
{
    juce::CriticalSection lock;
    // The default names differ only in case or by a suffix; setPorts replaces both lists.
    juce::StringArray outputs { "nelvor", "Nelvor 2", "Nelvor" };
    juce::StringArray inputs { "NELVOR", "NelVor" };
    // Indices whose open fails; only membership is checked, so duplicates change nothing.
    std::vector<int> failingOutputs, failingInputs;
    std::vector<Bytes> sent;
    int outputOpens = 0, outputCloses = 0, inputOpens = 0, inputCloses = 0;
    juce::String lastOutputName;
    // The callback of the input last started and not stopped since, or null; a start overwrites
    // it, so at most one input receives replies.
    juce::MidiInputCallback* runningCallback = nullptr;
    int runningGeneration = 0; // of the running input
    bool vanished = false;
    int plugGeneration = 0; // a port opened before the last vanish() leads nowhere
    juce::String heardOutput;
    bool silent = false;
    // Counts every reply the responder returned, dropped ones included. The fault lists refer to
    // these numbers: with two replies per message, the second message yields replies 2 and 3.
    int repliesProduced = 0;
    // Reply number to bytes kept; truncating the same number again replaces the entry.
    std::map<int, int> truncations;
    std::vector<int> dropped, corrupted;
    Responder responder;

    struct Queued
    {
        Bytes bytes;
        std::uint64_t serial; // how many were queued before it
    };
    std::deque<Queued> queue;
    // Serial for the next push; it only grows, so serials increase from front to back of the
    // queue.
    std::uint64_t queuedSoFar = 0;
    // Each push adds one and each removal takes one off, so it follows the queue's size.
    int inFlight = 0;
    size_t sentBytes = 0, deliveredBytes = 0;
    bool held = false;

    /** Hands the next queued reply to the running input. Returns false when none
        is queued. The lock is held while delivering, so that a port being stopped
        waits for it. */
    bool deliverNext()
    {
        const juce::ScopedLock sl (lock);
        if (queue.empty())
            return false;

        // The entry is popped whether or not anyone receives it: with no running input, a vanished
        // device or a stale plug generation, the reply is consumed unseen and inFlight still
        // falls.
        const auto next = std::move (queue.front().bytes);
        queue.pop_front();
        if (runningCallback != nullptr && ! vanished && runningGeneration == plugGeneration && ! next.empty())
        {
            deliveredBytes += next.size();
            // Runs the editor's callback on the calling thread with the lock held, with no source
            // and a zero timestamp.
            runningCallback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (next.data(), (int) next.size(), 0.0));
        }
        --inFlight;
        return true;
    }

    // Removes the oldest reply exactly as deliverNext does, without handing it to anyone.
    bool dropNext()
    {
        const juce::ScopedLock sl (lock);
        if (queue.empty())
            return false;
        queue.pop_front();
        --inFlight;
        return true;
    }
};

// Holds a reference to its owner, so it must not outlive the SimulatedInstrument; the generation
// is the plug generation at the moment it was opened.
class SimulatedInstrument::OutputPort final : public MidiOutputPort
{
public:
    OutputPort (SimulatedInstrument& o, juce::String n, int g) : owner (o), name (std::move (n)), generation (g) {}
    ~OutputPort() override
    {
        const juce::ScopedLock sl (owner.state->lock);
        // A close is counted when the port object is destroyed.
        ++owner.state->outputCloses;
    }
    juce::String getName() const override { return name; }
    void sendMessageNow (const juce::MidiMessage& message) override
    {
        Bytes bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
        // The port's name and generation go along so that onEditorSent can decide whether the
        // instrument hears this send.
        owner.onEditorSent (name, generation, bytes);
    }

private:
    SimulatedInstrument& owner;
    juce::String name;
    int generation;
};

// Takes the plug generation current at construction; replies reach it only while that generation
// is still current.
class SimulatedInstrument::InputPort final : public MidiInputPort
{
public:
    InputPort (std::shared_ptr<State> s, juce::String n, juce::MidiInputCallback* cb)
        : state (std::move (s)), name (std::move (n)), callback (cb), generation (state->plugGeneration) {}
    ~InputPort() override
    {
        // Stops first so the state keeps no pointer to this port's callback after it is gone.
        stop();
        const juce::ScopedLock sl (state->lock);
        ++state->inputCloses;
    }
    juce::String getName() const override { return name; }
    void start() override
    {
        const juce::ScopedLock sl (state->lock);
        // The last port started wins, replacing any other running input.
        state->runningCallback = callback;
        state->runningGeneration = generation;
    }
    void stop() override
    {
        const juce::ScopedLock sl (state->lock);
        // Compared by callback: stopping a port whose callback is no longer the running one
        // changes nothing.
        if (state->runningCallback == callback)
            state->runningCallback = nullptr;
    }

private:
    std::shared_ptr<State> state;
    juce::String name;
    juce::MidiInputCallback* callback;
    int generation;
};

/** The instrument's own thread: hands queued replies to the running input. */
class SimulatedInstrument::Sender final : public juce::Thread
{
public:
    explicit Sender (std::shared_ptr<State> s) : juce::Thread ("simulated instrument"), state (std::move (s)) {}

    void wake() { event.signal(); }

    void run() override
    {
        while (! threadShouldExit())
        {
            bool delivered = false;
            {
                const juce::ScopedLock sl (state->lock);
                // deliverNext takes the same lock again, which works because juce::CriticalSection
                // is re-entrant. One reply per pass, so an exit request is seen between messages.
                delivered = ! state->held && state->deliverNext();
            }
            if (! delivered)
                event.wait (50);
        }
    }

private:
    std::shared_ptr<State> state;
    juce::WaitableEvent event;
};

// The state is created before the sender, which takes its own copy of the shared_ptr.
SimulatedInstrument::SimulatedInstrument()
    : state (std::make_shared<State>()), sender (std::make_unique<Sender> (state))
{
    sender->startThread();
}

SimulatedInstrument::~SimulatedInstrument()
{
    // Woken at once, the thread ends as soon as it runs at all; a busy machine may
    // give it no time for seconds. The bound only keeps a hung thread from
    // hanging the run.
    sender->signalThreadShouldExit();
    // Without the wake the thread could sit out the rest of its 50 ms wait.
    sender->wake();
    sender->stopThread (5 * 60 * 1000);
}

juce::StringArray SimulatedInstrument::getOutputNames()
{
    const juce::ScopedLock sl (state->lock);
    return state->vanished ? juce::StringArray() : state->outputs;
}

juce::StringArray SimulatedInstrument::getInputNames()
{
    const juce::ScopedLock sl (state->lock);
    return state->vanished ? juce::StringArray() : state->inputs;
}

std::unique_ptr<MidiOutputPort> SimulatedInstrument::openOutput (int index)
{
    const juce::ScopedLock sl (state->lock);
    // Out of range, vanished or scripted to fail gives nullptr; only successful opens are counted.
    if (state->vanished || ! juce::isPositiveAndBelow (index, state->outputs.size())
        || std::find (state->failingOutputs.begin(), state->failingOutputs.end(), index) != state->failingOutputs.end())
        return nullptr;

    ++state->outputOpens;
    state->lastOutputName = state->outputs[index];
    return std::make_unique<OutputPort> (*this, state->outputs[index], state->plugGeneration);
}

std::unique_ptr<MidiInputPort> SimulatedInstrument::openInput (int index, juce::MidiInputCallback* callback)
{
    const juce::ScopedLock sl (state->lock);
    if (state->vanished || ! juce::isPositiveAndBelow (index, state->inputs.size())
        || std::find (state->failingInputs.begin(), state->failingInputs.end(), index) != state->failingInputs.end())
        return nullptr;

    ++state->inputOpens;
    return std::make_unique<InputPort> (state, state->inputs[index], callback);
}

// Open ports keep their names; later open indices refer to the new lists.
void SimulatedInstrument::setPorts (const juce::StringArray& outputs, const juce::StringArray& inputs)
{
    const juce::ScopedLock sl (state->lock);
    state->outputs = outputs;
    state->inputs = inputs;
}

void SimulatedInstrument::failOutputOpen (int index)
{
    const juce::ScopedLock sl (state->lock);
    state->failingOutputs.push_back (index);
}

void SimulatedInstrument::failInputOpen (int index)
{
    const juce::ScopedLock sl (state->lock);
    state->failingInputs.push_back (index);
}

std::vector<Bytes> SimulatedInstrument::getSent() const
{
    const juce::ScopedLock sl (state->lock);
    return state->sent;
}

std::vector<Bytes> SimulatedInstrument::getSentSince (size_t first) const
{
    const juce::ScopedLock sl (state->lock);
    // The start is clamped: with 3 recorded, first 1 gives the last two and first 5 gives none.
    return { state->sent.begin() + (std::ptrdiff_t) std::min (first, state->sent.size()), state->sent.end() };
}

size_t SimulatedInstrument::getSentBytes() const
{
    const juce::ScopedLock sl (state->lock);
    return state->sentBytes;
}

size_t SimulatedInstrument::getDeliveredBytes() const
{
    const juce::ScopedLock sl (state->lock);
    return state->deliveredBytes;
}

size_t SimulatedInstrument::getSentCount() const
{
    const juce::ScopedLock sl (state->lock);
    return state->sent.size();
}

void SimulatedInstrument::clearSent()
{
    const juce::ScopedLock sl (state->lock);
    // sentBytes is left as it is, and later indices for getSentSince count from after the clear.
    state->sent.clear();
}

// clang-format off
int SimulatedInstrument::getOutputOpens() const { const juce::ScopedLock sl (state->lock); return state->outputOpens; }
int SimulatedInstrument::getOutputCloses() const { const juce::ScopedLock sl (state->lock); return state->outputCloses; }
int SimulatedInstrument::getInputOpens() const { const juce::ScopedLock sl (state->lock); return state->inputOpens; }
int SimulatedInstrument::getInputCloses() const { const juce::ScopedLock sl (state->lock); return state->inputCloses; }
// clang-format on

juce::String SimulatedInstrument::getLastOpenedOutputName() const
{
    const juce::ScopedLock sl (state->lock);
    return state->lastOutputName;
}

bool SimulatedInstrument::isInputRunning() const
{
    const juce::ScopedLock sl (state->lock);
    // Stays true after a vanish, since vanish leaves the running callback in place.
    return state->runningCallback != nullptr;
}

void SimulatedInstrument::setResponder (Responder r)
{
    const juce::ScopedLock sl (state->lock);
    state->responder = std::move (r);
}

void SimulatedInstrument::send (const Bytes& message)
{
    {
        const juce::ScopedLock sl (state->lock);
        // The serial is the count before this push: the first message gets 0 and queuedSoFar
        // becomes 1.
        state->queue.push_back ({ message, state->queuedSoFar++ });
        ++state->inFlight;
    }
    // Woken outside the lock, so the thread can take it at once.
    sender->wake();
}

// clang-format off
void SimulatedInstrument::setSilent (bool s) { const juce::ScopedLock sl (state->lock); state->silent = s; }
// The reply numbers are those counted by repliesProduced.
void SimulatedInstrument::dropReply (int n) { const juce::ScopedLock sl (state->lock); state->dropped.push_back (n); }
void SimulatedInstrument::corruptChecksumOfReply (int n) { const juce::ScopedLock sl (state->lock); state->corrupted.push_back (n); }
void SimulatedInstrument::truncateReply (int n, int keep) { const juce::ScopedLock sl (state->lock); state->truncations[n] = keep; }
// clang-format on

void SimulatedInstrument::vanish()
{
    const juce::ScopedLock sl (state->lock);
    state->vanished = true;
    // What was queued goes nowhere: none of it is owed any more.
    state->inFlight -= (int) state->queue.size();
    state->queue.clear();
}

void SimulatedInstrument::reappear()
{
    const juce::ScopedLock sl (state->lock);
    // Raised only on a real return, so reappear without a vanish leaves open ports alive. Example:
    // a port opened at generation 0, then vanish and reappear, gives generation 1, and that port
    // is no longer heard.
    if (state->vanished)
        ++state->plugGeneration;
    state->vanished = false;
}

void SimulatedInstrument::hearOnlyOn (const juce::String& outputName)
{
    const juce::ScopedLock sl (state->lock);
    state->heardOutput = outputName;
}

std::uint64_t SimulatedInstrument::getQueuedSoFar() const
{
    const juce::ScopedLock sl (state->lock);
    return state->queuedSoFar;
}

std::uint64_t SimulatedInstrument::getNextQueuedSerial() const
{
    const juce::ScopedLock sl (state->lock);
    return state->queue.empty() ? state->queuedSoFar : state->queue.front().serial;
}

void SimulatedInstrument::loseQueuedBefore (std::uint64_t serial)
{
    const juce::ScopedLock sl (state->lock);
    // Serials increase from the front, so removal stops at the first entry not older: with 3, 4
    // and 5 queued, serial 5 removes 3 and 4.
    while (! state->queue.empty() && state->queue.front().serial < serial)
    {
        state->queue.pop_front();
        --state->inFlight;
    }
}

bool SimulatedInstrument::owesReplies() const
{
    const juce::ScopedLock sl (state->lock);
    return state->inFlight > 0;
}

void SimulatedInstrument::holdReplies (bool hold)
{
    {
        const juce::ScopedLock sl (state->lock);
        state->held = hold;
    }
    // The wake lets a release deliver at once instead of after the thread's wait.
    sender->wake();
}

bool SimulatedInstrument::holdsReplies() const
{
    const juce::ScopedLock sl (state->lock);
    return state->held;
}

bool SimulatedInstrument::handOverNext()
{
    // Delivers on the caller's thread, so the editor's callback runs there.
    return state->deliverNext();
}

bool SimulatedInstrument::loseNext()
{
    return state->dropNext();
}

void SimulatedInstrument::onEditorSent (const juce::String& outputName, int generation, const Bytes& message)
{
    std::vector<Bytes> replies;
    {
        // Recorded as what the editor did, even where it went nowhere.
        const juce::ScopedLock sl (state->lock);
        state->sent.push_back (message);
        state->sentBytes += message.size();
        // Heard only while present, on a port of the current plug generation, and on the chosen
        // output when one is set.
        const bool heard = ! state->vanished && generation == state->plugGeneration
                        && (state->heardOutput.isEmpty() || outputName == state->heardOutput);
        // Leaving here advances no reply numbers, so silent or unheard sends do not shift the
        // scripted faults.
        if (state->responder == nullptr || state->silent || ! heard)
            return;
        // The responder is called with the lock held.
        replies = state->responder (message);

        std::vector<Bytes> kept;
        for (auto& reply : replies)
        {
            const int n = state->repliesProduced++;
            // A dropped reply has still used up its number. The checksum change wraps within 7
            // bits, so 0x7F becomes 0x00.
            if (std::find (state->dropped.begin(), state->dropped.end(), n) != state->dropped.end())
                continue;
            // The checksum sits just before the closing F7.
            if (std::find (state->corrupted.begin(), state->corrupted.end(), n) != state->corrupted.end() && reply.size() >= 3)
                reply[reply.size() - 2] = (juce::uint8) ((reply[reply.size() - 2] + 1) & 0x7F);
            // Cuts only when the kept count is shorter than the reply, and keeps at least one
            // byte: a 10-byte reply kept at 4 gives 4 bytes, at 0 gives 1, and at 20 stays whole.
            if (auto t = state->truncations.find (n); t != state->truncations.end() && t->second < (int) reply.size())
                reply.resize ((size_t) juce::jmax (1, t->second));
            kept.push_back (std::move (reply));
        }
        replies = std::move (kept);
    }

    // Queued outside the lock, in the order the responder returned them; each send takes the lock
    // again and wakes the thread.
    for (auto& reply : replies)
        send (reply);
}
} // namespace nelvor::test
