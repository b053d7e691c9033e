#pragma once
// Shared pieces of the quests, leaderboard, more and rules screen tests: a fake server that
// answers each request when the test says so, a harness with it installed, and lookups in the
// control tree by text.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/ui/lobby_fixture.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace drovik::test {

// Keeps every request until the test replies to it.
class FakeServer {
 public:
  struct Pending {
    net::HttpRequest request;
    net::HttpCallback done;
    bool answered = false;
  };

  std::vector<std::shared_ptr<Pending>> requests;

  // The requests not answered yet whose URL ends with `path` (query included).
  std::vector<std::shared_ptr<Pending>> waiting(const std::string& path) const;
  // Answers the oldest waiting request for `path`; false when there is none.
  bool reply(const std::string& path, int status, const boost::json::object& body = {});
  int count(const std::string& path) const;
};

// A harness whose network service talks to a FakeServer.
class FakeNetHarness {
 public:
  explicit FakeNetHarness(HarnessOptions options = {});
  ~FakeNetHarness();

  ScreenHarness& h() { return *_harness; }
  FakeServer& server() { return *_server; }

  // Frames, answering nothing.
  void settle(double seconds = 0.4) { _harness->run_for(seconds); }

 private:
  std::unique_ptr<ScreenHarness> _harness;
  std::shared_ptr<FakeServer> _server = std::make_shared<FakeServer>();
  std::unique_ptr<ScopedService<Net>> _net;
};

// A harness talking to a real server running in this process.
class LiveHarness {
 public:
  explicit LiveHarness(HarnessOptions options = {});

  ScreenHarness& h() { return *_harness; }
  server::testing::RunningServer& server() { return _server; }
  // Creates an account on the server and stores it as this device's.
  void sign_in(const std::string& name = "Tester");
  // Frames with short real pauses, so the server thread can answer, until `done` or `limit`
  // real seconds; false on the limit.
  bool run_until(const std::function<bool()>& done, double limit = 5.0);

 private:
  server::testing::RunningServer _server;
  std::unique_ptr<ScreenHarness> _harness;
};

// Controls under `top` (in tree order) that are visible and not on their way out.
std::vector<gui::Label*> labels_with(gui::Control& top, const std::string& text);
std::vector<gui::Button*> buttons_with(gui::Control& top, const std::string& text);
gui::Label* shown_label(gui::Control& top, const std::string& text);
gui::Button* shown_button(gui::Control& top, const std::string& text);
// The first live control of a kind ("TouchScroll", "LineEdit", ...).
gui::Control* first_of_kind(gui::Control& top, const std::string& kind);
std::vector<gui::Control*> all_of_kind(gui::Control& top, const std::string& kind);

// A save record account, so the screens see a player.
void store_account();

}  // namespace drovik::test
