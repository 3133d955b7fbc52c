// What the user saved stays theirs until the instrument holds it, on the simulated
// instrument: a save that is lost, refused, cut or made offline is kept as it was
// saved, goes with the next connection's load before anything is read back, and
// is never read over by that load; a load the user starts replaces it with a line.

#include "LoadedEditorFixture.h"

#include "library/PatchFileTestSupport.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/tabMacro.h"

#include <functional>

using namespace nelvor::test;

namespace
{
constexpr int editedValue = 20;

class KeptSavesTest : public LoadedEditorFixture
{
protected:
    int* editorPatch (int slot) { return main->patchMemory.slot (slot / 128, slot % 128); }

    /** Value 20 of slots [first, first + count) edited in the editor; the current
        patch's in its edit buffer too. Returns the edited value of `first`. */
    int editPatches (int first, int count)
    {
        for (int slot = first; slot < first + count; ++slot)
        {
            editorPatch (slot)[editedValue] = (model.memory.patch (slot / 128, slot % 128)[editedValue] + 1) & 0x7F;
            if (slot == main->currentBank * 128 + main->currentPatch)
                main->editBuffer[editedValue] = editorPatch (slot)[editedValue];
        }
        return editorPatch (first)[editedValue];
    }

    int slotsNotHeldAsEdited (int first, int count)
    {
        int missing = 0;
        for (int slot = first; slot < first + count; ++slot)
            missing += model.memory.patch (slot / 128, slot % 128)[editedValue] != editorPatch (slot)[editedValue] ? 1 : 0;
        return missing;
    }

    /** The categories read, then one added at the place after the instrument's
        last and saved, which the instrument refuses from now on: the editor
        keeps it. `place` is that place. */
    void keepACategoryPastTheInstrumentsLast (int& place)
    {
        post (MsgRequestCategories);
        exchange();
        auto& manager = *main->categoryManager;
        place = manager.getCategoryCount();
        ASSERT_TRUE (model.memory.categories[(size_t) place].name.isEmpty());

        post (MsgToggleCategoryManager);
        click (manager.addButton);
        ASSERT_EQ (manager.getCategoryCount(), place + 1);
        model.refuseNext (RequestKind::CategoryDump, InstrumentModel::always);
        changeCategory (place, 0x205);
        runFiring (dumpTimers);
        ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, place }));
    }

    /** The instrument is lost: the watchdog closes the ports. */
    void lose() { main->fire (TimerWatchdog); }

    /** The next connection and its load, run to the end; every fault is off unless
        `keepFaults`. */
    void reconnect (bool keepFaults = false)
    {
        if (! keepFaults)
            model.clearFaults();
        if (! main->isTimerRunning (TimerConnect))
            lose();
        main->fire (TimerConnect);
        ASSERT_EQ (main->connectionState, ConnectionConnected);
        runFiring (withTheLoad (dumpTimers), 400);
    }

    /** A change to the category, its dump lost and the instrument lost: the
        editor keeps it for the next connection. */
    void keepACategoryChange (int category, int entry)
    {
        model.dropOn (RequestKind::CategoryDump);
        changeCategory (category, entry);
        lose();
        ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, category }));
    }

    /** The next connection, whose load loses every request for category 1:
        "Load all fail!". The faults set before stay. */
    void reconnectLosingCategoryOne()
    {
        for (int request = 1; request <= 6; ++request)
            model.dropOn (RequestKind::Category, request);
        reconnect (true);
        ASSERT_TRUE (statusLines().contains ("Load all fail!"));
    }

    /** The watchdog finds no instrument when it connects again. */
    void goOffline()
    {
        instrument.setPorts ({ "other" }, { "other" });
        lose();
        main->fire (TimerConnect);
        ASSERT_NE (main->connectionState, ConnectionConnected);
    }

    void comeBack()
    {
        instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
        main->fire (TimerWatchdog);
        reconnect();
    }

    /** The instrument's panel stores into `slot` what it holds there with value 20
        changed; its report queues behind what it has sent. Returns value 20. */
    int storeOnPanel (int slot)
    {
        const int* held = model.memory.patch (slot / 128, slot % 128);
        std::vector<int> values (held, held + 188);
        values[editedValue] = (values[editedValue] + 50) & 0x7F;
        model.storeOnPanel (slot / 128, slot % 128, values);
        return values[editedValue];
    }

    /** How many copies of `slot` the editor's patch dumps have sent. */
    int dumpsSentTo (int slot) const
    {
        int copies = 0;
        for (const auto& m : instrument.getSent())
            copies += InstrumentModel::classify (m) == RequestKind::PatchDump && m[8] * 128 + m[9] == slot ? 1 : 0;
        return copies;
    }
};
} // namespace

