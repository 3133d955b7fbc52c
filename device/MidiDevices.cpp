/*
 * Wraps JUCE's MIDI inputs and outputs behind the editor's port interfaces. Ports are opened by
 * index into the device list as it is read again at that moment. On Linux, the constructor routes
 * ALSA's error messages to standard error, with a missing sequencer reported once.
 */
#include "device/MidiDevices.h"

#if JUCE_LINUX
    #include <alsa/asoundlib.h>

    #include <atomic>
    #include <cstdarg>
    #include <cstdio>
    #include <cstring>
#endif

namespace
{
#if JUCE_LINUX
/** ALSA reports each time its sequencer cannot be opened, and the port lists
    ask for it every few seconds while the editor looks for the instrument: on a
    system without one that would be two lines every four seconds for as long
    as the editor runs. It is said once; ALSA's other errors as they come. */
void reportAlsaError (const char* file, int line, const char* function, int err, const char* format, ...)
{
    // Only the failing function, the message and the error text are printed.
    juce::ignoreUnused (file, line);
    if (function != nullptr && std::strcmp (function, "snd_seq_hw_open") == 0)
    {
        // The atomic exchange lets the handler be called from any thread and still print the line
        // at most once per run.
        static std::atomic<bool> said { false };
        if (! said.exchange (true))
            std::fprintf (stderr, "No MIDI sequencer on this system (%s): the editor finds no MIDI ports.\n", snd_strerror (err));
        return;
    }

    std::fputs ("ALSA: ", stderr);
    // The remaining arguments fill ALSA's printf-style format.
    va_list args;
    va_start (args, format);
    std::vfprintf (stderr, format, args);
    va_end (args);
    // An error code of 0 has no text to add.
    if (err != 0)
        std::fprintf (stderr, " (%s)", snd_strerror (err));
    std::fputc ('\n', stderr);
}
#endif

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& d : devices)
        names.add (d.name);
    return names;
}

class JuceOutputPort final : public MidiOutputPort
{
public:
    explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}
    juce::String getName() const override { return output->getName(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceInputPort final : public MidiInputPort
{
public:
    explicit JuceInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
    // Stops the input before it is destroyed, so that no message reaches the callback afterwards.
    ~JuceInputPort() override { input->stop(); }
    juce::String getName() const override { return input->getName(); }
    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};
} // namespace

JuceMidiDevices::JuceMidiDevices()
{
#if JUCE_LINUX
    // The handler is process-wide, so every later ALSA error message goes through reportAlsaError.
    snd_lib_error_set_handler (&reportAlsaError);
#endif
}

juce::StringArray JuceMidiDevices::getOutputNames() { return namesOf (juce::MidiOutput::getAvailableDevices()); }

juce::StringArray JuceMidiDevices::getInputNames() { return namesOf (juce::MidiInput::getAvailableDevices()); }

std::unique_ptr<MidiOutputPort> JuceMidiDevices::openOutput (int index)
{
    const auto devices = juce::MidiOutput::getAvailableDevices();
    // An index beyond the list as it is now, for example after a device went away since its names
    // were read, gives nullptr.
    if (! juce::isPositiveAndBelow (index, devices.size()))
        return nullptr;

    // Opening by identifier tells apart two devices that share a name.
    if (auto out = juce::MidiOutput::openDevice (devices[index].identifier))
        return std::make_unique<JuceOutputPort> (std::move (out));

    return nullptr;
}

std::unique_ptr<MidiInputPort> JuceMidiDevices::openInput (int index, juce::MidiInputCallback* callback)
{
    const auto devices = juce::MidiInput::getAvailableDevices();
    if (! juce::isPositiveAndBelow (index, devices.size()))
        return nullptr;

    if (auto in = juce::MidiInput::openDevice (devices[index].identifier, callback))
        return std::make_unique<JuceInputPort> (std::move (in));

    return nullptr;
}
