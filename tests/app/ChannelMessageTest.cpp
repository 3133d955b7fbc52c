#include "support/MainComponentFixture.h"

#include "library/patchSelector.h"
#include "library/saveLoadFileDialog.h"
#include "widgets/MidiEventLog.h"

using namespace nelvor::test;

class ChannelMessageTest : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        build();
        connect();
        main->stopTimer (TimerLoadAllStart);
        main->refillFromFactory();
        main->selectPatch (0, 0);
        drainMessages();
        instrument.clearSent();
    }

    double knob (int param) const { return main->paramControl[(size_t) param]->getValue(); }
};

TEST_F (ChannelMessageTest, ControllersMoveTheKnobsWithoutTouchingTheEditBuffer)
{
    const int before = main->editBuffer[27];
    receive ({ 0xB3, 29, 64 }); // coarse tune of oscillator 1, any channel
    EXPECT_EQ (knob (27), 0.0);
    EXPECT_EQ (main->editBuffer[27], before);
    EXPECT_TRUE (main->editBufferModified);

    // Nothing goes back but the modified mark (parameter 226).
    for (const auto& sent : instrument.getSent())
        EXPECT_EQ (Bytes (sent.begin() + 8, sent.begin() + 10), (Bytes { 0x01, 0x62 }));

    receive ({ 0xB0, 3, 0x10 });
    receive ({ 0xB0, 35, 0x05 });
    EXPECT_EQ (knob (106), (double) 0x805);

    const auto& store = main->midiLog->getStore();
    EXPECT_EQ (store.getRowText (main->midiLog->getNumRows() - 1), "B0 23 05");
}

TEST_F (ChannelMessageTest, RegisteredAndNonRegisteredNumbersNeedTheirSelection)
{
    // Right after the input opened no number is selected: data entry does nothing.
    main->editBufferModified = false;
    main->patchSelectorPanel->resetModifiedState();
    receive ({ 0xB0, 6, 5 });
    EXPECT_FALSE (main->editBufferModified);

    receive ({ 0xB0, 101, 0 });
    receive ({ 0xB0, 100, 0 });
    receive ({ 0xB0, 6, 12 });
    EXPECT_EQ (knob (21), 12.0);

    receive ({ 0xB0, 100, 1 });
    receive ({ 0xB0, 6, 20 });
    EXPECT_EQ (knob (21), 12.0);

    // NRPN 0x27A: oscillator 1's waveform list.
    receive ({ 0xB0, 99, 2 });
    receive ({ 0xB0, 98, 0x7A });
    receive ({ 0xB0, 6, 3 });
    EXPECT_EQ (main->paramCombo[26]->getSelectedId(), 4);

    // NRPN 0x201: the reverb type on the AUX page.
    receive ({ 0xB0, 99, 2 });
    receive ({ 0xB0, 98, 1 });
    receive ({ 0xB0, 6, 5 });
    ASSERT_NE (main->paramCombo[153], nullptr);
    EXPECT_EQ (main->paramCombo[153]->getSelectedId(), 6);
}

TEST_F (ChannelMessageTest, ProgramChangesFollowTheInstrumentsBankSelect)
{
    // A bank select on another channel than the GLOBAL page's out channel is ignored.
    receive ({ 0xB5, 0, 2 });
    receive ({ 0xC5, 5 });
    EXPECT_EQ (main->currentBank, 0);

    receive ({ 0xB0, 0, 2 });
    receive ({ 0xC0, 5 });
    EXPECT_EQ (main->currentBank, 2);
    EXPECT_EQ (main->currentPatch, 5);
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_EQ (main->pendingBankSelect, -1);

    // Bank 4: the initial patch in the current slot, marked modified. The initial
    // patch differs from the current one in every value, so that only it can pass.
    const auto* stored = main->patchMemory.slot (2, 5);
    for (int i = 0; i < MainContentComponent::numPatchParams; ++i)
        main->initPatch[i] = (juce::uint8) ((stored[i] + 1 + i % 3) & 0x7F);

    receive ({ 0xB0, 0, 4 });
    receive ({ 0xC0, 9 });
    EXPECT_EQ (main->currentBank, 2);
    EXPECT_EQ (main->currentPatch, 5);
    for (int i = 0; i < 178; ++i)
        EXPECT_EQ (main->editBuffer[i], i == 2 ? 2 : i == 3 ? 5
                                                            : main->initPatch[i])
            << i;
    EXPECT_EQ (knob (40), main->initPatch[40]);
    EXPECT_TRUE (main->editBufferModified);

    // Nothing of the selected patch went back to the instrument.
    for (const auto& sent : instrument.getSent())
        EXPECT_EQ (Bytes (sent.begin() + 8, sent.begin() + 10), (Bytes { 0x01, 0x62 }));
}