// A save cut, refused, lost or made offline goes again at the next connection as
// it was saved, whatever the editor shows by then, and the load reads the
// instrument back after it: the instrument and the editor end with what the user
// saved.
TEST_F (KeptSavesTest, WhatTheInstrumentDidNotStoreGoesWithTheNextConnection)
{
    struct Road
    {
        const char* name;
        std::function<void()> save; // the save and its fault; the traffic then runs out
        const char* keptLine;
        std::function<void()> afterwards; // what the user does before the next connection
        std::function<void()> check;
    };
    int edited = 0;
    // GLOBAL setting 2 saved as 6, then changed on the page and not saved again.
    const auto globalChangedAfterItsSave = [&] { main->globalPage->setGlobalSetting (2, 9, false); };
    const auto globalStoredAsSaved = [&] {
        EXPECT_EQ (model.memory.global[2] & 0x7F, 6);
        EXPECT_EQ (main->globalPage->getGlobalSetting (2), 6);
    };
    const Road roads[] = {
        // Every value of the EXPERT MODE save lost on its way, its store too: the
        // values go again with the store, not the store alone.
        { "the HARDWARE settings, their values lost",
          [&] {
              main->expertPage->setExpertSetting (7, 0, 77);
              model.silentFor (RequestKind::HardwareValue);
              model.dropOn (RequestKind::HardwareStore);
              post (MsgStoreHardware);
          },
          "Kept for the next connection: the HARDWARE settings.",
          [&] { main->expertPage->setExpertSetting (7, 0, 12); }, // changed on the page, not saved
          [&] {
              EXPECT_EQ (model.memory.hardware[7], 77);
              EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 77);
          } },
        { "the HARDWARE settings refused, their values lost",
          [&] {
              main->expertPage->setExpertSetting (7, 0, 78);
              model.silentFor (RequestKind::HardwareValue);
              model.refuseOn (RequestKind::HardwareStore);
              post (MsgStoreHardware);
          },
          "Kept for the next connection: the HARDWARE settings.",
          [&] { main->expertPage->setExpertSetting (7, 0, 12); },
          [&] {
              EXPECT_EQ (model.memory.hardware[7], 78);
              EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 78);
          } },
        // A value that cannot go out while the save is kept (offline here, during
        // an update too) does not go into it: the kept save goes as it was saved.
        { "the HARDWARE settings refused, a value changed offline",
          [&] {
              main->expertPage->setExpertSetting (7, 0, 79);
              model.refuseOn (RequestKind::HardwareStore);
              main->expertPage->sendAllExpertSettings();
          },
          "Kept for the next connection: the HARDWARE settings.",
          [&] {
              goOffline();
              main->expertPage->setExpertSetting (7, 0, 12);
              post (MsgSetHardwareParam, 7, 12, 0);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          [&] {
              EXPECT_EQ (model.memory.hardware[7], 79);
              EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 79);
          } },
        { "the MACRO settings refused, a value changed offline",
          [&] {
              main->macroPage->setMacroSetting (1, 79);
              model.refuseOn (RequestKind::MacroDump);
              post (MsgDumpMacro);
          },
          "Kept for the next connection: the MACRO settings.",
          [&] {
              goOffline();
              main->macroPage->setMacroSetting (1, 12);
              post (MsgSetMacroParam, 1, 12);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          [&] {
              EXPECT_EQ (model.memory.macro[1], 79);
              EXPECT_EQ (main->macroPage->getMacroSetting (1), 79);
          } },
        // The 41st patch of a bank refused in the block form: it and the 87 after it
        // are kept.
        { "a bank, its 41st patch refused",
          [&] {
              edited = editPatches (0, 128);
              model.setPatchAnswers (false, false);
              model.refuseOn (RequestKind::PatchDump, 40);
              post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
          },
          "Kept for the next connection: 88 patches.", [] {},
          [&] { EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0); } },
        { "the GLOBAL settings refused",
          [&] {
              main->globalPage->setGlobalSetting (2, 6, false);
              model.refuseOn (RequestKind::GlobalDump);
              post (MsgDumpGlobal);
          },
          "Kept for the next connection: the GLOBAL settings.", globalChangedAfterItsSave, globalStoredAsSaved },
        // The fifth touch curve, its save cut by the connection.
        { "the fifth touch curve, cut",
          [&] {
              main->expertPage->touchCurves[4][10] = 99;
              model.dropOn (RequestKind::TouchCurveDump);
              post (MsgSendTouchCurve, 4);
              lose();
          },
          "Kept for the next connection: 1 touch curve.", [&] { main->expertPage->touchCurves[4][10] = 3; },
          [&] {
              EXPECT_EQ (model.memory.touchCurves[4][10], 99);
              EXPECT_EQ (main->expertPage->touchCurves[4][10], 99);
          } },
        { "the initial patch, cut",
          [&] {
              edited = (model.memory.initPatch[editedValue] + 3) & 0x7F;
              main->editBuffer[editedValue] = edited;
              model.dropOn (RequestKind::PatchDump);
              post (MsgSaveInitPatch);
              lose();
          },
          "Kept for the next connection: the initial patch.", [] {},
          [&] {
              EXPECT_EQ (model.memory.initPatch[editedValue], edited);
              EXPECT_EQ ((int) main->initPatch[editedValue], edited);
          } },
        // Offline after a reconnection found no instrument: "Save Patch" to Nelvor
        // and the editor, and "Save init patch"; then the slot saved again to the
        // editor only: what goes to Nelvor is what was saved to it.
        { "\"Save Patch\" and the initial patch saved offline",
          [&] {
              goOffline();
              edited = editPatches (0, 1);
              post (MsgOpenSavePatchDialog);
              post (MsgTransferExecute, TransferModeSavePatch, TransferScopeInstrumentAndEditor, 0x0005);
              main->editBuffer[editedValue] = edited;
              post (MsgSaveInitPatch);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          "Kept for the next connection: the initial patch.",
          [&] {
              main->editBuffer[editedValue] = (edited + 1) & 0x7F;
              post (MsgOpenSavePatchDialog);
              post (MsgTransferExecute, TransferModeSavePatch, TransferScopeEditorOnly, 0x0005);
              ASSERT_EQ (editorPatch (5)[editedValue], (edited + 1) & 0x7F);
          },
          [&] {
              EXPECT_EQ (model.memory.patch (0, 5)[editedValue], edited);
              EXPECT_EQ (editorPatch (5)[editedValue], edited);
              EXPECT_EQ (model.memory.initPatch[editedValue], edited);
              EXPECT_EQ (countOf ("Dump kept patches OK."), 1) << "the slot and the initial patch go in one dump";
          } },
        // Offline, the settings saves: the GLOBAL page (then changed on it, not
        // saved), the MACRO page and a touch curve.
        { "the GLOBAL settings saved offline",
          [&] {
              goOffline();
              main->globalPage->setGlobalSetting (2, 6, false);
              post (MsgDumpGlobal);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          "Kept for the next connection: the GLOBAL settings.", globalChangedAfterItsSave, globalStoredAsSaved },
        { "the MACRO settings saved offline",
          [&] {
              goOffline();
              main->macroPage->setMacroSetting (1, 77);
              post (MsgDumpMacro);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          "Kept for the next connection: the MACRO settings.", [] {},
          [&] {
              EXPECT_EQ (model.memory.macro[1], 77);
              EXPECT_EQ (main->macroPage->getMacroSetting (1), 77);
          } },
        { "the third touch curve saved offline",
          [&] {
              goOffline();
              main->expertPage->touchCurves[2][10] = 99;
              post (MsgSendTouchCurve, 2);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          "Kept for the next connection: 1 touch curve.", [] {},
          [&] {
              EXPECT_EQ (model.memory.touchCurves[2][10], 99);
              EXPECT_EQ (main->expertPage->touchCurves[2][10], 99);
          } },
        // Offline, a bank saved to Nelvor from the transfer dialog.
        { "a bank saved to Nelvor offline",
          [&] {
              goOffline();
              editPatches (0, 128);
              post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
              instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
          },
          "Kept for the next connection: 128 patches.", [] {},
          [&] { EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0); } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        road.save();
        runFiring ({ TimerPatchDump, TimerSettingsDump });
        const auto lines = statusLines();
        EXPECT_EQ (lines.strings.getLast(), road.keptLine) << lines.joinIntoString (" | ");
        EXPECT_FALSE (main->saveLedger.isEmpty());

        road.afterwards();
        main->midiLog->clearLog();
        reconnect();
        EXPECT_TRUE (main->saveLedger.isEmpty()) << statusLines().joinIntoString (" | ");
        road.check();
    }
}

// What the connection's load sends and the instrument refuses again stays kept,
// with its line, and the load reads nothing over it; a load that fails before it
// reads anything keeps it too. The next connection stores it.
TEST_F (KeptSavesTest, WhatTheReloadCouldNotStoreStaysKeptAndIsNotReadOver)
{
    const int edited = editPatches (0, 4);
    model.dropOn (RequestKind::PatchDump, 0);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
    lose();
    ASSERT_EQ (main->saveLedger.count (SaveLedger::Kind::patch), 128);

    // Refused at the reload, then the load fails at its MACRO step: kept.
    model.refuseNext (RequestKind::PatchDump, InstrumentModel::always);
    model.silentFor (RequestKind::Macro);
    main->midiLog->clearLog();
    reconnect (true);
    ASSERT_TRUE (statusLines().contains ("Load all fail!"));
    EXPECT_TRUE (statusLines().contains ("Kept for the next connection: 128 patches."));
    EXPECT_EQ (main->saveLedger.count (SaveLedger::Kind::patch), 128);

    // Refused again, the load then reads the instrument back: not over the bank.
    model.clearFaults();
    model.refuseNext (RequestKind::PatchDump, InstrumentModel::always);
    main->midiLog->clearLog();
    reconnect (true);
    EXPECT_TRUE (statusLines().contains ("Load all patches OK."));
    EXPECT_TRUE (statusLines().contains ("Kept over Nelvor's: 128 patches."));
    EXPECT_EQ (editorPatch (0)[editedValue], edited);
    EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 4) << "the instrument's, the editor the user's";

    // An instrument that acknowledges 7E 01 stores every kept patch.
    model.clearFaults();
    model.setPatchAnswers (true, true);
    main->midiLog->clearLog();
    reconnect (true);
    EXPECT_TRUE (statusLines().contains ("Dump kept patches OK."));
    EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0);
    EXPECT_TRUE (main->saveLedger.isEmpty());
    for (const auto& line : statusLines())
        EXPECT_FALSE (line.startsWith ("Kept") || line.startsWith ("Held")) << line;
}

