#pragma once

#include <memory>
#include <string>

#include "client/services/ui_theme.hpp"
#include "platform/anim/tween.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Label;
}

// A band across the table announcing a play: a dark strip with a line of the banner's colour
// along each edge, the text in that colour (lightened where it would not read on the band) and an
// optional subtitle under it. It pops in, holds,
// fades out and frees itself.
class Banner : public gui::Control {
 public:
  static constexpr float BAND_H = 68.0f;
  static constexpr int DEPTH = 10;
  static constexpr double FADE_IN = 0.1;
  static constexpr double SHRINK = 0.18;
  static constexpr double FADE_OUT = 0.15;
  static constexpr double DEFAULT_HOLD = 0.6;

  // Adds a banner to `layer` (which shares the screen's origin), its band centred on `mid_line`.
  // The returned tween ends when the banner is gone: 0.33 s plus the hold.
  static std::shared_ptr<anim::Tween> show(gui::Control& layer, double mid_line,
                                           const std::string& text,
                                           const std::string& subtitle = "",
                                           gui::Color color = UiTheme::ACCENT,
                                           double hold = DEFAULT_HOLD);

  const char* kind() const override { return "Banner"; }
  void draw(gui::Canvas& canvas) override;

  const std::string& text() const;
  const std::string& subtitle() const;
  gui::Color color() const { return _color; }
  // The title's colour for a banner colour: the colour itself, or lightened towards the text
  // colour until it reads on the band over the felt at 4.5:1.
  static gui::Color title_color(gui::Color color);
  // The band as it looks over the felt.
  static gui::Color band_over_felt();
  gui::Label& text_label() const { return *_text; }

 private:
  explicit Banner(gui::Color color) : _color(color) {}

  gui::Color _color;
  gui::Label* _text = nullptr;
  gui::Label* _subtitle = nullptr;
};

}  // namespace drovik
