// A dead deal at a table is revealed like any deal and the round is dealt again from a new
// commitment, which the clients see, and may answer with a seed, before that deal is dealt.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "server/lobby/rooms.hpp"
#include "server/table/table.hpp"
#include "tests/server/rules/deck_fixture.hpp"
#include "tests/server/support/round_checker.hpp"

namespace json = boost::json;

namespace drovik::server {
namespace {

// With fixed deals, this table seed makes the first deal at practice lay a whole month on the
// floor (found by trying seeds in order).
constexpr uint64_t DEAD_FIRST_DEAL = 651;

// Takes the place of a connection, so the table's answers can be read without a socket. Every
// message is parsed and kept in the order it was sent: the front holds the first state the client
// saw and the back the latest one.
class RecordingClient : public TableClient {
 public:
  void send(std::string text) override { sent.push_back(json::parse(text).as_object()); }
  void close() override {}
  void delay_output(int64_t) override {}
  std::vector<json::object> sent;
};

// A message without "ev" counts as having no such event, because at() would throw on the absent
// key.
bool has_event(const json::object& m, const char* e) {
  if (!m.contains("ev")) return false;
  for (const auto& ev : m.at("ev").as_array())
    if (ev.at("e") == e) return true;
  return false;
}

std::string commit_of(const json::object& m) {
  return std::string(m.at("st").at("commit").as_string());
}

struct PracticeTable {
  // The player has to be seated before the client is attached to that seat. Auto-play comes last,
  // so that a later round runs to its end without the test choosing moves. When no seeds are
  // awaited, the dead deal and its redeal are already in client.sent once this returns.
  explicit PracticeTable(bool sends_seeds) {
    EXPECT_TRUE(table.add_player({1, "Ari", 0, 1000}, now));
    table.attach(1, &client, now, sends_seeds);
    table.on_message(&client, {{"t", "auto"}, {"on", true}}, now);
  }
  // The commitment names the deal that the seed is for, so callers read it from the message that
  // announced that deal.
  void send_seed(const std::string& commitment) {
    table.on_message(&client,
                     {{"t", "seed"}, {"commit", commitment}, {"seed", std::string(32, '5')}}, now);
  }
  // Moves the clock on until the round's result has been sent.
  bool play_to_result() {
    // Looks before it ticks, so a result that is already the last message counts without moving
    // the clock. On success the result is client.sent.back(), which the callers read. The bound
    // allows 10000 steps of 100 ms, which is 1000 s of table time and no real waiting.
    for (int step = 0; step < 10000; ++step) {
      if (!client.sent.empty() && has_event(client.sent.back(), "result")) return true;
      now += 100;
      table.tick(now);
    }
    return false;
  }

  // Time stands still unless a test changes this and passes it to tick.
  int64_t now = 0;
  // Declared before the table, so it is destroyed after it and the address given to attach stays
  // valid for the table's whole life.
  RecordingClient client;
  Table table{"t",
              *find_room("practice"),
              rules::testing::test_deck(),
              TableTiming{},
              [](auto, auto) {},
              DEAD_FIRST_DEAL,
              DealSeeds::fixed,
              0};
};

// The pointer leads into the vector itself and may dangle as soon as another message is recorded.
// Callers copy what they need from it before they let the table send more.
const json::object* first_with(const std::vector<json::object>& sent, const char* event) {
  for (const auto& m : sent)
    if (has_event(m, event)) return &m;
  return nullptr;
}

TEST(Redeal, TheDeadDealIsRevealedAndTheNextDealComesFromACommitmentShownBefore) {
  PracticeTable t(false);
  ASSERT_FALSE(t.client.sent.empty());
  const std::string first_commitment = commit_of(t.client.sent.front());
  const auto* redeal = first_with(t.client.sent, "redeal");
  ASSERT_NE(redeal, nullptr) << "the chosen seed no longer gives a dead deal";
  EXPECT_FALSE(has_event(*redeal, "deal")) << "the dead deal has an update of its own";
  const auto& dead = redeal->at("ev").as_array()[0].as_object();
  EXPECT_EQ(dead.at("deal").at("commit").as_string(), first_commitment);
  // The update that reveals the dead deal already carries the next commitment in its state. It is
  // copied here because play_to_result makes client.sent grow.
  const std::string next_commitment = commit_of(*redeal);
  EXPECT_NE(next_commitment, first_commitment);
  ASSERT_TRUE(t.play_to_result());
  const auto& result = t.client.sent.back().at("st").at("result").at("deal").as_object();
  EXPECT_EQ(result.at("commit").as_string(), next_commitment);
  EXPECT_EQ(result.at("round"), 1) << "a redeal keeps the round's number";
  EXPECT_EQ(testing::verify_round_log(t.client.sent), 0);
}

TEST(Redeal, AClientThatSendsSeedsIsWaitedForBeforeEachDeal) {
  PracticeTable t(true);
  EXPECT_EQ(first_with(t.client.sent, "redeal"), nullptr) << "the first deal waits for a seed";
  t.send_seed(commit_of(t.client.sent.back()));
  const auto* redeal = first_with(t.client.sent, "redeal");
  ASSERT_NE(redeal, nullptr);
  EXPECT_EQ(first_with(t.client.sent, "deal"), nullptr) << "the redeal waits for a seed too";
  // The first seed was spent on the dead deal. This one must name the new commitment from the
  // redeal update.
  t.send_seed(commit_of(*redeal));
  EXPECT_NE(first_with(t.client.sent, "deal"), nullptr) << "the seed lets the deal go at once";
  ASSERT_TRUE(t.play_to_result());
  EXPECT_EQ(testing::verify_round_log(t.client.sent), 0);
}

TEST(Redeal, AMissingSeedHoldsTheDealOnlyForAMoment) {
  PracticeTable t(true);
  // The client attached at time 0, so a tick at seed_wait_ms - 1 must still hold the deal back,
  // and the tick one millisecond later, at exactly seed_wait_ms, must let it go.
  t.now += TableTiming{}.seed_wait_ms - 1;
  t.table.tick(t.now);
  EXPECT_EQ(first_with(t.client.sent, "redeal"), nullptr);
  t.now += 1;
  t.table.tick(t.now);
  EXPECT_NE(first_with(t.client.sent, "redeal"), nullptr);
}

}  // namespace
}  // namespace drovik::server
