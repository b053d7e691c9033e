#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/task.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Button;
}  // namespace gui

class Screen;
class StatsPanel;

// What the More screen's MY ROUNDS section holds: the STATS panel, then the player's newest
// rounds (time, room, seats with the winner in gold, the player's coins). A tap on a round asks
// the server for its replay and opens it on the table screen; failures show as the lobby shows
// them (a line in the list, a toast for a tap).
class MyRounds : public gui::Control {
 public:
  static constexpr float ROW_H = 40.0f;
  static constexpr float ROW_GAP = 4.0f;
  // Rows shown before SHOW ALL is pressed.
  static constexpr int FIRST_ROWS = 10;
  static constexpr const char* EMPTY_TEXT = "No rounds yet. Play one and it shows up here.";

  MyRounds(Screen& screen, float width);
  const char* kind() const override { return "MyRounds"; }

  // Asks for the stats and the list; the section grows to hold them. `loaded` follows, also
  // after a failure.
  anim::Task<> load();
  core::Signal<> loaded;

  const std::vector<gui::Button*>& rows() const { return _rows; }
  StatsPanel* stats() const { return _stats; }

  // "Dec 30 16:05", in local time.
  static std::string time_text(std::int64_t seconds_since_epoch);

 private:
  anim::Task<> _open(std::int64_t id, std::string room);
  void _clear();
  void _line(const std::string& text, gui::Color colour);
  void _fill(bool all);
  gui::Button* _row(const boost::json::object& round);
  // Stacks the parts and makes the section as tall as they are.
  void _stack();

  Screen& _screen;
  float _width;
  boost::json::object _stats_data;
  boost::json::array _rounds;
  StatsPanel* _stats = nullptr;
  std::vector<gui::Button*> _rows;
  bool _opening = false;
};

}  // namespace drovik
