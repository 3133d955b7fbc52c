// Incoming channel messages: logged, notes shown on the keyboard, the
// instrument's patch changes followed, controllers and NRPNs shown on the pages.
// Nothing goes back to the instrument and the edit buffer is left alone.

#include "app/MainContentComponent.h"

#include "device/MidiEventLog.h"
#include "library/patchSelector.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/ModulationRouter.h"
#include "pages/sound/tabArgOsc.h"
#include "widgets/sliderComboBox.h"

void MainContentComponent::handleChannelMessage (const CCustomMessage& message)
{
    const int channelIndex = (message.a - 1) & 0x0F;
    const int b = message.b;
    const int c = message.c;

    int status = 0;
    juce::uint8 data1 = (juce::uint8) (b & 0x7F);
    juce::uint8 data2 = (juce::uint8) (c & 0x7F);

    switch (message.type)
    {
        case MsgIncomingNoteOff: status = 0x80; break;
        case MsgIncomingNoteOn: status = 0x90; break;
        case MsgIncomingPolyPressure: status = 0xA0; break;
        case MsgIncomingController: status = 0xB0; break;
        case MsgIncomingProgram: status = 0xC0; data2 = 0; break;
        case MsgIncomingChannelPressure: status = 0xD0; data2 = 0; break;
        case MsgIncomingPitchBend:
            status = 0xE0;
            data1 = (juce::uint8) (b & 0x7F);
            data2 = (juce::uint8) ((b >> 7) & 0x7F);
            break;
        default: return;
    }

    const juce::uint8 bytes[] = { (juce::uint8) (status + channelIndex), data1, data2 };
    midiLog->logBytes (MidiLogIn, bytes, 3);

    // Notes from the instrument light the keys on a channel the keyboard does not
    // play on, so they are never sent back.
    const int shownChannel = (keyboard->getMidiChannel() & 0x0F) + 1;
    const int note = b & 0x7F;

    switch (message.type)
    {
        case MsgIncomingNoteOff:
            keyboardState.noteOff (shownChannel, note, (float) c / 127.0f);
            break;

        case MsgIncomingNoteOn:
        {
            const auto& arpeggiator = paramExtraControls[168];
            const bool arpeggiatorOn = ! arpeggiator.isEmpty() && arpeggiator[0] != nullptr && arpeggiator[0]->getToggleState();
            if (! arpeggiatorOn)
                keyboardState.noteOn (shownChannel, note, (float) c / 127.0f);

            if (tabs->getCurrentTabIndex() == 5)
            {
                expertPage->selectKey (note);
                expertPage->showIncomingVelocity (c);
            }
            break;
        }

        case MsgIncomingController:
            applyController ((message.a / 256) & 0x0F, message);
            break;

        case MsgIncomingProgram:
            applyProgramChange (b & 0x7F);
            break;

        default:
            break;
    }
}

void MainContentComponent::showOnKnob (int param, int value)
{
    if (auto* knob = paramControl[(size_t) param])
        knob->setValue (value, juce::dontSendNotification);
}

void MainContentComponent::showOnList (int param, int itemId)
{
    if (auto* list = paramCombo[(size_t) param])
        list->setSelectedId (itemId, juce::dontSendNotification);
}

void MainContentComponent::showOnToggle (int param, int element, bool on)
{
    const auto& toggles = paramExtraControls[(size_t) param];
    if (juce::isPositiveAndBelow (element, toggles.size()))
        if (auto* toggle = toggles[element])
            toggle->setToggleState (on, juce::dontSendNotification);
}

