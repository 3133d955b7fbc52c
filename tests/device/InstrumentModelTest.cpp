/*
 * Drives the test instrument model with request and dump frames and checks its replies, both
 * directly through respond and through the simulated instrument's ports. The model keeps its data
 * in a public memory that the tests read and set, and logs the kind of each request it gets. Fault
 * controls set before a request change only the replies to their own request kind. The first tests
 * check the reply layouts and that dumps of each block are stored and read back unchanged. Later
 * ones cover silence, corruption, refusal, truncation, delay, dropped replies, a panel program
 * change and a vanishing instrument. With replies held, nothing reaches the input callback until
 * the test calls handOverNext, so the delivery order does not depend on thread timing.
 */
#include "device/DataBlocks.h"
#include "support/InstrumentModel.h"
#include "support/SysexFrame.h"

#include <gtest/gtest.h>

namespace
{
using nelvor::test::Bytes;
using nelvor::test::frame;
using nelvor::test::InstrumentModel;
using nelvor::test::RequestKind;

// Request for one stored patch, with the bank and patch number after the two leading bytes; bank 4
// with patch 0 asks for the initial patch instead of a bank slot.
Bytes patchRequest (int bank, int patch) { return frame ({ 0x01, 0x01, bank, patch }); }
// The last byte is the 7-bit sum of the three before it, 0x03 + 0x15 + n, so n = 0 gives 0x18 and
// n = 5 gives 0x1D; replies end with the same kind of sum, e.g. 0x02 + 0x15 + 0x05 = 0x1C for the
// absent category 5.
Bytes categoryRequest (int n) { return frame ({ 0x03, 0x15, n, (n + 0x18) & 0x7F }); }
// Touch curve request; blocks 0 to 5 are answered, and block 5 also brings every hardware setting.
Bytes hardwareRequest (int block) { return frame ({ 0x01, 0x16, block, 0, 0, 0, 0 }); }
const Bytes versionsRequest = frame ({ 0x00, 0x00 });
const Bytes deviceIdRequest = frame ({ 0x74, 0x01, 0x00 });
const Bytes macroRequest = frame ({ 0x03, 0x12, 0x15 });
const Bytes globalRequest = frame ({ 0x01, 0x00, 0x00, 0, 0, 0, 0 });
const Bytes midiCcRequest = frame ({ 0x01, 0x00, 0x16, 0, 0, 0, 0 });

// Returns the single reply of a respond call and fails the test when there is not exactly one;
// with none it gives an empty frame, so later checks fail instead of reading past the end.
Bytes only (const std::vector<Bytes>& replies)
{
    EXPECT_EQ (replies.size(), 1u);
    return replies.empty() ? Bytes() : replies.front();
}

// Copies count bytes from index first as ints, so they compare directly with the model's int
// memory arrays; first + count must stay within the message.
std::vector<int> valuesOf (const Bytes& m, size_t first, size_t count)
{
    return std::vector<int> (m.begin() + (std::ptrdiff_t) first, m.begin() + (std::ptrdiff_t) (first + count));
}
} // namespace

