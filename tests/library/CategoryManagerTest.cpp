// The user-category manager on its own: categories in the box, the two lists,
// sorting, the changed-category list and the buttons' messages.

#include "library/category_manage.h"
#include "resources/FactoryPatches.h"
#include "support/MessagePump.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
// Drives a category_manage that posts to a RecordingTarget; the helpers stand in for user actions
// by calling the manager's handlers directly.
class CategoryManagerTest : public ::testing::Test
{
protected:
    std::vector<Posted> posted() { return target.take(); }

    std::vector<juce::String> boxItems()
    {
        std::vector<juce::String> out;
        for (int i = 0; i < manager.categoryBox.getNumItems(); ++i)
            out.push_back (manager.categoryBox.getItemText (i) + "#" + juce::String (manager.categoryBox.getItemId (i)));
        return out;
    }

    /** The text typed into the box and confirmed, as the box reports it. */
    void typeName (const juce::String& text)
    {
        // The text is set without notification and the handler is then called by hand, as the box
        // reports a confirmed edit.
        manager.categoryBox.setText (text, juce::dontSendNotification);
        manager.comboBoxChanged (&manager.categoryBox);
    }

    void click (juce::Button& button) { manager.buttonClicked (&button); }

    /** Makes the category list hold `refs`, as drags and "-" leave it. */
    void showInList (std::vector<int> refs)
    {
        // Only the list's data is replaced here; tests that check the stored refs first call
        // storeCurrentList or a button that stores the list.
        manager.categoryData.patchRefs.clearQuick();
        for (auto r : refs)
            manager.categoryData.appendItem (r);
    }

    RecordingTarget target;
    category_manage manager { &target };
};
} // namespace

