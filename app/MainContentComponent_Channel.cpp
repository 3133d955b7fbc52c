// Incoming channel messages: logged, notes shown on the keyboard, the
// instrument's patch changes followed, controllers and NRPNs shown on the pages.
// The values themselves are not sent back and the edit buffer is left alone, but a
// controller or NRPN that moves a control marks the patch modified, and the mark
// (parameter SysexParamModifiedMark) goes to the instrument when it is enabled.

#include "app/MainContentComponent.h"

#include "library/patchSelector.h"
#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "pages/sound/InsertEffect.h"
#include "pages/sound/ModulationRouter.h"
#include "pages/sound/tabArgOsc.h"
#include "widgets/MidiEventLog.h"
#include "widgets/sliderComboBox.h"

void MainContentComponent::handleChannelMessage (const CCustomMessage& message)
{
    // message.a carries the 1-based channel in its low part and the input index from 256 up. For a
    // = 258 (input 1, channel 2), (258 − 1) & 0x0F = 1 and 258 / 256 = 1.
    const int channelIndex = (message.a - 1) & 0x0F;
    const int b = message.b;
    const int c = message.c;

    int status = 0;
    juce::uint8 data1 = (juce::uint8) (b & 0x7F);
    juce::uint8 data2 = (juce::uint8) (c & 0x7F);

    // clang-format off
    switch (message.type)
    {
        case MsgIncomingNoteOff: status = 0x80; break;
        case MsgIncomingNoteOn: status = 0x90; break;
        case MsgIncomingPolyPressure: status = 0xA0; break;
        case MsgIncomingController: status = 0xB0; break;
        // Program change and channel pressure carry one data byte, so the second one is logged as
        // 0.
        case MsgIncomingProgram: status = 0xC0; data2 = 0; break;
        case MsgIncomingChannelPressure: status = 0xD0; data2 = 0; break;
        case MsgIncomingPitchBend:
            // For pitch bend, b holds the 14-bit value, which is split into its low and high seven
            // bits. 8192 gives data1 0 and data2 64.
            status = 0xE0;
            data1 = (juce::uint8) (b & 0x7F);
            data2 = (juce::uint8) ((b >> 7) & 0x7F);
            break;
        // Other message types are neither logged nor shown.
        default: return;
    }
    // clang-format on

    const juce::uint8 bytes[] = { (juce::uint8) (status + channelIndex), data1, data2 };
    // Every handled message is logged as three bytes, whatever its own length.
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
            // When the first extra control of parameter 168 is toggled on, incoming note-ons light
            // no key. Note-offs are always passed on.
            const auto& arpeggiator = paramExtraControls[168];
            const bool arpeggiatorOn = ! arpeggiator.isEmpty() && arpeggiator[0] != nullptr && arpeggiator[0]->getToggleState();
            if (! arpeggiatorOn)
                keyboardState.noteOn (shownChannel, note, (float) c / 127.0f);

            // The key and velocity are shown only while the expert tab is the one displayed.
            if (tabs->getCurrentTabIndex() == expertTabIndex)
            {
                expertPage->selectKey (note);
                expertPage->showIncomingVelocity (c);
            }
            break;
        }

        case MsgIncomingController:
            // The input index picks the NRPN/RPN parser state used for this controller.
            applyController ((message.a / 256) & 0x0F, message);
            break;

        case MsgIncomingProgram:
            applyProgramChange (b & 0x7F);
            break;

        default:
            break;
    }
}

// Each returns whether the parameter has that control: a value for a parameter
// without one changes nothing, so it must not mark the patch modified either.

bool MainContentComponent::showOnKnob (int param, int value)
{
    auto* knob = paramControl[(size_t) param];
    if (knob != nullptr)
        knob->setValue (value, juce::dontSendNotification);
    return knob != nullptr;
}

bool MainContentComponent::showOnList (int param, int itemId)
{
    auto* list = paramCombo[(size_t) param];
    if (list != nullptr)
        list->setSelectedId (itemId, juce::dontSendNotification);
    return list != nullptr;
}

bool MainContentComponent::showOnToggle (int param, int element, bool on)
{
    const auto& toggles = paramExtraControls[(size_t) param];
    auto* toggle = juce::isPositiveAndBelow (element, toggles.size()) ? toggles[element] : nullptr;
    if (toggle != nullptr)
        toggle->setToggleState (on, juce::dontSendNotification);
    return toggle != nullptr;
}

