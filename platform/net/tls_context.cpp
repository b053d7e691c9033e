/*
 * Supplies the TLS client settings: one context shared by all connections, and prepare_tls(),
 * which ties a single connection to the host it is meant for and so has to run before its
 * handshake.
 */
#include "platform/net/detail/tls_context.hpp"

#include <openssl/x509v3.h>
#include <boost/asio/ip/address.hpp>

namespace drovik::net::detail {

boost::asio::ssl::context& tls_context() {
  static boost::asio::ssl::context context = [] {
    boost::asio::ssl::context ctx(boost::asio::ssl::context::tls_client);
    boost::system::error_code ignored;
    ctx.set_default_verify_paths(ignored);
    ctx.set_verify_mode(boost::asio::ssl::verify_peer, ignored);
    return ctx;
  }();
  return context;
}

bool prepare_tls(SSL* ssl, const std::string& host) {
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(host, ec);
  if (ec) {
    // Not an address literal, so a name. Sending it as SNI and comparing it with the certificate
    // are separate settings in OpenSSL, and both are needed.
    if (SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) return false;
    if (SSL_set1_host(ssl, host.c_str()) != 1) return false;
  } else {
    // An address literal is checked against the certificate's IP entries.
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, address.to_string().c_str()) != 1) return false;
  }
  SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
  return true;
}

}  // namespace drovik::net::detail
