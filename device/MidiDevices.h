#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

/** An open MIDI output port. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual juce::String getName() const = 0;
    /** Sends the message at once (no scheduling). */
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

/** An open MIDI input port. Incoming messages reach the callback given when the
    port was opened, on a thread other than the message thread, between start()
    and stop(). */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual juce::String getName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

/** The system's MIDI ports as the editor sees them: names in device order, and
    opening by index. The program uses the real ports; the tests use a simulated
    instrument. */
class MidiDevices
{
public:
    virtual ~MidiDevices() = default;

    virtual juce::StringArray getOutputNames() = 0;
    virtual juce::StringArray getInputNames() = 0;

    /** Opens output `index` of getOutputNames(); nullptr when it cannot be opened. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (int index) = 0;

    /** Opens input `index` of getInputNames() with the given callback; nullptr when it
        cannot be opened. The port delivers nothing until it is started. */
    virtual std::unique_ptr<MidiInputPort> openInput (int index, juce::MidiInputCallback* callback) = 0;
};

/** The real ports, through JUCE's identifier-based device API. */
class JuceMidiDevices final : public MidiDevices
{
public:
    JuceMidiDevices();

    juce::StringArray getOutputNames() override;
    juce::StringArray getInputNames() override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
    std::unique_ptr<MidiInputPort> openInput (int index, juce::MidiInputCallback* callback) override;
};