// The instrument's panel may choose a patch while the editor reads its memory: the
// patch is shown, but the load goes on with the slot it awaits.
TEST_F (ChannelMessageTest, AProgramChangeDuringALoadLeavesTheLoadWhereItWas)
{
    // The load of A012 alone, its answer not come yet.
    main->patchSelectorPanel->setCurrentPatch (0, 11);
    post (MsgSelectPatch, 0, 11);
    post (MsgTransferExecute, TransferModeLoadDevice, TransferScopePatch, 0);
    ASSERT_NE (main->patchLoadActive, 0);
    ASSERT_EQ (main->loadPatch, 11);
    receive ({ 0xB0, 0, 2 });
    receive ({ 0xC0, 5 });
    EXPECT_EQ (main->currentBank, 2);
    EXPECT_EQ (main->currentPatch, 5);
    EXPECT_EQ (main->patchSelectorPanel->getSelectedBank(), 2);
    EXPECT_EQ (main->patchSelectorPanel->getSelectedPatch(), 5);
    EXPECT_EQ (main->loadBank, 0);
    EXPECT_EQ (main->loadPatch, 11);
    EXPECT_NE (main->patchLoadActive, 0);

    // With no load running the slot becomes the load slot, as for an unasked patch.
    runFiring ({ TimerPatches });
    ASSERT_EQ (main->patchLoadActive, 0);
    receive ({ 0xB0, 0, 1 });
    receive ({ 0xC0, 9 });
    EXPECT_EQ (main->loadBank, 1);
    EXPECT_EQ (main->loadPatch, 9);
}

TEST_F (ChannelMessageTest, NotesLightTheKeysOnTheirOwnChannelAndAreNotSentBack)
{
    receive ({ 0x90, 60, 100 });
    EXPECT_TRUE (main->keyboardState.isNoteOn (2, 60));
    EXPECT_FALSE (main->keyboardState.isNoteOn (1, 60));
    receive ({ 0x80, 60, 0 });
    EXPECT_FALSE (main->keyboardState.isNoteOn (2, 60));
    EXPECT_TRUE (instrument.getSent().empty());
    EXPECT_EQ (main->midiLog->getStore().getRowText (main->midiLog->getNumRows() - 1), "80 3C 00");
}

TEST_F (ChannelMessageTest, ANewLowNumberByteReplacesTheOldOne)
{
    // 99 = 2, 98 = 0x21, then a lone 98 = 0x22: NRPN 0x222, parameter 144, not 145.
    const double before145 = knob (145);
    receive ({ 0xB0, 99, 2 });
    receive ({ 0xB0, 98, 0x21 });
    receive ({ 0xB0, 98, 0x22 });
    receive ({ 0xB0, 6, 12 });
    EXPECT_EQ (knob (144), 12.0);
    EXPECT_EQ (knob (145), before145);

    // Likewise for RPN: 1 then 0 selects the pitch-bend range again.
    receive ({ 0xB0, 101, 0 });
    receive ({ 0xB0, 100, 1 });
    receive ({ 0xB0, 100, 0 });
    receive ({ 0xB0, 6, 7 });
    EXPECT_EQ (knob (21), 7.0);
}

TEST_F (ChannelMessageTest, ParametersWithoutAControlChangeNothingAndLeaveTheModifiedMarkAlone)
{
    ASSERT_EQ (main->paramControl[104], nullptr);
    ASSERT_EQ (main->paramControl[141], nullptr);
    receive ({ 0xB0, 99, 2 });
    receive ({ 0xB0, 98, 0x4C });
    main->editBufferModified = false;
    main->patchSelectorPanel->resetModifiedState();
    drainMessages();
    instrument.clearSent();

    ASSERT_NE (main->paramCombo[104], nullptr); // a list, which a controller value does not set
    const int list104 = main->paramCombo[104]->getSelectedId();
    receive ({ 0xB0, 55, 3 }); // parameter 104
    receive ({ 0xB0, 6, 40 }); // NRPN 0x24C, parameter 141
    EXPECT_FALSE (main->editBufferModified);
    EXPECT_TRUE (instrument.getSent().empty());
    EXPECT_EQ (main->paramCombo[104]->getSelectedId(), list104);

    // A parameter with a control still marks the patch.
    receive ({ 0xB0, 7, 100 });
    EXPECT_TRUE (main->editBufferModified);
}
