/*
 * Builds the Round that play starts from, by one of three routes: a given card order, a seed, or a
 * position set up by hand. Each route checks the configuration before blank() sizes the per-seat
 * lists from it. The two dealing routes then lay the cards out, reject a floor with four cards of
 * one month, and last look for a hand that wins at once. What happens on the way is gathered in
 * deal_events in the order it took place.
 */
#include <algorithm>

#include "server/rules/events.hpp"
#include "server/rules/steps.hpp"

namespace drovik::rules {
namespace {

struct Sizes {
  int hand;
  int floor;
};

// Two seats use 2 * 10 + 8 = 28 cards and three use 3 * 7 + 6 = 27. A deck from load_deck has at
// least 48, so lay_out cannot run past the end of the order.
Sizes sizes_for(int seats) {
  return seats == 2 ? Sizes{10, 8} : Sizes{7, 6};
}

// Returns the reason for a refusal, or an empty string when the configuration is fine. Later code
// relies on it: the dealer is used as an index into the per-seat lists, and their length is the
// seat count. Balances may be left out altogether.
std::string check_config(const RoundConfig& c) {
  if (c.seats != 2 && c.seats != 3) return "a round needs 2 or 3 seats";
  if (c.dealer < 0 || c.dealer >= c.seats) return "the dealer must be one of the seats";
  if (c.threshold < 0) return "the threshold cannot be negative";
  if (c.mult < 1) return "the round multiplier must be at least 1";
  if (c.stake < 0) return "the stake cannot be negative";
  if (!c.balances.empty() && static_cast<int>(c.balances.size()) != c.seats)
    return "balances must be given for every seat";
  return {};
}

// A fresh round with empty per-seat lists.
Round blank(std::shared_ptr<const Deck> deck, const RoundConfig& config) {
  Round r;
  r.deck = std::move(deck);
  r.config = config;
  r.seats = config.seats;
  // A threshold of 0 asks for the default, 7 points with two seats and 3 with three.
  r.threshold = config.threshold > 0 ? config.threshold : (config.seats == 2 ? 7 : 3);
  const auto n = static_cast<std::size_t>(config.seats);
  r.hands.assign(n, {});
  r.captured.assign(n, {});
  r.go.assign(n, 0);
  r.shakes.assign(n, 0);
  r.bombs.assign(n, 0);
  r.passes.assign(n, 0);
  r.go_base.assign(n, 0);
  r.ppeoks.assign(n, 0);
  r.turns_taken.assign(n, 0);
  r.last_ppeok_turn.assign(n, -2);
  r.ppeok_owner.assign(13, -1);
  r.passed_months.assign(n, 0);
  r.turn = config.dealer;
  return r;
}

// Every id once, none outside the deck.
bool distinct_ids(const Deck& deck, const std::vector<int>& ids, std::vector<char>& seen) {
  for (int id : ids) {
    // The range test must come first, since the id then indexes `seen`, which needs one entry for
    // each card of the deck.
    if (!deck.valid(id) || seen[static_cast<std::size_t>(id)]) return false;
    seen[static_cast<std::size_t>(id)] = 1;
  }
  return true;
}

// Gives the month whose fourth card turns up first in the hand, or 0 when there is none. Bonus
// cards have month 0 and are left out, so that 0 stays free to mean "none".
int chongtong_month(const Deck& deck, const std::vector<int>& hand) {
  int count[13] = {};
  for (int id : hand) {
    const int m = deck.month(id);
    if (m > 0 && ++count[m] == 4) return m;
  }
  return 0;
}

// Lays the cards out in deal order: floor, then each hand from the dealer on, the rest is the
// pile. A bonus card on the floor belongs to the dealer; the pile refills its place.
Round lay_out(std::shared_ptr<const Deck> deck, const RoundConfig& config,
              const std::vector<int>& order, const Mission& mission) {
  Round r = blank(deck, config);
  r.mission = mission;
  r.order = order;
  const Sizes sz = sizes_for(config.seats);
  std::size_t next = 0;
  for (int i = 0; i < sz.floor; ++i) r.floor.push_back(order[next++]);
  for (int k = 0; k < config.seats; ++k) {
    // With three seats and dealer 2, the hands are filled in the order 2, 0, 1, each one
    // completely before the next.
    auto& hand = r.hands[static_cast<std::size_t>((config.dealer + k) % config.seats)];
    for (int i = 0; i < sz.hand; ++i) hand.push_back(order[next++]);
  }
  r.pile.assign(order.begin() + static_cast<long>(next), order.end());

  auto& ev = r.deal_events;
  ev.push_back(events::deal(mission_json(mission), config.mult));
  // The index moves on just past ordinary cards. A card drawn from the pile into this place may be
  // a bonus card too, so the same place is looked at again; after an erase, the next floor card
  // has moved into it.
  for (std::size_t i = 0; i < r.floor.size();) {
    const int id = r.floor[i];
    if (!deck->card(id).bonus) {
      ++i;
      continue;
    }
    r.captured[static_cast<std::size_t>(config.dealer)].push_back(id);
    ev.push_back(event_json(events::bonus(config.dealer)));
    if (r.pile.empty()) {
      r.floor.erase(r.floor.begin() + static_cast<long>(i));
      continue;
    }
    r.floor[i] = r.pile.front();
    r.pile.erase(r.pile.begin());
  }
  return r;
}

// The month of which all four cards lie on the floor, 0 when none: such a floor can never be
// taken, so the deal does not count.
int dead_month(const Round& r) {
  int count[13] = {};
  for (int id : r.floor) {
    const int m = r.deck->month(id);
    if (m > 0 && ++count[m] == 4) return m;
  }
  return 0;
}

// A hand with four cards of one month wins at once.
void check_chongtong(Round& r) {
  // Seats are tried from the dealer on and the first match ends the search, so when two hands
  // qualify, the one that comes first in that order wins.
  for (int k = 0; k < r.seats; ++k) {
    const int seat = (r.config.dealer + k) % r.seats;
    if (chongtong_month(*r.deck, r.hands[static_cast<std::size_t>(seat)]) == 0) continue;
    Events ev{events::special(seat, "chongtong")};
    steps::finish(r, seat, "chongtong", ev);
    for (const Event& e : ev) r.deal_events.push_back(event_json(e));
    return;
  }
}

// Swaps each place, from the last down to the second, with a randomly drawn one. The number and
// order of the draws are part of what a seed means: changing this loop changes the round each seed
// gives.
std::vector<int> shuffled(const Deck& deck, Rng& rng) {
  std::vector<int> order(deck.cards.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
    std::swap(order[static_cast<std::size_t>(i)],
              order[static_cast<std::size_t>(rng.below(i + 1))]);
  return order;
}

// Dead floors are rare (well under 1 % of deals); this many in a row means a broken deck.
constexpr int MAX_REDEALS = 64;

}  // namespace

// Deals exactly the order given. There is no redeal here, so a floor with four cards of one month
// is a failure, unlike in deal_round.
Outcome<Round> deal_from_order(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                               const std::vector<int>& order, const Mission& mission) {
  using R = Outcome<Round>;
  if (!deck) return R::fail("no deck");
  if (auto why = check_config(config); !why.empty()) return R::fail(why);
  std::vector<char> seen(deck->cards.size(), 0);
  if (order.size() != deck->cards.size() || !distinct_ids(*deck, order, seen))
    return R::fail("the deal order must hold every card exactly once");
  // The deck pointer is moved away here, so the checks that need it come before, and later steps
  // reach the deck through the round.
  Round r = lay_out(std::move(deck), config, order, mission);
  if (dead_month(r) > 0) return R::fail("the deal lays four cards of one month on the floor");
  check_chongtong(r);
  return R::ok(std::move(r));
}

// Gives the month that makes deal_from_order refuse this order. It also answers 0 for a missing
// deck, a bad configuration or an incomplete order, so 0 alone does not mean the order can be
// dealt. The empty mission does no harm, as the mission has no influence on the floor.
int dead_floor_month(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                     const std::vector<int>& order) {
  if (!deck || !check_config(config).empty()) return 0;
  std::vector<char> seen(deck->cards.size(), 0);
  if (order.size() != deck->cards.size() || !distinct_ids(*deck, order, seen)) return 0;
  return dead_month(lay_out(std::move(deck), config, order, Mission{}));
}

Outcome<Round> deal_round(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                          std::uint64_t seed) {
  using R = Outcome<Round>;
  if (!deck) return R::fail("no deck");
  if (auto why = check_config(config); !why.empty()) return R::fail(why);
  // Everything the deal draws, redeals included, comes from this one generator, so the seed
  // alone fixes the round that is played.
  Rng rng(seed);
  // The generator serves the first shuffle, then the mission, then any further shuffles. Swapping
  // these two lines would give other rounds for the same seeds. The mission is drawn once and kept
  // through redeals.
  std::vector<int> order = shuffled(*deck, rng);
  const Mission mission = random_mission(*deck, rng);
  boost::json::array redeals;
  // Runs up to 65 times: the first deal and 64 redeals. The deck is copied into each layout, not
  // moved, because the next one may need it.
  for (int n = 0; n <= MAX_REDEALS; ++n) {
    Round r = lay_out(deck, config, order, mission);
    const int month = dead_month(r);
    // After one dead deal the list reads: the redeal, the deal, then any bonus cards. The events
    // of the dead layout itself vanish with its Round. An instant win is checked after the lists
    // are joined, so its events come last.
    if (month == 0) {
      // The dead deals come first, so a client that does not know "redeal" still sees one deal.
      redeals.insert(redeals.end(), r.deal_events.begin(), r.deal_events.end());
      r.deal_events = std::move(redeals);
      check_chongtong(r);
      return R::ok(std::move(r));
    }
    redeals.push_back(events::redeal(month));
    order = shuffled(*deck, rng);
  }
  return R::fail("no deal without four cards of one month on the floor");
}

// Takes a position as it stands: hands may be of any size and cards may be missing from it, but
// none may appear twice. It does not look for four of a month in a hand, so no seat wins at once
// here.
Outcome<Round> round_from_position(std::shared_ptr<const Deck> deck, const RoundConfig& config,
                                   const Position& p) {
  using R = Outcome<Round>;
  if (!deck) return R::fail("no deck");
  if (auto why = check_config(config); !why.empty()) return R::fail(why);
  const auto n = static_cast<std::size_t>(config.seats);
  if (p.hands.size() != n) return R::fail("a position needs a hand for every seat");
  if (!p.captured.empty() && p.captured.size() != n)
    return R::fail("captures must be given for every seat or for none");
  // A turn of -1 stands for the dealer.
  if (p.turn < -1 || p.turn >= config.seats) return R::fail("the turn must be one of the seats");
  std::vector<char> seen(deck->cards.size(), 0);
  // One `seen` list is shared by all the calls, which is how a card that lies both on the floor
  // and in a hand is caught.
  bool ok = distinct_ids(*deck, p.floor, seen) && distinct_ids(*deck, p.pile, seen);
  for (const auto& h : p.hands) ok = ok && distinct_ids(*deck, h, seen);
  for (const auto& c : p.captured) ok = ok && distinct_ids(*deck, c, seen);
  if (!ok) return R::fail("a position may hold each card at most once");
  // Bonus cards have month 0 and are not counted, so the floor of a position may hold them.
  for (int m = 1; m <= 12; ++m) {
    const auto on_floor =
        std::count_if(p.floor.begin(), p.floor.end(), [&](int id) { return deck->month(id) == m; });
    if (on_floor > 3) return R::fail("the floor cannot hold four cards of one month");
  }
  Round r = blank(deck, config);
  r.mission = p.mission;
  r.hands = p.hands;
  r.floor = p.floor;
  r.pile = p.pile;
  if (!p.captured.empty()) r.captured = p.captured;
  r.turn = p.turn >= 0 ? p.turn : config.dealer;
  if (!steps::can_act(r, r.turn)) {
    // Steps the turn back one seat before advance runs. Adding the seat count first keeps the
    // result from going negative: with three seats, turn 0 becomes (0 + 2) % 3 = 2.
    r.turn = (r.turn + config.seats - 1) % config.seats;
    Events ev;
    steps::advance(r, ev);
    for (const Event& e : ev) r.deal_events.push_back(event_json(e));
  }
  return R::ok(std::move(r));
}

}  // namespace drovik::rules
