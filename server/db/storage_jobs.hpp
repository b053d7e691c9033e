#pragma once
// Where the server sends its storage work, so that the thread serving tables and HTTP never waits
// for the database: a job runs elsewhere with a connection of its own, and what it found comes
// back as a step that runs on the server's thread.

#include <functional>

#include "server/db/storage.hpp"

namespace drovik::server {

class StorageJobs {
 public:
  // A request may be refused when too much waits (its caller answers "busy"); the work of a
  // finished round has room of its own, since nobody can send it again.
  enum class Kind { request, round };
  // Runs on the server's thread after its job.
  using Then = std::function<void()>;
  // Runs with the storage, on a storage thread; answers what follows on the server's thread.
  using Job = std::function<Then(Storage&)>;

  virtual ~StorageJobs() = default;
  // Queues `job`; false when it cannot be taken now, and then it never runs.
  virtual bool run(Kind kind, Job job) = 0;
};

}  // namespace drovik::server
