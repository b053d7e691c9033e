#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/event_loop.hpp"

namespace drovik::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http://host[:port]/path?query or https://...
  HttpHeaders headers;
  std::string body;
  double timeout_seconds = 12.0;  // the whole exchange: resolve, connect, send and receive
  bool accept_gzip = false;       // ask for gzip and inflate a gzip reply
};

struct HttpResponse {
  int status = 0;  // 0 when no reply came (bad URL, no connection, timeout, broken reply)
  std::string body;
  HttpHeaders headers;  // as received
  std::string error;    // why no reply came; empty when one did

  // First header with this name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

using HttpCallback = std::function<void(HttpResponse)>;

namespace detail {
class HttpCall;
}

// Lets the owner of a request give up on it: after `cancel()` the connection is dropped and the
// callback never runs. Dropping the handle itself cancels nothing.
class HttpHandle {
 public:
  HttpHandle() = default;
  explicit HttpHandle(std::shared_ptr<detail::HttpCall> call) : _call(std::move(call)) {}

  void cancel();
  // True until the callback has run or the request was cancelled.
  bool pending() const;

 private:
  std::shared_ptr<detail::HttpCall> _call;
};

// Asynchronous HTTP/1.1 client. Every request gets its own connection, so any number can be in
// flight. The callback always runs later from `EventLoop::poll()`, never inside `request()`,
// also when the request cannot even start.
class HttpClient {
 public:
  explicit HttpClient(EventLoop& loop = event_loop());

  HttpHandle request(HttpRequest request, HttpCallback callback);

  // Replies (inflated ones too) larger than this fail with status 0.
  void set_max_body_bytes(std::size_t bytes) { _max_body_bytes = bytes; }

 private:
  EventLoop& _loop;
  std::size_t _max_body_bytes = 8u << 20;
};

}  // namespace drovik::net
