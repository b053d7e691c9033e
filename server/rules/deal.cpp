#include "server/rules/round.hpp"

namespace drovik::rules {

Outcome<Round> deal_round(std::shared_ptr<const Deck>, const RoundConfig&, std::uint64_t) {
  return Outcome<Round>::fail("not dealt yet");
}
Outcome<Round> deal_from_order(std::shared_ptr<const Deck>, const RoundConfig&,
                               const std::vector<int>&, const Mission&) {
  return Outcome<Round>::fail("not dealt yet");
}
Outcome<Round> round_from_position(std::shared_ptr<const Deck>, const RoundConfig&,
                                   const Position&) {
  return Outcome<Round>::fail("not dealt yet");
}

}  // namespace drovik::rules
