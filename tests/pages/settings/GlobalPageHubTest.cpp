// The GLOBAL page inside the main component, on the simulated instrument: its
// place in the control tables, what its controls make the editor send, and how
// a selected patch and the instrument's settings reach it without echo.

#include "pages/settings/allOther.h"

#include "support/ConnectedEditorFixture.h"
#include "resources/TremoloPictures.h"

using namespace nelvor::test;

namespace
{
// Drives the GLOBAL page through the whole editor, with a simulated instrument recording every
// SysEx the editor sends and drainMessages delivering posted messages so their effects can be
// checked. The helpers build the exact bytes the instrument should see, putting a body between the
// standard SysEx start byte F0 and end byte F7 after a fixed header. Each test either works the
// page's controls and compares the recorded output, or feeds messages into the main component and
// checks the page while expecting nothing to be sent.
constexpr auto notify = juce::sendNotificationSync;

Bytes editorMessage (std::initializer_list<int> body)
{
    Bytes out { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00 };
    for (auto b : body)
        out.push_back ((juce::uint8) b);
    out.push_back (0xF7);
    return out;
}

Bytes globalMessage (int setting, int value)
{
    // A value goes out as two 7-bit bytes, high byte first. For example, 700 becomes (700 >> 7) &
    // 0x7F = 5 and 700 & 0x7F = 60, and 5 * 128 + 60 = 700.
    return editorMessage ({ 0x02, 0x08, 0x00, setting, (value >> 7) & 0x7F, value & 0x7F, 0x00 });
}

Bytes ccSlotMessage (int slot, int controller)
{
    return editorMessage ({ 0x02, 0x19, 0x00, slot, (controller >> 7) & 0x7F, controller & 0x7F, 0x00 });
}

class GlobalPageHubTest : public ConnectedEditorFixture
{
protected:
    void SetUp() override
    {
        ConnectedEditorFixture::SetUp();
        // The tremolo test below expects the modified mark among the sent messages, so the mark is
        // enabled for every test here.
        enableModifiedMark();
    }

    allOther& page() { return *main->globalPage; }

    /** Hands a SysEx message to the main component as its input posts it, not
        through the port. */
    void postIncomingSysEx (const Bytes& message)
    {
        main->postMessage (new CCustomMessage (MsgIncomingSysEx, (juce::uint16) message.size(), message.data()));
        drainMessages();
    }
};
} // namespace

