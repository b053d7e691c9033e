#pragma once

// The client TLS settings shared by HTTPS and WSS. Library sources only: pulls in Asio's SSL.

#include <boost/asio/ssl/context.hpp>
#include <string>

#include <openssl/ssl.h>

namespace drovik::net::detail {

// Verifies peers against the system trust store (OpenSSL's defaults, so `SSL_CERT_FILE` and
// `SSL_CERT_DIR` are honoured). Created on first use and kept for the program's life.
boost::asio::ssl::context& tls_context();

// Sets SNI (for host names, not address literals) and peer-name checking on one connection.
// False when OpenSSL refuses either.
bool prepare_tls(SSL* ssl, const std::string& host);

}  // namespace drovik::net::detail
