// The OSC page on its own: what its controls post to a recording listener, its
// lookups and hooks, its layout and its display tables.

#include "OscPageTestSupport.h"

#include "resources/DisplayTables.h"
#include "resources/OscPictures.h"
#include "widgets/CSliderSpecial.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomToggleButton.h"
#include "widgets/ImageButtonWithText.h"
#include "widgets/SliderConvertText.h"
#include "widgets/sliderComboBox.h"

#include <functional>

using namespace nelvor::test;

namespace
{
// Listeners run inside the change call, so the page has posted by the time posted() reads.
constexpr auto notify = juce::sendNotificationSync;

// The mask is 0 for whole-value parameters and names the one bit a switch owns in a shared byte
// such as 24.
Posted patchParam (int parameter, int value, int mask = 0) { return { MsgSetPatchParam, parameter, value, mask }; }
// Posted when a control asks for its parameter's stored value back; it carries only the parameter.
Posted revert (int parameter) { return { MsgRevertParam, parameter, 0, 0 }; }

class OscPageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The page is destroyed first, then anything still queued is delivered while the target
        // exists, so nothing this test posted waits for the next test.
        page.reset();
        drainMessages();
    }

    /** Delivers what the page posted and hands it over. */
    std::vector<Posted> posted() { return target.take(); }

    // Dereferences without a check; call it only for parameters the page has a knob for.
    juce::Slider& knob (int parameter) { return *page->getSliderForParam (parameter); }

    RecordingTarget target;
    // Built with the recording target as its listener and made anew for each test, so no control
    // state carries over between tests.
    std::unique_ptr<tabArgOsc> page = std::make_unique<tabArgOsc> (&target);
};

// Searches direct children only and returns the first label whose text matches exactly, or nullptr
// when there is none.
juce::Label* findLabel (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
            return label;
    return nullptr;
}
} // namespace

TEST_F (OscPageTest, StartsWithItsDocumentedValuesAndPostsNothing)
{
    EXPECT_TRUE (posted().empty());
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 1018, 550));

    for (auto* combo : page->waveformCombos)
        EXPECT_EQ (combo->getText(), "Squ1");
    for (auto* combo : page->lfoShapeCombos)
        EXPECT_EQ (combo->getText(), "0:Sin");
    for (auto* rate : page->rateControls)
    {
        EXPECT_FALSE (rate->isTempoSyncOn());
        EXPECT_EQ (rate->getRateSlider().getValue(), 0.0);
    }
    EXPECT_EQ (page->glideModeCombo->getText(), "Off");
    EXPECT_EQ (page->filterTypeCombo->getText(), "0:Off");
    EXPECT_EQ (page->extSourceCombo->getText(), "USB");

    for (int parameter : oscSliderParams())
    {
        // Only 103 and 115 start away from zero, at 127 and 2.
        const double expected = parameter == 103 ? 127.0 : parameter == 115 ? 2.0
                                                                            : 0.0;
        EXPECT_EQ (knob (parameter).getValue(), expected) << parameter;
    }
    for (auto* fine : page->fineKnobs)
        EXPECT_EQ (fine->getTextFromValue (fine->getValue()), "0.0");
    EXPECT_EQ (page->masterTuneSlider->getTextFromValue (page->masterTuneSlider->getValue()), "440.00Hz");

    EXPECT_EQ (page->glideToggle->getButtonText(), "Glide Time");
    EXPECT_TRUE (page->glideToggle->isEnabled());
    EXPECT_EQ (page->monoLabel->getText(), "Mono");

    // The filter slot starts on the low-pass picture although the type is off.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE (samePixels (page->getShownPicture (slot), OscPictures::drawOscillatorPicture (0)));
    for (int slot = 3; slot < 6; ++slot)
        EXPECT_TRUE (samePixels (page->getShownPicture (slot), OscPictures::drawLfoPicture (0)));
    // Filter picture 0 is the fully transparent one, so the slot starts on picture 1 instead.
    EXPECT_TRUE (samePixels (page->getShownPicture (6), OscPictures::drawFilterPicture (1)));
}