TEST (InstrumentModel, AnswersEachLoadAllRequestAsLaidOut)
{
    InstrumentModel model;
    const auto& mem = model.memory;

    struct Case
    {
        const char* name;
        Bytes request, reply;
    };

    // Replies compared byte for byte: in the category 0 reply the name is padded with zeros to 12
    // bytes, followed by six bytes and the 7-bit sum of everything from 0x02 on.
    const Case exact[] = {
        { "versions", versionsRequest, frame ({ 0x00, 0x00, 0x01, 0x09, 0x00, 0x05, 0x00, 0x03 }) },
        { "device id: bit 7 of the last byte in flag 0x01", deviceIdRequest, frame ({ 0x74, 0x01, 0x41, 0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B }) },
        { "category 0", categoryRequest (0),
          frame ({ 0x02, 0x00, 0x15, 0x00, 'B', 'a', 's', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x01, 0x09, 0x7F, 0x7F,
                   (0x17 + 'B' + 'a' + 's' + 's' + 1 + 9 + 0x7F + 0x7F) & 0x7F }) },
        { "absent category", categoryRequest (5), frame ({ 0x02, 0x00, 0x15, 0x05, 0x00, 0x00, 0x1C }) },
    };

    for (const auto& c : exact)
        EXPECT_EQ (only (model.respond (c.request)), c.reply) << c.name;

    // The macro reply is 75 bytes, and its 64 macro values start at index 9.
    const auto macro = only (model.respond (macroRequest));
    ASSERT_EQ (macro.size(), 75u);
    EXPECT_TRUE (DataBlocks::isGoodMacroReply (macro.data(), 75, DataBlocks::macroReplyStart));
    EXPECT_EQ (valuesOf (macro, 9, 64), std::vector<int> (mem.macro.begin(), mem.macro.end()));

    // The global reply is decoded rather than compared raw; it holds 25 pairs whose values must
    // equal memory.global.
    const auto global = only (model.respond (globalRequest));
    const auto g = DataBlocks::readGlobalReply (global.data(), (int) global.size());
    ASSERT_TRUE (g.has_value());
    EXPECT_TRUE (g->checksumGood);
    EXPECT_EQ (g->pairCount, 25);
    EXPECT_TRUE (std::equal (mem.global.begin(), mem.global.end(), g->values));

    // The 16 MIDI CC values start at index 10 of the reply.
    const auto midiCc = only (model.respond (midiCcRequest));
    EXPECT_TRUE (DataBlocks::isGoodMidiCcReply (midiCc.data(), (int) midiCc.size()));
    EXPECT_EQ (valuesOf (midiCc, 10, 16), std::vector<int> (mem.midiCc.begin(), mem.midiCc.end()));

    // Bank 3, patch 127 is the last slot of the last regular bank; bytes 6 to 9 of the reply are
    // fixed, and the 188 patch values start at index 10.
    const auto patch = only (model.respond (patchRequest (3, 127)));
    EXPECT_TRUE (DataBlocks::isGoodPatchReply (patch.data(), (int) patch.size()));
    EXPECT_EQ (valuesOf (patch, 6, 4), (std::vector<int> { 0x02, 0x00, 0x01, 0x00 }));
    EXPECT_EQ (valuesOf (patch, 10, 188), std::vector<int> (mem.patch (3, 127), mem.patch (3, 127) + 188));

    // Bank 4, patch 0 is answered from memory.initPatch, which is held apart from the four banks.
    const auto init = only (model.respond (frame ({ 0x01, 0x01, 0x04, 0x00 })));
    EXPECT_TRUE (DataBlocks::isGoodPatchReply (init.data(), (int) init.size()));
    EXPECT_EQ (init[12], 4); // the initial patch's value 2
    EXPECT_EQ (valuesOf (init, 10, 188), std::vector<int> (mem.initPatch.begin(), mem.initPatch.end()));

    // This request is answered with whichever patch memory.currentBank and memory.currentPatch
    // select.
    const auto current = only (model.respond (frame ({ 0x01, 0x00, 0x01, 0x00 })));
    EXPECT_EQ (valuesOf (current, 10, 188), std::vector<int> (mem.patch (mem.currentBank, mem.currentPatch), mem.patch (mem.currentBank, mem.currentPatch) + 188));

    for (int block = 0; block < 5; ++block)
    {
        const auto curve = only (model.respond (hardwareRequest (block)));
        EXPECT_TRUE (DataBlocks::isGoodTouchCurveReply (curve.data(), (int) curve.size())) << block;
        // Each curve reply carries its block number at index 9 and the 256 curve entries in
        // reverse order: entry j sits at 10 + 255 - j, so index 10 holds entry 255 and index 265
        // holds entry 0.
        EXPECT_EQ (curve[9], block);
        EXPECT_EQ (curve[10], mem.touchCurves[(size_t) block][255]);
        EXPECT_EQ (curve[265], mem.touchCurves[(size_t) block][0]);
    }

    // Block 5 is followed by every HARDWARE setting, setting 40 last.
    const auto last = model.respond (hardwareRequest (5));
    // One touch curve reply plus 41 setting frames, settings 0 to 40; setting s is at last[1 + s]
    // and carries s as its fourth payload byte, e.g. 0x04, 0x10 and 0x28.
    ASSERT_EQ (last.size(), 1u + 41u);
    EXPECT_TRUE (DataBlocks::isGoodTouchCurveReply (last[0].data(), (int) last[0].size()));
    EXPECT_EQ (last[1 + 4], frame ({ 0x02, 0x16, 0x00, 0x04, 0x00, 0x78, 0x00 }));    // after-touch delay 120
    EXPECT_EQ (last[1 + 16], frame ({ 0x02, 0x16, 0x00, 0x10, 1, 1, 127, 0, 0x00 })); // key 0
    EXPECT_EQ (last.back(), frame ({ 0x02, 0x16, 0x00, 0x28, 1, 1, 127, 0, 0x00 }));  // key 24: setting 40

    // Requests that are not the protocol's get nothing.
    for (const auto& wrong : { frame ({ 0x03, 0x15, 0x02, 0x00 }), frame ({ 0x01, 0x01, 0x04, 0x01 }), hardwareRequest (6),
                               frame ({ 0x01, 0x00, 0x00 }) })
    {
        // The four frames are a category request whose last byte is not the 7-bit sum (0x1A would
        // be due for n = 2), bank 4 with a patch other than 0, hardware block 6 and a global
        // request four bytes short; each gets no reply and is logged as Other.
        EXPECT_TRUE (model.respond (wrong).empty());
        EXPECT_EQ (model.requestLog().back(), RequestKind::Other);
    }
}

