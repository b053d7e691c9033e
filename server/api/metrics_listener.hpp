#pragma once
// The listener of /metrics, on an address of its own (a port the operator keeps off the
// internet): GET or HEAD /metrics answers the page, anything else 404. One request per
// connection, a few connections at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace drovik::server {

class MetricsListener {
 public:
  // Listens on the loop `io`; null with `error` filled when it cannot.
  static std::unique_ptr<MetricsListener> open(boost::asio::io_context& io, const std::string& bind,
                                               uint16_t port, std::function<std::string()> page,
                                               std::string& error);
  virtual ~MetricsListener() = default;

  virtual uint16_t port() const = 0;
  virtual void close() = 0;
};

}  // namespace drovik::server