TEST_F (OscPageTest, ChildrenHaveTheirKindsAndFixedBounds)
{
    int labels = 0, knobs = 0, convertKnobs = 0, combos = 0, toggles = 0, customToggles = 0, rates = 0, pictures = 0;
    std::vector<juce::Component*> hidden;

    for (auto* child : page->getChildren())
    {
        // A child is counted under the first cast that succeeds, so the order of these checks
        // decides where a child matching several kinds is counted; a child matching none fails the
        // test.
        if (dynamic_cast<juce::Label*> (child)) ++labels;
        else if (dynamic_cast<SliderConvertText*> (child)) ++convertKnobs;
        else if (dynamic_cast<CSliderSpecial*> (child)) ++knobs;
        else if (dynamic_cast<CustomComboBox*> (child)) ++combos;
        else if (dynamic_cast<CustomToggleButton*> (child)) ++customToggles;
        else if (dynamic_cast<juce::ToggleButton*> (child)) ++toggles;
        else if (dynamic_cast<sliderComboBox*> (child)) ++rates;
        else if (dynamic_cast<ImageButtonWithText*> (child)) ++pictures;
        else ADD_FAILURE() << "unexpected child " << child->getName();

        if (! child->isVisible())
            hidden.push_back (child);
        // Every child must lie wholly inside the page.
        EXPECT_TRUE (page->getLocalBounds().contains (child->getBounds())) << child->getName();
    }

    EXPECT_EQ (labels, 73);
    EXPECT_EQ (knobs, 49);
    EXPECT_EQ (convertKnobs, 4);
    EXPECT_EQ (combos, 9);
    EXPECT_EQ (toggles, 7);
    EXPECT_EQ (customToggles, 1);
    EXPECT_EQ (rates, 3);
    EXPECT_EQ (pictures, 7);

    const std::vector<juce::Component*> expectedHidden { page->extSourceCombo, findLabel (*page, "Ext Source"),
                                                         page->masterTuneSlider, findLabel (*page, "Master Tune"),
                                                         page->bankKnob, page->patchKnob, findLabel (*page, "Bank"),
                                                         findLabel (*page, "Patch"), page->monoLabel };
    // The comparison follows child order, so the page must add these hidden components in exactly
    // this sequence.
    EXPECT_EQ (hidden, expectedHidden);

    // x, y, width, height of every editing control, by parameter.
    // clang-format off
    struct At { int parameter, x, y, w, h; };
    // Knob heights are 64 except for 39 to 46, which are 63.
    const At sliders[] = {
        { 1, 480, 348, 40, 64 }, { 4, 384, 22, 40, 64 }, { 5, 432, 22, 40, 64 }, { 6, 480, 22, 40, 64 }, { 7, 528, 22, 40, 64 },
        { 8, 576, 22, 40, 64 }, { 9, 384, 128, 40, 64 }, { 13, 576, 128, 40, 64 }, { 14, 384, 234, 40, 64 }, { 18, 576, 234, 40, 64 },
        { 19, 322, 128, 40, 64 }, { 20, 322, 234, 40, 64 }, { 21, 550, 348, 40, 64 }, { 22, 178, 348, 40, 64 }, { 23, 274, 22, 40, 64 },
        { 25, 322, 22, 40, 64 }, { 27, 178, 22, 40, 64 }, { 28, 226, 22, 40, 64 }, { 30, 178, 128, 40, 64 }, { 31, 226, 128, 40, 64 },
        { 33, 178, 234, 40, 64 }, { 34, 226, 234, 40, 64 }, { 35, 768, 348, 40, 64 }, { 39, 865, 22, 40, 63 }, { 40, 913, 22, 40, 63 },
        { 41, 961, 22, 40, 63 }, { 44, 864, 128, 40, 63 }, { 45, 912, 128, 40, 63 }, { 46, 960, 128, 40, 63 }, { 49, 864, 234, 40, 64 },
        { 50, 912, 234, 40, 64 }, { 51, 960, 234, 40, 64 }, { 100, 20, 348, 40, 64 }, { 101, 68, 348, 40, 64 }, { 102, 116, 348, 40, 64 },
        { 103, 226, 348, 40, 64 }, { 106, 960, 348, 40, 64 }, { 108, 912, 348, 40, 64 }, { 109, 816, 348, 40, 64 }, { 110, 864, 348, 40, 64 },
        { 111, 480, 452, 40, 64 }, { 112, 550, 452, 40, 64 }, { 115, 274, 452, 40, 64 }, { 116, 322, 452, 40, 64 },
    };
    for (const auto& s : sliders)
        EXPECT_EQ (knob (s.parameter).getBounds(), juce::Rectangle<int> (s.x, s.y, s.w, s.h)) << s.parameter;

    const At comboBoxes[] = { { 0, 385, 392, 70, 20 }, { 26, 20, 34, 88, 20 }, { 29, 20, 140, 88, 20 }, { 32, 20, 247, 88, 20 },
                              { 37, 645, 34, 88, 20 }, { 42, 644, 140, 88, 20 }, { 47, 644, 247, 88, 20 }, { 104, 280, 392, 70, 20 },
                              { 105, 644, 361, 88, 20 } };
    for (const auto& c : comboBoxes)
        EXPECT_EQ (page->getComboForParam (c.parameter)->getBounds(), juce::Rectangle<int> (c.x, c.y, c.w, c.h)) << c.parameter;

    const At rateBoxes[] = { { 38, 739, 17, 120, 95 }, { 43, 738, 123, 120, 95 }, { 48, 740, 230, 120, 96 } };
    for (const auto& r : rateBoxes)
        EXPECT_EQ (page->getRateControlForParam (r.parameter)->getBounds(), juce::Rectangle<int> (r.x, r.y, r.w, r.h)) << r.parameter;

    const std::pair<juce::Component*, juce::Rectangle<int>> others[] = {
        { page->syncToggles[0], { 272, 162, 40, 52 } }, { page->syncToggles[1], { 272, 268, 40, 52 } },
        { page->keyTrackToggles[0], { 126, 54, 40, 52 } }, { page->keyTrackToggles[1], { 126, 162, 40, 52 } },
        { page->keyTrackToggles[2], { 126, 268, 40, 52 } }, { page->glideToggle, { 465, 414, 70, 20 } },
        { page->voiceModeToggle, { 117, 487, 40, 52 } }, { page->unisonToggle, { 204, 487, 40, 52 } },
        { page->waveformPictures[0], { 24, 59, 80, 50 } }, { page->waveformPictures[1], { 24, 165, 80, 50 } },
        { page->waveformPictures[2], { 24, 272, 80, 50 } }, { page->lfoPictures[0], { 650, 58, 80, 50 } },
        { page->lfoPictures[1], { 649, 164, 80, 50 } }, { page->lfoPictures[2], { 649, 271, 80, 50 } },
        { page->filterPicture, { 649, 384, 80, 50 } }, { page->masterTuneSlider, { 644, 470, 120, 48 } },
        { page->bankKnob, { 906, 454, 40, 64 } }, { page->patchKnob, { 954, 454, 40, 64 } }, { page->monoLabel, { 109, 468, 56, 16 } },
        { findLabel (*page, "Glide Mode"), { 384, 416, 72, 16 } }, { findLabel (*page, "Bend Range"), { 534, 416, 72, 16 } },
        { findLabel (*page, "Polyphonic"), { 102, 524, 70, 12 } }, { findLabel (*page, "Uni Voices"), { 264, 522, 60, 16 } },
        { findLabel (*page, "CutOff"), { 952, 416, 56, 16 } }, { findLabel (*page, "RingMod"), { 162, 416, 72, 16 } },
        { findLabel (*page, "PWM"), { 316, 90, 50, 16 } }, { findLabel (*page, "Ext Source"), { 279, 416, 72, 16 } },
        { findLabel (*page, "LFO 3"), { 637, 220, 65, 26 } }, { findLabel (*page, "Free"), { 433, 221, 70, 26 } },
    };
    // clang-format on
    for (const auto& [component, bounds] : others)
    {
        // A null entry means findLabel found no caption with that text; the failure names the
        // expected bounds because there is no component to name.
        ASSERT_NE (component, nullptr) << bounds.toString();
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    }

    // The glide switch's frame lies beneath everything.
    auto* frame = dynamic_cast<juce::Label*> (page->getChildComponent (0));
    // Child 0 is the lowest in z-order, and it must be a label sharing the glide switch's bounds.
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->getBounds(), page->glideToggle->getBounds());
}

