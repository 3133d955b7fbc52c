/*
 * Checks the update progress panel against a listener that counts progress-closed messages: its
 * starting size, text and button label, how a progress value and a failure message change what it
 * shows, and that one click on its button hides it and hands back exactly once.
 */
#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "support/MessagePump.h"
#include "update/UpdateMessage.h"

#include <gtest/gtest.h>

namespace
{
struct Counter : juce::MessageListener
{
    void handleMessage (const juce::Message& m) override
    {
        // Only custom messages of type MsgProgressClosed count, so anything else that reaches the
        // listener leaves the total unchanged.
        if (auto* c = dynamic_cast<const CCustomMessage*> (&m); c != nullptr && c->type == MsgProgressClosed)
            ++closed;
    }
    int closed = 0;
};

TEST (UpdateMessage, ShowsProgressAndHandsBackOnce)
{
    Counter counter;
    UpdateMessage panel (&counter);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    EXPECT_EQ (panel.getPercentageText(), "0.00%");
    EXPECT_EQ (panel.getButton().getButtonText(), "Exit");

    panel.setProgress (50.0);
    EXPECT_DOUBLE_EQ (panel.getProgress(), 50.0);
    EXPECT_EQ (panel.getPercentageText(), "50.00%");

    panel.setMessage ("Update failed! please try again!");
    EXPECT_EQ (panel.getMessage(), "Update failed! please try again!");
    EXPECT_EQ (panel.getButton().getButtonText(), "OK");

    panel.setVisible (true);
    panel.getButton().triggerClick();
    // The click posts its message rather than delivering it at once, so the queue is drained
    // before the count is read.
    nelvor::test::drainMessages();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (counter.closed, 1);
}
} // namespace
