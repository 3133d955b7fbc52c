#include "device/DumpAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Next = DumpAnswers::Next;

/** Plays the events: 's' a copy sent, 'a' an acknowledgement, 'r' a refusal,
    't' a time-out, 'b' a new item (or the end of a dump, or a connection or an
    update ending it), 'p' an answer while no item waits. Each answer of an item
    and each time-out gives one Next; after a resend the test's script sends the
    copy itself. */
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
            case 'p': answers.answeredBetweenItems(); break;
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

    // "bb": a dump that ended, then the next dump's first item.
    const Case cases[] = {
        { "gave up unanswered; its late acknowledgement, then the new item refused every time",
          "stststst", "bbsartsrsrsrsr", { Next::wait, Next::wait, Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; all four late answers, then the new item acknowledged",
          "stststst", "bbsaraaa", { Next::wait, Next::wait, Next::wait, Next::wait, Next::nextItem } },
        // Lost, not late: the time-out forgives the debt, and the silent resend
        // counts no failure.
        { "gave up unanswered, the answers never come", "stststst", "bbststststst",
          { Next::sendAgain, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "stored with a lost answer owed; the next item's acknowledgement paid for it", "stsat", "bsatsa",
          { Next::wait, Next::sendAgain, Next::nextItem } },
        { "stored with a late answer owed; it comes, then the next item is refused", "stsat", "bsarsa",
          { Next::wait, Next::resend, Next::nextItem } },
        { "an earlier item answered for every copy", "srsa", "bsr", { Next::resend } },
        // The instrument may still answer what it received before the ports were
        // opened again: a connection or an update forgets nothing that is owed.
        { "cut short by a connection; the held answers come with the new item, refused every time",
          "stststst", "bbbsaaaarsrsrsr", { Next::wait, Next::wait, Next::wait, Next::wait, Next::resend, Next::resend, Next::resend, Next::giveUp } },
        { "gave up unanswered; its late answers come between dumps", "stststst", "bppppbsa", { Next::nextItem } },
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
    // 't' the wait ran out (each save asked to go again is sent again), 'x' a
    // connection or an update. Results: an answer's owner ('R' the running save's,
    // 'W' a copy of a running save that still waits for another copy's answer, 'E'
    // an ended save's, 'N' no save's); a time-out as the number of saves that
    // failed, then the saves sent again, "-" when none ran.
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
            else if (e == 'a' || e == 'r')
            {
                const auto answer = answers.answered (e == 'a');
                results += answer.owner == SettingsDumpAnswers::Owner::runningSave && ! answer.saveEnds ? 'W' : "REN"[(int) answer.owner];
            }
            else if (e == 't')
            {
                const auto timeOut = answers.timedOut();
                if (timeOut.failed.empty() && timeOut.sendAgain.empty())
                {
                    results += '-';
                    continue;
                }
                results += std::to_string (timeOut.failed.size());
                for (int item : timeOut.sendAgain)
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
        { "two saves answered in order", "ssaa", "RR" },
        { "never answered", "st", "1" },
        { "answered after its wait; no save runs", "sta", "1E" },
        { "answered after its wait while the next save waits, then the next one's own", "stsaa", "1ER" },
        // Late or lost, the first answer cannot be told apart: the answer that
        // came with the next save may have been that save's own.
        { "answered late or lost; the next save sent again and answered", "stsata", "1E0BR" },
        { "answered late or lost; the next save sent again, never answered", "stsatt", "1E0B1" },
        { "the next save hears nothing either: sent again once", "ststt", "10B1" },
        { "two later saves while one answer is owed", "stssaaa", "1ERR" },
        { "the wait runs out with nothing running", "t", "-" },
        { "no save counted", "a", "N" },
        { "cut short by a connection: its answers come with the next save's", "ssxsaaa", "EER" },
        { "cut short by a connection, the next save waits on", "sxsa", "E+" },
        // Both copies of a save sent again owe their answer: the second one's
        // answer never closes a later save.
        { "a save sent again, stored by its first copy: the second copy's answer is owed", "stsatasa", "1E0BRE+" },
        { "a save sent again, its first copy refused: it waits for the second", "stsatr", "1E0BW+" },
        { "a save sent again, its first copy refused, the second stored", "stsatra", "1E0BWR" },
        { "a save sent again, both copies refused", "stsatrr", "1E0BWR" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (play (c.events), std::string (c.results)) << c.name;
}
