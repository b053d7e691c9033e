#pragma once
// Several servers over one database: this server's registration and heartbeat, the open tables
// it publishes, and the seats it gives at other servers' tables. Each call is one storage
// transaction. A server without an instance name has no registry, and so none of this work.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/db/storage.hpp"
#include "server/lobby/rooms.hpp"

namespace drovik::server {

struct RegistryTiming {
  int64_t heartbeat_ms = 2000;
  int64_t live_ms = 10000;   // an instance whose last heartbeat is older is dead
  int64_t claim_ms = 60000;  // a seat claim whose player has not come by then lapses
};

// What a heartbeat publishes: the server's load and its tables with a free seat.
// A seat claim taken at the table that holds it, with the account as it is stored now.
struct ClaimedSeat {
  std::string room;
  AccountRecord account;
};

struct Published {
  int64_t tables = 0;
  std::vector<OpenTable> open;
};

class InstanceRegistry {
 public:
  // `wall_ms`: milliseconds since the epoch, the clock every instance's heartbeat is told in.
  InstanceRegistry(Storage& storage, std::string name, RegistryTiming timing,
                   std::function<int64_t()> wall_ms);

  const std::string& name() const { return _name; }
  const RegistryTiming& timing() const { return _timing; }

  // This instance is alive: forgets the dead ones, then publishes what `publish` makes of the
  // claims waiting at this instance's tables. False when the storage failed.
  bool beat(const std::function<Published(const std::vector<ClaimedTable>&)>& publish);
  // A seat for the player elsewhere: at an open table of the room on another live instance, or
  // at a new table `new_table_id(instance)` on the least loaded one when it holds fewer tables
  // than `tables_here`. Nothing when the table is best opened here.
  std::optional<std::string> seat_elsewhere(
      const Room& room, int64_t account_id, int64_t tables_here,
      const std::function<std::string(const std::string&)>& new_table_id);
  // Publishes the table of this instance as it is now, between heartbeats, so that the others
  // see a table as soon as it opens or a seat there is taken.
  bool publish(const std::string& table_id, const std::string& room, int free_seats);
  // The player's claim on the table, taken: its room and the player's account, or nothing
  // without one.
  std::optional<ClaimedSeat> take_claim(const std::string& table_id, int64_t account_id);
  // Deletes every row of this instance, so that no player is sent here any more.
  bool leave();

 private:
  int64_t live_after(int64_t now) const { return now - _timing.live_ms; }

  Storage& _storage;
  std::string _name;
  RegistryTiming _timing;
  std::function<int64_t()> _wall_ms;
};

}  // namespace drovik::server
