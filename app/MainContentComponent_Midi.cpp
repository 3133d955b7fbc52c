// MIDI plumbing: the port lists, opening the instrument's ports, sending, the
// on-screen keyboard and the MIDI input callback.

#include "app/MainContentComponent.h"

#include "device/SysexCodes.h"
#include "pages/settings/allOther.h"
#include "widgets/CustomComboBox.h"
#include "widgets/MidiEventLog.h"

namespace
{
/** Both spellings are the instrument's own port names; nothing else is taken. */
bool isInstrumentPortName (const juce::String& name)
{
    return name == "Nelvor" || name == "NelVor";
}

void disableAllItems (juce::ComboBox& box)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        box.setItemEnabled (box.getItemId (i), false);
}
} // namespace

void MainContentComponent::fillDeviceList (juce::ComboBox& box, const juce::StringArray& names)
{
    box.clear (juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);
}

void MainContentComponent::openMidiOutput()
{
    const auto names = midiDevices.getOutputNames();
    scanStreamOn = false;

    fillDeviceList (*deviceOutCombo, names);
    midiOutput.reset();

    if (names.isEmpty())
        return;

    disableAllItems (*deviceOutCombo);

    int found = -1;
    for (int i = 0; i < names.size() && found < 0; ++i)
        if (isInstrumentPortName (names[i]))
            found = i;

    if (found < 0)
    {
        // No instrument: the list's change handler opens the first output.
        deviceOutCombo->setSelectedItemIndex (0, juce::sendNotificationAsync);
        return;
    }

    deviceOutCombo->setItemEnabled (found + 1, true);
    deviceOutCombo->setSelectedItemIndex (found, juce::dontSendNotification);
    midiOutput = midiDevices.openOutput (deviceOutCombo->getSelectedItemIndex());
    if (midiOutput != nullptr)
        connectionState |= ConnectionOutputOpen;
}

void MainContentComponent::openMidiInput()
{
    const auto names = midiDevices.getInputNames();
    fillDeviceList (*deviceInCombo, names);
    disableAllItems (*deviceInCombo);

    for (int i = 0; i < names.size(); ++i)
    {
        if (! isInstrumentPortName (names[i]))
            continue;

        // The new port replaces the one held before, also when it fails to open.
        if (midiInput != nullptr)
            midiInput->stop();
        midiInput = midiDevices.openInput (i, this);

        if (midiInput != nullptr)
        {
            deviceInCombo->setItemEnabled (i + 1, true);
            midiInput->start();
            deviceInCombo->setSelectedItemIndex (i, juce::dontSendNotification);
            midiInputIndex = i;
            connectionState |= ConnectionInputOpen;
            globalPage->setProductName (names[i]);
            break;
        }
    }

    controllerParserState.reset();
}

void MainContentComponent::closeMidiInput()
{
    if (midiInput != nullptr)
    {
        midiInput->stop();
        midiInput.reset();
    }
}

void MainContentComponent::closeMidiOutput()
{
    midiOutput.reset();
}

void MainContentComponent::reopenChosenInput()
{
    if (midiInput != nullptr)
        midiInput->stop();

    resetKeyboardState();

    const int index = deviceInCombo->getSelectedItemIndex();
    auto input = index >= 0 ? midiDevices.openInput (index, this) : nullptr;
    midiInput = std::move (input);

    if (midiInput != nullptr)
    {
        midiInput->start();
        deviceInCombo->setSelectedItemIndex (index, juce::dontSendNotification);
    }

    controllerParserState.reset();
}

void MainContentComponent::showOpenPorts()
{
    // The lists show the ports that are open, without telling anyone.
    auto show = [] (juce::ComboBox& box, const juce::String& name) {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == name)
            {
                box.setSelectedItemIndex (i, juce::dontSendNotification);
                return;
            }
        box.setSelectedId (0, juce::dontSendNotification);
    };
    show (*deviceOutCombo, midiOutput != nullptr ? midiOutput->getName() : juce::String());
    show (*deviceInCombo, midiInput != nullptr ? midiInput->getName() : juce::String());
}

void MainContentComponent::reopenChosenOutput()
{
    midiOutput.reset();
    const int index = deviceOutCombo->getSelectedItemIndex();
    if (index >= 0)
        midiOutput = midiDevices.openOutput (index);
}

