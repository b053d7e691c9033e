/*
 * Keeps accounts, coins, quests, scores, rounds and the shared table directory in PostgreSQL
 * through one session. Opening connects, migrates the schema and then prepares the statements,
 * which need the migrated tables. An operation passes its statement through statement(), which
 * opens the transaction late or reconnects, and passes the outcome through check(), which records
 * a failure in _error. transaction() reads that flag at the end to choose between COMMIT and
 * ROLLBACK. Operations made of several statements are one unit only inside transaction(); outside
 * it each statement commits by itself.
 */
#include "server/db/postgres_storage.hpp"

#include <array>

#include "server/db/migrations.hpp"
#include "server/db/postgres_session.hpp"

namespace drovik::server {

namespace {

// The statements, in the order they are prepared.
enum Sql : int {
  BEGIN,
  // Read only, so a write later in the same transaction is refused by the database.
  BEGIN_SNAPSHOT,
  COMMIT,
  ROLLBACK,
  INSERT_ACCOUNT,
  LOAD_ACCOUNT,
  // The same row as LOAD_ACCOUNT, but held against other writers until the transaction ends.
  LOCK_ACCOUNT,
  SAVE_ACCOUNT,
  LOAD_QUESTS,
  SAVE_QUEST,
  ADD_WEEKLY,
  WEEKLY_SCORE,
  TOP_WEEKLY,
  COUNT_WEEKLY_ABOVE,
  TOP_COINS,
  COUNT_COINS_ABOVE,
  WITHDRAW_CODES,
  FORGET_CODES,
  INSERT_CODE,
  FIND_CODES,
  USE_CODE,
  CODE_FAILURE,
  // Adds to the balance inside the database, so two servers moving coins at once cannot overwrite
  // each other's sum.
  MOVE_BALANCE,
  INSERT_MOVE,
  ACCOUNT_TOTALS,
  LEDGER_TOTALS,
  LEDGER_MISMATCHES,
  CLEAR_GUESSES,
  INSERT_GUESS,
  LOAD_GUESSES,
  INSERT_ROUND,
  INSERT_PERSON,
  OLD_ROUNDS,
  DROP_PERSON,
  // Deletes the round only when no person's row refers to it any more.
  DROP_ROUND,
  PLAYER_ROUNDS,
  LOAD_ROUND,
  ROUND_PERSON,
  BEAT,
  DROP_DEAD,
  DROP_ORPHAN_TABLES,
  DROP_STALE_CLAIMS,
  LEAST_LOADED,
  LEAVE_INSTANCE,
  DROP_OPEN_TABLES,
  DROP_CLAIMS_OF,
  INSERT_OPEN_TABLE,
  SWEEP_OPEN_TABLES,
  COUNT_TABLE,
  // Unlike INSERT_OPEN_TABLE, it subtracts the claims already waiting at the table from the free
  // seats given: 3 free with 1 claim is stored as 2.
  PUBLISH_TABLE,
  FIND_OPEN_SEAT,
  TAKE_SEAT,
  GIVE_BACK_SEATS,
  WITHDRAW_CLAIMS,
  INSERT_CLAIM,
  TAKE_CLAIM,
  CLAIMED_TABLES,
  // Not a statement: it sizes SQL_TEXT and _statement, so it must stay last.
  SQL_COUNT
};

// read_account reads these columns by position, so a change of order here must be made there as
// well.
#define ACCOUNT_COLUMNS                                                                      \
  "id, token_hash, name, avatar, coins, level, xp, rounds, wins, best_win, login_last_day, " \
  "login_pos, login_streak, login_total, refill_day, refills_used, created_at"

// Indexed by Sql, so the texts must stand in the enum's order. Too many do not compile, but one
// left out shifts those after it and leaves a null pointer at the end.
constexpr std::array<const char*, SQL_COUNT> SQL_TEXT = {
    "BEGIN",
    // The audit reads balances and ledger from one snapshot.
    "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO accounts (coins, token_hash, name, avatar, level, xp, rounds, wins, best_win, "
    "login_last_day, login_pos, login_streak, login_total, refill_day, refills_used, created_at) "
    "VALUES (0, $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) RETURNING id",
    "SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE id = $1",
    "SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE id = $1 FOR UPDATE",
    "UPDATE accounts SET token_hash = $1, name = $2, avatar = $3, level = $4, xp = $5, "
    "rounds = $6, wins = $7, best_win = $8, login_last_day = $9, login_pos = $10, "
    "login_streak = $11, login_total = $12, refill_day = $13, refills_used = $14, "
    "created_at = $15 WHERE id = $16",
    "SELECT quest_id, progress, claimed FROM quests WHERE account_id = $1 AND period = $2",
    "INSERT INTO quests (account_id, period, quest_id, progress, claimed) VALUES ($1, $2, $3, $4, "
    "$5) ON CONFLICT (account_id, period, quest_id) DO UPDATE SET progress = excluded.progress, "
    "claimed = excluded.claimed",
    "INSERT INTO weekly_scores (account_id, week, score) VALUES ($1, $2, $3) ON CONFLICT "
    "(account_id, week) DO UPDATE SET score = weekly_scores.score + excluded.score",
    "SELECT score FROM weekly_scores WHERE account_id = $1 AND week = $2",
    "SELECT a.id, a.name, a.avatar, a.level, w.score FROM weekly_scores w JOIN accounts a ON "
    "a.id = w.account_id WHERE w.week = $1 ORDER BY w.score DESC, a.id ASC LIMIT $2",
    "SELECT COUNT(*) FROM weekly_scores WHERE week = $1 AND score > $2",
    "SELECT id, name, avatar, level, coins FROM accounts ORDER BY coins DESC, id ASC LIMIT $1",
    "SELECT COUNT(*) FROM accounts WHERE coins > $1",
    "UPDATE transfer_codes SET used = 1 WHERE account_id = $1 AND used = 0",
    "DELETE FROM transfer_codes WHERE expires_at < $1",
    "INSERT INTO transfer_codes (code_hash, selector, account_id, expires_at, used, failures) "
    "VALUES ($1, $2, $3, $4, $5, $6)",
    "SELECT selector, code_hash, account_id, expires_at, used, failures FROM transfer_codes "
    "WHERE selector = $1",
    // Only one of two servers racing for a code sees it unused: the other's update waits and
    // then finds nothing to change.
    "UPDATE transfer_codes SET used = 1 WHERE code_hash = $1 AND used = 0",
    "UPDATE transfer_codes SET failures = failures + 1 WHERE selector = $1 AND used = 0 AND "
    "expires_at > $2",
    "UPDATE accounts SET coins = coins + $1 WHERE id = $2",
    "INSERT INTO ledger (account_id, delta, kind, ref, at) VALUES ($1, $2, $3, $4, $5)",
    "SELECT COUNT(*), COALESCE(SUM(coins), 0) FROM accounts",
    "SELECT kind, COUNT(*), SUM(delta) FROM ledger GROUP BY kind ORDER BY kind",
    "SELECT a.id, a.coins, COALESCE(l.total, 0) FROM accounts a LEFT JOIN (SELECT account_id, "
    "SUM(delta) AS total FROM ledger GROUP BY account_id) l ON l.account_id = a.id WHERE "
    "a.coins <> COALESCE(l.total, 0) ORDER BY a.id LIMIT 1000",
    "DELETE FROM guess_counters",
    "INSERT INTO guess_counters (key, failures, last_at) VALUES ($1, $2, $3)",
    "SELECT key, failures, last_at FROM guess_counters",
    "INSERT INTO rounds (at, room, ref, rules, winner, seats, log) VALUES ($1, $2, $3, $4, $5, "
    "$6, $7) RETURNING id",
    "INSERT INTO round_people (round_id, account_id, seat, coins) VALUES ($1, $2, $3, $4)",
    "SELECT round_id FROM round_people WHERE account_id = $1 ORDER BY round_id DESC OFFSET $2",
    "DELETE FROM round_people WHERE round_id = $1 AND account_id = $2",
    "DELETE FROM rounds WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM round_people WHERE "
    "round_id = $1)",
    "SELECT r.id, r.at, r.room, r.ref, r.rules, r.winner, r.seats, p.seat, p.coins FROM "
    "round_people p JOIN rounds r ON r.id = p.round_id WHERE p.account_id = $1 ORDER BY "
    "p.round_id DESC LIMIT $2",
    "SELECT id, at, room, ref, rules, winner, seats, log FROM rounds WHERE id = $1",
    "SELECT seat, coins FROM round_people WHERE round_id = $1 AND account_id = $2",
    "INSERT INTO instances (name, heartbeat_at, tables) VALUES ($1, $2, $3) ON CONFLICT (name) "
    "DO UPDATE SET heartbeat_at = excluded.heartbeat_at, tables = excluded.tables",
    "DELETE FROM instances WHERE heartbeat_at < $1",
    "DELETE FROM open_tables WHERE instance NOT IN (SELECT name FROM instances)",
    "DELETE FROM seat_claims WHERE at < $1 OR instance NOT IN (SELECT name FROM instances)",
    "SELECT name, heartbeat_at, tables FROM instances WHERE heartbeat_at >= $1 ORDER BY tables, "
    "name LIMIT 1",
    "DELETE FROM instances WHERE name = $1",
    "DELETE FROM open_tables WHERE instance = $1",
    "DELETE FROM seat_claims WHERE instance = $1",
    "INSERT INTO open_tables (table_id, instance, room, free_seats, published_at) VALUES ($1, $2, "
    "$3, $4, $5) ON CONFLICT (table_id) DO UPDATE SET free_seats = excluded.free_seats, "
    "published_at = excluded.published_at",
    "DELETE FROM open_tables WHERE instance = $1 AND published_at < $2",
    "UPDATE instances SET tables = tables + 1 WHERE name = $1",
    "INSERT INTO open_tables (table_id, instance, room, free_seats, published_at) SELECT $1, $2, "
    "$3, $4 - (SELECT COUNT(*) FROM seat_claims WHERE table_id = $1), $5 ON CONFLICT (table_id) "
    "DO UPDATE SET free_seats = excluded.free_seats, published_at = excluded.published_at",
    // Two servers after the same seat: the second waits for the first to commit and then sees
    // the row again, taking the next table when that one has no seat left.
    "SELECT o.table_id, o.instance, o.room, o.free_seats FROM open_tables o JOIN instances i ON "
    "i.name = o.instance WHERE o.room = $1 AND o.free_seats > 0 AND o.instance <> $2 AND "
    "i.heartbeat_at >= $3 ORDER BY o.free_seats, o.table_id LIMIT 1 FOR UPDATE OF o",
    "UPDATE open_tables SET free_seats = free_seats - 1 WHERE table_id = $1 AND free_seats > 0",
    "UPDATE open_tables SET free_seats = free_seats + 1 WHERE table_id IN (SELECT table_id FROM "
    "seat_claims WHERE account_id = $1)",
    "DELETE FROM seat_claims WHERE account_id = $1",
    "INSERT INTO seat_claims (table_id, account_id, instance, room, at) VALUES ($1, $2, $3, $4, "
    "$5)",
    "DELETE FROM seat_claims WHERE table_id = $1 AND account_id = $2 RETURNING room",
    "SELECT table_id, room, COUNT(*) FROM seat_claims WHERE instance = $1 GROUP BY table_id, "
    "room ORDER BY table_id",
};

#undef ACCOUNT_COLUMNS

// Plain reads: in a transaction they run before its first lock or write without opening it, as
// at READ COMMITTED each statement sees what was committed when it began either way. A
// transaction that only reads then costs no BEGIN and COMMIT.
bool plain_read(Sql sql) {
  // Statements that lock or change rows must not be listed: run before BEGIN, a lock would end
  // with its own statement and a write could not be rolled back.
  switch (sql) {
    case LOAD_ACCOUNT:
    case LOAD_QUESTS:
    case WEEKLY_SCORE:
    case TOP_WEEKLY:
    case COUNT_WEEKLY_ABOVE:
    case TOP_COINS:
    case COUNT_COINS_ABOVE:
    case FIND_CODES:
    case LOAD_GUESSES:
    case PLAYER_ROUNDS:
    case LOAD_ROUND:
    case ROUND_PERSON:
    case LEAST_LOADED:
    case CLAIMED_TABLES:
      return true;
    // Unlisted statements open the transaction, which costs a round trip but is right for new ones
    // too. The audit's reads land here because they rely on a shared snapshot, and OLD_ROUNDS
    // because deletes follow it.
    default:
      return false;
  }
}

std::string arg(int64_t value) {
  return std::to_string(value);
}

// The parameters $1..$15 of INSERT_ACCOUNT and SAVE_ACCOUNT.
std::vector<std::string> account_fields(const AccountRecord& a) {
  // Neither the id nor the coins are here. INSERT_ACCOUNT writes a balance of 0 and SAVE_ACCOUNT
  // leaves it alone, so a stale record saved late cannot undo a coin move. SAVE_ACCOUNT takes the
  // id as $16, added by its caller.
  return {a.token_hash,
          a.name,
          arg(a.avatar),
          arg(a.level),
          arg(a.xp),
          arg(a.rounds),
          arg(a.wins),
          arg(a.best_win),
          arg(a.login_last_day),
          arg(a.login_pos),
          arg(a.login_streak),
          arg(a.login_total),
          arg(a.refill_day),
          arg(a.refills_used),
          arg(a.created_at)};
}

// Expects a result with at least one row, in the order of ACCOUNT_COLUMNS.
AccountRecord read_account(const PgResult& r) {
  AccountRecord a;
  a.id = r.int_at(0, 0);
  a.token_hash = r.text_at(0, 1);
  a.name = r.text_at(0, 2);
  a.avatar = static_cast<int>(r.int_at(0, 3));
  a.coins = r.int_at(0, 4);
  a.level = static_cast<int>(r.int_at(0, 5));
  a.xp = r.int_at(0, 6);
  a.rounds = r.int_at(0, 7);
  a.wins = r.int_at(0, 8);
  a.best_win = r.int_at(0, 9);
  a.login_last_day = r.int_at(0, 10);
  a.login_pos = static_cast<int>(r.int_at(0, 11));
  a.login_streak = static_cast<int>(r.int_at(0, 12));
  a.login_total = static_cast<int>(r.int_at(0, 13));
  a.refill_day = r.int_at(0, 14);
  a.refills_used = static_cast<int>(r.int_at(0, 15));
  a.created_at = r.int_at(0, 16);
  return a;
}

// Serves both boards, since TOP_WEEKLY and TOP_COINS select id, name, avatar and level and then
// the ranked value. A failed result has no rows and gives an empty board.
std::vector<BoardEntry> read_board(const PgResult& r) {
  std::vector<BoardEntry> rows;
  for (int i = 0; i < r.rows(); ++i) {
    rows.push_back({r.int_at(i, 0), r.text_at(i, 1), static_cast<int>(r.int_at(i, 2)),
                    static_cast<int>(r.int_at(i, 3)), r.int_at(i, 4)});
  }
  return rows;
}

// Two servers starting together: the first migrates, the second waits and finds it done.
constexpr const char* MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7746948)";

bool migrate(PgSession& db, std::string& error) {
  // The explicit BEGIN keeps the transaction open after this text ends, and with it the lock,
  // until COMMIT or ROLLBACK. The lock comes before CREATE TABLE because two servers creating the
  // same table at once can collide even with IF NOT EXISTS. A new database gets its single version
  // row, 0.
  if (!db.exec(std::string("BEGIN; ") + MIGRATION_LOCK +
                   "; CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL); "
                   "INSERT INTO schema_version SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM "
                   "schema_version)",
               error)) {
    std::string ignored;
    db.exec("ROLLBACK", ignored);
    return false;
  }
  // Takes the text by value, as callers may pass `error` itself, and sends the ROLLBACK's own
  // error elsewhere so that the first cause is what gets reported.
  auto fail = [&](std::string text) {
    error = std::move(text);
    std::string ignored;
    db.exec("ROLLBACK", ignored);
    return false;
  };
  // This takes number 0 in the session, so the numbers of the storage's statements are not their
  // Sql values; _statement maps one to the other.
  int read = db.prepare("SELECT version FROM schema_version", error);
  if (read < 0) return fail(error);
  PgResult version_row = db.run(read, {});
  // A failed read also has 0 rows and ends here.
  if (version_row.rows() != 1) return fail("cannot read the schema version");
  auto steps = postgres_migrations();
  int64_t version = version_row.int_at(0, 0);
  // A schema past the last known step may hold tables these statements do not fit, so it is
  // refused rather than used.
  if (version > static_cast<int64_t>(steps.size())) {
    return fail("the database was written by a newer server (schema " + std::to_string(version) +
                ")");
  }
  // Step v leads to version v + 1: a database at version 2 with 4 steps runs steps[2] and steps[3]
  // and ends at 4. At the last version nothing runs.
  for (int64_t v = version; v < static_cast<int64_t>(steps.size()); ++v) {
    // The version moves in the same transaction as the step. PostgreSQL can roll back table
    // changes, so a failure in a later step leaves both the tables and the version where they
    // started.
    if (!db.exec(std::string(steps[static_cast<size_t>(v)]) +
                     "; UPDATE schema_version SET version = " + std::to_string(v + 1),
                 error)) {
      return fail(error);
    }
  }
  return db.exec("COMMIT", error);
}

}  // namespace