TEST (InstrumentModel, WholeMemoryRoundTripsThroughDumpsAndRequests)
{
    InstrumentModel model;
    // Acknowledgement naming the block stored: 0x01 for patches, 0x00 global, 0x16 MIDI CC, 0x12
    // macro, 0x14 touch curves and 0x15 categories, as the checks below expect.
    auto ack = [] (int block) { return frame ({ 0x7E, 0x00, block }); };

    std::vector<int> values (188);
    for (int bank = 0; bank < 4; ++bank)
    {
        for (int number = 0; number < 128; ++number)
        {
            for (int i = 0; i < 188; ++i)
                values[(size_t) i] = (bank * 7 + number * 13 + i * 31) & 0x7F;
            ASSERT_EQ (only (model.respond (DataBlocks::makePatchDump (bank, number, values.data()))), ack (0x01));
        }
    }
    // Bank 4, number 0 stores the initial patch with its own pattern: 127 down to 0, then from 127
    // again once i passes 127.
    for (int i = 0; i < 188; ++i)
        values[(size_t) i] = 127 - (i & 0x7F);
    EXPECT_EQ (only (model.respond (DataBlocks::makePatchDump (4, 0, values.data()))), ack (0x01));

    int global[25], cc[16], macro[64];
    // Global values reach 24 * 40 = 960, beyond the 0..127 range used by the other blocks.
    for (int n = 0; n < 25; ++n)
        global[n] = n * 40;
    for (int s = 0; s < 16; ++s)
        cc[s] = 100 + s;
    for (int n = 0; n < 64; ++n)
        macro[n] = 127 - n;
    EXPECT_EQ (only (model.respond (DataBlocks::makeGlobalDump (global))), ack (0x00));
    EXPECT_EQ (only (model.respond (DataBlocks::makeMidiCcDump (cc))), ack (0x16));
    EXPECT_EQ (only (model.respond (DataBlocks::makeMacroDump (macro))), ack (0x12));

    std::vector<juce::uint8> curve (256);
    for (int m = 0; m < 5; ++m)
    {
        // Curve m holds (j * (m + 1)) & 0x7F at position j, so the five curves differ from each
        // other.
        for (size_t j = 0; j < 256; ++j)
            curve[j] = (juce::uint8) ((j * (size_t) (m + 1)) & 0x7F);
        EXPECT_EQ (only (model.respond (DataBlocks::makeTouchCurveDump (m, curve.data()))), ack (0x14));
    }

    int refs[64];
    // Each reference puts k & 3 above bit 8 and k in the low byte, e.g. k = 5 gives 0x105.
    for (int k = 0; k < 64; ++k)
        refs[k] = (k & 3) << 8 | k;
    EXPECT_EQ (only (model.respond (DataBlocks::makeCategoryDump (0, {}, refs))), ack (0x15)); // removes "Bass"
    EXPECT_EQ (only (model.respond (DataBlocks::makeCategoryDump (2, "All64", refs))), ack (0x15));
    // With entry 3 set to -1, category 31 keeps only entries 0 to 2, as the expected count of 3
    // below shows.
    refs[3] = -1;
    EXPECT_EQ (only (model.respond (DataBlocks::makeCategoryDump (31, "Three", refs))), ack (0x15));

    // Read everything back as the editor would.
    for (int bank = 0; bank < 4; ++bank)
    {
        for (int number = 0; number < 128; ++number)
        {
            const auto reply = only (model.respond (patchRequest (bank, number)));
            ASSERT_TRUE (DataBlocks::isGoodPatchReply (reply.data(), (int) reply.size()));
            for (int i = 0; i < 188; ++i)
                ASSERT_EQ (reply[(size_t) (10 + i)], (bank * 7 + number * 13 + i * 31) & 0x7F) << bank << "/" << number << " value " << i;
        }
    }
    // The initial patch must read back the values still left in values by its dump.
    const auto init = only (model.respond (frame ({ 0x01, 0x01, 0x04, 0x00 })));
    EXPECT_EQ (valuesOf (init, 10, 188), values);

    const auto g = only (model.respond (globalRequest));
    const auto read = DataBlocks::readGlobalReply (g.data(), (int) g.size());
    ASSERT_TRUE (read.has_value());
    EXPECT_TRUE (std::equal (std::begin (global), std::end (global), read->values));
    EXPECT_EQ (valuesOf (only (model.respond (midiCcRequest)), 10, 16), std::vector<int> (std::begin (cc), std::end (cc)));
    EXPECT_EQ (valuesOf (only (model.respond (macroRequest)), 9, 64), std::vector<int> (std::begin (macro), std::end (macro)));

    for (int m = 0; m < 5; ++m)
    {
        const auto reply = only (model.respond (hardwareRequest (m)));
        for (size_t j = 0; j < 256; ++j)
            ASSERT_EQ (reply[10 + 255 - j], (j * (size_t) (m + 1)) & 0x7F) << m << " position " << j;
    }

    struct Expected
    {
        int n;
        bool present;
        juce::String name;
        size_t refs;
    };
    // Category 0 was removed, category 1 keeps its starting entry with three references, and 2 and
    // 31 hold the dumps; only 2 and 31 have their references compared, since category 1's were
    // never set here.
    for (auto e : { Expected { 0, false, {}, 0 }, Expected { 1, true, "Pads", 3 }, Expected { 2, true, "All64", 64 },
                    Expected { 31, true, "Three", 3 } })
    {
        const auto reply = only (model.respond (categoryRequest (e.n)));
        const auto c = DataBlocks::readCategoryReply (reply.data(), (int) reply.size());
        EXPECT_EQ (c.present, e.present) << e.n;
        EXPECT_EQ (c.name, e.name) << e.n;
        ASSERT_EQ (c.refs.size(), e.refs) << e.n;
        for (size_t k = 0; k < e.refs && e.n >= 2; ++k)
            EXPECT_EQ (c.refs[k], (int) (k & 3) << 8 | (int) k) << e.n << " entry " << k;
    }
}

