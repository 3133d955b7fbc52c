// What a dialog does to the look of the window it holds, and to a tooltip that is
// up when it opens.

#include "widgets/Dialogs.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "window/OfflineWindow.h"

#include <gtest/gtest.h>

#include <map>

using namespace nelvor::test;

namespace
{
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** How strongly the area stands out from the window's white: the summed colour
    distance of its pixels from white. */
long inkAgainstWhite (const juce::Image& image, juce::Rectangle<int> area)
{
    long ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += distance (image.getPixelAt (x, y), juce::Colours::white);
    return ink;
}

/** Pixels of the area that stand out from its most common colour (its fill). */
int pixelsStandingOut (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];

    juce::uint32 fill = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie (fill, most) = std::tie (colour, count);

    int standingOut = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            standingOut += distance (image.getPixelAt (x, y), juce::Colour (fill)) > 60 ? 1 : 0;
    return standingOut;
}
} // namespace

TEST (DisabledLook, ADialogFadesWhatItDisablesAndLeavesSwitchesReadable)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    OfflineWindow offline;
    auto* content = offline.content;
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (offline.showing);

    // GLOBAL: its "Local" and "Wave Display" switches are on, left of where the
    // transfer dialog opens.
    content->tabs->setCurrentTabIndex (4);
    ASSERT_TRUE (showsOnceDelivered (*content->globalPage));

    // A patch inside the bank, so that both arrows can be used until the dialog opens.
    auto& selector = *content->patchSelectorPanel;
    selector.setCurrentPatch (0, 4);
    auto& page = *content->globalPage;
    const std::pair<const char*, juce::Component*> faded[] = {
        { "Save Patch", selector.savePatchButton.get() },
        { "Edit", selector.editButton.get() },
        { "<", selector.prevArrowLabel.get() },
        { ">", selector.nextArrowLabel.get() },
        { "Load Patch(es)", content->loadPatchesButton.get() },
        { "Export Patch(es)", content->exportPatchesButton.get() },
        { "Load from Nelvor", content->loadFromDeviceButton.get() },
        { "Save to Nelvor", content->saveToDeviceButton.get() },
        { "keyboard", content->keyboard.get() },
    };
    for (const auto& [name, control] : faded)
        ASSERT_TRUE (control->isEnabled()) << name;

    const auto area = [content] (juce::Component& c) { return content->getLocalArea (&c, c.getLocalBounds()); };
    const auto before = content->createComponentSnapshot (content->getLocalBounds());

    // The click, and all that it sets off, arrives as messages.
    content->loadPatchesButton->triggerClick();
    drainMessages();
    ASSERT_TRUE (content->transferDialog->isVisible());
    const auto after = content->createComponentSnapshot (content->getLocalBounds());

    for (const auto& [name, control] : faded)
    {
        EXPECT_FALSE (control->isEnabled()) << name;
        EXPECT_LT ((double) inkAgainstWhite (after, area (*control)), 0.6 * (double) inkAgainstWhite (before, area (*control)))
            << name << " is not drawn faded while the dialog is open";
    }

    // A disabled switch that is on still shows the word "ON" on its faded box.
    for (const auto& [name, toggle] : { std::pair { "Local", page.localToggle.get() }, std::pair { "Wave Display", page.waveDisplayToggle.get() } })
    {
        ASSERT_TRUE (toggle->getToggleState()) << name;
        const auto boxH = (2 * toggle->getHeight()) / 3;
        const auto box = area (*toggle).withTrimmedLeft (4).withTrimmedTop (6).withWidth (toggle->getWidth() - 8).withHeight (boxH - 8);
        EXPECT_GT (pixelsStandingOut (after, box), 15) << name << ": no \"ON\" to be seen";
    }
}

TEST (DisabledLook, AnAlertTakesDownTheTooltipThatIsUp)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    juce::TooltipWindow tooltips (nullptr, 300);
    tooltips.displayTip ({ 200, 200 }, "Restore Nelvor  to factory default.");
    ASSERT_TRUE (tooltips.isVisible());

    JuceDialogs dialogs;
    dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", "Nelvor is not connected!", "OK");
    EXPECT_FALSE (tooltips.isVisible());

    auto* alert = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (alert, nullptr);
    alert->exitModalState (0);
    drainMessages();
}
