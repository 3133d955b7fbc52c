/*
 * Tests three custom controls and a scrolling holder. A fixture puts a combo box with three items
 * and a section heading on a recording page, then feeds it single wheel events with chosen deltas
 * and time stamps. The cases check which item ends up selected, how many change notices fire, and
 * whether the page receives the wheel. Other tests cover ticking the selected item in the popup
 * menu, the delayed announcement of a popup choice, the popup colours stored on a look-and-feel,
 * double clicks passed to the parent, and the holder's size, scroll bars and ownership of the page
 * it wraps.
 */
#include "widgets/CustomComboBox.h"
#include "widgets/CustomToggleButton.h"
#include "widgets/ImageButtonWithText.h"
#include "widgets/SpeicalViewPort.h"
#include "WidgetTestSupport.h"
#include "support/MessagePump.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
// A box of three items on a page that records what reaches it.
struct WheelCombo : ::testing::Test
{
    // The heading added between "two" and "three" has no id, so a step down from 12 must skip it
    // to reach 13.
    WheelCombo()
    {
        page.setSize (300, 100);
        page.addAndMakeVisible (box);
        box.setBounds (10, 10, 120, 22);
        box.addItem ("one", 11);
        box.addItem ("two", 12);
        box.addSectionHeading ("more");
        box.addItem ("three", 13);
        // Every change notice is counted, so a case can tell a real selection change from a silent
        // one.
        box.onChange = [this] { ++changes; };
    }

    // Each call sends one wheel event at a fixed point inside the box. The time stamp is a
    // parameter because an event that repeats the previous stamp is dropped.
    void turn (float dx, float dy, juce::int64 time)
    {
        box.mouseWheelMove (mouseEventFor (box, { 5.0f, 5.0f }, time, {}), wheel (dx, dy));
    }

    RecordingParent page;
    CustomComboBox box { "values" };
    int changes = 0;
};
} // namespace

TEST_F (WheelCombo, EachWheelEventStepsOneItemAndStopsAtTheEnds)
{
    struct Case
    {
        int startId;
        float dx, dy;
        int expectedId;
        int expectedChanges;
    };
    // Each case sets its start item without a notice and then sends one event. A positive dy, or
    // no delta at all, moves toward the first item and a negative dy moves toward the last. A
    // delta that is mostly to the right, such as 0.8 against 0.2, moves to the next item. At
    // either end the selection stays put and no notice is sent.
    const Case cases[] = {
        { 11, 0.0f, 1.0f, 11, 0 }, // up on the first item: nothing, nobody told
        { 12, 0.0f, 0.1f, 11, 1 },
        { 12, 0.0f, 0.0f, 11, 1 },  // no delta counts as up
        { 12, 0.0f, -0.1f, 13, 1 }, // the heading is not an item
        { 13, 0.0f, -5.0f, 13, 0 }, // down on the last item
        { 11, 0.8f, 0.2f, 12, 1 },  // mostly to the right: next item
        { 0, 0.0f, 1.0f, 0, 0 },    // nothing selected, up: still nothing
        { 0, 0.0f, -1.0f, 11, 1 },  // nothing selected, down: the first item
    };

    // The stamp is raised before every event, so no case looks like a repeat of the one before it.
    juce::int64 time = 10;

    for (const auto& c : cases)
    {
        box.setSelectedId (c.startId, juce::dontSendNotification);
        changes = 0;
        turn (c.dx, c.dy, ++time);
        EXPECT_EQ (box.getSelectedId(), c.expectedId) << "from " << c.startId << " dy " << c.dy;
        EXPECT_EQ (changes, c.expectedChanges) << "the listener runs before the wheel returns";
    }

    // Events that change nothing at the ends are still taken by the box and never reach the page.
    EXPECT_EQ (page.wheelEvents, 0) << "over an enabled box the page never scrolls";
}

TEST_F (WheelCombo, ARepeatedTimeStampIsDroppedAndDoesNotReachThePage)
{
    box.setSelectedId (11, juce::dontSendNotification);
    turn (0.0f, -1.0f, 50);
    // This event has the same stamp, 50, as the one before it, so it is dropped. The selection
    // advances only once, from 11 to 12.
    turn (0.0f, -1.0f, 50);
    EXPECT_EQ (box.getSelectedId(), 12);
    EXPECT_EQ (page.wheelEvents, 0);
}

TEST_F (WheelCombo, ADisabledBoxOrPanelLetsThePageScroll)
{
    box.setSelectedId (11, juce::dontSendNotification);
    box.setEnabled (false);
    turn (0.0f, -1.0f, 60);
    EXPECT_EQ (page.wheelEvents, 1);
    EXPECT_EQ (box.getSelectedId(), 11);

    // Inside a disabled panel the event goes on to the first enabled ancestor.
    box.setEnabled (true);
    // The box is moved into a disabled panel and is itself enabled again, so only the panel's
    // state decides where the event goes.
    juce::Component panel;
    page.addAndMakeVisible (panel);
    panel.addAndMakeVisible (box);
    panel.setEnabled (false);
    turn (0.0f, -1.0f, 61);
    EXPECT_EQ (page.wheelEvents, 2);
    EXPECT_EQ (box.getSelectedId(), 11);
}

