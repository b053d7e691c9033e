/*
 * Shows one ranked board at a time, chosen by the tabs. build() sets up the tabs, the scrolling
 * list and the player's own line, then spawns _load(); a tab press changes _board and spawns it
 * again. Each load restyles the tabs, puts a placeholder in the list, waits for the server and
 * fills the list if its board is still selected. Loads can overlap, so _board decides whose reply
 * is drawn.
 */
#include "client/ui/leaderboard_screen.hpp"

#include <memory>
#include <utility>

#include "client/main.hpp"
#include "client/services/net.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr float LIST_X = 8.0f;
constexpr float LIST_W = 344.0f;
constexpr float TAB_Y = 46.0f;
constexpr float TAB_H = 28.0f;
constexpr float TAB_GAP = 4.0f;
constexpr float GAP = 6.0f;
constexpr float MINE_H = 32.0f;
constexpr int ROW_GAP = 4;
constexpr float ROW_H = 36.0f;

const bool registered = register_screen("rank", [] { return std::make_unique<RankScreen>(); });

// A label filling a rectangle of the row, centred top to bottom.
gui::Label* row_label(gui::Control& row, const std::string& text, gui::Rect2 rect, int size,
                      gui::Color color, bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_clip_text(true);
  label->set_vertical_alignment(gui::VAlign::CENTER);
  label->set_rect(rect);
  return row.add_child(std::move(label));
}

}  // namespace

const gui::Color RankScreen::SILVER = gui::Color::hex("#c8c8d8");
const gui::Color RankScreen::BRONZE = gui::Color::hex("#d8884a");

std::string RankScreen::mine_text(const std::string& board, std::int64_t rank, std::int64_t score) {
  // Comparing a std::string with WEEKLY compares the characters, not addresses. A weekly 250 gets
  // a plus; a weekly 0 or a coins score of 250 does not.
  const std::string sign = board == WEEKLY && score > 0 ? "+" : "";
  return "YOU: #" + std::to_string(rank) + "   " + sign + UiTheme::num(score);
}

gui::Color RankScreen::podium_color(int position) {
  switch (position) {
    case 1:
      return UiTheme::GOLD;
    case 2:
      return SILVER;
    case 3:
      return BRONZE;
    default:
      return UiTheme::INK;
  }
}

void RankScreen::build() {
  top_bar();

  // (344 - 4) / 2 = 170, so the tabs span x 8 to 178 and 182 to 352, the same width as the list.
  const float tab_w = (LIST_W - TAB_GAP) / 2.0f;
  const std::pair<const char*, const char*> boards[] = {{"THIS WEEK", WEEKLY}, {"RICHEST", COINS}};
  for (std::size_t i = 0; i < 2; ++i) {
    auto tab = small_button(boards[i].first);
    tab->set_rect({LIST_X + static_cast<float>(i) * (tab_w + TAB_GAP), TAB_Y, tab_w, TAB_H});
    const std::string key = boards[i].second;
    tab->pressed.connect(tab->life(), [this, key] { _select(key); });
    _tabs[key] = add_child(std::move(tab));
  }

  const float mine_y = static_cast<float>(H - NAV_H) - GAP - MINE_H;
  const float list_y = TAB_Y + TAB_H + GAP;
  auto scroll = std::make_unique<TouchScroll>();
  scroll->set_rect({LIST_X, list_y, LIST_W, mine_y - GAP - list_y});
  auto list = std::make_unique<gui::VBoxContainer>();
  list->set_separation(ROW_GAP);
  // Taken before the scroll area is handed to the screen: ownership moves with it, and the raw
  // pointer stays good.
  _list = scroll->add_child(std::move(list));
  add_child(std::move(scroll));

  gui::Panel* line = panel({LIST_X, mine_y, LIST_W, MINE_H}, UiTheme::PANEL_HI);
  _mine = add_label("", {10.0f, 10.0f}, 8, UiTheme::GOLD, true, line);

  nav_dock("rank");
  anim::spawn(life(), _load());
}

// Pressing the selected tab again also loads again. Both replies then match _board, but each
// clears the list before drawing, so rows do not double.
void RankScreen::_select(const std::string& board) {
  _board = board;
  anim::spawn(life(), _load());
}

