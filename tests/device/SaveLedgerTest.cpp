#include "device/SaveLedger.h"

#include <gtest/gtest.h>

namespace
{
using Kind = SaveLedger::Kind;
using Key = SaveLedger::Key;

const Key slot5 { Kind::patch, 5 };
const Key global { Kind::global, 0 };

SaveLedger::Message message (std::uint8_t value) { return { 0xF0, value, 0xF7 }; }
} // namespace

// Only the acknowledgement of the message that carried the saved content clears
// it: a late answer to an earlier save leaves the later one held, with its own
// messages.
TEST (SaveLedgerTest, AnEntryLeavesOnlyWithTheAnswerToItsOwnSave)
{
    SaveLedger ledger;
    const int first = ledger.save (slot5, { message (1) });
    const int second = ledger.save (slot5, { message (2), message (3) });
    ASSERT_NE (first, second);

    EXPECT_FALSE (ledger.stored (slot5, first));
    ASSERT_TRUE (ledger.keeps (slot5));
    EXPECT_EQ (ledger.find (slot5)->messages, (std::vector<SaveLedger::Message> { message (2), message (3) }));

    EXPECT_FALSE (ledger.stored (global, second)) << "another thing's answer";
    EXPECT_TRUE (ledger.stored (slot5, second));
    EXPECT_TRUE (ledger.isEmpty());
    EXPECT_FALSE (ledger.stored (slot5, second)) << "answered twice";
}

// The load of a connection sends each entry once: sent, an entry is not offered
// again on that connection unless it is saved again; the next connection sends
// it again.
TEST (SaveLedgerTest, EachEntryGoesOncePerConnectionAndAgainWhenSavedAgain)
{
    SaveLedger ledger;
    ledger.save (slot5, { message (1) });
    ledger.save ({ Kind::patch, 2 }, { message (2) });
    ledger.save (global, { message (3) });

    EXPECT_EQ (ledger.unsent (Kind::patch), (std::vector<Key> { { Kind::patch, 2 }, slot5 }));
    ledger.markSent (slot5);
    EXPECT_EQ (ledger.unsent (Kind::patch), (std::vector<Key> { { Kind::patch, 2 } }));
    EXPECT_EQ (ledger.unsent (Kind::global), (std::vector<Key> { global }));

    ledger.save (slot5, { message (4) });
    EXPECT_EQ (ledger.unsent (Kind::patch).size(), 2u) << "saved again, it goes again";

    ledger.markSent (slot5);
    ledger.markSent ({ Kind::patch, 2 });
    EXPECT_TRUE (ledger.unsent (Kind::patch).empty());
    ledger.connected();
    EXPECT_EQ (ledger.unsent (Kind::patch).size(), 2u);
}

TEST (SaveLedgerTest, KeysComeInOrderOfKindAndIndexAndLeaveWhenDropped)
{
    SaveLedger ledger;
    ledger.save ({ Kind::category, 3 }, { message (1) });
    ledger.save ({ Kind::patch, 300 }, { message (2) });
    ledger.save ({ Kind::patch, 7 }, { message (3) });
    ledger.save ({ Kind::initPatch, 0 }, { message (4) });

    EXPECT_EQ (ledger.keys(), (std::vector<Key> { { Kind::patch, 7 }, { Kind::patch, 300 }, { Kind::initPatch, 0 }, { Kind::category, 3 } }));
    EXPECT_EQ (ledger.count (Kind::patch), 2);

    EXPECT_TRUE (ledger.drop ({ Kind::patch, 300 }));
    EXPECT_FALSE (ledger.drop ({ Kind::patch, 300 }));
    EXPECT_EQ (ledger.count (Kind::patch), 1);
    EXPECT_EQ (ledger.clear(), 3);
    EXPECT_TRUE (ledger.isEmpty());
}

// What went on this connection and the instrument neither stored nor refused goes
// once more: a refusal of the version held says it heard it, one of an earlier
// version does not.
TEST (SaveLedgerTest, WhatTheInstrumentDidNotAnswerGoesOnceMore)
{
    SaveLedger ledger;
    const int refused = ledger.save (slot5, { message (1) });
    const int olderGlobal = ledger.save (global, { message (2) });
    const int globalNow = ledger.save (global, { message (3) });
    ledger.save ({ Kind::category, 1 }, { message (4) }); // not sent
    ledger.markSent (slot5);
    ledger.markSent (global);
    ledger.refused (slot5, refused);
    ledger.refused (global, olderGlobal);

    EXPECT_EQ (ledger.resendUnanswered(), 1);
    EXPECT_TRUE (ledger.unsent (Kind::patch).empty()) << "refused: it waits for the next connection";
    EXPECT_EQ (ledger.unsent (Kind::global), (std::vector<Key> { global }));
    EXPECT_EQ (ledger.find (global)->version, globalNow);

    ledger.connected();
    EXPECT_EQ (ledger.unsent (Kind::patch), (std::vector<Key> { slot5 })) << "the next connection sends it";
}
