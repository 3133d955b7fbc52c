/*
 * Tests the main component through a fixture that drives a simulated instrument. The tests cover
 * construction defaults, how ports are scanned and matched by exact name, child layout and
 * colours, enabling, the transfer dialog modes, painting, and the connect, watchdog, refresh and
 * reconnect timers. Most tests call build() to create the component and connect() to reach the
 * connected state. Timers are fired by hand through fire(), and posted messages are run with
 * drainMessages(), so each step is checked in order.
 */
#include "support/MainComponentFixture.h"

#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "resources/InitPatch.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"
#include "widgets/PageLook.h"

using namespace nelvor::test;

namespace
{
// Looks only at the direct children of parent, not deeper, and returns the first Label or Button
// whose text equals text exactly, or null. If a label and a button share a text, whichever comes
// first in child order is returned.
juce::Component* findChildWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
            return child;
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return child;
    }
    return nullptr;
}
} // namespace

// Adds nothing to the shared fixture, so each test builds and connects the component itself in the
// order it needs.
class MainContentComponentTest : public MainComponentFixture
{
};

// Creates the component directly instead of through build(), so the checks see only what the
// constructor leaves: blank memory, no connection and the one-second connect timer.
TEST_F (MainContentComponentTest, StartsEmptyUnconnectedAndWaitsOneSecondBeforeConnecting)
{
    main = std::make_unique<DrivenMainComponent> (instrument, dialogs);

    EXPECT_EQ (main->getWidth(), 1200);
    EXPECT_EQ (main->getHeight(), 900);
    // 96256 is 512 slots of 188 values each, the same 188 stride the init test uses to address
    // bank 1 patch 5.
    ASSERT_EQ (main->patchMemory.size(), (size_t) 96256);
    EXPECT_TRUE (std::all_of (main->patchMemory.begin(), main->patchMemory.end(), [] (int v) { return v == 0; }));
    EXPECT_EQ (main->connectionState, 0);
    EXPECT_TRUE (main->isTimerRunning (TimerConnect));
    EXPECT_EQ (main->getTimerInterval (TimerConnect), 1000);
    EXPECT_FALSE (main->isTimerRunning (TimerWatchdog));
    EXPECT_TRUE (instrument.getSent().empty());
    EXPECT_EQ (main->pendingBankSelect, -1);
    EXPECT_TRUE (std::equal (std::begin (InitPatchTable), std::end (InitPatchTable), main->initPatch));
    // The first tab is shown, and all three overlays start hidden.
    EXPECT_EQ (main->tabs->getCurrentTabIndex(), 0);
    EXPECT_FALSE (main->categoryManager->isVisible());
    EXPECT_FALSE (main->transferDialog->isVisible());
    EXPECT_FALSE (main->updatePanel->isVisible());
}

TEST_F (MainContentComponentTest, ListsThePortsAndOpensOnlyTheInstrumentsOnesThenClosesThemAgain)
{
    build();

    // Offered: outputs "nelvor", "Nelvor 2", "Nelvor"; inputs "NELVOR", "NelVor".
    EXPECT_EQ (instrument.getOutputOpens(), 1);
    EXPECT_EQ (instrument.getOutputCloses(), 1);
    EXPECT_EQ (instrument.getInputOpens(), 1);
    EXPECT_EQ (instrument.getInputCloses(), 1);
    EXPECT_EQ (instrument.getLastOpenedOutputName(), "Nelvor");
    EXPECT_FALSE (instrument.isInputRunning());
    EXPECT_EQ (main->midiOutput, nullptr);
    EXPECT_EQ (main->midiInput, nullptr);
    EXPECT_EQ (main->connectionState, 0);

    auto& out = *main->deviceOutCombo;
    // Texts and the selection use zero-based indexes, while isItemEnabled takes JUCE item IDs.
    // Read that way, only ID 3, index 2 "Nelvor", is enabled, and the look-alikes at IDs 1 and 2
    // are not.
    ASSERT_EQ (out.getNumItems(), 3);
    EXPECT_EQ (out.getItemText (2), "Nelvor");
    EXPECT_EQ (out.getSelectedItemIndex(), 2);
    EXPECT_FALSE (out.isItemEnabled (1));
    EXPECT_FALSE (out.isItemEnabled (2));
    EXPECT_TRUE (out.isItemEnabled (3));

    auto& in = *main->deviceInCombo;
    ASSERT_EQ (in.getNumItems(), 2);
    // Of the inputs, only "NelVor" at index 1 is enabled and selected, while "NELVOR", which
    // differs only in case, is disabled.
    EXPECT_EQ (in.getSelectedItemIndex(), 1);
    EXPECT_FALSE (in.isItemEnabled (1));
    EXPECT_TRUE (in.isItemEnabled (2));
}