TEST_F (OscPageTest, EachControlPostsItsParameterValueAndBit)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Posted> expected;
    };

    // The page posts raw control values, unlike the hub. Offset knobs keep their sign (-60) and
    // the cutoff goes as one value up to 16383. Combos post id minus one (59 → 58, 1 → 0). Bit
    // switches post 1 or 0 with their bit as the mask, and the unison switch posts 127 or 0. The
    // hidden master tune posts a global parameter, while the bank knob and a picture click post
    // nothing.
    const Case cases[] = {
        { "OSC 2 waveform N44", [&] { page->waveformCombos[1]->setSelectedId (59, notify); }, { patchParam (29, 58) } },
        { "OSC 2 waveform Squ1", [&] { page->waveformCombos[1]->setSelectedId (1, notify); }, { patchParam (29, 0) } },
        { "LFO 3 shape 13:White noise", [&] { page->lfoShapeCombos[2]->setSelectedId (14, notify); }, { patchParam (47, 13) } },
        { "filter 6:High pass 24", [&] { page->filterTypeCombo->setSelectedId (7, notify); }, { patchParam (105, 6) } },
        { "filter 0:Off", [&] { page->filterTypeCombo->setSelectedId (1, notify); }, { patchParam (105, 0) } },
        { "glide mode Trig", [&] { page->glideModeCombo->setSelectedId (3, notify); }, { patchParam (0, 2) } },
        { "ext source Analog", [&] { page->extSourceCombo->setSelectedId (4, notify); }, { patchParam (104, 3) } },
        { "OSC 3 KTrack on", [&] { page->keyTrackToggles[2]->setToggleState (true, notify); }, { patchParam (24, 1, 32) } },
        { "OSC 3 KTrack off", [&] { page->keyTrackToggles[2]->setToggleState (false, notify); }, { patchParam (24, 0, 32) } },
        { "OSC 1 KTrack on", [&] { page->keyTrackToggles[0]->setToggleState (true, notify); }, { patchParam (24, 1, 8) } },
        { "OSC 2 Sync on", [&] { page->syncToggles[0]->setToggleState (true, notify); }, { patchParam (24, 1, 2) } },
        { "OSC 3 Sync on", [&] { page->syncToggles[1]->setToggleState (true, notify); }, { patchParam (24, 1, 4) } },
        { "glide time on", [&] { page->glideToggle->setToggleState (true, notify); }, { patchParam (24, 1, 64) } },
        { "Unison on", [&] { page->unisonToggle->setToggleState (true, notify); }, { patchParam (114, 127) } },
        { "Unison off", [&] { page->unisonToggle->setToggleState (false, notify); }, { patchParam (114, 0) } },
        { "CutOff 16383", [&] { knob (106).setValue (16383.0, notify); }, { patchParam (106, 16383) } },
        { "OSC 1 Coarse -60", [&] { knob (27).setValue (-60.0, notify); }, { patchParam (27, -60) } },
        { "OSC 2 Fine -64", [&] { knob (31).setValue (-64.0, notify); }, { patchParam (31, -64) } },
        { "Transpose 63", [&] { knob (111).setValue (63.0, notify); }, { patchParam (111, 63) } },
        { "ENV 3 Release 127", [&] { knob (18).setValue (127.0, notify); }, { patchParam (18, 127) } },
        { "LFO 2 free rate", [&] { page->rateControls[1]->getRateSlider().setValue (100.0, notify); }, { patchParam (43, 100) } },
        { "hidden master tune", [&] { page->masterTuneSlider->setValue (600.0, notify); }, { { MsgSetGlobalParam, 0, 600, 0 } } },
        { "hidden bank knob", [&] { page->bankKnob->setValue (3.0, notify); }, {} },
        { "click on a picture", [&] { page->filterPicture->triggerClick(); }, {} },
    };

    for (const auto& tc : cases)
    {
        tc.act();
        // Each case takes everything posted, so a stray post from another control fails the case;
        // the cases share one page, so later toggles start from the earlier states.
        EXPECT_EQ (posted(), tc.expected) << tc.name;
    }
}

