#include "platform/net/websocket_client.hpp"

#include <gtest/gtest.h>

#include "test_servers.hpp"

namespace drovik::net {
namespace {}
}  // namespace drovik::net
