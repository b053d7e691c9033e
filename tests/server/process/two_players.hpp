#pragma once
// Two players at one Matgo table of a server program, for the tests of how it stops: seated by
// the lobby, connected, and dealt a round that waits for their moves.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "tests/server/support/server_process.hpp"

namespace drovik::server::testing {

// The first Matgo deal of this seed leaves the round to be played (checked by `sit`).
inline constexpr const char* PLAYED_ROUND_SEED = "--deal-seed=1";

inline boost::json::object hello_for(const std::string& who) {
  return {{"t", "hello"},
          {"id", who.substr(0, who.find(':'))},
          {"token", who.substr(who.find(':') + 1)}};
}

inline bool has_event(const boost::json::object& m, const char* e) {
  if (m.at("t") != "update") return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

inline int64_t rounds_of(const ServerProcess& s, const std::string& who) {
  return s.call("GET", "/api/me", "", who)
      .json["profile"]
      .as_object()["rounds"]
      .to_number<int64_t>();
}

// Two players at a Matgo table whose round waits for their moves (no clock moves it for them).
struct TwoPlayers {
  std::string host, guest;
  WsClient a, b;

  ::testing::AssertionResult sit(const ServerProcess& s) {
    host = s.new_player();
    guest = s.new_player();
    auto first = s.call("POST", "/api/match", R"({"room":"mg-rookie"})", host);
    auto second = s.call("POST", "/api/match", R"({"room":"mg-rookie"})", guest);
    if (first.status != 200 || second.status != 200 || first.json != second.json) {
      return ::testing::AssertionFailure() << first.text << " " << second.text;
    }
    const std::string table = "/api/table/" + std::string(first.json["table"].as_string());
    if (!a.connect(s.port(), table) || !b.connect(s.port(), table)) {
      return ::testing::AssertionFailure() << "no connection";
    }
    a.send(hello_for(host));
    b.send(hello_for(guest));
    auto dealt = a.wait_for([](const boost::json::object& m) { return has_event(m, "deal"); },
                            std::chrono::seconds(10));
    if (!dealt) return ::testing::AssertionFailure() << "no deal";
    if (has_event(*dealt, "result") || dealt->at("st").as_object().at("phase") != "playing") {
      return ::testing::AssertionFailure() << "the deal of the seed ends the round: choose another";
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace drovik::server::testing