TEST_F (OscPageTest, LookupsMatchTheControlTablesAndEachControlPostsItsOwnParameter)
{
    // Each control the lookups find is changed once and must post exactly its own parameter and
    // nothing else.
    for (int i = 0; i < 188; ++i)
    {
        auto* slider = page->getSliderForParam (i);
        EXPECT_EQ (slider != nullptr, oscSliderParams().count (i) == 1) << i;
        EXPECT_EQ (page->getComboForParam (i) != nullptr, oscComboParams().count (i) == 1) << i;
        EXPECT_EQ (page->getRateControlForParam (i) != nullptr, oscRateParams().count (i) == 1) << i;

        juce::Array<juce::Button*> extras;
        page->addExtraControlsForParam (i, extras);
        // Parameter 24 has seven entries, one per bit position, while 113 and 114 have one switch
        // each.
        EXPECT_EQ (extras.size(), i == 24 ? 7 : (i == 113 || i == 114) ? 1
                                                                       : 0)
            << i;

        if (slider != nullptr)
        {
            // Picks the maximum, or the minimum when the knob is already at its maximum, so the
            // value changes and the listener fires.
            const double value = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
            slider->setValue (value, notify);
            EXPECT_EQ (posted(), std::vector<Posted> { patchParam (i, (int) value) }) << i;
        }
        if (auto* combo = page->getComboForParam (i))
        {
            // Id 2 is the second item, posted as value 1.
            combo->setSelectedId (2, notify);
            EXPECT_EQ (posted(), std::vector<Posted> { patchParam (i, 1) }) << i;
        }
        if (auto* rate = page->getRateControlForParam (i))
        {
            rate->getRateSlider().setValue (9.0, notify);
            EXPECT_EQ (posted(), std::vector<Posted> { patchParam (i, 9) }) << i;
        }
        for (int j = 0; j < extras.size(); ++j)
        {
            // Entry 0 of 24 is null because bit 1 has no switch. Entry j otherwise posts mask 1 <<
            // j; for example, entry 6, the glide switch, posts 64. Since 24 comes before 113 in
            // the loop, the glide switch is turned on before 113's switch could lock it.
            if (extras[j] == nullptr)
                continue;
            extras[j]->setToggleState (true, notify);
            const auto expected = i == 24 ? patchParam (24, 1, 1 << j) : i == 113 ? patchParam (113, 1, 1)
                                                                                  : patchParam (114, 127);
            EXPECT_EQ (posted(), std::vector<Posted> { expected }) << i << " bit " << j;
        }
    }

    juce::Array<juce::Button*> bits;
    page->addExtraControlsForParam (24, bits);
    const juce::Array<juce::Button*> expectedBits { nullptr, page->syncToggles[0], page->syncToggles[1], page->keyTrackToggles[0],
                                                    page->keyTrackToggles[1], page->keyTrackToggles[2], page->glideToggle };
    EXPECT_EQ (bits, expectedBits);
    EXPECT_EQ (page->getComboForParam (104), page->extSourceCombo);
    EXPECT_EQ (page->getSliderForParam (106), page->cutoffKnob);
    // Numbers below 0 and from 188 up return nullptr.
    EXPECT_EQ (page->getSliderForParam (-1), nullptr);
    EXPECT_EQ (page->getSliderForParam (188), nullptr);
}

