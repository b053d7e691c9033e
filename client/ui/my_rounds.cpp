/*
 * Fills the list of past rounds in two stages that share cached replies. load() fetches the stats
 * and then the rounds and keeps both, and _fill() builds the panel and the row buttons from that
 * cache, so showing all rounds needs no new request. A rebuild hides the old children, adds the
 * new ones and ends in _stack(), which places the visible ones and sets the height of the parent
 * section. A tap on a row fetches that round's replay and hands it to the table screen.
 */
#include "client/ui/my_rounds.hpp"

#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "client/main.hpp"
#include "client/services/net.hpp"
#include "client/ui/screen.hpp"
#include "client/ui/stats_panel.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// Below the section's title.
constexpr float TOP = 26.0f;
constexpr float BOTTOM = 10.0f;
constexpr float GAP = 6.0f;
constexpr float LINE_H = 20.0f;
constexpr float TEXT_X = 8.0f;
constexpr float NAME_W = 76.0f;
constexpr float COINS_W = 80.0f;

gui::Label* row_text(Screen& screen, gui::Control& row, const std::string& text, gui::Rect2 rect,
                     gui::Color colour) {
  gui::Label* label = screen.add_label(text, rect.position, 8, colour, true, &row);
  label->set_size(rect.size);
  label->set_clip_text(true);
  label->set_mouse_filter(gui::MouseFilter::IGNORE);
  return label;
}

}  // namespace

std::string MyRounds::time_text(std::int64_t seconds) {
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // localtime_r returns null when the year does not fit; the text is then empty. The day is not
  // padded but the time is, as in "Mar 4 09:05".
  if (!localtime_r(&t, &local)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%s %d %02d:%02d", MONTHS[local.tm_mon % 12], local.tm_mday,
                local.tm_hour, local.tm_min);
  return text;
}

MyRounds::MyRounds(Screen& screen, float width) : _screen(screen), _width(width) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_position({0.0f, TOP});
  _line("Loading...", UiTheme::MUTED);
}

void MyRounds::_clear() {
  // Hidden at once and freed at the end of the frame: a row being handled stays valid until then.
  for (const auto& child : children()) {
    child->hide();
    child->queue_free();
  }
  _rows.clear();
  _stats = nullptr;
}

void MyRounds::_line(const std::string& text, gui::Color colour) {
  auto line = ui_theme().label(text, 8, colour, true);
  line->set_autowrap(true);
  line->set_size({_width, LINE_H});
  line->set_custom_minimum_size({_width, LINE_H});
  add_child(std::move(line));
  _stack();
}

// Has to run again after the children change. Those hidden by _clear() can still be in the tree,
// so they are skipped here. One line of 20 gives y = 26 and a section of 26 + 26 - 6 + 10 = 56,
// the gap after the last child taken off.
void MyRounds::_stack() {
  float y = 0.0f;
  for (const auto& child : children()) {
    if (!child->visible()) continue;
    child->set_position({child->position().x, y});
    y += child->size().y + GAP;
  }
  set_size({_width, y});
  if (gui::Control* section = parent()) {
    section->set_custom_minimum_size({0.0f, TOP + y - GAP + BOTTOM});
  }
}

anim::Task<> MyRounds::load() {
  auto asking_stats = network().call_api("GET", "/api/rounds/stats");
  const ApiResult stats = co_await asking_stats;
  auto asking_list = network().call_api("GET", "/api/rounds");
  const ApiResult list = co_await asking_list;
  // Both replies are in by now, so "Loading..." stays up till then. _fill() clears for itself as
  // well, because SHOW ALL enters there; this call serves the failure line.
  _clear();
  if (!stats.ok || !list.ok) {
    _line(Net::error_text(stats.ok ? list : stats), UiTheme::BAD);
  } else {
    _stats_data = stats.data;
    _rounds = json::get_list(list.data, "rounds");
    _fill(false);
  }
  loaded.emit();
}

void MyRounds::_fill(bool all) {
  _clear();
  _stats = add_child(std::make_unique<StatsPanel>(_screen, _width, _stats_data));
  if (_rounds.empty()) _line(EMPTY_TEXT, UiTheme::MUTED);
  std::size_t shown = 0;
  for (const boost::json::value& round : _rounds) {
    if (!all && shown == FIRST_ROWS) break;
    _rows.push_back(_row(json::to_object(round)));
    ++shown;
  }
  // With 13 rounds the first pass stops at 10 and offers SHOW ALL 13; the second shows 13 and adds
  // no button. A list of exactly 10 gets none either.
  if (shown < _rounds.size()) {
    auto more = _screen.small_button("SHOW ALL " + std::to_string(_rounds.size()));
    more->set_size({_width, 30.0f});
    // The press removes the very button that sent it, which works because _clear() defers the
    // freeing.
    more->pressed.connect(more->life(), [this] { _fill(true); });
    add_child(std::move(more));
  }
  _stack();
}

