// The storage threads: jobs run first come first served and each answer comes back through the
// post; a full queue refuses requests at once while a round's work still has room; stopping
// runs every job already taken; several threads work at once, each on its own connection.
// Jobs hold at gates the test opens, so nothing here waits on time.

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <vector>

#include "server/db/sqlite_storage.hpp"
#include "server/db/storage_pool.hpp"

using namespace drovik::server;

namespace {

using Kind = StorageJobs::Kind;

// The server's thread as the pool sees it: answers are kept, and run when the test says so.
class Answers {
 public:
  void post(StorageJobs::Then then) {
    std::lock_guard<std::mutex> lock(_mutex);
    _waiting.push_back(std::move(then));
    _arrived.notify_all();
  }
  // Waits until `count` answers came, then runs them in the order they came.
  bool run(size_t count) {
    std::vector<StorageJobs::Then> ready;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      // Only a broken pool takes this long; the test then fails instead of hanging.
      if (!_arrived.wait_for(lock, std::chrono::seconds(60),
                             [&] { return _waiting.size() >= count; })) {
        return false;
      }
      ready.swap(_waiting);
    }
    for (auto& then : ready) then();
    return true;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _arrived;
  std::vector<StorageJobs::Then> _waiting;
};

std::vector<std::unique_ptr<Storage>> connections(int n) {
  std::vector<std::unique_ptr<Storage>> out;
  for (int i = 0; i < n; ++i) {
    std::string error;
    out.push_back(open_sqlite_storage(":memory:", error));
    EXPECT_TRUE(out.back()) << error;
  }
  return out;
}

class StoragePoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<StoragePool> pool(int threads, StorageQueueLimits limits = {}) {
    return std::make_unique<StoragePool>(connections(threads), limits,
                                         [this](StorageJobs::Then then) { _answers.post(then); });
  }
  // A job that holds its thread until `gate` opens, and says when it started.
  StorageJobs::Job held(std::shared_future<void> gate, std::promise<void>& started) {
    return [gate, &started](Storage&) -> StorageJobs::Then {
      started.set_value();
      gate.wait();
      return nullptr;
    };
  }
  // A job whose answer writes down `n`.
  StorageJobs::Job numbered(int n) {
    return [this, n](Storage&) -> StorageJobs::Then { return [this, n] { _order.push_back(n); }; };
  }

  Answers _answers;
  std::vector<int> _order;  // only touched by answers, which run on the test's thread
};

TEST_F(StoragePoolTest, JobsRunInTheOrderTakenAndEveryAnswerComesBack) {
  auto storage = pool(1);
  std::promise<void> open, started;
  ASSERT_TRUE(storage->run(Kind::request, held(open.get_future().share(), started)));
  started.get_future().wait();
  for (int n = 0; n < 20; ++n) {
    ASSERT_TRUE(storage->run(n % 3 == 0 ? Kind::round : Kind::request, numbered(n)));
  }
  EXPECT_EQ(storage->waiting(), 20u);
  open.set_value();
  ASSERT_TRUE(_answers.run(20));
  std::vector<int> expected;
  for (int n = 0; n < 20; ++n) expected.push_back(n);
  EXPECT_EQ(_order, expected);
  EXPECT_EQ(storage->waiting(), 0u);
}

TEST_F(StoragePoolTest, AFullQueueRefusesRequestsAtOnceAndKeepsRoomForRounds) {
  struct Case {
    Kind kind;
    bool taken;
  };
  // Two requests may wait, four jobs in all.
  const Case cases[] = {{Kind::request, true}, {Kind::request, true},  {Kind::request, false},
                        {Kind::round, true},   {Kind::request, false}, {Kind::round, true},
                        {Kind::round, false},  {Kind::request, false}};
  auto storage = pool(1, {2, 4});
  std::promise<void> open, started;
  ASSERT_TRUE(storage->run(Kind::request, held(open.get_future().share(), started)));
  started.get_future().wait();
  std::vector<int> expected;
  for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
    EXPECT_EQ(storage->run(cases[n].kind, numbered(n)), cases[n].taken) << "job " << n;
    if (cases[n].taken) expected.push_back(n);
  }
  open.set_value();
  ASSERT_TRUE(_answers.run(expected.size()));
  // The refused ones never ran; the others all answered, in order.
  EXPECT_EQ(_order, expected);
  // Room again once the queue emptied.
  EXPECT_TRUE(storage->run(Kind::request, numbered(100)));
  ASSERT_TRUE(_answers.run(1));
  EXPECT_EQ(_order.back(), 100);
}

TEST_F(StoragePoolTest, StoppingRunsEveryJobTakenAndTakesNoMore) {
  auto storage = pool(1);
  std::promise<void> open, started;
  ASSERT_TRUE(storage->run(Kind::request, held(open.get_future().share(), started)));
  started.get_future().wait();
  std::atomic<int> stored{0};
  for (int n = 0; n < 5; ++n) {
    ASSERT_TRUE(storage->run(Kind::round, [&stored](Storage&) -> StorageJobs::Then {
      ++stored;
      return nullptr;
    }));
  }
  auto stopped = std::async(std::launch::async, [&] { storage->finish(); });
  // Whatever comes after the stop began is refused (the stop may not have begun yet: try until
  // a job is refused, counting the ones still taken).
  int late_taken = 0;
  while (storage->run(Kind::round, [&stored](Storage&) -> StorageJobs::Then {
    ++stored;
    return nullptr;
  })) {
    ++late_taken;
  }
  open.set_value();
  stopped.wait();
  EXPECT_EQ(stored.load(), 5 + late_taken);
  EXPECT_FALSE(storage->run(Kind::request, numbered(1)));
}

TEST_F(StoragePoolTest, ThreadsWorkAtOnceEachOnItsOwnConnection) {
  auto storage = pool(3);
  std::latch all_in(3);
  std::mutex mutex;
  std::set<Storage*> seen;
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(storage->run(Kind::request, [&](Storage& connection) -> StorageJobs::Then {
      {
        std::lock_guard<std::mutex> lock(mutex);
        seen.insert(&connection);
      }
      // Passes only when all three jobs run at the same time.
      all_in.arrive_and_wait();
      return [] {};
    }));
  }
  ASSERT_TRUE(_answers.run(3));
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
