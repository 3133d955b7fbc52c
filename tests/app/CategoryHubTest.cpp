// The categories through the main component: loading them from the instrument
// into the manager and the selector's filter, and sending back what changed.

#include "support/MainComponentFixture.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "support/InstrumentModel.h"
#include "widgets/WidgetTestSupport.h"

using namespace nelvor::test;

// Each test runs against the simulated instrument in model. SetUp connects the editor but keeps
// the connection's full load from starting, so only the category traffic a test posts goes between
// editor and model.
class CategoryHubTest : public MainComponentFixture
{
protected:
    // The model is attached before build() and the connect timer is fired by hand. Stopping
    // TimerLoadAllStart holds back the automatic load, and exchange() then lets the messages
    // already pending pass both ways.
    void SetUp() override
    {
        model.attachTo (instrument);
        build();
        main->fire (TimerConnect);
        main->stopTimer (TimerLoadAllStart);
        exchange();
    }

    // Counts every message the editor has sent since the last clearSent() that the model
    // classifies as a category dump. Tests clear the log just before the action they check, so the
    // count covers only that action.
    int categoryDumpsSent()
    {
        int n = 0;
        for (const auto& m : instrument.getSent())
            n += InstrumentModel::classify (m) == RequestKind::CategoryDump ? 1 : 0;
        return n;
    }

    // Holds the instrument's memory. Tests seed model.memory.categories and read it back to see
    // what a dump stored.
    InstrumentModel model;
};

// A category's refs run on with -1 past its last entry. Here "Pads" holds three entries, so index
// 2 is 0x27F and index 3 is -1.
TEST_F (CategoryHubTest, LoadedCategoriesReachTheManagerAndTheFilter)
{
    post (MsgRequestCategories);
    exchange();

    auto& manager = *main->categoryManager;
    auto& selector = *main->patchSelectorPanel;
    ASSERT_EQ (manager.getCategoryCount(), 2);
    EXPECT_EQ (manager.getCategoryName (1), "Pads");
    EXPECT_EQ (manager.getCategoryRefs (1)[2], 0x27F);
    EXPECT_EQ (manager.getCategoryRefs (1)[3], -1);
    ASSERT_EQ (selector.filterCombo.getNumItems(), 2);
    EXPECT_EQ (selector.filterCombo.getItemText (0), "Bass");
    EXPECT_EQ (selector.categoryLabel->getText(), "Bass");

    // With the filter on, the patch list narrows to the chosen category's members. It has two
    // items after the posted filter message and three after the second category is picked in the
    // combo.
    selector.setFilterEnabled (true);
    post (MsgSetCategoryFilter, 224, 1);
    ASSERT_EQ (selector.patchCombo->getNumItems(), 2);
    EXPECT_TRUE (selector.patchCombo->getItemText (1).startsWith ("B010 "));

    // The selector reacts through posted messages, so drainMessages() must run before the patch
    // list is checked.
    selector.filterCombo.setSelectedItemIndex (1, juce::sendNotificationSync);
    drainMessages();
    ASSERT_EQ (selector.patchCombo->getNumItems(), 3);
    EXPECT_TRUE (selector.patchCombo->getItemText (2).startsWith ("C128 "));
}

