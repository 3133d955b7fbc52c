// The patch store seen from the main component: selecting a patch, the names, the
// save prompt and the patch selector's category filter.

#include "app/MainContentComponent.h"

#include "device/PatchParameters.h"
#include "device/SysexMessage.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/ModulationRouter.h"
#include "pages/sound/tabArgOsc.h"
#include "resources/FactoryPatches.h"
#include "widgets/sliderComboBox.h"

namespace
{
/** Combo boxes whose own handlers re-send their value, and only when the item
    really changes: the waveforms, LFO shapes, filter type and arpeggiator bank. */
bool selfSendingCombo (int i)
{
    // clang-format off
    switch (i)
    {
        // The caller passes the combo's parameter index. Indices 52 to 99 form sixteen triples,
        // and only the first two of each count as self-sending. For example, 55 counts because
        // (55-52)%3 is 0, while 57 does not because its remainder is 2.
        case 26: case 29: case 32: case 37: case 42: case 47: case 105: case 170:
            return true;
        default:
            return i >= 52 && i <= 99 && (i - 52) % 3 != 2;
    }
    // clang-format on
}
} // namespace

void MainContentComponent::refillFromFactory()
{
    // Every factory value is masked to seven bits after the copy, so the patch memory only ever
    // holds 0 to 127. For example, 0x85 becomes 0x05.
    const auto& factory = getFactoryPatchTable();
    patchMemory = PatchMemory (std::vector<int> (factory.begin(), factory.end()));
    for (auto& v : patchMemory)
        v &= 0x7F;
}

void MainContentComponent::selectPatch (int bank, int patch)
{
    // Bit 0x80 of the bank asks for the init patch instead of a stored slot. For example, bank
    // 0x81 with patch 5 gives init, bank 1, patch 5. The masks below then clip the bank to 0 to 15
    // and the patch to 0 to 127.
    const bool init = (bank & 0x80) != 0;
    bank &= 0x0F;
    patch &= 0x7F;

    // A bank outside the memory has nothing to select.
    if (! init && (bank > 3 || ! patchMemory.isComplete()))
        return;

    // The modified state is remembered before loading so that the end of the method can tell
    // whether this selection changed it.
    const bool modifiedBefore = editBufferModified;
    patchSelectorPanel->setModifiedMarkEnabled (false, false);

    // Route links are cleared and the routes refreshed before any values are loaded, so the new
    // routes are drawn from an empty set.
    modPage->clearAllRouteLinks();
    modPage->refreshAllRoutes (sendParamsOnSelect);

    if (init)
    {
        // The 178 init values are copied, then entries 2 and 3 take the requested bank and patch.
        // These are the same indices the select messages below send as parameters 0x02 and 0x03.
        for (int i = 0; i < 178; ++i)
            editBuffer[i] = initPatch[i];
        editBuffer[2] = bank;
        editBuffer[3] = patch;
    }
    else
    {
        if (sendParamsOnSelect)
        {
            // Bank and patch go to the instrument before the edit buffer is refilled and shown.
            sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { 0x00, 0x02, 0x00, bank }));
            sendSysEx (Sysex::valueMessage (SysexSubPatchParam, { 0x00, 0x03, 0x00, patch }));
        }

        const auto* values = patchMemory.slot (bank, patch);
        for (int i = 0; i < numPatchParams; ++i)
            editBuffer[i] = values[i];

        // A rename lives in the edits it was typed into. Whether they were just
        // saved or are dropped now, it ends here, so that no other patch takes
        // it, and its slot is listed under its stored name again.
        if (nameEditPending)
        {
            nameEditPending = false;
            // The dropped rename is undone by putting the slot's stored name back in every list.
            setPatchNameEverywhere (editedNameBank, editedNamePatch, getStoredPatchName (editedNameBank, editedNamePatch));
        }
    }

    showEditBufferOnControls();

    auxPage->refresh (8);
    auxPage->updateArpModeControls();
    globalPage->updateWaveformPicture();

    if (! init)
    {
        currentBank = bank;
        currentPatch = patch;
        if (sendParamsOnSelect)
        {
            // This returns before the modified mark is re-enabled, so the mark stays switched off
            // when this call ends.
            postCustomMessage (this, MsgClearModified);
            return;
        }
    }

    // The second flag is true only when loading flipped the modified state. For example, false
    // before and true after gives true.
    patchSelectorPanel->setModifiedMarkEnabled (true, editBufferModified != modifiedBefore);
}

