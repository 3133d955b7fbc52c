/*
 * Builds the MIDI device layer, the dialog layer and the main window when the application starts,
 * and destroys them in the opposite order when it ends, since the window's content is built from
 * references to both. Without a display it writes a message to the error stream, sets the return
 * value to 1 and quits before creating anything.
 */
#include "app/SynthEditorApplication.h"

#include "widgets/Dialogs.h"
#include "app/MainContentComponent.h"
#include "device/MidiDevices.h"

#include <iostream>

SynthEditorApplication::SynthEditorApplication() = default;
SynthEditorApplication::~SynthEditorApplication() = default;

bool SynthEditorApplication::hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void SynthEditorApplication::initialise (const juce::String&)
{
    if (! hasDisplay())
    {
        std::cerr << "Nelvor Editor: no display to show the window on (is DISPLAY set?)." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    midiDevices = std::make_unique<JuceMidiDevices>();
    dialogs = std::make_unique<JuceDialogs>();
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), *midiDevices, *dialogs);
}

void SynthEditorApplication::shutdown()
{
    // The window goes first because its content was built from references to the dialogs and
    // devices released after it.
    mainWindow = nullptr;
    dialogs = nullptr;
    midiDevices = nullptr;
}

SynthEditorApplication::MainWindow::MainWindow (const juce::String& name, MidiDevices& devices, Dialogs& dialogLayer)
    : MainWindow (name, std::make_unique<MainContentComponent> (devices, dialogLayer))
{
}

SynthEditorApplication::MainWindow::MainWindow (const juce::String& name, std::unique_ptr<MainContentComponent> content)
    : DocumentWindow (name, juce::Colour (0xFFD3D3D3), DocumentWindow::minimiseButton | DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (true);
    // The window owns the content from here; the second argument sizes the window to it, so
    // centreWithSize uses the content's size.
    setContentOwned (content.release(), true);
    centreWithSize (getWidth(), getHeight());
    setResizeLimits (1200, 900, 65536, 65536);
    setResizable (false, false);
    setVisible (true);
    addToDesktop (getDesktopWindowStyleFlags());
}

void SynthEditorApplication::MainWindow::closeButtonPressed()
{
    // Closing takes the same path as a system quit request, which ends the application through
    // quit.
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
