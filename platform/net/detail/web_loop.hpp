#pragma once

// The browser side of EventLoop: completions that the browser reports between frames wait in a
// queue until the frame loop polls. Only the library's own browser sources include this.

#include <deque>
#include <functional>

#include "platform/net/event_loop.hpp"

namespace drovik::net::detail {

struct EventLoopImpl {
  std::deque<std::function<void()>> ready;
};

// Runs `handler` from the next `EventLoop::poll()`.
inline void post(EventLoop& loop, std::function<void()> handler) {
  loop.impl().ready.push_back(std::move(handler));
}

}  // namespace drovik::net::detail
