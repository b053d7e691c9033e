// The instance registry's rows, on each database engine: heartbeats and the liveness bound,
// open tables taken one seat at a time, seat claims read once, and what a dead or leaving
// instance leaves behind (nothing).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/server/db/backends.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

constexpr int64_t NOW = 1'800'000'000'000;  // milliseconds since the epoch
constexpr int64_t LIVE = 10'000;

class RegistryStorage : public OnEachEngine {
 protected:
  // Runs `work` as one transaction and expects it to commit.
  void tx(const std::function<bool()>& work) {
    EXPECT_EQ(_storage->transaction(work), TxOutcome::committed);
  }
  void beat(const std::string& name, int64_t at, int64_t tables) {
    tx([&] { return _storage->beat_instance(name, at, tables); });
  }
  void open(const std::string& id, const std::string& instance, int64_t free) {
    tx([&] {
      return _storage->replace_open_tables(instance, {{id, instance, "dv-rookie", free}}, ++_at);
    });
  }
  // The table a seat was taken at, as `b` would take one at NOW; "" for none.
  std::string take(const std::string& room = "dv-rookie", const std::string& except = "b") {
    std::optional<OpenTable> taken;
    tx([&] {
      taken = _storage->take_open_seat(room, except, NOW - LIVE);
      return true;
    });
    return taken ? taken->table_id : "";
  }
  std::optional<InstanceLoad> least_loaded(int64_t live_after = NOW - LIVE) {
    std::optional<InstanceLoad> least;
    tx([&] {
      least = _storage->least_loaded_instance(live_after);
      return true;
    });
    return least;
  }
  void claim(const std::string& table, int64_t account, const std::string& instance,
             int64_t at = NOW) {
    tx([&] { return _storage->put_seat_claim({table, account, instance, "dv-rookie", at}); });
  }
  std::optional<std::string> take_claim(const std::string& table, int64_t account) {
    std::optional<std::string> room;
    _storage->transaction([&] {
      room = _storage->take_seat_claim(table, account);
      return room.has_value();
    });
    return room;
  }
  std::vector<ClaimedTable> claimed(const std::string& instance) {
    std::vector<ClaimedTable> out;
    tx([&] {
      out = _storage->claimed_tables(instance);
      return true;
    });
    return out;
  }

  int64_t _at = NOW;  // the time of the latest publication
};

TEST_P(RegistryStorage, TheLeastLoadedLiveInstanceAndTheHeartbeatThatKeepsItAlive) {
  beat("a", NOW - 1000, 5);
  beat("c", NOW - 2000, 2);
  beat("d", NOW - LIVE - 1, 0);  // silent for longer than the bound: dead
  beat("e", NOW, 2);             // as loaded as c: the first name wins
  auto least = least_loaded();
  ASSERT_TRUE(least);
  EXPECT_EQ(least->name, "c");
  EXPECT_EQ(least->tables, 2);
  // A beat replaces the instance's figures.
  beat("a", NOW, 1);
  EXPECT_EQ(least_loaded()->name, "a");
  EXPECT_EQ(least_loaded(NOW + 1), std::nullopt);
}

TEST_P(RegistryStorage, SeatsAreTakenFullestTableFirstOnLiveInstancesOtherThanOnesOwn) {
  beat("a", NOW, 2);
  beat("b", NOW, 1);
  beat("d", NOW - LIVE - 1, 1);
  tx([&] {
    return _storage->replace_open_tables("a",
                                         {{"a.dv-rookie-1", "a", "dv-rookie", 2},
                                          {"a.dv-rookie-2", "a", "dv-rookie", 1},
                                          {"a.mg-rookie-3", "a", "mg-rookie", 2}},
                                         ++_at);
  });
  open("b.dv-rookie-1", "b", 2);  // the taker's own
  open("d.dv-rookie-1", "d", 2);  // of a dead instance
  const std::vector<std::string> expected = {"a.dv-rookie-2", "a.dv-rookie-1", "a.dv-rookie-1", ""};
  for (const std::string& table : expected) EXPECT_EQ(take(), table);
  EXPECT_EQ(take("mg-rookie"), "a.mg-rookie-3");
  // A table opened for a by another server after a's next publication was made survives it.
  tx([&] { return _storage->add_open_table({"a.dv-rookie-b_1", "a", "dv-rookie", 2, _at + 2}); });
  // a's next publication gives the seats back and forgets the tables it no longer names.
  open("a.dv-rookie-1", "a", 1);
  EXPECT_EQ(take("mg-rookie"), "");
  for (const char* table : {"a.dv-rookie-1", "a.dv-rookie-b_1", "a.dv-rookie-b_1", ""})
    EXPECT_EQ(take(), table);
}

