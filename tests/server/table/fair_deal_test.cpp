// Committed deals at a live table: the commitment comes first and nothing before the result
// gives the seed away, client seeds count only for the commitment their client was sent, and
// the checker in tools/ passes a real round's log and fails a tampered one.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "platform/crypto/hex.hpp"
#include "server/fair/deck_order.hpp"
#include "tests/server/support/round_checker.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
namespace fair = drovik::server::fair;
namespace crypto = drovik::crypto;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

const std::string CLIENT_SEED = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

ServerConfig random_deals() {
  ServerConfig c = fast_config();
  c.deal_seed.reset();
  return c;
}

bool is(const json::object& m, const char* t) {
  auto it = m.find("t");
  return it != m.end() && it->value() == t;
}

bool has_event(const json::object& m, const char* e) {
  if (!is(m, "update")) return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

const json::object& st(const json::object& m) {
  return m.at("st").as_object();
}

std::string commit_of(const json::object& m) {
  auto it = st(m).find("commit");
  return it != st(m).end() && it->value().is_string() ? std::string(it->value().as_string()) : "";
}

// Sits at a fresh practice table: the first update comes back. The tables' time stands still
// until then, so that the seat is not given away while a slow machine is still connecting.
std::optional<json::object> sit(WsClient& ws, const RunningServer& s, bool sends_seeds) {
  const std::string who = s.new_player("Fair");
  s.table_clock().hold();
  auto r = s.call("POST", "/api/match", R"({"room":"practice"})", who);
  EXPECT_EQ(r.status, 200) << r.text;
  if (r.status != 200 ||
      !ws.connect(s.port(), "/api/table/" + std::string(r.json["table"].as_string()))) {
    s.table_clock().release();
    return std::nullopt;
  }
  json::object hello{{"t", "hello"},
                     {"id", who.substr(0, who.find(':'))},
                     {"token", who.substr(who.find(':') + 1)}};
  if (sends_seeds) hello["seeds"] = true;
  ws.send(hello);
  auto first = ws.next(5s);
  s.table_clock().release();
  return first;
}

// Plays the first legal move whenever it is this client's turn, until a result arrives.
std::optional<json::object> play_to_result(WsClient& ws) {
  return ws.wait_for(
      [&](const json::object& m) {
        if (has_event(m, "result")) return true;
        if (is(m, "update")) {
          const auto& legal = st(m).at("legal").as_array();
          if (!legal.empty()) ws.send({{"t", "act"}, {"a", legal[0]}});
        }
        return false;
      },
      20s);
}

const json::object& reveal_of(const json::object& result_update) {
  return st(result_update).at("result").as_object().at("deal").as_object();
}

}  // namespace

TEST(FairDeal, TheCommitmentComesFirstAndNothingBeforeTheResultGivesTheSeedAway) {
  RunningServer s;
  WsClient ws;
  auto first = sit(ws, s, false);
  ASSERT_TRUE(first);
  const std::string shown = commit_of(*first);
  ASSERT_EQ(shown.size(), 64u) << json::serialize(*first);
  auto result = play_to_result(ws);
  ASSERT_TRUE(result);
  const auto& reveal = reveal_of(*result);
  const std::string seed(reveal.at("seed").as_string());
  EXPECT_EQ(reveal.at("commit").as_string(), shown);
  auto bytes = crypto::from_hex(seed, 32);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(crypto::to_hex(crypto::sha256(*bytes)), shown);
  // The order and the seed appear only in the result; every update carries the next commitment.
  const std::string order = json::serialize(reveal.at("order"));
  const auto& seen = ws.seen();
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    const std::string text = json::serialize(seen[i]);
    EXPECT_EQ(text.find(seed), std::string::npos) << "message " << i;
    EXPECT_EQ(text.find(order), std::string::npos) << "message " << i;
    if (is(seen[i], "update")) {
      EXPECT_EQ(commit_of(seen[i]).size(), 64u) << "message " << i;
    }
  }
  EXPECT_NE(commit_of(*result), shown) << "the next deal has a commitment of its own";
}

