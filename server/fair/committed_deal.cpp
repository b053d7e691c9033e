/*
 * Holds the server seed fixed from construction and gathers client seeds against its hash. An
 * account has to pass through shown_to() before offer() will take its seed, and seed_of() later
 * hands that seed back by account. reveal_json() then publishes the server seed beside the
 * commitment, so a player can hash the one and compare it with the other.
 */
#include "server/fair/committed_deal.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "platform/crypto/hex.hpp"

namespace drovik::server::fair {

namespace {

// Accounts that can be shown one deal: the seats and watchers of one table, with room to spare.
constexpr std::size_t MAX_ACCOUNTS = 64;

}  // namespace

CommittedDeal::CommittedDeal(const Digest& server_seed)
    : _seed(server_seed), _commitment(crypto::to_hex(crypto::sha256(server_seed))) {}

void CommittedDeal::shown_to(int64_t account_id) {
  // Past the cap an account is left out without an error, and its later offer() is refused.
  if (_shown.size() < MAX_ACCOUNTS) _shown.insert(account_id);
}

bool CommittedDeal::offer(int64_t account_id, std::string_view commitment,
                          std::string_view seed_hex) {
  if (commitment != _commitment || !_shown.contains(account_id) || _seeds.contains(account_id))
    return false;
  // A seed that does not parse stores nothing, so the account may still offer another.
  auto bytes = crypto::from_hex(seed_hex, sizeof(ClientSeed));
  if (!bytes) return false;
  ClientSeed seed{};
  std::copy(bytes->begin(), bytes->end(), seed.begin());
  _seeds.emplace(account_id, seed);
  return true;
}

std::optional<ClientSeed> CommittedDeal::seed_of(int64_t account_id) const {
  auto it = _seeds.find(account_id);
  if (it == _seeds.end()) return std::nullopt;
  return it->second;
}

boost::json::object reveal_json(const CommittedDeal& deal, std::uint64_t round, int dealer,
                                const std::vector<std::optional<ClientSeed>>& seeds,
                                const std::vector<int>& order) {
  boost::json::array seed_list;
  for (const auto& seed : seeds) {
    // The null keeps each later seed at its own seat's index.
    if (seed)
      seed_list.push_back(boost::json::string(crypto::to_hex(*seed)));
    else
      seed_list.push_back(nullptr);
  }
  boost::json::array ids;
  for (int id : order) ids.push_back(id);
  return {{"round", round},
          {"dealer", dealer},
          {"commit", deal.commitment()},
          {"seed", crypto::to_hex(deal.server_seed())},
          {"seeds", std::move(seed_list)},
          {"order", std::move(ids)}};
}

}  // namespace drovik::server::fair
