// Two servers, `a` and `b`, over one PostgreSQL database, each with its own connection, lobby,
// tables and registry, on clocks the test moves: a player matched on `b` is seated at `a`'s
// open table and plays there; a full table answers its claimant that it filled up; a new table
// opens on the less loaded server; once `a` stops beating, `b` forgets its tables and opens its
// own; a server that drains leaves no row behind.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/table/table_manager.hpp"
#include "tests/server/db/backends.hpp"
#include "tests/server/rules/deck_fixture.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;

namespace drovik::server {
namespace {

using testing::Engine;
using testing::TestStore;

constexpr int64_t HEARTBEAT_MS = 2000;
constexpr int64_t LIVE_MS = 10000;

class RecordingClient : public TableClient {
 public:
  void send(std::string text) override { sent.push_back(json::parse(text).as_object()); }
  void close() override { closed = true; }
  void delay_output(int64_t) override {}
  // The text of the fatal error sent, or "".
  std::string fatal_error() const {
    for (const auto& m : sent) {
      if (m.at("t") == "error" && m.contains("fatal")) return std::string(m.at("msg").as_string());
    }
    return "";
  }
  bool saw_result() const {
    for (const auto& m : sent) {
      if (!m.contains("ev")) continue;
      for (const auto& e : m.at("ev").as_array()) {
        if (e.at("e") == "result") return true;
      }
    }
    return false;
  }
  std::vector<json::object> sent;
  bool closed = false;
};

// Storage jobs kept until the test runs them, on the test's thread, as the server's loop would
// get their answers.
class HeldJobs final : public StorageJobs {
 public:
  explicit HeldJobs(Storage& storage) : _storage(storage) {}
  bool run(Kind, Job job) override {
    _jobs.push_back(std::move(job));
    return true;
  }
  void run_all() {
    while (!_jobs.empty()) {
      Job job = std::move(_jobs.front());
      _jobs.pop_front();
      if (Then then = job(_storage)) then();
    }
  }

 private:
  Storage& _storage;
  std::deque<Job> _jobs;
};

struct Instance {
  Instance(TestStore& store, const std::string& name, const int64_t& wall, const int64_t& now)
      : storage(store.open()),
        lobby(*storage, clock),
        jobs(*storage),
        guard(clock, LobbyLimits{0, 600, false}),
        registry(*storage, name, RegistryTiming{HEARTBEAT_MS, LIVE_MS, 60000},
                 [&wall] { return wall; }),
        tables(jobs, guard, clock, rules::testing::test_deck(), TableTiming{}, 11, DealSeeds::fixed,
               [&now] { return now; }) {
    tables.name_tables_after(name);
    tables.share_tables_through(&registry);
  }
  std::unique_ptr<Storage> storage;
  Clock clock;
  Lobby lobby;
  HeldJobs jobs;
  LobbyGuard guard;
  InstanceRegistry registry;
  TableManager tables;
};

class TwoInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(_store.db().empty()) << _store.error();
    _a = std::make_unique<Instance>(_store, "a", _wall, _now);
    _b = std::make_unique<Instance>(_store, "b", _wall, _now);
    ASSERT_TRUE(_a->tables.beat());
    ASSERT_TRUE(_b->tables.beat());
  }

  int64_t player(const std::string& name) {
    auto made = testing::new_account(_a->lobby, {{"name", name}, {"avatar", 1}});
    EXPECT_EQ(made.status, 200);
    const int64_t id = std::stoll(std::string(made.body["id"].as_string()));
    return id;
  }
  // The table id the match answers, or "status N".
  std::string match(Instance& on, int64_t id, const std::string& room = "dv-rookie") {
    int64_t delay = 0;
    Reply r = on.tables.match(on.lobby.account(id), {{"room", room}}, "10.0.0.2", delay);
    if (r.status != 200) return "status " + std::to_string(r.status);
    return std::string(r.body.at("table").as_string());
  }
  bool hello(Instance& on, const std::string& table, int64_t id, RecordingClient& connection) {
    // The token is checked before a hello reaches the tables.
    return on.tables.hello(table, {{"t", "hello"}}, &connection, AuthCheck{AuthStatus::ok, id, 0});
  }
  // Moves both servers' clocks on; `beating` servers write their heartbeat every interval.
  void pass(int64_t ms, const std::vector<Instance*>& beating) {
    for (int64_t t = 0; t < ms; t += HEARTBEAT_MS) {
      _wall += HEARTBEAT_MS;
      for (Instance* i : beating) EXPECT_TRUE(i->tables.beat());
    }
  }

  // A connection for a test's player; the tables, which may touch it as they go, go first.
  RecordingClient& client() { return _clients.emplace_back(); }

  TestStore _store{Engine::postgresql};
  std::deque<RecordingClient> _clients;
  int64_t _wall = 1'800'000'000'000;
  int64_t _now = 0;
  std::unique_ptr<Instance> _a, _b;
};

TEST_F(TwoInstances, APlayerMatchedOnBIsSeatedAtTheOpenTableOfAAndPlaysThere) {
  const int64_t ari = player("Ari"), bo = player("Bo");
  const std::string table = match(*_a, ari);
  ASSERT_EQ(table, "a.dv-rookie-1");
  // Published as the seat was taken, with no wait for a's next heartbeat.
  EXPECT_EQ(match(*_b, bo), table);
  EXPECT_EQ(_b->tables.table_count(), 0u);

  RecordingClient& ari_client = client();
  RecordingClient& bo_client = client();
  ASSERT_TRUE(hello(*_a, table, ari, ari_client));
  ASSERT_TRUE(hello(*_a, table, bo, bo_client)) << bo_client.fatal_error();
  bo_client.sent.clear();
  _a->tables.message(table, &bo_client, {{"t", "auto"}, {"on", true}});
  _a->tables.message(table, &ari_client, {{"t", "auto"}, {"on", true}});
  // The waiting countdown seats a bot in the third seat, then the round plays to its result.
  for (int step = 0; step < 2000 && !bo_client.saw_result(); ++step) {
    _now += 500;
    _a->tables.tick();
    _a->jobs.run_all();  // the settlement of the round
  }
  EXPECT_TRUE(bo_client.saw_result());
  EXPECT_EQ(bo_client.fatal_error(), "");
  // The claim was read once: the seat is Bo's now, as a member's.
  RecordingClient& again = client();
  EXPECT_TRUE(hello(*_a, table, bo, again)) << again.fatal_error();
}