// A kept dump that the instrument does not answer gives up once, as its line says:
// what it has not sent stays kept for the next connection, and the load goes on,
// rather than each kept patch costing the load the waits of a dump of its own.
TEST_F (KeptSavesTest, AKeptDumpThatGetsNoAnswerExitsWhole)
{
    editPatches (0, 4);
    model.dropOn (RequestKind::PatchDump, 0);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
    lose();
    ASSERT_EQ (main->saveLedger.count (SaveLedger::Kind::patch), 128);

    model.silentFor (RequestKind::PatchDump);
    main->midiLog->clearLog();
    reconnect (true);
    EXPECT_EQ (countOf ("Dump patch fail.Exit dump"), 1);
    EXPECT_TRUE (statusLines().contains ("Load all patches OK."));
    EXPECT_EQ (main->saveLedger.count (SaveLedger::Kind::patch), 128);

    main->midiLog->clearLog();
    reconnect();
    EXPECT_TRUE (statusLines().contains ("Dump kept patches OK."));
    EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0);
    EXPECT_TRUE (main->saveLedger.isEmpty());
}

// A kept save that the instrument refuses again at the next connection goes once
// on it, and the load still starts and ends. It reads nothing over the save: not
// the HARDWARE values, nor, at its end, the initial patch or the patch chosen on
// the instrument. The connection after stores it.
TEST_F (KeptSavesTest, WhatTheReloadRefusesAgainGoesOnceAndIsNotReadOver)
{
    struct Road
    {
        const char* name;
        std::function<void()> save; // refused: kept
        RequestKind dump;           // what carries it, refused at the reload
        std::function<void()> refuseAtTheReload;
        std::function<void (bool stored)> check; // the editor shows it; the instrument holds it once stored
    };
    // In the block form, which ends a dump at its first refusal.
    const auto refuseEveryPatch = [&] {
        model.setPatchAnswers (false, false);
        model.refuseNext (RequestKind::PatchDump, InstrumentModel::always);
    };
    int edited = 0;
    int before = 0; // what the instrument held of the setting saved
    const Road roads[] = {
        { "the GLOBAL settings",
          [&] {
              before = model.memory.global[2] & 0x7F;
              main->globalPage->setGlobalSetting (2, 6, false);
              model.refuseOn (RequestKind::GlobalDump);
              post (MsgDumpGlobal);
          },
          RequestKind::GlobalDump, [&] { model.refuseNext (RequestKind::GlobalDump, InstrumentModel::always); },
          [&] (bool stored) {
              EXPECT_EQ (main->globalPage->getGlobalSetting (2), 6);
              EXPECT_EQ (model.memory.global[2] & 0x7F, stored ? 6 : before);
          } },
        { "the HARDWARE settings, their values lost",
          [&] {
              before = model.memory.hardware[7];
              main->expertPage->setExpertSetting (7, 0, 77);
              model.silentFor (RequestKind::HardwareValue);
              model.refuseOn (RequestKind::HardwareStore);
              post (MsgStoreHardware);
          },
          RequestKind::HardwareStore,
          [&] {
              model.silentFor (RequestKind::HardwareValue);
              model.refuseNext (RequestKind::HardwareStore, InstrumentModel::always);
          },
          [&] (bool stored) {
              EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), 77);
              EXPECT_EQ (model.memory.hardware[7], stored ? 77 : before);
          } },
        { "the initial patch",
          [&] {
              edited = (model.memory.initPatch[editedValue] + 3) & 0x7F;
              main->editBuffer[editedValue] = edited;
              refuseEveryPatch();
              post (MsgSaveInitPatch);
          },
          RequestKind::PatchDump, [&] { refuseEveryPatch(); },
          [&] (bool stored) {
              EXPECT_EQ ((int) main->initPatch[editedValue], edited);
              EXPECT_EQ (model.memory.initPatch[editedValue] == edited, stored);
          } },
        // The patch chosen on the instrument, which the load reads at its end.
        { "the instrument's chosen patch",
          [&] {
              const int chosen = model.memory.currentBank * 128 + model.memory.currentPatch;
              edited = editPatches (chosen, 1);
              selector().setCurrentPatch (model.memory.currentBank, model.memory.currentPatch);
              refuseEveryPatch();
              post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
          },
          RequestKind::PatchDump, [&] { refuseEveryPatch(); },
          [&] (bool stored) {
              const int chosen = model.memory.currentBank * 128 + model.memory.currentPatch;
              EXPECT_EQ (main->currentBank * 128 + main->currentPatch, chosen);
              EXPECT_EQ (editorPatch (chosen)[editedValue], edited);
              EXPECT_EQ (main->editBuffer[editedValue], edited);
              EXPECT_EQ (slotsNotHeldAsEdited (chosen, 1), stored ? 0 : 1);
          } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        road.save();
        runFiring ({ TimerPatchDump, TimerSettingsDump });
        ASSERT_FALSE (main->saveLedger.isEmpty()) << statusLines().joinIntoString (" | ");

        model.clearFaults();
        road.refuseAtTheReload();
        model.clearRequestLog();
        main->midiLog->clearLog();
        reconnect (true);
        EXPECT_EQ (model.requestCount (road.dump), 1);
        EXPECT_TRUE (statusLines().contains ("Load all patches OK.")) << statusLines().joinIntoString (" | ", 0, 8);
        EXPECT_TRUE (statusLines().contains ("LOAD current patch."));
        EXPECT_FALSE (main->transferRunning() || main->isTimerRunning (TimerLoadAllStart));
        EXPECT_FALSE (main->saveLedger.isEmpty());
        road.check (false);

        main->midiLog->clearLog();
        reconnect();
        EXPECT_TRUE (main->saveLedger.isEmpty()) << statusLines().joinIntoString (" | ");
        road.check (true);
    }
}

