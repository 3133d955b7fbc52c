#pragma once

#include "widgets/CustomMessage.h"
#include "widgets/MessageTypes.h"
#include "app/TimerIds.h"
#include "device/ConnectionState.h"
#include "device/DumpAnswers.h"
#include "device/SaveLedger.h"
#include "device/MidiDevices.h"
#include "device/PatchMemory.h"
#include "device/SysexCodes.h"
#include "resources/UpdateImageData.h"
#include "widgets/LookAndFeelCustom.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

class Dialogs;
class CMidiEventTableList;
class CustomComboBox;
class sliderComboBox;
class tabArgOsc;
class ModulationRouter;
class allOther;
class InsertEffect;
class tabGlobal;
class tabMacro;
class category_manage;
class patchSelector;
class saveLoadFileDialog;
class UpdateMessage;

/** How many patches a patch load or dump moves: the chosen one, its bank or all
    512 (patchLoadMode, patchDumpMode). */
enum PatchRange : int
{
    PatchRangeOne = 0,
    PatchRangeBank = 1,
    PatchRangeAll = 2,
    PatchRangeKept = 3 // what saveLedger keeps of patches, then the initial patch: a dump only
};

/** The main component's state that is plain values: what runs with the
    instrument, the patch store, the firmware update's progress and the flags
    beside them. What is no value stays in the component: its ports, timers,
    controls and pages, the open update file, and the patch and category dumps'
    DumpAnswers (which item of each waits for its answers), which are bound to
    their resend counts and to owedAnswers here. The rest copies whole, so that an
    editor's state can be put back as it was (the fuzz editor does so before each
    input): a member added here goes back with the others. */
struct MainContentState
{
    static constexpr int numPatchParams = PatchMemory::valuesPerPatch;
    static constexpr int numBanks = PatchMemory::numBanks;
    static constexpr int patchesPerBank = PatchMemory::patchesPerBank;
    static constexpr int patchMemorySize = PatchMemory::completeSize; // 96,256
    static constexpr int workBufferSize = 8192;
    static constexpr int sysexReadLength = 512;

    //==============================================================================
    /** What the instrument owes: every message it will answer, in send order.
        Each answer is first given to what it answers here (the record's rule is
        in its header); the transfer that owns that message then acts on it. */
    OwedAnswers owedAnswers;

    //==============================================================================
    // What runs with the instrument. Each transfer's flag is a row of
    // MainContentComponent::transfers, which says whether it runs, its wait, its
    // stop line and its end. A flag of type int holds, while its reply is awaited,
    // the owner number its requests are recorded under in owedAnswers (0: nothing
    // awaited), so that only an answer to its own request moves it on; a bool
    // flag only says that it runs.

    // The load-all and the page loads
    bool loadAllActive = false; // from its start to the patches' end
    /** A silence of the instrument fell in the load of this connection: what its
        start sent of saveLedger may have gone unheard. */
    bool loadStartUnheard = false;
    /** The load has read the instrument, which answers: the start's poll sends
        once more what it sent of saveLedger and the instrument did not answer,
        and starts no load after it. */
    bool resendingUnanswered = false;
    int versionsRequested = 0;
    bool versionsReplyCame = false; // since the versions step began, whichever request it was taken for
    int macroLoadActive = 0;
    int globalLoadActive = 0;
    int midiCcLoadActive = 0;
    int hardwareLoadActive = 0; // the touch curves, then the per-key values
    int categoryLoadActive = 0;
    int initPatchAwaited = 0; // the two requests that end a load-all
    int currentPatchAwaited = 0;
    int loadRetryCount = 0; // the retries of the step that runs
    /** A load the user starts replaces what was kept at its start: the entries
        of saveLedger older than this version. */
    int replacesBeforeVersion = 0;
    int touchCurveLoadIndex = 0; // the touch curve awaited
    int categoryLoadIndex = 0;   // the category awaited

    // Patch loads (patchLoadActive: the owner number of the load's requests)
    int patchLoadActive = 0;
    int patchLoadMode = PatchRangeOne;
    juce::uint8 loadBank = 0;
    juce::uint8 loadPatch = 0;

    // Patch dumps
    bool patchDumpActive = false;
    int patchDumpMode = PatchRangeOne;
    int dumpRetryCount = 0;
    juce::uint8 dumpBank = 0;
    juce::uint8 dumpPatch = 0;
    // The saveLedger version each copy of the patch being sent carried, with its
    // owner, in the order they went out (the order the instrument answers in).
    struct CopySent
    {
        int owner = 0;
        int version = 0;
    };
    std::vector<CopySent> dumpCopies;
    int dumpVersionAnswered = 0; // what the copy whose answer said stored carried

    // Category dumps
    bool categoryDumpActive = false;
    int categoryDumpPosition = 0;
    int categoryDumpCount = 0;
    int categoryDumpRetries = 0;
    int categoryDumpList[32] {};
    int categoryDumpVersion = 0; // the saveLedger version the category being sent carries

