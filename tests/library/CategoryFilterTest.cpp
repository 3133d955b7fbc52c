// The category filter of the patch selector: the filter list, its items and
// labels, and the filter branches of choosing, showing and renaming a patch.

#include "library/patchSelector.h"
#include "resources/FactoryPatches.h"
#include "support/MessagePump.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
// Drives a patchSelector whose posted messages land in a RecordingTarget; posted() empties that
// record, so each check sees only what was posted since the previous call.
class CategoryFilterTest : public ::testing::Test
{
protected:
    // Controls and the modified mark are switched on before every test, and whatever those calls
    // posted is dropped so each test starts with an empty record.
    void SetUp() override
    {
        selector.setControlsEnabled (true);
        selector.setModifiedMarkEnabled (true, false);
        posted();
    }

    std::vector<Posted> posted() { return target.take(); }

    /** Filter on with category 0 holding `refs`, as the main component leaves it. */
    void showCategory (std::vector<int> refs)
    {
        // setFilterList reads up to an end mark, so the -1 appended here ends every list this
        // helper shows.
        refs.push_back (-1);
        selector.setFilterList (0, refs.data());
        selector.setFilterEnabled (true);
        selector.fillFilterList();
        selector.selectCurrentInFilterList (juce::dontSendNotification);
        selector.refreshPatchLabels();
    }

    // factoryPatchNames is indexed by bank first, then by patch.
    juce::String factoryName (int bank, int patch) { return factoryPatchNames()[(size_t) bank][(size_t) patch]; }

    RecordingTarget target;
    patchSelector selector { &target };
};
} // namespace

TEST_F (CategoryFilterTest, StartsOffWithSixteenFixedCategories)
{
    EXPECT_FALSE (selector.isFilterEnabled());
    // Item 13 reads Category 14 and item 15 User Category 2, so the labels are one-based.
    ASSERT_EQ (selector.filterCombo.getNumItems(), 16);
    EXPECT_EQ (selector.filterCombo.getItemText (13), "Category 14");
    EXPECT_EQ (selector.filterCombo.getItemText (15), "User Category 2");
    EXPECT_EQ (selector.getFilterIndex(), 0);
    EXPECT_EQ (selector.categoryLabel->getText(), "Category 1");
    EXPECT_FALSE (selector.filterCombo.isEnabled());
    EXPECT_TRUE (selector.filterToggle.isEnabled());
    EXPECT_EQ (selector.filterCaption->getText(), "Category Filter");

    // 16 and -1 lie outside the sixteen categories and leave the index at 0; 3 shows as Category
    // 4. None of these calls posts a message.
    selector.setFilterCategory (16);
    selector.setFilterCategory (-1);
    EXPECT_EQ (selector.getFilterIndex(), 0);
    selector.setFilterCategory (3);
    EXPECT_EQ (selector.categoryLabel->getText(), "Category 4");
    EXPECT_TRUE (posted().empty());
}

TEST_F (CategoryFilterTest, TheListEndsAtTheFirstEndMarkOrAfterSixtyFour)
{
    // A ref packs the bank in its high byte and the patch in its low byte: 0x0105 is bank 1, patch
    // 5, shown one-based as B006. Item ids start at 1.
    showCategory ({ 0x0000, 0x0105 });
    ASSERT_EQ (selector.patchCombo->getNumItems(), 2);
    EXPECT_EQ (selector.patchCombo->getItemText (0), "A001 " + factoryName (0, 0));
    EXPECT_EQ (selector.patchCombo->getItemText (1), "B006 " + factoryName (1, 5));
    EXPECT_EQ (selector.patchCombo->getItemId (1), 2);

    struct Case
    {
        int endMark, at, items;
    };
    // Each case plants its end mark at position at: 0x80 (patch 128), 0x400 (bank 4) and -5 all
    // cut the list there. The last case has at = 64, so nothing is planted and all 64 refs stay.
    for (const auto& c : { Case { 0x80, 5, 5 }, Case { 0x400, 0, 0 }, Case { -5, 63, 63 }, Case { 0x17F, 64, 64 } })
    {
        int refs[64];
        // refs[i] is bank i & 3, patch i; for i = 63 that gives 0x33F, bank 3 patch 63, which
        // indexInFilterList finds at 63 only when no end mark cut the list.
        for (int i = 0; i < 64; ++i)
            refs[i] = (i & 3) << 8 | i;
        if (c.at < 64)
            refs[c.at] = c.endMark;
        selector.setFilterList (0, refs);
        selector.fillFilterList();
        EXPECT_EQ (selector.patchCombo->getNumItems(), c.items) << c.endMark;
        EXPECT_EQ (selector.indexInFilterList (3, 63), c.items == 64 ? 63 : -1);
    }

    // Only the selected category is copied.
    const int other[] = { 0x001, -1 };
    // Category 1 is not the selected one (0), so its list is not copied and filterList keeps the
    // last fill's first ref, 0.
    selector.setFilterList (1, other);
    EXPECT_EQ (selector.filterList[0], 0);
}

