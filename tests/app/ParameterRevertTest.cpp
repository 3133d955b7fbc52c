/*
 * Tests the revert of one parameter, where refreshParamFromMemory copies the stored value of the
 * current patch back into the edit buffer and its control. Each case writes a stored value into
 * patch memory, moves the control elsewhere as a user would, clears the modified marks and
 * reverts. It then checks the control, the single-parameter messages the instrument received and
 * both marks. The fixture starts on bank 0 patch 0, so stored() points at that slot.
 */
#include "app/LoadedEditorFixture.h"

#include "widgets/sliderComboBox.h"

namespace nelvor::test
{
namespace
{
// The kind of widget a parameter uses, since each kind is set in edit() and read back in the
// checks differently.
enum class Control
{
    knob,
    offsetKnob,
    rate,
    list,
    toggle
};

// stored is written into patch memory, and edited is what the control is moved to before the
// revert; both are raw parameter values.
struct RevertCase
{
    int param;
    Control control;
    int stored;
    int edited;
};

/** A double-click revert of one parameter: the stored value comes back into the
    edit buffer and onto its control, the control's own change carries it to the
    instrument, and the patch is marked modified. */
class ParameterRevertTest : public LoadedEditorFixture
{
protected:
    // Points at the current slot's values in patch memory, indexed by parameter number.
    int* stored() const { return main->patchMemory.slot (main->currentBank, main->currentPatch); }

    void store (int param, int value) { stored()[param] = value; }

    /** The values of every single-parameter message for `param` the instrument got. */
    std::vector<int> sentValues (int param) const
    {
        // A single-parameter message is 14 bytes long, with 0x02 and 0x09 at positions 6 and 7.
        // The parameter and the value each span two 7-bit bytes, so parameter 106 arrives as 0,
        // 106 and value 127 arrives as 0, 127.
        std::vector<int> values;
        for (const auto& m : instrument.getSent())
            if (m.size() == 14 && m[6] == 0x02 && m[7] == 0x09 && m[8] * 128 + m[9] == param)
                values.push_back (m[10] * 128 + m[11]);
        return values;
    }

    /** The user moves the parameter's control to the edited value. */
    void edit (const RevertCase& c)
    {
        // Synchronous notification makes each control's change handler run before edit() returns.
        const auto sync = juce::sendNotificationSync;
        switch (c.control)
        {
            case Control::knob: main->paramControl[(size_t) c.param]->setValue (c.edited, sync); break;
            // Offset knobs show the value minus 64, so an edit to 70 sets the knob to 6, and a
            // stored 64 shows as 0.
            case Control::offsetKnob: main->paramControl[(size_t) c.param]->setValue (c.edited - 64, sync); break;
            case Control::rate: main->paramRateControl[(size_t) c.param]->setRateValue (c.edited, true); break;
            case Control::list: main->paramCombo[(size_t) c.param]->setSelectedItemIndex (c.edited, sync); break;
            // A switch is on for values of 64 and above, and its edit goes through the toggle's
            // own notification.
            case Control::toggle: main->paramExtraControls[(size_t) c.param][0]->setToggleState (c.edited >= 64, juce::sendNotification); break;
        }
        drainMessages();
    }