TEST_F(TwoInstances, AClaimOnATableThatFilledUpMeanwhileAnswersThatItFilledUp) {
  const int64_t ari = player("Ari"), bo = player("Bo"), cy = player("Cy"), di = player("Di");
  const std::string table = match(*_a, ari);
  EXPECT_EQ(match(*_b, bo), table);
  // A local player takes the last seat before Bo comes.
  EXPECT_EQ(match(*_a, cy), table);
  RecordingClient& cy_client = client();
  RecordingClient& bo_client = client();
  ASSERT_TRUE(hello(*_a, table, cy, cy_client));
  // Two claims on a three-seat table that a's heartbeat published: the table is full, so the
  // next match opens a table elsewhere (b: it has fewer tables than a).
  pass(HEARTBEAT_MS, {_a.get(), _b.get()});
  EXPECT_EQ(match(*_b, di), "b.dv-rookie-1");
  const int64_t eve = player("Eve");
  RecordingClient& eve_client = client();
  EXPECT_EQ(match(*_a, eve), table);  // a knows only the two seated players: one seat left
  ASSERT_TRUE(hello(*_a, table, eve, eve_client));
  EXPECT_FALSE(hello(*_a, table, bo, bo_client));
  EXPECT_EQ(bo_client.fatal_error(), "That table has just filled up. Please try again.");
  EXPECT_TRUE(bo_client.closed);
}

TEST_F(TwoInstances, ANewTableOpensOnTheLessLoadedInstanceAndOthersJoinItThere) {
  // Practice tables load b.
  for (const char* name : {"P1", "P2"}) EXPECT_NE(match(*_b, player(name), "practice"), "");
  ASSERT_EQ(_b->tables.table_count(), 2u);
  pass(HEARTBEAT_MS, {_a.get(), _b.get()});
  const int64_t ari = player("Ari"), bo = player("Bo");
  const std::string table = match(*_b, ari);
  EXPECT_EQ(table, "a.dv-rookie-b_1");
  // Opened for a in the database at once: the next player of the room on b joins it.
  EXPECT_EQ(match(*_b, bo), table);
  EXPECT_EQ(_a->tables.table_count(), 0u);
  RecordingClient& ari_client = client();
  RecordingClient& bo_client = client();
  RecordingClient& stranger_client = client();
  ASSERT_TRUE(hello(*_a, table, ari, ari_client)) << ari_client.fatal_error();
  EXPECT_EQ(_a->tables.table_count(), 1u);
  ASSERT_TRUE(hello(*_a, table, bo, bo_client)) << bo_client.fatal_error();
  // Without a claim nobody sits there.
  const int64_t cy = player("Cy");
  EXPECT_FALSE(hello(*_a, table, cy, stranger_client));
  EXPECT_EQ(stranger_client.fatal_error(),
            "You have no seat at this table. Join it from the lobby.");
}

TEST_F(TwoInstances, WhenAStopsBeatingBForgetsItsTablesAndOpensItsOwn) {
  const int64_t ari = player("Ari"), bo = player("Bo"), cy = player("Cy");
  const std::string table = match(*_a, ari);
  EXPECT_EQ(match(*_b, bo), table);
  // a is killed: no heartbeat from now on. Until the bound passes it still counts as alive.
  pass(LIVE_MS - HEARTBEAT_MS, {_b.get()});
  EXPECT_EQ(match(*_b, cy), table);
  pass(2 * HEARTBEAT_MS, {_b.get()});
  EXPECT_EQ(match(*_b, cy), "b.dv-rookie-1");
  // b's heartbeat deleted every row of a: a's table and the claims on it are gone for good,
  // even were a's clock to run again.
  std::vector<ClaimedTable> claims;
  std::optional<InstanceLoad> least;
  _b->storage->transaction([&] {
    claims = _b->storage->claimed_tables("a");
    least = _b->storage->least_loaded_instance(0);
    return true;
  });
  EXPECT_TRUE(claims.empty());
  ASSERT_TRUE(least);
  EXPECT_EQ(least->name, "b");
}

TEST_F(TwoInstances, ADrainingInstanceLeavesNoRowAndSeatsNoClaimedPlayer) {
  const int64_t ari = player("Ari"), bo = player("Bo");
  const std::string table = match(*_a, ari);
  EXPECT_EQ(match(*_b, bo), table);
  _a->tables.drain();
  EXPECT_FALSE(_a->tables.beat());
  std::optional<InstanceLoad> least;
  std::vector<ClaimedTable> claims;
  _b->storage->transaction([&] {
    least = _b->storage->least_loaded_instance(0);
    claims = _b->storage->claimed_tables("a");
    return true;
  });
  ASSERT_TRUE(least);
  EXPECT_EQ(least->name, "b");
  EXPECT_TRUE(claims.empty());
  const int64_t cy = player("Cy");
  EXPECT_EQ(match(*_b, cy), "b.dv-rookie-1");
  RecordingClient& bo_client = client();
  EXPECT_FALSE(hello(*_a, table, bo, bo_client));
}

}  // namespace
}  // namespace drovik::server