// Holds one connection and the state of one transaction, so calls made while transaction() runs
// its work belong to that transaction.
class PostgresStorage final : public Storage {
 public:
  explicit PostgresStorage(std::unique_ptr<PgSession> db) : _db(std::move(db)) {}

  // Must succeed before any operation runs, as the numbers in _statement mean nothing until then.
  // PostgreSQL checks table and column names here, so the migration has to come first.
  bool prepare(std::string& error) {
    for (int s = 0; s < SQL_COUNT; ++s) {
      _statement[static_cast<size_t>(s)] = _db->prepare(SQL_TEXT[static_cast<size_t>(s)], error);
      if (_statement[static_cast<size_t>(s)] < 0) return false;
    }
    return true;
  }

  TxOutcome transaction(const std::function<bool()>& work) override {
    // A nested call joins the outer transaction: it commits and undoes nothing, and only reports
    // what its work answered. The outermost call settles the fate of the writes.
    if (_in_tx) return work() ? TxOutcome::committed : TxOutcome::rolled_back;
    // The connection is renewed only here, before the work starts. Renewing it halfway would lose
    // the earlier writes while the later ones went through.
    if (!ensure_connected()) return TxOutcome::failed;
    _in_tx = true;
    _began = false;
    // Clears a failure left by an earlier call, inside or outside a transaction, so that it cannot
    // spoil this one.
    _error = false;
    bool keep = work();
    _in_tx = false;
    // A transaction that locked and wrote nothing has nothing to commit.
    if (!_began)
      return _error ? TxOutcome::failed : keep ? TxOutcome::committed : TxOutcome::rolled_back;
    // _error is tested before COMMIT is sent because PostgreSQL answers COMMIT in a failed
    // transaction with success, although it rolls back.
    if (keep && !_error && run(COMMIT, {}).ok()) return TxOutcome::committed;
    run(ROLLBACK, {});
    // Work that answered false without a failure was rolled back as asked. Work that answered true
    // gets here only after a failure or a refused COMMIT, so the caller must learn that its writes
    // are gone.
    return _error || keep ? TxOutcome::failed : TxOutcome::rolled_back;
  }

