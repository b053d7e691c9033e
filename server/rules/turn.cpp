#include "server/rules/round.hpp"

namespace drovik::rules {

ApplyResult apply(Round&, int, const Action&) {
  return {"not your turn", {}};
}

}  // namespace drovik::rules
