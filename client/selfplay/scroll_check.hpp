#pragma once

#include <boost/json.hpp>

#include "platform/anim/task.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class Main;

// The scroll check ("--scrolltest"): feeds synthetic pointer events into the display to check the
// touch scrolling of the real lists: a drag scrolls the rules, a drag over the room list scrolls
// it without opening a room, and a plain tap on a room opens the table. One line per check, then
// "SCROLLTEST PASS" or "SCROLLTEST FAIL"; it quits the app at the end.
class ScrollCheck : public gui::Control {
 public:
  static constexpr double RULES_MIN_SCROLL = 100.0;
  static constexpr double ROOMS_MIN_SCROLL = 50.0;

  // Marks the save record as a scripted run and gives the store a rich fixed player, so every
  // room is affordable; the run starts at the end of this frame.
  explicit ScrollCheck(Main& main);
  const char* kind() const override { return "ScrollCheck"; }

  // The seven affordable three-player rooms the room list is filled with.
  static boost::json::array test_rooms();
  // The fixed player snapshot: a profile with 100,000,000 coins, the name "T" and level 1.
  static boost::json::object rich_player();

 private:
  anim::Task<> _run();
  anim::Task<bool> _check_rules();
  anim::Task<bool> _check_room_drag();
  anim::Task<bool> _check_room_tap();

  Main& _main;
};

}  // namespace drovik
