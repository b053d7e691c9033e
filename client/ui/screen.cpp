/*
 * Gives screens their shared start-up and the small factories that build() draws with. enter()
 * sets the metrics and the screen's rectangle, adds the backdrop, runs build(), and only then
 * connects store changes, the input guard and the keys. Images, panels and labels are attached at
 * once and returned as borrowed pointers, while buttons are handed to the caller, who must place
 * and add them.
 */
#include "client/ui/screen.hpp"

#include <cmath>

#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/backdrop.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/texture_rect.hpp"

namespace drovik {

// Target and icon key differ only for PLAY, which leads to "home".
const std::array<Screen::NavTab, 5> Screen::NAV = {{
    {"PLAY", "home", "play"},
    {"ROOMS", "rooms", "rooms"},
    {"QUESTS", "quests", "quests"},
    {"RANK", "rank", "rank"},
    {"MORE", "more", "more"},
}};

Screen::Screen() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

Screen::~Screen() = default;

void Screen::enter() {
  if (_entered) return;
  // Set before build() runs, so a nested call returns at once and shown() can already be true
  // during the build.
  _entered = true;
  T = drovik::layout().safe_top();
  H = drovik::layout().safe_height();
  // Half the height beyond 640, rounded down to a whole unit: 800 gives 80, 655 gives 7, and 600
  // gives -20.
  mid = std::floor((H - 640.0) * 0.5);
  set_position({0.0f, static_cast<float>(T)});
  set_size({CANVAS_W, static_cast<float>(H)});

  const gui::Vec2 canvas = drovik::layout().size();
  if (wants_backdrop()) {
    auto sky = std::make_unique<Backdrop>();
    // The screen itself starts T below the canvas top, so -T brings the sky back up to cover the
    // whole canvas.
    sky->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
    add_child(std::move(sky));
    // Moved to the first slot so that children the screen already holds come after it.
    move_child(*children().back(), 0);
  }

  build();
  // Connected after build(), so a change signalled while building does not call refresh_top() on a
  // half-built screen.
  store().changed.connect(life(), [this] { refresh_top(); });

  // Swallows every press, release and motion aimed at the screen for its first moments, so a
  // tap meant for the previous screen does not land on this one.
  auto guard = std::make_unique<gui::Control>();
  guard->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
  // _guarded() recognises the guard by this depth and blocks keys while it lives, so no other
  // direct child of a screen should use it.
  guard->set_depth(GUARD_DEPTH);
  guard->set_mouse_filter(gui::MouseFilter::STOP);
  guard->on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  gui::Control* placed = add_child(std::move(guard));
  // Tied to the guard's own life, so the callback cannot reach a freed guard if the screen goes
  // first.
  anim::after(
      placed->life(), GUARD_SECONDS, [placed] { placed->queue_free(); }, true);
  _watch_keys();
}

bool Screen::shown() const {
  return _entered && is_inside_tree() && !is_queued_for_deletion();
}

gui::TexturePtr Screen::icon(const std::string& name) {
  return gui::load_resource_texture("assets/ui/" + name + ".png");
}

gui::TextureRect* Screen::tex_rect(gui::TexturePtr texture, gui::Rect2 rect, gui::Control* parent) {
  auto image = std::make_unique<gui::TextureRect>(std::move(texture));
  image->set_mouse_filter(gui::MouseFilter::IGNORE);
  image->set_rect(rect);
  return (parent ? parent : this)->add_child(std::move(image));
}

std::unique_ptr<gui::Button> Screen::button(const std::string& caption, gui::Color color,
                                            int font_size) {
  auto out = std::make_unique<gui::Button>(caption);
  ui_theme().style_button(*out, color, font_size);
  // Connected first, so the click sounds before whatever the caller attaches.
  out->pressed.connect(out->life(), [] { sfx().play("click", 0.6); });
  return out;
}

std::unique_ptr<gui::Button> Screen::small_button(const std::string& caption, gui::Color color) {
  auto out = button(caption, color, 8);
  // Replaces the font set by style_button(), which stays in place when there is no small font.
  if (ui_theme().font_small()) out->add_font_override("font", ui_theme().font_small());
  out->set_clip_text(true);
  return out;
}

gui::Panel* Screen::panel(gui::Rect2 rect, gui::Color fill, gui::Color border,
                          gui::Control* parent) {
  auto out = std::make_unique<gui::Panel>();
  out->add_style_override("panel", UiTheme::box(fill, border, 2, 3, 8));
  out->set_rect(rect);
  return (parent ? parent : this)->add_child(std::move(out));
}

gui::Label* Screen::add_label(const std::string& text, gui::Vec2 position, int size,
                              gui::Color color, bool small, gui::Control* parent) {
  auto out = ui_theme().label(text, size, color, small);
  // Relative to the parent when one is given, otherwise to the screen's safe top.
  out->set_position(position);
  return (parent ? parent : this)->add_child(std::move(out));
}

}  // namespace drovik