// A number made only of zeros is a number: typed into the box of a knob whose
// range holds 0, it sets the knob to 0 and the instrument hears 0.
TEST_F (OscPageTest, TypedZerosSetAKnobWhoseRangeHoldsZero)
{
    int knobs = 0;
    for (int i : oscSliderParams())
    {
        auto& slider = knob (i);
        // Knobs whose range excludes zero are skipped, since 0 is not a value they can take.
        if (slider.getMinimum() > 0.0 || slider.getMaximum() < 0.0)
            continue;
        ++knobs;

        auto* box = valueBoxOf (slider);
        ASSERT_NE (box, nullptr) << i;
        for (const char* zeros : { "0", "00" })
        {
            // Moving the knob silently to its maximum first makes the typed zero a real change
            // that posts, and gives both strings the same start.
            slider.setValue (slider.getMaximum(), juce::dontSendNotification);
            box->setText (zeros, notify);
            EXPECT_EQ (slider.getValue(), 0.0) << i << " \"" << zeros << '"';
            EXPECT_EQ (posted(), std::vector<Posted> { patchParam (i, 0) }) << i << " \"" << zeros << '"';
        }
    }
    EXPECT_EQ (knobs, 49); // all but the 2..8 knob
}

TEST_F (OscPageTest, AComboWithoutASelectedItemPostsNothing)
{
    // Set to ids that the boxes do not hold, as a patch with such a value would.
    page->waveformCombos[0]->setSelectedId (71, notify);
    page->lfoShapeCombos[1]->setSelectedId (15, notify);
    page->filterTypeCombo->setSelectedId (8, notify);
    page->glideModeCombo->setSelectedId (9, notify);
    page->extSourceCombo->setSelectedId (0, notify);
    EXPECT_TRUE (posted().empty());
    // Slot 0 keeps its starting picture instead of following the unheld id 71.
    EXPECT_TRUE (samePixels (page->getShownPicture (0), OscPictures::drawOscillatorPicture (0)));

    // The wheel steps an empty box to "nothing selected" again, with notification.
    page->glideModeCombo->mouseWheelMove (mouseEventFor (*page->glideModeCombo, { 5.0f, 5.0f }, 2000), wheel (0.0f, 1.0f));
    EXPECT_TRUE (posted().empty());

    // A real item still posts.
    page->waveformCombos[0]->setSelectedId (4, notify);
    // Id 4 is value 3 for parameter 26, OSC 1's waveform.
    EXPECT_EQ (posted(), std::vector<Posted> { patchParam (26, 3) });
}

