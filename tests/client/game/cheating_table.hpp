#pragma once
// A scripted table server for the deal check: it commits to a server seed, deals a round from
// an order, turns pile cards and reveals the deal in its result, and can cheat at each step.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/json.hpp>

namespace drovik::test {

struct ScriptedDeal {
  // What the server does wrong, if anything.
  enum class Cheat {
    none,
    hand,            // deals the player a card that is not the order's
    floor,           // lays a floor card that is not the order's
    turned,          // turns a pile card out of order
    seed,            // reveals a server seed other than the committed one
    order,           // reveals an order that the seeds do not give
    client_seed,     // reveals another client seed for the player than the one sent
    late_commitment  // deals from a commitment first shown with the deal itself
  };

  explicit ScriptedDeal(Cheat cheat = Cheat::none) : cheat(cheat) {}

  // The first update: a waiting table that shows the commitment.
  boost::json::object waiting() const;
  // The deal, one play and turn by a bot, and the result with the reveal. `client_seed` is
  // the player's seed as sent (hex), "" for none.
  std::vector<boost::json::object> round(const std::string& client_seed) const;

  Cheat cheat;
  std::vector<std::uint8_t> server_seed = std::vector<std::uint8_t>(32, 0x42);
  std::string commitment() const;
};

}  // namespace drovik::test
