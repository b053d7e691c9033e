#pragma once
// The lobby: accounts and their tokens, the player snapshot, the login cycle, quests, refills,
// leaderboards, transfer codes, and the settlement of finished rounds. Every change of coins or
// claims runs in one storage transaction.

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/db/storage.hpp"
#include "server/lobby/clock.hpp"
#include "server/lobby/progression.hpp"
#include "server/lobby/quests.hpp"
#include "server/lobby/rate_limiter.hpp"
#include "server/lobby/reply.hpp"

namespace drovik::server {

constexpr int64_t STARTING_COINS = 50000;
constexpr int64_t REFILL_AMOUNT = 10000;
constexpr int64_t REFILL_BELOW = 3000;
constexpr int REFILLS_PER_DAY = 3;
constexpr int64_t TRANSFER_VALID_SECONDS = 24 * 3600;
constexpr std::string_view TRANSFER_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr size_t TRANSFER_CODE_LENGTH = 8;
constexpr int BOARD_ROWS = 50;

struct LobbyLimits {
  int accounts_per_window = 20;  // account creations per address
  int claims_per_window = 10;    // transfer claims per address
  int64_t window_seconds = 600;
};

enum class AuthStatus { ok, unknown, failed };

// One human seat of a finished round at a coin table.
struct SeatSettlement {
  int64_t account_id = 0;
  RoundStats stats;
};

struct SettledSeat {
  int64_t coins = 0;  // balance after the round
  LevelUp level_up;
  int64_t moved = 0;  // the seat's coin change as stored: never more than a loser held
};

class Lobby {
 public:
  Lobby(Storage& storage, Clock& clock, LobbyLimits limits = {});

  // "x-player: id:token" → the account id.
  AuthStatus authenticate(std::string_view header, int64_t& account_id);

  Reply create_account(const boost::json::object& body, const std::string& address);
  Reply rename(int64_t id, const boost::json::object& body);
  Reply me(int64_t id);
  Reply rooms(const std::function<int(const std::string&)>& online) const;
  Reply leaderboard(int64_t id, std::string_view board);
  Reply refill(int64_t id);
  Reply claim_login(int64_t id);
  Reply claim_quest(int64_t id, const boost::json::object& body);
  Reply issue_transfer(int64_t id);
  Reply claim_transfer(const boost::json::object& body, const std::string& address);

  // The account as it is stored now (for seating at a table).
  std::optional<AccountRecord> account(int64_t id);

  // Moves the coins of a finished round and counts it for levels, quests and the weekly board,
  // all in one transaction. `out` gets one entry per seat, in order. False when nothing moved.
  // A loser whose balance shrank since the deal (a round it left elsewhere settled first) pays
  // what it has, and the winning seat gets that much less.
  bool settle(std::span<const SeatSettlement> seats, std::vector<SettledSeat>& out);

  Clock& clock() { return _clock; }

 private:
  // Runs `work` on the loaded account inside a transaction; `work` fills the reply and returns
  // whether to commit.
  Reply with_account(int64_t id, const std::function<bool(AccountRecord&, Reply&)>& work);
  boost::json::object quest_board(const AccountRecord& account, int64_t now);

  Storage& _storage;
  Clock& _clock;
  RateLimiter _account_limiter;
  RateLimiter _claim_limiter;
};

}  // namespace drovik::server
