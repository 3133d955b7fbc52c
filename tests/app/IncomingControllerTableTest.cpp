#include "app/LoadedEditorFixture.h"

#include "pages/sound/InsertEffect.h"
#include "widgets/sliderComboBox.h"

#include <set>

namespace nelvor::test
{
namespace
{
/** How an incoming controller or NRPN shows a patch parameter. */
enum class Shows
{
    knob,       // the knob shows v
    offsetKnob, // the knob shows v - 64
    list,       // the list shows item id v + 1
    rate,       // the LFO rate control shows v
    toggle,     // toggle `element` of the parameter is on for v >= 64
    noKnob      // a knob row whose parameter has no knob (104 is a list, 141 has no
                // control): nothing is shown and the patch is not marked
};

struct Row
{
    int number; // controller, or NRPN number msb << 8 | lsb
    int param;
    Shows shows;
    int element = 0;
};

// The controllers that stand for one control each.
// clang-format off
const Row controllerRows[] = {
    { 5, 1, Shows::knob }, { 7, 117, Shows::knob },
    { 14, 43, Shows::rate }, { 84, 48, Shows::rate }, { 86, 38, Shows::rate },
    { 15, 42, Shows::list }, { 85, 47, Shows::list }, { 87, 37, Shows::list }, { 70, 105, Shows::list },
    { 16, 46, Shows::knob }, { 17, 45, Shows::knob }, { 18, 44, Shows::knob },
    { 20, 9, Shows::knob }, { 21, 10, Shows::knob }, { 22, 11, Shows::knob }, { 23, 12, Shows::knob },
    { 24, 13, Shows::knob }, { 25, 14, Shows::knob }, { 26, 15, Shows::knob }, { 27, 16, Shows::knob },
    { 28, 5, Shows::knob },
    { 29, 27, Shows::offsetKnob }, { 30, 30, Shows::offsetKnob }, { 31, 33, Shows::offsetKnob },
    { 61, 28, Shows::offsetKnob }, { 62, 31, Shows::offsetKnob }, { 63, 34, Shows::offsetKnob },
    { 34, 35, Shows::knob }, { 36, 109, Shows::knob }, { 37, 110, Shows::knob },
    { 42, 51, Shows::knob }, { 43, 50, Shows::knob }, { 44, 49, Shows::knob },
    { 49, 25, Shows::knob }, { 50, 23, Shows::knob }, { 51, 22, Shows::knob }, { 52, 19, Shows::knob }, { 53, 20, Shows::knob },
    { 54, 103, Shows::knob }, { 55, 104, Shows::noKnob },
    { 56, 100, Shows::knob }, { 57, 101, Shows::knob }, { 58, 102, Shows::knob },
    { 71, 108, Shows::knob }, { 72, 8, Shows::knob }, { 73, 4, Shows::knob },
    { 75, 6, Shows::knob }, { 76, 17, Shows::knob }, { 77, 18, Shows::knob }, { 79, 7, Shows::knob },
    { 88, 41, Shows::knob }, { 89, 40, Shows::knob }, { 90, 39, Shows::knob },
    { 91, 120, Shows::knob }, { 93, 121, Shows::knob },
};

// The NRPNs that stand for one control each (the routes are added below).
const Row nrpnRows[] = {
    { 0x201, 153, Shows::list },
    { 0x206, 158, Shows::knob }, { 0x208, 156, Shows::knob }, { 0x209, 154, Shows::knob },
    { 0x211, 160, Shows::list },
    { 0x213, 161, Shows::knob }, { 0x218, 164, Shows::knob }, { 0x21A, 162, Shows::knob },
    { 0x220, 122, Shows::list },
    { 0x221, 143, Shows::knob }, { 0x222, 144, Shows::knob }, { 0x223, 145, Shows::knob }, { 0x224, 146, Shows::knob },
    { 0x225, 142, Shows::list },
    { 0x231, 124, Shows::knob }, { 0x232, 123, Shows::knob }, { 0x233, 126, Shows::knob }, { 0x234, 125, Shows::knob },
    { 0x235, 148, Shows::knob }, { 0x236, 147, Shows::knob },
    { 0x241, 132, Shows::knob }, { 0x242, 133, Shows::knob },
    { 0x244, 134, Shows::knob }, { 0x245, 135, Shows::knob }, { 0x246, 136, Shows::knob },
    { 0x248, 137, Shows::knob }, { 0x249, 138, Shows::knob }, { 0x24A, 139, Shows::knob }, { 0x24B, 140, Shows::knob },
    { 0x24C, 141, Shows::noKnob },
    { 0x258, 150, Shows::knob }, { 0x259, 151, Shows::knob },
    { 0x260, 167, Shows::knob },
    { 0x264, 0, Shows::list },
    { 0x265, 24, Shows::toggle, 3 }, { 0x266, 24, Shows::toggle, 4 }, { 0x267, 24, Shows::toggle, 5 },
    { 0x27D, 24, Shows::toggle, 1 }, { 0x27E, 24, Shows::toggle, 2 },
    { 0x268, 116, Shows::knob }, { 0x269, 115, Shows::knob },
    { 0x26A, 114, Shows::toggle, 0 },
    { 0x270, 166, Shows::knob },
    { 0x27A, 26, Shows::list }, { 0x27B, 29, Shows::list }, { 0x27C, 32, Shows::list },
};
// clang-format on

std::vector<Row> allNrpnRows()
{
    std::vector<Row> rows (std::begin (nrpnRows), std::end (nrpnRows));
    for (int r = 0; r < 16; ++r)
    {
        rows.push_back ({ 0x300 + r, 53 + 3 * r, Shows::list });
        rows.push_back ({ 0x320 + r, 52 + 3 * r, Shows::list });
        rows.push_back ({ 0x340 + r, 54 + 3 * r, Shows::knob });
    }
    return rows;
}

/** Incoming controllers and NRPNs move the controls of their patch parameters,
    without notification: nothing goes back but the modified mark, and the edit
    buffer keeps its values. */
class IncomingControllerTableTest : public LoadedEditorFixture
{
protected:
    void controller (int number, int value, int channel = 1)
    {
        main->handleChannelMessage (CCustomMessage (MsgIncomingController, channel, number, value));
    }

