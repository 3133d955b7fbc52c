// The user's transfers beside the instrument's faults: each input is a schedule
// (TransfersSchedule.h) played on the editor and the simulated instrument, and
// checked as it plays (TransfersCheck.h, which lists the rules).

#include "TransfersSchedule.h"

#include "app/TimerIds.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"

#include <algorithm>
#include <array>

using namespace nelvor::fuzz;
using namespace nelvor::fuzz::transfers;

namespace
{
struct Target
{
    FuzzEditor fuzz;
    InstrumentModel pristine;
    InstrumentModel model;
    int outputIndex = 0;

    int noiseFloorShown = 0;
    juce::uint8 lastCurveShown = 0;
    bool portsGone = false;

    /** The category manager's built-in categories, which it shows until a load
        has read the instrument's. */
    int builtInCount = 0;
    std::array<juce::String, 32> builtInNames;
    std::array<std::array<int, 64>, 32> builtInRefs {};

    Target()
    {
        fuzz.instrument().holdReplies (true);
        // Device Out on a look-alike port reaches nothing.
        fuzz.instrument().hearOnlyOn ("Nelvor");
        outputIndex = fuzz.editor().deviceOutCombo->getSelectedItemIndex();
        noiseFloorShown = fuzz.editor().expertPage->getExpertSetting (2, 0);
        lastCurveShown = fuzz.editor().expertPage->touchCurves[4][10];

        const auto& manager = *fuzz.editor().categoryManager;
        builtInCount = manager.getCategoryCount();
        for (int c = 0; c < 32; ++c)
        {
            builtInNames[(size_t) c] = manager.categoryNames[c];
            std::copy (manager.categoryRefs[c], manager.categoryRefs[c] + 64, builtInRefs[(size_t) c].begin());
        }
    }

    /** The manager shows its built-in categories again, none of them changed,
        as in an editor that has read none of the instrument's. */
    void putBackBuiltInCategories()
    {
        auto& manager = *fuzz.editor().categoryManager;
        manager.resetCategories();
        for (int c = 0; c < 32; ++c)
        {
            std::copy (builtInRefs[(size_t) c].begin(), builtInRefs[(size_t) c].end(), manager.categoryRefs[c]);
            manager.categoryNames[c] = builtInNames[(size_t) c];
        }
        for (int c = 0; c < builtInCount; ++c)
            manager.categoryBox.addItem (builtInNames[(size_t) c], c + 1);
        manager.categoryBox.setSelectedItemIndex (0, juce::dontSendNotification);
        manager.setCategoryRefs (0, manager.categoryRefs[0], 64);
        manager.takeSnapshot();
        fuzz.editor().refreshCategoryFilter();
    }

    /** Each input starts from the same editor and instrument: what the schedule
        touches beside the editor's plain values (the chosen output, the dialogs
        left open, the shown settings, the manager's categories, the selected
        patch) is put back too, so that a finding runs the same on its own. */
    void reset()
    {
        auto& m = fuzz.editor();
        while (fuzz.instrument().loseNext()) {}
        fuzz.instrument().setSilent (false);
        if (portsGone)
        {
            // The ports the editor held went with the cable: it opens them anew.
            fuzz.instrument().reappear();
            m.closeMidiOutput();
            m.closeMidiInput();
            portsGone = false;
        }
        if (m.deviceOutCombo->getSelectedItemIndex() != outputIndex)
            m.deviceOutCombo->setSelectedItemIndex (outputIndex, juce::sendNotificationSync);
        m.transferDialog->setVisible (false);
        m.updatePanel->setVisible (false);
        if (m.categoryManager->isVisible())
            m.categoryManager->setVisible (false);
        putBackBuiltInCategories();
        fuzz.reset();

        m.globalPage->setGlobalSetting (2, 0, false);
        m.globalPage->setCcSlotFromNumber (0, ccNumbers[0]);
        m.macroPage->setMacroSetting (21, 0);
        m.expertPage->touchCurves[0][10] = 0;
        m.expertPage->touchCurves[4][10] = lastCurveShown;
        m.expertPage->setExpertSetting (2, 0, noiseFloorShown);
        m.patchSelectorPanel->setCurrentPatch (m.currentBank, m.currentPatch);
        fuzz.deliver();
        // A connected editor's watchdog waits for the instrument's silence.
        m.startTimer (TimerWatchdog, Waits::watchdogSilence);

        model = pristine;
        model.attachTo (fuzz.instrument());
    }
};

Target& target()
{
    static Target t;
    return t;
}
} // namespace

NELVOR_FUZZ_INITIALISE (writeSeeds, [] { target(); })

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& t = target();
    t.reset();
    playSchedule (t.fuzz, t.model, t.pristine, t.portsGone, data, size);
    return 0;
}