void MainContentComponent::showEditBufferOnControls()
{
    const bool send = sendParamsOnSelect;
    // Sending is decided once for the whole pass; every post below goes through this lambda.
    auto post = [this, send] (int param, int value) {
        if (send)
            postCustomMessage (this, MsgSetPatchParam, param, value, 0);
    };

    for (int i = 0; i < numPatchParams; ++i)
    {
        const int x = editBuffer[i];
        // Controls show the stored value minus the parameter's offset. For example, with an offset
        // of 64, a stored 64 shows as 0.
        const int o = getParameterDescriptor (i).valueOffset;

        // The external input's level and source follow the patch but are never
        // re-sent on a selection.
        if (i == 103 || i == 104)
        {
            // Only the controls change here. Nothing is posted, so a selection never re-sends
            // these two.
            if (auto* slider = paramControl[(size_t) i])
                slider->setValue (x - o, juce::dontSendNotification);
            if (auto* combo = paramCombo[(size_t) i])
                combo->setSelectedId (x + 1, juce::dontSendNotification);
            continue;
        }

        if (i == 36)
        {
            // Parameter 36 is a set of flags shared by two pages, and it is posted as its own
            // message, not as a patch parameter.
            oscPage->setRateSyncFlags (x);
            auxPage->setFx3TempoSyncFromFlags (x);
            if (send)
                postCustomMessage (this, MsgRateSyncFlags, x, 0);
            continue;
        }

        if (auto* slider = paramControl[(size_t) i])
        {
            if (i == 106)
            {
                // Parameters 106 and 107 join into one 14-bit value. For example, 3 and 20 with an
                // offset of 0 give 3*128+20 = 404.
                const int v = x * 128 + editBuffer[107] - o;
                slider->setValue (v, juce::dontSendNotification);
                post (i, v);
            }
            else if (i == 163)
            {
                // The aux page sets this value itself; the slider is not set directly.
                auxPage->setFx3SpeedValue (x);
                post (i, x - o);
            }
            else
            {
                slider->setValue (x - o, juce::dontSendNotification);
                post (i, x - o);
            }
        }

        if (auto* combo = paramCombo[(size_t) i])
        {
            if (selfSendingCombo (i))
            {
                // The combo's own handler does the sending, so nothing is posted here, which
                // avoids a second copy. Item IDs are the value plus one because JUCE reserves ID
                // 0.
                combo->setSelectedId (x + 1, send ? juce::sendNotificationSync : juce::dontSendNotification);
                if (i >= 52 && i <= 99)
                {
                    // Each triple is one route. For example, 58 is route 2's source ((58-52)%3 is
                    // 0) and 59 is route 2's destination.
                    const int route = (i - 52) / 3;
                    if ((i - 52) % 3 == 0)
                        modPage->setRouteSource (route, x + 1);
                    else
                        modPage->setRouteDestination (route, x + 1);
                }
            }
            else
            {
                // For parameter 172, values of 2 or more show as the first item, but the raw value
                // is still posted.
                combo->setSelectedId (i == 172 && x >= 2 ? 1 : x + 1, juce::dontSendNotification);
                post (i, x);
            }
        }

        if (auto* rate = paramRateControl[(size_t) i])
        {
            rate->setRateValue (x, false);
            post (i, x);
        }

        const auto& toggles = paramExtraControls[(size_t) i];
        if (! toggles.isEmpty())
        {
            if (i == 24 || i == 175)
            {
                // Each of the low seven bits drives one toggle. For example, x = 5 turns on
                // toggles 0 and 2.
                for (int j = 0; j < juce::jmin (7, toggles.size()); ++j)
                    if (auto* t = toggles[j])
                        t->setToggleState ((x & (1 << j)) != 0, juce::dontSendNotification);
                post (i, x);
            }
            else if (i == 113)
            {
                if (auto* t = toggles[0])
                    t->setToggleState (x != 0, juce::dontSendNotification);
                oscPage->updatePolyMonoState();
                post (i, x);
            }
            else if (i == 176)
            {
                if (auto* t = toggles[0])
                    t->setToggleState (x != 0, juce::dontSendNotification);
                // The instrument is sent 127 or 0 rather than the stored value.
                post (i, x != 0 ? 127 : 0);
            }
            else
            {
                if (auto* t = toggles[0])
                    t->setToggleState (x != 0, juce::dontSendNotification);
                post (i, x);
            }
        }
    }
}

