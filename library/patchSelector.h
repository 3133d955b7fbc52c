#pragma once

#include "app/CustomMessage.h"
#include "app/MessageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The bank and patch selector panel: selection, renaming, the modified mark and
    the category filter. */
class patchSelector : public juce::Component
{
public:
    explicit patchSelector (juce::MessageListener* target) : messageTarget (target)
    {
        for (auto& ref : filterList)
            ref = -1;
        setSize (172, 265);
    }

    int getSelectedBank() const { return currentBank; }
    int getSelectedPatch() const { return currentPatch; }

    juce::String getPatchName (int bank, int patch) const
    {
        return isSlot (bank, patch) ? names[bank][patch] : juce::String();
    }

    /** The name text being edited (the rename that MsgRenamePatch takes). */
    juce::String getCurrentName() const { return editedNameText; }
    void setEditedName (const juce::String& text) { editedNameText = text; }

    void setModified (int bank, int patch, bool modified)
    {
        modifiedBank = bank;
        modifiedPatch = patch;
        if (modified == modifiedFlag)
            return;
        modifiedFlag = modified;
        if (markEnabled)
            postCustomMessage (messageTarget, MsgSendModifiedMark, 226, modified ? 1 : 0);
    }

    void setModifiedMarkEnabled (bool enabled, bool post)
    {
        markEnabled = enabled;
        if (post)
            postCustomMessage (messageTarget, MsgSendModifiedMark, 226, isMarkShown() ? 1 : 0);
    }

    void clearModifiedState()
    {
        modifiedFlag = false;
        modifiedBank = modifiedPatch = 255;
        editedNameText.clear();
    }

    bool isModified() const { return modifiedFlag; }
    bool isMarkEnabled() const { return markEnabled; }
    bool isMarkShown() const { return markEnabled && modifiedFlag && modifiedBank == currentBank && modifiedPatch == currentPatch; }

    void setPatchName (int bank, int patch, const juce::String& name)
    {
        if (isSlot (bank, patch))
            names[bank][patch] = name;
    }

    void setCurrentPatch (int bank, int patch)
    {
        if (isSlot (bank, patch))
        {
            currentBank = bank;
            currentPatch = patch;
        }
    }

    void setControlsEnabled (bool enabled) { controlsEnabled = enabled; }
    bool areControlsEnabled() const { return controlsEnabled; }

    void applyFilterMode() {}
    void setFilterEnabled (bool enabled)
    {
        if (filterToggle.getToggleState() != enabled)
        {
            filterToggle.setToggleState (enabled, juce::dontSendNotification);
            applyFilterMode();
        }
    }
    bool isFilterEnabled() const { return filterToggle.getToggleState(); }

    void setFilterCategory (int n)
    {
        if (juce::isPositiveAndBelow (n, filterCombo.getNumItems()) && filterCombo.getSelectedItemIndex() != n)
            filterCombo.setSelectedItemIndex (n, juce::dontSendNotification);
    }
    int getFilterIndex() const { return filterCombo.getSelectedItemIndex(); }

    void fillBankList (int) {}
    void fillFilterList() {}
    void selectCurrentInFilterList (juce::NotificationType) {}
    void refreshPatchLabels() {}
    void updatePrevNextButtons() {}

    juce::ToggleButton filterToggle;
    juce::ComboBox filterCombo;
    int filterList[64];

private:
    static bool isSlot (int bank, int patch) { return juce::isPositiveAndBelow (bank, 4) && juce::isPositiveAndBelow (patch, 128); }

    juce::MessageListener* messageTarget;
    int currentBank = 0, currentPatch = 0;
    int modifiedBank = 255, modifiedPatch = 255;
    bool modifiedFlag = false;
    bool markEnabled = true;
    bool controlsEnabled = true;
    juce::String editedNameText;
    juce::String names[4][128];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (patchSelector)
};
