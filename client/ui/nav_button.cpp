/*
 * Turns pointer events into a single pressed signal and paints the tab from its current state. A
 * left press arms the tab, and a release fires only if it is still armed and the pointer is
 * inside. process() advances the clock behind the badge's pulse, and draw() reads the state
 * without changing it.
 */
#include "client/ui/nav_button.hpp"

#include <cmath>

#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {
namespace {

const gui::Color ACTIVE_FACE = gui::Color::hex("#3d5288");
constexpr float ICON = 48.0f;
constexpr int CAPTION_SIZE = 8;
constexpr int CAPTION_OUTLINE = 5;

}  // namespace

NavButton::NavButton(std::string label_, gui::TexturePtr tex_)
    : label(std::move(label_)), tex(std::move(tex_)) {
  set_mouse_filter(gui::MouseFilter::STOP);
}

double NavButton::badge_radius() const {
  // Swings between 5.2 and 6.8, so the ink ring always shows around the fixed dot of 4.5.
  return 6.0 + 0.8 * std::sin(5.0 * _t);
}

void NavButton::pointer_event(gui::PointerEvent& event) {
  gui::Control::pointer_event(event);
  // Set for every event, including those that do nothing here, so none is left marked as
  // unhandled.
  event.handled = true;
  const bool inside = gui::Rect2({}, size()).has_point(event.local);
  switch (event.type) {
    case gui::PointerType::PRESS:
      if (event.button == gui::BUTTON_LEFT) _down = true;
      break;
    case gui::PointerType::RELEASE:
      if (event.button == gui::BUTTON_LEFT && _down) {
        // Disarmed before the signal goes out, since a handler may switch to another screen.
        _down = false;
        if (inside) pressed.emit();
      }
      break;
    case gui::PointerType::LEAVE:
      _down = false;
      break;
    case gui::PointerType::MOTION:
      // The tab holds the pointer while pressed, so leaving shows up as motion outside too.
      if (_down && !inside) _down = false;
      break;
    default:
      break;
  }
}

void NavButton::process(double dt) {
  gui::Control::process(dt);
  _t += dt;
}

void NavButton::draw(gui::Canvas& canvas) {
  const float w = size().x;
  const float h = size().y;
  const float p = _down ? 2.0f : 0.0f;
  canvas.draw_rect({1.0f, 0.0f, w - 2.0f, h}, UiTheme::INK);
  const gui::Color base = active ? ACTIVE_FACE : UiTheme::PANEL_HI;
  // The top moves down by p and the height shrinks by p, so the lower edge stays at h - 2: at h =
  // 66 the face runs from 2 to 64, or from 4 to 64 when pressed.
  canvas.draw_rect({3.0f, 2.0f + p, w - 6.0f, h - 4.0f - p},
                   _down ? UiTheme::darken(base, 0.15f) : base);
  canvas.draw_rect({3.0f, 2.0f + p, w - 6.0f, 3.0f},
                   active ? UiTheme::GOLD : UiTheme::lighten(base, 0.18f));
  if (tex) canvas.draw_texture_rect(*tex, {(w - ICON) / 2.0f, 3.0f + p, ICON, ICON});
  if (const gui::FontPtr& font = ui_theme().font_small()) {
    canvas.draw_string(*font, {0.0f, h - 7.0f + p}, label, CAPTION_SIZE,
                       active ? UiTheme::GOLD : UiTheme::TEXT, gui::HAlign::CENTER, w,
                       CAPTION_OUTLINE, UiTheme::INK);
  }
  if (badge) {
    const gui::Vec2 centre{w - 12.0f, 9.0f};
    canvas.draw_circle(centre, static_cast<float>(badge_radius()), UiTheme::INK);
    canvas.draw_circle(centre, 4.5f, UiTheme::BAD);
  }
}

}  // namespace drovik
