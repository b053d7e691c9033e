#include "server/bots/hidden_deal.hpp"

#include <algorithm>
#include <cstdint>

namespace drovik::rules {
namespace {

// Out of a thousand, how often a sample still gives a seat a card of a month its plays said it
// lacks: a player may hold a pair back on purpose, so the sign is strong but not certain.
constexpr int LEAK = 100;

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

// The hidden cards the view accounts for: the other hands and the pile. In play that is every
// unseen card; a built position may leave some out of play.
std::size_t hidden_expected(const SeatView& v) {
  std::size_t n = static_cast<std::size_t>(std::max(v.pile, 0));
  for (std::size_t s = 0; s < v.hand_counts.size(); ++s)
    if (static_cast<int>(s) != v.seat) n += static_cast<std::size_t>(std::max(v.hand_counts[s], 0));
  return n;
}

// Uniform in [0, n) from one draw by a multiply, where `Rng::below` divides: a search shuffles
// thousands of times a decision, and a bias under one in four billion does not matter to it.
std::size_t index_below(Rng& rng, std::size_t n) {
  return static_cast<std::size_t>(((rng.next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

void shuffle(std::vector<int>& ids, Rng& rng) {
  for (std::size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[index_below(rng, i)]);
}

}  // namespace

HiddenDeal::HiddenDeal(const SeatView& view)
    : _view(view), _unseen(hidden_cards(view)), _dealt(hidden_expected(view)) {}

const std::vector<int>& HiddenDeal::sample(Rng& rng) {
  const SeatView& v = _view;
  _out.clear();
  if (!possible()) return _out;
  shuffle(_unseen, rng);
  _used.assign(_unseen.size(), 0);
  const int seats = std::min(v.seats, static_cast<int>(v.hand_counts.size()));
  for (int s = 0; s < seats; ++s) {
    if (s == v.seat) continue;
    const auto si = static_cast<std::size_t>(s);
    const unsigned passed = si < v.passed_months.size() ? v.passed_months[si] : 0;
    const std::size_t want = _out.size() + static_cast<std::size_t>(std::max(v.hand_counts[si], 0));
    // First the cards the seat's plays leave likely (and a few others), then whatever is left.
    for (int pass = 0; pass < 2 && _out.size() < want; ++pass)
      for (std::size_t i = 0; i < _unseen.size() && _out.size() < want; ++i) {
        if (_used[i]) continue;
        const bool unlikely = passed & (1u << v.deck->month(_unseen[i]));
        if (pass == 0 && unlikely && static_cast<int>(rng.next() % 1000) >= LEAK) continue;
        _used[i] = 1;
        _out.push_back(_unseen[i]);
      }
  }
  for (std::size_t i = 0; i < _unseen.size() && _out.size() < _dealt; ++i)
    if (!_used[i]) _out.push_back(_unseen[i]);
  return _out;
}

}  // namespace drovik::rules