// A value the pages send at once, as the user turns a knob, with no save of its
// block kept: it makes none, and the next connection stores nothing the user
// never saved.
TEST_F (KeptSavesTest, AValueSentAtOnceMakesNoKeptSaveOfItsBlock)
{
    struct Road
    {
        const char* name;
        std::function<void()> send;
    };
    const Road roads[] = {
        { "a GLOBAL value", [&] { main->globalPage->setGlobalSetting (2, 9, false); post (MsgSetGlobalParam, 2, 9); } },
        { "a MIDI CC slot", [&] { main->globalPage->setCcSlotFromNumber (0, 70); post (MsgSetMidiCcSlot, 0, 70); } },
        { "a MACRO value", [&] { main->macroPage->setMacroSetting (1, 55); post (MsgSetMacroParam, 1, 55); } },
        { "an EXPERT MODE value", [&] { main->expertPage->setExpertSetting (7, 0, 40); post (MsgSetHardwareParam, 7, 40, 0); } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        const auto stored = model.memory;
        road.send();
        exchange();

        model.clearRequestLog();
        main->midiLog->clearLog();
        reconnect();
        ASSERT_TRUE (statusLines().contains ("Load all patches OK.")) << statusLines().joinIntoString (" | ");
        for (auto kind : { RequestKind::GlobalDump, RequestKind::MidiCcDump, RequestKind::MacroDump, RequestKind::HardwareStore })
            EXPECT_EQ (model.requestCount (kind), 0) << "request kind " << (int) kind;
        EXPECT_EQ (model.memory.global, stored.global);
        EXPECT_EQ (model.memory.midiCc, stored.midiCc);
        EXPECT_EQ (model.memory.macro, stored.macro);
        EXPECT_TRUE (main->saveLedger.isEmpty());
    }
}

// The EXPERT MODE page's load replaces a kept HARDWARE save, as it says: the page
// shows the instrument's values, and the next connection stores nothing over them.
TEST_F (KeptSavesTest, TheHardwareLoadTheUserStartsShowsTheInstrumentsValuesOverAKeptSave)
{
    main->expertPage->setExpertSetting (7, 0, 77);
    model.silentFor (RequestKind::HardwareValue);
    model.refuseOn (RequestKind::HardwareStore);
    post (MsgStoreHardware);
    runFiring ({ TimerSettingsDump });
    ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::hardware, 0 }));
    const int held = model.memory.hardware[7];
    ASSERT_NE (held, 77);

    model.clearFaults();
    main->midiLog->clearLog();
    post (MsgRequestHardware);
    runFiring ({ TimerHardware });
    EXPECT_EQ (statusLines(), juce::StringArray ("The load replaces kept changes: the HARDWARE settings.", "Load HARDWARE OK."));
    EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), held);

    model.clearRequestLog();
    reconnect();
    EXPECT_EQ (model.requestCount (RequestKind::HardwareStore), 0);
    EXPECT_EQ (model.memory.hardware[7], held);
    EXPECT_EQ (main->expertPage->getExpertSetting (7, 0), held);
}

// Categories the user changed and the instrument did not store are kept as the
// user saved them: a category load that fails or is cut does not empty them, and
// one that ends keeps them over the instrument's.
TEST_F (KeptSavesTest, KeptCategoriesGoAsTheUserSavedThem)
{
    post (MsgRequestCategories);
    exchange();
    const auto pads = model.memory.categories[1];
    ASSERT_FALSE (pads.name.isEmpty());

    ASSERT_NO_FATAL_FAILURE (keepACategoryChange (1, 0x205));

    // The reload: the kept category refused, then the category load fails at
    // category 1, whose every request is lost: the manager lacks it.
    model.refuseNext (RequestKind::CategoryDump, InstrumentModel::always);
    ASSERT_NO_FATAL_FAILURE (reconnectLosingCategoryOne());
    ASSERT_LT (main->categoryManager->getCategoryCount(), 2);

    reconnect();
    EXPECT_EQ (model.memory.categories[1].name, pads.name);
    auto expected = pads.refs;
    expected.push_back (0x205);
    EXPECT_EQ (model.memory.categories[1].refs, expected);
    EXPECT_EQ (main->categoryManager->getCategoryRefs (1)[expected.size() - 1], 0x205);
}

// The connection's load reads nothing over a kept category: where it reaches
// one, the manager shows it as the user saved it, even when the load fails at a
// later category. Shown empty, it would be what the user edits and writes next.
TEST_F (KeptSavesTest, ALoadCutShortShowsTheKeptCategoriesItReachedAsSaved)
{
    post (MsgRequestCategories);
    exchange();
    auto expected = model.memory.categories[0].refs;
    ASSERT_FALSE (expected.empty());
    expected.push_back (0x205);

    ASSERT_NO_FATAL_FAILURE (keepACategoryChange (0, 0x205));

    // The reload: the kept category refused, category 0 read, and every request
    // for category 1 lost.
    model.refuseNext (RequestKind::CategoryDump, InstrumentModel::always);
    ASSERT_NO_FATAL_FAILURE (reconnectLosingCategoryOne());
    ASSERT_EQ (main->categoryManager->getCategoryCount(), 1);

    const int* refs = main->categoryManager->getCategoryRefs (0);
    std::vector<int> shown;
    for (int i = 0; i < 64 && refs[i] != -1; ++i)
        shown.push_back (refs[i]);
    EXPECT_EQ (shown, expected);
    EXPECT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, 0 }));
}

// The open manager's "Load" replaces what it shows, the user's unsaved changes
// too; cut short, it leaves "Exit" nothing to send for the categories it did not
// read back: they are not emptied on the instrument. Cut before it has read any,
// the manager has no category, and the list it showed belongs to none.
TEST_F (KeptSavesTest, TheManagersLoadCutShortEmptiesNoCategory)
{
    for (const int read : { 1, 0 })
    {
        SCOPED_TRACE ("categories read before the cut: " + std::to_string (read));
        post (MsgRequestCategories);
        exchange();
        const auto before = model.memory.categories;
        ASSERT_FALSE (before[1].name.isEmpty());

        // Category 1 changed in the open manager, not yet saved.
        editCategory (1, 0x205);
        auto& manager = *main->categoryManager;
        ASSERT_TRUE (manager.isVisible());
        main->midiLog->clearLog();
        for (int request = read; request <= 6; ++request)
            model.dropOn (RequestKind::Category, request);
        manager.buttonClicked (&manager.loadButton);
        drainMessages();
        exchange();
        lose();
        ASSERT_TRUE (statusLines().contains ("Categories incomplete: " + juce::String (read) + " of up to 32 loaded."));

        main->midiLog->clearLog();
        manager.buttonClicked (&manager.exitButton);
        drainMessages();
        EXPECT_TRUE (main->saveLedger.isEmpty()) << statusLines().joinIntoString (" | ");
        reconnect();
        for (size_t c = 0; c < before.size(); ++c)
        {
            EXPECT_EQ (model.memory.categories[c].name, before[c].name) << c;
            EXPECT_EQ (model.memory.categories[c].refs, before[c].refs) << c;
        }
    }
}

