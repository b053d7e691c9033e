#include "platform/net/http_client.hpp"

#include <boost/asio/post.hpp>

#include "platform/net/detail/asio_loop.hpp"

namespace drovik::net {

namespace detail {
class HttpCall {};
}  // namespace detail

std::optional<std::string> HttpResponse::header(std::string_view) const {
  return std::nullopt;
}

void HttpHandle::cancel() {
  _call.reset();
}
bool HttpHandle::pending() const {
  return false;
}

HttpClient::HttpClient(EventLoop& loop) : _loop(loop) {}

HttpHandle HttpClient::request(HttpRequest, HttpCallback callback) {
  boost::asio::post(detail::io_context(_loop), [callback = std::move(callback)] {
    HttpResponse response;
    response.error = "not available yet";
    callback(std::move(response));
  });
  return {};
}

}  // namespace drovik::net