TEST (InstrumentModel, FaultsApplyToTheirRequestKindOnly)
{
    InstrumentModel model;
    // This reply, taken before any fault is set, is what the corrupted reply must differ from and
    // the later one must equal.
    const auto goodGlobal = only (model.respond (globalRequest));

    // Faults for five request kinds are set at once, and each check below must see only its own
    // kind affected.
    model.silentFor (RequestKind::Macro, 2);
    model.corruptNext (RequestKind::Global);
    model.refuseNext (RequestKind::Category);
    model.refuseNext (RequestKind::Versions);
    model.truncateNext (RequestKind::Patch, 100);

    EXPECT_TRUE (model.respond (macroRequest).empty());
    EXPECT_TRUE (model.respond (macroRequest).empty());
    // The third macro request is answered again, so the count of 2 covered exactly two requests.
    EXPECT_EQ (model.respond (macroRequest).size(), 1u);

    const auto corrupted = only (model.respond (globalRequest));
    // The corrupted reply keeps its 62-byte length and still decodes; only its checksum flag shows
    // the damage.
    EXPECT_EQ (corrupted.size(), 62u);
    EXPECT_FALSE (DataBlocks::readGlobalReply (corrupted.data(), 62)->checksumGood);
    EXPECT_EQ (only (model.respond (globalRequest)), goodGlobal);

    EXPECT_EQ (only (model.respond (categoryRequest (1))), frame ({ 0x7F, 0x00, 0x15 }));
    EXPECT_EQ (only (model.respond (versionsRequest)), frame ({ 0x7F, 0x00 }));
    // truncateNext cuts only the next patch reply to 100 of its 200 bytes; the MIDI CC reply keeps
    // its 28 bytes.
    EXPECT_EQ (only (model.respond (patchRequest (0, 0))).size(), 100u);
    EXPECT_EQ (only (model.respond (patchRequest (0, 0))).size(), 200u);
    EXPECT_EQ (only (model.respond (midiCcRequest)).size(), 28u);

    // A refused or damaged patch dump is not stored; the refusal's form is chosen.
    const std::vector<int> before (model.memory.patch (1, 1), model.memory.patch (1, 1) + 188);
    const std::vector<int> zeros (188);
    auto dump = DataBlocks::makePatchDump (1, 1, zeros.data());
    model.refuseNext (RequestKind::PatchDump);
    // The refusal 0x7F 0x01 0x00 comes from the fault; after byte 198 is changed, the damaged dump
    // is refused as 0x7F 0x00 0x01 with no fault set, and memory.patch (1, 1) keeps its values
    // through both.
    EXPECT_EQ (only (model.respond (dump)), frame ({ 0x7F, 0x01, 0x00 }));
    dump[198] = (juce::uint8) ((dump[198] + 1) & 0x7F);
    // setPatchAnswers selects the form of the patch-dump answers: with (true, false) acceptance is
    // 0x7E 0x01 0x00, with (false, true) it is 0x7E 0x00 0x01.
    model.setPatchAnswers (true, false);
    EXPECT_EQ (only (model.respond (dump)), frame ({ 0x7F, 0x00, 0x01 }));
    EXPECT_EQ (std::vector<int> (model.memory.patch (1, 1), model.memory.patch (1, 1) + 188), before);
    EXPECT_EQ (only (model.respond (DataBlocks::makePatchDump (1, 1, zeros.data()))), frame ({ 0x7E, 0x01, 0x00 }));
    // Value 2 of the stored zeros shows that the good dump was taken.
    EXPECT_EQ (model.memory.patch (1, 1)[2], 0);

    // One chosen dump is refused, the ones around it are taken.
    model.setPatchAnswers (false, true);
    // refuseOn counts patch dumps from this call starting at 0, so index 1 is the second: the
    // first dump to slot 1/3 is refused and its resend accepted.
    model.refuseOn (RequestKind::PatchDump, 1);
    EXPECT_EQ (only (model.respond (DataBlocks::makePatchDump (1, 2, zeros.data()))), frame ({ 0x7E, 0x00, 0x01 }));
    EXPECT_EQ (only (model.respond (DataBlocks::makePatchDump (1, 3, zeros.data()))), frame ({ 0x7F, 0x01, 0x00 }));
    EXPECT_EQ (only (model.respond (DataBlocks::makePatchDump (1, 3, zeros.data()))), frame ({ 0x7E, 0x00, 0x01 }));
    EXPECT_EQ (model.memory.patch (1, 3)[2], 0);

    // Counts include requests answered with silence or refusal: three macro requests, two of them
    // silenced, and all six patch dumps.
    EXPECT_EQ (model.requestCount (RequestKind::Macro), 3);
    EXPECT_EQ (model.requestCount (RequestKind::PatchDump), 6);

    // clearFaults also removes a fault set just before it, so the next global reply is the good
    // one.
    model.silentFor (RequestKind::Global);
    model.clearFaults();
    EXPECT_EQ (only (model.respond (globalRequest)), goodGlobal);
}

