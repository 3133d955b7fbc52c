// Text typed into the value boxes of the GLOBAL and EXPERT MODE pages: text that
// holds no number leaves the setting as it was and sends nothing; a number still
// sets it, also one made only of zeros.

#include "pages/settings/allOther.h"
#include "pages/settings/tabGlobal.h"
#include "support/MessagePump.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace nelvor::test;

namespace
{
/** The page's sliders whose value box the user can type into. */
std::vector<juce::Slider*> slidersWithValueBoxes (juce::Component& page)
{
    std::vector<juce::Slider*> out;
    for (auto* child : page.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            if (slider->getTextBoxPosition() != juce::Slider::NoTextBox && slider->isTextBoxEditable())
                out.push_back (slider);
    return out;
}

/** Types into the box as the user confirms a text: the slider reads it at once. */
void type (juce::Slider& slider, const juce::String& text)
{
    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    box->setText (text, juce::sendNotificationSync);
    drainMessages();
}

/** Every value box of the page, given texts without a number, keeps its value and
    what it shows, and nothing reaches the target. Each slider stands at its
    maximum first, away from where a text read as 0 would put it. */
void expectTextWithoutANumberChangesNothing (juce::Component& page, RecordingTarget& target, size_t valueBoxes)
{
    drainMessages();
    target.received.clear();

    const auto sliders = slidersWithValueBoxes (page);
    ASSERT_EQ (sliders.size(), valueBoxes);

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto* slider = sliders[i];
        slider->setValue (slider->getMaximum(), juce::dontSendNotification);
        const auto value = slider->getValue();
        const auto shown = valueBoxOf (*slider)->getText();

        for (const char* text : { "abc", "", "-", ".", "+ ", "x12" })
        {
            type (*slider, text);
            EXPECT_EQ (slider->getValue(), value) << "value box " << i << ", \"" << text << '"';
            EXPECT_EQ (valueBoxOf (*slider)->getText(), shown) << "value box " << i << ", \"" << text << '"';
        }
    }

    EXPECT_EQ (target.received, std::vector<Posted> {});
}

/** Every value box takes a number made only of zeros as it takes any number: the
    slider goes from its maximum to the value of its range nearest to 0, and the
    change goes out. */
void expectZerosAreANumber (juce::Component& page, RecordingTarget& target, size_t valueBoxes)
{
    const auto sliders = slidersWithValueBoxes (page);
    ASSERT_EQ (sliders.size(), valueBoxes);

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto& slider = *sliders[i];
        for (const char* zeros : { "0", "00" })
        {
            slider.setValue (slider.getMaximum(), juce::dontSendNotification);
            drainMessages();
            target.received.clear();
            type (slider, zeros);
            EXPECT_EQ (slider.getValue(), juce::jlimit (slider.getMinimum(), slider.getMaximum(), 0.0))
                << "value box " << i << ", \"" << zeros << '"';
            EXPECT_FALSE (target.received.empty()) << "value box " << i << ", \"" << zeros << '"';
        }
    }
}
} // namespace

TEST (SettingsValueBoxes, ExpertPageTakesEveryNumberFromItsValueBoxesAndNothingElse)
{
    RecordingTarget target;
    tabGlobal page { &target };

    page.setExpertSetting (16, 1 * 256 + 10, 100 * 256 + 30);
    page.selectKey (48);

    // Noise floor, the four timing values and the key's velocity gain.
    expectTextWithoutANumberChangesNothing (page, target, 6);
    EXPECT_EQ (page.getExpertSetting (4, 0), 400);
    EXPECT_EQ (page.getKeyParameters (0).gain, 30);

    target.received.clear();
    type (*page.afterTouchDelaySlider, "250");
    type (*page.velocityGainSlider, "12abc");
    EXPECT_EQ (target.received, (std::vector<Posted> { { MsgSetHardwareParam, 4, 250, 0 },
                                                       { MsgSetHardwareParam, 16, 1 * 256 + 10, 100 * 256 + 0 } }));

    // The noise floor's range holds 0: typed zeros set it to 0, and the instrument hears 0.
    expectZerosAreANumber (page, target, 6);
    page.noiseFloorSlider->setValue (63.0, juce::dontSendNotification);
    target.received.clear();
    type (*page.noiseFloorSlider, "00");
    EXPECT_EQ (target.received, (std::vector<Posted> { { MsgSetHardwareParam, 2, 0, 0 } }));
}

TEST (SettingsValueBoxes, GlobalPageTakesEveryNumberFromItsValueBoxesAndNothingElse)
{
    RecordingTarget target;
    allOther page { &target };

    // Twelve knobs and the master tune; the level display's box is read-only.
    expectTextWithoutANumberChangesNothing (page, target, 13);
    EXPECT_EQ (page.getGlobalSetting (0), 1023);

    target.received.clear();
    type (*page.globalOctaveSlider, "-3");
    EXPECT_EQ (target.received, (std::vector<Posted> { { MsgSetGlobalParam, 9, 61, 0 } }));

    expectZerosAreANumber (page, target, 13);
}
