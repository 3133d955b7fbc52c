/*
 * Checks the main window on a real display. The first test builds the window with a simulated
 * instrument and checks that it comes up fixed at 1200 by 900, with a native title bar offering
 * only minimise and close, and that a few pixels no child covers have the expected page colours.
 * The second test uses an instrument with no ports and checks that the factory patches are loaded.
 * Both tests save their snapshots as PNG files in the working directory, and both stop at once
 * when no display is available.
 */
#include "app/SynthEditorApplication.h"
#include "support/DrivenMainComponent.h"
#include "support/MessagePump.h"
#include "support/Picture.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedInstrument.h"
#include "window/OfflineWindow.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

TEST (MainWindow, ShowsTheFixedSizeEditorWithMinimiseAndCloseOnly)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    SimulatedInstrument instrument;
    ScriptedDialogs dialogs;
    // The content is a DrivenMainComponent, so its timers run only when the test fires them, and
    // this test fires none.
    SynthEditorApplication::MainWindow window ("Nelvor Editor", std::make_unique<DrivenMainComponent> (instrument, dialogs));
    // Queued messages are delivered first, and then the test pumps until the window is showing, so
    // the peer that the style checks below read exists.
    ASSERT_TRUE (showsOnceDelivered (window));

    EXPECT_EQ (window.getName(), "Nelvor Editor");
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.isResizable());
    EXPECT_TRUE (window.isUsingNativeTitleBar());

    // These flags come from the peer. Besides the missing maximise and resize flags, the
    // constrainer below pins the minimum size to the content's 1200 by 900.
    const int flags = window.getDesktopWindowStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMaximiseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowIsResizable, 0);

    // The dynamic_cast yields null if the content is not a MainContentComponent, and the ASSERT
    // then ends the test before anything is dereferenced.
    auto* content = dynamic_cast<MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 1200);
    EXPECT_EQ (content->getHeight(), 900);
    EXPECT_EQ (content->tabs->getNumTabs(), 6);

    auto* limits = window.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 1200);
    EXPECT_EQ (limits->getMinimumHeight(), 900);

    // Pixels that no child covers: the top bar and the rule over the patch panel.
    const auto snapshot = content->createComponentSnapshot (content->getLocalBounds());
    // These comparisons are exact, so any antialiasing or a child drawn over these points makes
    // them fail.
    EXPECT_EQ (snapshot.getPixelAt (390, 5), juce::Colour (pageLook::headingOrange));
    EXPECT_EQ (snapshot.getPixelAt (1190, 30), juce::Colour (pageLook::headingOrange));
    EXPECT_EQ (snapshot.getPixelAt (1100, 84), juce::Colour (pageLook::lightFrameGrey));
    EXPECT_EQ (snapshot.getPixelAt (1195, 400), juce::Colour (0xFFFFFFFF));

    EXPECT_TRUE (savePicture (snapshot, juce::File::getCurrentWorkingDirectory().getChildFile ("main-window.png")));
}

TEST (MainWindow, WithoutTheInstrumentShowsTheFactoryPatches)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    // OfflineWindow gives the instrument no ports and fires the connect timer once before waiting
    // for the window to show.
    OfflineWindow offline;
    auto* content = offline.content;
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (offline.showing);
    // patchMemory must have exactly this size() once the factory patches are in place.
    EXPECT_EQ (content->patchMemory.size(), (size_t) 96256);

    // Written where the tests run (the build folder), for anyone to look at: the
    // editor as it starts, and each page.
    const std::pair<int, const char*> pictures[] = { { 0, "main-window-offline.png" }, { 1, "mod-page.png" }, { 2, "aux-page.png" }, { 3, "macro-page.png" }, { 4, "global-page.png" }, { 5, "expert-page.png" } };
    for (const auto& [tab, name] : pictures)
    {
        content->tabs->setCurrentTabIndex (tab);
        // Switching tabs posts messages, so the test waits until the new page is showing;
        // otherwise the snapshot could still hold the previous tab.
        EXPECT_TRUE (showsOnceDelivered (*content->tabs->getCurrentContentComponent())) << name;
        const auto snapshot = content->createComponentSnapshot (content->getLocalBounds());
        EXPECT_TRUE (savePicture (snapshot, juce::File::getCurrentWorkingDirectory().getChildFile (name))) << name;
    }
}