TEST (InstrumentModel, ALateReplyComesWithTheNextMessageInTheOrderReceived)
{
    InstrumentModel model;
    const auto a002 = only (model.respond (patchRequest (0, 1)));
    const auto a003 = only (model.respond (patchRequest (0, 2)));
    const auto pads = only (model.respond (categoryRequest (1)));

    // The reply to the second patch request from here is held back, and the next category request
    // goes unanswered.
    model.delayOn (RequestKind::Patch, 1);
    model.dropOn (RequestKind::Category);

    EXPECT_EQ (model.respond (patchRequest (0, 0)).size(), 1u);
    EXPECT_TRUE (model.respond (categoryRequest (1)).empty());
    EXPECT_TRUE (model.respond (patchRequest (0, 1)).empty());
    // The next message brings the late reply first, then its own.
    EXPECT_EQ (model.respond (categoryRequest (1)), (std::vector<Bytes> { a002, pads }));

    // After the late reply is out, the same requests are again answered at once, each with its own
    // patch.
    EXPECT_EQ (only (model.respond (patchRequest (0, 1))), a002);
    EXPECT_EQ (only (model.respond (patchRequest (0, 2))), a003);
}

TEST (InstrumentModel, APanelProgramChangeFollowsItsRequestsRepliesOnTheOutChannel)
{
    InstrumentModel model;
    // global[2] sets the channel of the program change messages: 3 gives the status bytes 0xB3 and
    // 0xC3.
    model.memory.global[2] = 3;
    const auto a002 = only (model.respond (patchRequest (0, 1)));
    // After replying to the second patch request, the model sends controller 0 with value 2 and
    // program change 5, and takes bank 2, patch 5 as current.
    model.changeProgramOn (RequestKind::Patch, 1, 2, 5);

    EXPECT_EQ (model.respond (patchRequest (0, 0)).size(), 1u);
    EXPECT_EQ (model.respond (patchRequest (0, 1)), (std::vector<Bytes> { a002, Bytes { 0xB3, 0x00, 0x02 }, Bytes { 0xC3, 0x05 } }));
    EXPECT_EQ (model.memory.currentBank, 2);
    EXPECT_EQ (model.memory.currentPatch, 5);
    // The change happens once; a third patch request gets only its reply.
    EXPECT_EQ (model.respond (patchRequest (0, 1)).size(), 1u);

    // The current-patch request now answers with C006.
    EXPECT_EQ (only (model.respond (frame ({ 0x01, 0x00, 0x01, 0x00 })))[13], 5);
}

