/*
 * Tests a pair of draggable list boxes. The left list has delete buttons, reordering and drops
 * turned on; the right list has all three off. Each list's model reads a store of ints and posts
 * messages to a recording target. The tests fill the stores, rebuild the rows, simulate drags
 * between rows, and count refresh messages after draining the queue. The last tests use the store
 * alone: how its operations treat out-of-range indexes, and the row text it builds from a packed
 * bank and patch number.
 */
#include "widgets/DraggableListBoxItem.h"
#include "widgets/MyListBoxModel.h"
#include "widgets/MyListComponent.h"
#include "WidgetTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
// Only messages of this type are counted by refreshesPosted.
constexpr int refresh = MsgRefreshCategoryLists;

std::vector<int> itemsOf (MyListBoxItemData& data)
{
    return listItems (data);
}

// The category manager's pair: the category on the left (id 0, all flags on,
// posting its refreshes), the available patches on the right (id 1, no flags).
struct TwoLists : ::testing::Test
{
    // Each list is 200 wide with 24-pixel rows in a 240-pixel window, so about ten rows are in
    // view.
    TwoLists()
    {
        window.setSize (420, 240);
        setUpList (left, leftModel, 0, 0, true);
        setUpList (right, rightModel, 210, 1, false);
    }

    // The models are declared after the lists, so they are destroyed first. Detaching them here
    // keeps the lists from holding pointers to destroyed models.
    ~TwoLists() override
    {
        left.setModel (nullptr);
        right.setModel (nullptr);
    }

    void setUpList (DraggableListBox& list, MyListBoxModel& model, int x, int id, bool flags)
    {
        model.listId = id;
        // One flag turns the delete button, reordering and drop acceptance on or off together.
        model.showDeleteButton = model.allowReorder = model.acceptDrops = flags;
        model.messageTarget = &target;
        list.setModel (&model);
        list.setRowHeight (24);
        list.setBounds (x, 0, 200, 240);
        window.addAndMakeVisible (list);
    }

    // Replaces the store's whole content, then updateContent rebuilds the rows from the new items.
    void fill (MyListBoxItemData& data, DraggableListBox& list, std::vector<int> items)
    {
        data.patchRefs.clear();
        for (auto item : items)
            data.appendItem (item);
        list.updateContent();
    }

    MyListComponent* row (DraggableListBox& list, int index) { return listRow (list, index); }

    /** Drops row `from` of one list onto row `to` of another, in its upper or lower half. */
    void drop (DraggableListBox& fromList, int from, DraggableListBox& toList, int to, bool upperHalf)
    {
        ASSERT_TRUE (dropRow (fromList, from, toList, to, upperHalf));
    }

    // Refreshes are posted, so the queue is drained before counting. Clearing the record
    // afterwards makes each call count only what arrived since the previous call.
    int refreshesPosted()
    {
        drainMessages();
        const auto n = std::count_if (target.received.begin(), target.received.end(),
                                      [] (const Posted& p) { return p.type == refresh; });
        target.received.clear();
        return (int) n;
    }

    RecordingTarget target;
    juce::Component window;
    MyListBoxItemData leftData, rightData;
    DraggableListBox left, right;
    // Each model takes its list and store by reference, so it is declared after them.
    MyListBoxModel leftModel { left, leftData }, rightModel { right, rightData };
};
} // namespace

TEST_F (TwoLists, DropsFromTheRightListGoAboveOrBelowTheTargetRow)
{
    struct Case
    {
        bool upperHalf;
        std::vector<int> leftAfter;
    };
    // Right row 1 (item 200) is dropped on left row 2 (item 12). The upper half puts it before 12,
    // the lower half after, and the item leaves the right list.
    const Case cases[] = {
        { true, { 10, 11, 200, 12, 13 } },
        { false, { 10, 11, 12, 200, 13 } },
    };

    for (const auto& c : cases)
    {
        fill (leftData, left, { 10, 11, 12, 13 });
        fill (rightData, right, { 100, 200, 300 });
        // This call discards the refreshes caused by filling, so the assertion below counts only
        // those caused by the drop.
        refreshesPosted();

        drop (right, 1, left, 2, c.upperHalf);

        EXPECT_EQ (itemsOf (leftData), c.leftAfter);
        EXPECT_EQ (itemsOf (rightData), (std::vector<int> { 100, 300 }));
        EXPECT_EQ (refreshesPosted(), 1) << "the left list's update refreshes its first row once";
    }
}

