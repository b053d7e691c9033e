#include "server/rules/round.hpp"

namespace drovik::rules {

std::vector<Action> legal(const Round&, int) {
  return {};
}

boost::json::array legal_json(const Round& r, int seat) {
  boost::json::array a;
  for (const auto& act : legal(r, seat)) a.push_back(action_json(act));
  return a;
}

}  // namespace drovik::rules
