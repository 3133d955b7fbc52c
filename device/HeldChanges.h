#pragma once

#include <bitset>

/** What the user sent to the instrument that the instrument has not stored: the
    patches and settings of a dump that a connection or an update cut, or that gave
    up. The editor still holds their values; they go to the instrument at the next
    load of a connection, before it reads the instrument back, so that the load
    cannot put the instrument's older values over them. A later dump of the same
    thing that is stored releases it.

    The settings are held by block, the touch curves one by one; the categories are
    held beside this, with the category manager's changes. */
class HeldChanges
{
public:
    static constexpr int numPatches = 512;
    static constexpr int numTouchCurves = 5;

    /** The settings blocks in the order of the main component's settings table. */
    enum Settings
    {
        global,
        hardware,
        touchCurve,
        macro,
        midiCc,
        numSettings
    };

    void holdPatch (int bank, int patch);
    void releasePatch (int bank, int patch);
    bool isPatchHeld (int bank, int patch) const;
    int getHeldPatchCount() const { return (int) patches.count(); }
    /** The first held slot (bank * 128 + patch) from `slot` on, or -1. */
    int nextHeldPatch (int slot) const;

    void holdInitPatch (bool held) { initPatch = held; }
    bool isInitPatchHeld() const { return initPatch; }

    /** `item` is the touch curve for touchCurve, and not read for the others. */
    void holdSettings (int settings, int item) { setSettings (settings, item, true); }
    void releaseSettings (int settings, int item) { setSettings (settings, item, false); }
    bool isSettingsHeld (int settings, int item) const;
    /** Any settings block (any touch curve) held. */
    bool anySettingsHeld() const { return settingsBlocks.any() || touchCurves.any(); }

    bool anyPatchHeld() const { return patches.any() || initPatch; }
    bool any() const { return anyPatchHeld() || anySettingsHeld(); }

    void releasePatches();
    void releaseAllSettings();

private:
    void setSettings (int settings, int item, bool held);

    std::bitset<numPatches> patches;
    bool initPatch = false;
    std::bitset<numSettings> settingsBlocks;
    std::bitset<numTouchCurves> touchCurves;
};