TEST_F (CategoryHubTest, LeavingTheManagerSendsOnlyTheCategoriesWhoseEntriesChanged)
{
    post (MsgRequestCategories);
    exchange();
    auto& manager = *main->categoryManager;

    post (MsgToggleCategoryManager);
    ASSERT_TRUE (manager.isVisible());
    EXPECT_FALSE (main->patchSelectorPanel->isVisible());

    // Renamed only: not sent on leaving.
    manager.categoryBox.setText ("Basses", juce::dontSendNotification);
    // The text was set without notification, so the change handler is called directly to take the
    // rename.
    manager.comboBoxChanged (&manager.categoryBox);

    manager.selectCategory (1);
    manager.categoryData.appendItem (0x305);
    // The refresh makes the manager take the list's new entry. Clearing the sent log afterwards
    // keeps the rename and the refresh out of the dump count.
    post (MsgRefreshCategoryLists);
    instrument.clearSent();

    manager.buttonClicked (&manager.exitButton);
    exchange();

    EXPECT_FALSE (manager.isVisible());
    EXPECT_TRUE (main->patchSelectorPanel->isVisible());
    EXPECT_EQ (categoryDumpsSent(), 1);
    // Only category 1, whose entries changed, is dumped: its three loaded entries plus 0x305. The
    // name-only change leaves the instrument's "Bass", yet the filter combo already shows
    // "Basses".
    EXPECT_EQ (model.memory.categories[1].refs, (std::vector<int> { 0x001, 0x302, 0x27F, 0x305 }));
    EXPECT_EQ (model.memory.categories[0].name, "Bass");
    EXPECT_EQ (main->patchSelectorPanel->filterCombo.getItemText (0), "Basses");
}

// The open manager's "Load" reads the instrument's categories over the user's
// unsaved change: made again after it, the change is one that "Exit" sends.
TEST_F (CategoryHubTest, AChangeMadeAgainAfterTheOpenManagersLoadIsSentOnLeaving)
{
    post (MsgRequestCategories);
    exchange();
    auto& manager = *main->categoryManager;
    post (MsgToggleCategoryManager);
    // Adds 0x305 to "Pads" the same way each time, so the second use can be compared with the
    // first.
    const auto addEntry = [&] {
        manager.selectCategory (1);
        manager.categoryData.appendItem (0x305);
        post (MsgRefreshCategoryLists);
    };

    addEntry();
    // "Load" reads the instrument's categories over the unsaved entry, so index 3 is back to -1.
    manager.buttonClicked (&manager.loadButton);
    drainMessages();
    exchange();
    ASSERT_EQ (manager.getCategoryRefs (1)[3], -1);

    // Made again after the load, the entry differs from what the manager now shows, so "Exit" must
    // send it.
    addEntry();
    manager.buttonClicked (&manager.exitButton);
    drainMessages();
    exchange();
    EXPECT_EQ (model.memory.categories[1].refs, (std::vector<int> { 0x001, 0x302, 0x27F, 0x305 }));
}

TEST_F (CategoryHubTest, RemovingTheLastPatchOfACategoryMakesItAvailableAtOnce)
{
    model.memory.categories[0] = { "Bass", { 0x109 } };
    post (MsgRequestCategories);
    exchange();
    post (MsgToggleCategoryManager);

    auto& manager = *main->categoryManager;
    ASSERT_EQ (listItems (manager.categoryData), std::vector<int> { 0x109 });
    ASSERT_FALSE (manager.availableData.hasItem (0x109));

    ASSERT_TRUE (clickDeleteButton (manager.categoryListBox, 0));
    drainMessages();

    // An emptied category shows only the -1 end marker, and its former entry returns to the
    // available list.
    EXPECT_EQ (listItems (manager.categoryData), std::vector<int> { -1 });
    EXPECT_TRUE (manager.availableData.hasItem (0x109));
    EXPECT_EQ (manager.availableData.itemCount(), 512);
}