TEST_F (GlobalPageHubTest, AnUnaskedPatchSetsTheChannelAndTremoloControlsAndSendsNothingBack)
{
    for (int i : { 117, 118, 119, 120, 121, 128, 129, 130 })
        EXPECT_EQ (main->paramControl[(size_t) i], page().getSliderForParam (i)) << i;
    EXPECT_EQ (main->paramCombo[127], page().getComboForParam (127));

    int* patch = storedPatch (1, 5);
    const std::pair<int, int> values[] = { { 117, 100 }, { 118, 64 }, { 119, 3 }, { 120, 20 }, { 121, 21 }, { 128, 90 }, { 129, 10 }, { 130, 127 } };
    for (auto [parameter, value] : values)
        patch[parameter] = value;
    patch[127] = 3;

    // With sending on select turned off, selecting the patch only loads its values into the
    // controls, so the instrument must see nothing.
    main->sendParamsOnSelect = false;
    main->selectPatch (1, 5);
    drainMessages();

    EXPECT_TRUE (instrument.getSent().empty());
    for (auto [parameter, value] : values)
        EXPECT_EQ ((int) page().getSliderForParam (parameter)->getValue(), value) << parameter;
    EXPECT_EQ (page().tremoloWaveformCombo->getText(), "3:Saw down");
    const auto shown = page().tremoloPicture->getNormalImage();
    const auto expected = TremoloPictures::drawTremoloPicture (3);
    ASSERT_EQ (shown.getBounds(), expected.getBounds());
    for (int x = 0; x < shown.getWidth(); x += 3)
        for (int y = 0; y < shown.getHeight(); ++y)
            ASSERT_EQ (shown.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << "," << y;
}

TEST_F (GlobalPageHubTest, ControlsReachTheInstrument)
{
    // Octave -4 goes out as setting 9 with value 64 + (-4) = 60. Combo id 5 becomes tremolo
    // waveform 4. The third CC list on page 1 is slot 2, and its id 6 is CC7.
    page().globalOctaveSlider->setValue (-4, notify);
    page().tremoloWaveformCombo->setSelectedId (5, notify);
    page().ccSlotCombo3->setSelectedId (6, notify);
    drainMessages();

    // The tremolo change marks the patch modified (parameter 226), which the
    // patch selector sends on its own.
    const std::vector<Bytes> expected { globalMessage (9, 60), editorMessage ({ 0x02, 0x09, 0x00, 127, 0x00, 4, 0x00 }),
                                        ccSlotMessage (2, 7), editorMessage ({ 0x02, 0x09, 0x01, 0x62, 0x00, 1, 0x00 }) };
    EXPECT_EQ (instrument.getSent(), expected);
    EXPECT_EQ (main->editBuffer[127], 4);

    // "Save to Nelvor": the MIDI CC block before the GLOBAL block, carrying the
    // page's values.
    instrument.clearSent();
    page().saveToDeviceButton->triggerClick();
    drainMessages();
    const auto dumps = instrument.getSent();
    // The MIDI CC dump comes first, and each dump's data starts at byte 10. The CC dump has one
    // byte per slot, so slot 2 holds the chosen 7 and slot 0 keeps 45. The GLOBAL dump has two
    // 7-bit bytes per setting, so setting 9 reads 60 and master tune, setting 0, reads 511.
    ASSERT_EQ (dumps.size(), 2u);
    ASSERT_EQ (dumps[0].size(), 28u);
    ASSERT_EQ (dumps[1].size(), 62u);
    EXPECT_EQ (dumps[0][10 + 2], 7);
    EXPECT_EQ (dumps[0][10 + 0], 45);
    EXPECT_EQ (dumps[1][10 + 2 * 9] * 128 + dumps[1][11 + 2 * 9], 60);
    EXPECT_EQ (dumps[1][10 + 2 * 0] * 128 + dumps[1][11 + 2 * 0], 511);
}

TEST_F (GlobalPageHubTest, ResetGlobalSendsTheChangedSettingsThenTheSixteenSlots)
{
    page().resetGlobalButton->triggerClick();
    drainMessages();

    std::vector<Bytes> expected { globalMessage (1, 16), globalMessage (7, 1), globalMessage (22, 1), globalMessage (17, 0) };
    const int controllers[] = { 45, 46, 47, 48, 66, 67, 68, 69, 80, 81, 82, 92, 94, 95, 96, 97 };
    for (int s = 0; s < 16; ++s)
        expected.push_back (ccSlotMessage (s, controllers[s]));
    EXPECT_EQ (instrument.getSent(), expected);
}

TEST_F (GlobalPageHubTest, TheInstrumentsSettingsShowWithoutEcho)
{
    postIncomingSysEx (globalMessage (1, 16));
    // Octave arrives as 64 + octave, so 66 shows as 2.
    postIncomingSysEx (globalMessage (9, 66));
    postIncomingSysEx (globalMessage (0, 700));
    postIncomingSysEx (globalMessage (15, 9)); // no such touch curve: ignored
    // Value 16 is the seventeenth channel entry, ALL. The touch curve keeps its starting text
    // because 9 is refused.
    EXPECT_EQ (page().midiInChannelCombo->getText(), "ALL");
    EXPECT_EQ (page().globalOctaveSlider->getValue(), 2.0);
    EXPECT_EQ (page().masterTuneSlider->getValue(), 700.0);
    EXPECT_EQ (page().touchCurveCombo->getText(), "3 Hard 1");
    EXPECT_TRUE (instrument.getSent().empty());
}