void MainContentComponent::applyController (int inputIndex, const CCustomMessage& message)
{
    const int ch = (message.a - 1) & 0x0F;
    const int controller = message.b;
    const int v = message.c;

    auto& rpn = controllerParserState.rpnNumber[inputIndex][ch];
    auto& nrpn = controllerParserState.nrpnNumber[inputIndex][ch];
    auto& mode = controllerParserState.parameterNumberMode[inputIndex][ch];

    bool acted = true;

    switch (controller)
    {
        case 0:
            if (ch == globalPage->getGlobalSetting (2))
                pendingBankSelect = v;
            return;

        case 98: nrpn |= v; mode = 0; break;
        case 99: nrpn = v << 8; mode = 0; break;
        case 100: rpn |= v; mode = 1; break;
        case 101: rpn = v << 8; mode = 1; break;

        case 6:
            if (mode == 0)
            {
                applyNrpn (nrpn, v);
                return;
            }
            if (rpn != 0)
                return;
            showOnKnob (21, v);
            break;

        case 3:
        case 35:
            if (auto* cutoff = paramControl[106])
            {
                const int knob = (int) cutoff->getValue();
                const int value = controller == 3 ? (v << 7) | (knob & 0x7F) : (knob & 0x3F80) | v;
                cutoff->setValue (value, juce::dontSendNotification);
            }
            break;

        case 5: showOnKnob (1, v); break;
        case 7: showOnKnob (117, v); break;

        case 14: case 84: case 86:
        {
            const int param = controller == 14 ? 43 : (controller == 84 ? 48 : 38);
            if (auto* rate = paramRateControl[(size_t) param])
                rate->setRateValue (v, false);
            break;
        }

        case 15: case 85: case 87:
        {
            const int param = controller == 15 ? 42 : (controller == 85 ? 47 : 37);
            const int picture = controller == 15 ? 4 : (controller == 85 ? 5 : 3);
            showOnList (param, v + 1);
            oscPage->showWaveformPicture (picture, v);
            break;
        }

        case 70:
            showOnList (105, v + 1);
            oscPage->showWaveformPicture (6, v);
            break;

        case 65: showOnList (0, v < 3 ? v + 1 : 2); break;
        case 16: showOnKnob (46, v); break;
        case 17: showOnKnob (45, v); break;
        case 18: showOnKnob (44, v); break;
        case 28: showOnKnob (5, v); break;
        case 29: showOnKnob (27, v - 64); break;
        case 30: showOnKnob (30, v - 64); break;
        case 31: showOnKnob (33, v - 64); break;
        case 61: showOnKnob (28, v - 64); break;
        case 62: showOnKnob (31, v - 64); break;
        case 63: showOnKnob (34, v - 64); break;
        case 34: showOnKnob (35, v); break;
        case 36: showOnKnob (109, v); break;
        case 37: showOnKnob (110, v); break;
        case 42: showOnKnob (51, v); break;
        case 43: showOnKnob (50, v); break;
        case 44: showOnKnob (49, v); break;
        case 49: showOnKnob (25, v); break;
        case 50: showOnKnob (23, v); break;
        case 51: showOnKnob (22, v); break;
        case 52: showOnKnob (19, v); break;
        case 53: showOnKnob (20, v); break;
        case 54: showOnKnob (103, v); break;
        case 55: showOnKnob (104, v); break;
        case 56: showOnKnob (100, v); break;
        case 57: showOnKnob (101, v); break;
        case 58: showOnKnob (102, v); break;
        case 71: showOnKnob (108, v); break;
        case 72: showOnKnob (8, v); break;
        case 73: showOnKnob (4, v); break;
        case 75: showOnKnob (6, v); break;
        case 76: showOnKnob (17, v); break;
        case 77: showOnKnob (18, v); break;
        case 79: showOnKnob (7, v); break;
        case 88: showOnKnob (41, v); break;
        case 89: showOnKnob (40, v); break;
        case 90: showOnKnob (39, v); break;
        case 91: showOnKnob (120, v); break;
        case 93: showOnKnob (121, v); break;

        case 83:
            oscPage->setRateSyncFlags (v);
            auxPage->setFx3TempoSyncFromFlags (v);
            auxPage->updateFx3Captions();
            break;

        case 126:
        case 127:
            showOnToggle (113, 0, controller == 127);
            oscPage->updatePolyMonoState();
            break;

        default:
            if (controller >= 20 && controller <= 27)
                showOnKnob (9 + controller - 20, v);
            else if (controller >= 103 && controller <= 118)
                showOnKnob (54 + 3 * (controller - 103), v);
            else
                acted = false;
            break;
    }

    if (acted)
        markModified();
}

