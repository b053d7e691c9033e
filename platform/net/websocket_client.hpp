#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/event_loop.hpp"

namespace drovik::net {

enum class ReadyState { connecting, open, closing, closed };

namespace detail {
class WsSession;
}

// A WebSocket client for ws:// and wss:// addresses, read in poll style: socket reads run on the
// event loop and queue every whole text message; the owner takes them once per frame.
class WebSocketClient {
 public:
  static constexpr std::size_t DEFAULT_MAX_MESSAGE_BYTES = 1u << 20;
  static constexpr int CLOSE_NORMAL = 1000;
  static constexpr int CLOSE_ABNORMAL = 1006;  // the connection ended without a close frame
  static constexpr int CLOSE_TOO_BIG = 1009;

  explicit WebSocketClient(EventLoop& loop = event_loop());
  ~WebSocketClient();  // closes the socket (politely when it is open)
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Largest inbound message; a bigger one closes the connection with an error. Applies to the
  // next `connect()`.
  void set_max_message_bytes(std::size_t bytes) { _max_message_bytes = bytes; }

  // Starts connecting (dropping any earlier connection). Returns false when the attempt cannot
  // start (a malformed or non-ws address); `error()` then says why and the state is closed.
  bool connect(const std::string& url);

  ReadyState ready_state() const;

  // Every whole text message received since the last call, in order of arrival. Messages that
  // came before the connection closed are still handed over after it closed.
  std::vector<std::string> poll();
  // The same one message at a time, for owners that may drop the socket between messages.
  std::optional<std::string> next_message();

  // Queues one text message; false (and nothing sent) unless the connection is open.
  bool send_text(std::string text);

  // Sends what is queued, then the close frame. Closing a connection that is still opening
  // abandons it.
  void close(int code = CLOSE_NORMAL, const std::string& reason = "");

  // After the connection closed: the peer's close code and reason, or CLOSE_ABNORMAL when it
  // ended without one (and CLOSE_TOO_BIG after an oversized message).
  int close_code() const;
  std::string close_reason() const;
  // Why the connection failed or broke; empty after a clean close.
  std::string error() const;

 private:
  [[maybe_unused]] EventLoop& _loop;  // the browser's sockets report through their own events
  std::size_t _max_message_bytes = DEFAULT_MAX_MESSAGE_BYTES;
  std::string _start_error;
  std::shared_ptr<detail::WsSession> _session;
};

}  // namespace drovik::net