TEST_F (TwoLists, TheDropTargetRowIsRebuiltAndNotTouchedAfterwards)
{
    fill (leftData, left, { 10, 11, 12 });
    fill (rightData, right, { 100 });

    // The SafePointer shows whether the target row component survives the drop.
    juce::Component::SafePointer<juce::Component> oldTarget (row (left, 1));
    drop (right, 0, left, 1, true);

    // The update deleted the row it was dropped on; the new one shows no bar.
    EXPECT_EQ (oldTarget.getComponent(), nullptr);
    auto* rebuilt = row (left, 1);
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_FALSE (rebuilt->insertAbove || rebuilt->insertBelow);
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 10, 100, 11, 12 }));
}

TEST_F (TwoLists, APlaceholderIsReplacedAndAFullListRefuses)
{
    // A store holding only -1 is a placeholder, and a drop replaces it rather than adding beside
    // it.
    fill (leftData, left, { -1 });
    fill (rightData, right, { 100, 200 });
    drop (right, 0, left, 0, false);
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 100 }));

    std::vector<int> full;
    for (int i = 0; i < 64; ++i)
        full.push_back (i);

    // With 64 items the left list refuses the drop, and the item also stays in the right list.
    fill (leftData, left, full);
    fill (rightData, right, { 300 });
    drop (right, 0, left, 5, true);
    EXPECT_EQ ((int) leftData.itemCount(), 64);
    EXPECT_EQ (itemsOf (rightData), (std::vector<int> { 300 }));
}

TEST_F (TwoLists, ReorderingStaysWithinTheLeftList)
{
    struct Case
    {
        int from, to;
        bool upperHalf;
        std::vector<int> after;
    };
    // Dropping 10 on the lower half of row 3 places it after 13; the upper half places it before
    // 13. Dropping a row onto itself changes nothing.
    const Case cases[] = {
        { 0, 3, false, { 11, 12, 13, 10, 14 } },
        { 3, 0, true, { 13, 10, 11, 12, 14 } },
        { 0, 3, true, { 11, 12, 10, 13, 14 } },
        { 4, 1, false, { 10, 11, 14, 12, 13 } },
        { 2, 2, true, { 10, 11, 12, 13, 14 } }, // onto itself
    };

    for (const auto& c : cases)
    {
        fill (leftData, left, { 10, 11, 12, 13, 14 });
        drop (left, c.from, left, c.to, c.upperHalf);
        EXPECT_EQ (itemsOf (leftData), c.after) << c.from << " -> " << c.to;
    }
}

TEST_F (TwoLists, TheRightListTakesNoDropsAndDoesNotReorder)
{
    fill (leftData, left, { 10, 11 });
    fill (rightData, right, { 100, 200, 300 });

    // Both drops fail: the right list accepts no drops and does not reorder.
    drop (left, 0, right, 1, true);
    drop (right, 0, right, 2, false);

    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 10, 11 }));
    EXPECT_EQ (itemsOf (rightData), (std::vector<int> { 100, 200, 300 }));
}

TEST_F (TwoLists, ADropFromAnotherKindOfComponentChangesNothing)
{
    fill (leftData, left, { 10 });
    juce::Component stranger;
    // The drag source is a plain component, not a list row, so the drop is ignored.
    row (left, 0)->itemDropped ({ "something", &stranger, { 5, 5 } });
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 10 }));
}

TEST_F (TwoLists, DeletingTheLastPatchLeavesAPlaceholderThatCannotBeDeleted)
{
    fill (leftData, left, { 10, 11 });

    // The queue is drained after each click before the store is read. Deleting the last item
    // leaves the -1 placeholder with empty text, and a further delete leaves it in place.
    row (left, 0)->deleteButton.triggerClick();
    drainMessages();
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 11 }));

    row (left, 0)->deleteButton.triggerClick();
    drainMessages();
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { -1 }));
    EXPECT_EQ (leftData.getRowText (0), "");

    row (left, 0)->deleteButton.triggerClick();
    drainMessages();
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { -1 }));
}

TEST_F (TwoLists, OnlyTheLeftListsFirstRowInViewPostsRefreshes)
{
    // Forty rows are more than fit in view, so scrolling to row 39 takes row 0 out of view.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i)
        many.push_back (i);

    fill (leftData, left, many);
    EXPECT_EQ (refreshesPosted(), 1);

    fill (rightData, right, many);
    EXPECT_EQ (refreshesPosted(), 0);

    left.scrollToEnsureRowIsOnscreen (39);
    // Discards any refreshes caused by the scroll itself, before updateContent is measured.
    refreshesPosted();
    left.updateContent();
    EXPECT_EQ (refreshesPosted(), 0) << "the first row is out of view";

    left.scrollToEnsureRowIsOnscreen (0);
    EXPECT_EQ (refreshesPosted(), 1) << "scrolling the first row back into view";

    // An empty list has no first row, so nothing is posted.
    fill (leftData, left, {});
    EXPECT_EQ (refreshesPosted(), 0);
}

