#pragma once

// For the test programs that link the main component.

#include "app/MainContentComponent.h"

namespace nelvor::test
{
/** The main component as the tests drive it: a timer runs only when a test fires
    it with fire(). Its real expiries do nothing, however short the timer: on a
    slow machine even the 200 ms before a load starts can pass in the middle of a
    test and send what the test did not ask for. A timer that is started still
    shows as running, with its interval, for the test to fire. */
class DrivenMainComponent : public MainContentComponent
{
public:
    using MainContentComponent::MainContentComponent;

    void fire (int timerID)
    {
        const juce::ScopedValueSetter<bool> byHand (firingByHand, true);
        MainContentComponent::timerCallback (timerID);
    }

    void timerCallback (int timerID) override
    {
        if (firingByHand)
            MainContentComponent::timerCallback (timerID);
    }

    /** Timers armed for less than this only hand work on (a resend "at once", the
        start of a load); from this on they are time-outs. */
    static constexpr int timeOutFrom = 1000;

private:
    bool firingByHand = false;
};
} // namespace nelvor::test
