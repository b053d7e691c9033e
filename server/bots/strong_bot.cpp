#include "server/bots/strong_bot.hpp"

#include <algorithm>
#include <cmath>

#include "server/bots/hidden_deal.hpp"
#include "server/bots/playout.hpp"

namespace drovik::rules {
namespace {

// The work of one decision, in playout moves: a playout's cost is its length, so a decision late
// in the round, whose playouts are short, gets more samples for the same few milliseconds.
constexpr long WORK = 26000;
constexpr int MIN_SAMPLES = 12;
constexpr int MAX_SAMPLES = 2000;
// A card is played to win the round first and for coins second: rounds won are what players
// feel, and a big score that loses the round more often is no better play.
constexpr double WIN_WORTH = 1000;
// How sure the search must be, in standard errors of the paired difference over the samples,
// before it overrules the easy bot's move; measured best of 0.5, 1 and 2.
constexpr double MARGIN = 1.0;

// The moves worth weighing: every legal one, a play that may shake always shaking (it only
// doubles the payout).
std::vector<Action> candidates(const SeatView& v) {
  std::vector<Action> out;
  for (Action a : v.legal) {
    if (a.t == ActionType::Play && a.can_shake) a.shake = true;
    out.push_back(a);
  }
  return out;
}

// One move's outcomes over its samples, and its paired difference to the baseline's.
class MoveTally {
 public:
  void add(double outcome, double baseline) {
    const double d = outcome - baseline;
    _total += outcome;
    _diff += d;
    _diff_sq += d * d;
    ++_n;
  }
  double mean() const { return _n > 0 ? _total / _n : 0.0; }
  // Whether the mean difference exceeds `margin` standard errors.
  bool beats_baseline_by(double margin) const {
    if (_n == 0) return false;
    const double mean = _diff / _n;
    const double var = std::max(0.0, _diff_sq / _n - mean * mean);
    return mean > margin * std::sqrt(var / _n);
  }

 private:
  double _total = 0, _diff = 0, _diff_sq = 0;
  int _n = 0;
};

}  // namespace

StrongBot::StrongBot(std::uint64_t seed) : _rng(seed), _easy(seed ^ 0x5bd1e995u) {}

Action StrongBot::choose(const SeatView& v) {
  if (v.legal.empty()) return {};
  if (v.phase == Phase::Pick || v.seat < 0 || v.seat >= 3 || v.deck->cards.size() > 64)
    return _easy.choose(v);
  HiddenDeal deal(v);
  if (!deal.possible()) return _easy.choose(v);
  const auto moves = candidates(v);
  if (moves.size() == 1) return moves.front();

  const DeckMasks masks(*v.deck);
  const bool go_or_stop = v.phase == Phase::Drovik;
  // The easy bot's move is weighed on every sample: the search must beat it to leave it.
  std::size_t baseline = moves.size();
  if (!go_or_stop) {
    Action easy = _easy.choose(v);
    if (easy.t == ActionType::Play && easy.can_shake) easy.shake = true;
    baseline =
        static_cast<std::size_t>(std::find(moves.begin(), moves.end(), easy) - moves.begin());
  }
  // Sequential halving: each stage spends an equal share of the work on the moves still in the
  // running, on fresh samples that every one of them meets, then drops the worse half (never
  // the baseline). The moves worth a closer look so get most of the samples.
  std::vector<std::size_t> alive(moves.size());
  for (std::size_t i = 0; i < alive.size(); ++i) alive[i] = i;
  std::vector<MoveTally> tally(moves.size());
  std::vector<double> outcome(moves.size(), 0.0);
  int stages = 1;
  while ((std::size_t{1} << stages) < moves.size()) ++stages;
  for (int stage = 0; stage < stages && alive.size() > 1; ++stage) {
    long work = 0;
    for (int k = 0; k < MAX_SAMPLES && (k < MIN_SAMPLES || work < WORK / stages); ++k) {
      const Playout start(masks, v, deal.sample(_rng));
      for (std::size_t i : alive) {
        Playout p = start;
        p.apply(moves[i]);
        const double coins = p.finish_for(v.seat);
        work += p.moves_played() + 1;
        // GO or STOP is weighed by the coins alone.
        const double won = go_or_stop ? 0 : coins > 0 ? 1 : coins < 0 ? -1 : 0;
        outcome[i] = coins + WIN_WORTH * won;
      }
      for (std::size_t i : alive)
        tally[i].add(outcome[i], baseline < moves.size() ? outcome[baseline] : 0.0);
    }
    std::stable_sort(alive.begin(), alive.end(), [&](std::size_t x, std::size_t y) {
      return tally[x].mean() > tally[y].mean();
    });
    alive.resize((alive.size() + 1) / 2);
    if (baseline < moves.size() && std::find(alive.begin(), alive.end(), baseline) == alive.end())
      alive.push_back(baseline);
  }
  std::size_t best = alive.front();
  for (std::size_t i : alive)
    if (tally[i].mean() > tally[best].mean()) best = i;
  if (baseline >= moves.size() || best == baseline) return moves[best];
  // The easy bot's move stands unless the search is sure it found better: a difference within
  // the noise of the samples is no reason to leave it.
  return tally[best].beats_baseline_by(MARGIN) ? moves[best] : moves[baseline];
}

}  // namespace drovik::rules
