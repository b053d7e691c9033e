#include "server/bots/strong_bot.hpp"

#include <algorithm>
#include <cmath>

#include "server/bots/playout.hpp"

namespace drovik::rules {
namespace {

// Playouts per decision, shared out among the moves; this keeps a decision within a few
// milliseconds on one core.
constexpr int PLAYOUTS = 720;
constexpr int MIN_SAMPLES = 12;
constexpr int MAX_SAMPLES = 160;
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
  const int samples =
      std::clamp(PLAYOUTS / static_cast<int>(moves.size()), MIN_SAMPLES, MAX_SAMPLES);
  std::vector<double> total(moves.size(), 0.0);
  std::vector<double> each(moves.size() * static_cast<std::size_t>(samples), 0.0);
  for (int k = 0; k < samples; ++k) {
    shuffle(unseen, _rng);
    const std::vector<int> hidden(unseen.begin(), unseen.begin() + static_cast<long>(dealt));
    const Playout start(masks, v, hidden);
    // Every move meets the same hidden cards, so their difference is the move's own.
    for (std::size_t i = 0; i < moves.size(); ++i) {
      Playout p = start;
      p.apply(moves[i]);
      const double coins = p.finish_for(v.seat);
      // GO or STOP is weighed by the coins alone.
      const double won = v.phase == Phase::Drovik ? 0 : coins > 0 ? 1 : coins < 0 ? -1 : 0;
      total[i] += coins + WIN_WORTH * won;
      each[static_cast<std::size_t>(k) * moves.size() + i] = coins + WIN_WORTH * won;
    }
  }
  const auto best =
      static_cast<std::size_t>(std::max_element(total.begin(), total.end()) - total.begin());
  if (v.phase == Phase::Drovik) return moves[best];
  // The easy bot's move stands unless the search is sure it found better: a difference within
  // the noise of the samples is no reason to leave it.
  Action easy = _easy.choose(v);
  if (easy.t == ActionType::Play && easy.can_shake) easy.shake = true;
  const auto e =
      static_cast<std::size_t>(std::find(moves.begin(), moves.end(), easy) - moves.begin());
  if (e >= moves.size() || e == best) return moves[best];
  double sum = 0, sq = 0;
  for (int k = 0; k < samples; ++k) {
    const double d = each[static_cast<std::size_t>(k) * moves.size() + best] -
                     each[static_cast<std::size_t>(k) * moves.size() + e];
    sum += d;
    sq += d * d;
  }
  const double mean = sum / samples;
  const double var = std::max(0.0, sq / samples - mean * mean);
  return mean > MARGIN * std::sqrt(var / samples) ? moves[best] : moves[e];
}

}  // namespace drovik::rules
