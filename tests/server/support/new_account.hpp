#pragma once
// An account made as POST /api/player makes it, for the tests that drive a lobby directly: its
// name and avatar read from `body` (the refusal when they will not do), then stored.

#include <boost/json/object.hpp>

#include "server/lobby/lobby.hpp"

namespace drovik::server::testing {

inline Reply new_account(Lobby& lobby, const boost::json::object& body) {
  AccountRecord draft;
  if (auto refused = Lobby::read_new_account(body, draft)) return *refused;
  return lobby.create_account(draft);
}

}  // namespace drovik::server::testing
