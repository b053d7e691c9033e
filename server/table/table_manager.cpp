/*
 * Seats players at tables by room or invite code, opens a table when none fits, and passes
 * connections, messages and due times on to the tables. Tables are kept by id, and their wake
 * times, search adapters and invite codes are cleaned up along with them. After a call that can
 * change a table's timers, its wake has to be filed again, directly or through touched(). Storage
 * work goes out as jobs whose second step reports back. With a registry, players can also be sent
 * to other instances or arrive from them with a claim.
 */
#include "server/table/table_manager.hpp"

#include <boost/json.hpp>

#include "server/lobby/fields.hpp"
#include "server/lobby/log.hpp"
#include "server/lobby/rooms.hpp"

namespace json = boost::json;

namespace drovik::server {

namespace {

void fatal(TableClient* client, std::string_view msg) {
  client->send(json::serialize(json::object{{"t", "error"}, {"msg", msg}, {"fatal", true}}));
  client->close();
}

// With thousands separators, as the lobby shows coins.
std::string grouped(int64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the 2
    // (six left) and one before the 5 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

// A table's way to the server's search pool. The move that comes back changes the table's
// timers, so the table is filed again once it has played it.
class TableManager::Searches : public BotRunner {
 public:
  Searches(TableManager& manager, std::string table_id)
      : _manager(manager), _table_id(std::move(table_id)) {}

  bool run(Search search, Done done) override {
    // The manager's runner is looked up on each call, so a runner set later also serves tables
    // that already hold this adapter.
    if (!_manager._runner) return false;
    // The callback carries the manager and a copy of the id instead of this adapter, because
    // touched() erases the adapter together with its table. The manager itself has to outlive the
    // search.
    return _manager._runner->run(
        std::move(search),
        [manager = &_manager, id = _table_id, done = std::move(done)](const rules::Action& move) {
          done(move);
          manager->touched(id);
        });
  }

 private:
  TableManager& _manager;
  std::string _table_id;
};

TableManager::TableManager(StorageJobs& storage, LobbyGuard& guard, Clock& clock,
                           std::shared_ptr<const rules::Deck> deck, const TableTiming& timing,
                           uint64_t seed, DealSeeds deal_seeds, std::function<int64_t()> now_ms)
    : _storage(storage),
      _guard(guard),
      _clock(clock),
      _deck(std::move(deck)),
      _timing(timing),
      _rng(seed),
      _deal_seeds(deal_seeds),
      _now(std::move(now_ms)) {}

TableManager::~TableManager() = default;

// Requests are checked before any table is changed, so a refused room, sign-in or coin balance
// leaves the player where they sit. The delay stays 0 except on the code path, where a failed
// guess sets it.
Reply TableManager::match(const std::optional<AccountRecord>& account, const json::object& body,
                          const std::string& address, int64_t& delay_ms) {
  delay_ms = 0;
  if (body.contains("code")) {
    if (_draining) {
      return error_reply(503, "The server is restarting. Please try again in a moment.");
    }
    if (!account) return error_reply(401, "Your account was not found. Please sign in again.");
    return join_by_code(*account, body, address, delay_ms);
  }
  std::string room_id;
  if (text_field(body, "room", room_id) != Field::ok) return error_reply(400, "Choose a room.");
  const Room* room = find_room(room_id);
  if (!room) return error_reply(404, "That room does not exist.");
  if (_draining) {
    return error_reply(503, "The server is restarting. Please try again in a moment.");
  }
  if (!account) return error_reply(401, "Your account was not found. Please sign in again.");
  const int64_t account_id = account->id;
  if (account->coins < room->min) {
    return error_reply(409, "You need at least " + grouped(room->min) + " coins for this room.");
  }
  int64_t now = _now();
  Player player{account->id, account->name, account->avatar, account->coins};
  auto wants_private = body.find("private");
  // Only a JSON true opens a private table; the text "true" or the number 1 falls through to
  // ordinary matching.
  if (wants_private != body.end() && wants_private->value() == true)
    return open_private(*room, player, now);
  // Already at a table of this room: go back to it. A table elsewhere (or of friends) is left
  // first.
  for (auto& [id, table] : _tables) {
    if (!table->is_member(account_id)) continue;
    // A practice table is never returned to: asking for a bots-only room again leaves the old
    // table and opens a new one.
    if (table->room().id == room->id && !room->bots_only && !table->is_private())
      return {200, {{"table", id}}};
    table->remove_player(account_id, now);
    // Leaving can change the table's timers, so it is filed again here. Nothing is erased inside
    // this loop, which is walking the map; drop_finished() does that later.
    _wakes.file(id, table->next_wake());
  }
  Table* chosen = nullptr;
  if (!room->bots_only) {
    for (auto& [id, table] : _tables) {
      // The first fitting table in the map's order wins, and has_room_for_player() also accepts
      // one where the player would watch until the next deal.
      if (table->room().id == room->id && !table->is_private() && table->has_room_for_player()) {
        chosen = table.get();
        break;
      }
    }
  }
  // Other instances are asked only when no table here has room, and a new local table is the last
  // resort.
  if (!chosen && _registry && !room->bots_only) {
    if (auto elsewhere = seat_elsewhere(*room, account_id)) return {200, {{"table", *elsewhere}}};
  }
  if (!chosen) chosen = &open_table(*room, now);
  bool seated = chosen->add_player(player, now);
  // The id is copied because drop_finished() below may erase the table that owns it.
  std::string id = chosen->id();
  _wakes.file(id, chosen->next_wake());
  // The seats left are published right after seating, without waiting for the next beat.
  if (seated && _registry && !room->bots_only)
    _registry->publish(id, room->id, chosen->room_for_players());
  drop_finished();
  if (!seated) return error_reply(409, "That table has just filled up. Please try again.");
  return {200, {{"table", id}}};
}

// Creates a table and stores it, but files no wake: the caller does that once the table has its
// player. An empty id gets a generated one, so instance "a", room "r" and number 3 give "a.r-3",
// or "r-3" when the instance has no name. A given id is used as it is, which seat_claimed() relies
// on.
Table& TableManager::open_table(const Room& room, int64_t now, std::string id) {
  if (id.empty())
    id = (_instance.empty() ? "" : _instance + ".") + room.id + "-" + std::to_string(_next_id++);
  auto settler = [this, id](std::vector<SeatSettlement> seats, Settled done) {
    settle(id, std::move(seats), std::move(done));
  };
  // The table gets its own copy of the room, so strong bots can be switched on for practice
  // without changing the shared room.
  Room seated = room;
  if (seated.bots_only && _strong_practice) seated.strong_bots = true;
  auto table =
      std::make_unique<Table>(id, seated, _deck, _timing, settler, _rng.next(), _deal_seeds, now);
  table->use_bot_runner(searches_for(id), _now);
  table->keep_history([this](RoundRecord record, const std::vector<RoundPerson>& people) {
    ++_rounds_ended;
    _round_ends.add(_now());
    record.at = _clock.now();
    keep_round(std::move(record), people);
  });
  // The map takes over the pointer, not the object, so this reference stays valid until the table
  // is erased.
  Table& made = *table;
  _tables.emplace(id, std::move(table));
  return made;
}

// Settles a round's coins in a storage job. The job only computes the outcome; counting an error,
// answering the table and filing it again wait for the returned step. A failed settlement answers
// with nothing, as does a job that could not be queued, so the table gets its answer either way.
void TableManager::settle(const std::string& table_id, std::vector<SeatSettlement> seats,
                          Settled done) {
  // The seats are moved into the job but `done` is copied, because the refusal path at the end
  // still has to call it.
  auto job = [this, table_id, seats = std::move(seats),
              done](Storage& storage) -> StorageJobs::Then {
    std::vector<SettledSeat> out;
    const bool settled = Lobby(storage, _clock).settle(seats, out);
    return [this, table_id, settled, out = std::move(out), done] {
      if (!settled) ++_storage_errors;
      done(settled ? std::optional(out) : std::nullopt, _now());
      // The result's countdown runs from now, and the table may go.
      touched(table_id);
    };
  };
  if (_storage.run(StorageJobs::Kind::round, std::move(job))) return;
  // Answered in the table's own call: whoever called the table files it afterwards.
  ++_storage_errors;
  done(std::nullopt, _now());
}

// Stores an ended round in the history. A failure is counted and logged but not reported to the
// table, whose result does not depend on it.
void TableManager::keep_round(RoundRecord record, std::vector<RoundPerson> people) {
  // Copied first, since the record is moved into the job and the log line below still needs its
  // reference.
  const std::string ref = record.ref;
  auto job = [this, record = std::move(record),
              people = std::move(people)](Storage& storage) -> StorageJobs::Then {
    if (RoundHistory(storage).record(record, people)) return nullptr;
    return [this, ref = record.ref] {
      ++_storage_errors;
      log_line("table " + ref + ": the round could not be kept in the history");
    };
  };
  if (_storage.run(StorageJobs::Kind::round, std::move(job))) return;
  ++_storage_errors;
  log_line("table " + ref + ": the round could not be kept in the history");
}

std::optional<std::string> TableManager::seat_elsewhere(const Room& room, int64_t account_id) {
  // "_" is in no instance name, so these ids never meet the holder's own "ROOM-N".
  auto new_id = [&](const std::string& instance) {
    // For a player sent from instance "a" to "b" in room "r", number 4 gives "b.r-a_4". The
    // leading "b." is what seat_claimed() on that instance checks for.
    return instance + "." + room.id + "-" + _instance + "_" + std::to_string(_next_remote_id++);
  };
  return _registry->seat_elsewhere(room, account_id, static_cast<int64_t>(_tables.size()), new_id);
}

// Seats a player whom another instance sent here. The id must carry this instance's prefix, and a
// table already open under it must be neither private nor finished. The claim then supplies the
// room and the account. Returns the table with the player added, or null after the client has been
// told why and closed.
Table* TableManager::seat_claimed(const std::string& table_id, int64_t account_id,
                                  TableClient* client) {
  Table* table = find(table_id);
  auto no_seat = [&] {
    fatal(client, table ? "You have no seat at this table. Join it from the lobby."
                        : "This table has closed. Please join another one.");
    return nullptr;
  };
  if (!table_id.starts_with(_instance + ".") ||
      (table && (table->is_private() || table->finished()))) {
    return no_seat();
  }
  auto claim = _registry->take_claim(table_id, account_id);
  const Room* room = claim ? find_room(claim->room) : nullptr;
  if (!room || room->bots_only) return no_seat();
  if (_draining) {
    fatal(client, "The server is restarting. Please try again in a moment.");
    return nullptr;
  }
  const AccountRecord& account = claim->account;
  const int64_t now = _now();
  // The first player to arrive opens the table under the id they were given, so others with claims
  // on the same id find it.
  if (!table) table = &open_table(*room, now, table_id);
  // Other seats are given up only now, after the claim has been accepted; the table being joined
  // is spared.
  leave_all_but(account_id, table, now);
  const bool added =
      table->add_player({account.id, account.name, account.avatar, account.coins}, now);
  touched(table_id);
  if (!added) {
    fatal(client, "That table has just filled up. Please try again.");
    return nullptr;
  }
  return table;
}

bool TableManager::beat() {
  // drain() has already left the registry, so no further beat may publish tables from here.
  if (!_registry || _draining) return false;
  return _registry->beat(
      [this](const std::vector<ClaimedTable>& claimed) { return published(claimed); });
}

// Builds what other instances may know of this one: its number of tables and those with free
// seats. Claims not yet taken up count against the free seats, so the same seat is not offered
// twice. Private, practice and finished tables add to the number but are not listed.
Published TableManager::published(const std::vector<ClaimedTable>& claimed) const {
  Published out;
  out.tables = static_cast<int64_t>(_tables.size());
  std::map<std::string, int64_t> waiting;
  // Several entries can name the same table, so their claims are added up.
  for (const ClaimedTable& c : claimed) waiting[c.table_id] += c.claims;
  for (const auto& [id, table] : _tables) {
    if (table->is_private() || table->room().bots_only || table->finished()) continue;
    auto claims = waiting.find(id);
    // Room for three players with two claims outstanding leaves one seat to offer; at zero or
    // below the table is not listed.
    const int64_t free = table->room_for_players() - (claims == waiting.end() ? 0 : claims->second);
    if (free > 0) out.open.push_back({id, _registry->name(), table->room().id, free});
  }
  // Tables opened here by another instance whose players have not come yet.
  for (const ClaimedTable& c : claimed) {
    const Room* room = find_room(c.room);
    if (_tables.count(c.table_id) || !room) continue;
    ++out.tables;
    // With no table to ask yet, the room's mode stands for its seats: a mode of 4 with one claim
    // leaves 3.
    const int64_t free = room->mode - waiting[c.table_id];
    if (free > 0) out.open.push_back({c.table_id, _registry->name(), room->id, free});
  }
  return out;
}

// Opens a table for friends with the player as host. The player leaves every other table first,
// even one in the same room.
Reply TableManager::open_private(const Room& room, const Player& player, int64_t now) {
  leave_all_but(player.account_id, nullptr, now);
  Table& table = open_table(room, now);
  const std::string id = table.id();
  std::string code = _invites.issue(id);
  // Without a code nobody could be invited, so the new table is taken back. Its wake has not been
  // filed yet, which leaves only the table and its search adapter to erase.
  if (code.empty()) {
    _tables.erase(id);
    _searches.erase(id);
    return error_reply(503, "No table for friends can be opened right now. Please try again.");
  }
  // The table is made private before the host sits down, so that seating its first player does not
  // start a public countdown.
  table.invite_only(code, player.account_id, now);
  table.add_player(player, now);
  _wakes.file(id, table.next_wake());
  drop_finished();
  return {200, {{"table", id}, {"code", code}, {"room", room.id}}};
}

Reply TableManager::join_by_code(const AccountRecord& account, const json::object& body,
                                 const std::string& address, int64_t& delay_ms) {
  std::string typed;
  if (text_field(body, "code", typed) != Field::ok || typed.empty())
    return error_reply(400, "Enter the code of your friend's table.");
  std::optional<std::string> code = normal_invite_code(typed);
  std::optional<std::string> table_id = code ? _invites.table_of(*code) : std::nullopt;
  Table* table = table_id ? find(*table_id) : nullptr;
  // Text that cannot be a code, an unknown code and a finished table all end here with the same
  // answer, and each counts as a failed guess for the address and account.
  if (!table || table->finished()) {
    delay_ms = _guard.failed("invite", address, "account " + std::to_string(account.id));
    return error_reply(404,
                       "No table is open with that code. Check it with your friend: a code stops "
                       "working when its table closes.");
  }
  const Room& room = table->room();
  if (account.coins < room.min) {
    return error_reply(409, "You need at least " + grouped(room.min) + " coins for this table.");
  }
  const std::string id = table->id();
  // The reply is built while the table surely exists, because `room` refers into it and
  // drop_finished() may erase tables before the reply is returned.
  const Reply seated{200, {{"table", id}, {"code", *code}, {"room", room.id}}};
  if (table->is_member(account.id)) return seated;
  // Checked before leaving other tables, so a full table does not cost the player the seat they
  // have.
  if (!table->has_room_for_player()) return error_reply(409, "That table is full.");
  int64_t now = _now();
  leave_all_but(account.id, table, now);
  bool added = table->add_player({account.id, account.name, account.avatar, account.coins}, now);
  _wakes.file(id, table->next_wake());
  drop_finished();
  if (!added) return error_reply(409, "That table is full.");
  return seated;
}

// Removes the player from each table except `keep`, or from all of them when it is null. Tables
// left empty stay in the map, so the loop and the callers' pointers remain valid.
void TableManager::leave_all_but(int64_t account_id, const Table* keep, int64_t now) {
  for (auto& [id, table] : _tables) {
    if (table.get() == keep || !table->is_member(account_id)) continue;
    table->remove_player(account_id, now);
    _wakes.file(id, table->next_wake());
  }
}

// Has to run before the table is erased, since the code is read from the table itself.
void TableManager::forget_code(const Table& table) {
  if (table.is_private()) _invites.withdraw(table.invite_code());
}

Table* TableManager::find(const std::string& table_id) {
  auto it = _tables.find(table_id);
  return it == _tables.end() ? nullptr : it->second.get();
}

std::optional<std::string> TableManager::hello_credentials(const json::object& message) {
  std::string t;
  text_field(message, "t", t);
  if (t != "hello") return std::nullopt;
  // The client sends the id as stored, text or number; any other value matches no account.
  std::string id, token;
  int64_t numeric_id = 0;
  // The number is tried only when the id is not text, so 42 and "42" both give credentials
  // starting with "42:".
  if (text_field(message, "id", id) != Field::ok &&
      int_field(message, "id", numeric_id) == Field::ok) {
    id = std::to_string(numeric_id);
  }
  text_field(message, "token", token);
  return id + ":" + token;
}

// Admits a connection to its table, and returns true only once it is attached. On every refusal
// the client has been sent a fatal error and closed, so the caller has nothing more to tell it.
bool TableManager::hello(const std::string& table_id, const json::object& message,
                         TableClient* client, const AuthCheck& auth) {
  std::string t;
  text_field(message, "t", t);
  if (t != "hello") {
    fatal(client, "Say hello first.");
    return false;
  }
  // A storage failure says nothing about the credentials, so it is counted as a server error and
  // answered without the delay for a failed sign-in.
  if (auth.status == AuthStatus::failed) {
    ++_storage_errors;
    fatal(client, SERVER_TROUBLE);
    return false;
  }
  if (auth.status != AuthStatus::ok) {
    // The delay must come before the error, as it holds back only what is sent after it.
    client->delay_output(auth.delay_ms);
    fatal(client, "Your account was not found. Please sign in again.");
    return false;
  }
  int64_t account_id = auth.account_id;
  Table* table = find(table_id);
  // A player sent by another instance is not a member yet and the table may not even exist, so a
  // claim is looked for before refusing.
  if (_registry && (!table || !table->is_member(account_id))) {
    table = seat_claimed(table_id, account_id, client);
    if (!table) return false;
  }
  if (!table) {
    fatal(client, "This table has closed. Please join another one.");
    return false;
  }
  if (!table->is_member(account_id)) {
    fatal(client, "You have no seat at this table. Join it from the lobby.");
    return false;
  }
  auto seeds = message.find("seeds");
  // A "seeds" member of any type other than a boolean counts as false.
  const bool sends_seeds =
      seeds != message.end() && seeds->value().is_bool() && seeds->value().get_bool();
  table->attach(account_id, client, _now(), sends_seeds);
  touched(table_id);
  return true;
}

void TableManager::message(const std::string& table_id, TableClient* client,
                           const json::object& message) {
  if (Table* table = find(table_id)) table->on_message(client, message, _now());
  touched(table_id);
}

void TableManager::disconnected(const std::string& table_id, TableClient* client) {
  if (Table* table = find(table_id)) table->detach(client, _now());
  touched(table_id);
}

// Also hands the change to tables already open. With a null runner they get a null adapter and
// search on the caller's thread.
void TableManager::use_bot_runner(BotRunner* runner) {
  _runner = runner;
  for (auto& [id, table] : _tables) table->use_bot_runner(searches_for(id), _now);
}

// Each table gets one adapter, reused on later calls. The table holds a bare pointer to it, so
// wherever both are dropped the table is erased first.
BotRunner* TableManager::searches_for(const std::string& table_id) {
  if (!_runner) return nullptr;
  auto& searches = _searches[table_id];
  if (!searches) searches = std::make_unique<Searches>(*this, table_id);
  return searches.get();
}

// While draining, a table between rounds goes at once, but one in play or still storing its coins
// stays until that is done.
bool TableManager::goes(const Table& table) const {
  return table.finished() ||
         (_draining && table.phase() != TablePhase::playing && !table.settling());
}

// Brings the records in line after a call to a table: a table that stays is filed under its next
// wake, one that is done is removed everywhere. An unknown id is ignored. The id is taken by value
// because it is needed after the table that may own it is gone.
void TableManager::touched(std::string table_id) {
  auto it = _tables.find(table_id);
  if (it == _tables.end()) return;
  if (!goes(*it->second)) {
    _wakes.file(table_id, it->second->next_wake());
    return;
  }
  _wakes.remove(table_id);
  forget_code(*it->second);
  _tables.erase(it);
  _searches.erase(table_id);
}

void TableManager::tick() {
  int64_t now = _now();
  // A table may be gone by the time its id comes up, so each is looked up again. touched() then
  // files the next wake or drops the table.
  for (const std::string& id : _wakes.due(now)) {
    if (Table* table = find(id)) table->tick(now);
    touched(id);
  }
}

int64_t TableManager::next_wake() const {
  return _wakes.earliest();
}

int TableManager::online(const std::string& room_id) const {
  int n = 0;
  for (const auto& [id, table] : _tables) {
    if (table->room().id == room_id) n += table->humans_present();
  }
  return n;
}

void TableManager::close_all() {
  // The codes are withdrawn while the tables they are read from still exist.
  for (const auto& [id, table] : _tables) forget_code(*table);
  _tables.clear();
  _searches.clear();
  _wakes.clear();
}

int TableManager::players() const {
  int n = 0;
  for (const auto& [id, table] : _tables) n += table->humans_present();
  return n;
}

void TableManager::drain() {
  // Set before drop_finished(), which asks goes() and so drops the tables between rounds right
  // away. The others go through touched() when their round is over.
  _draining = true;
  // No player is sent here any more.
  if (_registry) _registry->leave();
  drop_finished();
}

bool TableManager::rounds_in_play() const {
  for (const auto& [id, table] : _tables) {
    // A round whose coins are still being stored counts as in play, so this turns false only after
    // the last settlement is answered.
    if (table->phase() == TablePhase::playing || table->settling()) return true;
  }
  return false;
}

void TableManager::drop_finished() {
  for (auto it = _tables.begin(); it != _tables.end();) {
    if (!goes(*it->second)) {
      ++it;
      continue;
    }
    // The key is copied because erasing the entry destroys it, while the wake and the adapter are
    // still to be removed by that id.
    const std::string id = it->first;
    forget_code(*it->second);
    it = _tables.erase(it);
    _wakes.remove(id);
    _searches.erase(id);
  }
}

}  // namespace drovik::server
