#pragma once

#include <functional>
#include <juce_events/juce_events.h>

namespace nelvor::test
{
/** Runs the message loop until the condition holds or the time bound passes.
    Returns whether the condition held. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 2000);

/** Runs the message loop for the given time: delivers whatever was posted. */
void pumpFor (int milliseconds);

/** Delivers every message that is queued now, and nothing more: it returns as
    soon as the last of them has been handled, however long that takes. Returns
    false only when they were not handled within minutes (a hung test). */
bool deliverQueuedMessages();

/** Delivers every message that is queued now (and those they post in turn, a few
    rounds deep), however long that takes, then runs the loop a short moment more. */
void drainMessages();
} // namespace nelvor::test
