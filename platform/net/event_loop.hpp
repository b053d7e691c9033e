#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace drovik::net {

namespace detail {
struct EventLoopImpl;
}

// The one network event loop of the program. The app polls it once per frame on the UI thread;
// every network completion (replies, socket messages, timeouts) runs from inside `poll()`.
// There are no threads of our own.
class EventLoop {
 public:
  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Runs every handler that is ready now, without blocking. Returns how many ran.
  std::size_t poll();

  // For tests and scripted runs: runs handlers (waiting for them, a few milliseconds at a time)
  // until `done()` is true or `limit_seconds` have passed. Returns the final value of `done()`.
  bool poll_until(const std::function<bool()>& done, double limit_seconds);

  // The Asio side, for the library's own sources (see detail/asio_loop.hpp).
  detail::EventLoopImpl& impl() { return *_impl; }

 private:
  std::unique_ptr<detail::EventLoopImpl> _impl;
};

// The global loop, created on first use. Objects that hold sockets call this in their
// constructor so the loop outlives them at program exit.
EventLoop& event_loop();

}  // namespace drovik::net
