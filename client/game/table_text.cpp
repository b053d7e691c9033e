/*
 * Builds the strings, colours and positions the table screen shows, from room and mission records
 * or plain numbers. Nothing here remembers an earlier call, so the functions can run in any order.
 * The strip and hand helpers fit their results to a character limit, a width or the canvas centre.
 * Mission texts also look up card names through the card service.
 */
#include "client/game/table_text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "client/game/table_geometry.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/ui_theme.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace table_text {

gui::Color kind_color(std::size_t kind) {
  // An index past the last kind takes the last kind's colour instead of reading outside KINDS.
  const std::size_t shown = std::min(kind, TableGeometry::KINDS.size() - 1);
  return kind_mark_color(kind_mark_of_group(TableGeometry::KINDS[shown]));
}

std::string status(const boost::json::object& room) {
  const std::int64_t stake = json::get_int(room, "stake");
  const std::string price = stake > 0 ? UiTheme::short_num(stake) + "/PT" : "FREE";
  return json::get_text(room, "name") + " · " + price;
}

std::string round(std::int64_t round, std::int64_t mult) {
  std::string out = "ROUND " + std::to_string(round);
  if (mult > 1) out += "  ·  NAGARI x" + std::to_string(mult);
  return out;
}

std::string mission(const boost::json::object& mission) {
  const std::string mult = std::to_string(json::get_int(mission, "mult"));
  const boost::json::array& named = json::get_list(mission, "cards");
  if (json::has(mission, "cards")) {
    auto name = [&](std::size_t i) {
      // A list with fewer than two cards looks up id -1 for the absent one, so the index never
      // runs past the end.
      const int id = i < named.size() ? static_cast<int>(json::to_int(named[i], -1)) : -1;
      return json::get_text(cards().info(id), "name");
    };
    return "MISSION x" + mult + ": " + name(0) + " + " + name(1);
  }
  static const std::map<std::string, std::string> COMBOS{{"godori", "Godori"},
                                                         {"hongdan", "red poem ribbons"},
                                                         {"cheongdan", "blue ribbons"},
                                                         {"chodan", "plain ribbons"},
                                                         {"gwang", "3+ brights"}};
  const std::string combo = json::get_text(mission, "combo");
  const auto found = COMBOS.find(combo);
  // A combination not in the table is shown by its raw key.
  return "MISSION x" + mult + ": win with " + (found != COMBOS.end() ? found->second : combo);
}

std::string waiting(double seconds_left, bool practice) {
  if (practice) return "Dealing...";
  // Part seconds round up, so 2.1 shows 3; the tiny subtraction keeps a float error just above 3.0
  // from showing 4. Overdue times stop at 0.
  const auto whole = static_cast<long long>(std::max(0.0, std::ceil(seconds_left - 1e-9)));
  return "Waiting for players... bots sit down in " + std::to_string(whole) + "s";
}

std::string strip(const std::string& label, std::int64_t count, std::int64_t points,
                  std::size_t max_chars) {
  const std::string scored = points > 0 ? "+" + std::to_string(points) : "";
  auto joined = [&](const char* after_label, const char* before_points) {
    std::string out = label + (label.empty() ? "" : after_label) + std::to_string(count);
    if (!scored.empty()) out += before_points + scored;
    return out;
  };
  // Loosest spacing first: for BRT, 5 and 15 the candidates take 9, 8 and 7 characters.
  for (const auto& [after_label, before_points] :
       {std::pair{" ", " "}, std::pair{"", " "}, std::pair{"", ""}}) {
    std::string out = joined(after_label, before_points);
    if (out.size() <= max_chars) return out;
  }
  // Even the tightest form can exceed the limit; it is returned uncut.
  return joined("", "");
}

double strip_step(double width, std::size_t cards) {
  if (cards <= 1) return 0.0;
  // The last card needs its full width, so only the rest is shared among the gaps: 40 spare units
  // give 11 cards a step of 4, while 6 cards reach the cap of 8.
  return std::min(8.0, (width - TableGeometry::CARD_W) / static_cast<double>(cards - 1));
}

double hand_row_start(std::size_t count, double pitch) {
  const double card_w = TableGeometry::CARD_W * TableGeometry::HAND_SCALE;
  // The last card has no gap after it, so one gap is taken off: 3 cards of width 24 at pitch 30
  // span 84 and start 42 left of centre.
  return CANVAS_W / 2.0 - (static_cast<double>(count) * pitch - (pitch - card_w)) / 2.0;
}

}  // namespace table_text

}  // namespace drovik