// A category reply cut short does not say that the category is absent: it is
// asked for again, and the load reads every category.
TEST_F (KeptSavesTest, ACategoryReplyCutShortIsAskedForAgain)
{
    model.truncateNext (RequestKind::Category, 11);
    post (MsgRequestCategories);
    runFiring ({ TimerCategory });
    EXPECT_EQ (main->categoryManager->getCategoryCount(), 2);
    EXPECT_EQ (main->categoryManager->getCategoryName (1), model.memory.categories[1].name);

    // Left unchanged, the manager sends nothing that would empty a category.
    const auto before = model.memory.categories;
    post (MsgToggleCategoryManager);
    post (MsgToggleCategoryManager);
    exchange();
    EXPECT_EQ (model.memory.categories[1].refs, before[1].refs);
    EXPECT_EQ (model.requestCount (RequestKind::CategoryDump), 0);
}

// A load the user starts replaces the editor's copy of what it reads, as it is
// asked to: what was kept of it is dropped, and a line says so.
TEST_F (KeptSavesTest, ALoadTheUserStartsReplacesWhatWasKeptWithALine)
{
    editPatches (1, 1);
    model.silentFor (RequestKind::PatchDump);
    selector().setCurrentPatch (0, 1);
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
    runFiring ({ TimerPatchDump });
    ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::patch, 1 }));

    model.clearFaults();
    main->midiLog->clearLog();
    post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0);
    runFiring ({ TimerPatches });
    EXPECT_EQ (statusLines(), juce::StringArray ("The load replaces kept changes: 1 patch.", "Load bank patches OK."));
    EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0);
    EXPECT_FALSE (main->saveLedger.keeps ({ SaveLedger::Kind::patch, 1 }));
}

// Offline, beside a page's load (its requests go nowhere until their waits run
// out), "Exit" of the manager is refused as it is while connected: the manager
// stays open with the change, and the "Exit" after the load keeps it for the next
// connection.
TEST_F (KeptSavesTest, TheManagersExitBesideALoadOfflineKeepsItsChanges)
{
    post (MsgRequestCategories);
    exchange();
    goOffline();
    editCategory (0, 0x0105);
    post (MsgRequestGlobal);
    ASSERT_TRUE (main->transferRunning());
    main->midiLog->clearLog();

    auto& manager = *main->categoryManager;
    click (manager.exitButton);
    EXPECT_TRUE (manager.isVisible());
    EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is busy! Try again later."));

    runFiring ({ TimerGlobal, TimerMidiCc });
    ASSERT_FALSE (main->transferRunning());
    main->midiLog->clearLog();
    click (manager.exitButton);
    EXPECT_FALSE (manager.isVisible());
    EXPECT_EQ (statusLines().strings.getLast(), "Kept for the next connection: 1 category.");

    comeBack();
    EXPECT_TRUE (main->saveLedger.isEmpty());
    EXPECT_EQ (model.memory.categories[0].refs.back(), 0x0105);
}

// Offline, the manager's "Load" could read nothing back: it is refused before
// it replaces anything, and what was kept and what the open manager shows go
// with the next connection.
TEST_F (KeptSavesTest, TheManagersLoadOfflineIsRefusedBeforeItReplacesAnything)
{
    post (MsgRequestCategories);
    exchange();
    const auto before = model.memory.categories;
    ASSERT_FALSE (before[1].name.isEmpty());

    goOffline();
    changeCategory (0, 0x0105);
    ASSERT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, 0 }));
    editCategory (1, 0x0205);
    auto& manager = *main->categoryManager;
    main->midiLog->clearLog();
    const auto sent = model.requestCount (RequestKind::Category);
    click (manager.loadButton);
    runFiring ({ TimerCategory });
    EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is not connected!"));
    EXPECT_EQ (model.requestCount (RequestKind::Category), sent);
    EXPECT_TRUE (main->saveLedger.keeps ({ SaveLedger::Kind::category, 0 }));
    ASSERT_EQ (manager.getCategoryCount(), 2);
    EXPECT_EQ (manager.getCategoryName (1), before[1].name);

    comeBack();
    EXPECT_TRUE (main->saveLedger.isEmpty());
    EXPECT_EQ (model.memory.categories[0].refs.back(), 0x0105);
    EXPECT_EQ (model.memory.categories[1].refs.back(), 0x0205);
}

// A factory reset the user confirmed empties what was kept, with a line; offline
// it reaches nothing, and a line says so.
TEST_F (KeptSavesTest, AFactoryResetDropsWhatWasKept)
{
    main->globalPage->setGlobalSetting (2, 6, false);
    model.refuseOn (RequestKind::GlobalDump);
    post (MsgDumpGlobal);
    exchange();
    ASSERT_FALSE (main->saveLedger.isEmpty());

    main->midiLog->clearLog();
    dialogs.answers = { true };
    post (MsgFactoryReset);
    EXPECT_EQ (statusLines(), juce::StringArray ("Kept changes dropped by the factory reset: the GLOBAL settings."));
    EXPECT_TRUE (main->saveLedger.isEmpty());

    goOffline();
    main->midiLog->clearLog();
    dialogs.answers = { true };
    post (MsgFactoryReset);
    EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is not connected!"));
    instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
}

// After "Refresh" the load replaces the edit buffer: the modified mark goes with
// the connection, as after the watchdog, even when the chosen patch's reply is
// lost, and choosing another patch opens no save prompt.
TEST_F (KeptSavesTest, RefreshClearsTheModifiedMarkForTheLoad)
{
    enableModifiedMark();
    post (MsgSetPatchParam, editedValue, 55, 0);
    ASSERT_TRUE (main->editBufferModified);

    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    model.silentFor (RequestKind::CurrentPatch);
    main->fire (TimerReconnect);
    drainMessages();
    runFiring (loadTimers);
    ASSERT_TRUE (statusLines().contains ("Load current patch fail!"));
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_FALSE (selector().isModified());

    post (MsgSelectPatch, 0, 5);
    EXPECT_FALSE (dialog().isVisible());
}

