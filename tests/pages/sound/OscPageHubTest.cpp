// The OSC page inside the main component, on the simulated instrument: what its
// controls make the editor send, and how a selected patch reaches its controls.

#include "OscPageTestSupport.h"

#include "support/ConnectedEditorFixture.h"
#include "support/SysexFrame.h"
#include "device/PatchParameters.h"
#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomToggleButton.h"
#include "widgets/sliderComboBox.h"
#include "resources/OscPictures.h"

#include <functional>

using namespace nelvor::test;

namespace
{
// Listeners run inside the call that changes a control, so the page has posted its message before
// drainMessages delivers it to the editor.
constexpr auto notify = juce::sendNotificationSync;

// The message the editor sends once, when an edit first marks the patch modified; only the first
// case that modifies the patch expects it.
const Bytes modifiedMark = paramMessage (226, 1);

class OscPageHubTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        ConnectedEditorFixture::SetUp();
        // Runs after the base SetUp, so the connected editor exists when the mark is enabled for
        // each test.
        enableModifiedMark();
    }

    // The page as owned by the main component, so its controls post to the real dispatcher rather
    // than to a recorder.
    tabArgOsc& page() { return *main->oscPage; }
    // Dereferences without a check; call it only with parameters that have a knob on the page.
    juce::Slider& knob (int parameter) { return *page().getSliderForParam (parameter); }
};
} // namespace

TEST_F (OscPageHubTest, EachKindOfControlSendsItsMessageAndMarksThePatchModifiedOnce)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Bytes> expected;
    };

    auto& lfo1 = *page().rateControls[0];
    auto& lfo2 = *page().rateControls[1];

    // The cases run in this order against one edit buffer, so each expectation depends on those
    // before it. The modified mark comes only with the plain knob, the first change that counts as
    // an edit. The bytes of 24 accumulate: 32, then 32 | 2 = 34, then 34 without 32 = 2, then 2 |
    // 64 = 66. Offset knobs arrive shifted, -60 + 64 = 4. Combos send id minus one, 59 → 58. The
    // cutoff is split into seven-bit bytes, 300 = 2 * 128 + 44, with the low part 107 sent first.
    const Case cases[] = {
        // The external source is stored and sent but leaves the patch unmodified.
        { "ext source", [&] { page().extSourceCombo->setSelectedId (4, notify); }, { paramMessage (104, 3) } },
        { "plain knob", [&] { knob (4).setValue (100.0, notify); }, { paramMessage (4, 100), modifiedMark } },
        { "offset knob", [&] { knob (27).setValue (-60.0, notify); }, { paramMessage (27, 4) } },
        { "fine knob", [&] { knob (31).setValue (-64.0, notify); }, { paramMessage (31, 0) } },
        { "transpose", [&] { knob (111).setValue (63.0, notify); }, { paramMessage (111, 127) } },
        { "cutoff, low part first", [&] { knob (106).setValue (300.0, notify); }, { paramMessage (107, 44), paramMessage (106, 2) } },
        { "cutoff at the top", [&] { knob (106).setValue (16383.0, notify); }, { paramMessage (107, 127), paramMessage (106, 127) } },
        { "OSC 3 KTrack on", [&] { page().keyTrackToggles[2]->setToggleState (true, notify); }, { paramMessage (24, 32) } },
        { "OSC 2 Sync on", [&] { page().syncToggles[0]->setToggleState (true, notify); }, { paramMessage (24, 34) } },
        { "OSC 3 KTrack off", [&] { page().keyTrackToggles[2]->setToggleState (false, notify); }, { paramMessage (24, 2) } },
        { "glide time on", [&] { page().glideToggle->setToggleState (true, notify); }, { paramMessage (24, 66) } },
        { "OSC 2 waveform", [&] { page().waveformCombos[1]->setSelectedId (59, notify); }, { paramMessage (29, 58) } },
        { "glide mode", [&] { page().glideModeCombo->setSelectedId (3, notify); }, { paramMessage (0, 2) } },
        { "voice mode", [&] { page().voiceModeToggle->setToggleState (true, notify); }, { paramMessage (113, 1) } },
        { "unison", [&] { page().unisonToggle->setToggleState (true, notify); }, { paramMessage (114, 127) } },
        { "free rate", [&] { lfo1.getRateSlider().setValue (100.0, notify); }, { paramMessage (38, 100) } },
        // Switching to tempo sync sends the flags, then the default note value "1/4".
        { "tempo sync on", [&] { lfo1.getTempoSyncToggle().setToggleState (true, notify); }, { paramMessage (36, 1), paramMessage (38, 7) } },
        { "note value", [&] { lfo1.getNoteValueCombo().setSelectedId (12, notify); }, { paramMessage (38, 11) } },
        { "global flag", [&] { lfo2.getGlobalToggle().setToggleState (true, notify); }, { paramMessage (36, 1 | 16) } },
    };

    for (const auto& tc : cases)
    {
        // Clears the recorded traffic so the comparison sees only what this case's action produced
        // once the queue is drained.
        instrument.clearSent();
        tc.act();
        drainMessages();
        EXPECT_EQ (instrument.getSent(), tc.expected) << tc.name;
        // The flag stays set from the plain knob onward, so only the external source case, which
        // runs first, expects it false.
        EXPECT_EQ (main->editBufferModified, std::string (tc.name) != "ext source") << tc.name;
    }

    // The cutoff bytes hold the last cutoff case, 16383 = 127 * 128 + 127. Byte 36 holds LFO 1's
    // sync bit together with LFO 2's global bit, 1 | 16 = 17.
    EXPECT_EQ (main->editBuffer[106], 127);
    EXPECT_EQ (main->editBuffer[107], 127);
    EXPECT_EQ (main->editBuffer[36], 17);

    // The dispatcher makes the unison knobs follow the switch.
    page().unisonToggle->setToggleState (false, notify);
    // The drain is needed because the unison knobs follow through the dispatcher, not inside the
    // toggle call itself.
    drainMessages();
    EXPECT_FALSE (knob (115).isEnabled());
    EXPECT_FALSE (knob (116).isEnabled());
}