void MainContentComponent::applyController (int inputIndex, const CCustomMessage& message)
{
    const int ch = (message.a - 1) & 0x0F;
    const int controller = message.b;
    const int v = message.c;

    // Parameter numbers are kept per input and per channel, so streams interleaved across inputs
    // or channels keep their own numbers.
    auto& rpn = controllerParserState.rpnNumber[inputIndex][ch];
    auto& nrpn = controllerParserState.nrpnNumber[inputIndex][ch];
    auto& mode = controllerParserState.parameterNumberMode[inputIndex][ch];

    bool acted = true;

    // clang-format off
    switch (controller)
    {
        // A bank select is kept only when it arrives on the channel in global setting 2. It is
        // stored for the next program change and marks nothing.
        case 0:
            if (ch == globalPage->getGlobalSetting (2))
                pendingBankSelect = v;
            return;

        // A new low byte replaces the one before: a lone 98 after 99 and 98 names
        // another parameter of the same high byte.
        case 98: nrpn = (nrpn & 0x7F00) | v; mode = 0; break;
        // 99 sets the high byte and clears the low one. 99 = 2 then 98 = 0x11 gives 0x211.
        case 99: nrpn = v << 8; mode = 0; break;
        case 100: rpn = (rpn & 0x7F00) | v; mode = 1; break;
        case 101: rpn = v << 8; mode = 1; break;

        case 6:
            // Data entry goes to applyNrpn in NRPN mode. In RPN mode only RPN 0 is shown, on
            // parameter 21; any other RPN is dropped without a mark.
            if (mode == 0)
            {
                applyNrpn (nrpn, v);
                return;
            }
            if (rpn != 0)
                return;
            acted = showOnKnob (21, v);
            break;

        case 3:
        case 35:
            // Controllers 3 and 35 are the high and low halves of parameter 106. With the knob at
            // 300 (2 × 128 + 44), controller 3 at 5 gives 5 × 128 + 44 = 684, and controller 35 at
            // 9 gives 256 + 9 = 265.
            acted = paramControl[106] != nullptr;
            if (auto* cutoff = paramControl[106])
            {
                const int knob = (int) cutoff->getValue();
                const int value = controller == 3 ? (v << 7) | (knob & 0x7F) : (knob & 0x3F80) | v;
                cutoff->setValue (value, juce::dontSendNotification);
            }
            break;

        case 5: acted = showOnKnob (1, v); break;
        case 7: acted = showOnKnob (117, v); break;

        case 14: case 84: case 86:
        {
            // 14, 84 and 86 go to the rate controls of parameters 43, 48 and 38. 15, 85 and 87 go
            // to the lists of 42, 47 and 37, with pictures 4, 5 and 3.
            const int param = controller == 14 ? 43 : (controller == 84 ? 48 : 38);
            acted = paramRateControl[(size_t) param] != nullptr;
            if (auto* rate = paramRateControl[(size_t) param])
                rate->setRateValue (v, false);
            break;
        }

        case 15: case 85: case 87:
        {
            const int param = controller == 15 ? 42 : (controller == 85 ? 47 : 37);
            const int picture = controller == 15 ? 4 : (controller == 85 ? 5 : 3);
            acted = showOnList (param, v + 1);
            oscPage->showWaveformPicture (picture, v);
            break;
        }

        case 70:
            acted = showOnList (105, v + 1);
            oscPage->showWaveformPicture (6, v);
            break;

        // Values 0–2 select ids 1–3, and any higher value selects id 2.
        case 65: acted = showOnList (0, v < 3 ? v + 1 : 2); break;
        case 16: acted = showOnKnob (46, v); break;
        case 17: acted = showOnKnob (45, v); break;
        case 18: acted = showOnKnob (44, v); break;
        case 28: acted = showOnKnob (5, v); break;
        // Centred controls subtract 64: 64 shows 0, 0 shows −64 and 127 shows 63.
        case 29: acted = showOnKnob (27, v - 64); break;
        case 30: acted = showOnKnob (30, v - 64); break;
        case 31: acted = showOnKnob (33, v - 64); break;
        case 61: acted = showOnKnob (28, v - 64); break;
        case 62: acted = showOnKnob (31, v - 64); break;
        case 63: acted = showOnKnob (34, v - 64); break;
        case 34: acted = showOnKnob (35, v); break;
        case 36: acted = showOnKnob (109, v); break;
        case 37: acted = showOnKnob (110, v); break;
        case 42: acted = showOnKnob (51, v); break;
        case 43: acted = showOnKnob (50, v); break;
        case 44: acted = showOnKnob (49, v); break;
        case 49: acted = showOnKnob (25, v); break;
        case 50: acted = showOnKnob (23, v); break;
        case 51: acted = showOnKnob (22, v); break;
        case 52: acted = showOnKnob (19, v); break;
        case 53: acted = showOnKnob (20, v); break;
        case 54: acted = showOnKnob (103, v); break;
        case 55: acted = showOnKnob (104, v); break;
        case 56: acted = showOnKnob (100, v); break;
        case 57: acted = showOnKnob (101, v); break;
        case 58: acted = showOnKnob (102, v); break;
        case 71: acted = showOnKnob (108, v); break;
        case 72: acted = showOnKnob (8, v); break;
        case 73: acted = showOnKnob (4, v); break;
        case 75: acted = showOnKnob (6, v); break;
        case 76: acted = showOnKnob (17, v); break;
        case 77: acted = showOnKnob (18, v); break;
        case 79: acted = showOnKnob (7, v); break;
        case 88: acted = showOnKnob (41, v); break;
        case 89: acted = showOnKnob (40, v); break;
        case 90: acted = showOnKnob (39, v); break;
        case 91: acted = showOnKnob (120, v); break;
        case 93: acted = showOnKnob (121, v); break;

        case 83:
            // acted stays true here, so controller 83 always marks the patch modified.
            oscPage->setRateSyncFlags (v);
            auxPage->setFx3TempoSyncFromFlags (v);
            auxPage->updateFx3Captions();
            break;

        case 126:
        case 127:
            // 126 turns the toggle of parameter 113 off and 127 turns it on.
            acted = showOnToggle (113, 0, controller == 127);
            oscPage->updatePolyMonoState();
            break;

        default:
            // 20–27 map to knobs 9–16. 103–118 map to every third knob from 54 to 99: 110 gives 54
            // + 3 × 7 = 75. Any other controller marks nothing.
            if (controller >= 20 && controller <= 27)
                acted = showOnKnob (9 + controller - 20, v);
            else if (controller >= 103 && controller <= 118)
                acted = showOnKnob (54 + 3 * (controller - 103), v);
            else
                acted = false;
            break;
    }
    // clang-format on

    if (acted)
        markModified();
}

