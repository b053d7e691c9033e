#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/game/deal_check.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {

class Screen;

namespace gui {
class Button;
class Label;
}  // namespace gui

// The end of a round: who won (or that nobody did), the score breakdown with its reasons, the
// mission and the multipliers each seat paid under, every seat's coin change, the player's level
// up, a countdown to the next deal, and READY / LEAVE. It is the black sheet over the whole
// canvas that takes every tap, with the panel on it; everything shown comes from the result
// record and the snapshot's seats.
class ResultPanel : public gui::ColorRect {
 public:
  static constexpr float WIDTH = 332.0f;
  static constexpr float HEIGHT = 440.0f;
  static constexpr float BODY_Y = 48.0f;
  static constexpr float ROWS_MIN_Y = 200.0f;
  static constexpr float ROW_STEP = 40.0f;
  static constexpr float COUNTDOWN_Y = 362.0f;
  static constexpr float DEAL_MARK_Y = 343.0f;
  static constexpr double COUNTDOWN_STEP = 0.25;
  static constexpr double POP_IN = 0.2;
  // READY and LEAVE take no press in the panel's first moments (see _build_buttons).
  static constexpr double ARM_DELAY = 0.4;

  struct Source {
    boost::json::object result;
    boost::json::array seats;
    int me = -1;
    // The snapshot's time to the next deal; 9000 ms when it sent none.
    std::int64_t countdown_ms = 9000;
    // "You" for the player's seat, the seat's name otherwise.
    std::function<std::string(int seat)> seat_name;
    // The client's check of the round's deal; nothing when it did not see the deal.
    std::optional<DealVerdict> deal;
    // A round shown again: LEAVE calls this, and there is neither READY nor a countdown.
    std::function<void()> replay_leave;
  };

  // One coin row: the seat it shows, its box and its two texts.
  struct CoinRow {
    int seat = -1;
    gui::Panel* box = nullptr;
    gui::Label* name = nullptr;
    gui::Label* change = nullptr;
  };

  // Builds the panel into `holder` (which shares the screen's origin), plays the round's sound
  // and starts the countdown. READY sends "ready"; LEAVE closes the link and opens "rooms".
  static ResultPanel* open(Screen& screen, gui::Control& holder, Source source);

  const char* kind() const override { return "ResultPanel"; }

  gui::Panel& card() const { return *_card; }
  gui::Label& title() const { return *_title; }
  // The body's labels from the top down (part names and points side by side, in that order).
  const std::vector<gui::Label*>& body() const { return _body; }
  const std::vector<CoinRow>& rows() const { return _rows; }
  // Nothing unless the player levelled up.
  gui::Label* level_up() const { return _level_up; }
  gui::Label& countdown() const { return *_countdown; }
  gui::Button& ready() const { return *_ready; }
  gui::Button& leave() const { return *_leave; }
  // "FAIR DEAL" or "DEAL MISMATCH", tapped for the check's details; nothing without a check.
  gui::Panel* deal_mark() const { return _deal_mark; }
  gui::Label* deal_mark_text() const { return _deal_mark_text; }
  bool player_won() const { return _won; }

  // The title for a result: "NAGARI", "YOU WIN!" or "<NAME> WINS".
  static std::string title_text(const boost::json::object& result, int me,
                                const std::string& winner_name);
  // "PI-BAK x2, SHAKE": the tags of one seat's multipliers.
  static std::string mults_text(const boost::json::array& mults);
  // "+1,500", "-300", "0".
  static std::string change_text(std::int64_t change);

 private:
  ResultPanel();
  void _build(Screen& screen, const Source& source);
  void _build_title(const Source& source);
  float _build_nagari(const Source& source, float y);
  float _build_breakdown(const Source& source, float y);
  float _build_rows(Screen& screen, const Source& source, float y);
  void _build_level_up(const Source& source, float y);
  void _build_buttons(Screen& screen, const Source& source);
  void _build_deal_mark(Screen& screen, const Source& source);
  void _start_countdown(double seconds);
  gui::Label* _add(std::unique_ptr<gui::Label> label, float x, float y, float width);

  gui::Panel* _card = nullptr;
  gui::Label* _title = nullptr;
  std::vector<gui::Label*> _body;
  std::vector<CoinRow> _rows;
  gui::Label* _level_up = nullptr;
  gui::Label* _countdown = nullptr;
  gui::Button* _ready = nullptr;
  gui::Button* _leave = nullptr;
  gui::Panel* _deal_mark = nullptr;
  gui::Label* _deal_mark_text = nullptr;
  bool _won = false;
  bool _nagari = false;
};

}  // namespace drovik
