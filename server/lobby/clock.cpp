/*
 * Reads the system clock in whole seconds and adds the offset, both afresh on each call.
 */
#include "server/lobby/clock.hpp"

#include <chrono>

namespace drovik::server {

int64_t Clock::now() const {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count() + _offset.load();
}

}  // namespace drovik::server