    /** What the user saved to the instrument that it is not known to hold (the
        rule in its header): each save makes its entry, offline too, and only the
        instrument's acknowledgement of what it carried, or a load the user starts
        over it, ends it. The load of a connection sends what is kept before it
        reads anything back. Kept by endAllTransfers. */
    SaveLedger saveLedger;

    // Settings dumps
    /** The saves of each settings block that wait for their answer, by
        settingsDumpBlocks index (their messages are in owedAnswers). */
    std::array<SettingsDumpAnswers, 5> settingsDumpAnswers {};

    //==============================================================================
    // Patch store
    PatchMemory patchMemory;
    int pendingBankSelect = -1; // -1: no bank select seen yet
    int pendingProgram = 0;
    int currentBank = 0;
    int currentPatch = 0;
    int editBuffer[numPatchParams] {};
    bool editBufferModified = false;
    bool sendParamsOnSelect = true;
    bool loadFactoryWhenOffline = true;

    bool nameEditPending = false;
    juce::String editedName;
    int editedNameBank = 0;
    int editedNamePatch = 0;

    bool selectPending = false;
    int pendingSelectBank = 0;
    int pendingSelectPatch = 0;

    juce::uint8 initPatch[numPatchParams] {};

    /** RPN/NRPN selection per input (16) and channel (16). */
    struct ControllerParserState
    {
        int rpnNumber[16][16];
        int nrpnNumber[16][16];
        int parameterNumberMode[16][16];
        void reset();
    } controllerParserState;

    juce::uint8 sysexReceiveBuffer[CCustomMessage::dataSize] {};
    juce::uint8 updateReceiveBuffer[CCustomMessage::dataSize] {};

    juce::uint8 connectionState = 0;
    /** From "Refresh" or the watchdog's closing of the ports to the connection
        attempt after it: what would reach the instrument is refused. */
    bool reconnecting = false;

    // Firmware update state
    bool updateActive = false;
    juce::String updateFilePath;
    int deviceFirmware1Version = 0;
    int deviceResourceVersion = 0;
    int deviceFirmware2Version = 0;
    int updateParts = 0;
    bool sUpdatePort = false;
    bool useBuiltInImage = false;
    UpdateImageData::Image builtInImage = UpdateImageData::getBuiltInUpdateImage(); // none in this build
    juce::int64 imagePosition = 0;
    juce::int64 updateSourceSize = 0;
    juce::int64 resourceSize = 0;
    juce::int64 firmware1Size = 0;
    juce::int64 firmware2Size = 0;
    juce::int64 updatePosition = 0;
    juce::uint16 resourceByteSum = 0;
    juce::uint16 firmware1ByteSum = 0;
    double progressAfterResource = 0;
    double progressAfterFirmware1 = 0;
    double progressAtFlashStart = 0;
    double updateProgress = 0;
    int updateStage = 0;
    int lastUpdateCommand = 0;
    int updateRetries = 0;
    juce::int64 flashAddress = 0;
    int flashTestIndex = 0;
    const juce::uint8* flashPageData = nullptr;
    int flashVerifying = 0;
    bool flashBlockReErased = false; // the next status answers the erase of a block written again
    juce::int64 flashWrittenTo = 0;  // end of the furthest page of firmware 2 acknowledged
    int readBackCount = 0;
    juce::uint8 updateBuffer[workBufferSize] {};

    bool scanStreamOn = false;
    /** The transfer dialog's row for the transfer it started (a TransferScope). */
    int transferScope = 0;
    /** The category shown before a category load, chosen again after it. */
    int savedCategoryIndex = 0;
    /** A category load began and has not read every category the instrument
        holds: a place it did not read may hold one of the instrument's. */
    bool categoriesIncomplete = false;
    /** No category load has begun to read the instrument's categories: the
        manager shows its own defaults, and no place of them may be written. */
    bool categoriesNeverRead = true;
};

/** The main window's content and the hub of the editor: it owns the six pages, the
    patch library dialogs, the update panel, the message log, the on-screen keyboard,
    the MIDI ports, the patch store and the device protocol state. Every posted
    message and every timer expiry arrives here. */
