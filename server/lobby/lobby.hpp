#pragma once
// The lobby: accounts and their tokens, the player snapshot, the login cycle, quests, refills,
// leaderboards, transfer codes, and the settlement of finished rounds. Every change of coins or
// claims runs in one storage transaction. A lobby keeps nothing but its storage and clock, so
// each storage thread makes its own over its own connection; what is kept in memory about
// callers is the LobbyGuard's, on the server's thread.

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
#include "server/lobby/reply.hpp"
#include "server/lobby/round_history.hpp"

namespace drovik::server {

constexpr int64_t STARTING_COINS = 50000;
constexpr int64_t REFILL_AMOUNT = 10000;
constexpr int64_t REFILL_BELOW = 3000;
constexpr int REFILLS_PER_DAY = 3;
constexpr int64_t TRANSFER_VALID_SECONDS = 24 * 3600;
// Players type codes back from a screen: no characters that look alike (0/O, 1/I/L, 2/Z, 5/S,
// 8/B). Ten of these 25 hold more than 46 bits.
constexpr std::string_view TRANSFER_ALPHABET = "ACDEFGHJKMNPQRTUVWXY34679";
constexpr size_t TRANSFER_CODE_LENGTH = 10;
constexpr size_t TRANSFER_SELECTOR_LENGTH = 4;  // the part that finds the code
constexpr int TRANSFER_MAX_FAILURES = 10;       // wrong tries at one code before it is withdrawn
constexpr int BOARD_ROWS = 50;

enum class AuthStatus { ok, unknown, failed };

// A check of credentials against the stored account. A refusal names the account it tried
// (`target`, "" when the header named none), for the count of failed guesses.
struct TokenCheck {
  AuthStatus status = AuthStatus::unknown;
  int64_t account_id = 0;
  std::string target;
};

// A transfer claim's answer. A code that matched nothing leaves its selector in `wrong_guess`
// ("" for a malformed code) for the count of failed guesses.
struct TransferClaim {
  Reply reply;
  std::optional<std::string> wrong_guess;
};

// One human seat of a finished round at a coin table.
struct SeatSettlement {
  int64_t account_id = 0;
  RoundStats stats;
  std::string round;  // "table#round", kept with the coins it moved
};

struct SettledSeat {
  int64_t coins = 0;  // balance after the round
  LevelUp level_up;
  int64_t moved = 0;  // the seat's coin change as stored: never more than a loser held
};

class Lobby {
 public:
  Lobby(Storage& storage, Clock& clock);

  // "x-player: id:token" against the stored account.
  TokenCheck check_token(std::string_view header);
  // The same check, and when it passes, `me`'s answer for that account from the same read: one
  // transaction and one load of the account for the lobby's most frequent call.
  TokenCheck check_token_me(std::string_view header, Reply& me);

  // Reads the name and avatar of a new account into `draft`; the refusal when they will not do.
  static std::optional<Reply> read_new_account(const boost::json::object& body,
                                               AccountRecord& draft);
  // Stores the account read by read_new_account with its starting coins, and answers its token.
  Reply create_account(AccountRecord draft);
  Reply rename(int64_t id, const boost::json::object& body);
  Reply me(int64_t id);
  static Reply rooms(const std::function<int(const std::string&)>& online);
  Reply leaderboard(int64_t id, std::string_view board);
  Reply refill(int64_t id);
  Reply claim_login(int64_t id);
  Reply claim_quest(int64_t id, const boost::json::object& body);
  Reply issue_transfer(int64_t id);
  TransferClaim claim_transfer(const boost::json::object& body);

  // The account as it is stored now (for seating at a table).
  std::optional<AccountRecord> account(int64_t id);

  // Moves the coins of a finished round and counts it for levels, quests and the weekly board,
  // all in one transaction. `out` gets one entry per seat, in order. False when nothing moved.
  // A loser whose balance shrank since the deal (a round it left elsewhere settled first) pays
  // what it has, and the winning seat gets that much less.
  bool settle(std::span<const SeatSettlement> seats, std::vector<SettledSeat>& out);

  Clock& clock() { return _clock; }
  RoundHistory& history() { return _history; }

  // The failed-guess counters of the last run, and their replacement.
  std::vector<GuessCounter> guess_counters();
  bool save_guess_counters(const std::vector<GuessCounter>& counters);
  // Checks that every balance equals the sum of its movements.
  std::optional<LedgerAudit> audit();

 private:
  // Runs `work` on the loaded account inside a transaction; `work` fills the reply and returns
  // whether to commit. To change the account `work` needs it locked; reading needs no lock.
  enum class Access { read, change };
  Reply with_account(int64_t id, const std::function<bool(AccountRecord&, Reply&)>& work,
                     Access access = Access::change);
  // Changes the loaded account's balance and records why, in the running transaction.
  bool move_coins(AccountRecord& account, int64_t delta, std::string_view kind,
                  std::string_view ref = "");
  // Checks the credentials; `also` runs in the same transaction with the account they name.
  TokenCheck check_credentials(std::string_view header,
                               const std::function<void(const AccountRecord&)>& also);
  boost::json::object quest_board(const AccountRecord& account, int64_t now);
  // `me`'s body, read inside the running transaction.
  boost::json::object me_body(const AccountRecord& account);

  Storage& _storage;
  Clock& _clock;
  RoundHistory _history{_storage};
};

}  // namespace drovik::server
