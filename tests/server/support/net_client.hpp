#pragma once
// Blocking loopback clients for tests: one HTTP call at a time, and a WebSocket client that waits
// for messages with a time limit.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovik::server::testing {

struct HttpResult {
  int status = 0;  // 0: no reply
  std::string text;
  boost::json::object json;  // the body when it is a JSON object
  std::vector<std::pair<std::string, std::string>> headers;
  // A header's value ("" when absent); the name in any letter case.
  std::string header(std::string_view name) const;
};

HttpResult http_call(uint16_t port, const std::string& method, const std::string& target,
                     const std::string& body = "", const std::string& x_player = "");

// Where a test call comes from: any address of 127.0.0.0/8 is this machine, so a test can play
// many callers; extra headers ride along (a proxy's "X-Forwarded-For").
struct CallFrom {
  std::string address = "127.0.0.1";
  std::vector<std::pair<std::string, std::string>> headers;
};
HttpResult http_call_from(const CallFrom& from, uint16_t port, const std::string& method,
                          const std::string& target, const std::string& body = "",
                          const std::string& x_player = "");

class WsClient {
 public:
  WsClient();
  ~WsClient();
  // Opens ws://127.0.0.1:port<path> from `from`; false if the handshake failed. A receive
  // buffer above 0 shrinks the socket's, so that a client that stops reading is soon behind.
  bool connect(uint16_t port, const std::string& path, const CallFrom& from = {},
               int receive_buffer = 0);
  void send(const boost::json::object& message);
  void send_text(const std::string& text);
  // The next message, or nothing when none came within `timeout` or the socket closed.
  std::optional<boost::json::object> next(std::chrono::milliseconds timeout);
  // Reads until `match` accepts a message (returned) or the time runs out. Every message read is
  // kept in `seen()`.
  std::optional<boost::json::object> wait_for(
      const std::function<bool(const boost::json::object&)>& match,
      std::chrono::milliseconds timeout);
  bool closed() const;
  const std::vector<boost::json::object>& seen() const;
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovik::server::testing
