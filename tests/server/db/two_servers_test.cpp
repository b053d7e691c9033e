// Two servers over one PostgreSQL database, each with its own connection, racing on one account:
// a reward is paid once however many claims arrive together, a transfer code moves the account
// once, and no settlement is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/lobby/lobby.hpp"
#include "tests/server/db/backends.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

// Builds two complete servers, each with its own storage, clock and lobby, and lets them work on
// the same account at the same moment. The fixture creates the account through the first server,
// and race then releases one thread per server together and gathers the statuses. The tests count
// those statuses and compare them with the ledger, which is read only after the threads have
// joined.
struct OneServer {
  std::unique_ptr<Storage> storage;
  Clock clock;
  // Declared after the storage and the clock it is built on, so it is destroyed before them.
  std::unique_ptr<Lobby> lobby;
};

class TwoServers : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running on half-built servers.
  void SetUp() override {
    ASSERT_FALSE(_store.db().empty()) << _store.error();
    for (OneServer& s : _servers) {
      s.storage = _store.open();
      ASSERT_TRUE(s.storage);
      s.lobby = std::make_unique<Lobby>(*s.storage, s.clock);
      // Both at noon UTC, so that no claim falls on the next day.
      int64_t now = s.clock.now();
      // The step may be negative: at 18:00 it is 43200 - 64800 = -21600 seconds, at 06:00 it is
      // +21600.
      s.clock.advance(utc_day(now) * SECONDS_PER_DAY + SECONDS_PER_DAY / 2 - now);
    }
    auto made = new_account(*_servers[0].lobby, {{"name", "Racer"}, {"avatar", 1}});
    ASSERT_EQ(made.status, 200);
    _id = std::stoll(std::string(made.body["id"].as_string()));
  }

  // Runs `call` `times` times on each server at once; answers every status seen.
  std::vector<int> race(int times, const std::function<int(Lobby&, int)>& call) {
    // Sized before the threads start; each thread appends only to its own inner vector, so no lock
    // is needed.
    std::vector<std::vector<int>> statuses(_servers.size());
    std::latch start(static_cast<std::ptrdiff_t>(_servers.size()));
    std::vector<std::thread> threads;
    for (size_t k = 0; k < _servers.size(); ++k) {
      // k is captured by value because the loop goes on changing it; the rest is captured by
      // reference and outlives the threads, which are joined below.
      threads.emplace_back([&, k] {
        // Neither thread makes its first call until both have arrived, so the calls really
        // overlap.
        start.arrive_and_wait();
        for (int n = 0; n < times; ++n) statuses[k].push_back(call(*_servers[k].lobby, n));
      });
    }
    for (std::thread& t : threads) t.join();
    std::vector<int> all;
    for (const auto& s : statuses) all.insert(all.end(), s.begin(), s.end());
    return all;
  }

  LedgerAudit audit() {
    auto audit = _servers[1].lobby->audit();
    EXPECT_TRUE(audit);
    return audit.value_or(LedgerAudit{});
  }

  // Declared before the servers, so the database outlives their connections.
  TestStore _store{Engine::postgresql};
  std::array<OneServer, 2> _servers;
  int64_t _id = 0;
};

// A kind without entries counts as 0, so a missing payment fails the comparison instead of passing
// unnoticed.
int64_t kind_entries(const LedgerAudit& audit, const std::string& kind) {
  for (const auto& k : audit.by_kind) {
    if (k.kind == kind) return k.entries;
  }
  return 0;
}

TEST_F(TwoServers, OneLoginRewardForManyClaimsAtOnce) {
  auto statuses = race(25, [&](Lobby& lobby, int) { return lobby.claim_login(_id).status; });
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  // 25 claims on each of two servers make 50: one paid and 49 refused leave no room for any other
  // status.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 49);
  LedgerAudit audit = this->audit();
  EXPECT_EQ(kind_entries(audit, "login"), 1);
  EXPECT_TRUE(audit.mismatches.empty());
}

TEST_F(TwoServers, ATransferCodeMovesTheAccountOnce) {
  auto issued = _servers[0].lobby->issue_transfer(_id);
  ASSERT_EQ(issued.status, 200);
  json::object claim{{"code", issued.body["code"]}};
  auto statuses =
      race(10, [&](Lobby& lobby, int) { return lobby.claim_transfer(claim).reply.status; });
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  // The 19 losing claims may be refused in different ways, but losing the race must not surface as
  // a server error.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 500), 0);
}

TEST_F(TwoServers, EverySettlementOfEitherServerCounts) {
  auto start = _servers[0].lobby->account(_id);
  ASSERT_TRUE(start);
  const int64_t before = start->coins;
  auto statuses = race(20, [&](Lobby& lobby, int n) {
    RoundStats stats;
    stats.won = true;
    stats.coins = 100;
    SeatSettlement seat{
        _id, stats,
        "t-" + std::to_string(&lobby == _servers[0].lobby.get()) + "#" + std::to_string(n)};
    std::vector<SettledSeat> out;
    return lobby.settle(std::span<const SeatSettlement>(&seat, 1), out) ? 200 : 500;
  });
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 40);
  LedgerAudit audit = this->audit();
  EXPECT_EQ(kind_entries(audit, "round"), 40);
  EXPECT_TRUE(audit.mismatches.empty());
  auto after = _servers[1].lobby->account(_id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->rounds, 40);
  EXPECT_EQ(after->wins, 40);
  // 40 rounds of 100 coins give at least 4000.
  EXPECT_GE(after->coins, before + 4000);  // plus the rewards of the levels reached
}

}  // namespace
