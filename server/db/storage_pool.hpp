#pragma once
// The server's storage threads: one connection each, one queue of whole jobs (a transaction and
// its answer), first come first served. The queue is bounded: past `request_limit` waiting jobs
// a request is refused, past `round_limit` even a round's. What a job answers goes back through
// `post` to the server's thread. Stopping runs every job already taken: a settlement queued at
// shutdown is stored, not lost.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/db/storage_jobs.hpp"

namespace drovik::server {

struct StorageQueueLimits {
  size_t request_limit = 256;
  size_t round_limit = 4096;
};

class StoragePool final : public StorageJobs {
 public:
  using Post = std::function<void(Then)>;

  // One thread per connection; at least one connection.
  StoragePool(std::vector<std::unique_ptr<Storage>> connections, StorageQueueLimits limits,
              Post post);
  ~StoragePool() override;
  StoragePool(const StoragePool&) = delete;
  StoragePool& operator=(const StoragePool&) = delete;

  bool run(Kind kind, Job job) override;
  // Takes no more jobs, runs the waiting ones, and returns once every thread has ended.
  void finish();
  // Jobs taken and not yet started.
  size_t waiting() const;

 private:
  void work(Storage& storage);

  std::vector<std::unique_ptr<Storage>> _connections;
  StorageQueueLimits _limits;
  Post _post;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _queue;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace drovik::server
