// WebSocketClient in the browser: the browser's own WebSocket through <emscripten/websocket.h>.
// The page's scheme decides ws or wss; the browser does TLS.
#include <emscripten.h>
#include <emscripten/websocket.h>

#include <cstdint>
#include <deque>
#include <unordered_map>

#include "platform/net/url.hpp"
#include "platform/net/websocket_client.hpp"

namespace drovik::net {

namespace {
// Messages wait here until the owner takes them, once a frame; a peer that floods faster than
// that for this long gets the connection closed instead of eating the page's memory.
constexpr std::size_t MAX_QUEUED_MESSAGES = 4096;
constexpr int CLOSE_POLICY = 1008;
}  // namespace

namespace detail {

// One connection's life. The browser's callbacks find it by number, so events for a session its
// client dropped find nothing.
class WsSession {
 public:
  explicit WsSession(std::size_t max_message) : _max_message(max_message) {}
  ~WsSession() { release(); }
  WsSession(const WsSession&) = delete;
  WsSession& operator=(const WsSession&) = delete;

  static std::unordered_map<std::uint32_t, WsSession*>& live() {
    static std::unordered_map<std::uint32_t, WsSession*> sessions;
    return sessions;
  }

  bool start(const std::string& url) {
    EmscriptenWebSocketCreateAttributes attr;
    emscripten_websocket_init_create_attributes(&attr);
    attr.url = url.c_str();
    attr.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attr);
    if (socket <= 0) {
      state = ReadyState::closed;
      error = "the browser refused the address: " + url;
      return false;
    }
    _socket = socket;
    static std::uint32_t next_id = 0;
    _id = ++next_id;
    live().emplace(_id, this);
    void* tag = reinterpret_cast<void*>(static_cast<std::uintptr_t>(_id));
    emscripten_websocket_set_onopen_callback(_socket, tag, &WsSession::on_open);
    emscripten_websocket_set_onmessage_callback(_socket, tag, &WsSession::on_message);
    emscripten_websocket_set_onerror_callback(_socket, tag, &WsSession::on_error);
    emscripten_websocket_set_onclose_callback(_socket, tag, &WsSession::on_close);
    return true;
  }

  void send(const std::string& text) {
    if (state != ReadyState::open) return;
    if (emscripten_websocket_send_utf8_text(_socket, text.c_str()) != EMSCRIPTEN_RESULT_SUCCESS) {
      error = "the browser could not send a message";
    }
  }

  void close(int code, const std::string& reason) {
    if (_socket <= 0 || state == ReadyState::closed || state == ReadyState::closing) return;
    if (state == ReadyState::connecting) {
      // Closing a connection that is still opening abandons it.
      release();
      state = ReadyState::closed;
      close_code = WebSocketClient::CLOSE_ABNORMAL;
      return;
    }
    state = ReadyState::closing;
    emscripten_websocket_close(_socket, static_cast<unsigned short>(code), reason.c_str());
  }

  ReadyState state = ReadyState::connecting;
  std::deque<std::string> inbox;
  int close_code = WebSocketClient::CLOSE_ABNORMAL;
  std::string close_reason;
  std::string error;

 private:
  static constexpr unsigned short CLOSE_NORMAL_CODE = WebSocketClient::CLOSE_NORMAL;

