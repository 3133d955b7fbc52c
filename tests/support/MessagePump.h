#pragma once

#include <functional>
#include <juce_events/juce_events.h>

namespace nelvor::test
{
/** How long a wait goes on before the test is taken for hung. No machine is that
    slow: the bound only keeps a hung test from hanging the run. */
constexpr int hungTestMs = 5 * 60 * 1000;

/** Runs the message loop until the condition holds, or until the test is taken
    for hung. Returns whether the condition held. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = hungTestMs);

/** Delivers every message that is queued now, and nothing more: it returns as
    soon as the last of them has been handled, however long that takes. Returns
    false only when they were not handled within minutes (a hung test). */
bool deliverQueuedMessages();

/** Delivers every message that is queued now, and those they post in turn, a few
    rounds deep, however long that takes. Nothing that comes later (a reply from
    another thread, a timer) is waited for. */
void drainMessages();
} // namespace nelvor::test
