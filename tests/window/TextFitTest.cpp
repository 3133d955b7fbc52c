// Every page and dialog of the real main window, painted with the typeface that
// the program draws with: each label, button, toggle and combo box must show its
// whole text inside its area, squeezed to no less than 90 % of its natural width,
// with a glyph for every character. A picture of each page and dialog is written
// into the working directory (the build's tests folder under ctest).

#include "app/SynthEditorApplication.h"
#include "widgets/Dialogs.h"
#include "library/category_manage.h"
#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/ModulationRouter.h"
#include "pages/sound/RouterNode.h"
#include "support/DrivenMainComponent.h"
#include "support/MessagePump.h"
#include "support/Picture.h"
#include "support/SimulatedInstrument.h"
#include "update/UpdateMessage.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"
#include "window/EditorWindow.h"
#include "window/TextFitCheck.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nelvor::test;

namespace
{
double relativeLuminance (juce::Colour c)
{
    auto channel = [] (juce::uint8 v) {
        const auto s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** The alert's icon is whatever it draws away from its texts and buttons: it must
    be there, whole inside the alert, clear of the texts, and read as well against
    the background as the texts do. */
void checkAlertIcon (juce::AlertWindow& alert, const juce::Image& picture, const juce::String& name)
{
    const auto background = alert.findColour (juce::AlertWindow::backgroundColourId);
    const auto textInk = TextFitCheck::inkOf (alert).getSmallestIntegerContainer();

    juce::Rectangle<int> icon;
    int count = 0;
    double red = 0, green = 0, blue = 0;
    for (int y = 3; y < picture.getHeight() - 3; ++y)
        for (int x = 3; x < picture.getWidth() - 3; ++x)
        {
            const juce::Point<int> p (x, y);
            if (textInk.contains (p))
                continue;
            bool onButton = false;
            for (auto* child : alert.getChildren())
                onButton = onButton || (dynamic_cast<juce::Button*> (child) != nullptr && child->isVisible() && child->getBounds().contains (p));
            const auto c = picture.getPixelAt (x, y);
            if (onButton || distance (c, background) < 90)
                continue;
            icon = count++ == 0 ? juce::Rectangle<int> (x, y, 1, 1) : icon.getUnion ({ x, y, 1, 1 });
            red += c.getRed();
            green += c.getGreen();
            blue += c.getBlue();
        }

    ASSERT_GT (count, 200) << name << ": no icon drawn";
    EXPECT_TRUE (alert.getLocalBounds().reduced (4).contains (icon)) << name << ": icon at " << icon.toString() << " is cut by the edge";
    EXPECT_FALSE (icon.intersects (textInk)) << name << ": icon at " << icon.toString() << " overlaps the text at " << textInk.toString();

    const juce::Colour iconColour ((juce::uint8) (red / count), (juce::uint8) (green / count), (juce::uint8) (blue / count));
    const auto textColour = alert.findColour (juce::AlertWindow::textColourId);
    EXPECT_GE (contrast (iconColour, background), 0.9 * contrast (textColour, background))
        << name << ": icon colour " << iconColour.toDisplayString (false) << " on " << background.toDisplayString (false);
}

void writePicture (const juce::Image& image, const juce::String& name)
{
    EXPECT_TRUE (savePicture (image, juce::File::getCurrentWorkingDirectory().getChildFile (name))) << name;
}

/** Dialogs that build the alert windows exactly as the framework does when it shows
    one, hand each to the test and answer "No" or cancel. */
class AlertRenderingDialogs final : public Dialogs
{
public:
    std::function<void (juce::AlertWindow&, const juce::StringArray& texts)> onAlert;

    void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& button) override
    {
        show (icon, title, text, { button });
    }

    bool askYesNo (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::String& yes, const juce::String& no) override
    {
        show (icon, title, text, { yes, no });
        return false;
    }

    juce::File chooseFileToOpen (const juce::String&, const juce::String&) override { return {}; }
    juce::File browseForFileToSave (const juce::String&, const juce::String&) override { return {}; }

private:
    void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text, const juce::StringArray& buttons)
    {
        std::unique_ptr<juce::AlertWindow> window (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
            title, text, buttons[0], buttons[1], {}, icon, buttons.size(), nullptr));
        juce::StringArray texts { title, text };
        texts.addArray (buttons);
        if (onAlert)
            onAlert (*window, texts);
    }
};

class TextFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (SynthEditorApplication::hasDisplay()) << "run under xvfb-run";

        window = std::make_unique<SynthEditorApplication::MainWindow> ("Nelvor Editor", std::make_unique<DrivenMainComponent> (instrument, dialogs));
        content = dynamic_cast<MainContentComponent*> (window->getContentComponent());
        ASSERT_NE (content, nullptr);
        ASSERT_TRUE (showsOnceDelivered (*window));

        dialogs.onAlert = [this] (juce::AlertWindow& alert, const juce::StringArray& texts) {
            const auto name = "alert-" + juce::String (++alertCount) + ".png";
            check.checkPainted (alert, alert, name + " (\"" + texts[0] + "\")", texts);
            check.checkTree (alert, alert, name);
            const auto picture = alert.createComponentSnapshot (alert.getLocalBounds());
            checkAlertIcon (alert, picture, name);
            writePicture (picture, name);
        };
    }

    void TearDown() override
    {
        dialogs.onAlert = nullptr;
        window = nullptr;
    }

    /** Checks the texts inside subtree as the window shows them now, and writes a
        picture of the window where a name is given. */
    void checkAndPicture (juce::Component& subtree, const juce::String& place, const juce::String& pictureName,
                          juce::Component* skip = nullptr)
    {
        // What the changes before posted (clicks, notifications) has arrived.
        drainMessages();
        check.checkTree (subtree, *content, place, skip);
        check.checkTooltips (subtree, *content, place);
        if (pictureName.isNotEmpty())
            writePicture (content->createComponentSnapshot (content->getLocalBounds()), pictureName);
    }

    SimulatedInstrument instrument;
    AlertRenderingDialogs dialogs;
    std::unique_ptr<SynthEditorApplication::MainWindow> window;
    MainContentComponent* content = nullptr;
    TextFitCheck check;
    int alertCount = 0;
};
} // namespace

