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

// A device-transfer code. Its first characters (the selector) find it; the whole code is stored
// only as its SHA-256, like a token. Wrong tries that name a live code's selector count against
// that code.
struct TransferCode {
  std::string selector;
  std::string code_hash;  // hex SHA-256 of the whole code
  int64_t account_id = 0;
  int64_t expires_at = 0;  // seconds since the epoch
  bool used = false;
  int failures = 0;
};

// One movement of an account's coins. `kind` says why: "opening" (the balance an account had
// when the ledger began), "start", "login", "quest", "refill", "level", "round"; `ref` names
// what moved them (the round as "table#round", the quest id).
struct CoinMove {
  int64_t account_id = 0;
  int64_t delta = 0;
  std::string kind;
  std::string ref;
  int64_t at = 0;  // seconds since the epoch
};

struct LedgerAudit {
  struct Mismatch {
    int64_t account_id = 0;
    int64_t balance = 0;
    int64_t ledger = 0;
  };
  struct KindTotal {
    std::string kind;
    int64_t entries = 0;
    int64_t coins = 0;
  };
  int64_t accounts = 0;
  int64_t balances = 0;  // the sum of every balance
  int64_t entries = 0;
  int64_t ledger = 0;  // the sum of every movement
  std::vector<KindTotal> by_kind;
  std::vector<Mismatch> mismatches;  // accounts whose balance is not the sum of their ledger
};

// A failed-guess counter as the lobby keeps it between runs.
struct GuessCounter {
  std::string key;
  int failures = 0;
  int64_t last_at = 0;  // seconds since the epoch
};

struct BoardEntry {
  int64_t account_id = 0;
  std::string name;
  int avatar = 0;
  int level = 1;
  int64_t score = 0;
};

// One ended round as the history keeps it.
struct RoundRecord {
  int64_t id = 0;
  int64_t at = 0;  // seconds since the epoch
  std::string room;
  std::string ref;  // "table#round"
  int rules_version = 0;
  int winner = -1;    // the winning seat, -1 for none
  std::string seats;  // JSON: per seat its name and whether a bot held it
  std::string log;    // JSON: the whole round (deal, seeds, every move, result)
};

// Someone who sat in a round (`seat` >= 0) or watched it (-1), and what it moved for them.
struct RoundPerson {
  int64_t account_id = 0;
  int seat = -1;
  int64_t coins = 0;
};

// A round in one player's history: the record without its log, and the player's part in it.
struct PlayerRound {
  RoundRecord round;
  RoundPerson person;
};

// Several servers over one database. Times are milliseconds since the epoch, by the clock of the
// server that writes them.
struct InstanceLoad {
  std::string name;
  int64_t heartbeat_at = 0;
  int64_t tables = 0;
};

// A table of a room that has a seat for one more player, published by the server that holds it.
struct OpenTable {
  std::string table_id;
  std::string instance;
  std::string room;
  int64_t free_seats = 0;
  int64_t published_at = 0;
};

// A seat given by one server at a table of another, waiting for its player to connect there.
struct SeatClaim {
  std::string table_id;
  int64_t account_id = 0;
  std::string instance;  // the server that holds the table
  std::string room;
  int64_t at = 0;
};

// The seat claims waiting at one table.
struct ClaimedTable {
  std::string table_id;
  std::string room;
  int64_t claims = 0;
};

enum class TxOutcome { committed, rolled_back, failed };

class Storage {
 public:
  virtual ~Storage() = default;

  // Runs `work` as one transaction. It commits when `work` returns true and no statement failed
  // on the way; otherwise everything is rolled back. `failed` means the database itself failed.
  virtual TxOutcome transaction(const std::function<bool()>& work) = 0;

  // A new account with no coins (its first coins are a movement like any other).
  virtual std::optional<int64_t> insert_account(const AccountRecord& account) = 0;
  virtual std::optional<AccountRecord> load_account(int64_t id) = 0;
  // Loads the account to change it: until the running transaction ends, another server's
  // transaction that locks the same account waits, and then reads what this one wrote.
  virtual std::optional<AccountRecord> lock_account(int64_t id) = 0;
  // Saves everything but the balance, which only move_coins changes.
  virtual bool save_account(const AccountRecord& account) = 0;

