/*
 * Tests a curve of points with x from 0 to 255 and y clamped to 0 to 127, the editor that draws
 * and edits it, and two routines on 256-entry tables. The point-set tests cover selecting or
 * inserting near a clicked x, moves clamped between neighbours, removal by far drags, and repair
 * by initialisation. The editor fixture presses and drags at screen positions found through the
 * editor's own mapping, then reads back the pos and vel sliders. The rendering and smoothing tests
 * compare whole tables against worked examples.
 */
#include "widgets/CurveEdit.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace nelvor::test;

namespace
{
// Points are added in the given order without sorting. The selected index is stored as given, even
// when it lies past the last point.
CurvePointSet setOf (std::initializer_list<CurvePoint> points, int selected = 0)
{
    CurvePointSet set;
    for (const auto& p : points)
        set.points.add (p);
    set.selectedIndex = selected;
    return set;
}

// Reduces a set to its x values, so a whole layout can be checked in one assertion.
std::vector<int> xsOf (const CurvePointSet& set)
{
    std::vector<int> xs;
    for (const auto& p : set.points)
        xs.push_back (p.x);
    return xs;
}

using Table = std::array<juce::uint8, 256>;
} // namespace

TEST (CurvePointSet, SelectOrInsertPicksNearPointsAndKeepsNewOnesFiveApart)
{
    struct Case
    {
        int x;
        bool inserted;
        int selectedX;
    };
    // The points are at x 0, 100 and 255, and new points get y 60. A click within four of a point
    // selects that point. A click at least five away from every point inserts a new point and
    // selects it. The ends count too: 252 is three from 255, and 2 is two from 0.
    const Case cases[] = {
        { 97, false, 100 },  // 3 left of a point
        { 103, false, 100 }, // 3 right of a point
        { 96, false, 100 },  // 4 left: still the point to the right
        { 104, false, 100 }, // 4 right
        { 105, true, 105 },  // 5 away from both neighbours
        { 95, true, 95 },
        { 252, false, 255 },
        { 2, false, 0 },
    };

    for (const auto& c : cases)
    {
        auto set = setOf ({ { 0, 0 }, { 100, 50 }, { 255, 127 } });
        EXPECT_EQ (set.selectOrInsertPoint (c.x, 60), c.inserted) << c.x;
        EXPECT_EQ (set.points[set.selectedIndex].x, c.selectedX) << c.x;
        EXPECT_EQ ((int) set.points.size(), c.inserted ? 4 : 3) << c.x;
    }

    // Both near: the point to the right wins.
    auto set = setOf ({ { 0, 0 }, { 100, 50 }, { 104, 60 }, { 255, 127 } });
    // 102 is two from 100 and two from 104, and the tie goes to the point on the right, at index
    // 2.
    set.selectOrInsertPoint (102, 0);
    EXPECT_EQ (set.selectedIndex, 2);

    // Beyond the last point or before the first nothing changes.
    set.selectedIndex = 1;
    // An x outside the first and last points returns false. It neither inserts a point nor moves
    // the selection.
    EXPECT_FALSE (set.selectOrInsertPoint (300, 0));
    EXPECT_FALSE (set.selectOrInsertPoint (-20, 0));
    EXPECT_EQ (xsOf (set), (std::vector<int> { 0, 100, 104, 255 }));
    EXPECT_EQ (set.selectedIndex, 1);
}

