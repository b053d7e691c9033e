#include <utility>

#include "platform/net/detail/web_loop.hpp"
#include "platform/net/event_loop.hpp"

namespace drovik::net {

EventLoop::EventLoop() : _impl(std::make_unique<detail::EventLoopImpl>()) {}

EventLoop::~EventLoop() = default;

std::size_t EventLoop::poll() {
  // Only what is queued now: a handler that queues more waits for the next frame, as on Asio.
  std::deque<std::function<void()>> batch;
  batch.swap(_impl->ready);
  for (auto& handler : batch) handler();
  return batch.size();
}

bool EventLoop::poll_until(const std::function<bool()>& done, double /*limit_seconds*/) {
  // A page cannot wait inside a frame: the browser delivers replies only between frames.
  poll();
  return done();
}

EventLoop& event_loop() {
  static EventLoop loop;
  return loop;
}

}  // namespace drovik::net