  std::optional<int64_t> insert_account(const AccountRecord& a) override {
    // The record's coins are not stored: the account starts at 0 and gets its coins through
    // move_coins, which keeps the balance equal to the sum of its ledger entries.
    PgResult r = statement(INSERT_ACCOUNT, account_fields(a));
    if (!check(r.rows() == 1)) return std::nullopt;
    return r.int_at(0, 0);
  }

  std::optional<AccountRecord> load_account(int64_t id) override {
    // An unknown id gives no value and is no failure, so the transaction can go on.
    return account(LOAD_ACCOUNT, id);
  }

  std::optional<AccountRecord> lock_account(int64_t id) override {
    // Call it inside transaction(): outside one the lock is gone as soon as the statement ends.
    // Waiting past the session's lock timeout is a failure, not a missing account.
    return account(LOCK_ACCOUNT, id);
  }

  bool save_account(const AccountRecord& a) override {
    auto params = account_fields(a);
    params.push_back(arg(a.id));
    return check(statement(SAVE_ACCOUNT, params).ok());
  }

  bool move_coins(const CoinMove& m) override {
    PgResult moved = statement(MOVE_BALANCE, {arg(m.delta), arg(m.account_id)});
    // An unknown account changes 0 rows and is marked as a failure, unlike a lookup that finds
    // nothing: a ledger entry without its balance change must not be committed.
    if (!check(moved.ok() && moved.affected() == 1)) return false;
    return check(
        statement(INSERT_MOVE, {arg(m.account_id), arg(m.delta), m.kind, m.ref, arg(m.at)}).ok());
  }

