/*
 * Keeps MIDI log rows, each owning a copy of its bytes, up to maxEntries. Text rows end in a zero
 * byte; message rows are classified by their status byte. Rows are shown as text or as spaced hex,
 * and writeMidiLogFile writes each row's text as one line of a file.
 */
#include "device/MidiLogStore.h"

#include "device/TextLogWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
int kindOfMessage (const juce::uint8* bytes, int numBytes) noexcept
{
    if (numBytes < 1)
        return MidiLogSystem;

    const auto status = bytes[0];

    // A data byte as the first byte, or any system message (0xF0 and up), is classed as system.
    if (status < 0x80 || status >= 0xf0)
        return MidiLogSystem;

    // 0x93 gives 9 - 7 = 2 (note on), 0xB0 gives 4.
    const auto kind = (status >> 4) - 7; // 0x8n gives 1 (note off) ... 0xEn gives 7 (pitch bend)

    // A note on with velocity 0 acts as a note off in MIDI, and is logged as one.
    if (kind == MidiLogNoteOn && numBytes >= 3 && bytes[2] == 0)
        return MidiLogNoteOff;

    return kind;
}

juce::String textOfBytes (const juce::uint8* bytes, int numBytes)
{
    const auto* chars = reinterpret_cast<const char*> (bytes);
    // The text stops at the first zero byte, or at numBytes when there is none.
    const auto length = (int) (std::find (bytes, bytes + numBytes, 0) - bytes);

    // The editor logs its texts as UTF-8; bytes that are not UTF-8 show one
    // character per byte, of the same code.
    if (juce::CharPointer_UTF8::isValidString (chars, length))
        return juce::String::fromUTF8 (chars, length);

    // Each byte becomes the code point of the same value: 0xE9 shows as U+00E9.
    std::vector<juce::juce_wchar> wide (bytes, bytes + length);
    wide.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (wide.data()));
}

juce::String hexOfBytes (const juce::uint8* bytes, int numBytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";

    std::string text;
    // Each byte takes two digits and a separator.
    text.reserve ((size_t) numBytes * 3);

    for (int i = 0; i < numBytes; ++i)
    {
        if (i > 0)
            text += ' ';

        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }

    return juce::String (text);
}
} // namespace

bool isMidiLogTextDevice (int device) noexcept
{
    return device == MidiLogStatus || device == MidiLogInText || device == MidiLogOutText;
}

MidiLogStore::MidiLogStore()
{
    // Reserving the whole capacity, with add's limit, keeps pointers from getEntry valid until
    // clear.
    entries.reserve ((size_t) maxEntries);
}

void MidiLogStore::add (int device, const juce::MidiMessage& message)
{
    add (device, message.getRawData(), message.getRawDataSize(), message.getTimeStamp());
}

void MidiLogStore::add (int device, const void* bytes, int numBytes, double timeStamp)
{
    // Once full, new messages are dropped; older rows are never replaced.
    if (getCount() >= maxEntries)
        return;

    if (bytes == nullptr || numBytes < 0)
        numBytes = 0;

    MidiLogEntry entry;
    entry.device = device;
    entry.timeStamp = timeStamp;

    if (isMidiLogTextDevice (device))
    {
        entry.kind = MidiLogText;
        // The extra byte holds the zero terminator, so an empty text has length 1.
        entry.length = numBytes + 1;
        entry.data.reset (new juce::uint8[(size_t) entry.length]);

        if (numBytes > 0)
            std::memcpy (entry.data.get(), bytes, (size_t) numBytes);

        entry.data[(size_t) numBytes] = 0;
    }
    else
    {
        entry.length = numBytes;

        if (numBytes > 0)
        {
            entry.data.reset (new juce::uint8[(size_t) numBytes]);
            std::memcpy (entry.data.get(), bytes, (size_t) numBytes);
        }

        // A message with no bytes has a null pointer here and is classed as system.
        entry.kind = kindOfMessage (entry.data.get(), numBytes);
    }

    // Never past the reserved block, so the entries are never moved.
    entries.push_back (std::move (entry));
}

const MidiLogEntry* MidiLogStore::getEntry (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, getCount()) ? &entries[(size_t) row] : nullptr;
}

juce::String MidiLogStore::getRowText (int row) const
{
    const auto* entry = getEntry (row);

    if (entry == nullptr || entry->length < 1)
        return {};

    // length - 1 leaves out the terminator that add appended.
    if (entry->kind == MidiLogText)
        return textOfBytes (entry->data.get(), entry->length - 1);

    return hexOfBytes (entry->data.get(), entry->length);
}

void MidiLogStore::clear()
{
    entries.clear();
}

bool writeMidiLogFile (const MidiLogStore& store, const juce::String& path)
{
    TextLogWriter writer;

    // Any result other than 0 from openLogFile is taken as failure.
    if (writer.openLogFile (path) != 0)
        return false;

    for (int row = 0; row < store.getCount(); ++row)
    {
        writer.writeLogLine (store.getRowText (row));
        // Each row's text is written with its own newline after it.
        writer.printLogLine ("\n");
    }

    return writer.closeLogFile();
}

juce::String getMidiLogSaveErrorMessage (const juce::String& path)
{
    return "Error saving messages to file!" + path;
}