  static WsSession* find(void* tag) {
    auto found = live().find(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tag)));
    return found == live().end() ? nullptr : found->second;
  }

  static EM_BOOL on_open(int, const EmscriptenWebSocketOpenEvent*, void* tag) {
    if (WsSession* session = find(tag)) session->state = ReadyState::open;
    return EM_TRUE;
  }

  static EM_BOOL on_message(int, const EmscriptenWebSocketMessageEvent* event, void* tag) {
    WsSession* session = find(tag);
    if (session == nullptr || !event->isText) return EM_TRUE;  // the game speaks text only
    std::size_t size = event->numBytes;
    if (size > 0 && event->data[size - 1] == '\0') --size;  // the browser adds a terminator
    if (size > session->_max_message) {
      session->fail(
          WebSocketClient::CLOSE_TOO_BIG,
          "a message was larger than " + std::to_string(session->_max_message) + " bytes");
      return EM_TRUE;
    }
    if (session->inbox.size() >= MAX_QUEUED_MESSAGES) {
      session->fail(CLOSE_POLICY, "too many messages waiting");
      return EM_TRUE;
    }
    session->inbox.emplace_back(reinterpret_cast<const char*>(event->data), size);
    return EM_TRUE;
  }

  static EM_BOOL on_error(int, const EmscriptenWebSocketErrorEvent*, void* tag) {
    // The browser tells no more than this; the close event follows with the code.
    if (WsSession* session = find(tag); session != nullptr && session->error.empty()) {
      session->error = "the connection failed";
    }
    return EM_TRUE;
  }

  static EM_BOOL on_close(int, const EmscriptenWebSocketCloseEvent* event, void* tag) {
    WsSession* session = find(tag);
    if (session == nullptr) return EM_TRUE;
    session->state = ReadyState::closed;
    if (session->close_code != WebSocketClient::CLOSE_TOO_BIG &&
        session->close_code != CLOSE_POLICY) {
      session->close_code = event->code;
      session->close_reason = event->reason;
      if (event->wasClean) session->error.clear();
      if (!event->wasClean && session->error.empty()) session->error = "the connection broke";
    }
    session->release();
    return EM_TRUE;
  }

  // Ends the connection from our side because of what the peer did.
  void fail(int code, std::string why) {
    error = std::move(why);
    close_code = code;
    state = ReadyState::closed;
    emscripten_websocket_close(_socket, static_cast<unsigned short>(code), "");
    release();
  }

  // Hands the socket back to the browser. The library forgets to drop its own reference on
  // delete, so the page does it.
  void release() {
    if (_socket <= 0) return;
    // A session dropped while open or opening must not leave the browser's socket open.
    if (state == ReadyState::open || state == ReadyState::connecting) {
      emscripten_websocket_close(_socket, CLOSE_NORMAL_CODE, "");
    }
    emscripten_websocket_delete(_socket);
    EM_ASM({ delete WS.sockets[$0]; }, _socket);
    _socket = 0;
    live().erase(_id);
  }

  std::size_t _max_message;
  EMSCRIPTEN_WEBSOCKET_T _socket = 0;
  std::uint32_t _id = 0;
};

}  // namespace detail

WebSocketClient::WebSocketClient(EventLoop& loop) : _loop(loop) {}

WebSocketClient::~WebSocketClient() {
  if (_session) _session->close(CLOSE_NORMAL, "");
}

bool WebSocketClient::connect(const std::string& url) {
  _session.reset();
  _start_error.clear();
  const auto parsed = parse_url(url);
  if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss")) {
    _start_error = "not a ws or wss address: " + url;
    return false;
  }
  auto session = std::make_shared<detail::WsSession>(_max_message_bytes);
  if (!session->start(url)) {
    _start_error = session->error;
    return false;
  }
  _session = std::move(session);
  return true;
}

ReadyState WebSocketClient::ready_state() const {
  return _session ? _session->state : ReadyState::closed;
}

std::vector<std::string> WebSocketClient::poll() {
  std::vector<std::string> messages;
  if (!_session) return messages;
  messages.reserve(_session->inbox.size());
  for (auto& message : _session->inbox) messages.push_back(std::move(message));
  _session->inbox.clear();
  return messages;
}

std::optional<std::string> WebSocketClient::next_message() {
  if (!_session || _session->inbox.empty()) return std::nullopt;
  std::string message = std::move(_session->inbox.front());
  _session->inbox.pop_front();
  return message;
}

bool WebSocketClient::send_text(std::string text) {
  if (ready_state() != ReadyState::open) return false;
  _session->send(text);
  return true;
}

void WebSocketClient::close(int code, const std::string& reason) {
  if (_session) _session->close(code, reason);
}

int WebSocketClient::close_code() const {
  return _session ? _session->close_code : CLOSE_ABNORMAL;
}

std::string WebSocketClient::close_reason() const {
  return _session ? _session->close_reason : std::string();
}

std::string WebSocketClient::error() const {
  return _session ? _session->error : _start_error;
}

}  // namespace drovik::net