TEST_F (MainContentComponentTest, ConnectsToTheExactNamesAndIgnoresLookAlikes)
{
    build();
    connect();

    EXPECT_EQ (main->connectionState, ConnectionConnected);
    EXPECT_TRUE (instrument.isInputRunning());
    EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));
    // The global page shows "NelVor", spelled as the enabled input rather than as the opened
    // output "Nelvor".
    EXPECT_EQ (main->globalPage->getProductName(), "NelVor");
}

TEST_F (MainContentComponentTest, WithOnlyLookAlikesTheFirstOutputIsOpenedButNothingLoads)
{
    // The trailing space makes "NelVor " a look-alike, so no input name matches exactly.
    instrument.setPorts ({ "nelvor", "Nelvor 2" }, { "NELVOR", "NelVor " });
    build();
    main->fire (TimerConnect);
    drainMessages();

    // Without a matching input, the connected bit stays clear even though an output was opened. No
    // load is scheduled, and the watchdog is armed for 3000 ms.
    EXPECT_EQ (main->connectionState & ConnectionConnected, 0);
    EXPECT_NE (main->midiOutput, nullptr);
    EXPECT_EQ (main->deviceInCombo->getSelectedItemIndex(), -1);
    EXPECT_EQ (instrument.getLastOpenedOutputName(), "nelvor");
    EXPECT_FALSE (main->isTimerRunning (TimerLoadAllStart));
    EXPECT_TRUE (main->isTimerRunning (TimerWatchdog));
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 3000);
}

TEST_F (MainContentComponentTest, AMatchingInputThatFailsIsSkippedForTheNextOne)
{
    // Both inputs match here, and index 0 is made to fail on open, so the connection must come
    // through index 1.
    instrument.setPorts ({ "Nelvor" }, { "NelVor", "Nelvor" });
    instrument.failInputOpen (0);
    build();
    connect();
    EXPECT_EQ (main->connectionState, ConnectionConnected);
    EXPECT_EQ (main->midiInputIndex, 1);
}

