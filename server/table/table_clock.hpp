#pragma once
// The tables' time in milliseconds: the steady clock, which a test may hold still while its
// players connect, so that no countdown, turn or bot pause ends while a test client is still on
// its way to the table however slow the machine. Holds nest; time lost while held is never made
// up, so the clock never jumps on its own. A test may move it forward to reach a long deadline.

#include <cstdint>
#include <mutex>

namespace drovik::server {

class TableClock {
 public:
  int64_t now() const;
  void hold();
  // Ends one hold; a release without a hold does nothing.
  void release();
  // Moves the clock `ms` forward at once (tests: a wait of minutes without waiting).
  void advance(int64_t ms);

 private:
  mutable std::mutex _mutex;  // a test thread holds while the server thread reads
  int _holds = 0;
  int64_t _held_at = 0;
  int64_t _lost = 0;  // milliseconds spent held
};

}  // namespace drovik::server