    void nrpn (int number, int value)
    {
        controller (99, number >> 8);
        controller (98, number & 0x7F);
        controller (6, value);
    }

    void unmark()
    {
        main->editBufferModified = false;
        selector().setModified (main->currentBank, main->currentPatch, false);
        drainMessages();
        instrument.clearSent();
    }

    /** Puts the row's control on a value other than the one that v shows. */
    void showOtherValue (const Row& row, int v)
    {
        const auto p = (size_t) row.param;
        expectControl (row);
        switch (row.shows)
        {
            case Shows::knob:
            case Shows::offsetKnob:
            {
                auto& knob = *main->paramControl[p];
                const int shown = row.shows == Shows::knob ? v : v - 64;
                knob.setValue (shown == (int) knob.getMaximum() ? knob.getMinimum() : knob.getMaximum(), juce::dontSendNotification);
                break;
            }
            case Shows::list: main->paramCombo[p]->setSelectedId (1, juce::dontSendNotification); break;
            case Shows::rate: main->paramRateControl[p]->setRateValue (9, false); break;
            case Shows::toggle: main->paramExtraControls[p][row.element]->setToggleState (v < 64, juce::dontSendNotification); break;
            case Shows::noKnob: break;
        }
    }

    /** The control the row names exists (or, for noKnob, there is no knob). */
    void expectControl (const Row& row)
    {
        const auto p = (size_t) row.param;
        switch (row.shows)
        {
            case Shows::knob:
            case Shows::offsetKnob: ASSERT_NE (main->paramControl[p], nullptr); break;
            case Shows::list: ASSERT_NE (main->paramCombo[p], nullptr); break;
            case Shows::rate: ASSERT_NE (main->paramRateControl[p], nullptr); break;
            case Shows::toggle: ASSERT_GT (main->paramExtraControls[p].size(), row.element); break;
            case Shows::noKnob: EXPECT_EQ (main->paramControl[p], nullptr); break;
        }
    }

