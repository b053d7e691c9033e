#pragma once

// Real local servers for the network tests. They listen on 127.0.0.1 at an ephemeral port and run
// on the same event loop as the clients, so a test drives both by polling that loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_client.hpp"

namespace drovik::net::test {

struct ReceivedRequest {
  std::string method;
  std::string target;
  HttpHeaders headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

struct CannedReply {
  int status = 200;
  std::string body;
  HttpHeaders headers;
  bool gzip = false;    // send the body gzip-compressed with "content-encoding: gzip"
  bool silent = false;  // read the request, then never answer (the socket stays open)
};

inline CannedReply answer(int status, std::string body, HttpHeaders headers = {}) {
  CannedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.headers = std::move(headers);
  return reply;
}

using HttpHandler = std::function<CannedReply(const ReceivedRequest&)>;

// Which certificate a TLS test server presents.
enum class TestCert { none, trusted, wrong_name };

class HttpTestServer {
 public:
  explicit HttpTestServer(HttpHandler handler, TestCert cert = TestCert::none);
  ~HttpTestServer();

  // "http://127.0.0.1:<port>" + path (https when the server speaks TLS).
  std::string url(std::string_view path = "/") const;
  const std::vector<ReceivedRequest>& requests() const;

  struct State;

 private:
  std::shared_ptr<State> _state;
};

// A WebSocket echo server that also obeys a few commands sent as text:
//   "burst N"  replies with N messages "m0" ... "m<N-1>"
//   "big N"    replies with one message of N bytes
//   "close C"  sends "bye" as a message, then closes with code C and reason "bye"
//   "drop"     sends "bye", then shuts the TCP connection without a close frame
// Anything else is sent back unchanged.
class WsTestServer {
 public:
  explicit WsTestServer(TestCert cert = TestCert::none);
  ~WsTestServer();

  // "ws://127.0.0.1:<port>" + path (wss when the server speaks TLS).
  std::string url(std::string_view path = "/") const;
  // Every text message the server received, over all connections, in order.
  const std::vector<std::string>& received() const;
  // The close frames the server received from clients (code, reason).
  const std::vector<std::pair<int, std::string>>& client_closes() const;

  struct State;

 private:
  std::shared_ptr<State> _state;
};

// A loopback port with nothing listening on it.
unsigned short unused_port();

// gzip-compresses `data` (for replies and for checking the inflater).
std::string gzip_compress(std::string_view data);

// Generates, once per process, self-signed certificates for the TLS servers and points
// `SSL_CERT_FILE` at a bundle of them, so the client trusts them and nothing else. Call before
// any TLS connection of the process.
void install_test_trust_store();

}  // namespace drovik::net::test
