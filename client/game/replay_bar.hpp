#pragma once

#include "client/game/replay_cursor.hpp"
#include "client/game/table_geometry.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Button;
class Label;
}  // namespace gui

class Screen;

// The row under the hand while a stored round is shown again, in place of the player's controls:
// a step back, PLAY or PAUSE, a step forward, the speed (x1, x2, x4), the step shown of all, and
// LEAVE back to the list of rounds. The buttons only raise their signals.
class ReplayBar : public gui::Control {
 public:
  ReplayBar(Screen& screen, const TableGeometry& geometry);
  const char* kind() const override { return "ReplayBar"; }

  // The captions for where the replay stands.
  void show(const ReplayCursor& cursor);

  gui::Button& back_button() const { return *_back; }
  gui::Button& play_button() const { return *_play; }
  gui::Button& step_button() const { return *_step; }
  gui::Button& speed_button() const { return *_speed; }
  gui::Button& leave_button() const { return *_leave; }
  const gui::Label& position() const { return *_position; }

  core::Signal<> back_pressed;
  core::Signal<> play_pressed;
  core::Signal<> step_pressed;
  core::Signal<> speed_pressed;
  core::Signal<> leave_pressed;

 private:
  gui::Button* _back = nullptr;
  gui::Button* _play = nullptr;
  gui::Button* _step = nullptr;
  gui::Button* _speed = nullptr;
  gui::Button* _leave = nullptr;
  gui::Label* _position = nullptr;
};

}  // namespace drovik
