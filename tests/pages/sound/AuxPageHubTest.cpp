// The AUX page inside the main component, on the simulated instrument: its
// place in the control tables, and how an applied patch becomes the memory of
// the effect types it selects.

#include "pages/sound/InsertEffect.h"

#include "support/ConnectedEditorFixture.h"
#include "support/SysexFrame.h"

#include <algorithm>
#include <set>

using namespace nelvor::test;

namespace
{
constexpr auto notify = juce::sendNotificationSync;

Bytes globalMessage (int setting, int value)
{
    return { 0xF0, 0x00, 0x20, 0x54, 0x21, 0x00, 0x02, 0x08, 0x00, (juce::uint8) setting,
             (juce::uint8) ((value >> 7) & 0x7F), (juce::uint8) (value & 0x7F), 0x00, 0xF7 };
}

class AuxPageHubTest : public ConnectedEditorFixture
{
protected:
    InsertEffect& page() { return *main->auxPage; }

    /** The parameter numbers of the single-parameter messages sent since the last clear. */
    std::vector<int> sentParameters()
    {
        std::vector<int> out;
        for (const auto& m : instrument.getSent())
            if (m.size() == 14 && m[7] == 0x09)
                out.push_back (m[8] << 7 | m[9]);
        return out;
    }
};
} // namespace

TEST_F (AuxPageHubTest, TheControlTablesHoldThePageControls)
{
    std::set<int> sliders { 123, 124, 125, 126, 154, 156, 158, 161, 162, 163, 164, 166, 167, 174 };
    for (int i = 132; i <= 140; ++i)
        sliders.insert (i);
    for (int i = 143; i <= 151; ++i)
        sliders.insert (i);
    const std::set<int> combos { 122, 131, 142, 153, 160, 170, 171, 172, 173, 177 };

    for (int i = 0; i < 188; ++i)
    {
        EXPECT_EQ (page().getSliderForParam (i) != nullptr, sliders.count (i) == 1) << i;
        EXPECT_EQ (page().getComboForParam (i) != nullptr, combos.count (i) == 1) << i;
        if (auto* slider = page().getSliderForParam (i))
        {
            EXPECT_EQ (main->paramControl[(size_t) i], slider) << i;
        }
        if (auto* combo = page().getComboForParam (i))
        {
            EXPECT_EQ (main->paramCombo[(size_t) i], combo) << i;
        }
    }

    EXPECT_EQ (main->paramExtraControls[168], juce::Array<juce::Button*> ({ page().arpEnableToggle }));
    EXPECT_EQ (main->paramExtraControls[175], juce::Array<juce::Button*> ({ page().arpBiPolarToggle, page().arpSyncToggle }));
    EXPECT_EQ (main->paramExtraControls[176], juce::Array<juce::Button*> ({ page().arpLatchToggle }));
    EXPECT_EQ (page().getSliderForParam (-1), nullptr);
    EXPECT_EQ (page().getComboForParam (188), nullptr);
}

TEST_F (AuxPageHubTest, AnAppliedPatchIsTheMemoryOfTheTypesItSelects)
{
    int* patch = storedPatch (1, 5);
    patch[122] = 1; // EQ bandpass
    patch[167] = 40;
    patch[142] = 1; // distortion type of the patch
    patch[143] = 11;
    patch[144] = 12;
    patch[145] = 13;
    patch[146] = 14;
    patch[153] = 2;
    patch[154] = 30;
    patch[156] = 31;
    patch[158] = 32;
    patch[160] = 3;
    patch[36] = 0x40; // FX 3 synced
    patch[163] = 40;  // no note value: shown as "1/4"
    patch[172] = 1;

    main->sendParamsOnSelect = false;
    main->selectPatch (1, 5);
    drainMessages();
    EXPECT_TRUE (instrument.getSent().empty());

    EXPECT_EQ (page().insertTypeCombo->getText(), "EQ bandpass");
    EXPECT_TRUE (page().bandPassMidFreqKnob->isVisible());
    EXPECT_TRUE (page().fx3TempoSyncToggle.getToggleState());
    EXPECT_EQ (page().fx3SyncCombo.getText(), "1/4");
    EXPECT_TRUE (page().fx3SyncCombo.isVisible());
    EXPECT_TRUE (page().arpRootNoteCombo->isVisible());

    const auto& memory = page().getEffectTypeMemory();
    EXPECT_EQ (memory.eqLevel, 40);
    EXPECT_EQ (memory.reverb[2].preDelay, 31);
    EXPECT_EQ (memory.fx3[3].tempoSync, 1);
    EXPECT_EQ (memory.fx3[3].speedOrNote, 7);

    // Distortion: the type and the remembered level go out; the four knobs
    // already hold what the memory has for this distortion type.
    instrument.clearSent();
    page().insertTypeCombo->setSelectedItemIndex (2, notify);
    drainMessages();
    EXPECT_EQ (sentParameters(), (std::vector<int> { 122, 226, 167 }));
    EXPECT_EQ (main->editBuffer[167], 127);

    // FX 3 TempoSync off: the flags go out without bit 6, then speed 64.
    instrument.clearSent();
    page().fx3TempoSyncToggle.setToggleState (false, notify);
    drainMessages();
    const std::vector<Bytes> expected { paramMessage (36, 0), paramMessage (163, 64) };
    EXPECT_EQ (instrument.getSent(), expected);
    EXPECT_EQ (main->editBuffer[36], 0);
    EXPECT_EQ (main->editBuffer[163], 64);
}

TEST_F (AuxPageHubTest, ResettingTheGlobalsSendsTheTempoOnlyWhenItChanged)
{
    post (MsgResetGlobal);
    for (const auto& m : instrument.getSent())
        EXPECT_NE (m, globalMessage (11, 120));

    page().tempoKnob.setValue (90, juce::dontSendNotification);
    instrument.clearSent();
    post (MsgResetGlobal);
    const auto& sent = instrument.getSent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), globalMessage (11, 120)), sent.end());
    EXPECT_EQ (page().getTempo(), 120);
}