TEST_F (MainContentComponentTest, ChildrenStandAtTheirPlacesWithTheirTexts)
{
    build();

    struct Expected
    {
        const char* text;
        juce::Rectangle<int> bounds;
    };

    // Each text is matched exactly, newline included, and its bounds are in the component's own
    // 1200 by 900 coordinates.
    const Expected expected[] = {
        { "Send Channel\n", { 1032, 677, 96, 24 } },
        { "Refresh", { 706, 20, 75, 24 } },
        { "Device Out:", { 76, 19, 80, 24 } },
        { "Load Patch(es)", { 1032, 459, 156, 28 } },
        { "Clear", { 1032, 761, 75, 24 } },
        { "Export Patch(es)", { 1032, 493, 156, 28 } },
        { "120", { 1028, 10, 128, 42 } },
        { "Device In:", { 400, 19, 80, 24 } },
        { "Save to Nelvor", { 1032, 589, 156, 28 } },
        { "Load from Nelvor", { 1032, 554, 156, 28 } },
        { "Save", { 1116, 761, 75, 24 } },
        { "PATCH", { 1048, 86, 128, 30 } },
        { "MESSAGE", { 1032, 719, 160, 24 } },
        { "VIRTUAL KEYBOARD", { 1022, 640, 180, 24 } },
        { "INIT  SOUND", { 1064, 387, 94, 34 } },
        { "TEMPO:", { 926, 9, 130, 42 } },
        { "Computer", { 1048, 435, 128, 24 } },
        { "Hardware", { 1048, 530, 128, 24 } },
    };

    for (const auto& e : expected)
    {
        auto* child = findChildWithText (*main, e.text);
        ASSERT_NE (child, nullptr) << e.text;
        EXPECT_EQ (child->getBounds(), e.bounds) << e.text;
        EXPECT_TRUE (child->isVisible()) << e.text;
    }

    // Components without a searchable text are checked through their members instead.
    EXPECT_EQ (main->categoryManager->getBounds(), juce::Rectangle<int> (700, 88, 492, 512));
    EXPECT_EQ (main->deviceOutCombo->getBounds(), juce::Rectangle<int> (158, 21, 220, 22));
    EXPECT_EQ (main->tabs->getBounds(), juce::Rectangle<int> (2, 53, 1021, 587));
    EXPECT_EQ (main->patchFileLabel->getBounds(), juce::Rectangle<int> (438, 58, 586, 20));
    EXPECT_EQ (main->patchSelectorPanel->getBounds(), juce::Rectangle<int> (1026, 110, 172, 265));
    EXPECT_EQ (main->sendChannelCombo->getBounds(), juce::Rectangle<int> (1136, 677, 55, 24));
    EXPECT_EQ (main->deviceInCombo->getBounds(), juce::Rectangle<int> (474, 21, 220, 22));
    EXPECT_EQ (main->midiLog->getBounds(), juce::Rectangle<int> (0, 712, 1025, 184));
    EXPECT_EQ (main->connectionButton->getBounds(), juce::Rectangle<int> (7, 17, 55, 32));
    EXPECT_EQ (main->expertTabMarker->getBounds(), juce::Rectangle<int> (1032, 736, 32, 23));
    EXPECT_EQ (main->updatePanel->getBounds(), juce::Rectangle<int> (340, 244, 400, 200));
    EXPECT_EQ (main->transferDialog->getBounds(), juce::Rectangle<int> (330, 180, 620, 430));
    EXPECT_EQ (main->keyboard->getBounds(), juce::Rectangle<int> (2, 635, 1020, 79));

    const juce::StringArray tabNames { "OSC", "MOD", "AUX", "MACRO", "GLOBAL", "EXPERT MODE" };
    EXPECT_EQ (main->tabs->getTabNames(), tabNames);
    EXPECT_EQ (main->sendChannelCombo->getNumItems(), 16);
    EXPECT_EQ (main->sendChannelCombo->getSelectedId(), 1);
    EXPECT_EQ (main->tempoValueLabel->findColour (juce::Label::textColourId), juce::Colour (0xFFEFEFEF));
    EXPECT_EQ (main->patchFileLabel->findColour (juce::Label::textColourId), juce::Colour (0x00000000));
    EXPECT_EQ (main->initSoundButton->findColour (juce::TextButton::buttonColourId), juce::Colour (pageLook::headingOrange));
    EXPECT_EQ (main->loadPatchesButton->findColour (juce::TextButton::textColourOffId), juce::Colour (pageLook::headingOrange));
    EXPECT_EQ (main->refreshButton->findColour (juce::ComboBox::outlineColourId), juce::Colour (pageLook::lightFrameGrey));
    EXPECT_EQ (main->deviceOutCombo->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFFEFEFEF));
    EXPECT_FLOAT_EQ (main->keyboard->getKeyWidth(), 13.6f);
    // While the component lives, the default look and feel is its own member, which destruction
    // later undoes.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &main->lookAndFeel);
}

TEST_F (MainContentComponentTest, DisablingTheMainControlsLeavesTheLogAndTheDialogsAlone)
{
    build();
    main->setMainControlsEnabled (false);

    for (juce::Component* c : { (juce::Component*) main->sendChannelLabel.get(), (juce::Component*) main->deviceOutCombo.get(),
                                (juce::Component*) main->tabs.get(), (juce::Component*) main->refreshButton.get(),
                                (juce::Component*) main->deviceOutLabel.get(), (juce::Component*) main->loadPatchesButton.get(),
                                (juce::Component*) main->patchFileLabel.get(), (juce::Component*) main->clearLogButton.get(),
                                (juce::Component*) main->exportPatchesButton.get(), (juce::Component*) main->patchSelectorPanel.get(),
                                (juce::Component*) main->sendChannelCombo.get(), (juce::Component*) main->tempoValueLabel.get(),
                                (juce::Component*) main->deviceInLabel.get(), (juce::Component*) main->deviceInCombo.get(),
                                (juce::Component*) main->saveToDeviceButton.get(), (juce::Component*) main->loadFromDeviceButton.get(),
                                (juce::Component*) main->saveLogButton.get(), (juce::Component*) main->patchHeading.get(),
                                (juce::Component*) main->messageHeading.get(), (juce::Component*) main->keyboardHeading.get(),
                                (juce::Component*) main->keyboard.get(), (juce::Component*) main->initSoundButton.get(),
                                (juce::Component*) main->tempoHeading.get() })
        EXPECT_FALSE (c->isEnabled());

    // These stay enabled, so the log, the connection button, the overlays and the expert marker
    // remain usable while the other controls are locked.
    for (juce::Component* c : { (juce::Component*) main->midiLog.get(), (juce::Component*) main->connectionButton.get(),
                                (juce::Component*) main->categoryManager.get(), (juce::Component*) main->transferDialog.get(),
                                (juce::Component*) main->updatePanel.get(), (juce::Component*) main->expertTabMarker.get() })
        EXPECT_TRUE (c->isEnabled());

    // Re-enabling is checked on two samples only.
    main->setMainControlsEnabled (true);
    EXPECT_TRUE (main->tabs->isEnabled());
    EXPECT_TRUE (main->keyboard->isEnabled());
}

