// The transfer dialog of the real main window on a (virtual) display, in each of
// its five modes: the choice rows are LED toggles whose drawing stays clear of
// the row captions beside them.

#include "EditorWindow.h"
#include "library/saveLoadFileDialog.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace nelvor::test;

namespace
{
/** The pixels that a component paints by itself, in its parent's coordinates. */
std::set<std::pair<int, int>> paintedPixels (juce::Component& c)
{
    std::set<std::pair<int, int>> out;
    // Children are included in the snapshot, and any pixel with nonzero alpha counts as painted.
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true);
    // Adding the component's position moves the set into parent coordinates, so the sets of two
    // components sharing a parent can be compared pixel by pixel.
    const auto origin = c.getPosition();

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                out.insert ({ origin.x + x, origin.y + y });

    return out;
}
} // namespace

TEST (TransferDialogWindow, EveryModeShowsLedRowsClearOfTheirCaptions)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    EditorWindow editor;
    auto* content = editor.content();
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (showsOnceDelivered (editor.window));

    auto& dialog = *content->transferDialog;
    juce::Button* openers[] = { content->exportPatchesButton.get(), content->loadPatchesButton.get(),
                                content->loadFromDeviceButton.get(), content->saveToDeviceButton.get() };

    // Modes 0 to 3 open through the four opener buttons in order. Mode 4 opens through a posted
    // message, which drainMessages delivers before the checks.
    for (int mode = 0; mode < 5; ++mode)
    {
        SCOPED_TRACE (mode);
        if (mode < 4)
            content->buttonClicked (openers[mode]);
        else
            content->postMessage (new CCustomMessage (MsgOpenSavePatchDialog, 0, 0, 0));
        drainMessages();

        ASSERT_TRUE (dialog.isShowing());
        ASSERT_EQ (dialog.getMode(), mode);

        const std::pair<juce::ToggleButton*, juce::Label*> rows[] = { { dialog.scopeToggle1.get(), dialog.scopeLabel1.get() },
                                                                      { dialog.scopeToggle2.get(), dialog.scopeLabel2.get() },
                                                                      { dialog.scopeToggle3.get(), dialog.scopeLabel3.get() } };
        int rowsShown = 0;
        for (const auto& [toggle, caption] : rows)
        {
            // Hidden rows are neither checked nor counted.
            if (! toggle->isVisible())
                continue;
            ++rowsShown;

            // The caption text is streamed only to name the failing row.
            auto* look = dynamic_cast<juce::userLookAndFeel_toggleButton2*> (&toggle->getLookAndFeel());
            ASSERT_NE (look, nullptr);
            EXPECT_EQ (look->toggleStyle, 1) << caption->getText();

            const auto toggleDrawn = paintedPixels (*toggle);
            const auto captionDrawn = paintedPixels (*caption);
            ASSERT_FALSE (toggleDrawn.empty());
            ASSERT_FALSE (captionDrawn.empty()) << "the caption is drawn";

            // A single pixel painted by both the toggle and its caption fails the row.
            int crossing = 0;
            for (const auto& p : toggleDrawn)
                crossing += captionDrawn.count (p) > 0 ? 1 : 0;
            EXPECT_EQ (crossing, 0) << "toggle pixels over the caption \"" << caption->getText() << "\"";
        }
        // Modes 1 and 4 show two rows; the other modes show three.
        EXPECT_EQ (rowsShown, mode == 1 || mode == 4 ? 2 : 3);

        // Cancelling and draining must hide the dialog before the next mode opens it again.
        dialog.cancelButton->triggerClick();
        drainMessages();
        ASSERT_FALSE (dialog.isVisible());
    }
}