TEST_F (OscPageTest, PolyModeSwitchesGlideOffAndLocksIt)
{
    page->glideToggle->setToggleState (true, notify);
    EXPECT_EQ (posted(), std::vector<Posted> { patchParam (24, 1, 64) });

    page->voiceModeToggle->setToggleState (true, notify);
    // Going poly posts only 113; the glide switch is turned off and disabled without a post of its
    // own.
    EXPECT_EQ (posted(), std::vector<Posted> { patchParam (113, 1, 1) });
    EXPECT_FALSE (page->glideToggle->getToggleState());
    EXPECT_FALSE (page->glideToggle->isEnabled());
    EXPECT_EQ (page->monoLabel->getText(), "Poly");

    // Whatever reaches the locked switch posts nothing.
    page->glideToggle->setToggleState (true, notify);
    EXPECT_TRUE (posted().empty());
    // Puts the locked switch back off silently, so the next step starts from the state poly mode
    // left.
    page->glideToggle->setToggleState (false, juce::dontSendNotification);

    page->voiceModeToggle->setToggleState (false, notify);
    EXPECT_EQ (posted(), std::vector<Posted> { patchParam (113, 0, 1) });
    EXPECT_TRUE (page->glideToggle->isEnabled());
    EXPECT_FALSE (page->glideToggle->getToggleState()); // not restored
    EXPECT_EQ (page->monoLabel->getText(), "Mono");

    // A loaded patch sets the switch silently and then asks the page.
    page->voiceModeToggle->setToggleState (true, juce::dontSendNotification);
    // Reads the voice-mode switch as it stands, so the lock follows without posting anything.
    page->updatePolyMonoState();
    EXPECT_FALSE (page->glideToggle->isEnabled());
    EXPECT_TRUE (posted().empty());

    page->setParam114DependentsEnabled (false);
    EXPECT_FALSE (knob (115).isEnabled());
    EXPECT_FALSE (knob (116).isEnabled());
    page->setParam114DependentsEnabled (true);
    EXPECT_TRUE (knob (115).isEnabled() && knob (116).isEnabled());
}

TEST_F (OscPageTest, DoubleClicksOnEditingControlsAskForTheStoredValue)
{
    // Returns the combo's text label, the child that receives a click on the shown text.
    auto comboLabel = [] (juce::ComboBox& combo) -> juce::Component* {
        for (auto* child : combo.getChildren())
            if (dynamic_cast<juce::Label*> (child) != nullptr)
                return child;
        return nullptr;
    };

    // The control that receives the double-click, the event's component, the expected post.
    struct Case
    {
        const char* name;
        juce::Component* receiver;
        juce::Component* source;
        std::vector<Posted> expected;
    };
    auto& rate2 = *page->rateControls[1];
    // Each double-click goes to the receiver with the source as the event's component. Bit
    // switches reached through the page, the note-value box, the hidden master tune and bank knob,
    // a caption and the background post nothing. Unison, a whole-value switch, asks for 114 back.
    const Case cases[] = {
        { "LFO 2 shape picture", page->lfoPictures[1], page->lfoPictures[1], { revert (42) } },
        { "OSC 1 picture", page->waveformPictures[0], page->waveformPictures[0], { revert (26) } },
        { "filter picture", page->filterPicture, page->filterPicture, { revert (105) } },
        { "CutOff knob", &knob (106), &knob (106), { revert (106) } },
        { "OSC 1 Fine knob", page->fineKnobs[0], page->fineKnobs[0], { revert (28) } },
        { "LFO 2 free rate", &rate2.getRateSlider(), &rate2.getRateSlider(), { revert (43) } },
        { "LFO 2 note value", &rate2.getNoteValueCombo(), &rate2.getNoteValueCombo(), {} },
        { "OSC 3 waveform", page->waveformCombos[2], page->waveformCombos[2], { revert (32) } },
        { "OSC 1 waveform text", page->waveformCombos[0], comboLabel (*page->waveformCombos[0]), { revert (26) } },
        { "glide mode", page->glideModeCombo, page->glideModeCombo, { revert (0) } },
        { "ext source", page->extSourceCombo, page->extSourceCombo, { revert (104) } },
        { "Unison", page->unisonToggle, page->unisonToggle, { revert (114) } },
        { "KTrack", page.get(), page->keyTrackToggles[1], {} },
        { "glide switch", page.get(), page->glideToggle, {} },
        { "voice mode", page.get(), page->voiceModeToggle, {} },
        { "master tune", page->masterTuneSlider, page->masterTuneSlider, {} },
        { "bank knob", page->bankKnob, page->bankKnob, {} },
        { "caption", page.get(), findLabel (*page, "Detune"), {} },
        { "background", page.get(), page.get(), {} },
    };

    for (const auto& tc : cases)
    {
        ASSERT_NE (tc.source, nullptr) << tc.name;
        // The event sits at (3, 3) in the source, at time 1000, with the left button and a click
        // count of 2.
        tc.receiver->mouseDoubleClick (mouseEventFor (*tc.source, { 3.0f, 3.0f }, 1000, juce::ModifierKeys::leftButtonModifier, 2));
        EXPECT_EQ (posted(), tc.expected) << tc.name;
    }
}