TEST_F (OscPageHubTest, AnUnaskedPatchSetsEveryControlAndSendsNothingBack)
{
    // The values are written into the stored patch before it is selected, so the selection loads
    // them.
    int* patch = storedPatch (2, 9);
    // (i * 5) % 100 + 1 gives each slider a value from 1 to 100, for example 4 → 21 and 5 → 26.
    for (int i : oscSliderParams())
        patch[i] = (i * 5) % 100 + 1;
    // Offset parameters get values from 60 to 68; for example, 27 % 9 = 0 gives 64 + 0 - 4 = 60.
    for (int i : { 27, 28, 30, 31, 33, 34, 111, 112 })
        patch[i] = 64 + (i % 9) - 4; // around the offset
    patch[21] = 40;
    patch[115] = 5;
    // 106 holds the high part and 107 the low part, so the cutoff knob reads 0x55 * 128 + 0x2A =
    // 10922.
    patch[106] = 0x55;
    patch[107] = 0x2A;
    // Each pair is a parameter and its stored value; the matching combo must select the item with
    // id value + 1.
    const int combos[][2] = { { 0, 1 }, { 26, 58 }, { 29, 20 }, { 32, 40 }, { 37, 13 }, { 42, 7 }, { 47, 2 }, { 105, 4 } };
    for (auto [parameter, value] : combos)
        patch[parameter] = value;
    // In the order of the extra-control list, 2 turns on OSC 2 Sync, 16 OSC 2 KTrack and 64 glide
    // time, while bits 4, 8 and 32 stay off.
    patch[24] = 2 | 16 | 64;
    // 0x2A = 2 | 8 | 32: bit 2 is LFO 2's sync bit, and 8 and 32 are the global bits of LFO 1 and
    // LFO 3.
    patch[36] = 0x2A; // LFO 2 synced, LFO 1 and LFO 3 global
    patch[38] = 100;
    // With LFO 2 synced, this byte is read as a note value and shows "4/1". The unsynced LFO 1 and
    // LFO 3 show 38 and 48 on their rate sliders.
    patch[43] = 16;
    patch[48] = 127;
    patch[113] = 0;
    patch[114] = 127;

    // With this off, the selection loads the controls without sending anything, which the empty
    // sent list below confirms.
    main->sendParamsOnSelect = false;
    main->selectPatch (2, 9);
    page().refreshWaveformPictures(); // as the callers do after a silent selection
    drainMessages();

    EXPECT_TRUE (instrument.getSent().empty());
    EXPECT_FALSE (main->editBufferModified);

    // 103 and 104 are not set by a selection, and 106 shows 106 and 107 together.
    for (int i : oscSliderParams())
    {
        if (i == 103 || i == 106)
            continue;
        // A knob shows the stored byte minus its parameter's offset.
        EXPECT_EQ ((int) knob (i).getValue(), patch[i] - getParameterDescriptor (i).valueOffset) << i;
    }
    EXPECT_EQ ((int) knob (106).getValue(), 0x55 * 128 + 0x2A);
    for (auto [parameter, value] : combos)
        EXPECT_EQ (page().getComboForParam (parameter)->getSelectedId(), value + 1) << parameter;

    EXPECT_FALSE (page().rateControls[0]->isTempoSyncOn());
    EXPECT_EQ (page().rateControls[0]->getRateSlider().getValue(), 100.0);
    EXPECT_TRUE (page().rateControls[1]->isTempoSyncOn());
    EXPECT_EQ (page().rateControls[1]->getNoteValueCombo().getText(), "4/1");
    EXPECT_EQ (page().rateControls[2]->getRateSlider().getValue(), 127.0);
    EXPECT_TRUE (page().rateControls[0]->isGlobalOn());
    EXPECT_FALSE (page().rateControls[1]->isGlobalOn());
    EXPECT_TRUE (page().rateControls[2]->isGlobalOn());

    EXPECT_TRUE (page().syncToggles[0]->getToggleState());
    EXPECT_FALSE (page().syncToggles[1]->getToggleState());
    EXPECT_FALSE (page().keyTrackToggles[0]->getToggleState());
    EXPECT_TRUE (page().keyTrackToggles[1]->getToggleState());
    EXPECT_TRUE (page().glideToggle->getToggleState());
    EXPECT_TRUE (page().glideToggle->isEnabled());
    EXPECT_FALSE (page().voiceModeToggle->getToggleState());
    EXPECT_TRUE (page().unisonToggle->getToggleState());

    // Slot 0 follows OSC 1's waveform (26 = 58), slot 4 follows LFO 2's shape (42 = 7) and slot 6
    // follows the filter type (105 = 4).
    EXPECT_TRUE (samePixels (page().getShownPicture (0), OscPictures::drawOscillatorPicture (58)));
    EXPECT_TRUE (samePixels (page().getShownPicture (4), OscPictures::drawLfoPicture (7)));
    EXPECT_TRUE (samePixels (page().getShownPicture (6), OscPictures::drawFilterPicture (4)));

    // A poly patch locks glide off on the page while the patch keeps its bit.
    storedPatch (2, 10)[113] = 1;
    storedPatch (2, 10)[24] = 64;
    // sendParamsOnSelect is still off, so this selection must also send nothing.
    main->selectPatch (2, 10);
    drainMessages();
    EXPECT_FALSE (page().glideToggle->getToggleState());
    EXPECT_FALSE (page().glideToggle->isEnabled());
    // Only the page shows glide off; the stored byte keeps the glide bit 64.
    EXPECT_EQ (main->editBuffer[24], 64);
    EXPECT_TRUE (instrument.getSent().empty());
}

