#pragma once
// A screen for the shell's tests: it records that it was built and lets a test add what it needs.

#include <functional>
#include <memory>
#include <string>

#include "client/main.hpp"
#include "client/ui/screen.hpp"

namespace drovik::test {

class ProbeScreen : public Screen {
 public:
  explicit ProbeScreen(std::string name_ = "probe", std::function<void(ProbeScreen&)> on_build = {})
      : name(std::move(name_)), _on_build(std::move(on_build)) {}
  const char* kind() const override { return "ProbeScreen"; }

  bool wants_backdrop() const override { return backdrop; }
  void build() override {
    ++builds;
    if (_on_build) _on_build(*this);
  }

  std::string name;
  bool backdrop = true;
  int builds = 0;

 private:
  std::function<void(ProbeScreen&)> _on_build;
};

// Puts probe screens under the names of the router's table, so the router can be watched without
// the real screens.
inline void register_probe_screens() {
  for (const char* name :
       {"onboard", "home", "rooms", "table", "quests", "rank", "more", "rules"}) {
    register_screen(name, [name] { return std::make_unique<ProbeScreen>(name); });
  }
}

}  // namespace drovik::test
