/*
 * Moves blocking database work off the callers' threads. run() only queues a job or refuses it;
 * the threads started by the constructor loop in work(), take jobs from the front and hand the
 * answers to _post. One mutex guards the queue and the stop flag, and it is not held while a job
 * or _post runs.
 */
#include "server/db/storage_pool.hpp"

#include <utility>

namespace drovik::server {

StoragePool::StoragePool(std::vector<std::unique_ptr<Storage>> connections,
                         StorageQueueLimits limits, Post post)
    : _connections(std::move(connections)), _limits(limits), _post(std::move(post)) {
  // The new threads use _mutex, _wake and _queue at once. Those are declared before _threads, so
  // they are built by now and outlive it.
  for (auto& connection : _connections) {
    _threads.emplace_back([this, storage = connection.get()] { work(*storage); });
  }
}

StoragePool::~StoragePool() {
  finish();
}

bool StoragePool::run(Kind kind, Job job) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    const size_t limit = kind == Kind::request ? _limits.request_limit : _limits.round_limit;
    if (_stopping || _threads.empty() || _queue.size() >= limit) return false;
    _queue.push_back(std::move(job));
  }
  _wake.notify_one();
  return true;
}

size_t StoragePool::waiting() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _queue.size();
}

void StoragePool::finish() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (auto& t : _threads) {
    // A second call, such as the destructor's after an explicit finish(), finds nothing left to
    // join.
    if (t.joinable()) t.join();
  }
}

void StoragePool::work(Storage& storage) {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      if (_queue.empty()) return;  // stopping, and nothing left to run
      job = std::move(_queue.front());
      _queue.pop_front();
    }
    Then then = job(storage);
    // What the job held goes here, before its answer can run (and let go of the rest) there.
    job = nullptr;
    if (then) _post(std::move(then));
  }
}

}  // namespace drovik::server