TEST(FairDeal, AClientSeedCountsOnlyForTheCommitmentItsClientWasSent) {
  RunningServer s(random_deals());
  WsClient ws;
  auto first = sit(ws, s, true);
  ASSERT_TRUE(first);
  // A seed for a commitment this client was never sent is ignored; the deal waits for one.
  ws.send({{"t", "seed"},
           {"commit", std::string(64, 'a')},
           {"seed", "ffffffffffffffffffffffffffffffff"}});
  ws.send({{"t", "seed"}, {"commit", commit_of(*first)}, {"seed", CLIENT_SEED}});
  auto result = play_to_result(ws);
  ASSERT_TRUE(result);
  const auto& seeds = reveal_of(*result).at("seeds").as_array();
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[0].as_string(), CLIENT_SEED);
  EXPECT_TRUE(seeds[1].is_null()) << "a bot sends no seed";
  EXPECT_EQ(verify_round_log(ws.seen()), 0);
}

TEST(FairDeal, AnOlderClientThatSendsNoSeedIsDealtAtOnce) {
  RunningServer s(random_deals());
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, false));
  auto deal = ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 1s);
  ASSERT_TRUE(deal) << "the deal waited for a seed that an older client never sends";
  auto result = play_to_result(ws);
  ASSERT_TRUE(result);
  EXPECT_TRUE(reveal_of(*result).at("seeds").as_array()[0].is_null());
  EXPECT_EQ(verify_round_log(ws.seen()), 0);
}

TEST(FairDeal, TheCheckerPassesARealRoundAndFailsATamperedOne) {
  RunningServer s;  // fixed deals: a committed round verifies all the same
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, false));
  ASSERT_TRUE(play_to_result(ws));
  const std::vector<json::object> log = ws.seen();
  EXPECT_EQ(verify_round_log(log), 0);

  // Each tampering changes one thing the checker must catch.
  using Tamper = std::function<bool(std::vector<json::object>&)>;
  auto first_update_with = [](std::vector<json::object>& messages, const char* event) {
    for (auto& m : messages)
      if (has_event(m, event)) return &m;
    return static_cast<json::object*>(nullptr);
  };
  auto reveal_in = [](std::vector<json::object>& messages) -> json::object* {
    for (auto& m : messages)
      if (has_event(m, "result"))
        return &m["st"].as_object()["result"].as_object()["deal"].as_object();
    return nullptr;
  };
  const std::vector<std::pair<const char*, Tamper>> tampers = {
      {"a turned card",
       [&](std::vector<json::object>& messages) {
         auto* m = first_update_with(messages, "flip");
         if (!m) return false;
         for (auto& e : (*m)["ev"].as_array()) {
           auto& o = e.as_object();
           if (o["e"] == "flip") o["card"] = (o["card"].to_number<int>() + 1) % 48;
         }
         return true;
       }},
      {"the dealt hand",
       [&](std::vector<json::object>& messages) {
         auto* m = first_update_with(messages, "deal");
         if (!m) return false;
         auto& hand = (*m)["st"].as_object()["view"].as_object()["hand"].as_array();
         auto& floor = (*m)["st"].as_object()["view"].as_object()["floor"].as_array();
         std::swap(hand[0], floor[0]);
         return true;
       }},
      {"the server seed",
       [&](std::vector<json::object>& messages) {
         auto* r = reveal_in(messages);
         if (!r) return false;
         std::string seed((*r)["seed"].as_string());
         seed[0] = seed[0] == '0' ? '1' : '0';
         (*r)["seed"] = seed;
         return true;
       }},
      {"the order and commitment together",
       [&](std::vector<json::object>& messages) {
         // A seed chosen after the deal hashes to a commitment nobody was shown.
         auto* r = reveal_in(messages);
         if (!r) return false;
         crypto::Digest other{};
         other.fill(9);
         (*r)["seed"] = crypto::to_hex(other);
         (*r)["commit"] = crypto::to_hex(crypto::sha256(other));
         auto order = fair::deck_order(fair::deal_digest(other, 1, {}), 51);
         json::array ids;
         for (int id : order) ids.push_back(id);
         (*r)["order"] = ids;
         return true;
       }},
  };
  for (const auto& [name, tamper] : tampers) {
    auto copy = log;
    ASSERT_TRUE(tamper(copy)) << name;
    EXPECT_EQ(verify_round_log(copy), 1) << name;
  }
}
