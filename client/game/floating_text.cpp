/*
 * Builds short-lived texts and hands them to a layer, which owns them from then on. Both functions
 * create the node, place it, add it to the layer and then start a tween tied to the node's own
 * life. The tween's last step queues the node for deletion, so a returned pointer must not be kept
 * past the animation.
 */
#include "client/game/floating_text.hpp"

#include <memory>
#include <utility>

#include "client/services/ui_theme.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {
namespace {

constexpr int FLOAT_DEPTH = 12;
constexpr double FLOAT_RISE = 24.0;
constexpr double FLOAT_TIME = 0.7;
constexpr double FLOAT_FADE_FROM = 0.3;
constexpr double FLOAT_FADE_TO = 1.0;

constexpr int BUBBLE_DEPTH = 15;
constexpr double BUBBLE_HOLD = 2.2;
constexpr double BUBBLE_FADE = 0.3;
const gui::Color PAPER = gui::Color::hex("#f6eed8");

}  // namespace

gui::Label* float_text(gui::Control& layer, gui::Vec2 position, const std::string& text,
                       gui::Color color) {
  auto made = ui_theme().label(text, 8, color, true);
  made->set_position(position);
  made->set_depth(FLOAT_DEPTH);
  gui::Label* label = layer.add_child(std::move(made));
  const double y0 = position.y;
  // The rise and the fade overlap: the rise runs from 0 to 0.7 s, the fade waits 0.3 s and then
  // takes 1.0 - 0.3 = 0.7 s, so the label hangs still for its last 0.3 s.
  anim::tween(label->life())
      ->property(
          [label](double y) {
            // x is read afresh at each step, so a sideways move made during the rise is kept.
            label->set_position({label->position().x, static_cast<float>(y)});
          },
          y0, y0 - FLOAT_RISE, FLOAT_TIME)
      .parallel()
      .property([label](double a) { label->set_opacity(static_cast<float>(a)); }, 1.0, 0.0,
                FLOAT_FADE_TO - FLOAT_FADE_FROM)
      .delay(FLOAT_FADE_FROM)
      .callback([label] { label->queue_free(); });
  return label;
}

gui::PanelContainer* speech_bubble(gui::Control& layer, gui::Vec2 position,
                                   const std::string& text) {
  auto box = std::make_unique<gui::PanelContainer>();
  box->add_style_override("panel", UiTheme::box(PAPER, UiTheme::INK, 2, 2, 6));
  box->set_position(position);
  box->set_depth(BUBBLE_DEPTH);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  auto words = ui_theme().label(text, 16, UiTheme::INK, false);
  words->set_outline(1, UiTheme::WHITE);
  box->add_child(std::move(words));
  gui::PanelContainer* bubble = layer.add_child(std::move(box));
  bubble->update_layout();
  // These steps run one after the other, so the bubble is queued for deletion after 2.2 + 0.3 =
  // 2.5 s.
  anim::tween(bubble->life())
      ->pause(BUBBLE_HOLD)
      .property([bubble](double a) { bubble->set_opacity(static_cast<float>(a)); }, 1.0, 0.0,
                BUBBLE_FADE)
      .callback([bubble] { bubble->queue_free(); });
  return bubble;
}

}  // namespace drovik
