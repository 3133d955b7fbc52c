/*
 * Shows the MIDI log as a table whose cells are read from a MidiLogStore whenever they are
 * painted. Each logging call adds to the store at once, then newRowsLogged either posts an async
 * update or starts the timer, so that layOutNewRows scrolls the table at most once per
 * layoutInterval; showNewRows forces a pending layout at once. lastLayout, laidOut and the
 * replaceable clock are the state these paths share, and paintCell picks each cell's text and
 * colour from the stored entry's device.
 */
#include "widgets/MidiEventLog.h"

#include "widgets/PageLook.h"

namespace
{
// Bytes per SysEx row: a longer message is split into rows of this many bytes, so 70 bytes give
// rows of 32, 32 and 6.
constexpr int sysExRowBytes = 32;

const juce::Colour inColour (0xff151515);
const juce::Colour outColour (0xe0ef7a00);
const juce::Colour columnTextColour (pageLook::textGrey);
const juce::Colour selectedRowColour (0x80898989);

const juce::String& cellTypefaceName()
{
    // Built once on first use as a function-local static, so every paintCell call shares one
    // string.
    static const juce::String name (juce::CharPointer_UTF8 ("\xe6\xa5\xb7\xe4\xbd\x93"));
    return name;
}
} // namespace

CMidiEventTableList::CMidiEventTableList()
{
    auto& header = tableBox->getHeader();
    header.addColumn ("Id.", ColumnIndex, 50, 50, 50);
    header.addColumn ("Message", ColumnMessage, 876, 876, 876);
    header.addColumn ("Dev.", ColumnDevice, 62, 62, 62);
    header.addColumn ("Time Stamp", ColumnTimeStamp, 100, 100, 100);

    tableBox->setOutlineThickness (1);
    tableBox->setHeaderHeight (20);
    tableBox->setRowHeight (16);
    setBackgroundColour (juce::Colour (0xff000000));
    setBufferedToImage (true);
}

CMidiEventTableList::~CMidiEventTableList()
{
    store.clear();
}

void CMidiEventTableList::logMessage (int device, const juce::MidiMessage& message)
{
    store.add (device, message);
    newRowsLogged();
}

void CMidiEventTableList::logBytes (int device, const void* bytes, int numBytes)
{
    store.add (device, bytes, numBytes);
    newRowsLogged();
}

void CMidiEventTableList::newRowsLogged()
{
    // A layout already queued will show these rows too, so only the first row logged since the
    // last layout schedules one.
    if (isUpdatePending() || isTimerRunning())
        return;

    // Laying the table out rebuilds every visible row. A load logs a row or two in
    // each of hundreds of turns: they are shown together, a few times a second.
    const auto since = clock() - lastLayout;
    // Example: with layoutInterval 50, a row logged 20 ms after the last layout starts a 30 ms
    // timer; one logged 60 ms after, or before any layout at all, is laid out at the end of the
    // current turn.
    if (! laidOut || since >= layoutInterval)
        triggerAsyncUpdate();
    else
        startTimer ((int) (layoutInterval - since));
}

void CMidiEventTableList::showNewRows()
{
    // Acts only when a layout is pending; otherwise the table already shows every logged row.
    if (isUpdatePending() || isTimerRunning())
        layOutNewRows();
}

void CMidiEventTableList::layOutNewRows()
{
    // Both schedules are cancelled first, so a layout done through one is not repeated through the
    // other.
    cancelPendingUpdate();
    stopTimer();
    laidOut = true;
    lastLayout = clock();
    // The store's count is read at this moment, so every row logged up to here is covered by this
    // scroll.
    scrollToRow (store.getCount());
}

void CMidiEventTableList::handleAsyncUpdate()
{
    layOutNewRows();
}

void CMidiEventTableList::timerCallback()
{
    // A timer may wake early on its clock: the table waits for the rest.
    const auto since = clock() - lastLayout;
    // Example: woken 48 ms after the last layout, it restarts for the 2 ms left.
    if (since >= layoutInterval)
        layOutNewRows();
    else
        startTimer ((int) (layoutInterval - since));
}

void CMidiEventTableList::setClock (Clock newClock)
{
    // Later intervals are measured on the new clock; lastLayout keeps the value read from the old
    // one.
    clock = std::move (newClock);
}

