#pragma once

#include <functional>
#include <string>

#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Button;
class ColorRect;
class Label;
}  // namespace gui

class Screen;

// The player's row under the hand: the turn timer along the hand's top edge, the info panel
// (avatar, name, points and tags), and the AUTO and CHAT buttons.
class ControlRow : public gui::Control {
 public:
  // AUTO calls `toggle_auto`, CHAT calls `open_chat`.
  ControlRow(Screen& screen, const TableGeometry& geometry, std::int64_t avatar,
             std::function<void()> toggle_auto, std::function<void()> open_chat);
  const char* kind() const override { return "ControlRow"; }

  void show_info(const std::string& text);
  // "AUTO ON" on the accent colour while the server plays for the player.
  void show_auto(bool on);
  // The turn timer for `seconds_left`, or none while it is not the player's turn.
  void show_timer(double seconds_left);
  void hide_timer();

  const gui::Label& info() const { return *_info; }
  const gui::ColorRect& timer() const { return *_timer; }
  gui::Button& auto_button() const { return *_auto; }
  gui::Button& chat_button() const { return *_chat; }

 private:
  gui::ColorRect* _timer = nullptr;
  gui::Label* _info = nullptr;
  gui::Button* _auto = nullptr;
  gui::Button* _chat = nullptr;
};

}  // namespace drovik