  std::optional<LedgerAudit> audit_ledger() override {
    // Outside a transaction, or first in one, the audit takes its own snapshot.
    if (_in_tx && !_began) {
      // Setting the flag keeps statement() from sending a second BEGIN and makes transaction()
      // close this one.
      _began = true;
      if (!check(run(BEGIN_SNAPSHOT, {}).ok())) return std::nullopt;
    }
    LedgerAudit audit;
    PgResult totals = statement(ACCOUNT_TOTALS, {});
    if (!check(totals.rows() == 1)) return std::nullopt;
    audit.accounts = totals.int_at(0, 0);
    audit.balances = totals.int_at(0, 1);
    PgResult kinds = statement(LEDGER_TOTALS, {});
    if (!check(kinds.ok())) return std::nullopt;
    for (int i = 0; i < kinds.rows(); ++i) {
      audit.by_kind.push_back({kinds.text_at(i, 0), kinds.int_at(i, 1), kinds.int_at(i, 2)});
      // The overall count and sum are added up from the kinds, so they cannot disagree with the
      // list.
      audit.entries += kinds.int_at(i, 1);
      audit.ledger += kinds.int_at(i, 2);
    }
    // Compares each account with the sum of its own entries, taking an account without entries as
    // 0. Equal totals alone could hide two errors that cancel out. At most 1000 accounts are
    // listed.
    PgResult mismatches = statement(LEDGER_MISMATCHES, {});
    if (!check(mismatches.ok())) return std::nullopt;
    for (int i = 0; i < mismatches.rows(); ++i) {
      audit.mismatches.push_back(
          {mismatches.int_at(i, 0), mismatches.int_at(i, 1), mismatches.int_at(i, 2)});
    }
    return audit;
  }

