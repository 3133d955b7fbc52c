#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class MainContentComponent;
class MidiDevices;
class Dialogs;

/** The application object: one main window for the program's life. */
class SynthEditorApplication : public juce::JUCEApplication
{
public:
    SynthEditorApplication();
    ~SynthEditorApplication() override;

    const juce::String getApplicationName() override { return "Nelvor Editor"; }
    const juce::String getApplicationVersion() override { return "1.0.9"; }
    /** One editor at a time. Without a display, though, the program only says so and
        ends: it must not hand over to an editor open elsewhere and end without a word. */
    bool moreThanOneInstanceAllowed() override { return ! hasDisplay(); }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    /** The window that holds the main component; not resizable, minimise and close only. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        MainWindow (const juce::String& name, MidiDevices& devices, Dialogs& dialogLayer);
        /** The window around a main component made elsewhere (tests hand in one
            whose timers they fire themselves). */
        MainWindow (const juce::String& name, std::unique_ptr<MainContentComponent> content);
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    /** True when a desktop to show windows on is there. */
    static bool hasDisplay();

private:
    std::unique_ptr<MidiDevices> midiDevices;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<MainWindow> mainWindow;
};