bool MainContentComponent::sendSysEx (const juce::uint8* bytes, int count, int owner)
{
    // While the instrument is being updated it hears only the update's own
    // messages (sent apart from this): nothing queued before the update, nor any
    // late answer's consequence, may reach it in the middle of a write.
    if (midiOutput == nullptr || bytes == nullptr || count <= 0 || updateActive)
        return false;

    midiOutput->sendMessageNow (juce::MidiMessage (bytes, count, 0.0));
    logSysEx (MidiLogOut, bytes, count);

    // From now on the instrument owes its answer, whoever waits for it.
    if (const auto asked = Asked::of (bytes, count))
        owedAnswers.sent (owner, *asked);
    return true;
}

bool MainContentComponent::sendSysEx (const std::vector<juce::uint8>& message, int owner)
{
    return sendSysEx (message.data(), (int) message.size(), owner);
}

void MainContentComponent::sendChannelMessage (juce::uint8 status, juce::uint8 data1, juce::uint8 data2)
{
    if (midiOutput == nullptr)
        return;

    const int channelIndex = juce::jmax (0, sendChannelCombo->getSelectedItemIndex());
    const juce::uint8 bytes[] = { (juce::uint8) (status + channelIndex), data1, data2 };
    const juce::MidiMessage message (bytes, 3, 0.0);
    midiOutput->sendMessageNow (message);
    midiLog->logMessage (MidiLogOut, message);
}

void MainContentComponent::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (midiChannel != keyboard->getMidiChannel())
        return;

    int v = (int) (velocity * 127.0f);
    if (v == 0)
        v = 1;
    sendChannelMessage (0x90, (juce::uint8) (midiNoteNumber & 0x7F), (juce::uint8) juce::jmin (v, 127));
}

void MainContentComponent::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float)
{
    // Released keys go out as a note-on with velocity 0, never as status 0x80.
    if (midiChannel == keyboard->getMidiChannel())
        sendChannelMessage (0x90, (juce::uint8) (midiNoteNumber & 0x7F), 0);
}

void MainContentComponent::resetKeyboardState()
{
    // Losing focus is how the keyboard lets go of the keys held by mouse or keys.
    keyboard->focusLost (juce::Component::focusChangedDirectly);
    for (int ch = 1; ch <= 16; ++ch)
        keyboardState.allNotesOff (ch);

    // Forget every note state and pending event: nothing may sound afterwards.
    keyboardState.reset();
}

void MainContentComponent::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // Runs on the MIDI input thread: filter, copy, post. Nothing else.
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();
    if (raw == nullptr || size <= 0)
        return;

    if (raw[0] == 0xF0)
    {
        // Longer messages cannot be handed over whole: drop them rather than copy
        // past the staging buffer.
        if (size > CCustomMessage::dataSize)
            return;

        // Only the instrument's maker's messages, of the two protocols the editor speaks.
        const int n = size - 2;
        if (isUpdateSysex (raw, size))
        {
            std::memcpy (updateReceiveBuffer, raw, (size_t) (n + 1));
            updateReceiveBuffer[n + 1] = 0xF7;
            postMessage (new CCustomMessage (MsgIncomingUpdateSysEx, (juce::uint16) (n + 2), updateReceiveBuffer));
        }
        else if (isEditorSysex (raw, size))
        {
            std::memcpy (sysexReceiveBuffer, raw, (size_t) (n + 1));
            sysexReceiveBuffer[n + 1] = 0xF7;
            postMessage (new CCustomMessage (MsgIncomingSysEx, (juce::uint16) (n + 2), sysexReceiveBuffer));
        }
        return;
    }

    if (size < 2)
        return;

    const int status = raw[0] & 0xF0;
    const int channel = (raw[0] & 0x0F) + 1;
    const int data1 = raw[1] & 0x7F;
    const int data2 = size > 2 ? (raw[2] & 0x7F) : 0;
    const int inputIndex = 0; // the one editor input

    switch (status)
    {
        case 0xB0: postMessage (new CCustomMessage (MsgIncomingController, channel + 256 * inputIndex, data1, data2)); break;
        case 0x90:
            postMessage (new CCustomMessage (data2 > 0 ? MsgIncomingNoteOn : MsgIncomingNoteOff, channel, data1, data2));
            break;
        case 0x80: postMessage (new CCustomMessage (MsgIncomingNoteOff, channel, data1, data2)); break;
        case 0xE0: postMessage (new CCustomMessage (MsgIncomingPitchBend, channel, (data2 << 7) | data1, 0)); break;
        case 0xA0: postMessage (new CCustomMessage (MsgIncomingPolyPressure, channel, data1, data2)); break;
        case 0xC0: postMessage (new CCustomMessage (MsgIncomingProgram, channel, data1, 0)); break;
        case 0xD0: postMessage (new CCustomMessage (MsgIncomingChannelPressure, channel, data1, 0)); break;
        default: break;
    }
}
