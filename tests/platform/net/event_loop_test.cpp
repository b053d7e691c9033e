#include "platform/net/event_loop.hpp"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include "platform/net/detail/asio_loop.hpp"

namespace drovik::net {
namespace {

TEST(EventLoop, KeepsRunningHandlersAfterRunningOutOfWork) {
  auto& io = detail::io_context(event_loop());
  int ran = 0;
  boost::asio::post(io, [&] { ++ran; });
  EXPECT_EQ(event_loop().poll(), 1u);
  // A loop without a work guard would now be stopped and never run the next one.
  EXPECT_EQ(event_loop().poll(), 0u);
  boost::asio::post(io, [&] { ++ran; });
  event_loop().poll();
  EXPECT_EQ(ran, 2);
}

TEST(EventLoop, PollUntilStopsAtConditionOrLimit) {
  auto& io = detail::io_context(event_loop());
  bool done = false;
  boost::asio::post(io, [&] { done = true; });
  EXPECT_TRUE(event_loop().poll_until([&] { return done; }, 5.0));
  EXPECT_FALSE(event_loop().poll_until([] { return false; }, 0.05));
}

}  // namespace
}  // namespace drovik::net
