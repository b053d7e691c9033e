/*
 * Shows a band across the layer with a title and a subtitle, then removes it. Banner::show builds
 * the control, hands it to the layer and starts one tween that fades it in while the title shrinks
 * to size, holds, fades it out and queues it for freeing. The title colour is adjusted for
 * contrast against the band, while the edge lines keep the colour the caller gave.
 */
#include "client/game/banner.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/services/layout.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/label.hpp"

namespace drovik {
namespace {

constexpr float WIDTH = CANVAS_W;
constexpr float EDGE_LINE = 3.0f;
constexpr float TEXT_Y = 10.0f;
constexpr float SUBTITLE_Y = 46.0f;
constexpr double POP_SCALE = 1.6;
constexpr float BAND_ALPHA = 0.85f;
// The title must read on the band at this contrast ratio at least (the usual one for text).
constexpr double MIN_CONTRAST = 4.5;
// A smaller step stays closer to the caller's colour but takes more passes; 0.05 means about
// twenty at most.
constexpr float LIGHTEN_STEP = 0.05f;

// Relative luminance of an sRGB colour.
double luminance(gui::Color c) {
  auto linear = [](float v) {
    const double s = v;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal colours
// give 1, and the 0.05 keeps the divisor above zero.
double contrast(gui::Color a, gui::Color b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The label spans the whole band width, so centring its text centres it on the band.
std::unique_ptr<gui::Label> centred(const std::string& text, int size, gui::Color color, float y) {
  auto label = ui_theme().label(text, size, color, true);
  label->set_horizontal_alignment(gui::HAlign::CENTER);
  label->set_position({0.0f, y});
  label->set_size({WIDTH, label->line_height()});
  return label;
}

}  // namespace

// mid_line is the vertical centre of the band, not its top. The layer owns the banner, which frees
// itself when the tween ends, so pointers to it must not outlive that.
std::shared_ptr<anim::Tween> Banner::show(gui::Control& layer, double mid_line,
                                          const std::string& text, const std::string& subtitle,
                                          gui::Color color, double hold) {
  std::unique_ptr<Banner> made(new Banner(color));
  made->set_rect({0.0f, static_cast<float>(mid_line) - BAND_H / 2.0f, WIDTH, BAND_H});
  made->set_depth(DEPTH);
  made->set_mouse_filter(gui::MouseFilter::IGNORE);
  made->set_opacity(0.0f);
  Banner* banner = layer.add_child(std::move(made));

  banner->_text = banner->add_child(centred(text, 24, title_color(color), TEXT_Y));
  banner->_subtitle = banner->add_child(centred(subtitle, 8, UiTheme::TEXT, SUBTITLE_Y));
  gui::Label* big = banner->_text;
  // Scaling happens around the pivot, so the title shrinks towards its own middle instead of
  // sliding from a corner. It needs the size that centred has already set.
  big->set_pivot({WIDTH / 2.0f, big->size().y / 2.0f});
  big->set_scale({static_cast<float>(POP_SCALE), static_cast<float>(POP_SCALE)});

  auto tween = anim::tween(banner->life());
  tween
      ->property([banner](double a) { banner->set_opacity(static_cast<float>(a)); }, 0.0, 1.0,
                 FADE_IN)
      .parallel()
      .property(
          [big](double s) {
            big->set_scale({static_cast<float>(s), static_cast<float>(s)});
          },
          POP_SCALE, 1.0, SHRINK, anim::Ease::BACK_OUT)
      .pause(hold)
      .property([banner](double a) { banner->set_opacity(static_cast<float>(a)); }, 1.0, 0.0,
                FADE_OUT)
      .callback([banner] { banner->queue_free(); });
  return tween;
}

// The band is translucent, so the title is judged against ink mixed over felt. draw uses the same
// BAND_ALPHA, which keeps this estimate in line with what is painted.
gui::Color Banner::band_over_felt() {
  return UiTheme::blend(UiTheme::FELT, UiTheme::INK, BAND_ALPHA);
}

gui::Color Banner::title_color(gui::Color color) {
  // Lightened towards the text colour, keeping its hue, until it reads on the band.
  gui::Color title = color;
  // A colour that already reads comes back unchanged. Each pass blends from the original colour,
  // so f is the total share of TEXT and does not compound. If no step reaches the ratio, the last
  // blend is returned.
  for (float f = LIGHTEN_STEP; contrast(title, band_over_felt()) < MIN_CONTRAST && f <= 1.0f;
       f += LIGHTEN_STEP) {
    title = UiTheme::blend(color, UiTheme::TEXT, f);
  }
  return title;
}

const std::string& Banner::text() const {
  return _text->text();
}

const std::string& Banner::subtitle() const {
  return _subtitle->text();
}

// Coordinates are local to the banner, whose rect show has placed.
void Banner::draw(gui::Canvas& canvas) {
  canvas.draw_rect({0.0f, 0.0f, WIDTH, BAND_H}, UiTheme::INK.with_alpha(BAND_ALPHA));
  canvas.draw_rect({0.0f, 0.0f, WIDTH, EDGE_LINE}, _color);
  canvas.draw_rect({0.0f, BAND_H - EDGE_LINE, WIDTH, EDGE_LINE}, _color);
}

}  // namespace drovik
