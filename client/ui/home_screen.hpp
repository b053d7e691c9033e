#pragma once

#include <boost/json.hpp>

#include "client/ui/screen.hpp"
#include "platform/anim/task.hpp"

namespace drovik {

namespace gui {
class Button;
class Label;
class Panel;
}  // namespace gui

// Where a player with an account lands: the player's state at a glance, the daily login and
// free refill when due, today's quests, and the ways to start playing. Each visit refreshes the
// snapshot and the rooms; a rejected account sends the player back to onboarding.
class HomeScreen : public Screen {
 public:
  // The shared-out height (`mid`) goes to the parts in these shares.
  static constexpr double LOGO_SHARE = 0.4;
  static constexpr double FAN_SHARE = 0.6;
  // Quick play's fallback rooms when no room list is at hand.
  static constexpr std::int64_t FALLBACK_MIN = 3000;

  const char* kind() const override { return "HomeScreen"; }
  void build() override;

  // The room quick play would choose among `rooms` for a mode (3 or 2) with the player's coins,
  // or an empty record.
  static boost::json::object best_room(const boost::json::array& rooms, int mode);
  // Redraws everything that depends on the snapshot and the rooms (only while shown).
  void redraw();

  // The controls as drawn.
  gui::Button& quick_button() const { return *_quick; }
  // The room quick play goes to, under its caption.
  const gui::Label& quick_subtitle() const { return *_quick_sub; }
  gui::Button& login_button() const { return *_login; }
  gui::Button& refill_button() const { return *_refill; }
  gui::Panel& quest_box() const { return *_quest_box; }

 private:
  // Refreshes the snapshot and the rooms, handles a rejected account, opens the calendar when due.
  anim::Task<> _load();
  void _quick_play();
  // Checks the coins and opens the table for the best room of the mode.
  void _play_best(int mode);
  // Claims the free refill.
  anim::Task<> _do_refill();

  // The rooms of the last successful rooms call of this screen.
  boost::json::array _rooms;
  gui::Button* _quick = nullptr;
  gui::Label* _quick_sub = nullptr;
  gui::Button* _login = nullptr;
  gui::Button* _refill = nullptr;
  gui::Panel* _quest_box = nullptr;

  anim::Task<> _open_calendar();
  void _build_logo();
  void _build_play_buttons();
  void _build_quest_box();
  void _fill_quests();

  bool _quest_press = false;
};

}  // namespace drovik