juce::String MainContentComponent::getStoredPatchName (int bank, int patch) const
{
    juce::String name;
    // A slot outside 4 banks by 128 patches, or memory that is not fully loaded, yields an empty
    // name.
    if (! patchMemory.isComplete() || ! juce::isPositiveAndBelow (bank, 4) || ! juce::isPositiveAndBelow (patch, 128))
        return name;

    // The name follows the 178 patch values, holds up to 10 characters and ends at the first zero.
    const auto* nameValues = patchMemory.slot (bank, patch) + 178;
    for (size_t i = 0; i < 10; ++i)
    {
        const auto ch = (juce::juce_wchar) (nameValues[i] & 0xFF);
        if (ch == 0)
            break;
        name += juce::String::charToString (ch);
    }
    return name;
}

void MainContentComponent::setPatchNameEverywhere (int bank, int patch, const juce::String& name)
{
    // The three name lists are kept in step by always setting them together.
    patchSelectorPanel->setPatchName (bank, patch, name);
    categoryManager->setPatchName (bank, patch, name);
    transferDialog->setPatchName (bank, patch, name);
}

void MainContentComponent::refreshPatchNames()
{
    // Names are only read back once every slot is loaded.
    if (! patchMemory.isComplete())
        return;

    for (int b = 0; b < numBanks; ++b)
        for (int p = 0; p < patchesPerBank; ++p)
            setPatchNameEverywhere (b, p, getStoredPatchName (b, p));
}

void MainContentComponent::openSavePatchDialog()
{
    setMainControlsEnabled (false);
    // A pending rename is offered in preference to the name shown in the selector.
    const auto name = nameEditPending ? editedName : patchSelectorPanel->getPatchName (currentBank, currentPatch);
    transferDialog->setMode (TransferModeSavePatch);
    transferDialog->setPatchNameAndSelect (currentBank, currentPatch, name);
    transferDialog->setVisible (true);
}

void MainContentComponent::copyCategoryToFilter()
{
    const int categories = categoryManager->getCategoryCount();
    const int a = patchSelectorPanel->getFilterIndex();
    // This does nothing unless the filter index names an existing category and the combo already
    // holds items.
    if (categories <= 0 || a < 0 || a >= categories || patchSelectorPanel->filterCombo.getNumItems() == 0)
        return;

    patchSelectorPanel->setFilterList (a, categoryManager->getCategoryRefs (a));
}

void MainContentComponent::refreshCategoryFilter()
{
    // The index is read before the items are cleared, and it is used below to restore the choice.
    // Combo IDs start at 1.
    const int a = patchSelectorPanel->getFilterIndex();
    patchSelectorPanel->clearFilterItems();

    const int categories = categoryManager->getCategoryCount();
    for (int i = 0; i < categories; ++i)
        patchSelectorPanel->addFilterItem (categoryManager->getCategoryName (i), i + 1);

    if (categories == 0)
        return;

    // The earlier category is kept if it still exists, else category 0 is chosen. For example,
    // index 5 with 3 categories falls back to 0.
    patchSelectorPanel->setFilterCategory (a >= 0 && a < categories ? a : 0);
    copyCategoryToFilter();

    // The filtered list is only rebuilt when the filter is on, and the current patch is selected
    // without notifying.
    if (patchSelectorPanel->isFilterEnabled())
    {
        patchSelectorPanel->fillFilterList();
        patchSelectorPanel->selectCurrentInFilterList (juce::dontSendNotification);
    }
}
