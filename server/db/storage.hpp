#pragma once
// The persistence seam of the server: plain records and the operations the lobby and the tables
// need. SQLite serves it today; a networked database can take its place behind the same class.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drovik::server {

struct AccountRecord {
  int64_t id = 0;
  std::string token_hash;  // hex SHA-256 of the token; the token itself is never stored
  std::string name;
  int avatar = 0;
  int64_t coins = 0;
  int level = 1;
  int64_t xp = 0;
  int64_t rounds = 0;
  int64_t wins = 0;
  int64_t best_win = 0;
  int64_t login_last_day = -1;  // UTC day number of the last login claim, -1 before the first
  int login_pos = 0;            // cycle position of that claim
  int login_streak = 0;
  int login_total = 0;
  int64_t refill_day = -1;  // UTC day number the refill count belongs to
  int refills_used = 0;
  int64_t created_at = 0;  // seconds since the epoch
};

struct QuestProgress {
  std::string quest_id;
  int64_t progress = 0;
  bool claimed = false;
};

struct TransferCode {
  std::string code;
  int64_t account_id = 0;
  int64_t expires_at = 0;  // seconds since the epoch
  bool used = false;
};

struct BoardEntry {
  int64_t account_id = 0;
  std::string name;
  int avatar = 0;
  int level = 1;
  int64_t score = 0;
};

enum class TxOutcome { committed, rolled_back, failed };

class Storage {
 public:
  virtual ~Storage() = default;

  // Runs `work` as one transaction. It commits when `work` returns true and no statement failed
  // on the way; otherwise everything is rolled back. `failed` means the database itself failed.
  virtual TxOutcome transaction(const std::function<bool()>& work) = 0;

  virtual std::optional<int64_t> insert_account(const AccountRecord& account) = 0;
  virtual std::optional<AccountRecord> load_account(int64_t id) = 0;
  virtual bool save_account(const AccountRecord& account) = 0;

  // `period` names the quest window, e.g. "d20451" for a day or "w2921" for a week.
  virtual std::vector<QuestProgress> load_quests(int64_t account_id, const std::string& period) = 0;
  virtual bool save_quest(int64_t account_id, const std::string& period,
                          const QuestProgress& quest) = 0;

  virtual bool add_weekly_score(int64_t account_id, int64_t week, int64_t delta) = 0;
  virtual std::optional<int64_t> weekly_score(int64_t account_id, int64_t week) = 0;
  virtual std::vector<BoardEntry> top_weekly(int64_t week, int limit) = 0;
  virtual int64_t count_weekly_above(int64_t week, int64_t score) = 0;
  virtual std::vector<BoardEntry> top_coins(int limit) = 0;
  virtual int64_t count_coins_above(int64_t coins) = 0;

  // Stores a new code and withdraws the account's earlier unused ones.
  virtual bool put_transfer_code(const TransferCode& code) = 0;
  virtual std::optional<TransferCode> find_transfer_code(const std::string& code) = 0;
  virtual bool mark_transfer_used(const std::string& code) = 0;
};

}  // namespace drovik::server