void MainContentComponent::applyNrpn (int number, int v)
{
    bool memories = false;

    switch (number)
    {
        case 0x201: showOnList (153, v + 1); auxPage->updateReverbEnablement(); break;
        case 0x206: showOnKnob (158, v); memories = true; break;
        case 0x208: showOnKnob (156, v); memories = true; break;
        case 0x209: showOnKnob (154, v); memories = true; break;
        case 0x211: showOnList (160, v + 1); auxPage->updateFx3Captions(); break;
        case 0x213: showOnKnob (161, v); memories = true; break;
        case 0x218: showOnKnob (164, v); memories = true; break;
        case 0x21A: showOnKnob (162, v); memories = true; break;
        case 0x217: auxPage->setFx3SpeedValue (v); memories = true; break;
        case 0x220: showOnList (122, v + 1); auxPage->updateInsertControls(); break;
        case 0x221: case 0x222: case 0x223: case 0x224: showOnKnob (143 + number - 0x221, v); memories = true; break;
        case 0x225: showOnList (142, v + 1); break;
        case 0x231: showOnKnob (124, v); break;
        case 0x232: showOnKnob (123, v); break;
        case 0x233: showOnKnob (126, v); break;
        case 0x234: showOnKnob (125, v); break;
        case 0x235: showOnKnob (148, v); break;
        case 0x236: showOnKnob (147, v); break;
        case 0x241: showOnKnob (132, v); memories = true; break;
        case 0x242: showOnKnob (133, v); memories = true; break;
        case 0x243: showOnList (131, (v & 1) + 1); break;
        case 0x244: case 0x245: case 0x246: showOnKnob (134 + number - 0x244, v); memories = true; break;
        case 0x248: case 0x249: case 0x24A: case 0x24B: case 0x24C: showOnKnob (137 + number - 0x248, v); break;
        case 0x258: showOnKnob (150, v); break;
        case 0x259: showOnKnob (151, v); break;
        case 0x260: showOnKnob (167, v); memories = true; break;
        case 0x264: showOnList (0, v < 3 ? v + 1 : 2); break;
        case 0x265: case 0x266: case 0x267: showOnToggle (24, 3 + number - 0x265, v >= 64); break;
        case 0x27D: case 0x27E: showOnToggle (24, 1 + number - 0x27D, v >= 64); break;
        case 0x268: showOnKnob (116, v); break;
        case 0x269: showOnKnob (115, v); break;
        case 0x26A:
            showOnToggle (114, 0, v >= 64);
            oscPage->setParam114DependentsEnabled (v >= 64);
            break;
        case 0x270: showOnKnob (166, v); break;
        case 0x27A: case 0x27B: case 0x27C:
        {
            const int slot = number - 0x27A;
            showOnList (26 + 3 * slot, v + 1);
            oscPage->showWaveformPicture (slot, v);
            break;
        }

        default:
            if (number >= 0x300 && number <= 0x30F)
            {
                const int r = number - 0x300;
                showOnList (53 + 3 * r, v + 1);
                modPage->setRouteDestination (r, v + 1);
            }
            else if (number >= 0x320 && number <= 0x32F)
            {
                const int r = number - 0x320;
                modPage->setRouteSource (r, v + 1);
                showOnList (52 + 3 * r, v + 1);
            }
            else if (number >= 0x340 && number <= 0x34F)
            {
                showOnKnob (54 + 3 * (number - 0x340), v);
            }
            else
            {
                return; // not a patch parameter: nothing shown, nothing marked
            }
            break;
    }

    if (memories)
        auxPage->storeAllMemories();

    markModified();
}

void MainContentComponent::applyProgramChange (int program)
{
    pendingProgram = program;
    if (pendingBankSelect == -1)
        return;

    const bool init = pendingBankSelect == 4;
    const int bank = init ? currentBank : (pendingBankSelect & 3);
    const int patch = init ? currentPatch : (program & 0x7F);
    loadBank = (juce::uint8) bank;
    loadPatch = (juce::uint8) patch;

    patchSelectorPanel->resetModifiedState();
    patchSelectorPanel->setCurrentPatch (bank & 3, patch);

    sendParamsOnSelect = false;
    selectPatch (init ? (currentBank | 0x80) : bank, patch);
    sendParamsOnSelect = true;
    oscPage->refreshWaveformPictures();

    editBufferModified = init;
    patchSelectorPanel->setModified (currentBank, currentPatch, init);
    pendingBankSelect = -1;
}
