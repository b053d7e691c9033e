#include "server/bots/bot.hpp"

namespace drovik::rules {

Bot::Bot(std::uint64_t seed) : _rng(seed) {}

Action Bot::choose(const SeatView& view) {
  return random_action(view, _rng);
}

Action random_action(const SeatView& view, Rng& rng) {
  if (view.legal.empty()) return {};
  return view.legal[static_cast<std::size_t>(rng.below(static_cast<int>(view.legal.size())))];
}

}  // namespace drovik::rules
