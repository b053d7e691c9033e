#include "server/db/sqlite_storage.hpp"

#include <sqlite3.h>

#include "server/db/migrations.hpp"
#include "server/db/statement.hpp"

namespace drovik::server {

namespace {

constexpr const char* ACCOUNT_COLUMNS =
    "id, token_hash, name, avatar, coins, level, xp, rounds, wins, best_win, login_last_day, "
    "login_pos, login_streak, login_total, refill_day, refills_used, created_at";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

int user_version(sqlite3* db) {
  Statement pragma(db, "PRAGMA user_version");
  auto q = pragma.start();
  return q.step() ? static_cast<int>(q.int_at(0)) : -1;
}

bool migrate(sqlite3* db, std::string& error) {
  auto steps = schema_migrations();
  int version = user_version(db);
  if (version < 0) {
    error = "cannot read the schema version";
    return false;
  }
  if (version > static_cast<int>(steps.size())) {
    error = "the database was written by a newer server (schema " + std::to_string(version) + ")";
    return false;
  }
  for (int v = version; v < static_cast<int>(steps.size()); ++v) {
    std::string sql = "BEGIN IMMEDIATE;" + std::string(steps[static_cast<size_t>(v)]) +
                      "PRAGMA user_version = " + std::to_string(v + 1) + "; COMMIT;";
    if (!exec(db, sql.c_str(), error)) {
      std::string ignored;
      exec(db, "ROLLBACK", ignored);
      return false;
    }
  }
  return true;
}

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

// Binds every column after the id, in ACCOUNT_COLUMNS order.
Query& bind_account_fields(Query& q, const AccountRecord& a) {
  return q.bind(a.token_hash)
      .bind(a.name)
      .bind(a.avatar)
      .bind(a.coins)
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

std::vector<BoardEntry> read_board(Query& q) {
  std::vector<BoardEntry> rows;
  while (q.step()) {
    rows.push_back({q.int_at(0), q.text_at(1), static_cast<int>(q.int_at(2)),
                    static_cast<int>(q.int_at(3)), q.int_at(4)});
  }
  return rows;
}

}  // namespace

class SqliteStorage final : public Storage {
 public:
  explicit SqliteStorage(DbHandle db)
      : _db(std::move(db)),
        _begin(_db.get(), "BEGIN"),
        _commit(_db.get(), "COMMIT"),
        _rollback(_db.get(), "ROLLBACK"),
        _insert_account(_db.get(),
                        std::string("INSERT INTO accounts (") + ACCOUNT_COLUMNS +
                            ") VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        _load_account(_db.get(),
                      std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts WHERE id = ?"),
        _save_account(_db.get(),
                      "UPDATE accounts SET token_hash = ?, name = ?, avatar = ?, coins = ?, "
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
        _insert_code(_db.get(),
                     "INSERT INTO transfer_codes (code, account_id, expires_at, used) VALUES "
                     "(?, ?, ?, ?)"),
        _find_code(_db.get(),
                   "SELECT code, account_id, expires_at, used FROM transfer_codes WHERE code = ?"),
        _use_code(_db.get(), "UPDATE transfer_codes SET used = 1 WHERE code = ? AND used = 0") {}

  bool prepared() const {
    for (const Statement* s :
         {&_begin, &_commit, &_rollback, &_insert_account, &_load_account, &_save_account,
          &_load_quests, &_save_quest, &_add_weekly, &_weekly_score, &_top_weekly,
          &_count_weekly_above, &_top_coins, &_count_coins_above, &_withdraw_codes, &_insert_code,
          &_find_code, &_use_code}) {
      if (!s->valid()) return false;
    }
    return true;
  }

  TxOutcome transaction(const std::function<bool()>& work) override {
    if (_in_tx) return work() ? TxOutcome::committed : TxOutcome::rolled_back;
    if (!_begin.start().run()) return TxOutcome::failed;
    _in_tx = true;
    _error = false;
    bool keep = work();
    _in_tx = false;
    if (keep && !_error && _commit.start().run()) return TxOutcome::committed;
    _rollback.start().run();
    return _error || keep ? TxOutcome::failed : TxOutcome::rolled_back;
  }

  std::optional<int64_t> insert_account(const AccountRecord& a) override {
    auto q = _insert_account.start();
    if (!check(bind_account_fields(q, a).run())) return std::nullopt;
    return sqlite3_last_insert_rowid(_db.get());
  }

  std::optional<AccountRecord> load_account(int64_t id) override {
    auto q = _load_account.start();
    if (q.bind(id).step()) return read_account(q);
    check(!q.failed());
    return std::nullopt;
  }

  bool save_account(const AccountRecord& a) override {
    auto q = _save_account.start();
    return check(bind_account_fields(q, a).bind(a.id).run());
  }

  std::vector<QuestProgress> load_quests(int64_t account_id, const std::string& period) override {
    auto q = _load_quests.start();
    q.bind(account_id).bind(period);
    std::vector<QuestProgress> out;
    while (q.step()) out.push_back({q.text_at(0), q.int_at(1), q.int_at(2) != 0});
    check(!q.failed());
    return out;
  }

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

  bool add_weekly_score(int64_t account_id, int64_t week, int64_t delta) override {
    return check(_add_weekly.start().bind(account_id).bind(week).bind(delta).run());
  }

  std::optional<int64_t> weekly_score(int64_t account_id, int64_t week) override {
    auto q = _weekly_score.start();
    if (q.bind(account_id).bind(week).step()) return q.int_at(0);
    check(!q.failed());
    return std::nullopt;
  }

  std::vector<BoardEntry> top_weekly(int64_t week, int limit) override {
    auto q = _top_weekly.start();
    q.bind(week).bind(limit);
    auto rows = read_board(q);
    check(!q.failed());
    return rows;
  }

  int64_t count_weekly_above(int64_t week, int64_t score) override {
    auto q = _count_weekly_above.start();
    return count(q.bind(week).bind(score));
  }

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

  bool put_transfer_code(const TransferCode& c) override {
    return check(_withdraw_codes.start().bind(c.account_id).run()) &&
           check(_insert_code.start()
                     .bind(c.code)
                     .bind(c.account_id)
                     .bind(c.expires_at)
                     .bind(c.used ? 1 : 0)
                     .run());
  }

  std::optional<TransferCode> find_transfer_code(const std::string& code) override {
    auto q = _find_code.start();
    if (q.bind(code).step()) return TransferCode{q.text_at(0), q.int_at(1), q.int_at(2), q.int_at(3) != 0};
    check(!q.failed());
    return std::nullopt;
  }

  bool mark_transfer_used(const std::string& code) override {
    if (!check(_use_code.start().bind(code).run())) return false;
    return sqlite3_changes(_db.get()) == 1;
  }

 private:
  // Remembers a failed statement so the surrounding transaction rolls back.
  bool check(bool ok) {
    if (!ok) _error = true;
    return ok;
  }

  int64_t count(Query& q) {
    int64_t n = q.step() ? q.int_at(0) : 0;
    check(!q.failed());
    return n;
  }

  DbHandle _db;
  Statement _begin, _commit, _rollback;
  Statement _insert_account, _load_account, _save_account;
  Statement _load_quests, _save_quest;
  Statement _add_weekly, _weekly_score, _top_weekly, _count_weekly_above;
  Statement _top_coins, _count_coins_above;
  Statement _withdraw_codes, _insert_code, _find_code, _use_code;
  bool _in_tx = false;
  bool _error = false;
};

std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

int sqlite_schema_version() {
  return static_cast<int>(schema_migrations().size());
}

}  // namespace drovik::server
