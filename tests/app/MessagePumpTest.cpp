/*
 * Checks that pumpUntil runs posted calls until its condition holds, and returns false once its
 * bound runs out.
 */
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (MessagePump, DeliversPostedCallsAndGivesUpAtItsBound)
{
    bool called = false;
    juce::MessageManager::callAsync ([&] { called = true; });
    EXPECT_TRUE (nelvor::test::pumpUntil ([&] { return called; }));
    EXPECT_FALSE (nelvor::test::pumpUntil ([] { return false; }, 30));
}
