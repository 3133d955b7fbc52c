#pragma once

#include "pages/sound/MacroSetup.h"
#include "pages/sound/tabMacro.h"
#include "support/MessagePump.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace nelvor::test
{
/** A macro-setting message as the page posts it. */
inline Posted macroParam (int setting, int value) { return { MsgSetMacroParam, setting, value, 0 }; }

/** All 64 macro settings as the page reads them. */
inline std::array<int, 64> readAll (const tabMacro& page)
{
    std::array<int, 64> values {};
    for (int n = 0; n < 64; ++n)
        values[(size_t) n] = page.getMacroSetting (n);
    return values;
}

/** The settings of a page that nobody has touched. */
inline std::array<int, 64> freshSettings()
{
    std::array<int, 64> values {};
    for (int k = 0; k < 12; ++k)
        values[(size_t) (18 + 4 * k)] = 127;
    return values;
}
} // namespace nelvor::test
