/*
 * Runs client screens against a network the test controls. In the fake variant each request the
 * client sends is parked in a shared list, and nothing comes back until the test calls reply(),
 * which runs the stored callback. In the live variant the client is pointed at a server in the
 * same process, and frames alternate with short sleeps until a condition holds. The lookups walk
 * the control tree and skip controls that are hidden or about to be deleted.
 */
#include "tests/client/ui/held_replies.hpp"

#include <chrono>
#include <functional>
#include <thread>

#include "client/services/net_transport.hpp"
#include "client/services/store.hpp"
#include "platform/core/args.hpp"

namespace drovik::test {
namespace {

// The length check comes first because the subtraction is unsigned and would wrap for a tail
// longer than the text.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Shares ownership of the server with the harness, so the request list outlives whichever of them
// goes first.
class FakeTransport : public NetTransport {
 public:
  explicit FakeTransport(std::shared_ptr<FakeServer> server) : _server(std::move(server)) {}
  void request(net::HttpRequest request, net::HttpCallback done) override {
    auto pending = std::make_shared<FakeServer::Pending>();
    pending->request = std::move(request);
    pending->done = std::move(done);
    _server->requests.push_back(std::move(pending));
  }
  // No socket is offered; callers get a null pointer.
  std::unique_ptr<TableSocket> connect(const std::string&, std::size_t) override { return {}; }

 private:
  std::shared_ptr<FakeServer> _server;
};

// A control queued for deletion can still be in the tree, and a closing popup's text would
// otherwise be found.
bool live(const gui::Control& control) {
  return control.is_visible_in_tree() && !control.is_queued_for_deletion();
}

// Visits a parent before its children, which gives the lookups their tree order. Hidden controls
// are visited too, so callers filter them.
void walk(gui::Control& top, const std::function<void(gui::Control&)>& visit) {
  visit(top);
  for (const auto& child : top.children()) walk(*child, visit);
}

}  // namespace

std::vector<std::shared_ptr<FakeServer::Pending>> FakeServer::waiting(
    const std::string& path) const {
  std::vector<std::shared_ptr<Pending>> out;
  for (const auto& pending : requests) {
    if (!pending->answered && ends_with(pending->request.url, path)) out.push_back(pending);
  }
  return out;
}

bool FakeServer::reply(const std::string& path, int status, const boost::json::object& body) {
  auto open = waiting(path);
  if (open.empty()) return false;
  // Marked before the callback runs, because the callback may send further requests or lead to
  // another reply() for the same path. The copied shared pointers keep this entry alive even if
  // the list grows meanwhile.
  open.front()->answered = true;
  net::HttpResponse response;
  response.status = status;
  response.body = boost::json::serialize(body);
  open.front()->done(std::move(response));
  return true;
}

int FakeServer::count(const std::string& path) const {
  int n = 0;
  // Counts answered requests as well, unlike waiting().
  for (const auto& pending : requests) n += ends_with(pending->request.url, path) ? 1 : 0;
  return n;
}

FakeNetHarness::FakeNetHarness(HarnessOptions options)
    : _harness(std::make_unique<ScreenHarness>(std::move(options))) {
  // This argument holds only until the constructor ends, so Net is built inside its scope.
  core::ScopedTestArgs address({"--api=http://fake.test"});
  _net = std::make_unique<ScopedService<Net>>(
      std::make_unique<Net>(std::make_unique<FakeTransport>(_server)));
}

FakeNetHarness::~FakeNetHarness() {
  // The fake network goes first and the harness's own service comes back, so the harness stops
  // the services it started.
  _net.reset();
  _harness.reset();
}

namespace {
HarnessOptions pointed_at(HarnessOptions options, std::uint16_t port) {
  options.args.push_back("--api=http://127.0.0.1:" + std::to_string(port));
  return options;
}
}  // namespace

// The server is declared before the harness, so it already has a port when the client's address is
// put together.
LiveHarness::LiveHarness(HarnessOptions options)
    : _harness(std::make_unique<ScreenHarness>(pointed_at(std::move(options), _server.port()))) {}

void LiveHarness::sign_in(const std::string& name) {
  // The server hands out "id:token", the value of the "x-player" header.
  const std::string player = _server.new_player(name);
  // Splits at the first colon: "p7:ab" gives the id "p7" and the token "ab".
  const auto colon = player.find(':');
  boost::json::object account;
  account["id"] = player.substr(0, colon);
  account["token"] = player.substr(colon + 1);
  store().data["account"] = std::move(account);
  store().data["name"] = name;
  store().save();
}

// The condition is tested before the clock, so one that already holds returns true without running
// a frame, even with a limit of 0.
bool LiveHarness::run_until(const std::function<bool()>& done, double limit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    _harness->step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

std::vector<gui::Label*> labels_with(gui::Control& top, const std::string& text) {
  std::vector<gui::Label*> out;
  walk(top, [&](gui::Control& c) {
    auto* label = dynamic_cast<gui::Label*>(&c);
    if (label && label->text() == text && live(c)) out.push_back(label);
  });
  return out;
}

std::vector<gui::Button*> buttons_with(gui::Control& top, const std::string& text) {
  std::vector<gui::Button*> out;
  walk(top, [&](gui::Control& c) {
    auto* button = dynamic_cast<gui::Button*>(&c);
    if (button && button->text() == text && live(c)) out.push_back(button);
  });
  return out;
}

gui::Label* shown_label(gui::Control& top, const std::string& text) {
  auto found = labels_with(top, text);
  return found.empty() ? nullptr : found.front();
}

gui::Button* shown_button(gui::Control& top, const std::string& text) {
  auto found = buttons_with(top, text);
  return found.empty() ? nullptr : found.front();
}

std::vector<gui::Control*> all_of_kind(gui::Control& top, const std::string& kind) {
  std::vector<gui::Control*> out;
  walk(top, [&](gui::Control& c) {
    // Compares the kind's name exactly, so a derived control that reports another name is not
    // found.
    if (kind == c.kind() && live(c)) out.push_back(&c);
  });
  return out;
}

gui::Control* first_of_kind(gui::Control& top, const std::string& kind) {
  auto found = all_of_kind(top, kind);
  return found.empty() ? nullptr : found.front();
}

// Changes the store in memory only; unlike sign_in(), it does not save.
void store_account() {
  boost::json::object account;
  account["id"] = "p1";
  account["token"] = "t1";
  store().data["account"] = std::move(account);
}

}  // namespace drovik::test
