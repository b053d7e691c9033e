#pragma once

// The network fakes of the tests: a real local server on 127.0.0.1 at an ephemeral port that
// answers HTTP and takes WebSocket upgrades on the same port, as drovik-server does. It runs on
// the event loop of the clients under test, so a test drives both by polling that loop.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/http_client.hpp"

namespace drovik::net::test {

struct ReceivedRequest {
  std::string method;
  std::string target;
  HttpHeaders headers = {};
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

struct CannedReply {
  int status = 200;
  std::string body;
  HttpHeaders headers = {};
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

// Which certificate the server presents; none speaks plain HTTP and WebSocket.
enum class TestCert { none, trusted, wrong_name };

// How the server treats a WebSocket upgrade.
enum class UpgradeMode {
  accept,  // complete the handshake
  refuse,  // answer 503, so the client's connection fails at once
  silent,  // keep the connection but never answer, so it stays opening
};

// What the server does with the text messages it receives on a WebSocket.
enum class WsReplies {
  none,      // only records them
  commands,  // obeys the commands below, echoes anything else
};
//   "burst N"  replies with N messages "m0" ... "m<N-1>"
//   "big N"    replies with one message of N bytes
//   "close C"  sends "bye" as a message, then closes with code C and reason "bye"
//   "drop"     sends "bye", then shuts the TCP connection without a close frame

class TestServer {
 public:
  // HTTP requests get the reply set for their target by `reply`, else `handler`'s, else 200 "{}".
  explicit TestServer(HttpHandler handler = {}, TestCert cert = TestCert::none);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // "http://127.0.0.1:<port>" + path (https when the server speaks TLS).
  std::string url(std::string_view path = "/") const;
  // "ws://127.0.0.1:<port>" + path (wss when the server speaks TLS).
  std::string ws_url(std::string_view path = "/") const;

  // ---- HTTP
  // The reply to requests whose target (path and query) is `target`; a body without a content
  // type is sent as JSON.
  void reply(const std::string& target, CannedReply canned);
  const std::vector<ReceivedRequest>& requests() const;

  // ---- WebSocket
  void set_upgrade_mode(UpgradeMode mode);
  void set_ws_replies(WsReplies replies);
  // Targets of the upgrade requests seen, in order (e.g. "/api/table/t%201").
  const std::vector<std::string>& upgrades() const;
  // Every text message received, over all connections, in order of arrival.
  const std::vector<std::string>& received() const;
  // The close frames the server received from clients (code, reason).
  const std::vector<std::pair<int, std::string>>& client_closes() const;
  // WebSocket connections open now.
  int ws_open() const;
  // Sends a text message on the newest open connection.
  void ws_send(const std::string& text);
  // Drops every open WebSocket connection without a close frame.
  void ws_drop_all();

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
