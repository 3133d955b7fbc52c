#pragma once

#include <array>
#include <cstddef>

/** The value lists of a modulation route: its sources, its sound targets and
    the percentages its amount knob shows. */
namespace RouteTables
{
/** Source value v is shown as entry v (the combo item id is v + 1). */
constexpr int numSources = 36;
extern const char* const sourceNames[numSources];

/** Destination values 0..32 are sound targets; 64 + j links to route j's amount. */
constexpr int numSoundTargets = 33;
extern const char* const soundTargetNames[numSoundTargets];

constexpr int firstLinkValue = 64;

/** The amount knob's percentage for each knob value 0..127. The two halves
    have different steps: 64 positions below the centre, 63 above it, so both
    ends reach exactly 100 %. Each entry is rounded half up. */
constexpr int amountDisplaySize = 128;

constexpr std::array<float, amountDisplaySize> makeAmountDisplay()
{
    std::array<float, amountDisplaySize> table {};

    for (int v = 0; v < amountDisplaySize; ++v)
    {
        const int offset = v - 64;

        // floor (offset * 100 / 64 + 0.5) and floor (offset * 100 / 63 + 0.5)
        // in whole numbers; the lower half's numerator may be negative.
        int percent = 0;
        if (offset < 0)
        {
            const int numerator = offset * 100 + 32;
            percent = numerator / 64 - (numerator % 64 != 0 ? 1 : 0);
        }
        else
        {
            percent = (offset * 200 + 63) / 126;
        }

        table[static_cast<std::size_t> (v)] = (float) percent;
    }

    return table;
}

inline constexpr std::array<float, amountDisplaySize> amountDisplay = makeAmountDisplay();
} // namespace RouteTables
