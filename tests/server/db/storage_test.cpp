// Every operation of the storage, on each database engine: what one call stores, another reads
// back the same; a failed statement or a refused transaction leaves nothing behind.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/server/db/backends.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

// Checks a storage by writing through transactions and reading the result back, with the whole
// suite run once for SQLite and once for PostgreSQL. Writes go through in_tx, whose outcome tells
// a commit from a refusal or a failure, while reads either use the small helpers or call the
// storage directly afterwards. Tests that need an account get it from new_account, so its balance
// and its first ledger entry exist before the test's own steps. The ledger audit then serves as a
// second witness beside the balance: both must tell the same sum.
class StorageTest : public OnEachEngine {
 protected:
  TxOutcome in_tx(const std::function<bool()>& work) { return _storage->transaction(work); }

  // The account and its starting coins go in as one transaction, so no test sees an account
  // without its "start" entry. An id of 0 means the insert failed; EXPECT is used because ASSERT
  // cannot leave a function that returns a value.
  int64_t new_account(const std::string& name, int64_t coins) {
    AccountRecord a;
    a.token_hash = "hash-of-" + name;
    a.name = name;
    a.avatar = 4;
    a.created_at = 1700000000;
    std::optional<int64_t> id;
    EXPECT_EQ(in_tx([&] {
                id = _storage->insert_account(a);
                // The test of id comes first, so *id is read only after a successful insert; false
                // here makes the transaction roll back.
                return id && _storage->move_coins({*id, coins, "start", "", 1700000000});
              }),
              TxOutcome::committed);
    return id.value_or(0);
  }

  // A missing account and a failed read both come back empty, so a caller that dereferences the
  // answer must know the account exists.
  std::optional<AccountRecord> account(int64_t id) {
    std::optional<AccountRecord> a;
    in_tx([&] {
      a = _storage->load_account(id);
      return true;
    });
    return a;
  }

  // Without an audit the EXPECT reports the failure and a default record is returned, so the
  // calling test goes on without dereferencing an empty optional.
  LedgerAudit audit() {
    std::optional<LedgerAudit> audit;
    in_tx([&] {
      audit = _storage->audit_ledger();
      return audit.has_value();
    });
    EXPECT_TRUE(audit);
    return audit.value_or(LedgerAudit{});
  }
};

TEST_P(StorageTest, AccountKeepsEveryFieldAndItsBalanceMovesOnlyWithTheLedger) {
  // Quotes, a statement separator and Hangul travel as data, never as SQL.
  const std::string name = "O'Brien\"; DROP TABLE accounts;-- 화투";
  int64_t id = new_account(name, 50000);
  ASSERT_GT(id, 0);
  AccountRecord a = *account(id);
  EXPECT_EQ(a.name, name);
  EXPECT_EQ(a.token_hash, "hash-of-" + name);
  EXPECT_EQ(a.coins, 50000);
  // The numbers are all different, so two swapped columns would show in the comparison below, and
  // xp is too large for 32 bits.
  a.level = 7;
  a.xp = 1234567890123;
  a.rounds = 40;
  a.wins = 21;
  a.best_win = 99000;
  a.login_last_day = 20451;
  a.login_pos = 3;
  a.login_streak = 5;
  a.login_total = 9;
  a.refill_day = 20450;
  a.refills_used = 2;
  a.coins = 1;  // ignored: only move_coins changes the balance
  ASSERT_EQ(in_tx([&] { return _storage->save_account(a); }), TxOutcome::committed);
  ASSERT_EQ(in_tx([&] {
              return _storage->move_coins({id, -700, "round", "t-1#1", 1700000100});
            }),
            TxOutcome::committed);
  AccountRecord back = *account(id);
  // The record handed to save_account said 1 coin; the expected balance is 50000 - 700 = 49300, so
  // a save that wrote coins would fail here.
  a.coins = 50000 - 700;
  EXPECT_EQ(
      std::tie(back.name, back.avatar, back.coins, back.level, back.xp, back.rounds, back.wins,
               back.best_win, back.login_last_day, back.login_pos, back.login_streak,
               back.login_total, back.refill_day, back.refills_used, back.created_at),
      std::tie(a.name, a.avatar, a.coins, a.level, a.xp, a.rounds, a.wins, a.best_win,
               a.login_last_day, a.login_pos, a.login_streak, a.login_total, a.refill_day,
               a.refills_used, a.created_at));
  EXPECT_FALSE(account(id + 1000));

  // The local variable hides the method of the same name, hence this->.
  LedgerAudit audit = this->audit();
  EXPECT_EQ(audit.accounts, 1);
  EXPECT_EQ(audit.balances, 49300);
  // One entry of 50000 at the start and one of -700 for the round: their sum, 49300, must equal
  // the balances.
  EXPECT_EQ(audit.entries, 2);
  EXPECT_EQ(audit.ledger, 49300);
  ASSERT_EQ(audit.by_kind.size(), 2u);
  // The kinds come in a fixed order that the indexes rely on: "round" stands before "start"
  // although it was entered later.
  EXPECT_EQ(audit.by_kind[0].kind, "round");
  EXPECT_EQ(audit.by_kind[0].coins, -700);
  EXPECT_EQ(audit.by_kind[1].kind, "start");
  EXPECT_TRUE(audit.mismatches.empty());
}

