// Tests that need a real desktop: real mouse drags between the draggable lists
// and an opened combo-box popup. They run under a virtual X server
// (xvfb-run) and are skipped where there is no display.
#include "widgets/CustomComboBox.h"
#include "widgets/MyListBoxModel.h"
#include "widgets/MyListComponent.h"
#include "support/MessagePump.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if ! JUCE_WINDOWS
    #include <dlfcn.h>
#endif

using namespace nelvor::test;

namespace
{
bool haveDisplay()
{
#if ! JUCE_WINDOWS
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
#endif
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

#define SKIP_WITHOUT_DISPLAY() \
    if (! haveDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)"

// The framework's X11 code decodes its built-in drag-hand cursor (a GIF) with a
// read before the start of a buffer, which the undefined-behaviour sanitizer
// stops at. Rows show that cursor, so real drags cannot run in that build.
bool underUndefinedBehaviourSanitizer()
{
#if JUCE_WINDOWS
    return false; // the Windows build has no sanitizers
#else
    return dlsym (RTLD_DEFAULT, "__ubsan_handle_out_of_bounds_abort") != nullptr
        || dlsym (RTLD_DEFAULT, "__ubsan_handle_out_of_bounds") != nullptr;
#endif
}

std::vector<int> itemsOf (MyListBoxItemData& data)
{
    return { data.patchRefs.begin(), data.patchRefs.end() };
}

// Two lists side by side in a window on the desktop, driven through the
// window's peer as the operating system would.
struct ListsOnScreen : ::testing::Test
{
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();

        if (underUndefinedBehaviourSanitizer())
            GTEST_SKIP() << "the framework's X11 drag cursor trips the undefined-behaviour sanitizer";

        window.setBounds (50, 50, 420, 240);
        setUpList (left, leftModel, leftData, 0, true, { 10, 11, 12, 13 });
        setUpList (right, rightModel, rightData, 210, false, { 100, 200, 300 });
        rightModel.listId = 1;

        window.addToDesktop (0);
        window.setVisible (true);
        peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // What putting the window up posted has arrived, and the window shows.
        drainMessages();
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing(); }));
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        left.setModel (nullptr);
        right.setModel (nullptr);
    }

    void setUpList (DraggableListBox& list, MyListBoxModel& model, MyListBoxItemData& data,
                    int x, bool flags, std::vector<int> items)
    {
        for (auto item : items)
            data.appendItem (item);

        model.showDeleteButton = model.allowReorder = model.acceptDrops = flags;
        list.setModel (&model);
        list.setRowHeight (24);
        list.setBounds (x, 0, 200, 240);
        window.addAndMakeVisible (list);
        list.updateContent();
    }

    void mouse (juce::Point<int> at, juce::ModifierKeys mods)
    {
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    void dragFromTo (juce::Point<int> from, juce::Point<int> to)
    {
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        mouse (from, {});
        mouse (from, down);

        for (int step = 1; step <= 8; ++step)
            mouse (from + (to - from) * step / 8, down);

        mouse (to, {});
    }

    juce::Component window;
    MyListBoxItemData leftData, rightData;
    DraggableListBox left, right;
    MyListBoxModel leftModel { left, leftData }, rightModel { right, rightData };
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

TEST_F (ListsOnScreen, ARowDraggedFromTheRightListLandsInTheLeftList)
{
    // Right row 1 onto the upper half of left row 2.
    dragFromTo ({ 260, 24 + 12 }, { 60, 2 * 24 + 4 });

    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 10, 11, 200, 12, 13 }));
    EXPECT_EQ (itemsOf (rightData), (std::vector<int> { 100, 300 }));
}

TEST_F (ListsOnScreen, ARowDraggedWithinTheLeftListReordersIt)
{
    dragFromTo ({ 60, 12 }, { 60, 3 * 24 + 20 });
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 11, 12, 13, 10 }));
}

TEST_F (ListsOnScreen, ADropBelowTheLastRowChangesNothing)
{
    dragFromTo ({ 260, 12 }, { 60, 200 });
    EXPECT_EQ (itemsOf (leftData), (std::vector<int> { 10, 11, 12, 13 }));
    EXPECT_EQ (itemsOf (rightData), (std::vector<int> { 100, 200, 300 }));
}

TEST (ComboPopupOnScreen, OpensInTheProgramsColoursWithTheSelectionTicked)
{
    SKIP_WITHOUT_DISPLAY();

    juce::LookAndFeel_V4 lf;
    juce::Component window;
    window.setLookAndFeel (&lf);
    window.setBounds (50, 50, 300, 200);
    CustomComboBox box ("values");
    box.setBounds (10, 10, 140, 22);
    box.setPopupItemHeight (30);
    window.addAndMakeVisible (box);
    for (int id = 1; id <= 5; ++id)
        box.addItem ("item " + juce::String (id), id);
    box.setSelectedId (2, juce::dontSendNotification);
    int changes = 0;
    box.onChange = [&] { ++changes; };

    window.addToDesktop (0);
    window.setVisible (true);
    drainMessages();
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing(); }));

    box.showPopup();

    // The menu window opens at once (later it may close itself when the
    // application is not in front, which a bare X server cannot arrange).
    auto* menuWindow = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (menuWindow, nullptr) << "the menu opened";
    EXPECT_GE (menuWindow->getWidth(), 140) << "at least as wide as the box";
    EXPECT_GE (menuWindow->getHeight(), 5 * 30) << "items as high as asked";
    EXPECT_LT (menuWindow->getHeight(), 6 * 30);

    // The colours went onto the look-and-feel in effect for the box.
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (pageLook::listOrange));
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xFFEFEFEF));

    int ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    EXPECT_EQ (ticked, 2);

    // The menu hands its (empty) result to the box in a message.
    juce::PopupMenu::dismissAllActiveMenus();
    drainMessages();
    EXPECT_EQ (changes, 0) << "a menu closed without a choice changes nothing";
    EXPECT_EQ (box.getSelectedId(), 2);

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