  std::vector<QuestProgress> load_quests(int64_t account_id, const std::string& period) override {
    PgResult r = statement(LOAD_QUESTS, {arg(account_id), period});
    std::vector<QuestProgress> out;
    if (!check(r.ok())) return out;
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({r.text_at(i, 0), r.int_at(i, 1), r.int_at(i, 2) != 0});
    }
    return out;
  }

  bool save_quest(int64_t account_id, const std::string& period,
                  const QuestProgress& quest) override {
    // Stores the progress given in place of the old value; nothing is added up here.
    return check(statement(SAVE_QUEST, {arg(account_id), period, quest.quest_id,
                                        arg(quest.progress), arg(quest.claimed ? 1 : 0)})
                     .ok());
  }

  bool add_weekly_score(int64_t account_id, int64_t week, int64_t delta) override {
    // Adds to the week's score, and the first call creates the row: 30 and then 20 gives 50. The
    // sum is made in the database, so parallel calls both count.
    return check(statement(ADD_WEEKLY, {arg(account_id), arg(week), arg(delta)}).ok());
  }

  std::optional<int64_t> weekly_score(int64_t account_id, int64_t week) override {
    PgResult r = statement(WEEKLY_SCORE, {arg(account_id), arg(week)});
    // An account with no row for the week gives no value, which differs from a score of 0.
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return r.int_at(0, 0);
  }

  std::vector<BoardEntry> top_weekly(int64_t week, int limit) override {
    PgResult r = statement(TOP_WEEKLY, {arg(week), arg(limit)});
    // The answer can be dropped because read_board gives an empty list for a failure; the call is
    // there to mark the transaction as failed. Equal scores are listed by lower id first.
    check(r.ok());
    return read_board(r);
  }

  int64_t count_weekly_above(int64_t week, int64_t score) override {
    // Counts strictly higher scores, so ties share a place: with 90, 70 and 70, both of the 70s
    // get 1.
    return count(statement(COUNT_WEEKLY_ABOVE, {arg(week), arg(score)}));
  }

  std::vector<BoardEntry> top_coins(int limit) override {
    PgResult r = statement(TOP_COINS, {arg(limit)});
    check(r.ok());
    return read_board(r);
  }

  int64_t count_coins_above(int64_t coins) override {
    return count(statement(COUNT_COINS_ABOVE, {arg(coins)}));
  }

  bool put_transfer_code(const TransferCode& c, int64_t forget_before) override {
    // Older unused codes of the account are withdrawn before the new one goes in; the other way
    // round the new code would be marked used at once. The chain stops at the first failure.
    return check(statement(WITHDRAW_CODES, {arg(c.account_id)}).ok()) &&
           check(statement(FORGET_CODES, {arg(forget_before)}).ok()) &&
           check(statement(INSERT_CODE, {c.code_hash, c.selector, arg(c.account_id),
                                         arg(c.expires_at), arg(c.used ? 1 : 0), arg(c.failures)})
                     .ok());
  }

  std::vector<TransferCode> find_transfer_codes(const std::string& selector) override {
    // Used and expired codes are returned too, with their fields, so the caller has to test those.
    PgResult r = statement(FIND_CODES, {selector});
    std::vector<TransferCode> out;
    if (!check(r.ok())) return out;
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({r.text_at(i, 0), r.text_at(i, 1), r.int_at(i, 2), r.int_at(i, 3),
                     r.int_at(i, 4) != 0, static_cast<int>(r.int_at(i, 5))});
    }
    return out;
  }

  bool mark_transfer_used(const std::string& code_hash) override {
    PgResult r = statement(USE_CODE, {code_hash});
    // Finding the code already used answers false without marking a failure, so the caller can
    // tell a lost race from a broken database by the transaction's outcome.
    return check(r.ok()) && r.affected() == 1;
  }

  bool add_transfer_failure(const std::string& selector, int64_t now) override {
    // The count rises in the database, so parallel wrong guesses are all kept. A selector without
    // a live code changes nothing and still answers true.
    return check(statement(CODE_FAILURE, {selector, arg(now)}).ok());
  }

  std::optional<int64_t> insert_round(const RoundRecord& r,
                                      const std::vector<RoundPerson>& people) override {
    PgResult inserted = statement(INSERT_ROUND, {arg(r.at), r.room, r.ref, arg(r.rules_version),
                                                 arg(r.winner), r.seats, r.log});
    if (!check(inserted.rows() == 1)) return std::nullopt;
    // The people's rows need the id the database has just given, so the round goes in first.
    const int64_t id = inserted.int_at(0, 0);
    for (const RoundPerson& p : people) {
      if (!check(statement(INSERT_PERSON, {arg(id), arg(p.account_id), arg(p.seat), arg(p.coins)})
                     .ok())) {
        // The failure is already marked, so the enclosing transaction also drops the round and the
        // people written so far.
        return std::nullopt;
      }
    }
    return id;
  }

  bool trim_rounds(int64_t account_id, int keep) override {
    // Lists the account's rounds from the newest and skips the first `keep`: with rounds 9, 7, 5
    // and 2 and keep 2, it finds 5 and 2.
    PgResult old = statement(OLD_ROUNDS, {arg(account_id), arg(keep)});
    if (!check(old.ok())) return false;
    for (int i = 0; i < old.rows(); ++i) {
      const std::string id = arg(old.int_at(i, 0));
      // The person's row goes first, because DROP_ROUND spares a round that still has one. A round
      // shared with others thus stays until the last of them has trimmed it.
      if (!check(statement(DROP_PERSON, {id, arg(account_id)}).ok()) ||
          !check(statement(DROP_ROUND, {id}).ok())) {
        return false;
      }
    }
    return true;
  }

  std::vector<PlayerRound> player_rounds(int64_t account_id, int limit) override {
    PgResult r = statement(PLAYER_ROUNDS, {arg(account_id), arg(limit)});
    std::vector<PlayerRound> out;
    if (!check(r.ok())) return out;
    for (int i = 0; i < r.rows(); ++i) {
      PlayerRound p;
      // The log stays empty, as PLAYER_ROUNDS does not select it; load_round brings it for a
      // single round.
      p.round = {r.int_at(i, 0),
                 r.int_at(i, 1),
                 r.text_at(i, 2),
                 r.text_at(i, 3),
                 static_cast<int>(r.int_at(i, 4)),
                 static_cast<int>(r.int_at(i, 5)),
                 r.text_at(i, 6),
                 ""};
      p.person = {account_id, static_cast<int>(r.int_at(i, 7)), r.int_at(i, 8)};
      out.push_back(std::move(p));
    }
    return out;
  }

  std::optional<RoundRecord> load_round(int64_t id) override {
    PgResult r = statement(LOAD_ROUND, {arg(id)});
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return RoundRecord{r.int_at(0, 0),
                       r.int_at(0, 1),
                       r.text_at(0, 2),
                       r.text_at(0, 3),
                       static_cast<int>(r.int_at(0, 4)),
                       static_cast<int>(r.int_at(0, 5)),
                       r.text_at(0, 6),
                       r.text_at(0, 7)};
  }

  std::optional<RoundPerson> round_person(int64_t round_id, int64_t account_id) override {
    PgResult r = statement(ROUND_PERSON, {arg(round_id), arg(account_id)});
    // No row means the account has no part in that round, which is an answer and not a failure.
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return RoundPerson{account_id, static_cast<int>(r.int_at(0, 0)), r.int_at(0, 1)};
  }

  bool save_guess_counters(const std::vector<GuessCounter>& counters) override {
    // The list replaces the whole table, so an empty list leaves no counters. Run it inside
    // transaction(), or a failure halfway leaves only part of them.
    if (!check(statement(CLEAR_GUESSES, {}).ok())) return false;
    for (const GuessCounter& c : counters) {
      if (!check(statement(INSERT_GUESS, {c.key, arg(c.failures), arg(c.last_at)}).ok())) {
        return false;
      }
    }
    return true;
  }

  std::vector<GuessCounter> load_guess_counters() override {
    PgResult r = statement(LOAD_GUESSES, {});
    std::vector<GuessCounter> out;
    if (!check(r.ok())) return out;
    for (int i = 0; i < r.rows(); ++i) {
      out.push_back({r.text_at(i, 0), static_cast<int>(r.int_at(i, 1)), r.int_at(i, 2)});
    }
    return out;
  }

  bool beat_instance(const std::string& name, int64_t at, int64_t tables) override {
    // Creates the row or renews it, so an instance that was forgotten comes back with its next
    // beat. The table count given replaces the one add_open_table has been raising.
    return check(statement(BEAT, {name, arg(at), arg(tables)}).ok());
  }

  bool forget_dead_instances(int64_t live_after, int64_t claims_after) override {
    // The instances go first, since the next two statements find leftovers by their missing names.
    // With live_after 1000, a beat at 999 is dropped and one at 1000 stays, matching the tests in
    // LEAST_LOADED and FIND_OPEN_SEAT.
    return check(statement(DROP_DEAD, {arg(live_after)}).ok()) &&
           check(statement(DROP_ORPHAN_TABLES, {}).ok()) &&
           check(statement(DROP_STALE_CLAIMS, {arg(claims_after)}).ok());
  }

  std::optional<InstanceLoad> least_loaded_instance(int64_t live_after) override {
    // Among live instances with equally few tables, the first by name is chosen, so servers asking
    // at the same time get the same answer.
    PgResult r = statement(LEAST_LOADED, {arg(live_after)});
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return InstanceLoad{r.text_at(0, 0), r.int_at(0, 1), r.int_at(0, 2)};
  }

  bool leave_instances(const std::string& name) override {
    // Removes the instance with its tables and claims at once, instead of leaving them until its
    // heartbeat is too old.
    return check(statement(LEAVE_INSTANCE, {name}).ok()) &&
           check(statement(DROP_OPEN_TABLES, {name}).ok()) &&
           check(statement(DROP_CLAIMS_OF, {name}).ok());
  }

  bool replace_open_tables(const std::string& instance, const std::vector<OpenTable>& tables,
                           int64_t published_at) override {
    // Copies each table so that it can carry the common stamp, which marks the rows that belong to
    // this list.
    for (OpenTable t : tables) {
      t.published_at = published_at;
      if (!insert_open_table(t)) return false;
    }
    // Rows with an older stamp were not in the list: at stamp 500 a row from 400 goes, while one
    // published at 600 stays. Sweeping after the inserts means listed tables never vanish in
    // between, and an empty list removes the older rows.
    return check(statement(SWEEP_OPEN_TABLES, {instance, arg(published_at)}).ok());
  }

  bool publish_open_table(const OpenTable& t) override {
    return check(statement(PUBLISH_TABLE,
                           {t.table_id, t.instance, t.room, arg(t.free_seats), arg(t.published_at)})
                     .ok());
  }

  bool add_open_table(const OpenTable& table) override {
    // Raising the instance's count at once lets least_loaded_instance see the new table before the
    // next heartbeat.
    return insert_open_table(table) && check(statement(COUNT_TABLE, {table.instance}).ok());
  }

  std::optional<OpenTable> take_open_seat(const std::string& room, const std::string& except,
                                          int64_t live_after) override {
    // Looks only at tables of other, live instances and prefers the fewest free seats, so tables
    // that are nearly full fill up first.
    PgResult found = statement(FIND_OPEN_SEAT, {room, except, arg(live_after)});
    if (!check(found.ok()) || found.rows() == 0) return std::nullopt;
    // The free seats are those before the take: a table returned with 2 now holds 1 in the
    // database.
    OpenTable table{found.text_at(0, 0), found.text_at(0, 1), found.text_at(0, 2),
                    found.int_at(0, 3)};
    PgResult taken = statement(TAKE_SEAT, {table.table_id});
    // Inside a transaction the row is locked since it was found. Outside one, another server may
    // have taken the last seat in between; then no row changes and no seat is given.
    if (!check(taken.ok()) || taken.affected() != 1) return std::nullopt;
    return table;
  }

  bool put_seat_claim(const SeatClaim& c) override {
    // The seats of the account's old claims are found through those claims, so they must be given
    // back before the claims are deleted. An account thus holds one claim at most. The seat at the
    // new table is not taken here; take_open_seat does that.
    return check(statement(GIVE_BACK_SEATS, {arg(c.account_id)}).ok()) &&
           check(statement(WITHDRAW_CLAIMS, {arg(c.account_id)}).ok()) &&
           check(statement(INSERT_CLAIM,
                           {c.table_id, arg(c.account_id), c.instance, c.room, arg(c.at)})
                     .ok());
  }

  std::optional<std::string> take_seat_claim(const std::string& table_id,
                                             int64_t account_id) override {
    // Reads and deletes the claim in one statement, so of two calls for the same claim only one
    // gets the room. The table's free seats are not changed.
    PgResult r = statement(TAKE_CLAIM, {table_id, arg(account_id)});
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return r.text_at(0, 0);
  }

  std::vector<ClaimedTable> claimed_tables(const std::string& instance) override {
    // Gives one entry for each table and room with the number of claims waiting there; tables
    // without claims do not appear.
    PgResult r = statement(CLAIMED_TABLES, {instance});
    std::vector<ClaimedTable> out;
    if (!check(r.ok())) return out;
    for (int i = 0; i < r.rows(); ++i)
      out.push_back({r.text_at(i, 0), r.text_at(i, 1), r.int_at(i, 2)});
    return out;
  }

 private:
  // A missing row and a failure both give no value, but only the failure marks the transaction.
  std::optional<AccountRecord> account(Sql sql, int64_t id) {
    PgResult r = statement(sql, {arg(id)});
    if (!check(r.ok()) || r.rows() == 0) return std::nullopt;
    return read_account(r);
  }

  bool insert_open_table(const OpenTable& t) {
    return check(statement(INSERT_OPEN_TABLE,
                           {t.table_id, t.instance, t.room, arg(t.free_seats), arg(t.published_at)})
                     .ok());
  }

  // Skips the tests of statement(), so that COMMIT and ROLLBACK can still be sent once _began and
  // _error are set.
  PgResult run(Sql sql, const std::vector<std::string>& params) {
    return _db->run(_statement[static_cast<size_t>(sql)], params);
  }

  // Runs one of the operations' statements: inside a transaction the first lock or write opens
  // it; after a failure the rest of the transaction runs nothing (the database refuses it
  // anyway).
  PgResult statement(Sql sql, const std::vector<std::string>& params) {
    if (_in_tx) {
      // A null result reads as a failure with no rows, so callers handle it like a refused
      // statement. It must not be asked for a value.
      if (_error) return PgResult(nullptr);
      if (!_began && !plain_read(sql)) {
        // Set before BEGIN is sent, so that transaction() sends a ROLLBACK even if BEGIN fails.
        _began = true;
        if (!check(run(BEGIN, {}).ok())) return PgResult(nullptr);
      }
    } else if (!ensure_connected()) {
      return PgResult(nullptr);
    }
    return run(sql, params);
  }

  // A connection that broke (the database restarted, the network dropped) is opened again
  // before the next transaction rather than failing every call until the server restarts.
  bool ensure_connected() {
    // This is the state libpq last saw; the server is not asked. A dropped connection therefore
    // fails one call first, and the call or transaction after it reconnects.
    if (!_db->broken()) return true;
    std::string ignored;
    return _db->reconnect(ignored);
  }

  bool check(bool ok) {
    // The flag only ever goes up here, so a later success cannot hide an earlier failure. It is
    // lowered when the next outermost transaction starts.
    if (!ok) _error = true;
    return ok;
  }

  int64_t count(const PgResult& r) {
    // A failure gives 0 just as an empty count does; only the mark tells them apart.
    if (!check(r.rows() == 1)) return 0;
    return r.int_at(0, 0);
  }

  std::unique_ptr<PgSession> _db;
  // The session's statement number for each Sql value, filled by prepare().
  std::array<int, SQL_COUNT> _statement{};
  bool _in_tx = false;
  // Whether BEGIN has been tried in this transaction, and so whether it needs a COMMIT or
  // ROLLBACK.
  bool _began = false;
  // Acted on only inside a transaction; a failure outside one does not block the next call.
  bool _error = false;
};

std::unique_ptr<Storage> open_postgres_storage(const std::string& conninfo, std::string& error) {
  auto db = PgSession::connect(conninfo, error);
  // `db` is tested first, as there is nothing to migrate when connecting failed. In either case
  // `error` is already filled.
  if (!db || !migrate(*db, error)) return nullptr;
  auto storage = std::make_unique<PostgresStorage>(std::move(db));
  // On failure the storage is destroyed here, which also closes the connection.
  if (!storage->prepare(error)) return nullptr;
  return storage;
}

}  // namespace drovik::server