TEST (CurvePointSet, MovesAreClampedBetweenNeighboursAndFarDragsRemove)
{
    struct Case
    {
        int index, x, y;
        bool removed;
        std::vector<int> xs;
        int selectedX, selectedY;
    };
    // The points are at 0, 100, 200 and 255. An inner x is clamped to one inside its neighbours,
    // so 250 becomes 199 and 0 becomes 1. y is clamped to 0 to 127, but 201 or -51 removes the
    // point and selects the one that followed it. The end points keep their x and are not removed,
    // even at y 300 or -300.
    const Case cases[] = {
        { 1, 250, 60, false, { 0, 199, 200, 255 }, 199, 60 },
        { 1, 0, 60, false, { 0, 1, 200, 255 }, 1, 60 },
        { 1, 120, -50, false, { 0, 120, 200, 255 }, 120, 0 },
        { 1, 120, 200, false, { 0, 120, 200, 255 }, 120, 127 },
        { 1, 120, 201, true, { 0, 200, 255 }, 200, 90 }, // the following point is selected
        { 1, 120, -51, true, { 0, 200, 255 }, 200, 90 },
        { 0, 40, 300, false, { 0, 100, 200, 255 }, 0, 127 }, // end points keep their x
        { 3, 10, -300, false, { 0, 100, 200, 255 }, 255, 0 },
    };

    for (const auto& c : cases)
    {
        auto set = setOf ({ { 0, 0 }, { 100, 50 }, { 200, 90 }, { 255, 127 } }, c.index);
        EXPECT_EQ (set.moveSelectedPoint (c.x, c.y), c.removed) << c.x << "," << c.y;
        EXPECT_EQ (xsOf (set), c.xs) << c.x << "," << c.y;
        EXPECT_EQ (set.points[set.selectedIndex].x, c.selectedX);
        EXPECT_EQ (set.points[set.selectedIndex].y, c.selectedY);
    }
}

TEST (CurvePointSet, InitGivesAnEmptySetItsEndsAndRepairsTheSelection)
{
    // An empty set gets ends at x 0 and 255, the last with y 127, and the invalid selection 5
    // falls back to 0.
    CurvePointSet empty;
    empty.selectedIndex = 5;
    empty.initCurvePoints();
    EXPECT_EQ (xsOf (empty), (std::vector<int> { 0, 255 }));
    EXPECT_EQ (empty.points[1].y, 127);
    EXPECT_EQ (empty.selectedIndex, 0);

    // Index 3 is past the last of three points, so it is reset to 0 while the points themselves
    // stay as they are.
    auto set = setOf ({ { 0, 0 }, { 128, 64 }, { 255, 127 } }, 3);
    set.initCurvePoints();
    EXPECT_EQ (set.selectedIndex, 0);
    EXPECT_EQ (set.points.size(), 3);
}

//==============================================================================
namespace
{
// The set is declared before the editor that points to it, so it outlives the editor. Edits made
// through the editor show up directly in the set.
struct Editor : ::testing::Test
{
    Editor()
    {
        editor.setSize (510, 220);
        set = setOf ({ { 0, 0 }, { 100, 50 }, { 255, 127 } });
        editor.setCurve (&set);
    }

    void press (int x, int y)
    {
        editor.mouseDown (mouseEventFor (editor, { (float) x, (float) y }));
    }

    void drag (int x, int y)
    {
        editor.mouseDrag (mouseEventFor (editor, { (float) x, (float) y }));
    }

    // The pos slider's drag limits reflect the room between the selected point's neighbours, so
    // they are checked alongside both slider values.
    void expectKnobs (int x, int y, double lower, double upper)
    {
        EXPECT_EQ (editor.getPosSlider().getValue(), x);
        EXPECT_EQ (editor.getVelSlider().getValue(), y);
        EXPECT_EQ (editor.getPosSlider().getLowerDragLimit(), lower);
        EXPECT_EQ (editor.getPosSlider().getUpperDragLimit(), upper);
    }

    CurvePointSet set;
    CurveEdit editor;
};
} // namespace

TEST_F (Editor, SelectionGivesThePositionKnobTheRoomBetweenNeighbours)
{
    // At the start the end point (0, 0) is selected, and its pos limits are pinned to 0.
    expectKnobs (0, 0, 0, 0);

    // x 100 matches the existing point (100, 50). Its neighbours at 0 and 255 give limits of 1 to
    // 254.
    editor.addCurvePoint (100, 0);
    expectKnobs (100, 50, 1, 254);

    editor.addCurvePoint (255, 0);
    expectKnobs (255, 127, 255, 255);
}

