#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "client/services/sfx.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class Screen;
class Main;

// Makes a fresh screen for a name of the router's table.
using ScreenFactory = std::function<std::unique_ptr<Screen>()>;
// Makes the driver of a scripted mode as a child of Main; it opens screens itself.
using DriverFactory = std::function<std::unique_ptr<gui::Control>(Main&)>;

// Adds a name to the screen table (a later registration of the same name wins). Screens register
// from their own source file:
//   static const bool registered = register_screen("rooms", [] { return
//   std::make_unique<RoomsScreen>(); });
// The program links the client library whole, so such registrations always run.
bool register_screen(const std::string& name, ScreenFactory factory);
bool has_screen(const std::string& name);
// Adds the driver of a scripted mode, chosen by its exact command-line option ("--autotest",
// "--scrolltest"). An empty factory takes the option out again.
bool register_driver(const std::string& option, DriverFactory factory);

// What start_services() may replace, for screen tests and tools.
struct ServiceOptions {
  // Where the sound service gets its voices and files; none = the audio device.
  std::optional<SfxBackend> sound;
  // With no address named, find a server: the built-in one, else the game's own, started beside
  // it. The program asks for this; tests name the server they talk to.
  bool find_server = false;
};
// Starts the six global services in an order that keeps their needs: Sfx before Store (the store
// hands the saved volumes to the sound service), UiTheme once the display root exists.
void start_services(const ServiceOptions& options = {});
// Stops them in the reverse order.
void stop_services();

// The app's root object and screen router: it owns exactly one current screen.
class Main : public gui::Control {
 public:
  // The scripted modes, checked in this order; the first present wins.
  static constexpr const char* AUTOTEST = "--autotest";
  static constexpr const char* SCROLLTEST = "--scrolltest";

  Main();
  ~Main() override;
  const char* kind() const override { return "Main"; }

  // Runs once after Main was added to the display: sets the clear colour, starts a scripted mode
  // when asked for, otherwise opens "home" with a stored account and "onboard" without.
  void start();

  // Frees the current screen at the end of the frame and builds the screen for `name` at once
  // (an unknown name opens "home"). When it returns, current() is the new screen.
  // (`goto` is a C++ keyword.)
  void go_to(const std::string& name, boost::json::object args = {});
  // Shows a screen made elsewhere exactly as go_to does (tests, scripted drivers).
  Screen* present(std::unique_ptr<Screen> screen, boost::json::object args = {});
  // The current screen, or nothing before the first go_to (and nothing once the screen was
  // freed by anyone but the router).
  Screen* current() const { return core::alive(_current_life) ? _current : nullptr; }
  // The scripted-mode driver, when one runs.
  gui::Control* driver() const { return _driver; }

 private:
  // The screen is held by the control tree; its life token tells whether the pointer still holds.
  Screen* _current = nullptr;
  core::LifeToken _current_life;
  gui::Control* _driver = nullptr;
};

}  // namespace drovik
