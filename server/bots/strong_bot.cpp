#include "server/bots/strong_bot.hpp"

#include <algorithm>
#include <cmath>

#include "server/bots/playout.hpp"

namespace drovik::rules {
namespace {

// The work of one decision, in playout moves: a playout's cost is its length, so a decision late
// in the round, whose playouts are short, gets more samples for the same few milliseconds.
constexpr long WORK = 15000;
constexpr int MIN_SAMPLES = 12;
constexpr int MAX_SAMPLES = 2000;
// A card is played to win the round first and for coins second: rounds won are what players
// feel, and a big score that loses the round more often is no better play.
constexpr double WIN_WORTH = 1000;
// How sure the search must be, in standard errors of the paired difference over the samples,
// before it overrules the easy bot's move; measured best of 0.5, 1 and 2.
constexpr double MARGIN = 1.0;

// Every card the seat cannot see: not in its hand, on the floor or among any captures.
std::vector<int> hidden_cards(const SeatView& v) {
  std::vector<char> seen(v.deck->cards.size(), 0);
  auto mark = [&](const std::vector<int>& ids) {
    for (int id : ids)
      if (v.deck->valid(id)) seen[static_cast<std::size_t>(id)] = 1;
  };
  mark(v.hand);
  mark(v.floor);
  for (const auto& c : v.captured) mark(c);
  std::vector<int> out;
  for (std::size_t id = 0; id < seen.size(); ++id)
    if (!seen[id]) out.push_back(static_cast<int>(id));
  return out;
}

// The hidden cards the view accounts for: the other hands and the pile.
std::size_t hidden_expected(const SeatView& v) {
  std::size_t n = static_cast<std::size_t>(std::max(v.pile, 0));
  for (std::size_t s = 0; s < v.hand_counts.size(); ++s)
    if (static_cast<int>(s) != v.seat) n += static_cast<std::size_t>(std::max(v.hand_counts[s], 0));
  return n;
}

void shuffle(std::vector<int>& ids, Rng& rng) {
  for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i)
    std::swap(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(rng.below(i + 1))]);
}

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
  // In play every unseen card is in another hand or the pile; a built position may leave some
  // out of play, and then each sample deals only as many as the hands and the pile hold.
  std::vector<int> unseen = hidden_cards(v);
  const std::size_t dealt = hidden_expected(v);
  if (unseen.size() < dealt) return _easy.choose(v);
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
      shuffle(unseen, _rng);
      const std::vector<int> hidden(unseen.begin(), unseen.begin() + static_cast<long>(dealt));
      const Playout start(masks, v, hidden);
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
