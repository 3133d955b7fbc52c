#pragma once

#include <juce_events/juce_events.h>
#include <cstring>

/** The message posted to the main component by every page, dialog, widget, timer
    and by the MIDI input thread. The framework deletes it after delivery. It lives
    with the widgets, the lowest layer, because every layer above posts it too. */
class CCustomMessage : public juce::Message
{
public:
    /** The longest SysEx message that can be handed over, F0 and F7 included. */
    static constexpr int dataSize = 8192;

    CCustomMessage() { data[0] = 0; }

    CCustomMessage (int messageType, int argA, int argB, int argC)
        : type (messageType), a (argA), b (argB), c (argC)
    {
        data[0] = 0;
    }

    /** A message carrying bytes (incoming SysEx): a = the number of bytes kept.
        Never copies more than the data area holds: longer input is cut. */
    CCustomMessage (int messageType, juce::uint16 length, const juce::uint8* bytes)
        : type (messageType)
    {
        const int kept = juce::jmin ((int) length, dataSize);
        a = kept;
        data[0] = 0;
        if (bytes != nullptr && kept > 0)
            std::memcpy (data, bytes, (size_t) kept);
    }

    int type = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    juce::uint8 data[dataSize] {};
};

/** Posts a new message of the given type to the listener (nothing when there is none). */
inline void postCustomMessage (juce::MessageListener* target, int type, int a = 0, int b = 0, int c = 0)
{
    if (target != nullptr)
        target->postMessage (new CCustomMessage (type, a, b, c));
}
