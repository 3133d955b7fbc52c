#include "device/DumpAnswers.h"
#include "device/SysexCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Next = DumpAnswers::Next;

const Asked patchDump { Asked::Kind::dump, SysexBlockPatch, 0 };
const Asked barrier { Asked::Kind::deviceId, 0, 0 };
const Answer acknowledgement { Answer::Kind::acknowledged, SysexBlockPatch, 0, false };
const Answer refusal { Answer::Kind::refused, SysexBlockPatch, 0, false }; // 7F 00 01, which a load's request may get too
const Answer deviceIdReply { Answer::Kind::deviceId, 0, 0, false };

/** Plays the events: 's' a copy sent, 'a' an acknowledgement, 'r' a refusal,
    't' a time-out, 'b' a new item (or the end of a dump, or a connection or an
    update ending it), 'p' an answer while no item waits, 'm' a barrier sent, 'B'
    its reply, 'l' a patch request of a load that ended. Each answer of an item,
    each time-out and each barrier's reply gives one Next; after a resend the
    test's script sends the copy itself. */
std::vector<Next> play (OwedAnswers& record, DumpAnswers& answers, const std::string& events)
{
    std::vector<Next> results;
    for (char e : events)
    {
        switch (e)
        {
            case 's': record.sent (answers.getItemOwner(), patchDump); break;
            case 'a': results.push_back (answers.answered (record.answered (acknowledgement).owner, true)); break;
            case 'r': results.push_back (answers.answered (record.answered (refusal).owner, false)); break;
            case 't': results.push_back (answers.timedOut()); break;
            case 'b': answers.begin(); break;
            case 'p': record.answered (acknowledgement); break;
            case 'm': record.sent (0, barrier); break;
            case 'B':
                results.push_back (record.answered (deviceIdReply).owner != OwedAnswers::nothingOwed ? answers.barrierAnswered() : Next::wait);
                break;
            case 'l': record.sent (0, { Asked::Kind::load, SysexBlockPatch, 5 }); break;
            default: break;
        }
    }
    return results;
}
} // namespace

