#pragma once
// What the lobby screen tests share: a scripted fake of the game server's HTTP API, a harness
// wired to a real in-process server, and finders for the controls a screen built.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/services/net_transport.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace drovik::test {

// Scripted replies by "METHOD /path" (404 for anything else); each reply is handed back from the
// frame loop on the frame after the request, unless `hold` keeps it until release_held().
struct FakeApi {
  struct Reply {
    int status = 200;
    std::string body = "{}";
  };
  std::map<std::string, Reply> replies;
  std::vector<net::HttpRequest> requests;
  bool hold = false;

  void reply(const std::string& route, int status, const boost::json::value& body);
  void reply_raw(const std::string& route, int status, std::string body);
  // How many requests went to "METHOD /path" so far.
  int count(const std::string& route) const;
  // Stops holding and answers every held request, in order, from the current script.
  void release_held();
  net::HttpResponse response_for(const std::string& route) const;

  std::vector<std::function<void()>> held;
};

// A window 360 pixels wide and `height` high, with the 44-unit fake notch when asked.
HarnessOptions window_of(float height, bool notch = false);

// The window sizes every screen is captured at, with the file-name suffix of each.
struct CaptureSize {
  float height;
  bool notch;
  const char* suffix;
};
inline constexpr CaptureSize CAPTURE_SIZES[] = {{640.0f, false, "360x640"},
                                                {780.0f, true, "360x780_notch"},
                                                {720.0f, false, "360x720"},
                                                {800.0f, false, "360x800"}};

// Replaces the harness's network service with one talking to `api`.
void install_fake_api(std::shared_ptr<FakeApi> api);

// A harness whose network service talks to a real server running in this process.
class LiveLobby {
 public:
  explicit LiveLobby(HarnessOptions options = {});
  server::testing::RunningServer& server() { return _server; }
  ScreenHarness& harness() { return *_harness; }
  // Creates an account on the server and stores it as this device's.
  void sign_in(const std::string& name = "Tester");
  // Frames with short real pauses, so the server thread can answer, until `done` or `limit`
  // real seconds; false on the limit.
  bool run_until(const std::function<bool()>& done, double limit = 5.0);

 private:
  server::testing::RunningServer _server;
  std::unique_ptr<ScreenHarness> _harness;
};

// Frames with short real pauses until `done` or `limit` real seconds.
bool run_until(ScreenHarness& harness, const std::function<bool()>& done, double limit = 5.0);

// Every control of type T under `root`, in tree order.
template <class T>
std::vector<T*> find_all(gui::Control& root) {
  std::vector<T*> out;
  std::function<void(gui::Control&)> walk = [&](gui::Control& at) {
    if (auto* hit = dynamic_cast<T*>(&at)) out.push_back(hit);
    for (const auto& c : at.children()) walk(*c);
  };
  walk(root);
  return out;
}

// The first label with exactly this text, or nothing.
gui::Label* label_with(gui::Control& root, const std::string& text);
// The first button with exactly this caption, or nothing.
gui::Button* button_with(gui::Control& root, const std::string& caption);
// The label texts under `root`, in tree order.
std::vector<std::string> label_texts(gui::Control& root);
// The middle of a control on the canvas.
gui::Vec2 centre_of(const gui::Control& control);
// Scrolls the list that holds the control until its bottom is in sight, as a player would, and
// lets a frame pass; nothing for a control in no list or already in sight.
void scroll_into_sight(ScreenHarness& h, const gui::Control& control);
// Shown on screen: visible itself and through every holder.
bool on_screen(const gui::Control& control);

}  // namespace drovik::test
