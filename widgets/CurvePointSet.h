#pragma once

#include <juce_core/juce_core.h>

#include <utility>

/** One point of a touch curve: input position x (0..255), output value y (0..127). */
struct CurvePoint
{
    int x = 0;
    int y = 0;
};

/** The editable points of one touch curve, in strictly ascending x with the
    first at x 0 and the last at x 255, and which of them is selected. The
    page fills points and selectedIndex directly before it attaches the set. */
class CurvePointSet
{
public:
    CurvePointSet() = default;

    /** Gives an empty set the two end points and keeps selectedIndex valid. */
    void initCurvePoints();

    /** The x values that the selected point may take (an end point keeps its x). */
    std::pair<int, int> getSelectedPointXRange() const;

    /** Selects the point within 4 to the right of x, else the one less than 5
        to its left, else inserts (x, y) there and selects it. Returns true when
        a point was inserted. */
    bool selectOrInsertPoint (int x, int y);

    /** Moves the selected point, keeping it strictly between its neighbours and
        its y in 0..127; an inner point dragged far off the graph (y below -50 or
        above 200) is removed instead. Returns true when it was removed. */
    bool moveSelectedPoint (int x, int y);

    int selectedIndex = 0;
    juce::Array<CurvePoint> points;

private:
    JUCE_LEAK_DETECTOR (CurvePointSet)
};
