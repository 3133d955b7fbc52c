#pragma once

#include "device/MidiDevices.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace nelvor::test
{
using Bytes = std::vector<juce::uint8>;

/** A MIDI device layer that plays the instrument: its ports carry the instrument's
    names beside look-alikes, it records every message the editor sends and answers
    from a thread of its own through the input callback, as a real port does. It can
    fail on purpose: ports that refuse to open, silence, dropped, corrupted, refused
    or truncated replies, and ports that vanish. */
class SimulatedInstrument final : public MidiDevices
{
public:
    SimulatedInstrument();
    ~SimulatedInstrument() override;

    //==============================================================================
    juce::StringArray getOutputNames() override;
    juce::StringArray getInputNames() override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
    std::unique_ptr<MidiInputPort> openInput (int index, juce::MidiInputCallback* callback) override;

    //==============================================================================
    // The ports on offer (change before the editor lists them).
    void setPorts (const juce::StringArray& outputs, const juce::StringArray& inputs);
    /** Opening the port at this index fails. */
    void failOutputOpen (int index);
    void failInputOpen (int index);

    // What the editor did.
    std::vector<Bytes> getSent() const;
    /** What the editor sent from the `first` message recorded on. */
    std::vector<Bytes> getSentSince (size_t first) const;
    size_t getSentCount() const;
    /** Bytes the editor sent, and bytes the instrument handed to the editor. */
    size_t getSentBytes() const;
    size_t getDeliveredBytes() const;
    void clearSent();
    int getOutputOpens() const;
    int getOutputCloses() const;
    int getInputOpens() const;
    int getInputCloses() const;
    juce::String getLastOpenedOutputName() const;
    bool isInputRunning() const;

    //==============================================================================
    // Answers. The responder sees each message the editor sends and returns the
    // instrument's replies; they arrive later, from the instrument's thread.
    using Responder = std::function<std::vector<Bytes> (const Bytes& sent)>;
    void setResponder (Responder);

    /** Sends one message to the editor, unasked: queued behind the replies, it
        goes out from the instrument's thread or, held, when the test hands it
        over. */
    void send (const Bytes& message);

    // Faults, applied to the replies in the order they are produced.
    void setSilent (bool);
    void dropReply (int replyNumber); // 0-based count of replies produced
    void corruptChecksumOfReply (int replyNumber);
    void truncateReply (int replyNumber, int keepBytes);
    /** The ports disappear: names no longer listed, sends go nowhere, nothing answers. */
    void vanish();
    /** The ports are back (the cable plugged in again); a port opened before is
        still dead: the editor must open them anew. */
    void reappear();
    /** Only what the editor sends on the output of this name reaches the
        instrument; the others are look-alikes that lead nowhere. Empty: every
        output reaches it (the default). */
    void hearOnlyOn (const juce::String& outputName);

    /** Whether a reply queued so far has not been handed over (or lost) yet. */
    bool owesReplies() const;

    /** Held replies wait in the queue until the test hands them over with
        handOverNext(), on the test's own thread, instead of going out from the
        instrument's thread as they come: how far a conversation has got then
        depends on what the test handed over, never on how fast the machine runs.
        Set before anything is queued. */
    void holdReplies (bool);
    bool holdsReplies() const;
    /** Hands the oldest queued reply to the running input, as the instrument's
        thread would. Returns false when no reply waits. */
    bool handOverNext();
    /** Takes the oldest queued reply off unseen, as an answer lost on its way.
        Returns false when no reply waits. */
    bool loseNext();
    /** How many messages were queued so far (the serial of the next). */
    std::uint64_t getQueuedSoFar() const;
    /** The serial of the oldest message still queued: the one handOverNext()
        hands over next (getQueuedSoFar() when none waits). */
    std::uint64_t getNextQueuedSerial() const;
    /** Takes off unseen what is still queued of the first `serial` messages
        queued: answers the instrument never gives, so late. */
    void loseQueuedBefore (std::uint64_t serial);

private:
    struct State;
    class OutputPort;
    class InputPort;
    class Sender;

    void onEditorSent (const juce::String& outputName, int generation, const Bytes& message);

    std::shared_ptr<State> state;
    std::unique_ptr<Sender> sender;
};
} // namespace nelvor::test
