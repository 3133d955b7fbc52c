// The MACRO page inside the main component, on the simulated instrument: what
// its controls make the editor send, and how the instrument's macro settings
// reach the page and go back.

#include "MacroPageTestSupport.h"

#include "support/ConnectedEditorFixture.h"
#include "support/SysexFrame.h"

#include <functional>

using namespace nelvor::test;

namespace
{
constexpr auto notify = juce::sendNotificationSync;

/** A single macro value as the instrument receives it. */
Bytes macroMessage (int setting, int value)
{
    return frame ({ 0x02, 0x15, (setting >> 7) & 0x7F, setting & 0x7F, (value >> 7) & 0x7F, value & 0x7F, 0x00 });
}

class MacroPageHubTest : public ConnectedModelFixture
{
protected:
    tabMacro& page() { return *main->macroPage; }
};
} // namespace

TEST_F (MacroPageHubTest, EditsAreSentAsSingleMacroValues)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Bytes> expected;
    };
    const Case cases[] = {
        { "amount", [&] { page().getAmountKnob (3).setValue (127.0, notify); }, { macroMessage (3, 127) } },
        { "destination", [&] { page().getSlot (5).destinationCombo.setSelectedId (23, notify); }, { macroMessage (36, 22) } },
        { "typed maximum", [&] { page().getSlot (11).maxLabel.setText ("100", notify); }, { macroMessage (62, 100) } },
        { "typed minimum above it", [&] { page().getSlot (11).minLabel.setText ("120", notify); }, { macroMessage (61, 100) } },
    };

    page().setMacroSetting (60, 3);
    for (const auto& c : cases)
    {
        instrument.clearSent();
        c.act();
        drainMessages();
        EXPECT_EQ (instrument.getSent(), c.expected) << c.name;
    }
}

TEST_F (MacroPageHubTest, LoadedSettingsShowWholeAndGoBackUnchanged)
{
    // Ranges on the page that the loaded ones lie wholly above or below.
    page().setMacroSetting (17, 0);
    page().setMacroSetting (18, 10);
    page().setMacroSetting (21, 90);
    page().setMacroSetting (22, 127);

    auto& loaded = model.memory.macro;
    loaded[17] = 50, loaded[18] = 80;
    loaded[21] = 20, loaded[22] = 30;
    for (int n = 4; n < 16; ++n)
        loaded[(size_t) n] = 0;
    const auto wanted = loaded;

    page().getLoadFromDeviceButton().triggerClick();
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::Macro), 1);
    EXPECT_EQ (readAll (page()), wanted);

    loaded = {};
    instrument.clearSent();
    page().getSaveToDeviceButton().triggerClick();
    exchange();
    EXPECT_EQ (model.requestCount (RequestKind::MacroDump), 1);
    EXPECT_EQ (model.memory.macro, wanted);
}

TEST_F (MacroPageHubTest, EchoedValuesShowWithoutBeingSentBack)
{
    instrument.send (macroMessage (63, 1));
    instrument.send (macroMessage (2, 100));
    instrument.send (macroMessage (20, 77)); // no such destination
    exchange();

    auto expected = freshSettings();
    expected[63] = 1;
    expected[2] = 100;
    EXPECT_EQ (readAll (page()), expected);
    EXPECT_TRUE (instrument.getSent().empty());
}