class MainContentComponent : public juce::Component,
                             public juce::MessageListener,
                             public juce::MidiKeyboardState::Listener,
                             public juce::MidiInputCallback,
                             public juce::MultiTimer,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener,
                             public MainContentState
{
public:
    /** The bank number that names the initial patch in a patch request and dump. */
    static constexpr int initPatchBank = 4;
    /** Byte 0 of a MsgVersions posted for a reply that a request of an ended
        versions step takes: it only shows the versions. */
    static constexpr juce::uint8 versionsOfAnEndedRequest = 1;
    /** The EXPERT MODE page's tab: the key-scan report and incoming notes follow it. */
    static constexpr int expertTabIndex = 5;
    /** The retries of a load step, and of a patch load (one patch, a bank or all
        512) in total. */
    static constexpr int loadRetries = 5;

    MainContentComponent (MidiDevices& midiDevices, Dialogs& dialogs);
    ~MainContentComponent() override;

    //==============================================================================
    // juce::Component
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override {}
    /** Ends the double-click hand-over of the custom controls. */
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    // juce::MessageListener: the dispatcher.
    void handleMessage (const juce::Message& message) override;

    // juce::MidiKeyboardState::Listener: the on-screen keyboard.
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    // juce::MidiInputCallback: runs on the MIDI input thread.
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    // juce::MultiTimer
    void timerCallback (int timerID) override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;

    /** Enables or disables the main window's own controls and the keyboard; the log,
        the connection picture, the category manager, the dialogs and the update
        panel are left alone. */
    void setMainControlsEnabled (bool enabled);

    //==============================================================================
    // MIDI ports and senders
    void openMidiOutput();
    void openMidiInput();
    void closeMidiInput();
    void closeMidiOutput();
    void reopenChosenInput();
    void reopenChosenOutput();
    /** A device list shows these port names, item i + 1 for name i. */
    static void fillDeviceList (juce::ComboBox& box, const juce::StringArray& names);
    /** The device lists show the ports that are open again (a choice refused). */
    void showOpenPorts();
    /** False when nothing went out: no output, or an update holds the ports. What
        went out and will be answered is recorded in owedAnswers under `owner`. */
    bool sendSysEx (const juce::uint8* bytes, int count, int owner = 0);
    bool sendSysEx (const std::vector<juce::uint8>& message, int owner = 0);
    void sendChannelMessage (juce::uint8 status, juce::uint8 data1, juce::uint8 data2);
    void resetKeyboardState();

    // The message log
    void logStatus (const juce::String& text);
    void logSysEx (int device, const juce::uint8* bytes, int count);
    void saveMidiLog (const juce::String& path);

    // Patch store
    /** Puts patch (bank, patch) into the edit buffer and onto every control; with
        bit 7 of bank set, the initial patch, in slot (bank & 0x0F, patch). */
    void selectPatch (int bank, int patch);
    void refreshPatchNames();
    void markModified();
    void refillFromFactory();
    juce::String getStoredPatchName (int bank, int patch) const;
    void setPatchNameEverywhere (int bank, int patch, const juce::String& name);

    // The reader of the instrument's editor SysEx: it routes each reply to the
    // transfer that awaits it.
    void handleDeviceSysEx (int count, const juce::uint8* bytes);
    /** `taken`: whose answer the message is (owedAnswers), for the block replies. */
    void parseDataMessage (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    void parseDataBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    /** False when the switch did not go out. */
    bool sendKeyScanMonitor (int v);

    // The patch selector's category filter
    void refreshCategoryFilter();
    void copyCategoryToFilter();

    // The save prompt and the export
    void openSavePatchDialog();
    void exportPatchesToFile (int choice);

    // Incoming channel messages
    void handleChannelMessage (const CCustomMessage& message);
    void applyController (int inputIndex, const CCustomMessage& message);
    void applyNrpn (int number, int value);
    void applyProgramChange (int program);

    // Patch, text and settings files
    void exportAllPatches (const juce::String& path);
    void exportBankPatches (const juce::String& path, int bank);
    void exportSinglePatch (const juce::String& path, int bank, int patch);
    void importAllPatches (const juce::String& path);
    void importBankPatches (const juce::String& path, int bank);
    void importSinglePatch (const juce::String& path, int bank, int patch);
    void importTextPatchFile (const juce::String& path);
    void saveGlobalFile (const juce::String& path);
    void openGlobalFile();
    void saveSetupFile (const juce::String& path);
    void openExpertFile();
    void saveMacroFile();
    void openMacroFile();

    // Patch-file records
    void writePatchFile (const juce::String& path, int firstPatch, int count, const juce::String& okText);
    bool readPatchFileRecords (const juce::String& path, int count, std::vector<juce::uint8>& records);
    void storePatchRecord (const juce::uint8* record, int bank, int patch);
    /** After a whole memory was read from a file: shows it, and with the scope "to
        Nelvor and Editor" sends it all to the instrument. */
    void showLoadedMemory();

    //==============================================================================
    // Transfers with the instrument: one at a time, but for the settings dumps,
    // which may run beside each other, each answered by its own block's
    // acknowledgement; nothing else reaches the instrument beside a transfer.

    /** The saves of patches and of categories that wait for their answers. Each
        is bound to its dump's resend count in the state, and so stays out of it. */
    DumpAnswers patchDumpAnswers { dumpRetryCount, owedAnswers, SysexBlockPatch };
    DumpAnswers categoryDumpAnswers { categoryDumpRetries, owedAnswers, SysexBlockCategory };

    /** A timer of the main component and what its expiry does: the handler the
        timer callback calls, and whether the time it waited counts as time in which
        the instrument answers what it got (OwedAnswers::waited). The waits that
        pass one after another count: a transfer's, the connection attempt's, the
        offline watch's. Those that may run beside them would count the same time
        twice, and do not: the load's start poll, the watch over the instrument's
        own traffic, the reconnection after "Refresh", the update's timers. */
    struct Wait
    {
        enum class Counts
        {
            no,
            yes,
            whenOffline // only when it waited the offline watch's interval
        };
        using Handler = void (*) (MainContentComponent&, int timer);

        int timer;
        Handler onTimer;
        Counts counts = Counts::no;

        bool countsTime (int interval) const;

        /** A handler that calls a member function that needs no timer id. */
        template <void (MainContentComponent::*handler)()>
        static void calls (MainContentComponent& main, int)
        {
            (main.*handler)();
        }
    };

    /** A transfer with the instrument, one row of `transfers`: whether it runs,
        its wait (the timer whose expiry moves it on, its handler, and whether the
        wait counts), the name its stop line gives it, and what its end clears
        beside its flag. The timer callback, transferRunning, endAllTransfers and
        endTransfersWithLines walk these rows, and the tests fire their timers: a
        new transfer is a new row and its flag in MainContentState (with its
        timer's name in TimerIds.h if it waits on a timer of its own). */
    struct Transfer
    {
        enum class Kind
        {
            loadAll,      // a part of the connection's load: its stop line is "Load all"
            load,         // a page's load or a patch load, which the load-all may run as its step
            dump,         // a patch or category dump
            settingsDump, // may run beside another settings dump (SettingsDumps::mayRunBeside)
            update        // a firmware update: it ends itself, and no stop line names it
        };
        using Main = MainContentComponent;

        Kind kind;
        /** Its wait: the timer whose expiry moves it on. Rows that share a timer
            (the patch loads and the two requests that end the load-all) share its
            handler and whether it counts. */
        Wait wait;
        /** What runs: the owner number of what it awaits (an int flag), a bool
            flag, or, with neither, `running`. */
        int MainContentState::*owner = nullptr;
        bool MainContentState::*flag = nullptr;
        bool (*running) (const Main&) = nullptr;
        /** "<name> stopped <reason>."; without a name, `names` tells them. */
        const char* name = nullptr;
        juce::StringArray (*names) (const Main&) = nullptr;
        /** Clears what it holds beside its flag, when it ends with the others. */
        void (*clear) (Main&) = nullptr;
        /** The line for what it lacks when it is stopped short. */
        void (*logIncomplete) (Main&) = nullptr;
        /** A step of the load-all: its time-out's retry line and request, and the
            block whose refusal it takes. */
        const char* retryText = nullptr;
        void (Main::*askAgain)() = nullptr;
        int block = -1;

        static Transfer awaiting (Kind kind, Wait wait, int MainContentState::*owner, const char* name);
        static Transfer flagged (Kind kind, Wait wait, bool MainContentState::*flag, const char* name);
        Transfer& step (const char* retry, void (Main::*request)(), int stepBlock);
        Transfer& namedBy (juce::StringArray (*named) (const Main&));
        Transfer& clearing (void (*cleared) (Main&));
        Transfer& sayingIncomplete (void (*incomplete) (Main&));

        bool runs (const Main& main) const;
    };
    /** Every transfer, the load-all's steps in the order it runs them and its
        start after them. */
    static const std::vector<Transfer>& transfers();
    /** The timers that are no transfer's wait: the look for the instrument and the
        update's port scan and progress frames. */
    static const std::vector<Wait>& watches();
    /** Every timer once, the transfers' waits and the watches, in the order of
        their ids: what the timer callback dispatches, and what stops or fires
        them all. */
    static const std::vector<Wait>& timers();
    static const std::vector<int>& allTimerIds();

    /** Whether a settings dump counts as a running transfer. Settings dumps are
        answered by their own block's acknowledgement, so another settings dump
        may run beside them. */
    enum class SettingsDumps
    {
        count,
        mayRunBeside
    };

    /** Whether a transfer runs: the load-all or one of its steps (the two patch
        requests that end it among them), a page's load, a patch load, a patch,
        category or settings dump, or a firmware update. */
    bool transferRunning (SettingsDumps settingsDumps = SettingsDumps::count) const;
    /** A transfer's flag set as it starts: an int flag takes a new owner number
        for what it awaits (it keeps the one it holds). */
    void startTransfer (int& owner);
    void startTransfer (bool& flag);
    /** A transfer's flag cleared as it ends: what it still owes is owned by
        nothing. */
    void endTransfer (int& owner);
    void endTransfer (bool& flag);
    /** The one line for whatever would start beside a running transfer. */
    static constexpr const char* busyText = "Nelvor is busy! Try again later.";
    /** Logs the refusal and returns true when a transfer runs. */
    bool refuseWhileTransferRunning (SettingsDumps settingsDumps = SettingsDumps::count);
    /** Logs "Nelvor is not connected!" and returns true without both editor ports. */
    bool refuseWithoutInstrument();
    /** Logs "Nelvor is not connected!" and returns true while the ports are closed
        for a reconnection ("Refresh", the watchdog) that has not run yet. */
    bool refuseWhileReconnecting();
    /** Sends the device-id request as a barrier: its reply comes after the answers
        to everything sent before it. */
    void sendBarrier();
    /** owedAnswers forgot what a barrier's reply or a long silence showed lost
        (`owners`: the owners of what it forgot): the versions step, a dump or a
        save that waited on it goes on. */
    void owedLost (const std::vector<int>& owners);
    /** A barrier's reply came (`taken`: what owedAnswers gave it to). */
    void barrierAnswered (const OwedAnswers::Taken& taken);
    /** Whether a dump's item or a save waits for a barrier's reply. */
    bool somethingSettles() const;
    /** A connection ends every load and dump that was running (not an update).
        What a dump had not had stored is kept for the next load, what a load
        awaited stays owed. */
    void endAllTransfers();
    /** The ports are taken away (a firmware update takes them over, or the
        connection is lost): every load and dump that runs ends, each with its line
        "<name> stopped <reason>.", and a load cut short says what it lacks. */
    void endTransfersWithLines (const juce::String& reason);
    /** "Kept for the next connection: ..." naming what of these keys saveLedger
        keeps (nothing when it keeps none of them); without keys, everything it
        keeps. */
    void logKept (const std::vector<SaveLedger::Key>& keys);
    void logKept();
    /** saveLedger's keys of what the patch dump that runs sends, or the category
        dump. */
    std::vector<SaveLedger::Key> patchDumpKeys() const;
    std::vector<SaveLedger::Key> categoryDumpKeys() const;
    /** What saveLedger's keys name, for a line: "3 patches, the GLOBAL settings". */
    static juce::String describeKept (const std::vector<SaveLedger::Key>& keys);
    /** A confirmed factory reset went out: what was kept is dropped, with a line. */
    void dropKeptForTheReset();

    //------------------------------------------------------------------------------
    // The load-all (MainContentComponent_LoadAll.cpp)
    void requestVersions();
    void requestCategory (int n);
    void loadMacroStep();
    void loadGlobalStep();
    void loadMidiCcStep();
    void loadHardwareStep();
    void loadCategoriesStep();
    void loadAllPatches();
    void requestInitAndCurrentPatch();

    // Patch loads and dumps (MainContentComponent_PatchTransfers.cpp)
    void loadPatchesFromDevice();
    void requestPendingPatch();
    void savePatchesToDevice();
    void savePatchToSlot (int bank, int slot);
    void saveInitPatch();
    /** Patches put into the editor alone: a line when the load of a connection
        is due to read the instrument's back over them. */
    void logEditorOnly (const char* done, int patches);
    /** False when the dump is refused (offline or busy). */
    bool startPatchDump (int mode, int bank, int patch);
    /** What saveLedger keeps of patches (and the initial patch) that the load of
        this connection has not sent, as one dump. False when there is none or the
        dump is refused. */
    bool startKeptPatchDump();
    /** Makes saveLedger's entries of the slots a dump of this range sends (or of
        the initial patch), from the editor's copy now. */
    void recordPatchSave (int mode, int bank, int patch);
    std::vector<juce::uint8> makeInitPatchDump() const;
    /** False when nothing went out. */
    bool sendPatchDump (juce::uint8 bank, juce::uint8 patch);
    bool sendInitPatchDump();

    // Settings and category dumps (MainContentComponent_SettingsDumps.cpp)
    /** Sends a GLOBAL, MIDI CC, MACRO, touch-curve (item: the curve) or HARDWARE
        dump when it may go, built from the editor's values, and waits for its
        answer. */
    void sendSettingsDump (int block, int item = 0);
    /** The dump of a settings block as the editor holds it now. */
    std::vector<juce::uint8> makeSettingsDump (int block, int item) const;
    void sendGlobalDump();
    void sendMidiCcDump();
    void sendMacroDump();
    /** The 25 GLOBAL settings as the GLOBAL dump and the GLOBAL file carry them. */
    void getGlobalSettings (int (&settings)[25]) const;
    /** The 16 MIDI CC numbers as the MIDI CC dump and the GLOBAL file carry them. */
    void getMidiCcNumbers (int (&numbers)[16]) const;
    /** False when the dump is refused (nothing to send, offline or busy). A dump
        of what saveLedger keeps (`kept`) saves nothing anew. */
    bool startCategoryDump (const int* categories, int count, bool kept = false);
    /** Sends, each as a save, what saveLedger keeps of the settings that the load
        of this connection has not sent. False when there is none. */
    bool sendKeptSettings();
    /** The categories saveLedger keeps that this connection's load has not sent,
        as one dump. */
    void startKeptCategoryDump();
    void sendCategoryDump (int n);
    /** A category as the manager holds it now, as its dump. */
    std::vector<juce::uint8> makeCategoryDump (int n) const;
    /** What a save of a settings block carries: its dump, or for HARDWARE its
        values and the store command. */
    std::vector<std::vector<juce::uint8>> makeSettingsMessages (int block, int item) const;
    static std::vector<juce::uint8> hardwareValueMessage (int setting, int b, int c);
    static std::vector<juce::uint8> hardwareStoreMessage();
    /** A value of a settings block sent at once goes into what saveLedger keeps
        of that block. */
    void amendKeptSettings (int block);

    // Firmware update
    void updateFromFile();
    void updateFromBuiltInImage();
    int chooseFirstUpdateStage();
    /** Checks the update source from this stage on (resource data, firmware 1 or
        firmware 2), shows the versions, asks, and starts the update. */
    void openUpdateFile (int firstStage);
    void openUpdateOutput();
    void openUpdateInput();
    void handleLoaderReply (const juce::uint8* bytes);
    void handleFlashReply (const juce::uint8* bytes, int length);
    void onUpdateStepTimeout();
    void scanUpdatePorts();
    void animateUpdateProgress();
    void refreshParamFromMemory (int param);
    void showAlertBox (const juce::String& title, const juce::String& text, const juce::String& buttonText);
    // Update source, stages and the two update protocols
    void seekUpdateSource (juce::int64 offset);
    bool readUpdateData (juce::uint8* destination, int count);
    juce::int64 getUpdateSourceSize();
    void closeUpdateSource();
    bool sumUpdatePart (juce::int64 offset, juce::int64 size, juce::uint16& wordSum, juce::uint16& byteSum);
    void refuseUpdateSource (const juce::String& text);
    void startResourceUpdate();
    void startFirmware1Update();
    void startFirmware2Update();
    /** A part on the editor ports is done: the next part, or the end. A part that
        was written (not skipped as up to date) shows its progress first. */
    void continueAfterLoaderPart (bool partWritten);
    void finishUpdate (bool succeeded);
    void failUpdateRead (juce::int64 partOffset);
    void sendLoaderMessage (int target, int command, const juce::uint8* data, int count);
    bool sendLoaderWriteStep();
    void sendFlashMessage (int command, const juce::uint8* data, int count);
    void sendFlashAddress();
    void sendFlashSector (juce::int64 wordAddress, int mode);
    void sendFlashTestBlock();
    void handleFlashStatus (int status);
    void handleFlashReadBack (const juce::uint8* bytes, int length);
    void resendFlashStep();
    const juce::uint8* getFlashTestBlock() const;
    void showUpdateProgress (double fraction);
    void showUpdateFailed();

    //==============================================================================
    // Ports
    MidiDevices& midiDevices;
    Dialogs& dialogs;
    std::unique_ptr<MidiOutputPort> midiOutput;
    std::unique_ptr<MidiInputPort> midiInput;
    int midiInputIndex = 0;

    // The four control tables, one entry per patch parameter.
    std::array<juce::Slider*, numPatchParams> paramControl {};
    std::array<juce::Array<juce::Button*>, numPatchParams> paramExtraControls;
    std::array<juce::ComboBox*, numPatchParams> paramCombo {};
    std::array<sliderComboBox*, numPatchParams> paramRateControl {};

    /** The update source, open from the check to the end of an update. */
    struct UpdateFileCloser
    {
        void operator() (std::FILE* f) const { std::fclose (f); }
    };
    std::unique_ptr<std::FILE, UpdateFileCloser> updateFile;

    juce::MidiKeyboardState keyboardState;
    juce::OwnedArray<MidiInputPort> openedInputs; // never filled: one editor input

    // Pages (each shown in a viewport that its tab owns)
    std::unique_ptr<tabArgOsc> oscPage;
    std::unique_ptr<ModulationRouter> modPage;
    std::unique_ptr<allOther> globalPage;
    std::unique_ptr<InsertEffect> auxPage;
    std::unique_ptr<tabGlobal> expertPage;
    std::unique_ptr<tabMacro> macroPage;

    juce::userLookAnddFeel_V4Custom lookAndFeel;

    // clang-format off
    // Children, in creation order
    std::unique_ptr<category_manage> categoryManager;           // 7
    std::unique_ptr<juce::Label> sendChannelLabel;              // 8
    std::unique_ptr<CustomComboBox> deviceOutCombo;             // 9
    std::unique_ptr<juce::TabbedComponent> tabs;                // 10
    std::unique_ptr<juce::TextButton> refreshButton;            // 11
    std::unique_ptr<juce::Label> deviceOutLabel;                // 12
    std::unique_ptr<juce::TextButton> loadPatchesButton;        // 13
    std::unique_ptr<juce::Label> patchFileLabel;                // 14
    std::unique_ptr<juce::TextButton> clearLogButton;           // 15
    std::unique_ptr<juce::TextButton> exportPatchesButton;      // 16
    std::unique_ptr<patchSelector> patchSelectorPanel;          // 17
    std::unique_ptr<juce::ComboBox> sendChannelCombo;           // 18
    std::unique_ptr<juce::Label> tempoValueLabel;               // 19
    std::unique_ptr<juce::Label> deviceInLabel;                 // 20
    std::unique_ptr<juce::ComboBox> deviceInCombo;              // 21
    std::unique_ptr<juce::TextButton> saveToDeviceButton;       // 22
    std::unique_ptr<juce::TextButton> loadFromDeviceButton;     // 23
    std::unique_ptr<juce::TextButton> saveLogButton;            // 24
    std::unique_ptr<juce::Label> patchHeading;                  // 25
    std::unique_ptr<juce::Label> messageHeading;                // 26
    std::unique_ptr<juce::Label> keyboardHeading;               // 27
    std::unique_ptr<juce::TextButton> initSoundButton;          // 28
    std::unique_ptr<CMidiEventTableList> midiLog;               // 29
    std::unique_ptr<juce::ImageButton> connectionButton;        // 30
    std::unique_ptr<juce::Label> tempoHeading;                  // 31
    std::unique_ptr<juce::Label> expertTabMarker;               // 32
    std::unique_ptr<UpdateMessage> updatePanel;                 // 33
    std::unique_ptr<juce::Label> computerHeading;               // 34
    std::unique_ptr<juce::Label> hardwareHeading;               // 35
    std::unique_ptr<saveLoadFileDialog> transferDialog;         // 36
    std::unique_ptr<juce::MidiKeyboardComponent> keyboard;      // 37
    // clang-format on

private:
    void buildChildren();
    void buildControlTables();
    void showConnectionPicture (bool connected);
    void handleSetPatchParam (int param, int value, int bit);
    void handleSelectPatch (int bank, int patch);
    void handleSetGlobalParam (int setting, int value);
    void handleRateSyncFlags (int flagsChanged);
    /** True when the message would reach the instrument while the ports are
        closed for a reconnection: it is refused, and what it showed is taken back. */
    bool refusedWhileReconnecting (int type);
    void handleConnected();
    void handleDisconnected();
    void handleSetCategoryFilter (int param, int value);
    void handleToggleCategoryManager();
    void handleRenamePatch();
    void handleTransferExecute (int mode, int choice, int bankAndSlot);
    void handleTransferCancel();
    void handleSetHardwareParam (int setting, int b, int c);
    void onConnectTimer();
    /** A connection's load is due: the modified mark is cleared, as the load
        replaces what the edit buffer shows. */
    void clearModifiedForTheLoad();
    void onReconnectTimer();
    void onWatchdogTimer();
    void readPatchSaved (const juce::uint8* bytes);
    void showEditBufferOnControls();
    bool showOnKnob (int param, int value);
    bool showOnList (int param, int itemId);
    bool showOnToggle (int param, int element, bool on);
    void readAcknowledgement (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    /** An acknowledgement (7E) or a refusal (7F) of a dump, to the dump it answers. */
    void readDumpAnswer (const juce::uint8* bytes, int count, bool accepted, const OwedAnswers::Taken& taken);
    void applyGlobalEcho (int setting, int value, const juce::uint8* bytes);
    void applyPatchParamEcho (int param, int value);

    // The load-all's private half
    void onLoadAllStartTimer();
    /** Starts the dump of the next kind of kept changes. What the load start
        sent and is still kept when its dump has ended was not stored: a line for
        its kind, and the load reads the instrument back over it. */
    void sendKeptChanges();
    /** Whether a reply may be read over what saveLedger keeps under `key`: not
        kept, or the awaited reply of a load the user started, over what was kept
        at its start (the entry is dropped: the load said so at its start). */
    bool readsOver (const SaveLedger::Key& key, bool awaited);
    /** The same question, leaving the entry where it is (a read of many
        replies drops it at its end). */
    bool mayReadOver (const SaveLedger::Key& key, bool awaited) const;
    /** A load the user starts says which kept things it replaces. */
    void announceReplacing (std::initializer_list<SaveLedger::Kind> kinds, int firstPatch = 0, int patches = 0);
    void showCategory (int n, const juce::String& name, std::vector<int> refs);
    /** A kept category, as the user saved it. */
    void showKeptCategory (const SaveLedger::Key& key);
    /** "Kept over Nelvor's: ..." for what a load did not read over. */
    void logKeptOverTheInstruments (const std::vector<SaveLedger::Key>& keys);
    void onVersionsTimer();
    /** A barrier's reply showed the versions request answered or lost: the load
        goes on without waiting for it. */
    void versionsSettled();
    /** `ownRequest`: the reply answers the request the versions step waits for. */
    void readVersions (int firmware2, int firmware1, int resource, bool ownRequest);
    void readDeviceId (const juce::uint8* bytes);
    void handleRequestMacro();
    /** Starts a step's wait, marks its reply awaited (the step's owner number in
        owedAnswers) and sends its request under it. */
    void startLoadStep (int stepTimer, int& stepActive, const std::vector<juce::uint8>& request);
    /** A load of a block whose reply the request of an ended load could take
        sends a barrier first: its reply comes before the load's own, and forgets
        what was lost. */
    void settleBeforeLoading (int block);
    /** Whether an awaited step reply moves the load-all on: a good one ends the
        step; during the load-all a damaged one is asked for again. */
    bool loadAllMovesOn (bool awaited, bool good, int& stepActive, int stepTimer);
    void readMacroBlock (const juce::uint8* bytes, int count, int startValue, const OwedAnswers::Taken& taken);
    void handleRequestGlobal();
    void readGlobalBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    void readMidiCcBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    void handleRequestHardware();
    /** A HARDWARE value from the instrument, its index and its message. */
    void readHardwareValue (int index, const juce::uint8* bytes, int count);
    void hardwareValuesEnded();
    void readTouchCurveBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    void handleRequestCategories();
    void readCategoryBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    void finishCategoryLoad();
    /** "Add" in the manager makes a category in a place not yet read: it waits
        until a load has read them all. */
    void setCategoriesIncomplete (bool incomplete);
    void onStepTimer (int timerID);
    void readUnaskedPatch (const juce::uint8* bytes);
    void loadEndReplyStored (int& awaited);
    void loadEndTimedOut();
    /** The load of the connection has ended: what the instrument did not answer
        of what its start sent goes once more, when a silence fell in the load. */
    void loadAllEnded();
    /** From the start of a connection's load (its poll for what runs) to its end
        (the initial and the current patch). */
    bool connectionLoadUnderWay() const;
    /** A refusal of this block that the load waiting for it takes (it asks again,
        or gives the request up). False when no load waits for it. */
    bool loadRefused (int block, const OwedAnswers::Taken& taken);

    // The patch transfers' private half
    /** An answer to a patch dump: 7E 01 or 7F 01 answer a patch, 7E 00 01 or
        7F 00 01 its block. */
    enum class PatchDumpAnswer
    {
        patchAccepted,
        blockAccepted,
        patchRefused,
        blockRefused
    };
    void readPatchBlock (const juce::uint8* bytes, int count, const OwedAnswers::Taken& taken);
    /** Stores the 188 values of a patch reply (or a saved patch) into a slot. */
    void storeReplyPatch (const juce::uint8* bytes, int bank, int patch);
    void onPatchesTimer();
    void sendPatchDumpItem();
    void patchDumpAnswered (PatchDumpAnswer answer, const OwedAnswers::Taken& taken);
    void continuePatchDump (DumpAnswers::Next next, bool endsOnNextItem);
    void advancePatchDump();
    /** saveLedger's key of the item being sent. */
    SaveLedger::Key dumpKey() const;
    /** The instrument's panel stored a patch into (bank, patch), which the editor
        now holds: what was kept of an older save there is replaced, and a copy of
        one still on its way, which goes over the panel's patch, is followed by it. */
    void patchStoredOnPanel (int bank, int patch);
    /** Whether the patch dump that runs has yet to send this slot. */
    bool patchDumpSendsLater (int slot) const;
    void patchDumpItemStored();
    int versionAnswered (const OwedAnswers::Taken& taken);
    juce::String patchDumpName() const;
    void onPatchDumpTimer();
    void endPatchDump();

    // The settings and category dumps' private half
    void sendHardwareStore();
    void handleSendTouchCurve (int curve);
    static bool isSettingsDumpBlock (int block);
    bool settingsDumpAwaited() const;
    void settingsDumpAnswered (int block, bool accepted, const OwedAnswers::Taken& taken);
    static juce::String settingsDumpName (size_t index);
    void onSettingsDumpTimer();
    /** A barrier's reply settled the saves that waited for it: they go again. */
    void settingsDumpsSettled();
    int collectCategoryChanges();
    /** The manager's changes are saved; `dump`: sent now. */
    void sendCategoryChanges (bool dump);
    void recordCategorySave (const int* categories, int count);
    /** Before any category load: logs why the manager's categories are not
        written (online, `waiting` after "Categories incomplete: ") and returns
        true. */
    bool refuseCategoriesNeverRead (const char* waiting);
    void sendSettingsSave (int index, const SaveLedger::Key& key, bool lastMessageOnly);
    void handleDumpAllCategories();
    void sendCategoryDumpItem();
    void categoryDumpAnswered (bool accepted, const OwedAnswers::Taken& taken);
    void continueCategoryDump (DumpAnswers::Next next);
    void onCategoryDumpTimer();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
