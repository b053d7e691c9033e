/*
 * Keeps a number inside a range and shows it as a slider or a bar. Changes to the limits, the step
 * or the value, and slider drags through set_ratio, end in set_value, which snaps, clamps and
 * emits value_changed only on a real change. Drawing reads back ratio, so a dragged handle shows
 * the snapped value, not the raw pointer position.
 */
#include "platform/gui/range.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

void Range::set_min(double v) {
  _min = v;
  set_value(_value);
}
void Range::set_max(double v) {
  _max = v;
  set_value(_value);
}
void Range::set_step(double v) {
  _step = v < 0 ? 0 : v;
  set_value(_value);
}

double Range::snapped(double v) const {
  // With max below min the range shrinks to min alone; std::clamp needs its upper bound not below
  // the lower.
  const double hi = std::max(_min, _max);
  if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
  // Clamping after rounding keeps max reachable when it is off the step: from 0 to 10 by 4, 9
  // gives 8, while 10 rounds to 12 and is cut to 10.
  return std::clamp(v, _min, hi);
}

void Range::set_value(double v) {
  // NaN would pass the clamp and compare unequal even to itself, so each later call would count as
  // a change.
  if (std::isnan(v)) return;
  const double next = snapped(v);
  if (next == _value) return;
  _value = next;
  value_changed.emit(_value);
}

double Range::ratio() const {
  if (_max <= _min) return 0.0;
  return std::clamp((_value - _min) / (_max - _min), 0.0, 1.0);
}

// ---- HSlider

HSlider::HSlider() = default;

Vec2 HSlider::content_minimum_size() const {
  return {16, 16};
}

void HSlider::pointer_event(PointerEvent& event) {
  Control::pointer_event(event);
  if (event.handled) return;
  auto follow = [&] {
    // Positions past either end give 0 or 1, so a drag may leave the slider's bounds; a zero width
    // would divide by zero.
    if (size().x > 0) set_ratio(std::clamp(event.local.x / size().x, 0.0f, 1.0f));
  };
  if (event.is_left_press()) {
    _dragging = true;
    follow();
    event.handled = true;
  } else if (event.type == PointerType::MOTION && _dragging) {
    follow();
    event.handled = true;
  } else if (event.is_left_release()) {
    _dragging = false;
    event.handled = true;
  }
}

void HSlider::draw(Canvas& canvas) {
  const float h = size().y;
  const float track_h = std::max(4.0f, std::floor(h / 4));
  const Rect2 track(0, std::floor((h - track_h) / 2), size().x, track_h);
  get_style("slider").draw(canvas, track);
  const float x = std::round(static_cast<float>(ratio()) * size().x);
  get_style("grabber_area").draw(canvas, Rect2(track.position, {x, track_h}));
  const float knob = std::max(6.0f, std::floor(h * 0.5f));
  // The handle stays inside the track: at width 100 with a handle of 8, full value puts it at 92,
  // not 96.
  const float kx = std::clamp(x - knob / 2, 0.0f, std::max(0.0f, size().x - knob));
  canvas.draw_rect({kx, std::floor((h - h * 0.75f) / 2), knob, std::floor(h * 0.75f)},
                   get_color("grabber"));
}

// ---- ProgressBar

ProgressBar::ProgressBar() {
  set_mouse_filter(MouseFilter::IGNORE);
}

Vec2 ProgressBar::content_minimum_size() const {
  return get_style("background").minimum_size();
}

void ProgressBar::draw(Canvas& canvas) {
  const Rect2 outer({0, 0}, size());
  const StyleBox bg = get_style("background");
  bg.draw(canvas, outer);
  const Rect2 inner = bg.content_rect(outer);
  const float w = std::round(static_cast<float>(ratio()) * inner.size.x);
  if (w > 0) get_style("fill").draw(canvas, Rect2(inner.position, {w, inner.size.y}));
  if (_show_percentage) {
    FontPtr font = get_font();
    if (!font) return;
    const int fs = get_font_size();
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(ratio() * 100)));
    const float top = std::floor((size().y - font->line_height(fs)) * 0.5f);
    canvas.draw_string(*font, {0, top + font->ascent(fs)}, text, fs, get_color("font_color"),
                       HAlign::CENTER, size().x);
  }
}

}  // namespace drovik::gui
