#include "device/OwedAnswers.h"
#include "device/SysexCodes.h"
#include "device/SysexMessage.h"
#include "support/SysexFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;
using nelvor::test::frame;

/** A patch reply whose values 2 and 3 are (bank, patch). */
Bytes patchReply (int bank, int patch)
{
    Bytes m = frame ({ 0x02, 0x00, 0x01, 0x00 });
    m.pop_back();
    for (int i = 0; i < 188; ++i)
        m.push_back ((juce::uint8) (i == 2 ? bank : i == 3 ? patch
                                                           : 0));
    m.push_back (0x00);
    m.push_back (0xF7);
    return m;
}

std::optional<Asked> asked (const Bytes& m) { return Asked::of (m.data(), (int) m.size()); }
std::optional<Answer> answer (const Bytes& m) { return Answer::of (m.data(), (int) m.size()); }

const Asked versions { Asked::Kind::versions, 0, 0 };
const Asked barrier { Asked::Kind::deviceId, 0, 0 };
Asked load (int block, int index = 0) { return { Asked::Kind::load, block, index }; }
Asked dump (int block) { return { Asked::Kind::dump, block, 0 }; }
} // namespace

// What the editor sends is recorded as the answer it will bring, and only that.
TEST (OwedAnswers, EveryMessageTheInstrumentAnswersIsToldByWhatItAsks)
{
    const std::vector<std::pair<Bytes, std::optional<Asked>>> cases = {
        { frame ({ 0x00, 0x00 }), versions },
        { frame ({ 0x74, 0x01, 0x00 }), barrier },
        { frame ({ 0x03, 0x12, 0x15 }), load (SysexBlockMacro) },
        { frame ({ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }), load (SysexBlockGlobal) },
        { frame ({ 0x01, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00 }), load (SysexBlockMidiCc) },
        { frame ({ 0x01, 0x16, 0x03, 0x00, 0x00, 0x00, 0x00 }), load (SysexBlockTouchCurve, 3) },
        { frame ({ 0x03, 0x15, 0x07, 0x1F }), load (SysexBlockCategory, 7) },
        { frame ({ 0x01, 0x01, 0x02, 0x05 }), load (SysexBlockPatch, 2 * 128 + 5) },
        { frame ({ 0x01, 0x01, 0x04, 0x00 }), load (SysexBlockPatch, Asked::initPatchSlot) },
        { frame ({ 0x01, 0x00, 0x01, 0x00 }), load (SysexBlockPatch, Asked::currentPatchSlot) },
        { frame ({ 0x02, 0x01, 0x02, 0x05, 0x11 }), Asked { Asked::Kind::dump, SysexBlockPatch, 2 * 128 + 5 } },
        { frame ({ 0x02, 0x01, 0x04, 0x00, 0x11 }), Asked { Asked::Kind::dump, SysexBlockPatch, Asked::initPatchSlot } },
        { frame ({ 0x02, 0x00, 0x00, 0x00, 0x01 }), dump (SysexBlockGlobal) },
        { frame ({ 0x02, 0x00, 0x14, 0x00, 0x02, 0x00 }), dump (SysexBlockTouchCurve) },
        { frame ({ 0x02, 0x00, 0x15, 0x03, 0x00, 0x00 }), dump (SysexBlockCategory) },
        { frame ({ 0x02, 0x16, 0x00, 0x7F, 0x00, 0x7F, 0x00 }), dump (SysexBlockHardware) },
        // Single values, a name, the key-scan switch, a factory reset: no answer.
        { frame ({ 0x02, 0x16, 0x00, 0x03, 0x00, 0x05, 0x00 }), std::nullopt },
        { frame ({ 0x02, 0x09, 0x00, 0x14, 0x00, 0x40, 0x00 }), std::nullopt },
        { frame ({ 0x02, 0x05, 0x00, 0x01, 0x41, 0x42 }), std::nullopt },
        { frame ({ 0x76, 0x01, 0x00, 0x00 }), std::nullopt },
        { frame ({ 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }), std::nullopt },
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ (asked (message), expected) << (int) message[6] << " " << (int) message[7];
}

// Each answer goes to the oldest message still owed that it can answer: by its
// form, its block, and the category, touch curve or initial patch it names.
TEST (OwedAnswers, AnAnswerGoesToTheOldestMessageItCanAnswer)
{
    struct Case
    {
        const char* name;
        std::vector<Asked> owed; // owner i + 1 each, oldest first
        Bytes answer;
        int owner;     // whose message it answers; -1: none owed can take it
        int left = -1; // messages still owed after it, where not one fewer
    };
    const Case cases[] = {
        { "a block skips the other blocks", { load (SysexBlockGlobal), load (SysexBlockMacro) }, frame ({ 0x02, 0x00, 0x12, 0x00 }), 2 },
        { "an acknowledgement answers a dump, never a load", { load (SysexBlockGlobal), dump (SysexBlockGlobal) }, frame ({ 0x7E, 0x00, 0x00 }), 2 },
        { "a refusal answers the oldest load or dump of its block", { load (SysexBlockGlobal), dump (SysexBlockGlobal) }, frame ({ 0x7F, 0x00, 0x00 }), 1 },
        { "a touch curve is refused as HARDWARE", { load (SysexBlockTouchCurve, 2), dump (SysexBlockHardware) }, frame ({ 0x7F, 0x00, 0x13 }), 1 },
        { "7F 01 answers a patch dump alone", { load (SysexBlockPatch, 4), dump (SysexBlockPatch) }, frame ({ 0x7F, 0x01, 0x00 }), 2 },
        { "7E 01 answers a patch dump", { dump (SysexBlockCategory), dump (SysexBlockPatch) }, frame ({ 0x7E, 0x01, 0x00 }), 2 },
        { "a category by the one it names", { load (SysexBlockCategory, 4), load (SysexBlockCategory, 5) }, frame ({ 0x02, 0x00, 0x15, 0x05, 0x00 }), 2 },
        { "a touch curve by the one it names", { load (SysexBlockTouchCurve, 1), load (SysexBlockTouchCurve, 2) }, frame ({ 0x02, 0x00, 0x14, 0x02, 0x00 }), 2 },
        { "a patch by its age, whatever slot it names", { load (SysexBlockPatch, 9), load (SysexBlockPatch, 10) }, patchReply (0, 10), 1 },
        { "the initial patch by its bank 4", { load (SysexBlockPatch, 300), load (SysexBlockPatch, Asked::initPatchSlot) }, patchReply (4, 0), 1 },
        { "the initial patch's request takes nothing else", { load (SysexBlockPatch, Asked::initPatchSlot), load (SysexBlockPatch, Asked::currentPatchSlot) }, patchReply (1, 9), 2 },
        { "the chosen patch's request takes no initial patch", { load (SysexBlockPatch, Asked::currentPatchSlot), load (SysexBlockPatch, Asked::initPatchSlot) }, patchReply (4, 0), 2 },
        // What was sent before the barrier has been answered or never will be.
        { "a device-id reply answers a barrier", { load (SysexBlockGlobal), barrier, load (SysexBlockMacro) }, frame ({ 0x74, 0x01, 0x41, 0, 0, 0, 0, 0, 0 }), 2, 1 },
        { "a refused device-id request answers it too", { barrier }, frame ({ 0x7F, 0x74 }), 1 },
        // A barrier sent before the message answered lost its reply.
        { "the versions", { barrier, versions, barrier }, frame ({ 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06 }), 2, 1 },
        { "nothing owed can take it", { dump (SysexBlockMacro) }, frame ({ 0x7E, 0x00, 0x16 }), -1 },
    };

    for (const auto& c : cases)
    {
        OwedAnswers record;
        for (const auto& a : c.owed)
            record.sent (record.newOwner(), a);
        const auto given = answer (c.answer);
        ASSERT_TRUE (given.has_value()) << c.name;
        EXPECT_EQ (record.answered (*given).owner, c.owner) << c.name;
        EXPECT_EQ (record.getOwedCount(), c.left >= 0 ? c.left : (int) c.owed.size() - (c.owner > 0 ? 1 : 0)) << c.name;
    }

    // What answers nothing the editor sends.
    for (const auto& m : { frame ({ 0x7E, 0x17, 0x00, 0x40 }), frame ({ 0x02, 0x16, 0x00, 0x28, 0, 1, 0, 2, 0 }), frame ({ 0x77, 0x00 }) })
        EXPECT_FALSE (answer (m).has_value());
}

// A message leaves only with its answer or when a barrier's reply shows it lost;
// its sender's end leaves it owned by nothing.
TEST (OwedAnswers, OnlyAnAnswerOrABarriersReplyEndsWhatIsOwed)
{
    OwedAnswers record;
    const int first = record.newOwner();
    const int second = record.newOwner();
    record.sent (first, load (SysexBlockPatch, 0));
    record.sent (first, load (SysexBlockPatch, 0));
    record.sent (0, barrier);
    record.sent (second, load (SysexBlockPatch, 1));

    record.disown (first);
    EXPECT_EQ (record.owedBy (first), 0);
    EXPECT_EQ (record.getOwedCount(), 4) << "owned by nothing, not forgotten";
    EXPECT_TRUE (record.owesEndedLoad (SysexBlockPatch));
    EXPECT_TRUE (record.owesEndedBefore (second, load (SysexBlockPatch, 1)));

    // A late reply is used up by what asked for it.
    const auto late = record.answered (*answer (patchReply (0, 0)));
    EXPECT_EQ (late.owner, 0);

    // The barrier's reply: the other request of the first load was lost.
    const auto settled = record.answered (*answer (frame ({ 0x74, 0x01, 0x41, 0, 0, 0, 0, 0, 0 })));
    EXPECT_EQ (settled.owner, 0);
    EXPECT_TRUE (settled.forgotten.empty()) << "owned by nothing";
    EXPECT_EQ (record.getOwedCount(), 1);
    EXPECT_FALSE (record.owesEndedLoad (SysexBlockPatch));
    EXPECT_EQ (record.answered (*answer (patchReply (0, 1))).owner, second);
    EXPECT_TRUE (record.isEmpty());

    // A barrier still owed when something sent after it is answered lost its
    // reply: the next device-id reply answers the later barrier, and shows the
    // answer to what went before that one lost.
    const int third = record.newOwner();
    const auto deviceIdReply = *answer (frame ({ 0x74, 0x01, 0x41, 0, 0, 0, 0, 0, 0 }));
    record.sent (0, barrier);
    record.sent (third, dump (SysexBlockGlobal));
    record.sent (third, dump (SysexBlockGlobal));
    record.sent (0, barrier);
    EXPECT_EQ (record.answered (*answer (frame ({ 0x7E, 0x00, 0x00 }))).owner, third);
    EXPECT_EQ (record.getBarriersAwaited(), 1);
    EXPECT_EQ (record.answered (deviceIdReply).forgotten, std::vector<int> { third });
    EXPECT_TRUE (record.isEmpty());
    EXPECT_EQ (record.answered (deviceIdReply).owner, OwedAnswers::nothingOwed) << "no barrier left to answer";
}

// An instrument that answers at all answers within a bound of the editor's waits:
// a message owed for longer was lost, and leaves with its owner named, while the
// instrument goes on answering the others. When it has answered nothing at all
// for longer than that, everything owed leaves at each wait, barriers included,
// however young; any answer ends the silence.
TEST (OwedAnswers, WhatIsOwedForLongerThanAnyAnswerTakesWasLost)
{
    constexpr int step = 3000;
    const auto globalAck = *answer (frame ({ 0x7E, 0x00, 0x00 }));

    // Answered meanwhile: only the old message leaves.
    {
        OwedAnswers record;
        const int old = record.newOwner();
        record.sent (old, load (SysexBlockMacro));
        int waited = 0;
        for (; waited + step < OwedAnswers::lostAfter; waited += step)
        {
            record.sent (0, dump (SysexBlockGlobal));
            EXPECT_EQ (record.waited (step).messages, 0) << waited;
            record.answered (globalAck);
        }
        const int young = record.newOwner();
        record.sent (young, dump (SysexBlockGlobal));
        const auto lost = record.waited (step);
        EXPECT_EQ (lost.messages, 1);
        EXPECT_EQ (lost.owners, std::vector<int> { old });
        EXPECT_FALSE (lost.silence);
        EXPECT_EQ (record.owedBy (young), 1);
        EXPECT_EQ (record.getSilences(), 0);
    }

    // Nothing answered: once the silence is longer than the bound, each wait
    // forgets all that is owed, the barrier and the message sent just before it.
    {
        OwedAnswers record;
        int waited = 0;
        for (; waited <= OwedAnswers::lostAfter; waited += step)
        {
            EXPECT_EQ (record.getSilences(), 0);
            record.sent (record.newOwner(), versions);
            record.sent (0, barrier);
            record.waited (step);
        }
        EXPECT_EQ (record.getSilences(), 1);
        EXPECT_TRUE (record.isEmpty());

        const int young = record.newOwner();
        record.sent (young, dump (SysexBlockGlobal));
        record.sent (0, barrier);
        const auto lost = record.waited (step);
        EXPECT_TRUE (lost.silence);
        EXPECT_EQ (lost.messages, 2);
        EXPECT_EQ (lost.owners, std::vector<int> { young });

        // An answer, even to nothing owed, ends the silence.
        record.answered (globalAck);
        record.sent (young, dump (SysexBlockGlobal));
        EXPECT_EQ (record.waited (step).messages, 0);
        EXPECT_EQ (record.owedBy (young), 1);
    }
}

// An instrument that restarts (after an update) answers nothing sent before: all
// that was owed goes, and so does the silence counted towards it, so that what is
// sent next is owed for the whole bound again.
TEST (OwedAnswers, ARestartForgetsAllThatWasOwedAndTheSilenceWithIt)
{
    constexpr int step = 3000;
    OwedAnswers record;
    const int owner = record.newOwner();
    record.sent (owner, versions);
    record.sent (0, load (SysexBlockMacro));
    record.sent (0, barrier);
    for (int waited = 0; waited + step < OwedAnswers::lostAfter; waited += step)
        ASSERT_EQ (record.waited (step).messages, 0);

    record.forgetAll();
    EXPECT_TRUE (record.isEmpty());

    const int next = record.newOwner();
    record.sent (next, versions);
    EXPECT_EQ (record.waited (step).messages, 0);
    EXPECT_EQ (record.owedBy (next), 1);
    EXPECT_EQ (record.answered (*answer (frame ({ 0x02, 0x00, 0x12, 0x00 }))).owner, OwedAnswers::nothingOwed);
}
