// The EXPERT MODE page inside the main component, on the simulated instrument:
// its settings and curves going to the instrument and coming back, and the
// notes and key-scan values that reach it.

#include "pages/settings/tabGlobal.h"

#include "support/ConnectedEditorFixture.h"
#include "support/SysexFrame.h"

using namespace nelvor::test;

namespace
{
class ExpertPageHubTest : public ConnectedModelFixture
{
protected:
    // The expert page as held by the main component, so messages go through the whole editor and
    // the simulated instrument.
    tabGlobal& page() { return *main->expertPage; }
};
} // namespace

TEST_F (ExpertPageHubTest, SaveToDeviceStoresEverySettingAndCurve)
{
    // Setting 4 takes a * 128 + b, so 2 and 44 give 300, which the instrument must end up holding.
    page().setExpertSetting (4, 2, 44);
    // Setting 30 is key 14 (16 + 14); a carries type 3 and low 12, and b carries high 110 and gain
    // 40.
    page().setExpertSetting (30, 3 * 256 + 12, 110 * 256 + 40);
    page().touchCurves[4][0] = 77;
    // The instrument's memory is cleared so any value that matches afterwards must have come from
    // this save.
    model.memory.hardware = {};
    model.memory.keys = {};
    for (auto& c : model.memory.touchCurves)
        c.fill (0);

    page().saveToDeviceButton->triggerClick();
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::HardwareStore), 1);

    // The values go out one by one and the store request comes last.
    const auto& log = model.requestLog();
    ASSERT_FALSE (log.empty());
    EXPECT_EQ (log.back(), RequestKind::HardwareStore);
    // 13 hardware settings, the ones listed below, plus one record for each of the 25 keys.
    EXPECT_EQ (model.requestCount (RequestKind::HardwareValue), 13 + 25);
    EXPECT_EQ (model.requestCount (RequestKind::TouchCurveDump), 5);

    // Settings 3, 5 and 15 are not among those stored.
    for (int n : { 0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14 })
        EXPECT_EQ (model.memory.hardware[(size_t) n], page().getExpertSetting (n, 0)) << n;
    EXPECT_EQ (model.memory.hardware[4], 300);
    EXPECT_EQ (model.memory.keys[14], (std::array<int, 4> { 3, 12, 110, 40 }));
    // Key 0 was never changed, so the page's default record {1, 1, 127, 0} is what arrives.
    EXPECT_EQ (model.memory.keys[0], (std::array<int, 4> { 1, 1, 127, 0 }));
    for (int m = 0; m < 5; ++m)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ (model.memory.touchCurves[(size_t) m][(size_t) j], page().touchCurves[m][j]) << m << " " << j;
    EXPECT_EQ (model.memory.touchCurves[4][0], 77);
}

TEST_F (ExpertPageHubTest, LoadFromDeviceShowsTheInstrumentsSettingsAndSendsNothingBack)
{
    model.memory.hardware[1] = 3;
    model.memory.hardware[4] = 400;
    model.memory.hardware[7] = 200;
    model.memory.hardware[9] = 20; // above the page's high of 14
    model.memory.hardware[10] = 25;
    model.memory.hardware[11] = 4;
    model.memory.hardware[13] = 32;
    model.memory.hardware[14] = 32;
    model.memory.keys[0] = { 4, 20, 100, 100 };
    model.memory.touchCurves[1][200] = 1;
    // Key 0 (note 48) is made current so its record {4, 20, 100, 100} shows on the key sliders.
    page().selectKey (48);
    // Clearing the log leaves only what the load sends.
    instrument.clearSent();

    page().loadFromDeviceButton->triggerClick();
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::Hardware), 6);

    for (int n : { 0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14 })
        EXPECT_EQ (page().getExpertSetting (n, 0), model.memory.hardware[(size_t) n]) << n;
    EXPECT_EQ (page().modPitchRangeSlider->getMinValue(), 20.0);
    EXPECT_EQ (page().modPitchRangeSlider->getMaxValue(), 25.0);
    // Gain 100 shows as 100 + 2 * 100 = 300 on the gain slider.
    EXPECT_EQ (page().velocityGainSlider->getValue(), 300.0);
    EXPECT_EQ (page().velocityRangeSlider->getMinValue(), 20.0);
    for (int m = 0; m < 5; ++m)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ (page().touchCurves[m][j], model.memory.touchCurves[(size_t) m][(size_t) j]) << m << " " << j;

    // Nothing went back to the instrument, not even after the page's own messages.
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::HardwareValue), 0);
    // Each message the page sent is a hardware read request.
    for (const auto& sent : instrument.getSent())
        EXPECT_EQ (InstrumentModel::classify (sent), RequestKind::Hardware);
}

TEST_F (ExpertPageHubTest, NotesAndKeyScanValuesReachThePageOnItsTab)
{
    // Key-scan values only show while the settings are shown.
    page().setSettingsShown (true);
    auto noteOn = [&] (int note, int velocity) {
        instrument.send ({ 0x90, (juce::uint8) note, (juce::uint8) velocity });
        exchange();
    };

    noteOn (62, 80);
    // With another tab current, the note does not reach the page.
    EXPECT_EQ (page().keyNameLabel->getText(), "");

    main->tabs->setCurrentTabIndex (5);
    noteOn (62, 80);
    // Note 62 reaches the page once its tab is current, and the page names it "D3".
    EXPECT_EQ (page().keyNameLabel->getText(), "D3");
    EXPECT_EQ (page().velocityValueLabel->getText(), "80");

    // A key-scan frame for note 61, which the page shows on its black-key label.
    instrument.send (frame ({ 0x02, 0x18, 0x00, 61, 0x02, 0x00, 0x00 }));
    exchange();
    EXPECT_EQ (page().blackKeyScanLabel->getText(), "2.0");
}