    void expectShown (const Row& row, int v)
    {
        const auto p = (size_t) row.param;
        switch (row.shows)
        {
            case Shows::knob: EXPECT_EQ (main->paramControl[p]->getValue(), v); break;
            case Shows::offsetKnob: EXPECT_EQ (main->paramControl[p]->getValue(), v - 64); break;
            case Shows::list: EXPECT_EQ (main->paramCombo[p]->getSelectedId(), v + 1); break;
            case Shows::toggle: EXPECT_EQ (main->paramExtraControls[p][row.element]->getToggleState(), v >= 64); break;
            case Shows::noKnob: break;
            case Shows::rate:
            {
                auto& rate = *main->paramRateControl[p];
                EXPECT_EQ (rate.isTempoSyncOn() ? rate.getNoteValueCombo().getSelectedItemIndex() : (int) rate.getRateSlider().getValue(), v);
                break;
            }
        }
    }

    /** The patch is marked modified, and nothing but that mark went to the instrument. */
    void expectOnlyMarked (const std::vector<int>& editBufferBefore)
    {
        EXPECT_TRUE (main->editBufferModified);
        EXPECT_TRUE (selector().isModified());
        EXPECT_EQ (std::vector<int> (std::begin (main->editBuffer), std::end (main->editBuffer)), editBufferBefore);
        drainMessages();
        for (const auto& m : instrument.getSent())
            EXPECT_TRUE (m.size() == 14 && m[7] == 0x09 && m[8] * 128 + m[9] == 226) << "something else was sent";
    }

    /** A value for a parameter that no control shows changes nothing at all. */
    void expectNothingChanged (const std::vector<int>& editBufferBefore)
    {
        EXPECT_FALSE (main->editBufferModified);
        EXPECT_FALSE (selector().isModified());
        EXPECT_EQ (std::vector<int> (std::begin (main->editBuffer), std::end (main->editBuffer)), editBufferBefore);
        drainMessages();
        EXPECT_EQ (instrument.getSentCount(), (size_t) 0);
    }

