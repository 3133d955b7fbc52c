#include "device/DumpAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Next = DumpAnswers::Next;

/** Plays the events: 's' a copy sent, 'a' an acknowledgement, 'r' a refusal,
    't' a time-out, 'b' a new item (or the end of a dump, or a connection or an
    update ending it), 'p' an answer while no item waits, 'm' a barrier sent, 'B'
    its reply. Each answer of an item, each time-out and each barrier's reply
    gives one Next; after a resend the test's script sends the copy itself. */
std::vector<Next> play (DumpAnswers& answers, const std::string& events)
{
    std::vector<Next> results;
    for (char e : events)
    {
        switch (e)
        {
            case 's': answers.sent(); break;
            case 'a': results.push_back (answers.answered (true)); break;
            case 'r': results.push_back (answers.answered (false)); break;
            case 't': results.push_back (answers.timedOut()); break;
            case 'b': answers.begin(); break;
            case 'p': answers.answeredBetweenItems (true); break;
            case 'm': answers.barrierSent(); break;
            case 'B': results.push_back (answers.barrierAnswered()); break;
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
        DumpAnswers answers (resends);
        answers.begin();
        EXPECT_EQ (play (answers, c.events), c.expected) << c.name;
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
          "stststst", "bbsartmBsrsrsrsr", { Next::wait, Next::wait, Next::settle, Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; all four late answers, then the new item acknowledged",
          "stststst", "bbsaraaa", { Next::wait, Next::wait, Next::wait, Next::wait, Next::nextItem } },
        // Lost, not late: the barrier's reply forgets them, and the silent resend
        // counts no failure.
        { "gave up unanswered, the answers never come", "stststst", "bbstmBstststst",
          { Next::settle, Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "stored with a lost answer owed; the next item's acknowledgement paid for it", "stsat", "bsatmBsa",
          { Next::wait, Next::settle, Next::sendAgain, Next::nextItem } },
        { "stored with a late answer owed; it comes, then the next item is refused", "stsat", "bsarsa",
          { Next::wait, Next::resend, Next::nextItem } },
        { "an earlier item answered for every copy", "srsa", "bsr", { Next::resend } },
        // The instrument may still answer what it received before the ports were
        // opened again: a connection or an update forgets nothing that is owed.
        { "cut short by a connection; the held answers come with the new item, refused every time",
          "stststst", "bbbsaaaarsrsrsr", { Next::wait, Next::wait, Next::wait, Next::wait, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; its late answers come between dumps", "stststst", "bppppbsa", { Next::nextItem } },
        // Late, not lost: they come before the barrier's reply, the instrument
        // answering in order, and none of them stores the new item.
        { "gave up unanswered; its four acknowledgements come while the new item settles", "stststst", "bbstmaaaaBst",
          { Next::settle, Next::wait, Next::wait, Next::wait, Next::wait, Next::sendAgain, Next::resend } },
        { "the barrier's reply never comes: a barrier each wait, then a failure", "stststst", "bbstmtmtmtmt",
          { Next::settle, Next::settle, Next::settle, Next::settle, Next::resend } },
        { "a barrier's reply with nothing settling changes nothing", "sa", "bsmBa", { Next::wait, Next::nextItem } },
        { "a device-id reply that answers no barrier settles nothing", "stststst", "bbtBmB", { Next::settle, Next::wait, Next::sendAgain } },
        // The acknowledgement of what went out after a barrier tells that the
        // barrier's reply was lost: a later reply is not taken for it.
        { "a barrier's reply lost, then an item settles with one barrier", "m", "bsabstsatbsatmB",
          { Next::nextItem, Next::resend, Next::wait, Next::nextItem, Next::wait, Next::settle, Next::sendAgain } },
        // A refusal before a barrier's reply may answer a load's request sent
        // before the barrier: the barrier stays awaited, and its reply forgets
        // nothing sent after it. The answer still owed then pays for itself, not
        // for the next item.
        { "a refusal comes before a barrier's reply", "", "mssrmBbsa", { Next::wait, Next::wait, Next::wait } },
    };

    for (const auto& c : cases)
    {
        int resends = 0;
        DumpAnswers answers (resends);
        answers.begin();
        play (answers, c.earlier);
        EXPECT_EQ (play (answers, c.events), c.expected) << c.name;
    }
}

TEST (DumpAnswers, ANewItemOwesNothingAndHasItsOwnResends)
{
    int resends = 0;
    DumpAnswers answers (resends);
    answers.begin();
    play (answers, "srsrsr");
    EXPECT_EQ (resends, 3);

    answers.begin();
    EXPECT_EQ (resends, 0);
    EXPECT_EQ (answers.getOwed(), 0);
    EXPECT_EQ (play (answers, "srsrsrsr"), (std::vector<Next> { Next::resend, Next::resend, Next::resend, Next::giveUp }));
    EXPECT_EQ (resends, 0) << "giving up starts the count again";
}

// A settings save is answered once for every copy that went out, in order; an
// answer owed by a save that ended is told apart from the answer of a later save
// of the same block.
TEST (SettingsDumpAnswers, AnAnswerOwedByAnEndedSaveNeverClosesALaterOne)
{
    // 's' a save sent (each its own item), 'a' an acknowledgement, 'r' a refusal,
    // 't' the wait ran out, 'x' a connection or an update, 'm' a barrier sent, 'B'
    // its reply (each save settled by it is sent again). Results: an answer's
    // owner ('R' the running save's, 'W' a running save's that says nothing yet,
    // 'E' an ended save's, 'N' no save's), then 'C' for each save it confirmed; a
    // time-out as the number of saves that failed, or 'S' when they settle, "-"
    // when none ran; a barrier's reply as the saves sent again.
    const auto play = [] (const std::string& events) {
        SettingsDumpAnswers answers;
        std::string results;
        int next = 0;
        for (char e : events)
        {
            if (e == 's')
                answers.sent (next++);
            else if (e == 'x')
                answers.end();
            else if (e == 'm')
                answers.barrierSent();
            else if (e == 'a' || e == 'r')
            {
                const auto answer = answers.answered (e == 'a');
                results += answer.owner == SettingsDumpAnswers::Owner::runningSave && ! answer.saveEnds ? 'W' : "REN"[(int) answer.owner];
                results += std::string (answer.confirmed.size(), 'C');
            }
            else if (e == 't')
            {
                const auto timeOut = answers.timedOut();
                if (timeOut.settle)
                    results += 'S';
                else if (timeOut.failed.empty())
                    results += '-';
                else
                    results += std::to_string (timeOut.failed.size());
            }
            else if (e == 'B')
            {
                for (int item : answers.barrierAnswered())
                {
                    results += (char) ('A' + item);
                    answers.sentAgain (item);
                }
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
        { "answered late or lost; the next save settles, is sent again and answered", "stsatmBa", "1ESBR" },
        { "answered late or lost; the next save settles, is sent again, never answered", "stsatmBt", "1ESB1" },
        { "the next save hears nothing either: it settles, then fails", "ststmBt", "1SB1" },
        { "two later saves while one answer is owed", "stssaaa", "1EWRC" },
        { "the wait runs out with nothing running", "t", "-" },
        { "no save counted", "a", "N" },
        { "cut short by a connection: its answers come with the next save's", "ssxsaaa", "EER" },
        { "cut short by a connection, the next save waits on", "sxsa", "E+" },
        // Two answers late and a later save lost: the late answers go to what
        // they answer, and the lost save is never called stored.
        { "two answers late, a later save lost", "ststmsaaBt", "1SEWBS+" },
        { "the barrier's reply never comes: the saves settle again, then fail", "ststtttt", "1SSSS1" },
        { "a refused copy of a save that settled and went again", "stsatmBr", "1ESBR" },
        // A barrier's reply lost: the first acknowledgement tells it (the barrier
        // went out before the save it answers), so the next reply settles both saves.
        { "a barrier's reply lost, two saves, one answer lost", "mssatmBaa", "WSABWRC" },
        // What the settled saves send again can lose an answer once more: they
        // settle a few times, then fail.
        { "an answer lost after every settle", "mssatmBatmBatmBatmBat", "WSABWSABWSABWSABW2" },
        // That bound counts the settles of one run of saves: saves that settled
        // and were stored do not count against later ones.
        { "five runs of saves, each settled once", "ssatmBaassatmBaassatmBaassatmBaassatmBaa",
          "WSABWRCWSCDWRCWSEFWRCWSGHWRCWSIJWRC" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (play (c.events), std::string (c.results)) << c.name;
}

TEST (AnswerRecord, ABarriersReplyForgetsOnlyWhatWasSentBeforeIt)
{
    AnswerRecord record;
    record.sent (1);
    record.sent (1);
    record.barrierSent();
    record.sent (2);
    EXPECT_EQ (record.answered (true), 1) << "the oldest message owed";
    EXPECT_EQ (record.barrierAnswered(), std::vector<int> { 1 }) << "the second message of 1 was lost";
    EXPECT_EQ (record.owedBy (1), 0);
    EXPECT_EQ (record.owedBy (2), 1);
    record.disown (2);
    EXPECT_TRUE (record.owesEndedBefore (3));
    EXPECT_EQ (record.answered (true), 0) << "owed by nothing any more";
    EXPECT_TRUE (record.isEmpty());
    EXPECT_TRUE (record.barrierAnswered().empty()) << "no barrier left to answer";
}
