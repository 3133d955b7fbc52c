#pragma once

#include <juce_core/juce_core.h>

/** The five factory user touch curves (0 Soft, 1 Normal, 2 Hard 1, 3 Hard 2,
    4 After Touch). Block m holds curve m from input position 255 down to 0, the
    order of a touch-curve dump, so byte i is the velocity for position 255 - i.
    Every curve is non-decreasing and ends at 127. */
extern const juce::uint8 FactoryTouchCurves[5][256];
