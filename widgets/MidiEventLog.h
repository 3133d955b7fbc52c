#pragma once

#include "device/MidiLogStore.h"
#include "widgets/CJuceTableList.h"

#include <functional>

/** The MIDI message log: one row per logged message or status text, with the
    columns "Id.", "Message", "Dev." and "Time Stamp". It is display and export
    only. Holding up to 299,999 entries, it is large: create it on the heap.

    Logging an entry costs the same however many entries the log holds and however
    many come at once or in how many turns of the message loop: the store takes it
    at once, while laying the table out rebuilds every visible row, and is done at
    most once in each layoutInterval: at the end of the turn when the table has not
    been laid out for that long, else when the interval has passed. Painting the
    visible rows costs the same however many entries the log holds. */
class CMidiEventTableList : public CJuceTableList,
                            private juce::AsyncUpdater,
                            public juce::Timer
{
public:
    enum ColumnIds
    {
        ColumnIndex = 1,
        ColumnMessage = 2,
        ColumnDevice = 3,
        ColumnTimeStamp = 4
    };

    CMidiEventTableList();
    ~CMidiEventTableList() override;

    /** Adds the message as an entry of the device (a MidiLogDevice); within
        layoutInterval the table scrolls so that the newest row shows at the
        bottom. For a text device the message's bytes are the text's characters. A
        full log drops the entry but still scrolls to its last row. */
    void logMessage (int device, const juce::MidiMessage& message);

    /** As logMessage, for bytes that are not held in a juce::MidiMessage; texts of
        three characters or fewer cannot be, as the framework takes them for
        malformed MIDI. */
    void logBytes (int device, const void* bytes, int numBytes);

    /** Lays the table out for the entries logged since it last was, and scrolls to
        the newest row, now rather than later. */
    void showNewRows();

    /** The shortest time between two layouts of the table, in milliseconds. */
    static constexpr juce::uint32 layoutInterval = 50;

    /** What the intervals are measured on: the millisecond counter, or a test's
        clock, which then fires the timer's callback itself when it runs. */
    using Clock = std::function<juce::uint32()>;
    void setClock (Clock);

    /** Scrolls to the top, empties the log and repaints. */
    void clearLog();

    const MidiLogStore& getStore() const noexcept { return store; }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;

    /** The "Dev." column's text for a device. */
    static juce::String getDeviceText (int device);

    /** The colour of the "Message" column's text for a device. */
    static juce::Colour getMessageColour (int device);

private:
    void newRowsLogged();
    void layOutNewRows();
    void handleAsyncUpdate() override;
    /** The interval after the last layout has passed. */
    void timerCallback() override;

    MidiLogStore store;
    juce::Font cellFont;
    int cellFontRowHeight = -1;
    Clock clock { [] { return juce::Time::getMillisecondCounter(); } };
    juce::uint32 lastLayout = 0;
    bool laidOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMidiEventTableList)
};

/** Logs a status text of the editor (device MidiLogStatus). */
void logStatus (CMidiEventTableList& log, const juce::String& text);

/** Logs a complete SysEx message in rows of 32 bytes: the first row as a message
    entry of the device (MidiLogIn or MidiLogOut), each further row as a text entry
    (MidiLogInText or MidiLogOutText) of " %02x" per byte. */
void logSysEx (CMidiEventTableList& log, int device, const juce::uint8* bytes, int count);
