#pragma once

#include <juce_core/juce_core.h>

namespace nelvor::test
{
/** The test program's own folder for the files its tests write: made fresh under
    the system's temporary folder on first use and removed, with everything in it,
    when the program ends. Two test programs running at once, or two runs of the
    same one, never meet in it, as they would under fixed names in the shared
    temporary folder. */
juce::File scratchFolder();
} // namespace nelvor::test