    void revert (int param)
    {
        instrument.clearSent();
        // The revert itself; the sent log was just cleared, so only the messages it causes are
        // counted.
        main->refreshParamFromMemory (param);
        drainMessages();
    }
};

// One parameter of each kind of control that a revert sets.
const RevertCase revertCases[] = {
    { 40, Control::knob, 17, 90 },
    { 27, Control::offsetKnob, 64, 70 },
    { 112, Control::offsetKnob, 50, 64 },
    { 38, Control::rate, 12, 5 },
    { 0, Control::list, 1, 0 },
    { 29, Control::list, 2, 0 },
    { 55, Control::list, 4, 1 },
    { 56, Control::list, 6, 2 },
    { 57, Control::knob, 20, 64 },
    { 114, Control::toggle, 64, 0 },
    { 114, Control::toggle, 63, 127 },
};

TEST_F (ParameterRevertTest, EveryKindOfControlTakesTheStoredValueAndSendsIt)
{
    for (const auto& c : revertCases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (c.param) + " stored " + std::to_string (c.stored));
        store (c.param, c.stored);
        edit (c);
        // A toggle writes 127 or 0 rather than the edited value, so the case { 114, toggle, 63,
        // 127 } leaves 127 in the buffer.
        ASSERT_EQ (main->editBuffer[c.param], c.control == Control::toggle ? (c.edited >= 64 ? 127 : 0) : c.edited);
        // Both marks are cleared, so if they are set again it can only be by the revert.
        main->editBufferModified = false;
        selector().setModified (0, 0, false);

        revert (c.param);

        // A switch shows and sends on or off.
        const int sent = c.control == Control::toggle ? (c.stored >= 64 ? 127 : 0) : c.stored;
        switch (c.control)
        {
            case Control::knob: EXPECT_EQ (main->paramControl[(size_t) c.param]->getValue(), c.stored); break;
            case Control::offsetKnob: EXPECT_EQ (main->paramControl[(size_t) c.param]->getValue(), c.stored - 64); break;
            case Control::list: EXPECT_EQ (main->paramCombo[(size_t) c.param]->getSelectedItemIndex(), c.stored); break;
            case Control::toggle: EXPECT_EQ (main->paramExtraControls[(size_t) c.param][0]->getToggleState(), c.stored >= 64); break;
            case Control::rate:
            {
                auto& rate = *main->paramRateControl[(size_t) c.param];
                // A rate control reports its value through the note list when tempo sync is on,
                // and through the slider otherwise.
                EXPECT_EQ (rate.isTempoSyncOn() ? rate.getNoteValueCombo().getSelectedItemIndex() : (int) rate.getRateSlider().getValue(), c.stored);
                break;
            }
        }

        // Exactly one message goes out for the parameter, carried by the control's change.
        EXPECT_EQ (sentValues (c.param), std::vector<int> { sent });
        EXPECT_EQ (main->editBuffer[c.param], sent);
        EXPECT_TRUE (main->editBufferModified);
        EXPECT_TRUE (selector().isModified());
    }
}

TEST_F (ParameterRevertTest, AnUnchangedValueSendsNothingAndLeavesTheMarkAlone)
{
    for (int param : { 40, 27, 38, 29, 114 })
    {
        SCOPED_TRACE (param);
        // With the buffer equal to the stored value, the revert finds nothing to change.
        main->editBuffer[param] = stored()[param];
        main->editBufferModified = false;
        selector().setModified (0, 0, false);

        revert (param);

        EXPECT_TRUE (instrument.getSent().empty());
        EXPECT_FALSE (main->editBufferModified);
        EXPECT_FALSE (selector().isModified());
    }
}

// The filter cutoff is one 14-bit value over 106 (high) and 107 (low): its knob
// takes both stored halves and sends them, and the revert always marks the patch.
TEST_F (ParameterRevertTest, TheCutoffPairComesBackWholeAndAlwaysMarks)
{
    // The stored cutoff is 5 * 128 + 9 = 649.
    store (106, 5);
    store (107, 9);
    // 7681 is 60 * 128 + 1, which the knob splits into 60 for parameter 106 and 1 for parameter
    // 107.
    main->paramControl[106]->setValue (60 * 128 + 1, juce::sendNotificationSync);
    drainMessages();
    ASSERT_EQ (main->editBuffer[106], 60);
    ASSERT_EQ (main->editBuffer[107], 1);
    main->editBufferModified = false;

    revert (106);

    // The knob rebuilds 649 from both stored halves, and each half is sent once under its own
    // parameter.
    EXPECT_EQ ((int) main->paramControl[106]->getValue(), 5 * 128 + 9);
    EXPECT_EQ (sentValues (106), std::vector<int> { 5 });
    EXPECT_EQ (sentValues (107), std::vector<int> { 9 });
    EXPECT_EQ (main->editBuffer[106], 5);
    EXPECT_EQ (main->editBuffer[107], 9);
    EXPECT_TRUE (main->editBufferModified);

    main->editBufferModified = false;
    selector().setModified (0, 0, false);
    // A second revert finds the knob already at 649 and sends nothing, yet both marks are set
    // again.
    revert (106);
    EXPECT_TRUE (sentValues (106).empty());
    EXPECT_TRUE (main->editBufferModified);
    EXPECT_TRUE (selector().isModified());
}
} // namespace
} // namespace nelvor::test