TEST_F (TwoLists, RowsCopyTheModelsFlags)
{
    fill (leftData, left, { 10 });
    fill (rightData, right, { 100 });

    EXPECT_TRUE (row (left, 0)->deleteButton.isVisible());
    EXPECT_FALSE (row (right, 0)->deleteButton.isVisible());
    EXPECT_EQ (row (right, 0)->listId, 1);
    EXPECT_FALSE (row (right, 0)->acceptDrops);
}

TEST_F (TwoLists, HoveringStopsScrollOnDragAndLeavingRestoresThePreviousMode)
{
    using Mode = juce::Viewport::ScrollOnDragMode;
    fill (leftData, left, { 10, 11, 12 });

    // Three different starting modes show that leaving restores whichever mode was set before, not
    // a fixed one.
    for (auto mode : { Mode::nonHover, Mode::all, Mode::never })
    {
        auto& viewport = *left.getViewport();
        viewport.setScrollOnDragMode (mode);

        auto* hovered = row (left, 1);
        // Entering at y 20 of a 24-pixel row marks the row insertBelow, and a move to y 2 switches
        // it to insertAbove. While the row is hovered, scrolling on drag is set to never and the
        // vertical bar is hidden.
        hovered->itemDragEnter ({ "DraggableListBoxItem", row (left, 0), { 5, 20 } });
        EXPECT_TRUE (hovered->insertBelow);
        EXPECT_EQ (viewport.getScrollOnDragMode(), Mode::never);
        EXPECT_FALSE (viewport.isVerticalScrollBarShown());

        hovered->itemDragMove ({ "DraggableListBoxItem", row (left, 0), { 5, 2 } });
        EXPECT_TRUE (hovered->insertAbove);
        hovered->itemDragExit ({ "DraggableListBoxItem", row (left, 0), { 5, 2 } });
        EXPECT_FALSE (hovered->insertAbove || hovered->insertBelow);

        hovered->mouseExit (mouseEventFor (*hovered, { 5.0f, 5.0f }));
        EXPECT_EQ (viewport.getScrollOnDragMode(), mode);
        EXPECT_TRUE (viewport.isVerticalScrollBarShown());
    }
}

//==============================================================================
TEST (MyListBoxItemData, StoreOperationsFollowTheirBounds)
{
    MyListBoxItemData data;
    for (int v : { 1, 2, 3 })
        data.appendItem (v);

    // Out-of-range indexes read as -1, and removeItem ignores them.
    EXPECT_EQ (data.itemAt (3), -1);
    EXPECT_EQ (data.itemAt (-1), -1);

    data.removeItem (3);
    data.removeItem (-1);
    EXPECT_EQ (itemsOf (data), (std::vector<int> { 1, 2, 3 }));

    // An index past the end, such as 10, appends the item; index 0 puts it at the front.
    data.insertItemAt (10, 4);
    data.insertItemAt (0, 0);
    EXPECT_EQ (itemsOf (data), (std::vector<int> { 0, 1, 2, 3, 4 }));

    // A target past the end, such as 99, moves the item at index 0 to the end. A source index of
    // 7, which does not exist, changes nothing.
    data.moveItemBelow (0, 99);
    EXPECT_EQ (itemsOf (data), (std::vector<int> { 1, 2, 3, 4, 0 }));
    data.moveItemAbove (7, 0);
    EXPECT_EQ (itemsOf (data), (std::vector<int> { 1, 2, 3, 4, 0 }));
    EXPECT_TRUE (data.hasItem (4));
    EXPECT_FALSE (data.hasItem (9));
}

TEST (MyListBoxItemData, RowTextsNameBankPatchAndName)
{
    MyListBoxItemData data;
    // Items pack a bank in the bits above the low 8 and a patch in the low 8. Only bank 1, patch 4
    // gets a name here; the other three calls name slots given as bank 4, bank -1 and patch 128.
    data.setPatchName (1, 4, "Bright Pad");
    data.setPatchName (4, 0, "ignored");
    data.setPatchName (-1, 0, "ignored");
    data.setPatchName (0, 128, "ignored");
    data.appendItem ((1 << 8) | 4);
    data.appendItem ((3 << 8) | 127);
    data.appendItem (-1);

    // Text is the bank letter and the patch number plus one in three digits, then two spaces and
    // the name. An item with no name ends after the spaces, and a placeholder or a missing row
    // gives an empty string.
    EXPECT_EQ (data.getRowText (0), "B005  Bright Pad");
    EXPECT_EQ (data.getRowText (1), "D128  ");
    EXPECT_EQ (data.getRowText (2), "");
    EXPECT_EQ (data.getRowText (3), "");
}
