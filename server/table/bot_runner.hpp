#pragma once
// Where a table sends a strong bot's search, so that the thread serving tables and HTTP never
// waits for one: the search runs on a small pool of threads, and its move comes back on the
// table's own thread. The pool's queue is bounded; a full queue refuses the search and the
// table decides another way.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/rules/action.hpp"

namespace drovik::server {

class BotRunner {
 public:
  using Search = std::function<rules::Action()>;
  using Done = std::function<void(const rules::Action&)>;

  virtual ~BotRunner() = default;
  // Runs `search` elsewhere, then `done` with its move on the table's thread. False when the
  // search cannot be taken now: then neither runs.
  virtual bool run(Search search, Done done) = 0;
};

// The server's runner: `threads` workers, at most `queue_limit` searches waiting, and `post`
// to hand a finished search back to the table's event loop.
class PooledBotRunner : public BotRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;

  PooledBotRunner(int threads, std::size_t queue_limit, Post post);
  // Lets the running searches finish (their moves are still posted), drops the waiting ones.
  ~PooledBotRunner() override;
  PooledBotRunner(const PooledBotRunner&) = delete;
  PooledBotRunner& operator=(const PooledBotRunner&) = delete;

  bool run(Search search, Done done) override;

 private:
  struct Job {
    Search search;
    Done done;
  };
  void work();

  Post _post;
  std::size_t _limit;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _queue;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace drovik::server