TEST_F (CategoryFilterTest, ThePatchInTheListShowsWithItsPrefixAndIsRenamedWithout)
{
    // Bank 1 patch 7 is current before the filter is shown, so the list selects index 2, where
    // 0x107 sits.
    selector.setCurrentPatch (1, 7);
    showCategory ({ 0x003, 0x010, 0x107 });

    EXPECT_EQ (selector.patchCombo->getSelectedItemIndex(), 2);
    EXPECT_EQ (selector.nameLabel->getText(), "B008 " + factoryName (1, 7));
    // With the filter on, the number moves into the name label as its prefix, so the number label
    // empties and the bank controls hide.
    EXPECT_EQ (selector.numberLabel->getText(), "");
    EXPECT_FALSE (selector.bankCombo->isVisible());
    EXPECT_FALSE (selector.bankLabel->isVisible());
    EXPECT_TRUE (selector.filterCombo.isEnabled());

    // The editor opens on the name alone, without "B008 ".
    juce::TextEditor editor;
    editor.setText (selector.nameLabel->getText(), false);
    // editorShown strips the "B008 " prefix, so only the name is edited.
    selector.editorShown (selector.nameLabel.get(), editor);
    EXPECT_EQ (editor.getText(), factoryName (1, 7));
    selector.nameLabel->setText ("Brass", juce::dontSendNotification);
    selector.editorHidden (selector.nameLabel.get(), editor);
    EXPECT_EQ (selector.getCurrentName(), "Brass");
    // After the rename the prefix returns with the modified mark "*", and a single rename message
    // carries bank 1 and patch 7.
    EXPECT_EQ (selector.nameLabel->getText(), "B008 Brass*");
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgRenamePatch, 1, 7, 0 } }));

    // The main component's answer: the name stored in the list item in place.
    selector.setPatchName (1, 7, "Brass");
    // The stored item text has the new name but no modified mark, and the selection stays on the
    // same row.
    EXPECT_EQ (selector.patchCombo->getItemText (2), "B008 Brass");
    EXPECT_EQ (selector.patchCombo->getSelectedItemIndex(), 2);

    // A patch outside the category: only the stored name changes.
    selector.setPatchName (2, 0, "Outside");
    EXPECT_EQ (selector.patchCombo->getNumItems(), 3);
    EXPECT_EQ (selector.getPatchName (2, 0), "Outside");

    // Shown from elsewhere and not in the list: the bare name, the selection stays.
    selector.setModified (1, 7, false);
    posted();
    selector.setCurrentPatch (2, 0);
    EXPECT_EQ (selector.nameLabel->getText(), "Outside");
    EXPECT_EQ (selector.patchCombo->getSelectedItemIndex(), 2);
    EXPECT_TRUE (posted().empty());
}

TEST_F (CategoryFilterTest, ChoosingInTheFilterListPostsEvenTheSamePatch)
{
    showCategory ({ 0x000, 0x205 });
    posted();

    // The current patch is already selected, so reselecting without notification posts nothing.
    selector.selectCurrentInFilterList (juce::dontSendNotification);
    EXPECT_TRUE (posted().empty());

    // With the selection cleared, a synchronous reselect of the same patch still posts a select
    // message.
    selector.patchCombo->setSelectedItemIndex (-1, juce::dontSendNotification);
    selector.selectCurrentInFilterList (juce::sendNotificationSync);
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSelectPatch, 0, 0, 0 } }));

    // Next steps to the last item, 0x205 (bank 2, patch 5); at the end of the list Next is
    // disabled.
    selector.buttonClicked (selector.nextButton.get());
    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSelectPatch, 2, 5, 0 } }));
    EXPECT_EQ (selector.getSelectedBank(), 2);
    EXPECT_EQ (selector.getSelectedPatch(), 5);
    EXPECT_FALSE (selector.nextButton->isEnabled());
}

TEST_F (CategoryFilterTest, TheControlsPostTheirParametersAndOffRestoresTheBank)
{
    selector.setCurrentPatch (1, 11);
    // The toggle posts 224 with its state (1 on, 0 off), and the category box posts 225 with the
    // chosen index, 4 here.
    selector.filterToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (selector.bankCombo->isVisible());
    selector.filterCombo.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (selector.categoryLabel->getText(), "Category 5");
    // Switching the filter off brings the bank view back for current patch bank 1, patch 11: BANK
    // B, 128 items, index 11 and number 012, one-based.
    selector.filterToggle.setToggleState (false, juce::sendNotificationSync);

    EXPECT_EQ (posted(), (std::vector<Posted> { { MsgSetCategoryFilter, 224, 1, 0 },
                                                { MsgSetCategoryFilter, 225, 4, 0 },
                                                { MsgSetCategoryFilter, 224, 0, 0 } }));

    EXPECT_TRUE (selector.bankCombo->isVisible());
    EXPECT_EQ (selector.bankLabel->getText(), "BANK B");
    EXPECT_EQ (selector.patchCombo->getNumItems(), 128);
    EXPECT_EQ (selector.patchCombo->getSelectedItemIndex(), 11);
    EXPECT_EQ (selector.numberLabel->getText(), "012");
    EXPECT_FALSE (selector.filterCombo.isEnabled());
}
