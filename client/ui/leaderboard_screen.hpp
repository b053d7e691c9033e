#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <boost/json.hpp>

#include "client/ui/screen.hpp"

namespace drovik {

// The two leaderboards kept by the server, coins won this week and the richest players, as a
// ranked list with the podium marked, over a fixed line with the player's own place. The server
// ranks; the screen fetches the board of the selected tab and draws it.
class RankScreen : public Screen {
 public:
  static constexpr const char* WEEKLY = "weekly";
  static constexpr const char* COINS = "coins";
  static constexpr const char* EMPTY_TEXT = "No one has won coins this week yet.\nBe the first!";
  static const gui::Color SILVER;
  static const gui::Color BRONZE;

  const char* kind() const override { return "RankScreen"; }
  void build() override;

  // "YOU: #rank   score", the weekly gain above zero with a plus sign.
  static std::string mine_text(const std::string& board, std::int64_t rank, std::int64_t score);
  // The border and number colour of a position: gold, silver, bronze, then none (INK border).
  static gui::Color podium_color(int position);

  // The board's list as drawn, and the player's own line under it.
  gui::Control& list() const { return *_list; }
  const gui::Label& own_line() const { return *_mine; }

 private:
  // Fetches the board named by _board and draws it; a reply for a board no longer selected is
  // dropped.
  anim::Task<> _load();
  // One row of the list at a 1-based position.
  void _row(int position, const boost::json::object& row);
  void _select(const std::string& board);
  void _clear_list();
  void _list_line(const std::string& text, gui::Color color);

  std::string _board = WEEKLY;
  std::map<std::string, gui::Button*> _tabs;
  gui::Control* _list = nullptr;
  gui::Label* _mine = nullptr;
};

}  // namespace drovik
