#include "support/DrivenMainComponent.h"
#include "support/Exchange.h"
#include "support/InstrumentModel.h"
#include "support/MessagePump.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"

#include <benchmark/benchmark.h>
#include <ctime>

// A whole load-all against an instrument that answers at once: the editor's own
// CPU time (the message thread, where all of its work runs; the replies are
// handed to its input there too) against the time the same bytes would need on
// the wire. The load ends when its last reply has been handed over, never by a
// quiet time.

namespace
{
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1.0e-9;
}

void BM_LoadAll (benchmark::State& state)
{
    size_t bytes = 0;
    double editorSeconds = 0.0;

    for (auto _ : state)
    {
        nelvor::test::SimulatedInstrument instrument;
        instrument.holdReplies (true);
        nelvor::test::ScriptedDialogs dialogs;
        nelvor::test::InstrumentModel model;
        model.attachTo (instrument);

        nelvor::test::DrivenMainComponent main (instrument, dialogs);
        nelvor::test::deliverQueuedMessages();

        const double start = threadCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        main.fire (TimerConnect);
        main.fire (TimerLoadAllStart);
        nelvor::test::exchangeUntil (instrument, [] { return false; });

        editorSeconds += threadCpuSeconds() - start;
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count());
        if (main.loadAllActive != 0 || main.patchLoadActive != 0)
        {
            state.SkipWithError ("the load did not end with its replies");
            break;
        }
        bytes += instrument.getSentBytes() + instrument.getDeliveredBytes();
    }

    const auto iterations = (double) state.iterations();
    const double bytesPerRun = (double) bytes / iterations;
    state.counters["editor_cpu_ms"] = editorSeconds / iterations * 1000.0;
    state.counters["wire_bytes"] = bytesPerRun;
    state.counters["wire_ms_at_3125Bps"] = bytesPerRun / 3125.0 * 1000.0;
    state.counters["wire_ms_at_1MBps"] = bytesPerRun / 1.0e6 * 1000.0;
}
BENCHMARK (BM_LoadAll)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