void CMidiEventTableList::clearLog()
{
    // Pending layouts are cancelled so that none scrolls over the emptied store; the scroll to the
    // top comes before the store is emptied.
    cancelPendingUpdate();
    stopTimer();
    scrollToRow (0);
    store.clear();
    tableBox->updateContent();
    repaint();
}

int CMidiEventTableList::getNumRows()
{
    return store.getCount();
}

void CMidiEventTableList::paintRowBackground (juce::Graphics& g, int, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (selectedRowColour);
}

void CMidiEventTableList::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    // When the store has no entry for the row, the cell is left blank.
    const auto* entry = store.getEntry (rowNumber);

    if (entry == nullptr)
        return;

    juce::String text;
    juce::Colour colour = columnTextColour;
    // Defaults for the centred columns: an area 10 pixels narrower than the cell; the message and
    // time-stamp columns widen it to width - 4 and set no justification flags.
    int areaWidth = width - 10;
    int justification = juce::Justification::horizontallyCentred;

    switch (columnId)
    {
        case ColumnIndex:
            // Ids count from 1 while rows count from 0.
            text = juce::String (rowNumber + 1);
            break;

        case ColumnMessage:
            text = store.getRowText (rowNumber);
            colour = getMessageColour (entry->device);
            areaWidth = width - 4;
            justification = 0;
            break;

        case ColumnDevice:
            text = getDeviceText (entry->device);
            justification = juce::Justification::centredLeft;
            break;

        case ColumnTimeStamp:
            // Three decimals, so 12.5 shows as 12.500.
            text = juce::String (entry->timeStamp, 3);
            areaWidth = width - 4;
            justification = 0;
            break;

        default:
            return;
    }

    // The font is rebuilt only when the row height changes and is reused for every other cell;
    // height 16 gives a 14.4-pixel font.
    if (cellFontRowHeight != height)
    {
        cellFont = juce::Font (cellTypefaceName(), "Bold", 0.9f * (float) height);
        cellFontRowHeight = height;
    }

    g.setFont (cellFont);
    g.setColour (colour);
    // Text that does not fit is spread over up to three lines, or squeezed horizontally to as
    // little as 80 percent.
    g.drawFittedText (text, 2, 0, areaWidth, height, juce::Justification (justification), 3, 0.8f);
}

juce::String CMidiEventTableList::getDeviceText (int device)
{
    switch (device)
    {
        case MidiLogIn:
            return "In";
        case MidiLogOut:
            return "Out";
        case MidiLogStatus:
            return "Msg";
        case MidiLogInText:
        case MidiLogOutText:
            // Text entries, such as the further rows that logSysEx writes, show a blank device.
            return " ";
        default:
            // Any other device shows an empty cell.
            return {};
    }
}

juce::Colour CMidiEventTableList::getMessageColour (int device)
{
    // Outgoing, status and outgoing-text entries take outColour; every other device, the incoming
    // ones included, takes inColour.
    return device == MidiLogOut || device == MidiLogStatus || device == MidiLogOutText ? outColour : inColour;
}

void logStatus (CMidiEventTableList& log, const juce::String& text)
{
    // The count is the UTF-8 byte count, not the character count, so non-ASCII text is logged
    // whole.
    log.logBytes (MidiLogStatus, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

void logSysEx (CMidiEventTableList& log, int device, const juce::uint8* bytes, int count)
{
    // A null or empty message logs nothing.
    if (bytes == nullptr || count <= 0)
        return;

    // Any device other than MidiLogIn counts as outgoing for the text rows.
    const auto textDevice = device == MidiLogIn ? MidiLogInText : MidiLogOutText;

    // The first row is logged as raw bytes of the device itself, at most 32 of them.
    log.logBytes (device, bytes, juce::jmin (count, sysExRowBytes));

    for (int start = sysExRowBytes; start < count; start += sysExRowBytes)
    {
        static constexpr char digits[] = "0123456789abcdef";
        // Three characters per byte (a space and two hex digits) with no terminator: logBytes is
        // given the length.
        char text[sysExRowBytes * 3];
        const auto rowBytes = juce::jmin (count - start, sysExRowBytes);

        for (int i = 0; i < rowBytes; ++i)
        {
            const auto byte = bytes[start + i];
            text[i * 3] = ' ';
            // Example: byte 0x3A becomes " 3a".
            text[i * 3 + 1] = digits[byte >> 4];
            text[i * 3 + 2] = digits[byte & 0x0f];
        }

        log.logBytes (textDevice, text, rowBytes * 3);
    }
}
