#pragma once

// The Asio side of EventLoop. Only the library's own sources and its tests include this: it pulls
// in Asio, which public headers must not.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "platform/net/event_loop.hpp"

namespace drovik::net::detail {

struct EventLoopImpl {
  boost::asio::io_context io{1};
  // Without outstanding work `poll()` would stop the context for good.
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
};

inline boost::asio::io_context& io_context(EventLoop& loop) {
  return loop.impl().io;
}

}  // namespace drovik::net::detail
