// A server that cannot listen where it was told says where and why, for the game's port and for
// the metrics port alike, and does not start.

#include <gtest/gtest.h>

#include "tests/server/support/server_fixture.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

TEST(Listen, APortInUseOrABadAddressIsRefusedWithWhereAndWhy) {
  RunningServer taken(fast_config());
  ASSERT_NE(taken.port(), 0);
  const std::string busy = std::to_string(taken.port());
  const struct {
    const char* name;
    std::string bind;
    uint16_t port;
    std::string metrics_bind;
    uint16_t metrics_port;
    std::string error;
  } cases[] = {
      {"game port taken", "127.0.0.1", taken.port(), "", 0,
       "cannot listen on 127.0.0.1:" + busy + ": "},
      {"game address", "nowhere", 0, "", 0, "not an address: nowhere"},
      {"metrics port taken", "127.0.0.1", 0, "127.0.0.1", taken.port(),
       "cannot listen for metrics on 127.0.0.1:" + busy + ": "},
      {"metrics address", "127.0.0.1", 0, "nowhere", 0, "not an address: nowhere"},
  };
  for (const auto& c : cases) {
    ServerConfig config = fast_config();
    config.bind = c.bind;
    config.port = c.port;
    config.metrics_bind = c.metrics_bind;
    config.metrics_port = c.metrics_port;
    std::string error;
    EXPECT_FALSE(Server::create(config, error)) << c.name;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
}