namespace
{
/** Collects what the instrument's thread delivers to the editor's input. */
struct Collector final : juce::MidiInputCallback
{
    // Runs on the input's thread; the lock keeps take on the test thread from racing with this
    // append.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        const juce::ScopedLock sl (lock);
        received.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    // Returns everything received so far and leaves the list empty, so each call returns only what
    // arrived since the previous one.
    std::vector<Bytes> take()
    {
        const juce::ScopedLock sl (lock);
        return std::exchange (received, {});
    }

    juce::CriticalSection lock;
    std::vector<Bytes> received;
};
} // namespace

TEST (InstrumentModel, AnswersThroughTheSimulatedInstrumentUntilItVanishes)
{
    nelvor::test::SimulatedInstrument instrument;
    InstrumentModel model;
    // Replies are held until handOverNext, so the send helper below has every reply to a message
    // before it returns.
    instrument.holdReplies (true);
    model.attachTo (instrument);
    // The second patch request makes the instrument vanish instead of replying.
    model.vanishOn (RequestKind::Patch, 1);

    Collector collector;
    auto output = instrument.openOutput (2);
    auto input = instrument.openInput (1, &collector);
    ASSERT_TRUE (output != nullptr && input != nullptr);
    input->start();

    auto send = [&] (const Bytes& m) {
        output->sendMessageNow (juce::MidiMessage (m.data(), (int) m.size()));
        // Hands over the held replies one at a time; owesReplies being false afterwards confirms
        // none is still pending.
        while (instrument.handOverNext()) {}
        EXPECT_FALSE (instrument.owesReplies());
        return collector.take();
    };

    EXPECT_EQ (send (versionsRequest), (std::vector<Bytes> { frame ({ 0x00, 0x00, 0x01, 0x09, 0x00, 0x05, 0x00, 0x03 }) }));
    EXPECT_EQ (send (patchRequest (0, 0)).size(), 1u);
    // Once vanished, the instrument lists no outputs and answers nothing more.
    EXPECT_TRUE (send (patchRequest (0, 1)).empty());
    EXPECT_TRUE (instrument.getOutputNames().isEmpty());
    EXPECT_TRUE (send (versionsRequest).empty());

    input->stop();
}