  // Changes the balance by `move.delta` and records the movement, together.
  virtual bool move_coins(const CoinMove& move) = 0;
  virtual std::optional<LedgerAudit> audit_ledger() = 0;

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

  // Stores a new code, withdraws the account's earlier unused ones and forgets codes that
  // expired before `forget_before`.
  virtual bool put_transfer_code(const TransferCode& code, int64_t forget_before) = 0;
  virtual std::vector<TransferCode> find_transfer_codes(const std::string& selector) = 0;
  virtual bool mark_transfer_used(const std::string& code_hash) = 0;
  // One more wrong try at the live codes (unused, unexpired at `now`) with this selector.
  virtual bool add_transfer_failure(const std::string& selector, int64_t now) = 0;

  // A new ended round and the people who sat in or watched it.
  virtual std::optional<int64_t> insert_round(const RoundRecord& round,
                                              const std::vector<RoundPerson>& people) = 0;
  // Forgets the account's rounds beyond its newest `keep`, and each of them that nobody else
  // keeps either.
  virtual bool trim_rounds(int64_t account_id, int keep) = 0;
  // The account's newest rounds first, at most `limit`, without their logs.
  virtual std::vector<PlayerRound> player_rounds(int64_t account_id, int limit) = 0;
  virtual std::optional<RoundRecord> load_round(int64_t id) = 0;
  // The account's part in the round, when it has the round in its history.
  virtual std::optional<RoundPerson> round_person(int64_t round_id, int64_t account_id) = 0;

  // Replaces the stored guess counters with these.
  virtual bool save_guess_counters(const std::vector<GuessCounter>& counters) = 0;
  virtual std::vector<GuessCounter> load_guess_counters() = 0;

  // The instance is alive at `at` with this many tables (inserted or updated).
  virtual bool beat_instance(const std::string& name, int64_t at, int64_t tables) = 0;
  // Deletes the instances whose heartbeat is older than `live_after`, the open tables and seat
  // claims of instances no longer registered, and claims made before `claims_after`.
  virtual bool forget_dead_instances(int64_t live_after, int64_t claims_after) = 0;
  // The live instance with the fewest tables (the first name on a tie).
  virtual std::optional<InstanceLoad> least_loaded_instance(int64_t live_after) = 0;
  // Deletes every row of the instance: its registration, open tables and the claims on them.
  virtual bool leave_instances(const std::string& name) = 0;

  // Publishes these open tables of the instance and forgets its rows published before
  // `published_at` (the tables that filled up or closed since). A row is changed in place, not
  // deleted and written again, so that another server taking a seat there meanwhile finds it.
  virtual bool replace_open_tables(const std::string& instance,
                                   const std::vector<OpenTable>& tables, int64_t published_at) = 0;
  // Publishes one of the instance's tables as it is now: its free seats less the claims
  // waiting there.
  virtual bool publish_open_table(const OpenTable& table) = 0;
  // Publishes a table another server opens for `table.instance`, which gains one table.
  virtual bool add_open_table(const OpenTable& table) = 0;
  // Takes one free seat of an open table of the room held by a live instance other than
  // `except`, the fullest first; answers the table as it was before, or nothing.
  virtual std::optional<OpenTable> take_open_seat(const std::string& room,
                                                  const std::string& except,
                                                  int64_t live_after) = 0;

  // Stores the claim; the account's earlier claims are withdrawn and their seats given back.
  virtual bool put_seat_claim(const SeatClaim& claim) = 0;
  // Deletes the account's claim on the table and answers its room: a claim is read once.
  virtual std::optional<std::string> take_seat_claim(const std::string& table_id,
                                                     int64_t account_id) = 0;
  // The tables of the instance with claims waiting.
  virtual std::vector<ClaimedTable> claimed_tables(const std::string& instance) = 0;
};

}  // namespace drovik::server