TEST (DumpAnswers, AnItemMovesOnOnlyWhenNoAnswerIsOwedAnyMore)
{
    struct Case
    {
        const char* name;
        std::string events;
        std::vector<Next> expected;
    };

    const Case cases[] = {
        { "acknowledged", "sa", { Next::nextItem } },
        { "refused, then acknowledged", "srsa", { Next::resend, Next::nextItem } },
        { "answered although nothing was counted", "a", { Next::nextItem } },
        // The first answer comes after the time-out, right before the resend's:
        // both belong to this item, and only then does the next one go out.
        { "late acknowledgement", "stsaa", { Next::resend, Next::wait, Next::nextItem } },
        { "late refusal, resend acknowledged", "stsra", { Next::resend, Next::wait, Next::nextItem } },
        { "late acknowledgement, resend refused", "stsar", { Next::resend, Next::wait, Next::nextItem } },
        // The first answer was lost: the resend's acknowledgement stores the item,
        // and the next time-out ends the wait for the lost one.
        { "lost acknowledgement", "stsat", { Next::resend, Next::wait, Next::nextItem } },
        // A refusal while the lost first answer is still owed waits; the time-out
        // then counts the item refused.
        { "refused while a lost answer is owed", "stsrtsat", { Next::resend, Next::wait, Next::resend, Next::wait, Next::nextItem } },
        { "never answered", "stststst", { Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "refused four times", "srsrsrsr", { Next::resend, Next::resend, Next::resend, Next::giveUp } },
    };

    for (const auto& c : cases)
    {
        int resends = 0;
        OwedAnswers record;
        DumpAnswers answers (resends, record, SysexBlockPatch);
        answers.begin();
        EXPECT_EQ (play (record, answers, c.events), c.expected) << c.name;
    }
}

// Answers still owed when an item ends (one that gave up, or one stored while a
// lost copy's answer was owed) come first: they never tell about a later item.
TEST (DumpAnswers, AnswersOwedByAnEarlierItemAreNeverTakenForALaterOne)
{
    struct Case
    {
        const char* name;
        std::string earlier; // its results are not looked at
        std::string events;
        std::vector<Next> expected;
    };

    // "bb": a dump that ended, then the next dump's first item. Where its answer
    // may have been taken for an earlier item's, the item settles: a barrier goes
    // out ('m'), and its reply ('B') tells that what is still owed from before it
    // was lost; the item then goes again without counting a failure.
    const Case cases[] = {
        { "gave up unanswered; its late acknowledgement, then the new item refused every time",
          "stststst",
          "bbsartmBsrsrsrsr",
          { Next::wait, Next::wait, Next::settle, Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; all four late answers, then the new item acknowledged",
          "stststst",
          "bbsaraaa",
          { Next::wait, Next::wait, Next::wait, Next::wait, Next::nextItem } },
        // Lost, not late: the barrier's reply forgets them, and the silent resend
        // counts no failure.
        { "gave up unanswered, the answers never come", "stststst", "bbstmBstststst", { Next::settle, Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "stored with a lost answer owed; the next item's acknowledgement paid for it", "stsat", "bsatmBsa", { Next::wait, Next::settle, Next::sendAgain, Next::nextItem } },
        { "stored with a late answer owed; it comes, then the next item is refused", "stsat", "bsarsa", { Next::wait, Next::resend, Next::nextItem } },
        { "an earlier item answered for every copy", "srsa", "bsr", { Next::resend } },
        // The instrument may still answer what it received before the ports were
        // opened again: a connection or an update forgets nothing that is owed.
        { "cut short by a connection; the held answers come with the new item, refused every time",
          "stststst",
          "bbbsaaaarsrsrsr",
          { Next::wait, Next::wait, Next::wait, Next::wait, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; its late answers come between dumps", "stststst", "bppppbsa", { Next::nextItem } },
        // Late, not lost: they come before the barrier's reply, the instrument
        // answering in order, and none of them stores the new item.
        { "gave up unanswered; its four acknowledgements come while the new item settles", "stststst", "bbstmaaaaBst", { Next::settle, Next::wait, Next::wait, Next::wait, Next::wait, Next::sendAgain, Next::resend } },
        { "the barrier's reply never comes: a barrier each wait, then a failure", "stststst", "bbstmtmtmtmt", { Next::settle, Next::settle, Next::settle, Next::settle, Next::resend } },
        { "a barrier's reply with nothing settling changes nothing", "sa", "bsmBa", { Next::wait, Next::nextItem } },
        { "a device-id reply that answers no barrier settles nothing", "stststst", "bbtBmB", { Next::settle, Next::wait, Next::sendAgain } },
        // The acknowledgement of what went out after a barrier tells that the
        // barrier's reply was lost: a later reply is not taken for it.
        { "a barrier's reply lost, then an item settles with one barrier", "m", "bsabstsatbsatmB", { Next::nextItem, Next::resend, Next::wait, Next::nextItem, Next::wait, Next::settle, Next::sendAgain } },
        // A refusal before a barrier's reply may answer a load's request sent
        // before the barrier: the barrier stays awaited, and its reply forgets
        // nothing sent after it. The answer still owed then pays for itself, not
        // for the next item.
        { "a refusal of an ended load comes before a barrier's reply", "", "lmssrmBbsa", { Next::wait, Next::wait, Next::wait } },
        // With no load's request owed, the refusal is the item's: the barrier
        // before it lost its reply, and the next reply answers the later one.
        { "a refusal comes before a barrier's reply", "", "mssrmBbsa", { Next::wait, Next::wait, Next::nextItem } },
    };

    for (const auto& c : cases)
    {
        int resends = 0;
        OwedAnswers record;
        DumpAnswers answers (resends, record, SysexBlockPatch);
        answers.begin();
        play (record, answers, c.earlier);
        EXPECT_EQ (play (record, answers, c.events), c.expected) << c.name;
    }
}

TEST (DumpAnswers, ANewItemOwesNothingAndHasItsOwnResends)
{
    int resends = 0;
    OwedAnswers record;
    DumpAnswers answers (resends, record, SysexBlockPatch);
    answers.begin();
    play (record, answers, "srsrsrs");
    EXPECT_EQ (resends, 3);
    EXPECT_EQ (answers.getOwed(), 1);

    answers.begin();
    EXPECT_EQ (resends, 0);
    EXPECT_EQ (answers.getOwed(), 0);
    EXPECT_EQ (record.getOwedCount(), 1) << "the earlier item's copy stays owed, by nothing";
    EXPECT_EQ (play (record, answers, "arsrsrsr"), (std::vector<Next> { Next::wait, Next::resend, Next::resend, Next::resend, Next::giveUp }));
    EXPECT_EQ (resends, 0) << "giving up starts the count again";
}

// A settings save is answered once for every copy that went out, in order; an
// answer owed by a save that ended is told apart from the answer of a later save
// of the same block.
TEST (SettingsDumpAnswers, AnAnswerOwedByAnEndedSaveNeverClosesALaterOne)
{
    // 's' a save sent (each its own item, numbered from 0), 'a' an acknowledgement,
    // 'r' a refusal, 't' the wait ran out, 'x' a connection or an update, 'm' a
    // barrier sent, 'B' its reply (each save settled by it is sent again). Results:
    // an answer's owner ('R' the running save's, 'W' a running save's that says
    // nothing yet, 'E' an ended save's, 'N' no save's), then 'C' for each save it
    // confirmed; a time-out as the number of saves that failed, or 'S' when they
    // settle, "-" when none ran; a barrier's reply as the items of the saves sent
    // again, in brackets ("[0 1]", "[]" for none), so that no item is read as a
    // letter of an answer and each reply shows where its saves end.
    const auto play = [] (const std::string& events) {
        const Asked globalDump { Asked::Kind::dump, SysexBlockGlobal, 0 };
        OwedAnswers record;
        SettingsDumpAnswers answers;
        std::string results;
        int next = 0;
        for (char e : events)
        {
            if (e == 's')
            {
                const int number = record.newOwner();
                record.sent (number, globalDump);
                answers.sent (number, { next++, 0 });
            }
            else if (e == 'x')
                answers.end (record);
            else if (e == 'm')
                record.sent (0, barrier);
            else if (e == 'a' || e == 'r')
            {
                const Answer answer { e == 'a' ? Answer::Kind::acknowledged : Answer::Kind::refused, SysexBlockGlobal, 0, false };
                const auto outcome = answers.answered (record, record.answered (answer).owner, answer);
                results += outcome.whose == SettingsDumpAnswers::Whose::runningSave && ! outcome.saveEnds ? 'W' : "REN"[(int) outcome.whose];
                results += std::string (outcome.confirmed.size(), 'C');
            }
            else if (e == 't')
            {
                const auto timeOut = answers.timedOut (record, SysexBlockGlobal);
                if (timeOut.settle)
                    results += 'S';
                else if (timeOut.failed.empty())
                    results += '-';
                else
                    results += std::to_string (timeOut.failed.size());
            }
            else if (e == 'B')
            {
                if (record.answered (deviceIdReply).owner == OwedAnswers::nothingOwed)
                    continue;
                std::string items;
                for (const auto& resend : answers.barrierAnswered (record))
                {
                    items += (items.empty() ? "" : " ") + std::to_string (resend.item);
                    record.sent (resend.owner, globalDump);
                }
                results += "[" + items + "]";
            }
        }
        return results + (answers.awaiting() ? "+" : "");
    };

    struct Case
    {
        const char* name;
        const char* events;
        const char* results; // '+' at the end: a save still waits
    };
    const Case cases[] = {
        // While the other save's answer is owed, the first one's acknowledgement
        // could be the other's: it is sure once every answer has come.
        { "two saves answered in order", "ssaa", "WRC" },
        // The refusal may be the third save's and the first save's answer lost:
        // until the third is answered, the acknowledgement is not sure of its owner.
        { "three saves: an acknowledgement, then a refusal while the third is owed", "sssar", "WR+" },
        { "never answered", "st", "1" },
        { "answered after its wait; no save runs", "sta", "1E" },
        { "answered after its wait while the next save waits, then the next one's own", "stsaa", "1ER" },
        // Late or lost, the first answer cannot be told apart: the answer that
        // came with the next save may have been that save's own. A barrier settles it.
        { "answered late or lost; the next save settles, is sent again and answered", "stsatmBa", "1ES[1]R" },
        { "answered late or lost; the next save settles, is sent again, never answered", "stsatmBt", "1ES[1]1" },
        { "the next save hears nothing either: it settles, then fails", "ststmBt", "1S[1]1" },
        { "two later saves while one answer is owed", "stssaaa", "1EWRC" },
        { "the wait runs out with nothing running", "t", "-" },
        { "no save counted", "a", "N" },
        { "cut short by a connection: its answers come with the next save's", "ssxsaaa", "EER" },
        { "cut short by a connection, the next save waits on", "sxsa", "E+" },
        // Two answers late and a later save lost: the late answers go to what
        // they answer, and the lost save is never called stored.
        { "two answers late, a later save lost", "ststmsaaBt", "1SEW[1]S+" },
        { "the barrier's reply never comes: the saves settle again, then fail", "ststtttt", "1SSSS1" },
        { "a refused copy of a save that settled and went again", "stsatmBr", "1ES[1]R" },
        // A barrier's reply lost: the first acknowledgement tells it (the barrier
        // went out before the save it answers), so the next reply settles both saves.
        { "a barrier's reply lost, two saves, one answer lost", "mssatmBaa", "WS[0 1]WRC" },
        // A reply settles only the saves sent before its barrier: a save sent
        // after it may still be answered, and goes again at the next reply.
        { "a save sent after the barrier waits for the next one's reply", "smsatmBB", "WS[0][1]+" },
        // What the settled saves send again can lose an answer once more: they
        // settle a few times, then fail.
        { "an answer lost after every settle", "mssatmBatmBatmBatmBat", "WS[0 1]WS[0 1]WS[0 1]WS[0 1]W2" },
        // That bound counts the settles of one run of saves: saves that settled
        // and were stored do not count against later ones.
        { "five runs of saves, each settled once", "ssatmBaassatmBaassatmBaassatmBaassatmBaa",
          "WS[0 1]WRCWS[2 3]WRCWS[4 5]WRCWS[6 7]WRCWS[8 9]WRC" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (play (c.events), std::string (c.results)) << c.name;
}
