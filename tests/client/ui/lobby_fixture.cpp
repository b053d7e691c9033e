/*
 * Backs the lobby screen tests with a scripted API, a harness on a real server and helpers that
 * search the control tree. A request made through Net reaches FakeTransport, which logs it in the
 * shared FakeApi and answers from that object's script, either through the frame scheduler or when
 * the test releases it. LiveLobby instead points its harness at a server in the same process, so
 * its waits are measured in real time while frames keep stepping.
 */
#include "tests/client/ui/lobby_fixture.hpp"

#include <chrono>
#include <thread>

#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/store.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/anim/scheduler.hpp"

namespace drovik::test {
namespace {

// Splits "http://host:port/path" into the path part.
std::string path_of(const std::string& url) {
  const auto scheme = url.find("://");
  const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

class FakeTransport : public NetTransport {
 public:
  explicit FakeTransport(std::shared_ptr<FakeApi> api) : _api(std::move(api)) {}

  void request(net::HttpRequest request, net::HttpCallback done) override {
    const std::string route = request.method + " " + path_of(request.url);
    // Logged before the hold is looked at, so count() includes requests that are still unanswered.
    _api->requests.push_back(request);
    // A held request is answered with the reply scripted when it is released.
    std::weak_ptr<FakeApi> api = _api;
    // This closure may be stored in FakeApi::held, where a strong pointer would make the api own
    // itself and leak. If the api is gone, done is not called.
    auto answer = [api, route, done] {
      if (auto live = api.lock()) done(live->response_for(route));
    };
    if (_api->hold) {
      _api->held.push_back(answer);
    } else {
      // Even with no delay the answer goes through the scheduler, so the caller's callback does
      // not run inside its own request() call.
      anim::after(_life.token(), 0.0, answer);
    }
  }

  std::unique_ptr<TableSocket> connect(const std::string&, std::size_t) override { return nullptr; }

 private:
  std::shared_ptr<FakeApi> _api;
  core::Lifetime _life;
};

}  // namespace

net::HttpResponse FakeApi::response_for(const std::string& route) const {
  net::HttpResponse response;
  const auto found = replies.find(route);
  if (found == replies.end()) {
    response.status = 404;
    response.body = R"({"error":"No such route"})";
  } else {
    response.status = found->second.status;
    response.body = found->second.body;
  }
  return response;
}

void FakeApi::reply(const std::string& route, int status, const boost::json::value& body) {
  // Scripting a route again replaces its earlier reply. Nothing is queued or used up, so repeated
  // requests get the same answer.
  replies[route] = {status, boost::json::serialize(body)};
}

void FakeApi::reply_raw(const std::string& route, int status, std::string body) {
  // The body is stored as given, which lets a test answer with text that is not JSON.
  replies[route] = {status, std::move(body)};
}

int FakeApi::count(const std::string& route) const {
  int n = 0;
  for (const auto& r : requests) {
    if (r.method + " " + path_of(r.url) == route) ++n;
  }
  return n;
}

void FakeApi::release_held() {
  // Cleared first, so a follow-up request sent by one of these answers is scheduled instead of
  // held again. The list is then moved out, so the loop runs over storage that new requests cannot
  // touch.
  hold = false;
  auto pending = std::move(held);
  held.clear();
  for (auto& answer : pending) answer();
}

void install_fake_api(std::shared_ptr<FakeApi> api) {
  // Lives until the function returns, so the argument is in place while Net is constructed.
  core::ScopedTestArgs args({"--api=http://fake.test"});
  ServiceSlot<Net>::install(std::make_unique<Net>(std::make_unique<FakeTransport>(std::move(api))));
}

namespace {
HarnessOptions with_api(HarnessOptions options, std::uint16_t port) {
  options.args.push_back("--api=http://127.0.0.1:" + std::to_string(port));
  return options;
}
}  // namespace

HarnessOptions window_of(float height, bool notch) {
  HarnessOptions options;
  options.window = {360.0f, height};
  if (notch) options.args.push_back("--fake-notch=44");
  return options;
}

// The server is declared before the harness, so its port is known here, and the harness is
// destroyed first, while the server still exists.
LiveLobby::LiveLobby(HarnessOptions options)
    : _harness(std::make_unique<ScreenHarness>(with_api(std::move(options), _server.port()))) {}

void LiveLobby::sign_in(const std::string& name) {
  const std::string player = _server.new_player(name);
  // The player string is an id and a token joined by a colon: "p1:t1" is stored as id "p1" and
  // token "t1".
  const auto colon = player.find(':');
  store().data["account"] = {{"id", player.substr(0, colon)}, {"token", player.substr(colon + 1)}};
  store().data["name"] = name;
  store().save();
}

bool LiveLobby::run_until(const std::function<bool()>& done, double limit) {
  return test::run_until(*_harness, done, limit);
}

bool run_until(ScreenHarness& harness, const std::function<bool()>& done, double limit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  // The condition is tested before the deadline, so one met during the last frame still counts as
  // success.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    harness.step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

gui::Label* label_with(gui::Control& root, const std::string& text) {
  for (gui::Label* l : find_all<gui::Label>(root)) {
    if (l->text() == text) return l;
  }
  return nullptr;
}

gui::Button* button_with(gui::Control& root, const std::string& caption) {
  for (gui::Button* b : find_all<gui::Button>(root)) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

std::vector<std::string> label_texts(gui::Control& root) {
  std::vector<std::string> out;
  for (gui::Label* l : find_all<gui::Label>(root)) out.push_back(l->text());
  return out;
}

gui::Vec2 centre_of(const gui::Control& control) {
  const gui::Rect2 r = control.canvas_rect();
  return {r.position.x + r.size.x / 2.0f, r.position.y + r.size.y / 2.0f};
}

void scroll_into_sight(ScreenHarness& h, const gui::Control& control) {
  for (gui::Control* holder = control.parent(); holder; holder = holder->parent()) {
    auto* list = dynamic_cast<TouchScroll*>(holder);
    if (!list) continue;
    // With the control's bottom at 700 and the list's at 640, the list scrolls 60 further. Only
    // the nearest TouchScroll is considered, and a control above the view is not brought down.
    const float below = control.canvas_rect().end().y - list->canvas_rect().end().y;
    if (below <= 0.0f) return;
    list->set_scroll(list->scroll() + below);
    h.step();
    return;
  }
}

bool on_screen(const gui::Control& control) {
  return control.is_visible_in_tree();
}

}  // namespace drovik::test
