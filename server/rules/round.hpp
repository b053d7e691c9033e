#pragma once
#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/rules/action.hpp"
#include "server/rules/deck.hpp"
#include "server/rules/events.hpp"
#include "server/rules/mission.hpp"
#include "server/rules/outcome.hpp"
#include "server/rules/result.hpp"
#include "server/rules/scoring.hpp"

namespace drovik::rules {

// What the table hands the engine for one round.
struct RoundConfig {
  int seats = 3;                    // 3, or 2 for head-to-head
  int threshold = 0;                // 0: 3 with three seats, 7 with two
  long long stake = 0;              // coins per point; 0 moves no coins (practice)
  int mult = 1;                     // carried over from rounds without a winner
  int dealer = 0;                   // the seat that leads
  std::vector<long long> balances;  // per seat, caps what a loser pays; empty: no cap
};

// View phases.
enum class Phase { Play, Pick, Drovik };
const char* phase_name(Phase p);  // "play", "pick", "drovik"

// An explicit position, for tests and replays; cards left out are out of play.
struct Position {
  std::vector<std::vector<int>> hands;  // per seat
  std::vector<int> floor;
  std::vector<int> pile;                   // top card first
  std::vector<std::vector<int>> captured;  // per seat, may be empty
  int turn = -1;                           // -1: the dealer
  Mission mission;
};

// A round is a plain value: copy it freely. Read its fields; change it only through `apply`.
struct Round {
  std::shared_ptr<const Deck> deck;
  RoundConfig config;
  int seats = 3;
  int threshold = 3;
  Mission mission;

  std::vector<int> order;  // the deck order the round was dealt from; empty for a position
  std::vector<std::vector<int>> hands;
  std::vector<int> floor;
  std::vector<int> pile;  // top card first
  std::vector<std::vector<int>> captured;
  std::vector<int> go, shakes, bombs, passes;
  std::vector<int> go_base;  // points at each seat's last GO
  int last_go = -1;          // the seat that called the latest GO
  std::vector<int> ppeoks;   // ppeoks each seat made
  std::vector<int> turns_taken;
  std::vector<int> last_ppeok_turn;  // the seat's turn number of its last ppeok, -1 none
  std::vector<int> ppeok_owner;      // per month 0-12: the seat whose ppeok lies there, -1 none
  // Per seat, bit m set: month m lay on the floor when the seat played a hand card that took
  // nothing, a public sign that it held none of that month. A bonus draw clears it.
  std::vector<unsigned> passed_months;

  int turn = 0;
  Phase phase = Phase::Play;
  std::vector<int> pick;  // the two floor ids to choose between in Phase::Pick
  bool over = false;
  std::optional<RoundResult> result;
  boost::json::array deal_events;  // what the deal itself produced: "deal", "bonus", a chongtong

  // The unfinished turn, kept while the seat picks.
  struct Pending {
    int played = -1;  // the hand card played, -1 for a pass
    bool bomb = false;
    int flipped = -1;        // the last month card turned from the pile, -1 none
    int steals = 0;          // junk to take from each opponent at the end of the turn
    std::vector<int> queue;  // cards still to match (played, then flipped), after any pick
    int captured_this_turn = 0;
  } pending;
};

// Deals a round from a seed (shuffle and mission alike). A deal that lays all four cards of a
// month on the floor is dealt again from the generator's next shuffle, with the same mission;
// each dead deal leaves a "redeal" event before the "deal" of the round played.
Outcome<Round> deal_round(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                          std::uint64_t seed);
// Deals from a chosen card order: floor first, then each hand from the dealer on, the rest
// is the pile (top first). Bonus cards and chongtong are handled as in a shuffled deal; an
// order that lays four cards of one month on the floor is refused.
Outcome<Round> deal_from_order(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                               const std::vector<int>& order, const Mission& mission);
// The month of which an order lays all four cards on the floor, 0 when none (or when the order
// is not one of the whole deck): such a deal does not count and is dealt again.
int dead_floor_month(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                     const std::vector<int>& order);
// Builds a round in the middle of play; no bonus or chongtong handling.
Outcome<Round> round_from_position(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                                   const Position& position);

// The moves `seat` may make now; empty when it is not that seat's turn or the round is over.
std::vector<Action> legal(const Round& round, int seat);
// The `legal` list of the table state: plays (with canShake), bombs, flip; "pick" entries in
// the pick phase and "go"/"stop" in the decision phase.
boost::json::array legal_json(const Round& round, int seat);

struct ApplyResult {
  std::string error;  // empty on success
  Events events;      // in order; a finished round ends with "result"
  bool ok() const { return error.empty(); }
  boost::json::array events_json() const { return rules::events_json(events); }
};
// Applies one move of `seat`. An illegal move gives an error and leaves the round unchanged.
ApplyResult apply(Round& round, int seat, const Action& action);

// Everything one seat may see (-1: a watcher): no hidden card ids.
struct SeatView {
  std::shared_ptr<const Deck> deck;
  int seat = -1;
  int seats = 3;
  int turn = 0;
  int dealer = 0;
  Phase phase = Phase::Play;
  int threshold = 3;
  int mult = 1;
  bool over = false;
  std::vector<int> hand;  // own hand, empty for a watcher
  std::vector<int> floor;
  std::vector<int> hand_counts;
  int pile = 0;
  std::vector<std::vector<int>> captured;
  std::vector<int> go, shakes, bombs, passes;
  std::vector<unsigned> passed_months;  // as in `Round`: what every seat's plays showed
  std::vector<ScoreCard> scores;
  std::vector<CaptureTally> tallies;  // per seat: the counts `scores` were read from
  std::vector<int> pick;
  Mission mission;
  std::vector<Action> legal;

  bool operator==(const SeatView&) const = default;
};
SeatView seat_view(const Round& round, int seat);
// The same into a view kept from an earlier call, reusing its buffers: a bot that looks at
// every move of a round keeps one view for it.
void fill_seat_view(const Round& round, int seat, SeatView& view);
// The `TableView` object for that seat, written from the round itself, into `sp`'s memory.
boost::json::object view(const Round& round, int seat, boost::json::storage_ptr sp = {});
// Its "hand": the seat's own cards, none for a watcher.
boost::json::array view_hand(const Round& round, int seat);

}  // namespace drovik::rules
