#include "server/db/sqlite_storage.hpp"

#include <sqlite3.h>

#include "server/db/migrations.hpp"
#include "server/db/statement.hpp"

namespace drovik::server {

namespace {

// The order is a contract with read_account(), which reads by position: id is 0, coins is 4 and
// created_at is 16. A column added in the middle shifts the index of those after it.
constexpr const char* ACCOUNT_COLUMNS =
    "id, token_hash, name, avatar, coins, level, xp, rounds, wins, best_win, login_last_day, "
    "login_pos, login_streak, login_total, refill_day, refills_used, created_at";

// Lets the unique_ptr close the connection on each way out, including the early returns of
// open_sqlite_storage().
struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // The text is copied into `error` before the message is freed. SQLite may leave the message
  // null, in which case the connection's own last error is used, and freeing null does nothing.
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Reads the number of migration steps already applied, which SQLite keeps in the file header. A
// new file reads 0, so -1 can stand for a failed read.
int user_version(sqlite3* db) {
  Statement pragma(db, "PRAGMA user_version");
  auto q = pragma.start();
  return q.step() ? static_cast<int>(q.int_at(0)) : -1;
}

// Applies the steps that the file lacks, in order, with the stored version as the index of the
// next one. With 3 steps and a file at version 1, it runs steps[1] and stores 2, then runs
// steps[2] and stores 3. Steps already applied must keep their place in the list, since only their
// count is recorded.
bool migrate(sqlite3* db, std::string& error) {
  auto steps = schema_migrations();
  int version = user_version(db);
  if (version < 0) {
    error = "cannot read the schema version";
    return false;
  }
  // A file with more steps than this program knows may have a layout the statements do not fit, so
  // it is refused before anything is written.
  if (version > static_cast<int>(steps.size())) {
    error = "the database was written by a newer server (schema " + std::to_string(version) + ")";
    return false;
  }
  for (int v = version; v < static_cast<int>(steps.size()); ++v) {
    std::string sql = "BEGIN IMMEDIATE;" + std::string(steps[static_cast<size_t>(v)]) +
                      "PRAGMA user_version = " + std::to_string(v + 1) + "; COMMIT;";
    if (!exec(db, sql.c_str(), error)) {
      // The rollback gets its own error string so that the message of the step that failed reaches
      // the caller. Earlier steps stay applied, each having committed by itself.
      std::string ignored;
      exec(db, "ROLLBACK", ignored);
      return false;
    }
  }
  return true;
}

// Turns the current row into a record. The query must select ACCOUNT_COLUMNS and already stand on
// a row.
AccountRecord read_account(const Query& q) {
  AccountRecord a;
  a.id = q.int_at(0);
  a.token_hash = q.text_at(1);
  a.name = q.text_at(2);
  a.avatar = static_cast<int>(q.int_at(3));
  a.coins = q.int_at(4);
  a.level = static_cast<int>(q.int_at(5));
  a.xp = q.int_at(6);
  a.rounds = q.int_at(7);
  a.wins = q.int_at(8);
  a.best_win = q.int_at(9);
  a.login_last_day = q.int_at(10);
  a.login_pos = static_cast<int>(q.int_at(11));
  a.login_streak = static_cast<int>(q.int_at(12));
  a.login_total = static_cast<int>(q.int_at(13));
  a.refill_day = q.int_at(14);
  a.refills_used = static_cast<int>(q.int_at(15));
  a.created_at = q.int_at(16);
  return a;
}

// The columns a save writes: all but the id and the balance, which moves only with the ledger.
constexpr const char* SAVED_COLUMNS =
    "token_hash, name, avatar, level, xp, rounds, wins, best_win, login_last_day, login_pos, "
    "login_streak, login_total, refill_day, refills_used, created_at";

// Binds the SAVED_COLUMNS, in order.
Query& bind_account_fields(Query& q, const AccountRecord& a) {
  // Both _insert_account and _save_account depend on this order, and the UPDATE spells its columns
  // out by hand. A new saved column therefore has to be added at the same position in
  // SAVED_COLUMNS, in the UPDATE and here, with one more placeholder in the INSERT.
  return q.bind(a.token_hash)
      .bind(a.name)
      .bind(a.avatar)
      .bind(a.level)
      .bind(a.xp)
      .bind(a.rounds)
      .bind(a.wins)
      .bind(a.best_win)
      .bind(a.login_last_day)
      .bind(a.login_pos)
      .bind(a.login_streak)
      .bind(a.login_total)
      .bind(a.refill_day)
      .bind(a.refills_used)
      .bind(a.created_at);
}

// Serves both boards, whose queries select id, name, avatar, level and then the ranked value, a
// weekly score or a coin balance. The loop ends the same way at the last row and on an error, so
// callers check q.failed() afterwards.
std::vector<BoardEntry> read_board(Query& q) {
  std::vector<BoardEntry> rows;
  while (q.step()) {
    rows.push_back({q.int_at(0), q.text_at(1), static_cast<int>(q.int_at(2)),
                    static_cast<int>(q.int_at(3)), q.int_at(4)});
  }
  return rows;
}

}  // namespace

// Holds the connection, its statements and the state of the one transaction that can be open on
// it.
class SqliteStorage final : public Storage {
 public:
  // The statements are prepared from _db, not from the parameter, which is empty once it has been
  // moved from. A statement that could not be prepared is noticed by prepared(), which must be
  // asked before the object is used.
  explicit SqliteStorage(DbHandle db)
      : _db(std::move(db)),
        _begin(_db.get(), "BEGIN"),
        _commit(_db.get(), "COMMIT"),
        _rollback(_db.get(), "ROLLBACK"),
        _insert_account(_db.get(), std::string("INSERT INTO accounts (coins, ") + SAVED_COLUMNS +
                                       ") VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        _load_account(_db.get(),
                      std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts WHERE id = ?"),
        _save_account(_db.get(),
                      "UPDATE accounts SET token_hash = ?, name = ?, avatar = ?, "
                      "level = ?, xp = ?, rounds = ?, wins = ?, best_win = ?, login_last_day = ?, "
                      "login_pos = ?, login_streak = ?, login_total = ?, refill_day = ?, "
                      "refills_used = ?, created_at = ? WHERE id = ?"),
        _load_quests(_db.get(),
                     "SELECT quest_id, progress, claimed FROM quests WHERE account_id = ? AND "
                     "period = ?"),
        _save_quest(_db.get(),
                    "INSERT INTO quests (account_id, period, quest_id, progress, claimed) VALUES "
                    "(?, ?, ?, ?, ?) ON CONFLICT (account_id, period, quest_id) DO UPDATE SET "
                    "progress = excluded.progress, claimed = excluded.claimed"),
        _add_weekly(_db.get(),
                    "INSERT INTO weekly_scores (account_id, week, score) VALUES (?, ?, ?) "
                    "ON CONFLICT (account_id, week) DO UPDATE SET score = score + excluded.score"),
        _weekly_score(_db.get(),
                      "SELECT score FROM weekly_scores WHERE account_id = ? AND week = ?"),
        _top_weekly(_db.get(),
                    "SELECT a.id, a.name, a.avatar, a.level, w.score FROM weekly_scores w JOIN "
                    "accounts a ON a.id = w.account_id WHERE w.week = ? ORDER BY w.score DESC, "
                    "a.id ASC LIMIT ?"),
        _count_weekly_above(_db.get(),
                            "SELECT COUNT(*) FROM weekly_scores WHERE week = ? AND score > ?"),
        _top_coins(_db.get(),
                   "SELECT id, name, avatar, level, coins FROM accounts ORDER BY coins DESC, id "
                   "ASC LIMIT ?"),
        _count_coins_above(_db.get(), "SELECT COUNT(*) FROM accounts WHERE coins > ?"),
        _withdraw_codes(_db.get(),
                        "UPDATE transfer_codes SET used = 1 WHERE account_id = ? AND used = 0"),
        _forget_codes(_db.get(), "DELETE FROM transfer_codes WHERE expires_at < ?"),
        _insert_code(_db.get(),
                     "INSERT INTO transfer_codes (code_hash, selector, account_id, expires_at, "
                     "used, failures) VALUES (?, ?, ?, ?, ?, ?)"),
        _find_codes(_db.get(),
                    "SELECT selector, code_hash, account_id, expires_at, used, failures FROM "
                    "transfer_codes WHERE selector = ?"),
        _use_code(_db.get(), "UPDATE transfer_codes SET used = 1 WHERE code_hash = ? AND used = 0"),
        _code_failure(_db.get(),
                      "UPDATE transfer_codes SET failures = failures + 1 WHERE selector = ? AND "
                      "used = 0 AND expires_at > ?"),
        _move_balance(_db.get(), "UPDATE accounts SET coins = coins + ? WHERE id = ?"),
        _insert_move(
            _db.get(),
            "INSERT INTO ledger (account_id, delta, kind, ref, at) VALUES (?, ?, ?, ?, ?)"),
        _account_totals(_db.get(), "SELECT COUNT(*), COALESCE(SUM(coins), 0) FROM accounts"),
        _ledger_totals(_db.get(),
                       "SELECT kind, COUNT(*), SUM(delta) FROM ledger GROUP BY kind ORDER BY kind"),
        _ledger_mismatches(_db.get(),
                           "SELECT a.id, a.coins, COALESCE(l.total, 0) FROM accounts a LEFT JOIN "
                           "(SELECT account_id, SUM(delta) AS total FROM ledger GROUP BY "
                           "account_id) l ON l.account_id = a.id WHERE a.coins != "
                           "COALESCE(l.total, 0) ORDER BY a.id LIMIT 1000"),
        _clear_guesses(_db.get(), "DELETE FROM guess_counters"),
        _insert_guess(_db.get(),
                      "INSERT INTO guess_counters (key, failures, last_at) VALUES (?, ?, ?)"),
        _load_guesses(_db.get(), "SELECT key, failures, last_at FROM guess_counters"),
        _insert_round(_db.get(),
                      "INSERT INTO rounds (at, room, ref, rules, winner, seats, log) VALUES "
                      "(?, ?, ?, ?, ?, ?, ?)"),
        _insert_person(_db.get(),
                       "INSERT INTO round_people (round_id, account_id, seat, coins) VALUES "
                       "(?, ?, ?, ?)"),
        _old_rounds(_db.get(),
                    "SELECT round_id FROM round_people WHERE account_id = ? ORDER BY round_id "
                    "DESC LIMIT -1 OFFSET ?"),
        _drop_person(_db.get(), "DELETE FROM round_people WHERE round_id = ? AND account_id = ?"),
        _drop_round(_db.get(),
                    "DELETE FROM rounds WHERE id = ? AND NOT EXISTS (SELECT 1 FROM round_people "
                    "WHERE round_id = ?)"),
        _player_rounds(_db.get(),
                       "SELECT r.id, r.at, r.room, r.ref, r.rules, r.winner, r.seats, p.seat, "
                       "p.coins FROM round_people p JOIN rounds r ON r.id = p.round_id WHERE "
                       "p.account_id = ? ORDER BY p.round_id DESC LIMIT ?"),
        _load_round(_db.get(),
                    "SELECT id, at, room, ref, rules, winner, seats, log FROM rounds WHERE id = ?"),
        _round_person(_db.get(),
                      "SELECT seat, coins FROM round_people WHERE round_id = ? AND account_id = ?"),
        _beat(_db.get(),
              "INSERT INTO instances (name, heartbeat_at, tables) VALUES (?, ?, ?) ON CONFLICT "
              "(name) DO UPDATE SET heartbeat_at = excluded.heartbeat_at, tables = "
              "excluded.tables"),
        _drop_dead(_db.get(), "DELETE FROM instances WHERE heartbeat_at < ?"),
        _drop_orphan_tables(_db.get(),
                            "DELETE FROM open_tables WHERE instance NOT IN (SELECT name FROM "
                            "instances)"),
        _drop_stale_claims(_db.get(),
                           "DELETE FROM seat_claims WHERE at < ? OR instance NOT IN (SELECT name "
                           "FROM instances)"),
        _least_loaded(_db.get(),
                      "SELECT name, heartbeat_at, tables FROM instances WHERE heartbeat_at >= ? "
                      "ORDER BY tables, name LIMIT 1"),
        _leave_instance(_db.get(), "DELETE FROM instances WHERE name = ?"),
        _drop_open_tables(_db.get(), "DELETE FROM open_tables WHERE instance = ?"),
        _drop_claims_of(_db.get(), "DELETE FROM seat_claims WHERE instance = ?"),
        _insert_open_table(_db.get(),
                           "INSERT INTO open_tables (table_id, instance, room, free_seats, "
                           "published_at) VALUES (?, ?, ?, ?, ?) ON CONFLICT (table_id) DO UPDATE "
                           "SET free_seats = excluded.free_seats, published_at = "
                           "excluded.published_at"),
        _sweep_open_tables(_db.get(),
                           "DELETE FROM open_tables WHERE instance = ? AND published_at < ?"),
        _count_table(_db.get(), "UPDATE instances SET tables = tables + 1 WHERE name = ?"),
        _publish_table(_db.get(),
                       "INSERT INTO open_tables (table_id, instance, room, free_seats, "
                       "published_at) SELECT ?1, ?2, ?3, ?4 - (SELECT COUNT(*) FROM seat_claims "
                       "WHERE table_id = ?1), ?5 WHERE true ON CONFLICT (table_id) DO UPDATE SET "
                       "free_seats = excluded.free_seats, published_at = excluded.published_at"),
        _find_open_seat(_db.get(),
                        "SELECT o.table_id, o.instance, o.room, o.free_seats FROM open_tables o "
                        "JOIN instances i ON i.name = o.instance WHERE o.room = ? AND "
                        "o.free_seats > 0 AND o.instance <> ? AND i.heartbeat_at >= ? ORDER BY "
                        "o.free_seats, o.table_id LIMIT 1"),
        _take_seat(_db.get(),
                   "UPDATE open_tables SET free_seats = free_seats - 1 WHERE table_id = ? AND "
                   "free_seats > 0"),
        _give_back_seats(_db.get(),
                         "UPDATE open_tables SET free_seats = free_seats + 1 WHERE table_id IN "
                         "(SELECT table_id FROM seat_claims WHERE account_id = ?)"),
        _withdraw_claims(_db.get(), "DELETE FROM seat_claims WHERE account_id = ?"),
        _insert_claim(_db.get(),
                      "INSERT INTO seat_claims (table_id, account_id, instance, room, at) VALUES "
                      "(?, ?, ?, ?, ?)"),
        _take_claim(_db.get(),
                    "DELETE FROM seat_claims WHERE table_id = ? AND account_id = ? RETURNING room"),
        _claimed_tables(_db.get(),
                        "SELECT table_id, room, COUNT(*) FROM seat_claims WHERE instance = ? "
                        "GROUP BY table_id, room ORDER BY table_id") {}

  // Tells whether the SQL of all the statements was accepted. A new Statement member has to be
  // added to this list too, or its failure goes unnoticed at start-up.
  bool prepared() const {
    for (const Statement* s : {&_begin,
                               &_commit,
                               &_rollback,
                               &_insert_account,
                               &_load_account,
                               &_save_account,
                               &_load_quests,
                               &_save_quest,
                               &_add_weekly,
                               &_weekly_score,
                               &_top_weekly,
                               &_count_weekly_above,
                               &_top_coins,
                               &_count_coins_above,
                               &_withdraw_codes,
                               &_forget_codes,
                               &_insert_code,
                               &_find_codes,
                               &_use_code,
                               &_code_failure,
                               &_move_balance,
                               &_insert_move,
                               &_account_totals,
                               &_ledger_totals,
                               &_ledger_mismatches,
                               &_clear_guesses,
                               &_insert_guess,
                               &_load_guesses,
                               &_insert_round,
                               &_insert_person,
                               &_old_rounds,
                               &_drop_person,
                               &_drop_round,
                               &_player_rounds,
                               &_load_round,
                               &_round_person,
                               &_beat,
                               &_drop_dead,
                               &_drop_orphan_tables,
                               &_drop_stale_claims,
                               &_least_loaded,
                               &_leave_instance,
                               &_drop_open_tables,
                               &_drop_claims_of,
                               &_insert_open_table,
                               &_sweep_open_tables,
                               &_count_table,
                               &_publish_table,
                               &_find_open_seat,
                               &_take_seat,
                               &_give_back_seats,
                               &_withdraw_claims,
                               &_insert_claim,
                               &_take_claim,
                               &_claimed_tables}) {
      if (!s->valid()) return false;
    }
    return true;
  }

  // Runs `work` between BEGIN and COMMIT and tells a deliberate rollback from a failure. If work
  // returns false with no statement failed, the result is rolled_back. If a statement failed, or
  // the commit itself did, it is failed, whatever work returned.
  TxOutcome transaction(const std::function<bool()>& work) override {
    // A nested call joins the transaction already open, as SQLite has no nested BEGIN. Nothing is
    // committed or undone here: that is left to the outermost call, and a failed statement inside
    // still sets the _error it looks at.
    if (_in_tx) return work() ? TxOutcome::committed : TxOutcome::rolled_back;
    if (!_begin.start().run()) return TxOutcome::failed;
    _in_tx = true;
    // Clears what a failed call outside a transaction, or in an earlier one, may have left set,
    // which would otherwise doom this one.
    _error = false;
    bool keep = work();
    _in_tx = false;
    // The commit is tried only when work agreed and no statement failed. A commit can fail too, so
    // control then falls through to the rollback, which keeps the connection from staying inside a
    // transaction.
    if (keep && !_error && _commit.start().run()) return TxOutcome::committed;
    _rollback.start().run();
    // If `keep` is still true here, the work wanted to commit and could not, which counts as a
    // failure and not as a choice.
    return _error || keep ? TxOutcome::failed : TxOutcome::rolled_back;
  }

  // Creates the account with a balance of 0 whatever a.coins says, and ignores a.id, as the
  // database gives the id. Opening coins have to come through move_coins() so that the ledger
  // accounts for them.
  std::optional<int64_t> insert_account(const AccountRecord& a) override {
    auto q = _insert_account.start();
    if (!check(bind_account_fields(q, a).run())) return std::nullopt;
    return sqlite3_last_insert_rowid(_db.get());
  }

  // An unknown id and a failed read both return nullopt. They differ in that the failure also sets
  // _error, so a surrounding transaction ends as failed.
  std::optional<AccountRecord> load_account(int64_t id) override {
    auto q = _load_account.start();
    if (q.bind(id).step()) return read_account(q);
    check(!q.failed());
    return std::nullopt;
  }

  // One writer at a time holds the whole file: a transaction whose read went stale by another
  // connection's write fails at its first write rather than overwriting it.
  std::optional<AccountRecord> lock_account(int64_t id) override { return load_account(id); }

  // Leaves the balance alone, so a record loaded before a move_coins() call can be saved after it
  // without undoing the move. The id is bound last, for the WHERE clause after the saved columns.
  // An id that matches no row still returns true.
  bool save_account(const AccountRecord& a) override {
    auto q = _save_account.start();
    return check(bind_account_fields(q, a).bind(a.id).run());
  }

  // Returns only quests that have a row for this period, so an empty list means either no stored
  // progress or a failed read, which sets _error.
  std::vector<QuestProgress> load_quests(int64_t account_id, const std::string& period) override {
    auto q = _load_quests.start();
    q.bind(account_id).bind(period);
    std::vector<QuestProgress> out;
    while (q.step()) out.push_back({q.text_at(0), q.int_at(1), q.int_at(2) != 0});
    check(!q.failed());
    return out;
  }

  // Overwrites the stored progress and claimed flag with the given values, unlike
  // add_weekly_score(), which adds. The caller passes the new total, not the increase.
  bool save_quest(int64_t account_id, const std::string& period,
                  const QuestProgress& quest) override {
    return check(_save_quest.start()
                     .bind(account_id)
                     .bind(period)
                     .bind(quest.quest_id)
                     .bind(quest.progress)
                     .bind(quest.claimed ? 1 : 0)
                     .run());
  }

  // The first score of a week creates the row and later ones add to it: 30 and then 20 leave 50.
  bool add_weekly_score(int64_t account_id, int64_t week, int64_t delta) override {
    return check(_add_weekly.start().bind(account_id).bind(week).bind(delta).run());
  }

  // No row for that week gives nullopt, which keeps "has not scored" apart from a stored score of
  // 0.
  std::optional<int64_t> weekly_score(int64_t account_id, int64_t week) override {
    auto q = _weekly_score.start();
    if (q.bind(account_id).bind(week).step()) return q.int_at(0);
    check(!q.failed());
    return std::nullopt;
  }

  // Highest score first, with ties going to the lower account id, so that equal scores keep a
  // stable order between calls.
  std::vector<BoardEntry> top_weekly(int64_t week, int limit) override {
    auto q = _top_weekly.start();
    q.bind(week).bind(limit);
    auto rows = read_board(q);
    check(!q.failed());
    return rows;
  }

  // Counts strictly higher scores, so tied players get the same answer: with scores 90, 70 and 70,
  // asking for 70 gives 1.
  int64_t count_weekly_above(int64_t week, int64_t score) override {
    auto q = _count_weekly_above.start();
    return count(q.bind(week).bind(score));
  }

  // Has the tie rule of top_weekly(), but ranks the balances stored in accounts, so it needs no
  // join.
  std::vector<BoardEntry> top_coins(int limit) override {
    auto q = _top_coins.start();
    q.bind(limit);
    auto rows = read_board(q);
    check(!q.failed());
    return rows;
  }

  int64_t count_coins_above(int64_t coins) override {
    auto q = _count_coins_above.start();
    return count(q.bind(coins));
  }

  // Leaves the account with one unused code at most. The earlier ones are marked used first, as
  // doing it after the insert would withdraw the new code as well. Codes that expired before
  // `forget_before`, of whatever account, are deleted along the way.
  bool put_transfer_code(const TransferCode& c, int64_t forget_before) override {
    return check(_withdraw_codes.start().bind(c.account_id).run()) &&
           check(_forget_codes.start().bind(forget_before).run()) &&
           check(_insert_code.start()
                     .bind(c.code_hash)
                     .bind(c.selector)
                     .bind(c.account_id)
                     .bind(c.expires_at)
                     .bind(c.used ? 1 : 0)
                     .bind(c.failures)
                     .run());
  }

  // Matches on the selector alone, so used and expired codes come back too, with the fields a
  // caller needs to judge them.
  std::vector<TransferCode> find_transfer_codes(const std::string& selector) override {
    auto q = _find_codes.start();
    q.bind(selector);
    std::vector<TransferCode> out;
    while (q.step()) {
      out.push_back({q.text_at(0), q.text_at(1), q.int_at(2), q.int_at(3), q.int_at(4) != 0,
                     static_cast<int>(q.int_at(5))});
    }
    check(!q.failed());
    return out;
  }

  // The update matches only an unused code, and the count of changed rows tells whether this call
  // was the one that used it. A second call changes 0 rows and returns false without setting
  // _error, since nothing failed.
  bool mark_transfer_used(const std::string& code_hash) override {
    if (!check(_use_code.start().bind(code_hash).run())) return false;
    return sqlite3_changes(_db.get()) == 1;
  }

  // Counts only against codes that are unused and expire after `now`; one that expires exactly at
  // `now` is left alone. True means the statement ran, even if no code matched.
  bool add_transfer_failure(const std::string& selector, int64_t now) override {
    return check(_code_failure.start().bind(selector).bind(now).run());
  }

  // Stores the round and one row for each person in it. A failure partway returns nullopt and
  // leaves the rows already written for the surrounding transaction to undo.
  std::optional<int64_t> insert_round(const RoundRecord& r,
                                      const std::vector<RoundPerson>& people) override {
    if (!check(_insert_round.start()
                   .bind(r.at)
                   .bind(r.room)
                   .bind(r.ref)
                   .bind(r.rules_version)
                   .bind(r.winner)
                   .bind(r.seats)
                   .bind(r.log)
                   .run()))
      return std::nullopt;
    // Must be read before the loop, because SQLite keeps only the latest insert's row id and the
    // inserts into round_people may replace it.
    const int64_t id = sqlite3_last_insert_rowid(_db.get());
    for (const RoundPerson& p : people) {
      if (!check(
              _insert_person.start().bind(id).bind(p.account_id).bind(p.seat).bind(p.coins).run()))
        return std::nullopt;
    }
    return id;
  }

  // Keeps the account's `keep` newest rounds. The query skips that many, newest first, and returns
  // the rest, since a LIMIT of -1 means no limit in SQLite. With rounds 10, 9, 8, 7 and 6 and keep
  // = 3, it drops 7 and 6.
  bool trim_rounds(int64_t account_id, int keep) override {
    std::vector<int64_t> old;
    {
      // The ids are gathered first, and the query goes out of scope before the deletions change
      // the table it reads.
      auto q = _old_rounds.start();
      q.bind(account_id).bind(keep);
      while (q.step()) old.push_back(q.int_at(0));
      if (!check(!q.failed())) return false;
    }
    // Only this account's link to the round is removed at first. The round itself goes once no one
    // is linked to it, so other players keep it in their history. The id is bound twice because
    // _drop_round has two placeholders for it.
    for (int64_t id : old) {
      if (!check(_drop_person.start().bind(id).bind(account_id).run()) ||
          !check(_drop_round.start().bind(id).bind(id).run()))
        return false;
    }
    return true;
  }

  // Lists the newest rounds first, with the account's own seat and coins. The log stays empty, as
  // the query does not fetch it; load_round() does.
  std::vector<PlayerRound> player_rounds(int64_t account_id, int limit) override {
    auto q = _player_rounds.start();
    q.bind(account_id).bind(limit);
    std::vector<PlayerRound> out;
    while (q.step()) {
      PlayerRound p;
      p.round = {q.int_at(0),
                 q.int_at(1),
                 q.text_at(2),
                 q.text_at(3),
                 static_cast<int>(q.int_at(4)),
                 static_cast<int>(q.int_at(5)),
                 q.text_at(6),
                 ""};
      p.person = {account_id, static_cast<int>(q.int_at(7)), q.int_at(8)};
      out.push_back(std::move(p));
    }
    check(!q.failed());
    return out;
  }

  std::optional<RoundRecord> load_round(int64_t id) override {
    auto q = _load_round.start();
    if (q.bind(id).step()) {
      return RoundRecord{q.int_at(0),
                         q.int_at(1),
                         q.text_at(2),
                         q.text_at(3),
                         static_cast<int>(q.int_at(4)),
                         static_cast<int>(q.int_at(5)),
                         q.text_at(6),
                         q.text_at(7)};
    }
    check(!q.failed());
    return std::nullopt;
  }

  // Gives nullopt when the account did not take part in the round, so it also answers whether it
  // did.
  std::optional<RoundPerson> round_person(int64_t round_id, int64_t account_id) override {
    auto q = _round_person.start();
    if (q.bind(round_id).bind(account_id).step())
      return RoundPerson{account_id, static_cast<int>(q.int_at(0)), q.int_at(1)};
    check(!q.failed());
    return std::nullopt;
  }

  // Changes the balance and writes the matching ledger row. audit_ledger() expects the two to
  // agree, so this must run in a transaction, where a failure of either undoes both. The balance
  // is not tested here for falling below zero by this code.
  bool move_coins(const CoinMove& m) override {
    if (!check(_move_balance.start().bind(m.delta).bind(m.account_id).run())) return false;
    // An unknown account changes 0 rows, which is no error to SQLite. It is turned into one here,
    // so that no ledger row is written for a balance that did not move.
    if (sqlite3_changes(_db.get()) != 1) return check(false);
    return check(_insert_move.start()
                     .bind(m.account_id)
                     .bind(m.delta)
                     .bind(m.kind)
                     .bind(m.ref)
                     .bind(m.at)
                     .run());
  }

  // Compares the stored balances with the ledger, both in total and per account. An account with
  // 500 coins whose entries sum to 450 is listed as a mismatch, and one without entries is
  // expected to hold 0. The three reads see the same moment only inside a transaction.
  std::optional<LedgerAudit> audit_ledger() override {
    LedgerAudit audit;
    {
      auto q = _account_totals.start();
      if (!q.step()) return std::nullopt;
      audit.accounts = q.int_at(0);
      audit.balances = q.int_at(1);
    }
    {
      auto q = _ledger_totals.start();
      while (q.step()) {
        audit.by_kind.push_back({q.text_at(0), q.int_at(1), q.int_at(2)});
        // The overall count and sum are built up from the per-kind rows, so they need no query of
        // their own.
        audit.entries += q.int_at(1);
        audit.ledger += q.int_at(2);
      }
      if (q.failed()) return std::nullopt;
    }
    // The query returns 1000 accounts at most, so a list of that length may be incomplete.
    auto q = _ledger_mismatches.start();
    while (q.step()) audit.mismatches.push_back({q.int_at(0), q.int_at(1), q.int_at(2)});
    if (q.failed()) return std::nullopt;
    return audit;
  }

  // Replaces the whole table, so counters absent from the list are forgotten and an empty list
  // clears it. It needs a transaction, or a failed insert would leave only part of the list
  // stored.
  bool save_guess_counters(const std::vector<GuessCounter>& counters) override {
    if (!check(_clear_guesses.start().run())) return false;
    for (const GuessCounter& c : counters) {
      if (!check(_insert_guess.start().bind(c.key).bind(c.failures).bind(c.last_at).run())) {
        return false;
      }
    }
    return true;
  }

  std::vector<GuessCounter> load_guess_counters() override {
    auto q = _load_guesses.start();
    std::vector<GuessCounter> out;
    while (q.step()) out.push_back({q.text_at(0), static_cast<int>(q.int_at(1)), q.int_at(2)});
    check(!q.failed());
    return out;
  }

  // Registers the instance on its first beat and refreshes it afterwards. The given table count
  // overwrites the stored one, including what add_open_table() has added since the last beat.
  bool beat_instance(const std::string& name, int64_t at, int64_t tables) override {
    return check(_beat.start().bind(name).bind(at).bind(tables).run());
  }

  // The order matters: dead instances go first, because the next two deletions find their rows by
  // an instance name that is no longer listed. Claims older than `claims_after` go as well, even
  // if their instance is alive. A heartbeat exactly at `live_after` still counts as live.
  bool forget_dead_instances(int64_t live_after, int64_t claims_after) override {
    return check(_drop_dead.start().bind(live_after).run()) &&
           check(_drop_orphan_tables.start().run()) &&
           check(_drop_stale_claims.start().bind(claims_after).run());
  }

  // Picks the live instance with the fewest tables, and the first by name among equals. Nullopt
  // without an error means that none is live.
  std::optional<InstanceLoad> least_loaded_instance(int64_t live_after) override {
    auto q = _least_loaded.start();
    if (q.bind(live_after).step()) return InstanceLoad{q.text_at(0), q.int_at(1), q.int_at(2)};
    check(!q.failed());
    return std::nullopt;
  }

  // Removes the instance with its open tables and seat claims at once, without waiting for
  // forget_dead_instances() to find its heartbeat too old.
  bool leave_instances(const std::string& name) override {
    return check(_leave_instance.start().bind(name).run()) &&
           check(_drop_open_tables.start().bind(name).run()) &&
           check(_drop_claims_of.start().bind(name).run());
  }

  // Makes the instance's listed tables match `tables`. Each one is written with the new stamp,
  // then the instance's rows with an older stamp are removed: with a stamp of 200, a table last
  // published at 100 and missing from the list disappears. The stamp must therefore grow between
  // calls. An empty list removes all the older rows.
  bool replace_open_tables(const std::string& instance, const std::vector<OpenTable>& tables,
                           int64_t published_at) override {
    for (OpenTable t : tables) {
      t.published_at = published_at;
      if (!insert_open_table(t)) return false;
    }
    return check(_sweep_open_tables.start().bind(instance).bind(published_at).run());
  }

  // Takes t.free_seats as the seats free at the table itself and subtracts the claims still
  // waiting for it: 4 free seats with 1 claim are published as 3. Without that, publishing would
  // offer a claimed seat again. The "WHERE true" in the SQL lets SQLite parse ON CONFLICT after a
  // SELECT.
  bool publish_open_table(const OpenTable& t) override {
    return check(_publish_table.start()
                     .bind(t.table_id)
                     .bind(t.instance)
                     .bind(t.room)
                     .bind(t.free_seats)
                     .bind(t.published_at)
                     .run());
  }

  // Also raises the instance's table count right away, so least_loaded_instance() sees the new
  // table before the next heartbeat.
  bool add_open_table(const OpenTable& table) override {
    return insert_open_table(table) && check(_count_table.start().bind(table.instance).run());
  }

  // Finds a table in the room on a live instance other than `except` and takes one seat from it.
  // The fullest table that still has room wins, so tables with few seats left fill up first.
  std::optional<OpenTable> take_open_seat(const std::string& room, const std::string& except,
                                          int64_t live_after) override {
    std::optional<OpenTable> found;
    {
      auto q = _find_open_seat.start();
      if (q.bind(room).bind(except).bind(live_after).step()) {
        found = OpenTable{q.text_at(0), q.text_at(1), q.text_at(2), q.int_at(3)};
      }
      // Ends here both on a failed search, which sets _error, and on finding no table, which does
      // not.
      if (!check(!q.failed()) || !found) return std::nullopt;
    }
    // The update checks again that a seat is left, so the count cannot drop below zero, and no
    // changed row means that no seat was taken.
    if (!check(_take_seat.start().bind(found->table_id).run()) || sqlite3_changes(_db.get()) != 1) {
      return std::nullopt;
    }
    // free_seats still holds the count from before the seat was taken: a result of 2 means the row
    // now says 1.
    return found;
  }

  // Gives an account one claim at a time. The seats of its earlier claims are returned first,
  // because that update looks them up in the very rows the next statement deletes. It does not
  // take the new seat from the open table's count; take_open_seat() does that.
  bool put_seat_claim(const SeatClaim& c) override {
    return check(_give_back_seats.start().bind(c.account_id).run()) &&
           check(_withdraw_claims.start().bind(c.account_id).run()) &&
           check(_insert_claim.start()
                     .bind(c.table_id)
                     .bind(c.account_id)
                     .bind(c.instance)
                     .bind(c.room)
                     .bind(c.at)
                     .run());
  }

  // Deletes the claim and returns its room in one statement, so a claim can be redeemed only once.
  // Nullopt without an error means there was no such claim.
  std::optional<std::string> take_seat_claim(const std::string& table_id,
                                             int64_t account_id) override {
    auto q = _take_claim.start();
    if (q.bind(table_id).bind(account_id).step()) {
      std::string room = q.text_at(0);
      // The deletion completes when the statement runs to its end.
      if (q.step() || !check(!q.failed())) return std::nullopt;
      return room;
    }
    check(!q.failed());
    return std::nullopt;
  }

  // Counts the waiting claims on the instance's tables, one row for each table and room.
  std::vector<ClaimedTable> claimed_tables(const std::string& instance) override {
    auto q = _claimed_tables.start();
    q.bind(instance);
    std::vector<ClaimedTable> out;
    while (q.step()) out.push_back({q.text_at(0), q.text_at(1), q.int_at(2)});
    check(!q.failed());
    return out;
  }

 private:
  // Remembers a failed statement so the surrounding transaction rolls back.
  bool check(bool ok) {
    if (!ok) _error = true;
    return ok;
  }

  // Writes free_seats as given, without subtracting claims as publish_open_table() does. For a
  // table already listed, only the seats and the stamp change; its instance and room stay as they
  // were.
  bool insert_open_table(const OpenTable& t) {
    return check(_insert_open_table.start()
                     .bind(t.table_id)
                     .bind(t.instance)
                     .bind(t.room)
                     .bind(t.free_seats)
                     .bind(t.published_at)
                     .run());
  }

  // Runs an already bound COUNT query. A failure returns 0, which looks like a real count, so only
  // _error tells them apart.
  int64_t count(Query& q) {
    int64_t n = q.step() ? q.int_at(0) : 0;
    check(!q.failed());
    return n;
  }

  // Must stay the first member: the statements are prepared from it, and because members are
  // destroyed in reverse order, they go before the connection closes.
  DbHandle _db;
  Statement _begin, _commit, _rollback;
  Statement _insert_account, _load_account, _save_account;
  Statement _load_quests, _save_quest;
  Statement _add_weekly, _weekly_score, _top_weekly, _count_weekly_above;
  Statement _top_coins, _count_coins_above;
  Statement _withdraw_codes, _forget_codes, _insert_code, _find_codes, _use_code, _code_failure;
  Statement _move_balance, _insert_move, _account_totals, _ledger_totals, _ledger_mismatches;
  Statement _clear_guesses, _insert_guess, _load_guesses;
  Statement _insert_round, _insert_person, _old_rounds, _drop_person, _drop_round;
  Statement _player_rounds, _load_round, _round_person;
  Statement _beat, _drop_dead, _drop_orphan_tables, _drop_stale_claims, _least_loaded;
  Statement _leave_instance, _drop_open_tables, _drop_claims_of, _insert_open_table;
  Statement _sweep_open_tables, _count_table, _publish_table;
  Statement _find_open_seat, _take_seat, _give_back_seats, _withdraw_claims, _insert_claim;
  Statement _take_claim, _claimed_tables;
  // True while the outermost transaction() runs its work, which is how a nested call knows to join
  // it.
  bool _in_tx = false;
  // Set by check() and cleared only when a new transaction begins, so one failure decides the
  // outcome even if later statements succeed.
  bool _error = false;
};

// Opens or creates the file and returns a storage ready for use, or null with `error` filled in.
std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Taken over before the result is checked, because SQLite usually hands back a handle even when
  // opening fails, and it must still be closed. The handle is null only if there was no memory for
  // it.
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : "out of memory";
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), 5000);
  if (!exec(db.get(), "PRAGMA journal_mode = WAL", error) ||
      !exec(db.get(), "PRAGMA synchronous = FULL", error) ||
      !exec(db.get(), "PRAGMA foreign_keys = ON", error) || !migrate(db.get(), error)) {
    return nullptr;
  }
  auto storage = std::make_unique<SqliteStorage>(std::move(db));
  if (!storage->prepared()) {
    error = "cannot prepare the server's statements";
    return nullptr;
  }
  return storage;
}

// The version an up-to-date file carries, equal to the number of steps: 4 steps give version 4.
int sqlite_schema_version() {
  return static_cast<int>(schema_migrations().size());
}

}  // namespace drovik::server
