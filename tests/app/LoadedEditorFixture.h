#pragma once

#include "support/MainComponentFixture.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "support/InstrumentModel.h"

namespace nelvor::test
{
/** A main component connected to a simulated instrument whose memory it holds, as
    after a complete load, with bank A patch 1 selected and the log empty. */
class LoadedEditorFixture : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        model.attachTo (instrument);
        build();
        connect();
        main->stopTimer (TimerLoadAllStart);

        for (size_t i = 0; i < main->patchMemory.size(); ++i)
            main->patchMemory[i] = model.memory.patches[i] & 0x7F;
        main->refreshPatchNames();
        main->patchSelectorPanel->setControlsEnabled (true);
        main->selectPatch (0, 0);
        exchange();
        instrument.clearSent();
        model.clearRequestLog();
        main->midiLog->clearLog();
    }

    void freshInstrument() override { model = InstrumentModel(); }

    saveLoadFileDialog& dialog() { return *main->transferDialog; }
    patchSelector& selector() { return *main->patchSelectorPanel; }

    void click (juce::Button& button)
    {
        button.triggerClick();
        drainMessages();
    }

    /** The category manager opened and an entry added to a category, not yet
        saved: the manager stays open. */
    void editCategory (int category, int entry)
    {
        auto& manager = *main->categoryManager;
        if (! manager.isVisible())
            post (MsgToggleCategoryManager);
        manager.selectCategory (category);
        manager.categoryData.appendItem (entry);
        post (MsgRefreshCategoryLists);
    }

    /** An entry added to a category, then "Exit", which saves it. */
    void changeCategory (int category, int entry)
    {
        editCategory (category, entry);
        auto& manager = *main->categoryManager;
        manager.buttonClicked (&manager.exitButton);
        drainMessages();
    }

    InstrumentModel model;
};
} // namespace nelvor::test
