#include "widgets/CJuceTableList.h"

#include <gtest/gtest.h>

namespace
{
// Rows of 10 pixels, no header: the view shows ten whole rows.
class RowsTable final : public CJuceTableList
{
public:
    RowsTable()
    {
        tableBox->setRowHeight (10);
        tableBox->setHeaderHeight (0);
        setBounds (0, 0, 200, 104);
    }

    int getNumRows() override { return rows; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    int viewY() { return getTable().getViewport()->getViewPositionY(); }

    int rows = 0;
};
} // namespace

TEST (CJuceTableList, TheTableFillsTheComponentInsetByTwoPixels)
{
    RowsTable table;
    EXPECT_EQ (table.getTable().getBounds(), juce::Rectangle<int> (2, 2, 196, 100));
    EXPECT_EQ (table.getTable().getName(), "default table");
}

TEST (CJuceTableList, ScrollToRowMovesOnlyAsFarAsNeededToShowTheRow)
{
    RowsTable table;
    table.rows = 100;
    table.scrollToRow (0);
    ASSERT_EQ (table.getTable().getViewport()->getMaximumVisibleHeight(), 100);

    struct Step
    {
        int row, expectedViewY;
    };

    const Step steps[] = {
        { 9, 0 },     // the last whole row in view: stays at the bottom
        { 5, 0 },     // in view: no move
        { 50, 410 },  // below: just far enough to show it at the bottom
        { 45, 410 },  // in view again: no move
        { 30, 300 },  // above: at the top
        { 100, 900 }, // past the end: the last row at the bottom
        { 0, 0 },
    };

    for (const auto& step : steps)
    {
        table.scrollToRow (step.row);
        EXPECT_EQ (table.viewY(), step.expectedViewY) << "row " << step.row;
    }
}

TEST (CJuceTableList, ScrollToRowSeesRowsAddedSinceTheLastUpdate)
{
    RowsTable table;
    table.rows = 20;
    table.scrollToRow (0);

    table.rows = 200;
    table.scrollToRow (200);
    EXPECT_EQ (table.viewY(), 1900);
}
