/*
 * Draws one card with its markings and turns a press and release on it into a tap. The owner
 * writes the public fields directly; process picks up a changed scale and runs the pulse clock,
 * and draw reads the rest, painting from the shadow up to the badge.
 */
#include "client/widgets/card_view.hpp"

#include <algorithm>
#include <cmath>

#include "client/services/cards.hpp"
#include "client/services/ui_theme.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {
namespace {

// Code points, not bytes: a badge is sized by the characters shown.
std::size_t character_count(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
    // once.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

const gui::Color SHADOW{0.0f, 0.0f, 0.0f, 0.35f};
const gui::Color VEIL{0.05f, 0.03f, 0.1f, 0.55f};

// A frame of `width` units just outside a w x h card, as four bars.
void draw_frame(gui::Canvas& canvas, float w, float h, float width, const gui::Color& color) {
  canvas.draw_rect({-width, -width, w + 2 * width, width}, color);
  canvas.draw_rect({-width, h, w + 2 * width, width}, color);
  // The side bars stop at the card's height because the other two already cover the corners; an
  // overlap would show up in a translucent frame.
  canvas.draw_rect({-width, 0, width, h}, color);
  canvas.draw_rect({w, 0, width, h}, color);
}

}  // namespace

std::unique_ptr<CardView> CardView::make(int id, double scale) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<CardView> view(new CardView());
  view->id = id;
  view->scale_px = scale;
  view->set_mouse_filter(gui::MouseFilter::IGNORE);
  view->_fit_size();
  return view;
}

void CardView::_fit_size() {
  const gui::Vec2 size(static_cast<float>(Cards::W * scale_px),
                       static_cast<float>(Cards::H * scale_px));
  if (size.x == this->size().x && size.y == this->size().y) return;
  set_size(size);
  // The pivot is absolute, so it has to be set again with each new size.
  set_pivot(size * 0.5f);
}

void CardView::set_interactive(bool on) {
  _interactive = on;
  // A press begun before the switch can't finish as a tap after it.
  _press_pending = false;
  // A view that does not react lets taps through to what lies beneath it.
  set_mouse_filter(on ? gui::MouseFilter::STOP : gui::MouseFilter::IGNORE);
}

gui::Vec2 CardView::kind_mark_corner() {
  return {KIND_MARK_INSET, static_cast<float>(Cards::H) - KIND_MARK_INSET - KIND_MARK_SIZE};
}

float CardView::badge_width(const std::string& text) {
  return 8.0f * static_cast<float>(character_count(text)) + 6.0f;
}

void CardView::pointer_event(gui::PointerEvent& event) {
  // The owner's handler sees the event first and can keep it from the card by marking it handled.
  if (on_pointer) on_pointer(event);
  if (event.handled || !_interactive) return;
  if (event.is_left_press()) {
    _press_pending = true;
    event.handled = true;
  } else if (event.is_left_release()) {
    event.handled = true;
    if (!_press_pending) return;
    _press_pending = false;
    // Sliding off the card before letting go cancels the tap.
    if (has_point(event.local)) tapped.emit(*this);
  }
}

void CardView::process(double dt) {
  Control::process(dt);
  _fit_size();
  if (glow || picked) _pulse += dt;
}

void CardView::draw(gui::Canvas& canvas) {
  const float w = static_cast<float>(Cards::W * scale_px);
  const float h = static_cast<float>(Cards::H * scale_px);
  if (shadow) {
    // The shadow offset is 2 units up to scale 2 and grows from there: scale 3 gives 3.
    const float offset = 2.0f * static_cast<float>(std::max(scale_px * 0.5, 1.0));
    canvas.draw_rect({offset, offset, w, h}, SHADOW);
  }
  if (auto image = cards().texture(id, uses_high_res())) {
    canvas.draw_texture_rect(*image, {0, 0, w, h});
  }
  if (kind_marks_shown()) {
    const auto unit = static_cast<float>(scale_px);
    draw_kind_mark(canvas, kind_mark_of(id), kind_mark_corner() * unit, unit);
  }
  // The veil covers the image and the kind mark, but the frames and badge come later and stay
  // bright.
  if (dimmed) canvas.draw_rect({0, 0, w, h}, VEIL);
  if (glow) {
    // Alpha swings between 0.1 and 1, about once a second.
    const float alpha = static_cast<float>(0.55 + 0.45 * std::sin(6.0 * _pulse));
    draw_frame(canvas, w, h, 2.0f, UiTheme::GOLD.with_alpha(alpha));
  }
  if (picked) draw_frame(canvas, w, h, 3.0f, UiTheme::GEM);
  if (!badge.empty()) {
    const float b = badge_width(badge);
    // The badge is flush with the right edge and rises 6 units above the card. A text of two
    // characters makes it 22 wide, and the smaller red rectangle leaves a one-unit ink border.
    canvas.draw_rect({w - b, -6, b, 13}, UiTheme::INK);
    canvas.draw_rect({w - b + 1, -5, b - 2, 11}, UiTheme::RED);
    if (const auto& font = ui_theme().font_small()) {
      canvas.draw_string(*font, {w - b + 3, 4}, badge, 8, UiTheme::WHITE);
    }
  }
}

}  // namespace drovik