TEST_P(StorageTest, RefusedOrFailedTransactionLeavesNothing) {
  int64_t id = new_account("Keeper", 1000);
  // The outcome is part of each case because work that declines by itself must be told apart from
  // work in which the storage failed.
  struct Case {
    const char* what;
    std::function<bool(Storage&)> work;
    TxOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"work says no",
       [&](Storage& s) {
         // The move runs first and only then does the work refuse, so there are 500 coins to take
         // back.
         return s.move_coins({id, 500, "quest", "q", 1}) && false;
       },
       TxOutcome::rolled_back},
      {"coins of no account",
       [&](Storage& s) {
         // The first move succeeds and the second names an account that does not exist; the first
         // must vanish with it.
         return s.move_coins({id, 500, "quest", "q", 1}) &&
                s.move_coins({id + 99, 500, "quest", "q", 1});
       },
       TxOutcome::failed},
      {"a statement fails, work goes on",
       [&](Storage& s) {
         // Both results are ignored and the work claims success. The storage itself has to
         // remember the failed statement and refuse the commit.
         s.move_coins({id, 500, "quest", "q", 1});
         s.save_quest(id + 99, "d1", {"win1", 1, false});  // no such account
         return true;
       },
       TxOutcome::failed},
  };
  // The cases share one account, so each must leave 1000 coins and the single "start" entry behind
  // for the next.
  for (const Case& c : cases) {
    EXPECT_EQ(in_tx([&] { return c.work(*_storage); }), c.outcome) << c.what;
    EXPECT_EQ(account(id)->coins, 1000) << c.what;
    EXPECT_EQ(audit().entries, 1) << c.what;
  }
  // After all that the storage still commits.
  EXPECT_EQ(in_tx([&] {
              return _storage->move_coins({id, 5, "quest", "q", 1});
            }),
            TxOutcome::committed);
  // 1000 + 5: a 500 left over from a case above would show here.
  EXPECT_EQ(account(id)->coins, 1005);
}