TEST_F (OscPageTest, PicturesFollowTheCombosAndIgnoreWhatTheyDoNotHold)
{
    // Each combo id is one above its picture index: 59 → 58, 7 → 6 and 6 → 5. OSC 2 maps to slot
    // 1, LFO 1 to slot 3 and the filter to slot 6.
    page->waveformCombos[1]->setSelectedId (59, notify);
    page->filterTypeCombo->setSelectedId (7, notify);
    page->lfoShapeCombos[0]->setSelectedId (6, notify);
    EXPECT_TRUE (samePixels (page->getShownPicture (1), OscPictures::drawOscillatorPicture (58)));
    EXPECT_TRUE (samePixels (page->getShownPicture (6), OscPictures::drawFilterPicture (6)));
    EXPECT_TRUE (samePixels (page->getShownPicture (3), OscPictures::drawLfoPicture (5)));

    page->filterTypeCombo->setSelectedId (1, notify);
    // Filter type 0 shows the transparent picture both in the slot and on the picture button.
    EXPECT_TRUE (fullyTransparent (page->getShownPicture (6)));
    EXPECT_TRUE (fullyTransparent (page->filterPicture->getNormalImage()));

    std::vector<juce::Image> before;
    for (int slot = 0; slot < tabArgOsc::numPictureSlots; ++slot)
        before.push_back (page->getShownPicture (slot));
    // Each pair gives a slot or an index outside what the lists hold, and no call may change any
    // slot.
    for (auto [slot, index] : { std::pair { 3, 14 }, { 6, -1 }, { 0, 59 }, { 7, 0 }, { -1, 0 } })
        page->showWaveformPicture (slot, index);
    for (int slot = 0; slot < tabArgOsc::numPictureSlots; ++slot)
        EXPECT_EQ (page->getShownPicture (slot), before[(size_t) slot]) << slot;

    // Combos set silently, as a loaded patch does; the pictures follow on request.
    page->waveformCombos[2]->setSelectedId (10, juce::dontSendNotification);
    page->lfoShapeCombos[2]->setSelectedId (5, juce::dontSendNotification);
    page->filterTypeCombo->setSelectedId (3, juce::dontSendNotification);
    page->waveformCombos[0]->setSelectedId (71, juce::dontSendNotification);
    page->refreshWaveformPictures();
    EXPECT_TRUE (samePixels (page->getShownPicture (2), OscPictures::drawOscillatorPicture (9)));
    EXPECT_TRUE (samePixels (page->getShownPicture (5), OscPictures::drawLfoPicture (4)));
    EXPECT_TRUE (samePixels (page->getShownPicture (6), OscPictures::drawFilterPicture (2)));
    EXPECT_EQ (page->getShownPicture (0), before[0]);
    // The button's image is the same image the slot reports.
    EXPECT_EQ (page->waveformPictures[2]->getNormalImage(), page->getShownPicture (2));
}

