/*
 * Helpers for the OSC page tests: three fixed sets of parameter numbers, each built once on first
 * use and handed out by reference, and a pixel test for images.
 */
#pragma once

#include "pages/sound/tabArgOsc.h"
#include "support/MessagePump.h"
#include "support/Picture.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace nelvor::test
{
/** The parameters that the OSC page edits, by kind of control, as the main
    component's control tables list them. */
inline const std::set<int>& oscSliderParams()
{
    static const std::set<int> params = [] {
        std::set<int> s { 1, 25, 27, 28, 30, 31, 33, 34, 35, 39, 40, 41, 44, 45, 46, 49, 50, 51,
                          100, 101, 102, 103, 106, 108, 109, 110, 111, 112, 115, 116 };
        // The loop adds 4 through 23, so the slider set holds those twenty numbers as well as the
        // ones listed.
        for (int i = 4; i <= 23; ++i)
            s.insert (i);
        return s;
    }();
    return params;
}

inline const std::set<int>& oscComboParams()
{
    static const std::set<int> params { 0, 26, 29, 32, 37, 42, 47, 104, 105 };
    return params;
}

inline const std::set<int>& oscRateParams()
{
    static const std::set<int> params { 38, 43, 48 };
    return params;
}

// An invalid image gives false, not true. Otherwise each pixel's alpha must be zero, and the scan
// stops at the first pixel that is not.
inline bool fullyTransparent (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace nelvor::test
