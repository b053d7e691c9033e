/*
 * Runs queued searches on worker threads and passes each move to _post, which decides where `done`
 * runs. _mutex guards _queue and _stopping; the searches themselves run outside it, so run() isn't
 * held up by one.
 */
#include "server/table/bot_runner.hpp"

#include <algorithm>
#include <utility>

namespace drovik::server {

PooledBotRunner::PooledBotRunner(int threads, std::size_t queue_limit, Post post)
    : _post(std::move(post)), _limit(std::max<std::size_t>(queue_limit, 1)) {
  // Started in the body, once the members the workers use are built.
  for (int i = 0; i < std::max(threads, 1); ++i) _threads.emplace_back([this] { work(); });
}

PooledBotRunner::~PooledBotRunner() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    // Workers leave only on an empty queue, so waiting jobs must go before the join.
    _queue.clear();
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

bool PooledBotRunner::run(Search search, Done done) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping || _queue.size() >= _limit) return false;
    _queue.push_back({std::move(search), std::move(done)});
  }
  _wake.notify_one();
  return true;
}

void PooledBotRunner::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // Woken with nothing queued means the pool is stopping.
      if (_queue.empty()) return;
      job = std::move(_queue.front());
      _queue.pop_front();
    }
    const rules::Action move = job.search();
    _post([done = std::move(job.done), move] { done(move); });
  }
}

}  // namespace drovik::server