TEST_F (CategoryManagerTest, StartsWithSixteenCategoriesAndPostsNothingWhileBuilt)
{
    EXPECT_TRUE (posted().empty());
    ASSERT_EQ (manager.getCategoryCount(), 16);
    EXPECT_EQ (manager.categoryBox.getText(), "Category 1");
    EXPECT_EQ (manager.getCategoryName (15), "Category 16");
    EXPECT_EQ (manager.getCategoryName (16), "");
    EXPECT_EQ (manager.getCategoryRefs (16), nullptr);

    // Category 1 starts with patches 0 to 9, which leaves 512 - 10 = 502 available, the first of
    // them patch 10.
    EXPECT_EQ (listItems (manager.categoryData), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (manager.availableData.itemCount(), 502);
    EXPECT_EQ (manager.availableData.itemAt (0), 10);
    // Category 5 holds the first ten patches of bank B (5 mod 4 = 1).
    EXPECT_EQ (manager.getCategoryRefs (5)[0], 0x100);
    // After ten entries, index 10 holds the end mark -1.
    EXPECT_EQ (manager.getCategoryRefs (5)[10], -1);
    // Available rows read the one-based number, two spaces, then the factory name.
    EXPECT_EQ (manager.availableData.getRowText (0), "A011  " + juce::String (factoryPatchNames()[0][10]));
}

TEST_F (CategoryManagerTest, AddTakesTheFirstFreeNameAndStartsEmpty)
{
    // The new category gets id 17 and becomes current. It starts with only the end mark, so all
    // 512 patches are available.
    click (manager.addButton);
    EXPECT_EQ (manager.getCategoryCount(), 17);
    EXPECT_EQ (manager.categoryBox.getItemId (16), 17);
    EXPECT_EQ (manager.categoryBox.getText(), "Category 17");
    EXPECT_EQ (manager.getCurrentCategory(), 16);
    EXPECT_EQ (listItems (manager.categoryData), std::vector<int> { -1 });
    EXPECT_EQ (manager.availableData.itemCount(), 512);
    EXPECT_EQ (manager.getCategoryRefs (16)[0], -1);

    manager.selectCategory (0);
    // Renaming category 0 to Leads frees the name Category 1, which the next add takes.
    typeName ("Leads");
    click (manager.addButton);
    EXPECT_EQ (manager.categoryBox.getText(), "Category 1");
    EXPECT_EQ (manager.getCategoryCount(), 18);

    // Adding stops at 32 categories: 18 plus 20 clicks still leaves 32.
    for (int i = 0; i < 20; ++i)
        click (manager.addButton);
    EXPECT_EQ (manager.getCategoryCount(), 32);
}

TEST_F (CategoryManagerTest, DeleteMovesTheLaterCategoriesUpAndShowsTheNeighbour)
{
    struct Case
    {
        int deleted;
        juce::String shown;
        int current;
    };

    // Deleting index 2 of five shows the category that moves into index 2; deleting the last,
    // index 4, shows the one before it at index 3. Both show Category 4.
    for (const auto& c : { Case { 2, "Category 4", 2 }, Case { 4, "Category 4", 3 } })
    {
        category_manage five (nullptr);
        // Eleven deletes from the end cut the sixteen categories to five.
        for (int i = 0; i < 11; ++i)
        {
            five.selectCategory (five.getCategoryCount() - 1);
            five.buttonClicked (&five.deleteButton);
        }
        ASSERT_EQ (five.getCategoryCount(), 5);

        five.selectCategory (c.deleted);
        five.buttonClicked (&five.deleteButton);

        ASSERT_EQ (five.getCategoryCount(), 4) << c.deleted;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (five.categoryBox.getItemId (i), i + 1);
        EXPECT_EQ (five.categoryBox.getText(), c.shown);
        EXPECT_EQ (five.getCurrentCategory(), c.current);
        // Category 4 (index 3) holds bank D's first ten patches.
        EXPECT_EQ (five.categoryData.itemAt (0), 0x300);
        // Category 4 holds ten patches, so 502 remain available.
        EXPECT_EQ (five.availableData.itemCount(), 502);
    }
}

TEST_F (CategoryManagerTest, DeletingTheLastCategoryLeavesNoneUntilAdd)
{
    manager.selectCategory (3);
    typeName ("Kept");
    for (int i = 0; i < 15; ++i)
    {
        // Index 0 is deleted each time unless it holds Kept, then index 1, so Kept is the one left
        // after fifteen deletes.
        manager.selectCategory (manager.getCategoryName (0) == "Kept" ? 1 : 0);
        click (manager.deleteButton);
    }
    ASSERT_EQ (manager.getCategoryCount(), 1);
    EXPECT_EQ (manager.getCategoryName (0), "Kept");

    // With no categories left the box is not editable, the category list is empty, all 512 patches
    // are available, and a further delete changes nothing.
    click (manager.deleteButton);
    EXPECT_EQ (manager.getCategoryCount(), 0);
    EXPECT_FALSE (manager.categoryBox.isTextEditable());
    EXPECT_EQ (manager.categoryData.itemCount(), 0);
    EXPECT_EQ (manager.availableData.itemCount(), 512);

    click (manager.deleteButton);
    EXPECT_EQ (manager.getCategoryCount(), 0);

    // An add from zero categories gives Category 1 and makes the box editable again.
    click (manager.addButton);
    EXPECT_EQ (manager.getCategoryCount(), 1);
    EXPECT_EQ (manager.categoryBox.getText(), "Category 1");
    EXPECT_TRUE (manager.categoryBox.isTextEditable());
}

TEST_F (CategoryManagerTest, TypedNamesAreCutRefusedOrTaken)
{
    struct Case
    {
        juce::String typed, expected;
    };

    // A name longer than fourteen characters is cut to fourteen; a name with a non-ASCII character
    // and an empty name are refused, so Category 3 stays.
    for (const auto& c : { Case { "Twenty characters...", "Twenty charact" },
                           Case { juce::CharPointer_UTF8 ("Caf\xc3\xa9 Pads"), "Category 3" },
                           Case { "", "Category 3" },
                           Case { "Strings", "Strings" } })
    {
        category_manage m (nullptr);
        m.selectCategory (2);
        m.categoryBox.setText (c.typed, juce::dontSendNotification);
        m.comboBoxChanged (&m.categoryBox);
        EXPECT_EQ (m.getCategoryName (2), c.expected) << c.typed;
        EXPECT_EQ (m.categoryBox.getText(), c.expected) << c.typed;
        EXPECT_EQ (m.getCurrentCategory(), 2);
        EXPECT_EQ (m.categoryData.itemAt (0), 0x200) << "a rename keeps the entries";
    }
}

TEST_F (CategoryManagerTest, SortingByNameIgnoresCaseAndByNumberPutsBankFirst)
{
    // Bank 7 and patch 128 lie outside the four banks of 128 patches, so those two names are
    // ignored.
    manager.setPatchName (0, 5, "Cello");
    manager.setPatchName (1, 9, "bass");
    manager.setPatchName (0, 1, "Drums");
    manager.setPatchName (1, 0, "apple");
    manager.setPatchName (7, 0, "ignored");
    manager.setPatchName (0, 128, "ignored");

    showInList ({ 0x005, 0x109, 0x001, 0x100 });
    // The name sort ignores case: apple, bass, Cello, Drums, that is 0x100, 0x109, 0x005, 0x001.
    click (manager.sortNameButton);
    EXPECT_EQ (listItems (manager.categoryData), (std::vector<int> { 0x100, 0x109, 0x005, 0x001 }));
    // The sort also stores the list, so entry 4 of category 0 is the end mark.
    EXPECT_EQ (manager.getCategoryRefs (0)[4], -1);

    click (manager.sortNumButton);
    // The number sort orders by the packed ref, bank first: 0x001 < 0x005 < 0x100 < 0x109.
    EXPECT_EQ (listItems (manager.categoryData), (std::vector<int> { 0x001, 0x005, 0x100, 0x109 }));
    // Four listed patches leave 508 available.
    EXPECT_EQ (manager.availableData.itemCount(), 508);
}

TEST_F (CategoryManagerTest, SortingAFullCategoryKeepsAllSixtyFourAndTheOthers)
{
    std::vector<int> full;
    // 64 distinct refs in descending order, alternating between banks 0 and 1.
    for (int i = 63; i >= 0; --i)
        full.push_back (((i & 1) << 8) | i);
    // Category 1 gets one entry and its end mark, so any write past category 0's 64 places would
    // show up there.
    manager.categoryRefs[1][0] = 0x222;
    manager.categoryRefs[1][1] = -1;
    manager.categoryRefs[1][2] = 0x7777; // whatever lies after the end mark stays
    // A copy of all 32 x 64 refs, used to check that only category 0 changed.
    int before[32][64];
    std::copy (&manager.categoryRefs[0][0], &manager.categoryRefs[0][0] + 32 * 64, &before[0][0]);

    showInList (full);
    click (manager.sortNumButton);

    ASSERT_EQ (manager.categoryData.itemCount(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE (category_manage::endsList (manager.categoryRefs[0][i]));
    for (int i = 1; i < 64; ++i)
        EXPECT_LT (manager.categoryRefs[0][i - 1], manager.categoryRefs[0][i]);
    for (int c = 1; c < 32; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (manager.categoryRefs[c][i], before[c][i]) << c << " " << i;
}

TEST_F (CategoryManagerTest, OnlyCategoriesWhoseEntriesChangedAreListed)
{
    // collectChangedCategories compares the categories against this snapshot.
    manager.takeSnapshot();

    manager.selectCategory (1);
    typeName ("Renamed"); // a rename alone is not a change
    manager.selectCategory (2);
    showInList ({ 0x200, 0x201 });
    manager.storeCurrentList();
    manager.selectCategory (7);
    showInList ({ 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x309, 0x30A });
    manager.storeCurrentList();
    manager.categoryRefs[9][20] = 5; // behind the end mark: not a change

    // Changed indices come first, in ascending order, and every remaining place of the 32 holds
    // 32.
    manager.collectChangedCategories();
    const int* changed = manager.getChangedCategories();
    EXPECT_EQ (changed[0], 2);
    EXPECT_EQ (changed[1], 7);
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ (changed[i], 32) << i;
}

// A delete changes every place from the deleted one on: the later categories move
// down and the last place falls free, whatever the entries there hold.
TEST_F (CategoryManagerTest, DeletesListEveryPlaceFromTheDeletedOneOn)
{
    // Reads the changed list up to the first value of 32 or more.
    auto listed = [this] {
        manager.collectChangedCategories();
        std::vector<int> out;
        for (int i = 0; i < 32 && manager.getChangedCategories()[i] < 32; ++i)
            out.push_back (manager.getChangedCategories()[i]);
        return out;
    };

    manager.takeSnapshot();
    // Sixteen categories at the snapshot give sixteen places to write.
    EXPECT_EQ (manager.getPlacesToWrite(), 16);

    // Deleting 12 and then 13 and adding one leaves 15 categories. Places 12 to 14 now hold other
    // entries, and place 15 falls free.
    manager.selectCategory (12);
    click (manager.deleteButton);
    manager.selectCategory (13);
    click (manager.deleteButton);
    click (manager.addButton);
    ASSERT_EQ (manager.getCategoryCount(), 15);
    EXPECT_EQ (listed(), (std::vector<int> { 12, 13, 14, 15 }));
    // Places to write still follow the snapshot's sixteen until a new snapshot is taken.
    EXPECT_EQ (manager.getPlacesToWrite(), 16);

    manager.takeSnapshot();
    EXPECT_TRUE (listed().empty());
    EXPECT_EQ (manager.getPlacesToWrite(), 15);
}

TEST_F (CategoryManagerTest, SetCategoryRefsKeepsSixtyFourAndTouchesTheListsOnlyForTheCurrent)
{
    std::vector<int> seventy;
    for (int i = 0; i < 70; ++i)
        seventy.push_back (i);
    seventy.push_back (-1);

    // Of seventy entries only the first 64 are kept, so 512 - 64 = 448 remain available.
    manager.setCategoryRefs (0, seventy.data(), (int) seventy.size());
    EXPECT_EQ (manager.categoryData.itemCount(), 64);
    EXPECT_EQ (manager.categoryRefs[0][63], 63);
    EXPECT_EQ (manager.availableData.itemCount(), 448);

    const int ends[] = { 0x80, 0x001 };
    // 0x80 as the first ref ends the list at once, so category 3 stores just the end mark.
    manager.setCategoryRefs (3, ends, 2);
    EXPECT_EQ (manager.categoryRefs[3][0], -1);
    EXPECT_EQ (manager.categoryData.itemCount(), 64) << "another category leaves the lists alone";

    // -1, 0x400 and 0x80 each end the list at its first entry, leaving the current category with
    // only the end mark and all 512 patches available.
    for (int endMark : { -1, 0x400, 0x80 })
    {
        const int empty[] = { endMark, 0x001 };
        manager.setCategoryRefs (0, empty, 2);
        EXPECT_EQ (listItems (manager.categoryData), std::vector<int> { -1 }) << endMark;
        EXPECT_EQ (manager.availableData.itemCount(), 512);
    }

    // A count of zero stores the end mark but leaves the list with no items at all, not even the
    // end mark.
    manager.setCategoryRefs (0, ends, 0);
    EXPECT_EQ (manager.categoryData.itemCount(), 0);
    EXPECT_EQ (manager.categoryRefs[0][0], -1);

    // Index 16 lies beyond the sixteen categories and -1 is negative; neither call stores
    // anything, so categoryRefs[16][0] stays 0.
    manager.setCategoryRefs (16, ends, 2);
    manager.setCategoryRefs (-1, ends, 2);
    EXPECT_EQ (manager.categoryRefs[16][0], 0);
}

TEST_F (CategoryManagerTest, ButtonsStoreTheListAndPostOnlyWithATarget)
{
    posted();
    showInList ({ 0x010, 0x011 });

    // Exit stores the list as 0x010, 0x011 and the end mark before posting.
    click (manager.exitButton);
    EXPECT_EQ (manager.getCategoryRefs (0)[1], 0x011);
    EXPECT_EQ (manager.getCategoryRefs (0)[2], -1);
    click (manager.loadButton);
    click (manager.saveWriteButton);

    auto messages = posted();
    // Refresh messages are dropped, so only the three buttons' own messages are compared, in click
    // order.
    messages.erase (std::remove_if (messages.begin(), messages.end(), [] (const Posted& p) { return p.type == MsgRefreshCategoryLists; }),
                    messages.end());
    EXPECT_EQ (messages, (std::vector<Posted> { { MsgToggleCategoryManager, 0, 0, 0 },
                                                { MsgRequestCategories, 0, 0, 0 },
                                                { MsgDumpAllCategories, 0, 0, 0 } }));

    category_manage alone (nullptr);
    alone.categoryData.appendItem (0x050);
    // Had Exit stored the list, 0x050 appended after the ten default patches would sit at index
    // 10; it stays the end mark.
    alone.buttonClicked (&alone.exitButton);
    EXPECT_EQ (alone.getCategoryRefs (0)[10], -1) << "without a target Exit does nothing at all";
}

TEST_F (CategoryManagerTest, EveryListEditIsStoredAtOnceWhileTheFirstRowIsScrolledAway)
{
    std::vector<int> entries;
    for (int i = 0; i < 64; ++i)
        entries.push_back (i);
    // Sixty-four entries fill category 0 with no end mark.
    manager.setCategoryRefs (0, entries.data(), 64);
    manager.takeSnapshot();

    // Row 30 at the top: refreshing the rows in view never reaches row 0, so nothing
    // but the edit itself can store the list. The target here stores nothing either.
    auto& list = manager.categoryListBox;
    list.getViewport()->setViewPosition (0, 30 * list.getRowHeight());
    posted();
    // Row 0 has no component while it is scrolled out of view.
    ASSERT_EQ (listRow (list, 0), nullptr);

    auto stored = [this] { return std::vector<int> (manager.getCategoryRefs (0), manager.getCategoryRefs (0) + 64); };

    // "-" on row 40: 63 entries and the end mark; the patch is available at once.
    ASSERT_TRUE (clickDeleteButton (list, 40));
    drainMessages();
    entries.erase (entries.begin() + 40);
    auto withEndMark = entries;
    withEndMark.push_back (-1);
    EXPECT_EQ (stored(), withEndMark);
    EXPECT_TRUE (manager.availableData.hasItem (40));

    // A patch dragged in above row 35 fills the category: 64 entries, no end mark.
    const int dropped = manager.availableData.itemAt (1);
    // The last argument true drops onto the upper half of row 35, so the patch goes in at index
    // 35.
    ASSERT_TRUE (dropRow (manager.availableListBox, 1, list, 35, true));
    drainMessages();
    entries.insert (entries.begin() + 35, dropped);
    EXPECT_EQ (stored(), entries);
    EXPECT_FALSE (manager.availableData.hasItem (dropped));

    // Row 44 moved onto the lower half of row 31.
    ASSERT_TRUE (dropRow (list, 44, list, 31, false));
    drainMessages();
    // A drop on the lower half of row 31 inserts after it: entry 44 is taken out first, then put
    // back at index 32.
    const int moved = entries[44];
    entries.erase (entries.begin() + 44);
    entries.insert (entries.begin() + 32, moved);
    EXPECT_EQ (listItems (manager.categoryData), entries);
    EXPECT_EQ (stored(), entries);

    manager.collectChangedCategories();
    // Only category 0 is listed; place 1 already holds 32, which ends the list.
    EXPECT_EQ (manager.getChangedCategories()[0], 0);
    EXPECT_EQ (manager.getChangedCategories()[1], 32);
}
