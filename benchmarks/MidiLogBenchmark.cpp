#include "widgets/MidiEventLog.h"

#include <benchmark/benchmark.h>
#include <chrono>

// Logging an entry and repainting the visible rows must cost the same whether the
// log holds a hundred entries or is nearly full. The table is laid out on the
// message loop, at most once in an interval, which these benchmarks do not run:
// they lay it out themselves where the message loop would.

namespace
{
constexpr int logWidth = 1025;
constexpr int logHeight = 184;

std::unique_ptr<CMidiEventTableList> makeLog()
{
    auto log = std::make_unique<CMidiEventTableList>();
    log->setBounds (0, 0, logWidth, logHeight);
    log->setColumnVisible (CMidiEventTableList::ColumnTimeStamp, false);
    return log;
}

// What the editor logs most: single-parameter messages, their replies in rows of
// 32 bytes, and status lines.
void logOneEntry (CMidiEventTableList& log, int index)
{
    static const juce::uint8 parameter[] = { 0xf0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x09, 0x00, 0x1a, 0x00, 0x40, 0x00, 0xf7 };
    static const char continuation[] = " 20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f 30 31 32 33 34 35 36 37 38 39 3a 3b 3c 3d 3e f7";

    switch (index % 3)
    {
        case 0:
            log.logBytes (MidiLogOut, parameter, (int) sizeof (parameter));
            break;
        case 1:
            log.logBytes (MidiLogInText, continuation, (int) sizeof (continuation) - 1);
            break;
        default:
            logStatus (log, "Load patch OK.");
            break;
    }
}

void fillTo (CMidiEventTableList& log, int count)
{
    for (int i = log.getNumRows(); i < count; ++i)
        logOneEntry (log, i);
}

void repaintVisibleRows (CMidiEventTableList& log, juce::Image& image)
{
    juce::Graphics g (image);
    log.repaint();
    log.paintEntireComponent (g, true);
}

// Appending the 299,999 entries one after the other from an empty log, in one
// turn: the table is laid out once, at the end.
void BM_MidiLogFill (benchmark::State& state)
{
    auto log = makeLog();

    for (auto _ : state)
    {
        state.PauseTiming();
        log->clearLog();
        state.ResumeTiming();

        fillTo (*log, MidiLogStore::maxEntries);
        log->showNewRows();
    }

    state.SetItemsProcessed (state.iterations() * MidiLogStore::maxEntries);
}
BENCHMARK (BM_MidiLogFill)->Unit (benchmark::kMillisecond)->Iterations (1);

// One entry appended in a turn of its own, the table laid out and the visible rows
// repainted, averaged over the last 100 entries before the log holds
// `state.range (0)` entries.
void BM_MidiLogAppendAndRepaint (benchmark::State& state)
{
    constexpr int batch = 100;
    const auto target = (int) state.range (0);
    auto log = makeLog();
    juce::Image image (juce::Image::ARGB, logWidth, logHeight, true);

    for (auto _ : state)
    {
        log->clearLog();
        fillTo (*log, target - batch);

        const auto start = std::chrono::steady_clock::now();

        for (int i = target - batch; i < target; ++i)
        {
            logOneEntry (*log, i);
            log->showNewRows();
            repaintVisibleRows (*log, image);
        }

        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (elapsed.count() / batch);
    }
}
BENCHMARK (BM_MidiLogAppendAndRepaint)->Arg (100)->Arg (MidiLogStore::maxEntries)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (1);

// Repainting the visible rows alone, with 100 and with 299,999 entries held.
void BM_MidiLogRepaint (benchmark::State& state)
{
    auto log = makeLog();
    fillTo (*log, (int) state.range (0));
    log->showNewRows();
    juce::Image image (juce::Image::ARGB, logWidth, logHeight, true);

    for (auto _ : state)
        repaintVisibleRows (*log, image);
}
BENCHMARK (BM_MidiLogRepaint)->Arg (100)->Arg (MidiLogStore::maxEntries)->Unit (benchmark::kMicrosecond);
} // namespace