TEST_F (OscPageHubTest, APatchWithAWaveformOutsideTheListKeepsItsValue)
{
    int* patch = storedPatch (0, 1);
    // Values outside the waveform and filter-type lists.
    patch[26] = 70;
    patch[105] = 9;

    main->selectPatch (0, 1);
    drainMessages();

    // The boxes select nothing; they must not send -1 (0x7F 0x7F) nor store it.
    for (const auto& message : instrument.getSent())
    {
        // Each sent message must be a fourteen-byte frame whose parameter sits in bytes 8 and 9 as
        // two seven-bit halves; for example, 0x01 and 0x2A give 128 + 42 = 170.
        ASSERT_EQ (message.size(), (size_t) 14);
        const int parameter = message[8] << 7 | message[9];
        EXPECT_NE (parameter, 26);
        EXPECT_NE (parameter, 105);
    }
    EXPECT_EQ (main->editBuffer[26], 70);
    EXPECT_EQ (main->editBuffer[105], 9);
    // Keeping the unlisted values does not count as an edit.
    EXPECT_FALSE (main->editBufferModified);
}

TEST_F (OscPageHubTest, TheControlTablesHoldThePageControls)
{
    // Covers every parameter from 0 to 187, including those with no control on the page; for
    // those, main's rate table must hold nullptr too.
    for (int i = 0; i < 188; ++i)
    {
        if (auto* slider = page().getSliderForParam (i))
        {
            EXPECT_EQ (main->paramControl[(size_t) i], slider) << i;
        }
        if (auto* combo = page().getComboForParam (i))
        {
            EXPECT_EQ (main->paramCombo[(size_t) i], combo) << i;
        }
        EXPECT_EQ (main->paramRateControl[(size_t) i], page().getRateControlForParam (i)) << i;

        juce::Array<juce::Button*> toggles;
        page().addExtraControlsForParam (i, toggles);
        const auto& table = main->paramExtraControls[(size_t) i];
        // Main's list may hold more entries than the page adds, but the page's entries must come
        // first and in the same order.
        ASSERT_GE (table.size(), toggles.size()) << i;
        for (int j = 0; j < toggles.size(); ++j)
            EXPECT_EQ (table[j], toggles[j]) << i << " entry " << j;
    }
}