gui::Button* MyRounds::_row(const boost::json::object& round) {
  const int seat = json::saturate<int>(json::get_int(round, "seat", -1));
  const int winner = json::saturate<int>(json::get_int(round, "winner", -1));
  const std::int64_t coins = json::get_int(round, "coins");
  // A missing seat or winner reads as -1. The seat >= 0 test keeps a watched round without a
  // winner, -1 == -1, from counting as won.
  const bool won = seat >= 0 && seat == winner;

  auto row = std::make_unique<gui::Button>();
  const gui::StyleBox look =
      UiTheme::box(UiTheme::PANEL_HI, won ? UiTheme::GOLD : UiTheme::INK, 2, 0, 0);
  for (const char* state : {"normal", "hover", "focus"}) row->add_style_override(state, look);
  row->add_style_override(
      "pressed", UiTheme::box(UiTheme::PANEL, won ? UiTheme::GOLD : UiTheme::INK, 2, 0, 0));
  row->set_size({_width, ROW_H});
  gui::Button* placed = add_child(std::move(row));

  row_text(_screen, *placed, json::get_text(round, "room_name", json::get_text(round, "room")),
           {TEXT_X, 6.0f, _width - COINS_W - 2 * TEXT_X - 100.0f, 10.0f}, UiTheme::TEXT);
  row_text(_screen, *placed, time_text(json::get_int(round, "at")),
           {_width - COINS_W - TEXT_X - 100.0f, 6.0f, 100.0f, 10.0f}, UiTheme::MUTED);
  const boost::json::array& seats = json::get_list(round, "seats");
  float x = TEXT_X;
  // Three columns of 76 from x = 8 end at 236, which is where the coins column starts at a width
  // of 324.
  for (std::size_t i = 0; i < seats.size() && i < 3; ++i) {
    const bool winning = static_cast<int>(i) == winner;
    const std::string name = seats[i].is_string() ? std::string(seats[i].get_string()) : "";
    row_text(_screen, *placed, static_cast<int>(i) == seat ? "YOU" : name,
             {x, 24.0f, NAME_W - 4.0f, 10.0f}, winning ? UiTheme::GOLD : UiTheme::MUTED);
    x += NAME_W;
  }
  const std::string outcome = seat < 0 ? "WATCHED" : winner < 0 ? "DRAW" : won ? "WON" : "LOST";
  gui::Label* result =
      row_text(_screen, *placed, outcome, {_width - COINS_W - TEXT_X, 6.0f, COINS_W, 10.0f},
               won ? UiTheme::GOLD : UiTheme::MUTED);
  result->set_horizontal_alignment(gui::HAlign::RIGHT);
  gui::Label* change = row_text(_screen, *placed, StatsPanel::coins_text(coins),
                                {_width - COINS_W - TEXT_X, 24.0f, COINS_W, 10.0f},
                                coins > 0   ? UiTheme::GOOD
                                : coins < 0 ? UiTheme::BAD
                                            : UiTheme::MUTED);
  change->set_horizontal_alignment(gui::HAlign::RIGHT);

  const std::int64_t id = json::get_int(round, "id");
  const std::string room = json::get_text(round, "room");
  // id and room are copied, as the round they come from need not outlive this call. While a replay
  // is on its way, further taps are dropped.
  placed->pressed.connect(placed->life(), [this, id, room] {
    if (!_opening) anim::spawn(life(), _open(id, room));
  });
  return placed;
}

// Takes room by value so the coroutine holds its own copy across the wait.
anim::Task<> MyRounds::_open(std::int64_t id, std::string room) {
  _opening = true;
  auto asking = network().call_api("GET", "/api/rounds/" + std::to_string(id) + "/replay");
  const ApiResult replay = co_await asking;
  // Reset before the early exits below, so a failed request does not block later taps.
  _opening = false;
  // The player may have left during the wait; a late reply must then neither toast nor switch
  // screens.
  if (!_screen.shown()) co_return;
  if (!replay.ok) {
    _screen.toast(Net::error_text(replay), UiTheme::BAD);
    co_return;
  }
  boost::json::object args{{"room", room}, {"replay", replay.data}};
  if (_screen.main) _screen.main->go_to("table", std::move(args));
}

}  // namespace drovik