TEST_F (MainContentComponentTest, TransferButtonsOpenTheDialogInTheirModes)
{
    build();
    // Each button is paired with the dialog mode it should open: export 0, load from file 1, load
    // from device 2, save to device 3.
    const std::pair<juce::Button*, int> buttons[] = { { main->exportPatchesButton.get(), 0 },
                                                      { main->loadPatchesButton.get(), 1 },
                                                      { main->loadFromDeviceButton.get(), 2 },
                                                      { main->saveToDeviceButton.get(), 3 } };
    for (auto [button, mode] : buttons)
    {
        main->buttonClicked (button);
        EXPECT_EQ (main->transferDialog->getMode(), mode);
        EXPECT_TRUE (main->transferDialog->isVisible());
        // An open dialog locks the tabs, and the posted cancel unlocks them.
        EXPECT_FALSE (main->tabs->isEnabled());
        post (MsgTransferCancel);
        EXPECT_TRUE (main->tabs->isEnabled());
        // The dialog is hidden by hand, so each button starts from a closed dialog whatever the
        // cancel did.
        main->transferDialog->setVisible (false);
    }
}

TEST_F (MainContentComponentTest, InitSoundKeepsTheSlotAndNameAndMarksThePatchModified)
{
    build();
    connect();
    // Writes 'Q' at byte 178 of bank 1 patch 5, which is offset (1 * 128 + 5) * 188 + 178 = 25182.
    main->patchMemory[(size_t) (1 * 128 + 5) * 188 + 178] = 'Q';
    main->selectPatch (1, 5);
    drainMessages();
    instrument.clearSent();

    // The init fills the edit buffer from the init table but keeps bytes 2 and 3, which hold the
    // bank and patch, and keeps byte 178 set above.
    main->buttonClicked (main->initSoundButton.get());
    drainMessages();

    EXPECT_EQ (main->currentBank, 1);
    EXPECT_EQ (main->currentPatch, 5);
    EXPECT_EQ (main->editBuffer[2], 1);
    EXPECT_EQ (main->editBuffer[3], 5);
    EXPECT_EQ (main->editBuffer[178], 'Q');
    EXPECT_EQ (main->editBuffer[0], InitPatchTable[0]);
    EXPECT_TRUE (main->editBufferModified);
    EXPECT_TRUE (main->patchSelectorPanel->isModified());

    const auto sent = instrument.getSent();
    ASSERT_FALSE (sent.empty());
    // Only the last message sent after the init is compared, as a whole.
    EXPECT_EQ (sent.back(), bytes ({ 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x09, 0x01, 0x62, 0x00, 0x01, 0x00, 0xF7 }));
}

TEST_F (MainContentComponentTest, TheExpertTabMarkerFollowsTheCurrentTab)
{
    build();
    // A transparent ARGB image lets the marker colour be read back at a known pixel.
    juce::Image image (juce::Image::ARGB, 1200, 900, true);
    {
        // The first paint on another tab hides the marker.
        juce::Graphics g (image);
        // Painting over the children is what shows or hides the marker, so visibility is checked
        // only after each paint.
        main->paintOverChildren (g);
    }
    EXPECT_FALSE (main->expertTabMarker->isVisible());

    // Index 5 is "EXPERT MODE", the last tab.
    main->tabs->setCurrentTabIndex (5);
    {
        juce::Graphics g (image);
        main->paintOverChildren (g);
    }
    EXPECT_TRUE (main->expertTabMarker->isVisible());
    // The point (480, 631) lies inside the tab area (2, 53, 1021, 587), just above its bottom edge
    // at y 640.
    EXPECT_EQ (image.getPixelAt (480, 631), juce::Colour (pageLook::listOrange));

    main->tabs->setCurrentTabIndex (0);
    {
        juce::Graphics g (image);
        main->paintOverChildren (g);
    }
    EXPECT_FALSE (main->expertTabMarker->isVisible());
}

