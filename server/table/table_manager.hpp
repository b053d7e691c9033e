#pragma once
// All tables of the server: matchmaking into rooms, private tables opened and joined by invite
// code, the "hello" check of a new connection, the routing of messages to a table, and the
// tables' timers. Empty tables are dropped, and their codes with them. A finished round is
// settled and kept by storage jobs; its table shows the result when the settlement is back.

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/db/storage_jobs.hpp"
#include "server/lobby/lobby.hpp"
#include "server/lobby/lobby_guard.hpp"
#include "server/rules/deck.hpp"
#include "server/table/instance_registry.hpp"
#include "server/table/invite_codes.hpp"
#include "server/table/minute_count.hpp"
#include "server/table/table.hpp"
#include "server/table/timing.hpp"
#include "server/table/wake_schedule.hpp"

namespace drovik::server {

class TableManager {
 public:
  TableManager(StorageJobs& storage, LobbyGuard& guard, Clock& clock,
               std::shared_ptr<const rules::Deck> deck, const TableTiming& timing, uint64_t seed,
               DealSeeds deal_seeds, std::function<int64_t()> now_ms);
  ~TableManager();

  // POST /api/match for the account as stored (none: it was not found): seats the player in
  // the room and answers the table's id. With "private": true it opens a table of the room for
  // friends and answers its "code" too; with a "code" it seats the player at the private table
  // of that code. A wrong code is a failed guess from `address`: `delay_ms` is set to how long
  // to hold the reply back.
  Reply match(const std::optional<AccountRecord>& account, const boost::json::object& body,
              const std::string& address, int64_t& delay_ms);

  // The "id:token" a connection's first message names, to be checked against the storage
  // before `hello` is called; none when the message is no "hello".
  static std::optional<std::string> hello_credentials(const boost::json::object& message);
  // The first message of a connection, with the check of its credentials. On success the client
  // is attached and true returned; otherwise it was sent a fatal error and closed.
  bool hello(const std::string& table_id, const boost::json::object& message, TableClient* client,
             const AuthCheck& auth);
  void message(const std::string& table_id, TableClient* client,
               const boost::json::object& message);
  void disconnected(const std::string& table_id, TableClient* client);

  // Strong bots at every table, present and future, search through `runner` (which must
  // outlive the tables); without one they search on the calling thread.
  void use_bot_runner(BotRunner* runner);
  // Tables opened from now on have ids "INSTANCE.ROOM-N" (an empty name: "ROOM-N"). Room ids
  // hold no '.', so the first one ends the instance's name.
  void name_tables_after(std::string instance) { _instance = std::move(instance); }
  // With several servers over one database: matchmaking looks at the open tables of the other
  // live instances too, a player matched elsewhere is seated here by the claim left for them,
  // and beat() publishes this server's tables. `registry` must outlive the manager.
  void share_tables_through(InstanceRegistry* registry) { _registry = registry; }
  // The heartbeat: publishes this server's load and its tables with a free seat. False when
  // there is no registry, while draining, or when the storage failed.
  bool beat();
  // Practice tables made from now on seat the strong bot instead of the easy one.
  void strong_bots_at_practice(bool on) { _strong_practice = on; }

  void tick();
  // Monotonic milliseconds of the next due timer, or -1.
  int64_t next_wake() const;
  int64_t now() const { return _now(); }
  // The deck every table deals from (stored rounds are shown again with it).
  std::shared_ptr<const rules::Deck> deck() const { return _deck; }

  int online(const std::string& room_id) const;
  size_t table_count() const { return _tables.size(); }
  // Drops every table: rounds in progress are abandoned and no coins move.
  void close_all();

  // Before a stop: no table opens or deals again. Tables not in a round go now, the others as
  // their round ends.
  void drain();
  bool draining() const { return _draining; }
  bool rounds_in_play() const;

  // For the operator's figures.
  int players() const;
  uint64_t rounds_ended() const { return _rounds_ended; }
  int64_t rounds_in_last_minute() const { return _round_ends.in_last_minute(_now()); }
  // Rounds that could not be settled or kept, and hellos the storage could not check.
  uint64_t storage_errors() const { return _storage_errors; }

 private:
  class Searches;

  Table* find(const std::string& table_id);
  // A new table of the room; its id is made here unless `id` names it.
  Table& open_table(const Room& room, int64_t now, std::string id = "");
  // A seat for the player at another live instance's table, when one should take them.
  std::optional<std::string> seat_elsewhere(const Room& room, int64_t account_id);
  // The player has a seat claim at `table_id`, made by another instance: seats them (opening
  // the table when it is new). Null, with the client sent a fatal error, when that failed.
  Table* seat_claimed(const std::string& table_id, int64_t account_id, TableClient* client);
  Published published(const std::vector<ClaimedTable>& claimed) const;
  Reply open_private(const Room& room, const Player& player, int64_t now);
  Reply join_by_code(const AccountRecord& account, const boost::json::object& body,
                     const std::string& address, int64_t& delay_ms);
  // The player leaves every table but `keep`.
  void leave_all_but(int64_t account_id, const Table* keep, int64_t now);
  // A table that goes takes its invite code with it.
  void forget_code(const Table& table);
  void drop_finished();
  // The table is to be dropped: finished, or out of a round while the server drains.
  bool goes(const Table& table) const;
  // After anything that may have moved the table's timers or ended it: files it again, or
  // drops it once it goes.
  void touched(std::string table_id);
  // What the table's strong bots search through: null without a runner.
  BotRunner* searches_for(const std::string& table_id);

  // A finished round's coins, settled by a storage job; `done` gets them on this thread.
  void settle(const std::string& table_id, std::vector<SeatSettlement> seats, Settled done);
  void keep_round(RoundRecord record, std::vector<RoundPerson> people);

  StorageJobs& _storage;
  LobbyGuard& _guard;
  Clock& _clock;
  std::shared_ptr<const rules::Deck> _deck;
  TableTiming _timing;
  rules::Rng _rng;
  DealSeeds _deal_seeds;
  std::function<int64_t()> _now;
  std::map<std::string, std::unique_ptr<Searches>> _searches;  // per table, outliving it
  std::map<std::string, std::unique_ptr<Table>> _tables;
  WakeSchedule _wakes;
  InviteCodes _invites;
  uint64_t _next_id = 1;
  std::string _instance;
  BotRunner* _runner = nullptr;
  InstanceRegistry* _registry = nullptr;
  uint64_t _next_remote_id = 1;  // of tables opened on other instances
  bool _strong_practice = false;
  bool _draining = false;
  uint64_t _rounds_ended = 0;
  MinuteCount _round_ends;
  uint64_t _storage_errors = 0;
};

}  // namespace drovik::server
