// The OSC tab of the real main window on a (virtual) display. The picture is
// written as osc-page.png into $NELVOR_SNAPSHOT_DIR, or else into the working
// directory (the build's tests folder under ctest), for anyone to look at.

#include "EditorWindow.h"
#include "pages/sound/tabArgOsc.h"
#include "support/MessagePump.h"
#include "support/Picture.h"
#include "widgets/ImageButtonWithText.h"
#include "widgets/PageLook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace nelvor::test;

namespace
{
juce::File snapshotFile()
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("NELVOR_SNAPSHOT_DIR", {});
    const auto folder = dir.isNotEmpty() ? juce::File (dir) : juce::File::getCurrentWorkingDirectory();
    return folder.getChildFile ("osc-page.png");
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& wanted)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (wanted (image.getPixelAt (x, y)))
                ++count;
    return count;
}
} // namespace

TEST (OscPageWindow, ShowsTheOscTabWithItsFramesAndPictures)
{
    ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

    EditorWindow editor;
    ASSERT_TRUE (showsOnceDelivered (editor.window));

    auto* content = editor.content();
    ASSERT_NE (content, nullptr);
    ASSERT_EQ (content->tabs->getCurrentTabIndex(), 0);
    ASSERT_EQ (content->tabs->getCurrentTabName(), "OSC");

    auto& page = *content->oscPage;
    ASSERT_TRUE (page.isShowing());
    const auto pageArea = content->getLocalArea (&page, page.getLocalBounds());
    EXPECT_EQ (pageArea.getWidth(), 1018);
    EXPECT_EQ (pageArea.getHeight(), 550);
    EXPECT_TRUE (content->tabs->getBounds().contains (pageArea)) << pageArea.toString();

    const auto snapshot = content->createComponentSnapshot (content->getLocalBounds());
    const auto origin = pageArea.getPosition();

    // Inside the first LFO picture's frame, below the picture: the orange tint over white.
    const auto tint = snapshot.getPixelAt (origin.x + 690, origin.y + 102);
    EXPECT_NEAR (tint.getRed(), 251, 3);
    EXPECT_NEAR (tint.getGreen(), 222, 3);
    EXPECT_NEAR (tint.getBlue(), 191, 3);

    // The frame of the oscillator section.
    EXPECT_EQ (snapshot.getPixelAt (origin.x + 200, origin.y + 7), juce::Colour (pageLook::frameGrey));

    // The first oscillator's waveform picture draws its curve in orange.
    const auto isOrange = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 90 && c.getGreen() < 170 && c.getBlue() < 90; };
    EXPECT_GT (countPixels (snapshot, page.waveformPictures[0]->getBounds() + origin, isOrange), 40);

    const auto file = snapshotFile();
    ASSERT_TRUE (savePicture (snapshot, file)) << file.getFullPathName();
    EXPECT_GT (file.getSize(), 0);
    std::printf ("OSC page written to %s\n", file.getFullPathName().toRawUTF8());
}
