#include "LoadedEditorFixture.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
using namespace nelvor::test;
namespace { class Probe : public LoadedEditorFixture {}; }
TEST_F (Probe, WatchdogWindow)
{
    main->fire (TimerWatchdog);
    main->midiLog->clearLog();
    main->buttonClicked (main->initSoundButton.get());
    drainMessages();
    std::cerr << "after init sound: " << statusLines().joinIntoString (" | ") << " modified=" << main->editBufferModified << "\n";
    main->midiLog->clearLog();
    post (MsgOpenSavePatchDialog);
    post (MsgTransferExecute, TransferModeSavePatch, TransferScopeEditorOnly, 0x0003);
    std::cerr << "after save patch editor: " << statusLines().joinIntoString (" | ") << "\n";
    main->midiLog->clearLog();
    post (MsgOpenSavePatchDialog);
    post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, 0x0004);
    std::cerr << "after save patch both: " << statusLines().joinIntoString (" | ") << "\n";
    main->midiLog->clearLog();
    dialogs.answers = { true };
    post (MsgFactoryReset);
    std::cerr << "after reset: " << statusLines().joinIntoString (" | ") << "\n";
}