TEST_F (Editor, TheGraphMapsTheCornersAndIgnoresTheKnobStrip)
{
    // The graph runs from x 10 to 448 and from y 210 (curve 0) up to y 10 (curve 127). That is 438
    // pixels for 255 steps across and 200 pixels for 127 steps, with screen y inverted.
    EXPECT_EQ (editor.screenToCurve (10, 10), std::make_pair (0, 0));
    EXPECT_EQ (editor.screenToCurve (448, 210), std::make_pair (255, 127));
    EXPECT_EQ (editor.curveToScreen (0, 0), juce::Point<int> (10, 210));
    EXPECT_EQ (editor.curveToScreen (255, 127), juce::Point<int> (448, 10));

    // x 455 lies right of the graph, in the knob strip, so the press must not insert a point.
    press (455, 100);
    EXPECT_EQ (set.points.size(), 3);

    press (10, 10);
    EXPECT_EQ (set.selectedIndex, 0);
    EXPECT_EQ (set.points.size(), 3);

    press (448, 210);
    EXPECT_EQ (set.selectedIndex, 2);
}

TEST_F (Editor, PressInsertsDragMovesAndAFarDragRemovesForTheRestOfTheDrag)
{
    // Curve x 180 falls between 100 and 255, so the press inserts a point at index 2 with limits
    // 101 to 254. Its y depends on screen rounding, so it is read back from the set.
    const auto at = editor.curveToScreen (180, 100);
    press (at.x, at.y);
    ASSERT_EQ (set.points.size(), 4);
    expectKnobs (180, set.points[2].y, 101, 254);

    const auto to = editor.curveToScreen (200, 60);
    drag (to.x, to.y);
    EXPECT_EQ (set.points[2].x, 200);
    EXPECT_EQ (editor.getPosSlider().getValue(), 200.0);

    // A drag to y 400, far below the graph, goes past the removal limit and deletes the point.
    drag (to.x, 400); // far below the graph
    EXPECT_EQ (xsOf (set), (std::vector<int> { 0, 100, 255 }));

    // Once the point is removed, the rest of the drag moves nothing, even after it comes back into
    // range.
    drag (to.x, to.y); // the drag has ended for the removed point
    EXPECT_EQ (xsOf (set), (std::vector<int> { 0, 100, 255 }));
}

TEST_F (Editor, KnobsMoveTheSelectedPointAndNeverRemoveIt)
{
    editor.addCurvePoint (100, 0);
    // Synchronous notifications write the slider values straight into the selected point.
    editor.getVelSlider().setValue (127.0, juce::sendNotificationSync);
    editor.getPosSlider().setValue (140.0, juce::sendNotificationSync);
    EXPECT_EQ (set.points[1].x, 140);
    EXPECT_EQ (set.points[1].y, 127);
}

TEST_F (Editor, ADisabledEditorIgnoresTheMouseButNotThePage)
{
    // The disabled editor ignores the mouse, but addCurvePoint still inserts a point and updates
    // the knobs.
    editor.setEnabled (false);
    const auto at = editor.curveToScreen (180, 100);
    press (at.x, at.y);
    EXPECT_EQ (set.points.size(), 3);

    editor.addCurvePoint (180, 100);
    EXPECT_EQ (set.points.size(), 4);
    expectKnobs (180, 100, 101, 254);
}

//==============================================================================
TEST (CurveRendering, FollowsTheWorkedExamples)
{
    CurveEdit editor;

    // The staircase has a point every 8 x with y equal to x / 2, plus (255, 127).
    CurvePointSet staircase;
    for (int x = 0; x <= 248; x += 8)
        staircase.points.add ({ x, x / 2 });
    staircase.points.add ({ 255, 127 });
    editor.setCurve (&staircase);

    Table table {};
    editor.renderCurveTable (table.data());

    // Each entry before 255 is expected to equal (i / 8) * 4, capped at 124. Entries 248 to 254
    // therefore hold 124, and only entry 255 reaches 127.
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ (table[(size_t) i], juce::jmin (124, (i / 8) * 4)) << i;
    EXPECT_EQ (table[255], 127);

    // The table is filled with 99 first, so every entry must be overwritten. Entry 1 is expected
    // to be 2, and entries 2 to 254 stay at 4.
    auto steep = setOf ({ { 0, 0 }, { 2, 4 }, { 255, 127 } });
    editor.setCurve (&steep);
    table.fill (99);
    editor.renderCurveTable (table.data());
    EXPECT_EQ (table[0], 0);
    EXPECT_EQ (table[1], 2);
    for (int i = 2; i < 255; ++i)
        ASSERT_EQ (table[(size_t) i], 4) << i;
    EXPECT_EQ (table[255], 127);
}

