#pragma once

#include "support/SimulatedInstrument.h"

#include <functional>

namespace nelvor::test
{
/** Hands the instrument's held replies (SimulatedInstrument::holdReplies) to the
    editor one at a time on this thread, each handled with all that it posts and
    sends before the next is given, until the condition holds or no reply is
    left. Then the editor waits for one of its timers, or has nothing more to do.
    Returns whether the condition held. Nothing here depends on how fast the
    machine runs. */
bool exchangeUntil (SimulatedInstrument& instrument, const std::function<bool()>& condition);
} // namespace nelvor::test
