/*
 * Two probes that print the editor's state to standard error instead of asserting. One runs after
 * a parameter change followed by a refresh, a reconnect and the load-step timers; the other opens
 * the category manager while the category load is in progress.
 */
#include "LoadedEditorFixture.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "library/category_manage.h"
using namespace nelvor::test;
namespace { class Probe : public LoadedEditorFixture {}; }
TEST_F (Probe, ModifiedAfterRefresh)
{
    enableModifiedMark();
    // Changes parameter 20 so the edit buffer counts as modified before the refresh.
    post (MsgSetPatchParam, 20, 55, 0);
    std::cerr << "modified=" << main->editBufferModified << " mark=" << selector().isModified() << "\n";
    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    main->fire (TimerReconnect);
    drainMessages();
    runFiring ({ TimerLoadAllStart, TimerVersions, TimerMacro, TimerGlobal, TimerMidiCc, TimerHardware, TimerCategory, TimerPatches });
    std::cerr << statusLines().joinIntoString (" | ") << "\n";
    std::cerr << "after: modified=" << main->editBufferModified << " mark=" << selector().isModified() << " cur=" << main->currentBank << ":" << main->currentPatch << "\n";
    main->midiLog->clearLog();
    post (MsgSelectPatch, 0, 5);
    std::cerr << "dialog visible=" << dialog().isVisible() << "\n";
}
TEST_F (Probe, CategoryBesideLoad)
{
    main->fire (TimerWatchdog);
    main->fire (TimerConnect);
    main->fire (TimerLoadAllStart);
    // Waits until the category load has started so that the manager is toggled beside it.
    exchangeUntil ([this] { return main->categoryLoadActive != 0; });
    auto& manager = *main->categoryManager;
    post (MsgToggleCategoryManager);
    std::cerr << "manager visible=" << manager.isVisible() << " lines=" << statusLines().joinIntoString (" | ") << "\n";
}
