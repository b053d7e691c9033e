#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace drovik::testing {

// One HTTP request as the test server received it. Header names are lower case.
struct SeenRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;
  std::string body;

  bool has_header(const std::string& name) const { return headers.count(name) > 0; }
  std::string header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
};

struct CannedReply {
  int status = 200;
  std::string body = "{}";
  std::string content_type = "application/json";
};

// How the server treats a WebSocket upgrade.
enum class UpgradeMode {
  accept,  // complete the handshake
  refuse,  // answer 503, so the client's connection fails at once
  silent,  // keep the connection but never answer, so it stays opening
};

// A small HTTP and WebSocket server on 127.0.0.1 with an ephemeral port, running on a thread of
// its own so the client under test keeps its single-threaded frame loop. Every method may be
// called from the test's thread.
class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t port() const { return _port; }
  std::string base() const;  // "http://127.0.0.1:<port>"

  // The reply for requests whose target (path and query) equals `target`; others get 200 "{}".
  void reply(const std::string& target, CannedReply canned);
  std::vector<SeenRequest> requests() const;

  void set_upgrade_mode(UpgradeMode mode);
  // Targets of the upgrade requests seen, in order (e.g. "/api/table/t%201").
  std::vector<std::string> upgrades() const;
  // Text messages received over every WebSocket connection, in order of arrival.
  std::vector<std::string> ws_received() const;
  // Open WebSocket connections.
  int ws_open() const;
  // Sends a text message on the newest open connection.
  void ws_send(const std::string& text);
  // Drops every open WebSocket connection without a close frame.
  void ws_drop_all();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::uint16_t _port = 0;
};

}  // namespace drovik::testing