TEST_P(StorageTest, QuestsAndBoards) {
  // The starting coins order the accounts Bo, Cy, Ann, unlike the weekly scores, so the two boards
  // cannot be mistaken for each other.
  int64_t a = new_account("Ann", 300);
  int64_t b = new_account("Bo", 900);
  int64_t c = new_account("Cy", 600);
  // Saving "win1" twice for "d1" must replace the row, while "d2" stays separate. Week 7 ends at
  // 100 + 50 = 150 for Ann, 120 for Bo and 150 for Cy; Cy's 999 belongs to week 8 and must not
  // leak in.
  ASSERT_EQ(in_tx([&] {
              return _storage->save_quest(a, "d1", {"win1", 1, false}) &&
                     _storage->save_quest(a, "d1", {"win1", 3, true}) &&
                     _storage->save_quest(a, "d2", {"win1", 9, false}) &&
                     _storage->add_weekly_score(a, 7, 100) &&
                     _storage->add_weekly_score(a, 7, 50) &&
                     _storage->add_weekly_score(b, 7, 120) &&
                     _storage->add_weekly_score(c, 7, 150) && _storage->add_weekly_score(c, 8, 999);
            }),
            TxOutcome::committed);
  auto quests = _storage->load_quests(a, "d1");
  ASSERT_EQ(quests.size(), 1u);
  EXPECT_EQ(quests[0].quest_id, "win1");
  EXPECT_EQ(quests[0].progress, 3);
  EXPECT_TRUE(quests[0].claimed);
  EXPECT_TRUE(_storage->load_quests(b, "d1").empty());

  EXPECT_EQ(_storage->weekly_score(a, 7), 150);
  // No score in that week is an empty answer, not 0.
  EXPECT_EQ(_storage->weekly_score(b, 8), std::nullopt);
  // Ties go to the older account.
  auto weekly = _storage->top_weekly(7, 10);
  ASSERT_EQ(weekly.size(), 3u);
  EXPECT_EQ(weekly[0].account_id, a);
  EXPECT_EQ(weekly[1].account_id, c);
  EXPECT_EQ(weekly[2].account_id, b);
  EXPECT_EQ(weekly[0].name, "Ann");
  EXPECT_EQ(_storage->top_weekly(7, 1).size(), 1u);
  // The count is strict: Ann and Cy with 150 are above 120, Bo's own 120 is not.
  EXPECT_EQ(_storage->count_weekly_above(7, 120), 2);

  auto coins = _storage->top_coins(2);
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0].account_id, b);
  EXPECT_EQ(coins[0].score, 900);
  EXPECT_EQ(coins[1].account_id, c);
  // Only 900 and 600 count; Ann's own 300 is left out.
  EXPECT_EQ(_storage->count_coins_above(300), 2);
}

TEST_P(StorageTest, TransferCodesAreUsedOnceAndCountWrongTries) {
  int64_t id = new_account("Mover", 10);
  // Both codes share "ACDE" and differ by hash, so a lookup by the first characters must be able
  // to return several rows.
  const TransferCode first{"ACDE", "hash1", id, 5000, false, 0};
  const TransferCode second{"ACDE", "hash2", id, 6000, false, 0};
  const TransferCode stale{"QQQQ", "hash0", id, 100, false, 0};
  // The order matters: stale and first are stored at time 0, then second at 200, when stale (100)
  // has run out but first (5000) has not.
  ASSERT_EQ(in_tx([&] {
              return _storage->put_transfer_code(stale, 0) &&
                     _storage->put_transfer_code(first, 0) &&
                     // The new code withdraws the first and forgets the one long expired.
                     _storage->put_transfer_code(second, 200);
            }),
            TxOutcome::committed);
  EXPECT_TRUE(_storage->find_transfer_codes("QQQQ").empty());
  auto codes = _storage->find_transfer_codes("ACDE");
  ASSERT_EQ(codes.size(), 2u);
  // A withdrawn code stays as a row marked used, so two rows are found and only hash2 is still
  // open.
  for (const TransferCode& c : codes) EXPECT_EQ(c.used, c.code_hash == "hash1") << c.code_hash;

  // Time 5500 lies after the end of the first code and before the end of the second (6000); both
  // failures must land on the second alone.
  ASSERT_EQ(in_tx([&] {
              return _storage->add_transfer_failure("ACDE", 5500) &&
                     _storage->add_transfer_failure("ACDE", 5500);
            }),
            TxOutcome::committed);
  // Each flag starts as the opposite of what is expected, so work that never ran would fail the
  // checks.
  bool once = false, twice = true;
  in_tx([&] {
    once = _storage->mark_transfer_used("hash2");
    // Asked again within the same transaction, the second call must already see the first one's
    // mark.
    twice = _storage->mark_transfer_used("hash2");
    return true;
  });
  EXPECT_TRUE(once);
  EXPECT_FALSE(twice);
  for (const TransferCode& c : _storage->find_transfer_codes("ACDE")) {
    EXPECT_TRUE(c.used) << c.code_hash;
    EXPECT_EQ(c.failures, c.code_hash == "hash2" ? 2 : 0) << c.code_hash;
    EXPECT_EQ(c.account_id, id);
  }
}

