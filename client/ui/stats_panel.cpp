/*
 * Lays out a player's record once, in the constructor: a table of counts per mode on the left, two
 * best figures on the right and a balance chart below. One local helper makes the labels and hangs
 * them from a framed box, which is itself a child of the panel. The class has no update method, so
 * new figures need a new panel.
 */
#include "client/ui/stats_panel.hpp"

#include <memory>
#include <vector>

#include "client/ui/balance_chart.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

constexpr float LEFT = 8.0f;
constexpr float PLAYED_X = 92.0f;
constexpr float WON_X = 150.0f;
// PLAYED covers x 92 to 142 and WON 150 to 200, which leaves 10 units before RIGHT_X.
constexpr float COLUMN_W = 50.0f;
constexpr float RIGHT_X = 210.0f;
constexpr float LINE = 13.0f;
constexpr float TITLE_Y = 8.0f;
constexpr float TABLE_Y = 26.0f;
constexpr float CHART_CAPTION_Y = 84.0f;
constexpr float CHART_Y = 98.0f;
constexpr float CHART_H = 44.0f;

struct Mode {
  const char* key;
  const char* caption;
};
// Rows fall at y 39, 52 and 65. A fourth would start at 78 and, with counts 10 units high, run
// into the chart caption at 84.
constexpr Mode MODES[] = {{"three", "DROVIK 3P"}, {"matgo", "MATGO"}, {"practice", "PRACTICE"}};

}  // namespace

std::string StatsPanel::coins_text(std::int64_t coins) {
  return coins > 0 ? "+" + UiTheme::num(coins) : UiTheme::num(coins);
}

StatsPanel::StatsPanel(Screen& screen, float width, const boost::json::object& stats) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_custom_minimum_size({width, HEIGHT});
  set_size({width, HEIGHT});
  gui::Panel* box =
      screen.panel({0.0f, 0.0f, width, HEIGHT}, UiTheme::PANEL_HI, UiTheme::INK, this);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);

  // A width of zero leaves the label at its own size, unclipped. Right alignment needs a box to
  // align in, so right-aligned callers pass a width too.
  auto text = [&](const std::string& caption, float x, float y, gui::Color colour, float w = 0.0f,
                  bool right = false) {
    gui::Label* label = screen.add_label(caption, {x, y}, 8, colour, true, box);
    if (w > 0.0f) {
      label->set_size({w, 10.0f});
      label->set_clip_text(true);
    }
    if (right) label->set_horizontal_alignment(gui::HAlign::RIGHT);
    return label;
  };
  text("STATS", LEFT, TITLE_Y, UiTheme::GOLD);
  text("PLAYED", PLAYED_X, TABLE_Y, UiTheme::MUTED, COLUMN_W, true);
  text("WON", WON_X, TABLE_Y, UiTheme::MUTED, COLUMN_W, true);
  const boost::json::object& played = json::get_object(stats, "played");
  const boost::json::object& won = json::get_object(stats, "won");
  float y = TABLE_Y + LINE;
  for (const Mode& mode : MODES) {
    text(mode.caption, LEFT, y, UiTheme::TEXT);
    text(std::to_string(json::get_int(played, mode.key)), PLAYED_X, y, UiTheme::TEXT, COLUMN_W,
         true);
    text(std::to_string(json::get_int(won, mode.key)), WON_X, y, UiTheme::GOOD, COLUMN_W, true);
    y += LINE;
  }
  // A panel 360 wide gives 142 here. At 218 or less the result is not positive, and the helper
  // would then skip the clipping.
  const float right_w = width - RIGHT_X - LEFT;
  text("BEST ROUND", RIGHT_X, TABLE_Y, UiTheme::MUTED, right_w);
  text(coins_text(json::get_int(stats, "best")), RIGHT_X, TABLE_Y + LINE, UiTheme::GOLD, right_w);
  text("BEST STREAK", RIGHT_X, TABLE_Y + 2.5f * LINE, UiTheme::MUTED, right_w);
  const std::int64_t streak = json::get_int(stats, "streak");
  text(std::to_string(streak) + (streak == 1 ? " WIN" : " WINS"), RIGHT_X, TABLE_Y + 3.5f * LINE,
       UiTheme::TEXT, right_w);

  const boost::json::array& balance = json::get_list(stats, "balance");
  text("BALANCE, LAST " + std::to_string(balance.size()) + " ROUNDS", LEFT, CHART_CAPTION_Y,
       UiTheme::MUTED);
  std::vector<std::int64_t> values;
  for (const boost::json::value& b : balance) values.push_back(json::to_int(b));
  auto chart = std::make_unique<BalanceChart>();
  chart->set_rect({LEFT, CHART_Y, width - 2.0f * LEFT, CHART_H});
  chart->set_balances(std::move(values));
  // The box takes ownership, so the chart is filled before the move and _chart only borrows it.
  _chart = box->add_child(std::move(chart));
  if (balance.empty()) {
    gui::Label* none = text("No rounds yet", LEFT, CHART_Y + CHART_H / 2.0f - 4.0f, UiTheme::MUTED,
                            width - 2.0f * LEFT);
    none->set_horizontal_alignment(gui::HAlign::CENTER);
  }
}

}  // namespace drovik
