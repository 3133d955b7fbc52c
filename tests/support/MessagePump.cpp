#include "support/MessagePump.h"

#include <atomic>
#include <memory>

namespace nelvor::test
{
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        mm->runDispatchLoopUntil (5);
    }

    return true;
}

bool deliverQueuedMessages()
{
    // Messages arrive in the order they were posted: once a marker posted now has
    // arrived, so has everything queued before it.
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) hungTestMs;
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });

    while (! arrived->load())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        // No time of its own: it delivers what is pending and returns (a longer
        // run would sleep out the rest of its millisecond once the queue is empty).
        mm->runDispatchLoopUntil (0);
    }
    return true;
}

void drainMessages()
{
    // Each round also delivers what the round before posted in turn (a click
    // posts a command, whose handler posts a request, ...).
    for (int round = 0; round < 4; ++round)
        if (! deliverQueuedMessages())
            return;
}
} // namespace nelvor::test
