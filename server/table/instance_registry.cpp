/*
 * Coordinates server instances through storage: each beats to stay listed, publishes its open
 * tables and can send a player to a table on another instance. Sending a player writes a seat
 * claim, which is later taken by table and account. Each operation is one storage transaction
 * whose body returns false when a step fails, and success is reported only for a committed
 * outcome.
 */
#include "server/table/instance_registry.hpp"

namespace drovik::server {

InstanceRegistry::InstanceRegistry(Storage& storage, std::string name, RegistryTiming timing,
                                   std::function<int64_t()> wall_ms)
    : _storage(storage), _name(std::move(name)), _timing(timing), _wall_ms(std::move(wall_ms)) {}

// Dead instances are forgotten before the claims are read. `publish` receives those claims and
// returns the table count and open tables to store; it runs inside the transaction, so it should
// be quick.
bool InstanceRegistry::beat(
    const std::function<Published(const std::vector<ClaimedTable>&)>& publish) {
  const int64_t now = _wall_ms();
  auto outcome = _storage.transaction([&] {
    if (!_storage.forget_dead_instances(live_after(now), now - _timing.claim_ms)) return false;
    Published published = publish(_storage.claimed_tables(_name));
    return _storage.beat_instance(_name, now, published.tables) &&
           _storage.replace_open_tables(_name, published.open, now);
  });
  return outcome == TxOutcome::committed;
}

// Prefers an open seat on another live instance and otherwise opens a table on the least loaded
// one. Returns the table's id, or nullopt when the player is not placed.
std::optional<std::string> InstanceRegistry::seat_elsewhere(
    const Room& room, int64_t account_id, int64_t tables_here,
    const std::function<std::string(const std::string&)>& new_table_id) {
  const int64_t now = _wall_ms();
  std::string table_id;
  auto outcome = _storage.transaction([&] {
    SeatClaim claim{"", account_id, "", room.id, now};
    if (auto open = _storage.take_open_seat(room.id, _name, live_after(now))) {
      claim.table_id = open->table_id;
      claim.instance = open->instance;
    } else {
      auto least = _storage.least_loaded_instance(live_after(now));
      // The other instance must hold strictly fewer tables: with 3 here, one with 3 is refused and
      // one with 2 is taken.
      if (!least || least->name == _name || least->tables >= tables_here) return false;
      claim.table_id = new_table_id(least->name);
      claim.instance = least->name;
      // Listed with one seat fewer, as this player's claim takes it: mode 3 gives 2 free seats.
      if (!_storage.add_open_table({claim.table_id, claim.instance, room.id, room.mode - 1, now}))
        return false;
    }
    if (!_storage.put_seat_claim(claim)) return false;
    table_id = claim.table_id;
    return true;
  });
  if (outcome != TxOutcome::committed) return std::nullopt;
  return table_id;
}

bool InstanceRegistry::publish(const std::string& table_id, const std::string& room,
                               int free_seats) {
  return _storage.transaction([&] {
    return _storage.publish_open_table({table_id, _name, room, free_seats, _wall_ms()});
  }) == TxOutcome::committed;
}

std::optional<ClaimedSeat> InstanceRegistry::take_claim(const std::string& table_id,
                                                        int64_t account_id) {
  std::optional<ClaimedSeat> seat;
  auto outcome = _storage.transaction([&] {
    auto room = _storage.take_seat_claim(table_id, account_id);
    // Without a claim no account is loaded, and a missing account leaves `seat` empty, which makes
    // the body return false.
    auto account = room ? _storage.load_account(account_id) : std::nullopt;
    if (account) seat = ClaimedSeat{*room, *account};
    return seat.has_value();
  });
  // `seat` may be filled even though the commit failed, so the outcome decides.
  if (outcome != TxOutcome::committed) return std::nullopt;
  return seat;
}

bool InstanceRegistry::leave() {
  return _storage.transaction([&] { return _storage.leave_instances(_name); }) ==
         TxOutcome::committed;
}

}  // namespace drovik::server
