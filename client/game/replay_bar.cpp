/*
 * Builds a row of buttons that raise the bar's signals, and redraws their captions from a cursor.
 * It keeps no replay state: the owner moves the cursor on a signal and calls show() again,
 * otherwise the captions stay as they were.
 */
#include "client/game/replay_bar.hpp"

#include <memory>
#include <string>
#include <utility>

#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"

namespace drovik {

namespace {

constexpr float ROW_H = 34.0f;
constexpr float STEP_W = 58.0f;
constexpr float PLAY_W = 62.0f;
constexpr float SPEED_W = 38.0f;
constexpr float POSITION_W = 52.0f;
constexpr float LEAVE_W = 62.0f;
constexpr float GAP = 4.0f;
constexpr float LEFT = 6.0f;

}  // namespace

ReplayBar::ReplayBar(Screen& screen, const TableGeometry& geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(screen.size());
  const float y = static_cast<float>(geometry.CTRL_Y);
  float x = LEFT;
  // Each call puts a button at x and moves x on by its width and the gap, so the order of calls is
  // the order on screen: 6, 68, 134, 196, then the position label at 238 and LEAVE at 294. The
  // lambda keeps a reference to the signal, which must therefore be a member of the bar.
  auto place = [&](const std::string& caption, float w, core::Signal<>& signal,
                   gui::Color colour = UiTheme::PANEL_HI) {
    auto button = screen.small_button(caption, colour);
    button->set_rect({x, y, w, ROW_H});
    button->pressed.connect(button->life(), [&signal] { signal.emit(); });
    x += w + GAP;
    return add_child(std::move(button));
  };
  _back = place("< STEP", STEP_W, back_pressed);
  _play = place("PLAY", PLAY_W, play_pressed, UiTheme::ACCENT);
  _step = place("STEP >", STEP_W, step_pressed);
  _speed = place("x1", SPEED_W, speed_pressed);
  _position = screen.add_label("", {x, y}, 8, UiTheme::MUTED, true, this);
  _position->set_horizontal_alignment(gui::HAlign::CENTER);
  _position->set_vertical_alignment(gui::VAlign::CENTER);
  _position->set_size({POSITION_W, ROW_H});
  x += POSITION_W + GAP;
  _leave = place("LEAVE", LEAVE_W, leave_pressed);
}

void ReplayBar::show(const ReplayCursor& cursor) {
  _play->set_text(cursor.playing() ? "PAUSE" : "PLAY");
  _play->set_disabled(cursor.at_end());
  _step->set_disabled(cursor.at_end());
  // With only the deal shown there is no earlier step to go back to.
  _back->set_disabled(cursor.shown() <= 1);
  _speed->set_text("x" + std::to_string(cursor.speed()));
  _position->set_text(std::to_string(cursor.shown()) + "/" + std::to_string(cursor.steps()));
}

}  // namespace drovik
