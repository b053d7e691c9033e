/*
 * Turns a textual address and a port into a listening acceptor by parsing, opening, setting the
 * option, binding and listening in that order.
 */
#include "server/api/listening_socket.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/socket_base.hpp>

namespace drovik::server {

bool open_listening(boost::asio::ip::tcp::acceptor& acceptor, const std::string& bind,
                    uint16_t port, const std::string& purpose, std::string& error) {
  namespace asio = boost::asio;
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(bind, ec);
  if (ec) {
    error = "not an address: " + bind;
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, port);
  acceptor.open(endpoint.protocol(), ec);
  // Address reuse has to be set before the bind to affect it. The shared `ec` makes the first
  // failure skip the later steps and supply the reason in the message.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen" + purpose + " on " + bind + ":" + std::to_string(port) + ": " +
            ec.message();
    return false;
  }
  return true;
}

}  // namespace drovik::server
