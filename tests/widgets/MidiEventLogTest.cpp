#include "support/MessagePump.h"
#include "widgets/MidiEventLog.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// A SysEx of `count` bytes: F0, then 01, 02, ... (7 bits), then F7.
Bytes makeSysEx (int count)
{
    Bytes bytes ((size_t) count);

    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (juce::uint8) (i & 0x7f);

    bytes.front() = 0xf0;
    bytes.back() = 0xf7;
    return bytes;
}

std::unique_ptr<CMidiEventTableList> makeLog()
{
    auto log = std::make_unique<CMidiEventTableList>();
    log->setBounds (0, 712, 1025, 184);
    return log;
}

int viewY (CMidiEventTableList& log)
{
    return log.getTable().getViewport()->getViewPositionY();
}

int lastRowViewY (CMidiEventTableList& log)
{
    auto& viewport = *log.getTable().getViewport();
    return juce::jmax (0, viewport.getViewedComponent()->getHeight() - viewport.getMaximumVisibleHeight());
}
} // namespace

TEST (MidiEventLog, SysExIsLoggedInRowsOf32Bytes)
{
    struct Case
    {
        int device, count;
        std::vector<int> rowDevices;
    };

    const Case cases[] = {
        { MidiLogOut, 14, { MidiLogOut } },
        { MidiLogOut, 32, { MidiLogOut } },
        { MidiLogIn, 33, { MidiLogIn, MidiLogInText } },
        { MidiLogOut, 70, { MidiLogOut, MidiLogOutText, MidiLogOutText } },
        { MidiLogIn, 96, { MidiLogIn, MidiLogInText, MidiLogInText } },
    };

    for (const auto& c : cases)
    {
        auto log = makeLog();
        const auto sysEx = makeSysEx (c.count);
        logSysEx (*log, c.device, sysEx.data(), c.count);

        const auto& store = log->getStore();
        ASSERT_EQ (store.getCount(), (int) c.rowDevices.size()) << c.count << " bytes";

        for (int row = 0; row < store.getCount(); ++row)
        {
            const auto first = row * 32;
            const auto last = juce::jmin (first + 32, c.count);
            juce::String expected;

            // The first row as message bytes ("%02X" joined by blanks), the others as text (" %02x" each).
            for (auto i = first; i < last; ++i)
            {
                const auto hex = juce::String::toHexString (sysEx[(size_t) i]).paddedLeft ('0', 2);
                expected << (row == 0 ? (i > 0 ? " " : "") + hex.toUpperCase() : " " + hex);
            }

            EXPECT_EQ (store.getEntry (row)->device, c.rowDevices[(size_t) row]);
            EXPECT_EQ (store.getRowText (row), expected) << c.count << " bytes, row " << row;
        }
    }

    // The 70-byte message written out, as a reader of the log sees it.
    auto log = makeLog();
    const auto sysEx = makeSysEx (70);
    logSysEx (*log, MidiLogOut, sysEx.data(), 70);
    EXPECT_EQ (log->getStore().getRowText (0), "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    EXPECT_EQ (log->getStore().getRowText (2), " 40 41 42 43 44 f7");
}

// The rows come in one turn of the message loop; the table, not laid out for an
// interval, shows them after it.
TEST (MidiEventLog, ShowsTheNewestRowAndClearGoesBackToTheTop)
{
    auto log = makeLog();
    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

    for (int i = 0; i < 200; ++i)
        log->logMessage (MidiLogIn, note);

    ASSERT_EQ (log->getNumRows(), 200);
    ASSERT_TRUE (nelvor::test::deliverQueuedMessages());
    EXPECT_GT (viewY (*log), 0);
    EXPECT_EQ (viewY (*log), lastRowViewY (*log));

    // Rows logged in the turns after a layout are shown within the interval (or
    // at once, when asked to).
    const int shownBefore = viewY (*log);
    for (int i = 0; i < 50; ++i)
    {
        log->logMessage (MidiLogIn, note);
        ASSERT_TRUE (nelvor::test::deliverQueuedMessages());
    }
    log->showNewRows();
    EXPECT_GT (viewY (*log), shownBefore);
    EXPECT_EQ (viewY (*log), lastRowViewY (*log));

    log->getTable().selectRow (249);
    log->clearLog();
    EXPECT_EQ (log->getNumRows(), 0);
    EXPECT_EQ (viewY (*log), 0);
    EXPECT_EQ (log->getTable().getNumSelectedRows(), 0);

    logStatus (*log, "Get versions.");
    ASSERT_EQ (log->getNumRows(), 1);
    EXPECT_EQ (log->getStore().getRowText (0), "Get versions.");
}

// As the user sees the table, on a clock of the test's: a row logged in the turn
// right after a layout waits (each layout rebuilds every visible row), and shows
// when the interval has passed, unasked; after that the table is not laid out
// again, so the view stays where the user scrolls it.
TEST (MidiEventLog, ARowLoggedRightAfterALayoutShowsAfterTheIntervalAndTheViewThenStaysWhereTheUserPutsIt)
{
    auto log = makeLog();
    juce::uint32 now = 1000;
    log->setClock ([&now] { return now; });
    juce::Timer& timer = *log;
    // The message loop's turn after `ms`: the timer fires when it runs and is due.
    const auto turnAfter = [&] (juce::uint32 ms) {
        now += ms;
        if (timer.isTimerRunning())
            timer.timerCallback();
        return nelvor::test::deliverQueuedMessages();
    };
    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

    for (int i = 0; i < 200; ++i)
        log->logMessage (MidiLogIn, note);
    ASSERT_TRUE (turnAfter (0));
    ASSERT_EQ (viewY (*log), lastRowViewY (*log));
    const int shown = viewY (*log);

    log->logMessage (MidiLogIn, note);
    ASSERT_TRUE (turnAfter (10));
    EXPECT_EQ (viewY (*log), shown) << "laid out again in the turn after a layout";
    ASSERT_TRUE (turnAfter (CMidiEventTableList::layoutInterval - 10));
    EXPECT_GT (viewY (*log), shown) << "the new row is not shown";
    EXPECT_EQ (viewY (*log), lastRowViewY (*log));

    log->getTable().getViewport()->setViewPosition (0, 0);
    for (int turn = 0; turn < 5; ++turn)
        ASSERT_TRUE (turnAfter (CMidiEventTableList::layoutInterval));
    EXPECT_EQ (viewY (*log), 0) << "the table is laid out again with nothing new";
}

TEST (MidiEventLog, DeviceColumnAndMessageColourFollowTheDevice)
{
    struct Case
    {
        int device;
        const char* deviceText;
        juce::uint32 colour;
    };

    const Case cases[] = {
        { MidiLogIn, "In", 0xff151515 },
        { MidiLogOut, "Out", 0xe0ef7a00 },
        { MidiLogStatus, "Msg", 0xe0ef7a00 },
        { MidiLogInText, " ", 0xff151515 },
        { MidiLogOutText, " ", 0xe0ef7a00 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (CMidiEventTableList::getDeviceText (c.device), c.deviceText);
        EXPECT_EQ (CMidiEventTableList::getMessageColour (c.device).getARGB(), c.colour) << c.device;
    }
}

TEST (MidiEventLog, PaintsSelectedRowsAndNothingPastTheLastRow)
{
    auto log = makeLog();
    logStatus (*log, "Get versions.");

    juce::Image image (juce::Image::ARGB, 876, 16, true);
    {
        juce::Graphics g (image);
        log->paintRowBackground (g, 0, 876, 16, false);
        for (int column = 1; column <= 4; ++column)
            log->paintCell (g, 1, column, 876, 16, false);
    }
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0u) << x << "," << y;

    {
        juce::Graphics g (image);
        log->paintRowBackground (g, 0, 876, 16, true);
    }
    const auto selected = image.getPixelAt (600, 8);
    EXPECT_EQ (selected.getAlpha(), 0x80);
    EXPECT_NEAR (selected.getRed(), 0x89, 3); // stored premultiplied
}

/** Whether two images hold the same pixels. */
static bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

static bool anythingDrawn (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

// Each cell is the text its column and row call for, in the colour of the row's
// device, fitted into its column's area with its justification, in the log's font.
TEST (MidiEventLog, EachCellDrawsItsTextInItsColourAndPlace)
{
    auto log = makeLog();
    logStatus (*log, "Get versions.");                                                 // row 0
    log->logMessage (MidiLogIn, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)); // row 1
    const auto sysEx = makeSysEx (34);
    logSysEx (*log, MidiLogOut, sysEx.data(), 34); // rows 2, 3
    logSysEx (*log, MidiLogIn, sysEx.data(), 34);  // rows 4, 5

    const juce::String firstSysExRow = "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F";

    struct Cell
    {
        int row, column;
        juce::String text;
        juce::uint32 colour;
        int areaWidthLess, justification;
    };

    constexpr juce::uint32 grey = pageLook::textGrey, dark = 0xff151515, orange = 0xe0ef7a00;
    constexpr int centred = 4, topLeft = 0, centredLeft = 33;
    const Cell cells[] = {
        { 0, 1, "1", grey, 10, centred },
        { 5, 1, "6", grey, 10, centred },
        { 0, 2, "Get versions.", orange, 4, topLeft },
        { 1, 2, "90 3C 64", dark, 4, topLeft },
        { 2, 2, firstSysExRow, orange, 4, topLeft },
        { 3, 2, " 20 f7", orange, 4, topLeft },
        { 4, 2, firstSysExRow, dark, 4, topLeft },
        { 5, 2, " 20 f7", dark, 4, topLeft },
        { 0, 3, "Msg", grey, 10, centredLeft },
        { 1, 3, "In", grey, 10, centredLeft },
        { 2, 3, "Out", grey, 10, centredLeft },
        { 3, 3, " ", grey, 10, centredLeft },
        { 0, 4, "0.000", grey, 4, topLeft },
    };

    const int widths[] = { 0, 50, 876, 62, 100 };
    constexpr int rowHeight = 16;
    const juce::Font font (juce::String (juce::CharPointer_UTF8 ("\xe6\xa5\xb7\xe4\xbd\x93")), "Bold", 0.9f * rowHeight);

    for (const auto& c : cells)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row) + " column " + std::to_string (c.column));
        const int width = widths[c.column];

        juce::Image painted (juce::Image::ARGB, width, rowHeight, true);
        {
            juce::Graphics g (painted);
            log->paintCell (g, c.row, c.column, width, rowHeight, false);
        }

        juce::Image expected (juce::Image::ARGB, width, rowHeight, true);
        {
            juce::Graphics g (expected);
            g.setFont (font);
            g.setColour (juce::Colour (c.colour));
            g.drawFittedText (c.text, 2, 0, width - c.areaWidthLess, rowHeight, juce::Justification (c.justification), 3, 0.8f);
        }

        if (c.text.trim().isNotEmpty())
        {
            ASSERT_TRUE (anythingDrawn (expected));
        }
        EXPECT_TRUE (samePixels (painted, expected));
    }

    // A column the log does not have draws nothing.
    juce::Image other (juce::Image::ARGB, 100, rowHeight, true);
    {
        juce::Graphics g (other);
        log->paintCell (g, 0, 5, 100, rowHeight, false);
    }
    EXPECT_FALSE (anythingDrawn (other));

    // The whole table, with a selected row and the hidden column shown, paints.
    log->getTable().selectRow (2);
    log->setColumnVisible (CMidiEventTableList::ColumnTimeStamp, true);
    juce::Image whole (juce::Image::ARGB, log->getWidth(), log->getHeight(), true);
    juce::Graphics g (whole);
    log->paintEntireComponent (g, true);
}
