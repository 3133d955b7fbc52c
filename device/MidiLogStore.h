#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>
#include <vector>

/** Where a log entry comes from. Status and continuation rows are text entries;
    every other value is a message entry. */
enum MidiLogDevice : int
{
    MidiLogIn = 0,       ///< a received MIDI message, or the first 32 bytes of a received SysEx
    MidiLogOut = 1,      ///< a sent MIDI message, or the first 32 bytes of a sent SysEx
    MidiLogStatus = 128, ///< a status text of the editor
    MidiLogInText = 129, ///< a further row of a received SysEx, as text
    MidiLogOutText = 130 ///< a further row of a sent SysEx, as text
};

/** What an entry holds; it decides only how the row's text is built. */
enum MidiLogKind : int
{
    MidiLogNoteOff = 1,
    MidiLogNoteOn = 2,
    MidiLogPolyPressure = 3,
    MidiLogController = 4,
    MidiLogProgramChange = 5,
    MidiLogChannelPressure = 6,
    MidiLogPitchBend = 7,
    MidiLogSystem = 8,
    MidiLogText = 12
};

/** True for the devices whose entries are texts (status and continuation rows). */
bool isMidiLogTextDevice (int device) noexcept;

/** One row of the log. Message entries hold the message's bytes; text entries
    hold the text's bytes and a terminating 0, which `length` counts. */
struct MidiLogEntry
{
    std::unique_ptr<juce::uint8[]> data;
    int length = 0;
    int kind = 0;
    int device = 0;
    double timeStamp = 0.0;
};

/** The log's entries: a block reserved once for the most entries the log takes,
    so adding an entry costs one small allocation for its bytes and never moves the
    others. When the log is full further entries are dropped until it is cleared. */
class MidiLogStore
{
public:
    /** The log takes one entry fewer than its 300,000 slots. */
    static constexpr int maxEntries = 299999;

    MidiLogStore();

    /** Adds the message's bytes and time stamp as an entry of the given device. */
    void add (int device, const juce::MidiMessage& message);

    /** Adds `numBytes` bytes as an entry of the given device. For a text device the
        bytes are the text's characters, without a terminator. */
    void add (int device, const void* bytes, int numBytes, double timeStamp = 0.0);

    /** The row's text: a text entry's characters, or a message entry's bytes as
        upper-case hex pairs separated by blanks; empty for a row that is not held. */
    juce::String getRowText (int row) const;

    /** The entry of a held row, or nullptr. */
    const MidiLogEntry* getEntry (int row) const noexcept;

    int getCount() const noexcept { return (int) entries.size(); }

    /** Frees every entry's bytes and empties the log. */
    void clear();

private:
    std::vector<MidiLogEntry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLogStore)
};

/** Writes every row's text, each followed by CR LF, to the file at the path,
    which it replaces whole. Returns false when the file cannot be written; a file
    that was there then stays as it was. */
bool writeMidiLogFile (const MidiLogStore& store, const juce::String& path);

/** The message of the alert shown when the log cannot be saved to the path. */
juce::String getMidiLogSaveErrorMessage (const juce::String& path);