void MainContentComponent::applyNrpn (int number, int v)
{
    // memories is set for values that, once shown, also get written into the AUX page's memories.
    bool memories = false;
    bool acted = true;

    // clang-format off
    switch (number)
    {
        case 0x201: acted = showOnList (153, v + 1); auxPage->updateReverbEnablement(); break;
        case 0x206: acted = showOnKnob (158, v); memories = true; break;
        case 0x208: acted = showOnKnob (156, v); memories = true; break;
        case 0x209: acted = showOnKnob (154, v); memories = true; break;
        case 0x211: acted = showOnList (160, v + 1); auxPage->updateFx3Captions(); break;
        case 0x213: acted = showOnKnob (161, v); memories = true; break;
        case 0x218: acted = showOnKnob (164, v); memories = true; break;
        case 0x21A: acted = showOnKnob (162, v); memories = true; break;
        // acted stays true here, so 0x217 always marks the patch modified.
        case 0x217: auxPage->setFx3SpeedValue (v); memories = true; break;
        case 0x220: acted = showOnList (122, v + 1); auxPage->updateInsertControls(); break;
        // 0x221–0x224 map to knobs 143–146, 0x244–0x246 to 134–136, and 0x248–0x24C to 137–141.
        case 0x221: case 0x222: case 0x223: case 0x224: acted = showOnKnob (143 + number - 0x221, v); memories = true; break;
        case 0x225: acted = showOnList (142, v + 1); break;
        case 0x231: acted = showOnKnob (124, v); break;
        case 0x232: acted = showOnKnob (123, v); break;
        case 0x233: acted = showOnKnob (126, v); break;
        case 0x234: acted = showOnKnob (125, v); break;
        case 0x235: acted = showOnKnob (148, v); break;
        case 0x236: acted = showOnKnob (147, v); break;
        case 0x241: acted = showOnKnob (132, v); memories = true; break;
        case 0x242: acted = showOnKnob (133, v); memories = true; break;
        case 0x243: acted = showOnList (131, (v & 1) + 1); break;
        case 0x244: case 0x245: case 0x246: acted = showOnKnob (134 + number - 0x244, v); memories = true; break;
        case 0x248: case 0x249: case 0x24A: case 0x24B: case 0x24C: acted = showOnKnob (137 + number - 0x248, v); break;
        case 0x258: acted = showOnKnob (150, v); break;
        case 0x259: acted = showOnKnob (151, v); break;
        case 0x260: acted = showOnKnob (167, v); memories = true; break;
        case 0x264: acted = showOnList (0, v < 3 ? v + 1 : 2); break;
        // The toggles of parameter 24 are set by 0x265–0x267 (elements 3–5) and 0x27D–0x27E
        // (elements 1–2). A value of 64 or more turns them on.
        case 0x265: case 0x266: case 0x267: acted = showOnToggle (24, 3 + number - 0x265, v >= 64); break;
        case 0x27D: case 0x27E: acted = showOnToggle (24, 1 + number - 0x27D, v >= 64); break;
        case 0x268: acted = showOnKnob (116, v); break;
        case 0x269: acted = showOnKnob (115, v); break;
        case 0x26A:
            acted = showOnToggle (114, 0, v >= 64);
            oscPage->setParam114DependentsEnabled (v >= 64);
            break;
        case 0x270: acted = showOnKnob (166, v); break;
        case 0x27A: case 0x27B: case 0x27C:
        {
            // 0x27A–0x27C set lists 26, 29 and 32 and waveform pictures 0–2.
            const int slot = number - 0x27A;
            acted = showOnList (26 + 3 * slot, v + 1);
            oscPage->showWaveformPicture (slot, v);
            break;
        }

        default:
            // For route r (0–15), the destination list is at 53 + 3r, the source list at 52 + 3r,
            // and the amount knob at 54 + 3r, which is the same knob as controller 103 + r. 0x345
            // gives r = 5, knob 69.
            if (number >= 0x300 && number <= 0x30F)
            {
                const int r = number - 0x300;
                acted = showOnList (53 + 3 * r, v + 1);
                modPage->setRouteDestination (r, v + 1);
            }
            else if (number >= 0x320 && number <= 0x32F)
            {
                const int r = number - 0x320;
                modPage->setRouteSource (r, v + 1);
                acted = showOnList (52 + 3 * r, v + 1);
            }
            else if (number >= 0x340 && number <= 0x34F)
            {
                acted = showOnKnob (54 + 3 * (number - 0x340), v);
            }
            else
            {
                return; // not a patch parameter: nothing shown, nothing marked
            }
            break;
    }
    // clang-format on

    if (! acted)
        return;

    if (memories)
        auxPage->storeAllMemories();

    markModified();
}

