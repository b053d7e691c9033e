#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_client.hpp"
#include "platform/net/websocket_client.hpp"

namespace drovik {

// One table socket as the table link sees it: opening, open or closed, read one whole message
// at a time.
class TableSocket {
 public:
  virtual ~TableSocket() = default;
  virtual net::ReadyState state() const = 0;
  virtual std::optional<std::string> next_message() = 0;
  // Ignored unless the socket is open.
  virtual void send_text(std::string text) = 0;
  virtual void close() = 0;
};

// What `Net` talks through: the platform's clients in the app, a fake in some tests.
class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Starts one request; `done` runs later from the frame loop, with status 0 when no reply came.
  virtual void request(net::HttpRequest request, net::HttpCallback done) = 0;
  // Starts connecting; nothing when the attempt cannot even start.
  virtual std::unique_ptr<TableSocket> connect(const std::string& url,
                                               std::size_t max_message_bytes) = 0;
};

// The transport over the platform's HTTP and WebSocket clients.
std::unique_ptr<NetTransport> platform_transport();

}  // namespace drovik
