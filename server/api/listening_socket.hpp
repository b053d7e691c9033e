#pragma once
// Opens a listening TCP socket, for the game's port and for the metrics port alike.

#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <string>

namespace drovik::server {

// Opens `acceptor` on `bind`:`port` and listens. False, with `error` filled, when it cannot:
// "not an address: BIND", or "cannot listen<purpose> on BIND:PORT: REASON" (`purpose` as
// " for metrics", or empty).
bool open_listening(boost::asio::ip::tcp::acceptor& acceptor, const std::string& bind,
                    uint16_t port, const std::string& purpose, std::string& error);

}  // namespace drovik::server