void MainContentComponent::applyProgramChange (int program)
{
    // The program is always remembered. Nothing else happens until a bank select from the global
    // channel has arrived.
    pendingProgram = program;
    if (pendingBankSelect == -1)
        return;

    // Bank 4 keeps the current slot and passes currentBank with 0x80 set to selectPatch. In that
    // case the edit buffer and the selector's mark for the current slot are set to modified.
    const bool init = pendingBankSelect == 4;
    const int bank = init ? currentBank : (pendingBankSelect & 3);
    const int patch = init ? currentPatch : (program & 0x7F);

    // A running load keeps its place: the patch chosen on the instrument is shown,
    // and the slots still to be read are read all the same.
    if (patchLoadActive == 0)
    {
        loadBank = (juce::uint8) bank;
        loadPatch = (juce::uint8) patch;
    }

    patchSelectorPanel->resetModifiedState();
    patchSelectorPanel->setCurrentPatch (bank & 3, patch);

    sendParamsOnSelect = false;
    selectPatch (init ? (currentBank | 0x80) : bank, patch);
    sendParamsOnSelect = true;
    oscPage->refreshWaveformPictures();

    editBufferModified = init;
    patchSelectorPanel->setModified (currentBank, currentPatch, init);
    // The bank select is used up here, so a later program change on its own only updates
    // pendingProgram.
    pendingBankSelect = -1;
}