TEST_F (WheelCombo, OpeningTheListTicksExactlyTheSelectedItem)
{
    // The iterator's true argument makes it search submenus as well, so a tick anywhere in the
    // menu tree is collected.
    const auto tickedIds = [this] {
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
            if (it.getItem().isTicked)
                ids.push_back (it.getItem().itemID);
        return ids;
    };

    box.setSelectedId (12, juce::dontSendNotification);
    box.tickSelectedItem();
    EXPECT_EQ (tickedIds(), std::vector<int> { 12 });

    // Ticking again must also clear the earlier tick on 12, leaving 13 as the only ticked item.
    box.setSelectedId (13, juce::dontSendNotification);
    box.tickSelectedItem();
    EXPECT_EQ (tickedIds(), std::vector<int> { 13 });
}

TEST_F (WheelCombo, AChoiceFromThePopupIsSelectedLaterAndNoChoiceChangesNothing)
{
    box.setSelectedId (11, juce::dontSendNotification);

    // A result of 0 means the popup closed with no choice and is ignored, and a null box is
    // skipped. The choice of 13 is applied at once, but its change notice waits for the message
    // queue.
    CustomComboBox::comboPopupFinished (0, &box);
    CustomComboBox::comboPopupFinished (13, &box);
    CustomComboBox::comboPopupFinished (12, nullptr); // the box was deleted meanwhile

    EXPECT_EQ (box.getSelectedId(), 13);
    EXPECT_EQ (changes, 0) << "the choice is announced asynchronously";
    drainMessages();
    EXPECT_EQ (changes, 1);
}

TEST (ComboPopupColours, AreLeftOnTheLookAndFeelForEveryLaterMenu)
{
    // The colours are written onto the look-and-feel itself, so every popup that uses it later
    // shows them.
    juce::LookAndFeel_V4 lf;
    CustomComboBox::applyPopupColours (lf);

    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xFFEFEFEF));
    EXPECT_EQ (lf.findColour (juce::PopupMenu::textColourId), juce::Colour (pageLook::darkText));
    EXPECT_EQ (lf.findColour (juce::PopupMenu::headerTextColourId), juce::Colour (pageLook::darkText));
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (pageLook::listOrange));
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xFFEFEFEF));
}

TEST (ComboPopupEmpty, AnEmptyListDoesNotLeaveThePopupOpen)
{
    CustomComboBox box ("empty");
    box.setSize (100, 22);
    // A box with no items must not leave its popup active.
    box.showPopup();
    EXPECT_FALSE (box.isPopupActive());
}

//==============================================================================
TEST (DoubleClickForwarding, ReachesTheParentWithTheControlAsEventComponent)
{
    CustomComboBox combo ("combo");
    CustomToggleButton toggle ("toggle");
    ImageButtonWithText picture ("picture");

    // The same check runs on all three control types, each placed on a fresh recording page.
    for (juce::Component* control : { (juce::Component*) &combo, (juce::Component*) &toggle, (juce::Component*) &picture })
    {
        RecordingParent page;
        page.addAndMakeVisible (*control);
        control->mouseDoubleClick (mouseEventFor (*control, { 1.0f, 1.0f }, 10, {}, 2));
        EXPECT_EQ (page.doubleClicks, 1) << control->getName();
        EXPECT_EQ (page.lastDoubleClickComponent, control) << control->getName();
        // The control is detached before its page goes out of scope. The next call then covers the
        // case with no parent, which must do nothing.
        page.removeChildComponent (control);

        // Without a parent nothing happens.
        control->mouseDoubleClick (mouseEventFor (*control, { 1.0f, 1.0f }, 11, {}, 2));
    }
}

//==============================================================================
TEST (SpeicalViewPort, ScrollsALargePageBothWaysAndOwnsIt)
{
    // The page is created with new because the holder deletes it. The SafePointer turns null once
    // that has happened.
    auto* page = new juce::Component();
    page->setSize (1000, 700);
    juce::Component::SafePointer<juce::Component> watch (page);

    {
        // The holder sizes itself to 600 by 400 with its viewport filling it, so a 1000 by 700
        // page overflows in both directions.
        SpeicalViewPort holder (page);
        EXPECT_EQ (holder.getWidth(), 600);
        EXPECT_EQ (holder.getHeight(), 400);
        EXPECT_EQ (holder.getViewport().getBounds(), holder.getLocalBounds());
        EXPECT_TRUE (holder.getViewport().canScrollHorizontally());
        EXPECT_TRUE (holder.getViewport().canScrollVertically());
        EXPECT_EQ (page->getWidth(), 1000) << "the page keeps its own size";

        // A position inside both overflows must be kept exactly.
        holder.getViewport().setViewPosition (400, 300);
        EXPECT_EQ (holder.getViewport().getViewPosition(), juce::Point<int> (400, 300));
    }

    EXPECT_EQ (watch.getComponent(), nullptr) << "deleting the holder deletes the page";
}

TEST (SpeicalViewPort, ASmallPageShowsNoScrollBars)
{
    auto* page = new juce::Component();
    page->setSize (300, 200);
    // A 300 by 200 page fits inside the 600 by 400 holder, so neither scroll bar is shown.
    SpeicalViewPort holder (page);

    EXPECT_FALSE (holder.getViewport().getVerticalScrollBar().isVisible());
    EXPECT_FALSE (holder.getViewport().getHorizontalScrollBar().isVisible());
}
