#pragma once

#include "pages/sound/ModulationRouter.h"
#include "pages/sound/RouterNode.h"
#include "support/MessagePump.h"
#include "widgets/CustomComboBox.h"
#include "widgets/SliderConvertText.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace nelvor::test
{
/** A posted message as (type, a, b, c), which the test framework prints readably. */
using ModMessage = std::tuple<int, int, int, int>;

inline ModMessage routeParam (int parameter, int value) { return { MsgSetPatchParam, parameter, value, 0 }; }

/** The item ids a route's destination list offers now, in list order. */
inline std::vector<int> destinationIds (const RouterNode& route)
{
    std::vector<int> ids;
    auto& combo = *route.destinationCombo;
    for (int i = 0; i < combo.getNumItems(); ++i)
        ids.push_back (combo.getItemId (i));
    return ids;
}

/** The link items (ids 65..80) among them. */
inline std::vector<int> linkIds (const RouterNode& route)
{
    std::vector<int> links;
    for (int id : destinationIds (route))
        if (id >= 65)
            links.push_back (id);
    return links;
}

/** The link items a route offers when only the given routes are excluded. */
inline std::vector<int> linkIdsExcept (std::initializer_list<int> excludedRoutes)
{
    std::vector<int> links;
    for (int j = 0; j < 16; ++j)
        if (std::find (excludedRoutes.begin(), excludedRoutes.end(), j) == excludedRoutes.end())
            links.push_back (65 + j);
    return links;
}

/** The numbers of the marks a route shows. */
inline std::vector<int> shownMarks (const RouterNode& route)
{
    std::vector<int> marks;
    for (int j = 0; j < 16; ++j)
        if (route.markLabels[(size_t) j]->isVisible())
            marks.push_back (route.markLabels[(size_t) j]->getText().getIntValue());
    return marks;
}
} // namespace nelvor::test
