#pragma once

#include <functional>
#include <string>

#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Button;
class Label;
}  // namespace gui

class Screen;
class TableSnapshot;

// Over the felt of a friends' table until its first round: the invite code drawn large and
// spaced out, COPY LINK, and START for the host (the others read "WAITING FOR HOST"). Hidden at
// every other table and once the host started.
class InviteBoard : public gui::Control {
 public:
  InviteBoard(Screen& screen, const TableGeometry& geometry, std::function<void()> copy,
              std::function<void()> start);
  const char* kind() const override { return "InviteBoard"; }

  void show(const TableSnapshot& snapshot);
  // The code of the table shown, "" when none.
  const std::string& code() const { return _code; }
  // The code as drawn: its characters spaced apart.
  static std::string spaced(const std::string& code);
  // A friends' table whose host has not started it: no countdown runs.
  static bool awaiting_host(const TableSnapshot& snapshot);

 private:
  std::string _code;
  gui::Label* _code_label = nullptr;
  gui::Label* _waiting = nullptr;
  gui::Button* _start = nullptr;
};

}  // namespace drovik