TEST_P(StorageTest, RoundHistoryKeepsTheNewestAndForgetsWhatNobodyKeeps) {
  int64_t a = new_account("Ann", 0);
  int64_t b = new_account("Bo", 0);
  std::vector<int64_t> ids;
  // Ann plays in all four rounds and loses 100 * n coins in round n; Bo is only in round 1, with
  // seat -1 as a watcher.
  for (int n = 1; n <= 4; ++n) {
    RoundRecord r{0, 1000 + n, "dv-rookie",           "t#" + std::to_string(n),
                  3, n % 3,    R"([{"name":"Ann"}])", R"({"moves":[)" + std::to_string(n) + "]}"};
    std::vector<RoundPerson> people = {{a, 0, -100 * n}};
    if (n == 1) people.push_back({b, -1, 0});
    std::optional<int64_t> id;
    ASSERT_EQ(in_tx([&] {
                // The record carries id 0; the real id is the one returned here, kept in ids so
                // that ids[n - 1] is round n.
                id = _storage->insert_round(r, people);
                return id.has_value();
              }),
              TxOutcome::committed);
    ids.push_back(*id);
  }
  // Ann keeps rounds 3 and 4 and lets go of 1 and 2. A round itself goes only when no person is
  // left on it.
  ASSERT_EQ(in_tx([&] { return _storage->trim_rounds(a, 2); }), TxOutcome::committed);
  auto mine = _storage->player_rounds(a, 10);
  ASSERT_EQ(mine.size(), 2u);
  // Newest first: round 4, with winner 4 % 3 = 1 and -400 coins, then round 3.
  EXPECT_EQ(mine[0].round.id, ids[3]);
  EXPECT_EQ(mine[0].round.ref, "t#4");
  EXPECT_EQ(mine[0].round.winner, 1);
  EXPECT_EQ(mine[0].round.log, "");  // lists leave the logs out
  EXPECT_EQ(mine[0].person.coins, -400);
  EXPECT_EQ(mine[1].round.id, ids[2]);
  EXPECT_EQ(_storage->player_rounds(a, 1).size(), 1u);
  // Round 1 stays for the watcher, round 2 is gone.
  EXPECT_TRUE(_storage->load_round(ids[0]));
  EXPECT_FALSE(_storage->load_round(ids[1]));
  // The round is still there, but Ann's own place in it is not.
  EXPECT_FALSE(_storage->round_person(ids[0], a));
  auto watched = _storage->round_person(ids[0], b);
  ASSERT_TRUE(watched);
  EXPECT_EQ(watched->seat, -1);
  auto round = _storage->load_round(ids[3]);
  ASSERT_TRUE(round);
  // Loading a single round brings the log that the list left empty.
  EXPECT_EQ(round->log, R"({"moves":[4]})");
  EXPECT_EQ(round->rules_version, 3);
  EXPECT_EQ(round->room, "dv-rookie");
}

TEST_P(StorageTest, GuessCountersAreReplacedAndSurviveAReopen) {
  ASSERT_EQ(in_tx([&] {
              return _storage->save_guess_counters({{"token:1.2.3.4", 3, 100}, {"code:x", 1, 7}});
            }),
            TxOutcome::committed);
  // A save replaces the whole set, so the two counters saved before must be gone, not merged with
  // this one.
  ASSERT_EQ(in_tx([&] {
              return _storage->save_guess_counters({{"code:y", 2, 9}});
            }),
            TxOutcome::committed);
  // The first storage is let go before the same database is opened again, so the counters can only
  // come from what was stored.
  _storage.reset();
  auto reopened = _store->open();  // migrations find the schema current and change nothing
  ASSERT_TRUE(reopened);
  auto counters = reopened->load_guess_counters();
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(counters[0].key, "code:y");
  EXPECT_EQ(counters[0].failures, 2);
  EXPECT_EQ(counters[0].last_at, 9);
}

// The TEST_P bodies run only through this line, once per engine listed; a new engine has to be
// added here.
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), engine_name);

}  // namespace