TEST_F (CategoryHubTest, AFullCategoryEditedWhereverItIsScrolledIsSavedAndLoadedAsEdited)
{
    // Fills all 64 places, with entries 0x100 to 0x13F.
    std::vector<int> full;
    for (int i = 0; i < 64; ++i)
        full.push_back (0x100 | i);
    model.memory.categories[0] = { "Bass", full };
    post (MsgRequestCategories);
    exchange();
    post (MsgToggleCategoryManager);

    auto& manager = *main->categoryManager;
    auto& list = manager.categoryListBox;
    ASSERT_EQ (listItems (manager.categoryData), full);

    // Scrolled to row 30: the first row is out of view while the list is edited.
    list.getViewport()->setViewPosition (0, 30 * list.getRowHeight());
    drainMessages();

    ASSERT_TRUE (clickDeleteButton (list, 40));
    drainMessages();

    const int dropped = manager.availableData.itemAt (0);
    ASSERT_TRUE (dropRow (manager.availableListBox, 0, list, 44, false));
    drainMessages();

    // The delete leaves 63 entries. The drop onto row 44 lands the first available entry after it,
    // at index 45, which brings the list back to 64.
    auto edited = full;
    edited.erase (edited.begin() + 40);
    edited.insert (edited.begin() + 45, dropped);

    // Away to the other category and back, as the user chooses in the box.
    manager.categoryBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    drainMessages();
    manager.categoryBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    drainMessages();
    EXPECT_EQ (listItems (manager.categoryData), edited);

    manager.saveWriteButton.triggerClick();
    exchange();
    EXPECT_EQ (model.memory.categories[0].refs, edited);

    manager.loadButton.triggerClick();
    exchange();
    EXPECT_EQ (listItems (manager.categoryData), edited);
    ASSERT_NE (manager.getCategoryRefs (0), nullptr);
    EXPECT_EQ (std::vector<int> (manager.getCategoryRefs (0), manager.getCategoryRefs (0) + 64), edited);
}

// A delete reaches the instrument on either road out of the manager: the place
// that falls free is written as the empty category, so a reload shows what the
// user left, also when the neighbour that moves down has the same entries.
TEST_F (CategoryHubTest, ADeletedCategoryIsGoneAfterAReload)
{
    // One way out of the manager after a delete. sameEntries gives the deleted category the same
    // refs as "Pads", the neighbour that moves down.
    struct Road
    {
        const char* name;
        bool saveAndWrite;
        bool sameEntries;
    };

    const std::vector<int> pads { 0x001, 0x302, 0x27F };
    auto& manager = *main->categoryManager;

    for (const auto& road : { Road { "Exit", false, false }, Road { "Save+Write", true, false }, Road { "Exit, same entries", false, true } })
    {
        SCOPED_TRACE (road.name);
        model.memory.categories[0] = { "Bass", road.sameEntries ? pads : std::vector<int> { 0x000, 0x109 } };
        model.memory.categories[1] = { "Pads", pads };
        post (MsgRequestCategories);
        exchange();
        ASSERT_EQ (manager.getCategoryCount(), 2);

        post (MsgToggleCategoryManager);
        manager.selectCategory (0);
        manager.buttonClicked (&manager.deleteButton);
        ASSERT_EQ (manager.getCategoryCount(), 1);
        // Cleared after the delete, so the two dumps counted below come from "Exit" or
        // "Save+Write" alone.
        instrument.clearSent();

        manager.buttonClicked (road.saveAndWrite ? &manager.saveWriteButton : &manager.exitButton);
        exchange();

        // "Pads" moves into place 0 and place 1 is left with an empty name. Two dumps go out, and
        // the last message sent must be exactly the listed bytes.
        EXPECT_EQ (model.memory.categories[0].name, "Pads");
        EXPECT_EQ (model.memory.categories[0].refs, pads);
        EXPECT_TRUE (model.memory.categories[1].name.isEmpty());
        EXPECT_EQ (categoryDumpsSent(), 2);
        const auto sent = instrument.getSent();
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent.back(), bytes ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x00, 0x15, 0x01, 0x00, 0x00, 0x18, 0xF7 }));

        post (MsgRequestCategories);
        exchange();
        EXPECT_EQ (manager.getCategoryCount(), 1);
        EXPECT_EQ (manager.getCategoryName (0), "Pads");
        ASSERT_NE (manager.getCategoryRefs (0), nullptr);
        EXPECT_EQ (std::vector<int> (manager.getCategoryRefs (0), manager.getCategoryRefs (0) + 4), (std::vector<int> { 0x001, 0x302, 0x27F, -1 }));

        // A road can leave the manager open, so it is closed here. The next road then opens it
        // from the hidden state that MsgToggleCategoryManager expects.
        if (manager.isVisible())
            post (MsgToggleCategoryManager);
        exchange();
    }
}
