/*
 * Adapts the platform's HTTP and WebSocket clients to the abstract transport and socket
 * interfaces, passing calls straight through. HTTP requests share one client held by the
 * transport, while each connection gets a client of its own inside the socket handed to the
 * caller.
 */
#include "client/services/net_transport.hpp"

#include <utility>

namespace drovik {
namespace {

class PlatformSocket final : public TableSocket {
 public:
  explicit PlatformSocket(std::size_t max_message_bytes) {
    // Set before start() connects, so the limit already holds for the first message.
    _client.set_max_message_bytes(max_message_bytes);
  }
  bool start(const std::string& url) { return _client.connect(url); }

  net::ReadyState state() const override { return _client.ready_state(); }
  std::optional<std::string> next_message() override { return _client.next_message(); }
  void send_text(std::string text) override { _client.send_text(std::move(text)); }
  void close() override { _client.close(); }

 private:
  net::WebSocketClient _client;
};

class PlatformTransport final : public NetTransport {
 public:
  void request(net::HttpRequest request, net::HttpCallback done) override {
    _http.request(std::move(request), std::move(done));
  }
  std::unique_ptr<TableSocket> connect(const std::string& url,
                                       std::size_t max_message_bytes) override {
    auto socket = std::make_unique<PlatformSocket>(max_message_bytes);
    // A failed start destroys the socket here, so a non-null result means the attempt has begun.
    if (!socket->start(url)) return nullptr;
    return socket;
  }

 private:
  net::HttpClient _http;
};

}  // namespace

std::unique_ptr<NetTransport> platform_transport() {
  return std::make_unique<PlatformTransport>();
}

}  // namespace drovik