TEST_F (TextFit, EveryPageAndDialogShowsItsWholeTextInTheProgramsTypeface)
{
    auto& tabs = *content->tabs;

    // Rows of the message log, status lines with descenders among them.
    content->logStatus ("Get versions.");
    content->logStatus ("Load patch OK.");
    content->logStatus ("Device lost, try to connect again...");
    drainMessages();
    content->midiLog->showNewRows();

    // The main window's own controls, then each page.
    checkAndPicture (*content, "main window", {}, tabs.getCurrentContentComponent());
    auto& logTable = content->midiLog->getTable();
    for (int row = 0; row < logTable.getNumRows(); ++row)
        if (auto* rowComponent = logTable.getComponentForRowNumber (row))
            check.checkPainted (*rowComponent, *content, "message log row " + juce::String (row + 1), {});

    // (The plain pages' pictures come from the main window's own test.)
    for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
    {
        tabs.setCurrentTabIndex (tab);
        checkAndPicture (*tabs.getCurrentContentComponent(), tabs.getTabNames()[tab] + " page", {});
    }

    // MOD: routes 10 to 16 link to the first route, which shows their two-digit marks.
    tabs.setCurrentTabIndex (1);
    for (int route = 9; route < 16; ++route)
    {
        auto& node = *content->modPage->getRoute (route);
        node.sourceCombo->setSelectedId (2, juce::sendNotificationSync);
        node.destinationCombo->setSelectedId (65, juce::sendNotificationSync);
    }
    checkAndPicture (*content->modPage, "MOD page with links", "mod-page-links.png");

    // AUX: every insert effect shows its own knobs; FX 3 in tempo sync shows its note list.
    tabs.setCurrentTabIndex (2);
    auto& aux = *content->auxPage;
    for (int type = 1; type <= aux.insertTypeCombo->getNumItems(); ++type)
    {
        aux.insertTypeCombo->setSelectedId (type, juce::sendNotificationSync);
        checkAndPicture (aux, "AUX page, FX 1 \"" + aux.insertTypeCombo->getText() + "\"", {});
    }
    aux.fx3TypeCombo->setSelectedId (15, juce::sendNotificationSync);
    aux.fx3TempoSyncToggle.setToggleState (true, juce::sendNotificationSync);
    checkAndPicture (aux, "AUX page, FX 3 in tempo sync", "aux-page-effects.png");

    // EXPERT MODE with its settings shown.
    tabs.setCurrentTabIndex (5);
    content->expertPage->showSettingsButton->triggerClick();
    checkAndPicture (*content->expertPage, "EXPERT MODE page with settings", "expert-page-settings.png");

    // The transfer dialog in each mode and with each choice; the category manager;
    // the update panel.
    tabs.setCurrentTabIndex (0);
    auto& transfer = *content->transferDialog;
    const char* modeNames[] = { "export", "load-file", "load-device", "save-device", "save-patch" };
    for (int mode = 0; mode <= 4; ++mode)
    {
        content->setMainControlsEnabled (false);
        transfer.setMode (mode);
        transfer.setVisible (true);
        int row = 0;
        for (auto* choice : { transfer.scopeToggle1.get(), transfer.scopeToggle2.get(), transfer.scopeToggle3.get() })
        {
            ++row;
            if (! choice->isShowing())
                continue;
            choice->triggerClick();
            checkAndPicture (transfer, "transfer dialog (" + juce::String (modeNames[mode]) + ", choice " + juce::String (row) + ")", {});
        }
        checkAndPicture (transfer, "transfer dialog (" + juce::String (modeNames[mode]) + ")",
                         "transfer-dialog-" + juce::String (modeNames[mode]) + ".png");
        transfer.setVisible (false);
        content->setMainControlsEnabled (true);
    }

    content->categoryManager->setVisible (true);
    checkAndPicture (*content->categoryManager, "category manager", "category-manager.png");
    content->categoryManager->setVisible (false);

    content->updatePanel->setMessage ("Updating firmware 2 ...");
    content->updatePanel->setProgress (40.0);
    content->updatePanel->setVisible (true);
    checkAndPicture (*content->updatePanel, "update panel", "update-panel.png");
    content->updatePanel->setVisible (false);

    // The alerts: a question, and warnings with a short and a long text.
    tabs.setCurrentTabIndex (4);
    content->globalPage->factoryResetButton->triggerClick();
    drainMessages();
    content->showAlertBox ("Error", "Nelvor is not connected!", "OK");
    content->saveMidiLog (juce::File::getCurrentWorkingDirectory().getChildFile ("no such folder").getChildFile ("messages.txt").getFullPathName());
    EXPECT_EQ (alertCount, 3);

    EXPECT_GT (check.textsChecked, 500);
    EXPECT_TRUE (check.offenders.isEmpty()) << check.offenders.size() << " texts do not read well:\n"
                                            << check.offenders.joinIntoString ("\n");
    std::printf ("Typefaces drawn with: %s\n", check.typefacesUsed.joinIntoString (", ").toRawUTF8());
}