// The update tests hand every reply over themselves: a reply that the instrument's
// thread let out on its own would make them depend on the machine's speed again.
TEST (SimulatedInstrument, HeldRepliesWaitUntilTheTestHandsThemOverInTurn)
{
    nelvor::test::SimulatedInstrument instrument;
    instrument.holdReplies (true);
    instrument.setResponder ([] (const Bytes& sent) {
        // Each message sent gets two replies: its second byte, then that byte plus one.
        return std::vector<Bytes> { Bytes { 0xF0, sent[1], 0xF7 }, Bytes { 0xF0, (juce::uint8) (sent[1] + 1), 0xF7 } };
    });

    Collector collector;
    auto output = instrument.openOutput (2);
    auto input = instrument.openInput (1, &collector);
    ASSERT_TRUE (output != nullptr && input != nullptr);
    input->start();

    for (const int first : { 0x10, 0x20 })
    {
        const Bytes m { 0xF0, (juce::uint8) first, 0xF7 };
        output->sendMessageNow (juce::MidiMessage (m.data(), (int) m.size()));
    }

    // The instrument's thread hands nothing over: all four wait for the test.
    EXPECT_TRUE (instrument.owesReplies());

    // Each is handed over by the call itself, oldest first.
    for (const int first : { 0x10, 0x11, 0x20, 0x21 })
    {
        // Each call delivers exactly one reply, in the order the messages were sent.
        ASSERT_TRUE (instrument.handOverNext());
        EXPECT_EQ (collector.take(), (std::vector<Bytes> { Bytes { 0xF0, (juce::uint8) first, 0xF7 } })) << first;
    }
    EXPECT_FALSE (instrument.handOverNext());
    EXPECT_FALSE (instrument.owesReplies());

    input->stop();
}

// Ports that vanish take what they still held with them: nothing is left to hand
// over, and nothing to wait for.
TEST (SimulatedInstrument, VanishedPortsLeaveNoReplyOwed)
{
    nelvor::test::SimulatedInstrument instrument;
    instrument.holdReplies (true);
    // Messages sent straight to the instrument with replies held; vanish discards their replies,
    // so nothing is owed.
    instrument.send (Bytes { 0xF0, 0x10, 0xF7 });
    instrument.send (Bytes { 0xF0, 0x11, 0xF7 });
    instrument.vanish();

    EXPECT_FALSE (instrument.handOverNext());
    EXPECT_FALSE (instrument.owesReplies());
}
