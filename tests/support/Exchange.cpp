#include "support/Exchange.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace nelvor::test
{
bool exchangeUntil (SimulatedInstrument& instrument, const std::function<bool()>& condition)
{
    // Far more replies than any conversation in the tests has: a conversation
    // that never ends is a fault of its own.
    constexpr int mostReplies = 200000;
    for (int handed = 0;; ++handed)
    {
        if (handed > mostReplies)
        {
            ADD_FAILURE() << "the instrument's replies never ran out";
            return condition();
        }

        // A handler may post a message that sends in turn: a few rounds deep
        // before the conversation counts as ended.
        bool replied = false;
        for (int round = 0; round < 4 && ! replied; ++round)
        {
            if (! deliverQueuedMessages())
            {
                ADD_FAILURE() << "the posted messages were never delivered";
                return condition();
            }
            if (condition())
                return true;
            replied = instrument.handOverNext();
        }
        if (! replied)
            return false;
    }
}
} // namespace nelvor::test
