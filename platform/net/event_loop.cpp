#include "platform/net/event_loop.hpp"

#include <chrono>

#include "platform/net/detail/asio_loop.hpp"

namespace drovik::net {

EventLoop::EventLoop() : _impl(std::make_unique<detail::EventLoopImpl>()) {}

EventLoop::~EventLoop() {
  // Destroying the context destroys the handlers still queued, and with them the sockets and
  // timers they own, while the context is still alive.
  _impl->work.reset();
}

std::size_t EventLoop::poll() {
  return _impl->io.poll();
}

bool EventLoop::poll_until(const std::function<bool()>& done, double limit_seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(limit_seconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    _impl->io.run_one_for(std::chrono::milliseconds(5));
  }
  return true;
}

EventLoop& event_loop() {
  static EventLoop loop;
  return loop;
}

}  // namespace drovik::net
