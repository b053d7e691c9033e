#pragma once
// The history of ended rounds: every round stored once with its whole log, each player keeping
// their newest KEEP_PER_PLAYER; the list of a player's newest rounds, and one round's log for a
// player who sat in it or watched it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/db/storage.hpp"
#include "server/lobby/reply.hpp"

namespace drovik::server {

class RoundHistory {
 public:
  static constexpr int KEEP_PER_PLAYER = 500;
  static constexpr int LISTED = 50;
  // Rounds the balance chart of the stats covers.
  static constexpr int CHARTED = 50;

  explicit RoundHistory(Storage& storage) : _storage(storage) {}

  // Stores an ended round for the people in it, and forgets what each of them no longer keeps.
  // False when it could not be stored.
  bool record(const RoundRecord& round, const std::vector<RoundPerson>& people);
  // GET /api/rounds: the player's newest rounds, newest first.
  Reply list(int64_t account_id);
  // GET /api/rounds/<id>: the whole round, for someone who sat in it or watched it.
  Reply one(int64_t account_id, std::string_view id_text);
  // GET /api/rounds/stats: over every kept round, rounds played and won per mode, the best
  // round's coins, the longest winning streak, and the balance after each of the newest CHARTED.
  Reply stats(int64_t account_id);

  // The stored round and the asker's part in it, for someone who sat in it or watched it.
  std::optional<PlayerRound> find(int64_t account_id, std::string_view id_text);
  // The one answer for every round the asker may not see (see `one`).
  static Reply not_in_history();

 private:
  Storage& _storage;
};

}  // namespace drovik::server