TEST (OscPictures, AreDistinctPicturesOnTheirBackgrounds)
{
    struct List
    {
        const char* name;
        int count;
        juce::Image (*draw) (int);
        bool opaque;
    };
    // Oscillator pictures fill their background, so their corner pixel is opaque; LFO and filter
    // pictures leave the corner transparent.
    const List lists[] = { { "oscillator", OscPictures::numOscillatorPictures, OscPictures::drawOscillatorPicture, true },
                           { "lfo", OscPictures::numLfoPictures, OscPictures::drawLfoPicture, false },
                           { "filter", OscPictures::numFilterPictures, OscPictures::drawFilterPicture, false } };

    for (const auto& list : lists)
    {
        std::vector<juce::Image> pictures;
        for (int i = 0; i < list.count; ++i)
        {
            const auto picture = list.draw (i);
            ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 120, 43)) << list.name << " " << i;
            EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), list.opaque ? 255 : 0) << list.name << " " << i;
            // Each picture is compared with every earlier one in its list, so no two in a list may
            // have the same pixels.
            for (const auto& earlier : pictures)
                EXPECT_FALSE (samePixels (picture, earlier)) << list.name << " " << i;
            pictures.push_back (picture);
        }
        // One past the end, and -1, give an invalid image.
        EXPECT_FALSE (list.draw (list.count).isValid()) << list.name;
        EXPECT_FALSE (list.draw (-1).isValid()) << list.name;
    }

    // Filter picture 0 is blank, while LFO picture 0 is not.
    EXPECT_TRUE (fullyTransparent (OscPictures::drawFilterPicture (0)));
    EXPECT_FALSE (fullyTransparent (OscPictures::drawLfoPicture (0)));
}

TEST_F (OscPageTest, RateSyncFlagsSetTheTwoSwitchesOfEachLfoSilently)
{
    // 0x09 = 1 | 8, which is LFO 1's sync bit and its global bit.
    page->setRateSyncFlags (0x09);
    EXPECT_TRUE (page->rateControls[0]->isTempoSyncOn());
    EXPECT_TRUE (page->rateControls[0]->isGlobalOn());
    for (int l : { 1, 2 })
    {
        EXPECT_FALSE (page->rateControls[(size_t) l]->isTempoSyncOn());
        EXPECT_FALSE (page->rateControls[(size_t) l]->isGlobalOn());
    }

    // 0x36 = 2 | 4 | 16 | 32 sets sync for LFO 2 and LFO 3 and their global bits. Bits 1 and 8 are
    // now clear, so LFO 1 turns both switches off. The extra 0x40 leaves all three as shown.
    page->setRateSyncFlags (0x36 | 0x40);
    const bool expectedSync[3] = { false, true, true }, expectedGlobal[3] = { false, true, true };
    for (size_t l = 0; l < 3; ++l)
    {
        EXPECT_EQ (page->rateControls[l]->isTempoSyncOn(), expectedSync[l]) << l;
        EXPECT_EQ (page->rateControls[l]->isGlobalOn(), expectedGlobal[l]) << l;
    }
    // Setting the switches through the flags posts nothing.
    EXPECT_TRUE (posted().empty());
}

TEST_F (OscPageTest, FineAndMasterTuneShowTheirTablesWithTiesAwayFromZero)
{
    auto& fine = *page->fineKnobs[1];
    // The texts come from a table, not a straight scale: 8 shows 12.9 and -4 shows -6.3, while the
    // ends show ±100.0.
    for (auto [value, text] : { std::pair { -64, "-100.0" }, { 0, "0.0" }, { 63, "100.0" }, { 8, "12.9" }, { -4, "-6.3" }, { -60, "-93.8" }, { 1, "1.6" } })
        EXPECT_EQ (fine.getTextFromValue (value), text) << value;

    auto& tune = *page->masterTuneSlider;
    // Position 511 shows 440.00Hz, and neighbouring positions can share a text, as 769 and 770 do.
    for (auto [position, text] : { std::pair { 0, "388.91Hz" }, { 1, "389.00Hz" }, { 4, "389.26Hz" }, { 5, "389.44Hz" }, { 510, "439.90Hz" }, { 511, "440.00Hz" }, { 512, "440.10Hz" }, { 768, "465.74Hz" }, { 769, "465.85Hz" }, { 770, "465.85Hz" }, { 1023, "491.22Hz" } })
        EXPECT_EQ (tune.getTextFromValue (position), text) << position;
    // Reading text goes back to a position: "440" gives 511.
    EXPECT_EQ (tune.getValueFromText ("440"), 511.0);

    // The table holds an entry at 1024, beyond 1023, the last position read above.
    EXPECT_FLOAT_EQ (DisplayTables::masterTuneDisplay[1024], 491.33f);
    for (int i = 1; i < DisplayTables::masterTuneDisplaySize; ++i)
    {
        const auto step = DisplayTables::masterTuneDisplay[i] - DisplayTables::masterTuneDisplay[i - 1];
        // The table never falls, and each step rises by at most 0.2, with 1e-4 of slack for float
        // rounding.
        EXPECT_TRUE (step >= 0.0f && step <= 0.2f + 1.0e-4f) << i;
    }
}