TEST_P(RegistryStorage, AClaimIsReadOnceAndANewClaimGivesTheEarlierSeatBack) {
  beat("a", NOW, 1);
  open("a.dv-rookie-1", "a", 1);
  ASSERT_EQ(take(), "a.dv-rookie-1");
  claim("a.dv-rookie-1", 7, "a");
  EXPECT_EQ(claimed("a").size(), 1u);
  // The same player is matched again elsewhere: the first seat is free again.
  claim("a.dv-rookie-9", 7, "a");
  EXPECT_EQ(take(), "a.dv-rookie-1");
  claim("a.dv-rookie-1", 8, "a");
  auto waiting = claimed("a");
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].table_id, "a.dv-rookie-1");
  EXPECT_EQ(waiting[0].claims, 1);
  EXPECT_EQ(waiting[1].table_id, "a.dv-rookie-9");

  EXPECT_EQ(take_claim("a.dv-rookie-1", 7), std::nullopt);  // withdrawn
  EXPECT_EQ(take_claim("a.dv-rookie-9", 7), "dv-rookie");
  EXPECT_EQ(take_claim("a.dv-rookie-9", 7), std::nullopt);
  EXPECT_EQ(claimed("a").size(), 1u);
}

TEST_P(RegistryStorage, APublishedTableCountsTheClaimsWaitingThere) {
  beat("a", NOW, 1);
  claim("a.dv-rookie-1", 7, "a");
  tx([&] { return _storage->publish_open_table({"a.dv-rookie-1", "a", "dv-rookie", 2, NOW}); });
  EXPECT_EQ(take(), "a.dv-rookie-1");
  EXPECT_EQ(take(), "");
  // A table opened for another instance counts in its load at once.
  tx([&] { return _storage->add_open_table({"a.dv-rookie-b_1", "a", "dv-rookie", 2, NOW}); });
  EXPECT_EQ(least_loaded()->tables, 2);
  EXPECT_EQ(take(), "a.dv-rookie-b_1");
}

TEST_P(RegistryStorage, ADeadInstanceAndALeavingOneLeaveNoRowBehind) {
  beat("a", NOW - LIVE - 1, 1);
  beat("c", NOW, 3);
  beat("e", NOW, 4);
  open("a.dv-rookie-1", "a", 2);
  open("c.dv-rookie-1", "c", 2);
  open("e.dv-rookie-1", "e", 2);
  claim("a.dv-rookie-1", 7, "a");
  claim("c.dv-rookie-1", 8, "c", NOW - 70'000);  // old enough to lapse
  claim("c.dv-rookie-1", 9, "c");
  tx([&] { return _storage->forget_dead_instances(NOW - LIVE, NOW - 60'000); });
  EXPECT_TRUE(claimed("a").empty());
  auto left = claimed("c");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].claims, 1);
  // Counted even as dead, a's rows would show here: they are gone.
  EXPECT_EQ(least_loaded(0)->name, "c");
  tx([&] { return _storage->leave_instances("c"); });
  EXPECT_EQ(least_loaded(0)->name, "e");
  EXPECT_TRUE(claimed("c").empty());
  EXPECT_EQ(take(), "e.dv-rookie-1");
  EXPECT_EQ(take(), "e.dv-rookie-1");
  EXPECT_EQ(take(), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, RegistryStorage,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), engine_name);

}  // namespace
