#pragma once

#include <string>

#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"
#include "platform/gui/texture.hpp"

namespace drovik {

// One chunky tab of the navigation dock: icon, caption, a highlighted active state, a pressed
// state that sinks by 2 units, and a pulsing badge. A press that slides off is cancelled for good.
class NavButton : public gui::Control {
 public:
  NavButton(std::string label, gui::TexturePtr tex);
  const char* kind() const override { return "NavButton"; }

  std::string label;
  gui::TexturePtr tex;
  bool badge = false;
  bool active = false;

  // Fired when a press on the tab is released inside it.
  core::Signal<> pressed;

  bool down() const { return _down; }
  // The badge's outer radius now: 6 + 0.8 sin(5 t).
  double badge_radius() const;

  void pointer_event(gui::PointerEvent& event) override;
  void process(double dt) override;
  void draw(gui::Canvas& canvas) override;

  bool _down = false;
  double _t = 0.0;
};

}  // namespace drovik
