#include "server/db/migrations.hpp"

#include <array>

namespace drovik::server {

namespace {

constexpr std::array<std::string_view, 4> MIGRATIONS = {
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  token_hash TEXT NOT NULL,
  name TEXT NOT NULL,
  avatar INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  level INTEGER NOT NULL,
  xp INTEGER NOT NULL,
  rounds INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  best_win INTEGER NOT NULL,
  login_last_day INTEGER NOT NULL,
  login_pos INTEGER NOT NULL,
  login_streak INTEGER NOT NULL,
  login_total INTEGER NOT NULL,
  refill_day INTEGER NOT NULL,
  refills_used INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX accounts_by_coins ON accounts(coins DESC);
CREATE TABLE quests (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  period TEXT NOT NULL,
  quest_id TEXT NOT NULL,
  progress INTEGER NOT NULL,
  claimed INTEGER NOT NULL,
  PRIMARY KEY (account_id, period, quest_id)
);
CREATE TABLE weekly_scores (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  week INTEGER NOT NULL,
  score INTEGER NOT NULL,
  PRIMARY KEY (account_id, week)
);
CREATE INDEX weekly_by_score ON weekly_scores(week, score DESC);
CREATE TABLE transfer_codes (
  code TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL
);
CREATE INDEX transfer_by_account ON transfer_codes(account_id);
)sql",
    // The coin ledger, opened with each account's balance; guess counters kept across restarts;
    // transfer codes stored hashed. Codes issued before were stored as issued and are dropped
    // (they lived 24 hours): their owners ask for a new one.
    R"sql(
CREATE TABLE ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  delta INTEGER NOT NULL,
  kind TEXT NOT NULL,
  ref TEXT NOT NULL,
  at INTEGER NOT NULL
);
CREATE INDEX ledger_by_account ON ledger(account_id);
INSERT INTO ledger (account_id, delta, kind, ref, at)
  SELECT id, coins, 'opening', '', CAST(strftime('%s', 'now') AS INTEGER) FROM accounts;
CREATE TABLE guess_counters (
  key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  last_at INTEGER NOT NULL
);
DROP TABLE transfer_codes;
CREATE TABLE transfer_codes (
  code_hash TEXT PRIMARY KEY,
  selector TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL,
  failures INTEGER NOT NULL
);
CREATE INDEX transfer_by_selector ON transfer_codes(selector);
CREATE INDEX transfer_by_account ON transfer_codes(account_id);
)sql",
    // The history of ended rounds: each round once, and who sat in or watched it.
    R"sql(
CREATE TABLE rounds (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,
  room TEXT NOT NULL,
  ref TEXT NOT NULL,
  rules INTEGER NOT NULL,
  winner INTEGER NOT NULL,
  seats TEXT NOT NULL,
  log TEXT NOT NULL
);
CREATE TABLE round_people (
  round_id INTEGER NOT NULL REFERENCES rounds(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  seat INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  PRIMARY KEY (round_id, account_id)
);
CREATE INDEX round_people_by_account ON round_people(account_id, round_id DESC);
)sql",
    // Several servers over one database: each registers with a heartbeat (milliseconds since
    // the epoch), publishes its tables with free seats, and seats a player matched elsewhere by
    // the claim left for it.
    R"sql(
CREATE TABLE instances (
  name TEXT PRIMARY KEY,
  heartbeat_at INTEGER NOT NULL,
  tables INTEGER NOT NULL
);
CREATE TABLE open_tables (
  table_id TEXT PRIMARY KEY,
  instance TEXT NOT NULL,
  room TEXT NOT NULL,
  free_seats INTEGER NOT NULL,
  published_at INTEGER NOT NULL
);
CREATE INDEX open_tables_by_room ON open_tables(room, free_seats);
CREATE TABLE seat_claims (
  table_id TEXT NOT NULL,
  account_id INTEGER NOT NULL,
  instance TEXT NOT NULL,
  room TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (table_id, account_id)
);
CREATE INDEX seat_claims_by_account ON seat_claims(account_id);
CREATE INDEX seat_claims_by_instance ON seat_claims(instance);
)sql",
};

}  // namespace

std::span<const std::string_view> schema_migrations() {
  return MIGRATIONS;
}

}  // namespace drovik::server
