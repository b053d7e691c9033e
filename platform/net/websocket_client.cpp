#include "platform/net/websocket_client.hpp"

namespace drovik::net {

namespace detail {
class WsSession {};
}  // namespace detail

WebSocketClient::WebSocketClient(EventLoop& loop) : _loop(loop) {}
WebSocketClient::~WebSocketClient() = default;
bool WebSocketClient::connect(const std::string&) {
  _start_error = "not available yet";
  return false;
}
ReadyState WebSocketClient::ready_state() const {
  return ReadyState::closed;
}
std::vector<std::string> WebSocketClient::poll() {
  return {};
}
std::optional<std::string> WebSocketClient::next_message() {
  return std::nullopt;
}
bool WebSocketClient::send_text(std::string) {
  return false;
}
void WebSocketClient::close(int, const std::string&) {}
int WebSocketClient::close_code() const {
  return CLOSE_ABNORMAL;
}
std::string WebSocketClient::close_reason() const {
  return {};
}
std::string WebSocketClient::error() const {
  return _start_error;
}

}  // namespace drovik::net
