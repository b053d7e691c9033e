#include "client/main.hpp"

#include <map>
#include <utility>

#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/screen.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"

namespace drovik {
namespace {

constexpr const char* FALLBACK_SCREEN = "home";

// Function-local so registrations from other files' static initialisers find it ready.
std::map<std::string, ScreenFactory>& screen_table() {
  static std::map<std::string, ScreenFactory> table;
  return table;
}

std::map<std::string, DriverFactory>& driver_table() {
  static std::map<std::string, DriverFactory> table;
  return table;
}

}  // namespace

bool register_screen(const std::string& name, ScreenFactory factory) {
  screen_table()[name] = std::move(factory);
  return true;
}

bool has_screen(const std::string& name) {
  return screen_table().count(name) > 0;
}

bool register_driver(const std::string& option, DriverFactory factory) {
  if (factory) {
    driver_table()[option] = std::move(factory);
  } else {
    driver_table().erase(option);
  }
  return true;
}

void start_services(const ServiceOptions& options) {
  ServiceSlot<Cards>::install(std::make_unique<Cards>());
  ServiceSlot<Layout>::install(std::make_unique<Layout>());
  ServiceSlot<Net>::install(std::make_unique<Net>(
      nullptr, options.find_server ? std::optional(OwnServerPlan::for_this_user()) : std::nullopt));
  ServiceSlot<Sfx>::install(
      std::make_unique<Sfx>(options.sound ? *options.sound : device_sfx_backend()));
  ServiceSlot<Store>::install(std::make_unique<Store>(sfx()));
  auto theme = std::make_unique<UiTheme>();
  theme->install();
  ServiceSlot<UiTheme>::install(std::move(theme));
}

void stop_services() {
  ServiceSlot<UiTheme>::release();
  ServiceSlot<Store>::release();
  ServiceSlot<Sfx>::release();
  ServiceSlot<Net>::release();
  ServiceSlot<Layout>::release();
  ServiceSlot<Cards>::release();
}

Main::Main() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

Main::~Main() = default;

void Main::start() {
  if (app::App* running = app::App::current()) running->set_clear_color(UiTheme::BG);
  // Self-play wins when both modes are asked for; neither opens a screen by itself.
  for (const char* mode : {AUTOTEST, SCROLLTEST}) {
    if (!core::has_arg(mode)) continue;
    auto found = driver_table().find(mode);
    // A build without that driver: the option has only chosen the separate save file.
    if (found == driver_table().end()) break;
    _driver = add_child(found->second(*this));
    return;
  }
  // "--join=CODE" (in the browser the link "?join=CODE"): on to that friends' table, through
  // the onboarding when there is no account yet.
  std::string join;
  if (auto value = core::arg_value("--join=")) join = value->substr(0, value->find('='));
  const bool signed_in = ServiceSlot<Net>::get().has_account();
  if (join.empty()) {
    go_to(signed_in ? "home" : "onboard");
  } else if (signed_in) {
    go_to("rooms", {{"tab", "friends"}, {"join", join}});
  } else {
    go_to("onboard", {{"join", join}});
  }
}

void Main::go_to(const std::string& name, boost::json::object args) {
  auto found = screen_table().find(name);
  if (found == screen_table().end()) found = screen_table().find(FALLBACK_SCREEN);
  if (found == screen_table().end()) return;  // no screens linked in: nothing to show
  present(found->second(), std::move(args));
}

Screen* Main::present(std::unique_ptr<Screen> screen, boost::json::object args) {
  if (Screen* previous = current()) previous->queue_free();
  screen->main = this;
  screen->args = std::move(args);
  _current = add_child(std::move(screen));
  _current_life = _current->life();
  _current->enter();
  // A screen that moved on while it was building has handed over to the one it opened.
  return current();
}

}  // namespace drovik
