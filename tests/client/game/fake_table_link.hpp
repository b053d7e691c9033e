#pragma once
// A network transport for table screen tests: every "/api/match" answers in the next frame and
// every table socket opens at once; the test pushes server messages and reads what was sent, and
// may close the socket from the server's side.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/services/net.hpp"

namespace drovik::test {

// What passes through the fake link, shared by the test and the socket.
struct FakeLink {
  // An inbox entry that closes the socket from the server's side once the client reads up to it.
  static constexpr const char* CLOSE = "";

  std::deque<std::string> inbox;  // server messages not yet read by the client
  std::vector<std::string> sent;  // client messages, in order
  bool match_ok = true;           // "/api/match" answers with table "t1", else with a refusal
  int matches = 0;
  int connects = 0;  // table sockets opened
};

std::unique_ptr<NetTransport> fake_table_transport(std::shared_ptr<FakeLink> link);

}  // namespace drovik::test