TEST_F (MainContentComponentTest, PaintsTheTopBarAndRules)
{
    build();
    // The three samples are the top bar at y 20, the white area below it at y 60, and a rule at y
    // 84 above the patch selector.
    juce::Image image (juce::Image::RGB, 1200, 900, true);
    {
        juce::Graphics g (image);
        main->paint (g);
    }
    EXPECT_EQ (image.getPixelAt (600, 20), juce::Colour (pageLook::headingOrange));
    EXPECT_EQ (image.getPixelAt (600, 60), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (image.getPixelAt (1100, 84), juce::Colour (pageLook::lightFrameGrey));
}

TEST_F (MainContentComponentTest, RefreshDisconnectsAndReconnectsAfterTwoSeconds)
{
    build();
    connect();
    ASSERT_EQ (main->connectionState, ConnectionConnected);

    // Refresh closes both ports at once and defers the reconnection by 2000 ms through its own
    // timer.
    main->buttonClicked (main->refreshButton.get());
    drainMessages();
    EXPECT_EQ (main->midiOutput, nullptr);
    EXPECT_EQ (main->midiInput, nullptr);
    EXPECT_EQ (main->connectionState, 0); // closed ports connect nothing until the reconnection
    EXPECT_TRUE (main->isTimerRunning (TimerReconnect));
    EXPECT_EQ (main->getTimerInterval (TimerReconnect), 2000);

    // Firing that timer reconnects as the first connect did and schedules the full load again.
    main->fire (TimerReconnect);
    drainMessages();
    EXPECT_EQ (main->connectionState, ConnectionConnected);
    EXPECT_TRUE (main->isTimerRunning (TimerLoadAllStart));
    EXPECT_TRUE (instrument.isInputRunning());
}

// One offline cycle is the 3000 ms watchdog followed by the 1000 ms connect timer, 4000 ms in all.
TEST_F (MainContentComponentTest, OfflineAttemptsRepeatEveryFourSeconds)
{
    instrument.setPorts ({}, {});
    build();

    // With no ports, the connect attempt hands over to the watchdog and stops its own timer.
    main->fire (TimerConnect);
    EXPECT_EQ (main->getTimerInterval (TimerWatchdog), 3000);
    EXPECT_FALSE (main->isTimerRunning (TimerConnect));

    // The watchdog in turn restarts the connect timer at 1000 ms, closing the loop.
    main->fire (TimerWatchdog);
    EXPECT_EQ (main->getTimerInterval (TimerConnect), 1000);
    EXPECT_FALSE (main->loadFactoryWhenOffline);
    EXPECT_EQ (main->midiLog->getNumRows(), 0); // "Device lost" only when it was connected
}

TEST_F (MainContentComponentTest, TheWatchdogLogsALostInstrumentAndDoesNothingDuringAnUpdate)
{
    build();
    connect();

    // An update that no loader answers: it ends when its step waits run out.
    startUpdate();
    // While updateActive is nonzero, the watchdog leaves the connection alone.
    ASSERT_NE (main->updateActive, 0);
    main->fire (TimerWatchdog);
    EXPECT_EQ (main->connectionState, ConnectionConnected);

    runUpdateWaitsOut();
    ASSERT_EQ (main->updateActive, 0);
    const int rows = main->midiLog->getNumRows();
    // After the update, the same watchdog drops the connection, adds exactly one log row, stops
    // the input and restarts connecting.
    main->fire (TimerWatchdog);
    EXPECT_EQ (main->connectionState, 0);
    EXPECT_EQ (main->midiLog->getNumRows(), rows + 1);
    EXPECT_TRUE (main->isTimerRunning (TimerConnect));
    EXPECT_FALSE (instrument.isInputRunning());
}

TEST_F (MainContentComponentTest, DestructionReleasesThePortsAndTheLookAndFeel)
{
    build();
    connect();
    ASSERT_TRUE (instrument.isInputRunning());
    // Output closes are counted from here, so only the close done by destruction is measured.
    const int closesBefore = instrument.getOutputCloses();

    main.reset();
    EXPECT_FALSE (instrument.isInputRunning());
    EXPECT_EQ (instrument.getOutputCloses(), closesBefore + 1);
    EXPECT_EQ (instrument.getInputOpens(), instrument.getInputCloses());
    // Once destroyed, the component no longer leaves its custom class as the default look and
    // feel.
    EXPECT_EQ (dynamic_cast<juce::userLookAnddFeel_V4Custom*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