void RankScreen::_clear_list() {
  // Hidden at once so the list lays out without them; freed at the end of the frame, so a row
  // whose button is being handled right now stays valid until then.
  for (const auto& entry : _list->children()) {
    entry->hide();
    entry->queue_free();
  }
}

void RankScreen::_list_line(const std::string& text, gui::Color color) {
  auto line = ui_theme().label(text, 8, color, true);
  line->set_autowrap(true);
  line->set_size({LIST_W, 0.0f});
  _list->add_child(std::move(line));
}

anim::Task<> RankScreen::_load() {
  for (const auto& [key, tab] : _tabs) {
    ui_theme().style_button(*tab, key == _board ? UiTheme::ACCENT : UiTheme::PANEL_HI, 8);
  }
  _clear_list();
  _list_line("Loading...", UiTheme::MUTED);

  // A copy, because _select() can change _board while this load waits; comparing the two
  // afterwards tells a late reply from a current one.
  const std::string asked = _board;
  auto call = network().leaderboard(asked);
  ApiResult result = co_await call;
  // The player switched tabs meanwhile: the request for the other board draws the list.
  if (!shown() || _board != asked) co_return;

  _clear_list();
  if (!result.ok) {
    _list_line(Net::error_text(result), UiTheme::BAD);
    co_return;
  }
  const boost::json::array& rows = json::get_list(result.data, "rows");
  if (rows.empty()) _list_line(EMPTY_TEXT, UiTheme::MUTED);
  int position = 0;
  // The position is the place in the reply counted from 1, not a field of the row, so the server's
  // order is the ranking.
  for (const boost::json::value& row : rows) _row(++position, json::to_object(row));

  // if_contains() gives null for a missing key, and get_object() requires an object, so both are
  // tested first.
  if (const auto* mine = result.data.if_contains("mine"); mine && mine->is_object()) {
    const boost::json::object& own = mine->get_object();
    _mine->set_text(mine_text(asked, json::get_int(own, "rank"), json::get_int(own, "score")));
  }
}

void RankScreen::_row(int position, const boost::json::object& row) {
  const bool mine = json::get_flag(row, "me");
  const gui::Color podium = podium_color(position);
  auto entry = std::make_unique<gui::Panel>();
  entry->add_style_override(
      "panel", UiTheme::box(mine ? UiTheme::PANEL_HI : UiTheme::PANEL, podium, 2, 0, 0));
  entry->set_custom_minimum_size({0.0f, ROW_H});
  entry->set_mouse_filter(gui::MouseFilter::IGNORE);
  gui::Panel* placed = _list->add_child(std::move(entry));

  // Columns in x: number 2 to 30, avatar 32 to 60, name 66 to 206, level 210 to 250, score 250 to
  // 336, which is 8 short of the right edge.
  gui::Label* number = row_label(*placed, std::to_string(position), {2.0f, 0.0f, 28.0f, ROW_H}, 8,
                                 position <= 3 ? podium : UiTheme::MUTED, true);
  number->set_horizontal_alignment(gui::HAlign::CENTER);
  // The index is wrapped into 0 to 11, so 14 gives 2. In C++ -1 % 12 is -1, and adding 12 before
  // the second % turns it into 11.
  const std::int64_t avatar = json::get_int(row, "avatar");
  tex_rect(icon("avatar_" + std::to_string(((avatar % 12) + 12) % 12)), {32.0f, 4.0f, 28.0f, 28.0f},
           placed);
  row_label(*placed, json::get_text(row, "name"), {66.0f, 0.0f, 140.0f, ROW_H}, 16, UiTheme::TEXT,
            false);
  row_label(*placed, "LV" + std::to_string(json::get_int(row, "level", 1)),
            {210.0f, 0.0f, 40.0f, ROW_H}, 8, UiTheme::MUTED, true);
  gui::Label* score =
      row_label(*placed, UiTheme::short_num(json::get_int(row, "score")),
                {250.0f, 0.0f, LIST_W - 8.0f - 250.0f, ROW_H}, 8, UiTheme::GOLD, true);
  score->set_horizontal_alignment(gui::HAlign::RIGHT);
}

}  // namespace drovik
