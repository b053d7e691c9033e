#pragma once

#include "client/services/ui_theme.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

// The bar behind the navigation tabs: a flat fill with a lit top edge, a darker bottom band and
// a checkered seam above it. It ignores the pointer.
class Dock : public gui::Control {
 public:
  Dock();
  const char* kind() const override { return "Dock"; }

  gui::Color color = UiTheme::PANEL;

  void draw(gui::Canvas& canvas) override;
};

}  // namespace drovik