// Beside a connection's load: the category manager is not opened while the load
// reads the categories over what it would show, and a patch saved to the editor
// alone while the load is due is said to be read back over.
TEST_F (KeptSavesTest, WhatTheConnectionsLoadReadsOverIsRefusedOrSaid)
{
    lose();
    main->fire (TimerConnect);
    main->fire (TimerLoadAllStart);
    ASSERT_TRUE (exchangeUntil ([this] { return main->categoryLoadActive != 0; }));
    main->midiLog->clearLog();
    post (MsgToggleCategoryManager);
    EXPECT_FALSE (main->categoryManager->isVisible());
    EXPECT_EQ (statusLines(), juce::StringArray ("Nelvor is busy! Try again later."));
    reconnect();

    patchfiles::ScratchDirectory scratch;
    const auto loadFile = [&] (const patchfiles::Bytes& records, int bankAndSlot) {
        dialog().setMode (TransferModeLoadFile);
        dialogs.filesToOpen.push_back (scratch.write (records));
        post (MsgOpenPatchFile);
        post (MsgTransferExecute, TransferModeLoadFile, TransferScopeEditorOnly, bankAndSlot);
    };
    struct Road
    {
        const char* name;
        std::function<void()> put;
        juce::String line;
    };
    const Road roads[] = {
        { "Save Patch", [&] {
             post (MsgOpenSavePatchDialog);
             post (MsgTransferExecute, TransferModeSavePatch, TransferScopeEditorOnly, 0x0003);
         },
          "Saved to the editor only: the load of the connection reads Nelvor's patch back over it." },
        { "a patch file", [&] { loadFile (patchfiles::records (1, 0, 40), 0x0003); }, "Loaded to the editor only: the load of the connection reads Nelvor's patch back over it." },
        { "a bank file", [&] { loadFile (patchfiles::records (128, 1, 40), 0x0100); }, "Loaded to the editor only: the load of the connection reads Nelvor's patches back over them." },
        { "a file of all patches", [&] { loadFile (patchfiles::records (512, 0, 40), 0); }, "Loaded to the editor only: the load of the connection reads Nelvor's patches back over them." },
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        lose();
        main->fire (TimerConnect);
        ASSERT_TRUE (main->isTimerRunning (TimerLoadAllStart));
        main->midiLog->clearLog();
        road.put();
        const auto lines = statusLines();
        EXPECT_EQ (lines[lines.size() - 1], road.line) << lines.joinIntoString (" | ");
        reconnect();
    }
}

// What the user stores on the instrument's own panel is the newest patch in its
// slot: it ends what the editor kept of an older save there, with a line, and
// what a running dump has not sent there yet. The instrument keeps it, and the
// editor shows it.
TEST_F (KeptSavesTest, APatchStoredOnThePanelIsNotWrittenOverByAnOlderSave)
{
    const int slot = 5; // A006

    {
        SCOPED_TRACE ("a kept save");
        editPatches (slot, 1);
        model.refuseNext (RequestKind::PatchDump, InstrumentModel::always);
        selector().setCurrentPatch (0, slot);
        post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
        runFiring ({ TimerPatchDump });
        ASSERT_TRUE (statusLines().contains ("Kept for the next connection: 1 patch."));

        model.clearFaults();
        main->midiLog->clearLog();
        const int stored = storeOnPanel (slot);
        exchange();
        EXPECT_EQ (statusLines(), juce::StringArray ("Save patch OK.", "The patch stored on Nelvor replaces kept changes: 1 patch."));
        reconnect();
        EXPECT_EQ (model.memory.patch (0, slot)[editedValue], stored);
        EXPECT_EQ (editorPatch (slot)[editedValue], stored);
        EXPECT_TRUE (main->saveLedger.isEmpty());
    }
    // A bank dump: the panel stores A100 while the dump is at A011 (and again
    // just before the dump reaches it, the editor not having read that report
    // yet): the dump skips the slot, and nothing goes over the panel's patches,
    // not even for a moment. Or the panel stores only then: the instrument stores
    // the dump's older copy over it before the editor reads the report, and the
    // editor sends the panel's back.
    for (const bool storedEarly : { true, false })
    {
        const int copiesOfTheSlot = storedEarly ? 0 : 2;
        SCOPED_TRACE (storedEarly ? "stored while a bank dump is far from the slot" : "stored as a bank dump reaches the slot");
        startAfresh();
        const int later = 99; // A100
        editPatches (0, 128);
        post (MsgTransferExecute, TransferModeSaveDevice, TransferScopeBank, 0);
        if (storedEarly)
        {
            ASSERT_TRUE (exchangeUntil ([this] { return main->dumpPatch >= 10; }));
            storeOnPanel (later);
        }
        ASSERT_TRUE (exchangeUntil ([this] { return main->dumpPatch >= later - 1; }));
        const int stored = storeOnPanel (later);
        runFiring (dumpTimers);
        EXPECT_TRUE (statusLines().contains ("Dump bank patches OK."));
        EXPECT_EQ (model.memory.patch (0, later)[editedValue], stored);
        EXPECT_EQ (editorPatch (later)[editedValue], stored);
        EXPECT_EQ (slotsNotHeldAsEdited (0, 128), 0) << "the instrument holds the bank the editor shows";
        EXPECT_EQ (dumpsSentTo (later), copiesOfTheSlot);
        EXPECT_TRUE (main->saveLedger.isEmpty());
    }
}

// A save that gave up may still have copies on their way, answered late. One that
// reaches the instrument after a patch stored on its panel goes over that patch,
// so the panel's report, coming while such a copy is owed, sends the editor's copy
// (now the panel's patch) back after it: at once when nothing runs, else with the
// next connection, which also reads it back. The instrument ends with the
// panel's patch, and so does the editor.
TEST_F (KeptSavesTest, APatchStoredOnThePanelUnderALateCopyOfASaveGoesBackOverIt)
{
    struct Road
    {
        const char* name;
        int refusedInTime; // copies refused at once; the answers from the next copy on are late
        std::function<void()> afterGivingUp;
        juce::StringArray linesAfterTheReport;
        bool goesAtOnce;
    };
    const Road roads[] = {
        { "a slow instrument", 0, [] {}, { "Dump kept patches OK." }, true },
        { "two refusals, then two late acknowledgements", 2, [] {}, { "Dump kept patches OK." }, true },
        { "a slow instrument, a page's load running as the report comes", 0, [this] { post (MsgRequestMacro); }, { "Kept for the next connection: 1 patch.", "Load MACRO OK." }, false },
        // The load replaces what was kept when it started, not the panel's patch
        // kept since: it leaves the slot as the editor shows it.
        { "a slow instrument, a load of the slot's bank running as the report comes", 0, [this] { post (MsgTransferExecute, TransferModeLoadDevice, TransferScopeBank, 0); }, { "Kept for the next connection: 1 patch.", "Load bank patches OK." }, false },
    };
    const int slot = 1; // A002

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        editPatches (slot, 1);
        selector().setCurrentPatch (0, slot);
        if (road.refusedInTime > 0)
            model.refuseNext (RequestKind::PatchDump, road.refusedInTime);
        post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);
        ASSERT_TRUE (exchangeUntil ([&] { return countOf ("Dump patch fail.Retry...") == road.refusedInTime; }));

        // Each wait runs out before its answer comes. The panel stores between the
        // third copy and the fourth, which goes over it.
        for (int copy = 1 + road.refusedInTime; copy < 3; ++copy)
            main->fire (TimerPatchDump);
        const int stored = storeOnPanel (slot);
        main->fire (TimerPatchDump);
        main->fire (TimerPatchDump);
        const auto lines = statusLines();
        ASSERT_EQ (lines.strings.getLast(), "Kept for the next connection: 1 patch.");
        ASSERT_EQ (lines[lines.size() - 2], "Dump patch fail.Exit dump");
        ASSERT_NE (model.memory.patch (0, slot)[editedValue], stored) << "the fourth copy went over the panel's patch";

        road.afterGivingUp();
        main->midiLog->clearLog();
        runFiring (withTheLoad (dumpTimers));
        juce::StringArray expected ("Save patch OK.", "The patch stored on Nelvor replaces kept changes: 1 patch.");
        expected.addArray (road.linesAfterTheReport);
        EXPECT_EQ (statusLines(), expected);
        if (road.goesAtOnce)
        {
            EXPECT_EQ (model.memory.patch (0, slot)[editedValue], stored);
            EXPECT_TRUE (main->saveLedger.isEmpty());
        }

        reconnect();
        EXPECT_EQ (model.memory.patch (0, slot)[editedValue], stored);
        EXPECT_EQ (editorPatch (slot)[editedValue], stored);
        EXPECT_TRUE (main->saveLedger.isEmpty());
    }
}

