// Entries of the MIDI message log, and saving it.

#include "app/MainContentComponent.h"

#include "widgets/Dialogs.h"
#include "widgets/MidiEventLog.h"

// Hands the text to the global logStatus with this component's MIDI log, so callers need no access
// to the log widget.
void MainContentComponent::logStatus (const juce::String& text)
{
    ::logStatus (*midiLog, text);
}

void MainContentComponent::logSysEx (int device, const juce::uint8* bytes, int count)
{
    ::logSysEx (*midiLog, device, bytes, count);
}

// Writes the log's store to path; only a failed write gets a warning alert, and a successful one
// shows nothing.
void MainContentComponent::saveMidiLog (const juce::String& path)
{
    if (! writeMidiLogFile (midiLog->getStore(), path))
        dialogs.showAlert (juce::MessageBoxIconType::WarningIcon, "Error", getMidiLogSaveErrorMessage (path), "OK");
}