    void checkRow (const Row& row, bool isNrpn)
    {
        // A value for each kind that the control can show and that differs from 64.
        const int v = row.shows == Shows::offsetKnob ? 70 : row.shows == Shows::toggle ? 100
                                                      : row.shows == Shows::list       ? 1
                                                                                       : 5;
        showOtherValue (row, v);
        if (HasFatalFailure())
            return;

        // The number controllers mark the patch themselves: select the NRPN first,
        // so that the mark is the data entry's own.
        if (isNrpn)
        {
            controller (99, row.number >> 8);
            controller (98, row.number & 0x7F);
        }
        unmark();
        const std::vector<int> before (std::begin (main->editBuffer), std::end (main->editBuffer));

        if (isNrpn)
            controller (6, v);
        else
            controller (row.number, v, 1 + row.number % 16);

        expectShown (row, v);
        if (row.shows == Shows::noKnob)
            expectNothingChanged (before);
        else
            expectOnlyMarked (before);
    }
};

TEST_F (IncomingControllerTableTest, EveryMappedControllerShowsItsParameter)
{
    for (const auto& row : controllerRows)
    {
        SCOPED_TRACE ("controller " + std::to_string (row.number));
        checkRow (row, false);
    }
}

TEST_F (IncomingControllerTableTest, EveryMappedNrpnShowsItsParameter)
{
    for (const auto& row : allNrpnRows())
    {
        SCOPED_TRACE ("NRPN " + juce::String::toHexString (row.number).toStdString());
        checkRow (row, true);
    }
}

TEST_F (IncomingControllerTableTest, RouteAmountControllersAndSwitchesShowTheirParameters)
{
    for (int cc = 103; cc <= 118; ++cc)
    {
        SCOPED_TRACE ("controller " + std::to_string (cc));
        checkRow ({ cc, 54 + 3 * (cc - 103), Shows::knob }, false);
    }

    // Glide mode: values from 3 on show item 2.
    for (auto [number, isNrpn] : { std::pair { 65, false }, std::pair { 0x264, true } })
    {
        main->paramCombo[0]->setSelectedId (1, juce::dontSendNotification);
        isNrpn ? nrpn (number, 9) : controller (number, 9);
        EXPECT_EQ (main->paramCombo[0]->getSelectedId(), 2) << number;
    }

    // Voice mode: 126 off, 127 on.
    for (int cc : { 127, 126 })
    {
        unmark();
        controller (cc, 0);
        EXPECT_EQ (main->paramExtraControls[113][0]->getToggleState(), cc == 127);
        EXPECT_TRUE (main->editBufferModified);
    }

    // The rate-sync flags: TempoSync of LFO 1..3 in bits 0..2, Global in bits 3..5.
    controller (83, 0b100101);
    EXPECT_TRUE (main->paramRateControl[38]->isTempoSyncOn());
    EXPECT_FALSE (main->paramRateControl[43]->isTempoSyncOn());
    EXPECT_TRUE (main->paramRateControl[48]->isTempoSyncOn());
    EXPECT_FALSE (main->paramRateControl[38]->isGlobalOn());
    EXPECT_FALSE (main->paramRateControl[43]->isGlobalOn());
    EXPECT_TRUE (main->paramRateControl[48]->isGlobalOn());

    // 0x243: the auto-wah type list takes bit 0 of the value.
    for (int v : { 3, 2 })
    {
        nrpn (0x243, v);
        EXPECT_EQ (main->paramCombo[131]->getSelectedId(), (v & 1) + 1);
    }

    // 0x217: the FX 3 speed, on its knob while FX 3 runs free.
    main->auxPage->fx3TempoSyncToggle.setToggleState (false, juce::dontSendNotification);
    unmark();
    nrpn (0x217, 33);
    EXPECT_EQ (main->auxPage->fx3SpeedKnob.getValue(), 33.0);
    EXPECT_TRUE (main->editBufferModified);

    // 0x26A: unison on enables its count and detune knobs, off disables them.
    for (int v : { 100, 10 })
    {
        nrpn (0x26A, v);
        EXPECT_EQ (main->paramControl[115]->isEnabled(), v >= 64);
        EXPECT_EQ (main->paramControl[116]->isEnabled(), v >= 64);
    }
}

TEST_F (IncomingControllerTableTest, EveryOtherControllerAndNrpnIsIgnored)
{
    std::set<int> mapped { 0, 3, 6, 35, 65, 83, 98, 99, 100, 101, 126, 127 };
    for (const auto& row : controllerRows)
        mapped.insert (row.number);
    for (int cc = 103; cc <= 118; ++cc)
        mapped.insert (cc);

    for (int cc = 0; cc < 128; ++cc)
    {
        if (mapped.count (cc) != 0)
            continue;
        main->editBufferModified = false;
        controller (cc, 5);
        EXPECT_FALSE (main->editBufferModified) << "controller " << cc;
    }

    std::set<int> mappedNrpns { 0x217, 0x243 };
    for (const auto& row : allNrpnRows())
        mappedNrpns.insert (row.number);
    for (int msb : { 0, 1, 2, 3, 4, 0x7F })
        for (int lsb = 0; lsb < 128; ++lsb)
        {
            const int number = msb << 8 | lsb;
            if (mappedNrpns.count (number) != 0)
                continue;
            controller (99, msb);
            controller (98, lsb);
            main->editBufferModified = false;
            controller (6, 5);
            EXPECT_FALSE (main->editBufferModified) << "NRPN " << juce::String::toHexString (number);
        }
}
} // namespace
} // namespace nelvor::test