// The answer to a copy of a save says what that copy carried. A copy that went out
// before the panel's report carries the user's save; the retry after it, the
// panel's patch. When that retry is lost on its way, the earlier copy's answer
// must not count as the panel's patch stored.
TEST_F (KeptSavesTest, TheAnswerToACopyBeforeThePanelsReportDoesNotStoreThePanelsPatch)
{
    const int slot = 1; // A002
    startAfresh();
    editPatches (slot, 1);
    selector().setCurrentPatch (0, slot);
    model.dropOn (RequestKind::PatchDump, 0); // the first copy is lost on its way
    model.dropOn (RequestKind::PatchDump, 2); // and so is the third
    post (MsgTransferExecute, TransferModeSaveDevice, TransferScopePatch, 0);

    const int stored = storeOnPanel (slot);
    main->fire (TimerPatchDump); // the second copy goes over the panel's patch
    ASSERT_NE (model.memory.patch (0, slot)[editedValue], stored);
    ASSERT_TRUE (exchangeUntil ([&] { return statusLines().contains ("Save patch OK."); }));
    main->fire (TimerPatchDump); // the third, the panel's patch, is lost

    runFiring (withTheLoad (dumpTimers));
    reconnect();
    EXPECT_EQ (model.memory.patch (0, slot)[editedValue], stored);
    EXPECT_EQ (editorPatch (slot)[editedValue], stored);
}

// A load the user starts replaces a kept category only where it reads the
// instrument's copy: unanswered or cut, it leaves the category kept, and the
// next connection stores it.
TEST_F (KeptSavesTest, TheManagersLoadKeepsAKeptCategoryUntilItReadsItOver)
{
    struct Road
    {
        const char* name;
        std::function<void()> load;
        bool readsOver;
    };
    const Road roads[] = {
        { "answered", [&] { runFiring ({ TimerCategory }); }, true },
        { "unanswered", [&] {
             model.silentFor (RequestKind::Category);
             runFiring ({ TimerCategory });
         },
          false },
        { "cut by the watchdog", [&] {
             model.silentFor (RequestKind::Category);
             lose();
         },
          false },
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        startAfresh();
        post (MsgRequestCategories);
        exchange();
        const auto before = model.memory.categories[1].refs;
        model.refuseNext (RequestKind::CategoryDump, InstrumentModel::always);
        changeCategory (1, 0x205);
        runFiring (dumpTimers);
        ASSERT_TRUE (statusLines().contains ("Kept for the next connection: 1 category."));
        model.clearFaults();

        main->midiLog->clearLog();
        post (MsgRequestCategories);
        EXPECT_EQ (statusLines()[0], "The load replaces kept changes: 1 category.");
        road.load();
        EXPECT_EQ (main->saveLedger.keeps ({ SaveLedger::Kind::category, 1 }), ! road.readsOver);

        reconnect();
        auto expected = before;
        if (! road.readsOver)
            expected.push_back (0x205);
        EXPECT_EQ (model.memory.categories[1].refs, expected);
        EXPECT_EQ (main->categoryManager->getCategoryRefs (1)[expected.size() - 1], expected.back());
    }
}

// The instrument holds no category past the last one a load reads: the user's
// "Load" replaces a kept category there too, as its line says, and the next
// connection stores nothing there.
TEST_F (KeptSavesTest, TheManagersLoadReplacesAKeptCategoryPastTheInstrumentsLast)
{
    int held = 0;
    ASSERT_NO_FATAL_FAILURE (keepACategoryPastTheInstrumentsLast (held));
    auto& manager = *main->categoryManager;
    model.clearFaults();

    main->midiLog->clearLog();
    post (MsgRequestCategories);
    runFiring ({ TimerCategory });
    EXPECT_EQ (statusLines(), juce::StringArray ("The load replaces kept changes: 1 category.", "Load CATEGORY OK!"));
    EXPECT_FALSE (main->saveLedger.keeps ({ SaveLedger::Kind::category, held }));
    EXPECT_EQ (manager.getCategoryCount(), held);

    const int dumps = model.requestCount (RequestKind::CategoryDump);
    reconnect();
    EXPECT_TRUE (model.memory.categories[(size_t) held].name.isEmpty());
    EXPECT_EQ (model.requestCount (RequestKind::CategoryDump), dumps);
    EXPECT_EQ (manager.getCategoryCount(), held);
}

// The instrument's list ends at its first empty place, and a load reads no
// further. A category the user adds behind one the instrument refused, which the
// editor keeps, goes only after that one: both are stored, or, refused again, the
// dump ends there and the later one waits too, never written behind a gap.
TEST_F (KeptSavesTest, ACategoryGoesOnlyBehindPlacesTheInstrumentHolds)
{
    for (const bool refusedAgain : { false, true })
    {
        SCOPED_TRACE (refusedAgain ? "the earlier one refused again" : "the earlier one stored");
        startAfresh();
        int first = 0;
        ASSERT_NO_FATAL_FAILURE (keepACategoryPastTheInstrumentsLast (first));
        auto& manager = *main->categoryManager;
        if (! refusedAgain)
            model.clearFaults();

        const size_t sentBefore = instrument.getSentCount();
        post (MsgToggleCategoryManager);
        click (manager.addButton);
        changeCategory (first + 1, 0x206);
        runFiring (dumpTimers);

        int laterSent = 0;
        for (const auto& m : instrument.getSentSince (sentBefore))
            laterSent += InstrumentModel::classify (m) == RequestKind::CategoryDump && m[9] == first + 1 ? 1 : 0;
        EXPECT_EQ (laterSent > 0, ! refusedAgain);
        const auto& held = model.memory.categories;
        EXPECT_EQ (held[(size_t) first].name.isEmpty(), refusedAgain);
        EXPECT_EQ (held[(size_t) first + 1].name.isEmpty(), refusedAgain);
        EXPECT_EQ (main->saveLedger.keeps ({ SaveLedger::Kind::category, first }), refusedAgain);
        EXPECT_EQ (main->saveLedger.keeps ({ SaveLedger::Kind::category, first + 1 }), refusedAgain);
    }
}

