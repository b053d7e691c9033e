// Strong bots search away from the table's thread: the pool's bounds, and a table that goes on
// without waiting whether the search answers, is refused or never comes back.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <condition_variable>
#include <future>
#include <mutex>

#include "server/lobby/rooms.hpp"
#include "server/table/bot_runner.hpp"
#include "server/table/table.hpp"
#include "tests/server/rules/deck_fixture.hpp"

namespace json = boost::json;

namespace drovik::server {
namespace {

TEST(PooledBotRunner, RunsSearchesAndPostsTheirMovesWithABoundedQueue) {
  std::mutex m;
  std::condition_variable posted;
  std::vector<std::function<void()>> inbox;  // what the table's thread has to run
  std::promise<void> started, release;
  std::shared_future<void> gate = release.get_future().share();
  std::vector<int> moves;
  {
    PooledBotRunner runner(1, 1, [&](std::function<void()> f) {
      std::lock_guard<std::mutex> lock(m);
      inbox.push_back(std::move(f));
      posted.notify_all();
    });
    auto done = [&](const rules::Action& a) { moves.push_back(a.card); };
    ASSERT_TRUE(runner.run(
        [&] {
          started.set_value();
          gate.wait();
          return rules::Action{rules::ActionType::Play, 1};
        },
        done));
    started.get_future().wait();
    // The one thread is busy: one search may wait, the next is refused.
    EXPECT_TRUE(runner.run([] { return rules::Action{rules::ActionType::Play, 2}; }, done));
    EXPECT_FALSE(runner.run([] { return rules::Action{rules::ActionType::Play, 3}; }, done));
    release.set_value();
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(10), [&] { return inbox.size() == 2; }));
  }
  // Nothing ran on the pool's side: the moves arrive when the table's thread runs them.
  EXPECT_TRUE(moves.empty());
  for (auto& f : inbox) f();
  EXPECT_EQ(moves, (std::vector<int>{1, 2}));
}

class RecordingClient : public TableClient {
 public:
  void send(std::string text) override { sent.push_back(json::parse(text).as_object()); }
  void close() override {}
  void delay_output(int64_t) override {}
  std::vector<json::object> sent;

  bool saw_play_by(int seat) const {
    for (const auto& m : sent)
      if (m.contains("ev"))
        for (const auto& e : m.at("ev").as_array())
          if (e.at("e") == "play" && e.at("seat") == seat) return true;
    return false;
  }
};

// Keeps the searches it is given; answers them when told to, or refuses them all.
class HeldRunner : public BotRunner {
 public:
  explicit HeldRunner(bool refuse = false) : _refuse(refuse) {}
  bool run(Search search, Done done) override {
    if (_refuse) return false;
    held.push_back({std::move(search), std::move(done)});
    return true;
  }
  void answer_all() {
    auto jobs = std::move(held);
    held.clear();
    for (auto& [search, done] : jobs) done(search());
  }
  std::vector<std::pair<Search, Done>> held;

 private:
  bool _refuse;
};

// A Matgo Pro table where the one human has turned auto-play on, so a strong bot moves for
// the seat at turn; the clock is the test's.
struct StrongTable {
  explicit StrongTable(BotRunner& runner) {
    table.use_bot_runner(&runner, [this] { return now; });
    EXPECT_TRUE(table.add_player({1, "Ari", 0, 1000000}, now));
    table.attach(1, &client, now);
    table.on_message(&client, {{"t", "auto"}, {"on", true}}, now);
    now += TableTiming{}.wait_ms + 1;
    table.tick(now);
  }
  // Moves the clock past any bot's pause and runs what is due.
  void wait_for_bots() {
    now += TableTiming{}.bot_max_ms + 1;
    table.tick(now);
  }

  int64_t now = 0;
  RecordingClient client;
  Table table{"t",
              *find_room("mg-pro"),
              rules::testing::test_deck(),
              TableTiming{},
              [](auto, auto) {},
              7,
              DealSeeds::fixed,
              0};
};

TEST(StrongBotTable, TheTableGoesOnWhileTheSearchRunsAndPlaysItsMoveWhenItComes) {
  HeldRunner runner;
  StrongTable t(runner);
  ASSERT_EQ(t.table.phase(), TablePhase::playing);
  t.wait_for_bots();
  ASSERT_EQ(runner.held.size(), 1u);
  const std::size_t before = t.client.sent.size();
  EXPECT_FALSE(t.client.saw_play_by(0) || t.client.saw_play_by(1));
  // Messages are still served meanwhile.
  t.table.on_message(&t.client, {{"t", "emote"}, {"id", 1}}, t.now);
  EXPECT_GT(t.client.sent.size(), before);
  runner.answer_all();
  EXPECT_TRUE(t.client.saw_play_by(0) || t.client.saw_play_by(1));
}

TEST(StrongBotTable, AFullPoolLetsTheEasyBotMoveAtOnce) {
  HeldRunner runner(true);
  StrongTable t(runner);
  t.wait_for_bots();
  EXPECT_TRUE(t.client.saw_play_by(0) || t.client.saw_play_by(1));
}

TEST(StrongBotTable, ASearchThatNeverAnswersIsGivenUpAndALateAnswerIgnored) {
  HeldRunner runner;
  StrongTable t(runner);
  t.wait_for_bots();
  ASSERT_EQ(runner.held.size(), 1u);
  auto late = std::move(runner.held.front());
  runner.held.clear();
  t.now += 3000;
  t.table.tick(t.now);
  ASSERT_TRUE(t.client.saw_play_by(0) || t.client.saw_play_by(1));
  const std::size_t after = t.client.sent.size();
  late.second(late.first());  // the round has moved on: nothing is played twice
  EXPECT_EQ(t.client.sent.size(), after);
}

}  // namespace
}  // namespace drovik::server
