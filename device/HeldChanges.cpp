/*
 * Held patches are kept as one bit per slot, numbered bank * 128 + patch over four banks of 128.
 * Held settings are one bit per block, with a separate bit for each touch curve. A bank, patch,
 * block or curve out of range is ignored when holding or releasing, and reads as not held.
 */
#include "device/HeldChanges.h"

namespace
{
bool isSlot (int bank, int patch)
{
    return bank >= 0 && bank < 4 && patch >= 0 && patch < 128;
}
} // namespace

void HeldChanges::holdPatch (int bank, int patch)
{
    // Bank 2, patch 5 is bit 261; an out-of-range patch such as 130 is dropped rather than landing
    // in the next bank.
    if (isSlot (bank, patch))
        patches.set ((size_t) (bank * 128 + patch));
}

void HeldChanges::releasePatch (int bank, int patch)
{
    if (isSlot (bank, patch))
        patches.reset ((size_t) (bank * 128 + patch));
}

bool HeldChanges::isPatchHeld (int bank, int patch) const
{
    return isSlot (bank, patch) && patches.test ((size_t) (bank * 128 + patch));
}

int HeldChanges::nextHeldPatch (int slot) const
{
    // A negative start searches from slot 0.
    for (int s = slot < 0 ? 0 : slot; s < numPatches; ++s)
        if (patches.test ((size_t) s))
            return s;
    return -1;
}

void HeldChanges::setSettings (int settings, int item, bool held)
{
    // Touch curves are held item by item; every other block is one bit and `item` is not read.
    if (settings == touchCurve)
    {
        if (item >= 0 && item < numTouchCurves)
            touchCurves.set ((size_t) item, held);
    }
    else if (settings >= 0 && settings < numSettings)
    {
        settingsBlocks.set ((size_t) settings, held);
    }
}

bool HeldChanges::isSettingsHeld (int settings, int item) const
{
    if (settings == touchCurve)
        return item >= 0 && item < numTouchCurves && touchCurves.test ((size_t) item);
    return settings >= 0 && settings < numSettings && settingsBlocks.test ((size_t) settings);
}

void HeldChanges::releasePatches()
{
    patches.reset();
    // Releasing the patches also releases the init patch.
    initPatch = false;
}

void HeldChanges::releaseAllSettings()
{
    settingsBlocks.reset();
    touchCurves.reset();
}
