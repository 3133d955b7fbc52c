/*
 * Keeps a touch curve's points ordered by x, with the selection held as an index into them. Apart
 * from initCurvePoints filling an empty set, only selectOrInsertPoint and moveSelectedPoint change
 * the points. getSelectedPointXRange gives the same x span that moveSelectedPoint enforces on an
 * inner point.
 */
#include "widgets/CurvePointSet.h"

void CurvePointSet::initCurvePoints()
{
    if (points.isEmpty())
    {
        points.add ({ 0, 0 });
        points.add ({ 255, 127 });
        selectedIndex = 0;
    }

    if (selectedIndex < 0 || selectedIndex >= points.size())
        selectedIndex = 0;
}

std::pair<int, int> CurvePointSet::getSelectedPointXRange() const
{
    const auto last = points.size() - 1;

    if (selectedIndex < 0 || selectedIndex > last)
        return { 0, 0 };

    if (selectedIndex == 0)
        return { 0, 0 };

    if (selectedIndex == last)
        return { points.getReference (last).x, points.getReference (last).x };

    // Neighbours at x 40 and 60 give 41..59.
    return { points.getReference (selectedIndex - 1).x + 1, points.getReference (selectedIndex + 1).x - 1 };
}

bool CurvePointSet::selectOrInsertPoint (int x, int y)
{
    int k = 0;

    // k becomes the first point at or right of x.
    while (k < points.size() && points.getReference (k).x < x)
        ++k;

    // Nothing lies right of the last point, and nothing may go left of the first.
    if (k == points.size())
        return false;

    const auto previousX = k > 0 ? points.getReference (k - 1).x : 0;

    // With points at 0, 100 and 255, x 97 selects 100, x 103 selects 100 through the left-hand
    // test, and x 110 is inserted before 255.
    if (points.getReference (k).x - x <= 4)
    {
        selectedIndex = k;
        return false;
    }

    if (k > 0 && previousX < x && x - previousX < 5)
    {
        selectedIndex = k - 1;
        return false;
    }

    if (k == 0)
        return false;

    // The inserted y is stored as given, without clamping.
    points.insert (k, { x, y });
    selectedIndex = k;
    return true;
}

bool CurvePointSet::moveSelectedPoint (int x, int y)
{
    const auto last = points.size() - 1;

    if (selectedIndex < 0 || selectedIndex > last)
        return false;

    auto& point = points.getReference (selectedIndex);

    if (selectedIndex == 0 || selectedIndex == last)
    {
        point.y = juce::jlimit (0, 127, y);
        return false;
    }

    const auto previousX = points.getReference (selectedIndex - 1).x;
    const auto nextX = points.getReference (selectedIndex + 1).x;

    // Neighbours at 40 and 60 turn x 70 into 59; the removal test below looks only at y.
    if (x <= previousX)
        x = previousX + 1;

    if (x >= nextX)
        x = nextX - 1;

    if (y < -50 || y > 200)
    {
        // The selection stays at this index and so passes to the following point.
        points.remove (selectedIndex);
        return true;
    }

    point.x = x;
    point.y = juce::jlimit (0, 127, y);
    return false;
}
