#pragma once
// One deal before it is dealt: the server seed, its published SHA-256 commitment, who has been
// sent that commitment and the client seeds they answered with. A client seed counts only from
// an account that was sent the commitment first, and only its first seed counts.

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/fair/deck_order.hpp"

namespace drovik::server::fair {

class CommittedDeal {
 public:
  explicit CommittedDeal(const Digest& server_seed);

  const Digest& server_seed() const { return _seed; }
  // The SHA-256 of the server seed, in hex.
  const std::string& commitment() const { return _commitment; }

  // The account's connection was sent the commitment.
  void shown_to(int64_t account_id);
  // A client seed offered for `commitment`; true when it was taken.
  bool offer(int64_t account_id, std::string_view commitment, std::string_view seed_hex);
  std::optional<ClientSeed> seed_of(int64_t account_id) const;

 private:
  Digest _seed;
  std::string _commitment;
  std::set<int64_t> _shown;
  std::map<int64_t, ClientSeed> _seeds;
};

// What the result reveals of a deal: its round and dealer, commitment, server seed, the client
// seeds per seat (null for a seat that gave none) and the deck order.
boost::json::object reveal_json(const CommittedDeal& deal, std::uint64_t round, int dealer,
                                const std::vector<std::optional<ClientSeed>>& seeds,
                                const std::vector<int>& order);

}  // namespace drovik::server::fair