TEST (CurveRendering, PartialSetsAndEmptySetsLeaveTheRestOfTheTable)
{
    CurveEdit editor;
    Table table;
    table.fill (7);

    // The points are cleared after setCurve, so the render sees a set with no points and must
    // leave the sevens alone.
    CurvePointSet empty;
    editor.setCurve (&empty);
    empty.points.clear();
    editor.renderCurveTable (table.data());
    EXPECT_EQ (table[100], 7);

    // Climbing from entry 0 up to the first point; nothing after the last.
    auto partial = setOf ({ { 4, 27 }, { 6, 31 } });
    editor.setCurve (&partial);
    editor.renderCurveTable (table.data());
    // Entries 0 to 4 climb from the existing 7 to 27 in steps of 5, entries 4 to 6 climb by 2, and
    // entry 7 keeps its 7.
    EXPECT_EQ (std::vector<int> (table.begin(), table.begin() + 8), (std::vector<int> { 7, 12, 17, 22, 27, 29, 31, 7 }));
}

TEST (CurveSmoothing, FollowsTheWorkedExamples)
{
    Table straight;
    for (int i = 0; i < 256; ++i)
        straight[(size_t) i] = (juce::uint8) (i / 2);
    auto smoothed = straight;
    // A straight line of i / 2 must come back unchanged.
    CurveEdit::smoothCurveTable (smoothed.data());
    EXPECT_EQ (smoothed, straight);

    // An all-zero table is expected to alternate 1 and 0 from entry 2 onward, with entries 0 and 1
    // left at 0.
    Table zeros {};
    CurveEdit::smoothCurveTable (zeros.data());
    EXPECT_EQ (zeros[0], 0);
    EXPECT_EQ (zeros[1], 0);
    for (int i = 2; i < 255; ++i)
        ASSERT_EQ (zeros[(size_t) i], i % 2 == 0 ? 1 : 0) << i;
    EXPECT_EQ (zeros[255], 1) << "the last entry rounds a negative fit up";

    // Zeros with 127 only at the end are expected to follow the same alternation up to entry 251.
    // The last four entries are expected to be 4, 32, 46 and 60.
    Table defaultCurve {};
    defaultCurve[255] = 127;
    CurveEdit::smoothCurveTable (defaultCurve.data());
    for (int i = 2; i < 252; ++i)
        ASSERT_EQ (defaultCurve[(size_t) i], i % 2 == 0 ? 1 : 0) << i;
    EXPECT_EQ (std::vector<int> (defaultCurve.begin() + 252, defaultCurve.end()), (std::vector<int> { 4, 32, 46, 60 }));
}

TEST (CurveSmoothing, LimitsEachInnerStepToThreeAndStaysInRange)
{
    // This cliff jumps from 0 to 127 at entry 128. After smoothing, each entry's distance from the
    // line i / 2 may change by at most 3 between neighbours from 4 to 252, and no entry may exceed
    // 127.
    Table cliff;
    for (int i = 0; i < 256; ++i)
        cliff[(size_t) i] = i < 128 ? 0 : 127;

    CurveEdit::smoothCurveTable (cliff.data());

    for (int i = 4; i <= 252; ++i)
    {
        const auto deviation = (int) cliff[(size_t) i] - i / 2;
        const auto previous = (int) cliff[(size_t) i - 1] - (i - 1) / 2;
        ASSERT_LE (std::abs (deviation - previous), 3) << i;
    }

    for (auto value : cliff)
        ASSERT_LE (value, 127);
}
