#include "server/bots/bot.hpp"

#include <algorithm>

#include "server/bots/card_values.hpp"

namespace drovik::rules {
namespace {

// Small random jitter so equal choices do not always go the same way.
double jitter(Rng& rng) {
  return rng.below(1000) / 100000.0;
}

int month_of(const SeatView& v, int id) {
  return v.deck->month(id);
}

std::vector<int> floor_of_month(const SeatView& v, int month) {
  std::vector<int> out;
  for (int id : v.floor)
    if (month_of(v, id) == month) out.push_back(id);
  return out;
}

// What a card left on the floor may hand to an opponent: its worth to the keenest of them,
// times the chance that one of them holds its month.
double feeding_risk(const SeatView& v, const CardValues& values, int card) {
  const int month = month_of(v, card);
  const int unseen = values.unseen_of_month(month);
  if (unseen == 0) return 0;
  const double chance = std::min(1.0, 0.35 * unseen);
  return chance * values.worth_to_opponents(card);
}

// The immediate worth of taking `card` with the floor cards it matches.
double capture_worth(const SeatView& v, const CardValues& values, int card) {
  const auto matches = floor_of_month(v, month_of(v, card));
  switch (matches.size()) {
    case 0:
      return -feeding_risk(v, values, card);
    case 1:
      return values.worth(card) + values.worth(matches[0]);
    case 2:
      return values.worth(card) + std::max(values.worth(matches[0]), values.worth(matches[1])) -
             0.5 * feeding_risk(v, values, std::min(matches[0], matches[1]));
    default: {
      double sum = values.worth(card) + values.steal_worth();
      for (int id : matches) sum += values.worth(id);
      return sum;
    }
  }
}

double play_score(const SeatView& v, const CardValues& values, const Action& a) {
  switch (a.t) {
    case ActionType::Play:
      if (v.deck->card(a.card).bonus) return 100;  // free: a junk card and another draw
      // Holding two of a month keeps a sure capture for later; playing one early risks less.
      return capture_worth(v, values, a.card) + (a.can_shake ? 1.5 : 0);
    case ActionType::Bomb: {
      double sum = values.steal_worth() + 4;  // the steal, the doubled payout and two passes
      for (int id : v.hand)
        if (month_of(v, id) == a.month) sum += values.worth(id);
      for (int id : floor_of_month(v, a.month)) sum += values.worth(id);
      return sum;
    }
    case ActionType::Flip:
      return 0.8;  // keeps the hand for later turns
    default:
      return 0;
  }
}

bool should_go(const SeatView& v) {
  const auto me = static_cast<std::size_t>(v.seat);
  int best_other = 0;
  for (std::size_t s = 0; s < v.scores.size(); ++s)
    if (s != me) best_other = std::max(best_other, v.scores[s].total);
  const int cards_left = static_cast<int>(v.hand.size());
  if (cards_left < 3) return false;
  if (v.seats == 2) return best_other <= v.threshold / 2 && v.go[me] < 3;
  return best_other <= 1 && v.go[me] < 2 && cards_left >= 4;
}

}  // namespace

Bot::Bot(std::uint64_t seed) : _rng(seed) {}

Action Bot::choose(const SeatView& v) {
  if (v.legal.empty()) return {};
  if (v.phase == Phase::Drovik) return {should_go(v) ? ActionType::Go : ActionType::Stop};
  const CardValues values(v);
  if (v.phase == Phase::Pick) {
    Action best = v.legal.front();
    double best_worth = -1e9;
    for (const auto& a : v.legal) {
      const double w = values.worth(a.card) + jitter(_rng);
      if (w > best_worth) best_worth = w, best = a;
    }
    return best;
  }
  Action best = v.legal.front();
  double best_score = -1e9;
  for (const auto& a : v.legal) {
    const double s = play_score(v, values, a) + jitter(_rng);
    if (s > best_score) best_score = s, best = a;
  }
  if (best.t == ActionType::Play && best.can_shake) best.shake = true;
  return best;
}

Action random_action(const SeatView& view, Rng& rng) {
  if (view.legal.empty()) return {};
  return view.legal[static_cast<std::size_t>(rng.below(static_cast<int>(view.legal.size())))];
}

}  // namespace drovik::rules
