#pragma once

#include <memory>
#include <string>

#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

// One card: its shadow, the image (high resolution from scale 1.4 up), its kind mark while the
// player has kind marks on, and the marks a table puts on it (dimming, a pulsing gold glow, a
// picked frame, a small red badge). The owner sets the fields after `make`; tapping works only
// while interactive.
class CardView : public gui::Control {
 public:
  static constexpr double HIGH_RES_SCALE = 1.4;

  // A view of the card at the scale, sized W x H times the scale and pivoted at its middle.
  static std::unique_ptr<CardView> make(int id, double scale = 1.0);

  const char* kind() const override { return "CardView"; }

  int id = -1;  // -1 shows the back
  double scale_px = 1.0;
  bool glow = false;
  bool picked = false;
  bool dimmed = false;
  bool shadow = true;
  std::string badge;

  void set_interactive(bool on);
  bool interactive() const { return _interactive; }

  // Raised with the view when a tap completes on it.
  core::Signal<CardView&> tapped;

  // The high-resolution image is drawn from scale 1.4 up.
  bool uses_high_res() const { return scale_px >= HIGH_RES_SCALE; }
  // The badge tag's width for a text: 8 units a character and 6 more.
  static float badge_width(const std::string& text);
  // The top-left corner of the kind mark at scale 1: in the card's bottom-left corner, which
  // the art leaves free (the month sits top left, the bright's mark and badges top right).
  static gui::Vec2 kind_mark_corner();
  static constexpr float KIND_MARK_INSET = 1.0f;
  // The pulse clock, seconds of glowing or picked frames.
  double pulse() const { return _pulse; }

  void pointer_event(gui::PointerEvent& event) override;
  void process(double dt) override;
  void draw(gui::Canvas& canvas) override;

 private:
  CardView() = default;
  void _fit_size();

  bool _interactive = false;
  bool _press_pending = false;
  double _pulse = 0.0;
};

}  // namespace drovik
