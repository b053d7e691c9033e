/*
 * Lays out the player's controls below the hand and offers small setters to keep them current. The
 * constructor builds the timer bar, info panel and two buttons once and keeps plain pointers to
 * the parts that change. Later calls alter only text, style, size or colour, so the owner can
 * repeat them in any order. Button presses go straight to the two callbacks given at construction.
 */
#include "client/game/control_row.hpp"

#include <memory>
#include <utility>

#include "client/game/timer_bar.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {

namespace {

// The timer lies just above the hand cards.
constexpr float TIMER_RISE = 5.0f;
constexpr float TIMER_H = 3.0f;
constexpr float ROW_H = 34.0f;
constexpr gui::Vec2 INFO_AT{6.0f, 0.0f};
constexpr float INFO_W = 196.0f;
// This and the text place below are measured from the info panel's corner, not from the screen's.
constexpr gui::Rect2 AVATAR{5.0f, 4.0f, 24.0f, 24.0f};
constexpr gui::Vec2 INFO_TEXT_AT{35.0f, 6.0f};
constexpr gui::Vec2 INFO_TEXT_SIZE{156.0f, 24.0f};
constexpr float AUTO_X = 208.0f;
constexpr float CHAT_X = 284.0f;
constexpr float BUTTON_W = 70.0f;

}  // namespace

ControlRow::ControlRow(Screen& screen, const TableGeometry& geometry, std::int64_t avatar,
                       std::function<void()> toggle_auto, std::function<void()> open_chat) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(screen.size());
  // The bar starts with zero width, so no timer shows until show_timer() is called.
  auto timer = std::make_unique<gui::ColorRect>(UiTheme::GOLD);
  timer->set_rect({static_cast<float>(TableGeometry::FELT_X),
                   static_cast<float>(geometry.HAND_Y - TIMER_RISE), 0.0f, TIMER_H});
  timer->set_mouse_filter(gui::MouseFilter::IGNORE);
  _timer = add_child(std::move(timer));

  const float y = static_cast<float>(geometry.CTRL_Y);
  gui::Panel* info =
      screen.panel({INFO_AT.x, y + INFO_AT.y, INFO_W, ROW_H}, UiTheme::PANEL, UiTheme::INK, this);
  info->set_mouse_filter(gui::MouseFilter::IGNORE);
  // The double remainder brings any number into 0 to 11, negative ones too: 14 gives 2, and -1
  // gives -1 + 12 = 11. A single remainder would leave -1 and name no icon in that range.
  screen.tex_rect(Screen::icon("avatar_" + std::to_string(((avatar % 12) + 12) % 12)), AVATAR,
                  info);
  _info = screen.add_label("", INFO_TEXT_AT, 8, UiTheme::TEXT, true, info);
  _info->set_clip_text(true);
  _info->set_size(INFO_TEXT_SIZE);

  auto auto_btn = screen.small_button("AUTO", UiTheme::PANEL_HI);
  auto_btn->set_rect({AUTO_X, y, BUTTON_W, ROW_H});
  auto_btn->pressed.connect(auto_btn->life(), std::move(toggle_auto));
  _auto = add_child(std::move(auto_btn));

  auto chat = screen.small_button("CHAT", UiTheme::PANEL_HI);
  chat->set_rect({CHAT_X, y, BUTTON_W, ROW_H});
  chat->pressed.connect(chat->life(), std::move(open_chat));
  _chat = add_child(std::move(chat));
}

void ControlRow::show_info(const std::string& text) {
  _info->set_text(text);
}

void ControlRow::show_auto(bool on) {
  _auto->set_text(on ? "AUTO ON" : "AUTO");
  // The style is set for both states, so switching off also takes the accent colour away.
  ui_theme().style_button(*_auto, on ? UiTheme::ACCENT : UiTheme::PANEL_HI, 8);
}

void ControlRow::show_timer(double seconds_left) {
  // The width is a share of the felt: a share of 0.5 covers half of FELT_W. The height is restated
  // because the size is set as a whole.
  _timer->set_size(
      {static_cast<float>(timer_share(seconds_left) * TableGeometry::FELT_W), TIMER_H});
  _timer->set_color(timer_color(seconds_left));
}

void ControlRow::hide_timer() {
  // Hiding is a width of zero, so the next show_timer() needs no separate step to bring the bar
  // back.
  _timer->set_size({0.0f, TIMER_H});
}

}  // namespace drovik
