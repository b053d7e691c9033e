#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <boost/json.hpp>

#include "client/ui/screen.hpp"

namespace drovik {

// Everything the player can collect besides table winnings: the daily login reward, the daily
// quests with the bonus for finishing all of them, and the weekly quests, with a countdown to
// the daily reset. The server counts progress and pays; the screen shows the quest board of the
// snapshot it holds and posts claims.
class QuestsScreen : public Screen {
 public:
  static constexpr const char* BONUS_NAME = "Finish all 3 daily quests";
  static constexpr int BONUS_GOAL = 3;
  static constexpr std::uint64_t COUNTDOWN_EVERY = 30;  // frames

  // What a quest row's button shows.
  struct ClaimState {
    const char* caption;
    gui::Color color;
    bool enabled;
  };

  const char* kind() const override { return "QuestsScreen"; }
  void build() override;
  void process(double dt) override;

  static ClaimState claim_state(const boost::json::object& quest, bool forced_ready);
  // The quest record of the bonus row, built from the board; empty when the board has no bonus.
  static boost::json::object bonus_quest(const boost::json::object& board);
  // "RESETS IN hh:mm:ss" while time is left, else "".
  static std::string countdown_text(std::int64_t seconds_left);
  // The daily-login row's second line.
  static std::string login_line(const boost::json::object& login);

  // The list as drawn: the countdown header, the rows and the tip.
  gui::Control& list() const { return *_list; }
  // The countdown in the list's header; nothing before the first fill.
  const gui::Label* countdown() const { return _reset; }

 private:
  // Refreshes the snapshot and fills the list again.
  anim::Task<> _load();
  // Rebuilds the whole list from the snapshot held now.
  void _fill();
  // One quest row; `forced_ready` counts it as done whatever its progress (the bonus).
  void _row(const boost::json::object& quest, bool forced_ready = false);
  // Claims a quest ("bonus" for the bonus row), refreshes, celebrates, rebuilds.
  anim::Task<> _claim(std::string id, std::string name);
  // Opens the login calendar and rebuilds once it has closed.
  anim::Task<> _open_calendar();
  void _login_row();
  void _caption(const std::string& text);
  void _update_countdown();

  gui::Control* _list = nullptr;
  gui::Label* _reset = nullptr;
  double _loaded_at = 0.0;
  // Quests whose claim has not been answered yet: their buttons stay disabled through rebuilds.
  std::set<std::string> _claiming;
};

}  // namespace drovik