// A category the user adds is new on the instrument whatever its place held in
// the editor: "Exit" writes it even while it is empty. Where an Add and a Delete
// had already emptied that place, it went unwritten, and one added behind it was
// written past the instrument's last category, where no load reads it back.
TEST_F (KeptSavesTest, AnAddedCategoryIsWrittenWhereAnEarlierOneWasDeleted)
{
    auto& manager = *main->categoryManager;
    post (MsgToggleCategoryManager);
    click (manager.loadButton);
    exchange();
    const int count = manager.getCategoryCount();
    ASSERT_TRUE (juce::isPositiveAndBelow (count, 30));
    ASSERT_TRUE (model.memory.categories[(size_t) count].name.isEmpty());

    click (manager.addButton);
    click (manager.deleteButton);
    click (manager.exitButton);
    exchange();
    post (MsgToggleCategoryManager);
    click (manager.addButton);
    click (manager.addButton);
    click (manager.exitButton);
    exchange();

    ASSERT_EQ (manager.getCategoryCount(), count + 2);
    for (const int place : { count, count + 1 })
        EXPECT_EQ (model.memory.categories[(size_t) place].name, manager.getCategoryName (place)) << place;
    EXPECT_TRUE (main->saveLedger.isEmpty());

    // A load reads both back.
    post (MsgToggleCategoryManager);
    click (manager.loadButton);
    exchange();
    EXPECT_EQ (manager.getCategoryCount(), count + 2);
}

// After a category load that did not read every category, "Add" would make one
// in a place the editor never read, and "Exit" would write it over the
// instrument's own category there: "Add" waits for a load that reads them all.
TEST_F (KeptSavesTest, ACategoryIsAddedOnlyOnceEveryCategoryWasRead)
{
    const auto before = model.memory.categories;
    ASSERT_FALSE (before[1].name.isEmpty());
    ASSERT_NO_FATAL_FAILURE (reconnectLosingCategoryOne());
    auto& manager = *main->categoryManager;
    ASSERT_EQ (manager.getCategoryCount(), 1);

    model.clearFaults();
    main->midiLog->clearLog();
    post (MsgToggleCategoryManager);
    EXPECT_EQ (statusLines(), juce::StringArray ("Categories incomplete: \"Add\" waits for a load that reads them all."));
    click (manager.addButton);
    EXPECT_EQ (manager.getCategoryCount(), 1);
    click (manager.exitButton);
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::CategoryDump), 0);
    EXPECT_EQ (model.memory.categories[1].name, before[1].name);
    EXPECT_EQ (model.memory.categories[1].refs, before[1].refs);

    // The manager's load reads them all: "Add" makes the next one.
    post (MsgToggleCategoryManager);
    click (manager.loadButton);
    exchange();
    const int count = manager.getCategoryCount();
    ASSERT_GT (count, 1);
    click (manager.addButton);
    EXPECT_EQ (manager.getCategoryCount(), count + 1);
}

// Before any category load the manager shows its own sixteen categories, not the
// instrument's. Nothing of them is written over the instrument's, neither at once
// nor at the next connection; the user's edit stays in the editor's copy, and a
// line says why it was not written. The load that reads them all lifts the rule.
TEST_F (KeptSavesTest, NoCategoryPlaceTheEditorNeverReadIsWritten)
{
    const auto manager = [this]() -> category_manage& { return *main->categoryManager; };
    const auto failLoadBeforeTheCategories = [this] {
        for (int request = 0; request <= 5; ++request)
            model.dropOn (RequestKind::Macro, request);
        reconnect (true);
        ASSERT_TRUE (statusLines().contains ("Load all fail!"));
        model.clearFaults();
    };
    const auto startOffline = [this] {
        TearDown();
        while (instrument.loseNext()) {}
        freshInstrument();
        instrument.setPorts ({ "other" }, { "other" });
        SetUp();
        ASSERT_NE (main->connectionState, ConnectionConnected);
    };
    const auto add = [&] {
        post (MsgToggleCategoryManager);
        click (manager().addButton);
        click (manager().exitButton);
    };
    const auto saveAndWrite = [&] {
        editCategory (0, 0x205);
        click (manager().saveWriteButton);
        exchange();
        click (manager().exitButton);
    };
    const auto changed = [&] { return manager().getCategoryRefs (0)[10] == 0x205; };
    const char* const editorOnly = "Saved to the editor only: the load of the connection reads Nelvor's categories back over them.";

    struct Road
    {
        const char* name;
        bool online;
        std::function<void()> edit;
        const char* line;
        std::function<bool()> editorKeeps; // what the user made, in the editor's copy
    };
    const Road roads[] = {
        { "Add online", true, add, "Categories incomplete: \"Add\" waits for a load that reads them all.",
          [&] { return manager().getCategoryCount() == 16; } },
        { "a change online", true, [&] { changeCategory (0, 0x205); },
          "Categories incomplete: changes stay in the editor; writing waits for a load that reads them all.", changed },
        { "Save+Write online", true, saveAndWrite, "Categories incomplete: \"Save+Write\" waits for a load that reads them all.", changed },
        { "a change offline", false, [&] { changeCategory (0, 0x205); }, editorOnly, changed },
        { "Add offline", false, add, editorOnly, [&] { return manager().getCategoryName (16) == "Category 17"; } },
        { "Save+Write offline", false, saveAndWrite, editorOnly, changed },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        if (road.online)
        {
            startAfresh();
            failLoadBeforeTheCategories();
        }
        else
        {
            startOffline();
        }
        const auto before = model.memory.categories;
        main->midiLog->clearLog();

        road.edit();
        exchange();
        EXPECT_TRUE (statusLines().contains (road.line)) << statusLines().joinIntoString (" | ");
        EXPECT_TRUE (road.editorKeeps());
        EXPECT_TRUE (main->saveLedger.isEmpty());

        instrument.setPorts ({ "Nelvor" }, { "Nelvor" });
        reconnect();
        EXPECT_EQ (model.requestCount (RequestKind::CategoryDump), 0);
        for (size_t c = 0; c < before.size(); ++c)
        {
            EXPECT_EQ (model.memory.categories[c].name, before[c].name) << c;
            EXPECT_EQ (model.memory.categories[c].refs, before[c].refs) << c;
        }
        EXPECT_EQ (manager().getCategoryName (0), "Bass");
    }

    // Once read, a change is written as before.
    changeCategory (1, 0x205);
    exchange();
    EXPECT_TRUE (statusLines().contains ("Dump CATEGORY OK."));
    EXPECT_EQ (model.memory.categories[1].refs.back(), 0x205);
}
