/*
 * Redraws the game table from the stored snapshot st and keeps its clocks moving between redraws.
 * _render empties the layers and rebuilds them with new widgets, so nothing drawn for the former
 * state has to be patched; the node maps and lists filled on the way hold plain pointers into
 * those layers and are cleared with them. Wording and spacing come from the functions in
 * table_text, and the snapshot readers cope with a state that has no view. _render_hand also turns
 * the deadline into a clock time, which time_left and the per-frame turn timer then read.
 */
#include "client/game/table_render.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "client/game/card_view.hpp"
#include "client/game/table_screen.hpp"
#include "client/game/timer_bar.hpp"
#include "client/services/cards.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/texture_rect.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

// ---- texts

namespace table_text {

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
  // The presence of the cards key decides the wording, and the first two entries are named. A
  // missing entry becomes id -1 before the lookup, so a short list is not read past its end.
  if (json::has(mission, "cards")) {
    auto name = [&](std::size_t i) {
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
  return "MISSION x" + mult + ": win with " + (found != COMBOS.end() ? found->second : combo);
}

std::string waiting(double seconds_left, bool practice) {
  if (practice) return "Dealing...";
  // Rounds up, so 2.3 seconds reads 3s. The tiny subtraction keeps a value such as 3.0000000001,
  // left by floating-point arithmetic, from reading 4s; a time already past is held at 0.
  const auto whole = static_cast<long long>(std::max(0.0, std::ceil(seconds_left - 1e-9)));
  return "Waiting for players... bots sit down in " + std::to_string(whole) + "s";
}

std::string strip(const std::string& label, std::int64_t count, std::int64_t points) {
  std::string out = label + " " + std::to_string(count);
  if (points > 0) out += " +" + std::to_string(points);
  return out;
}

// Fans the cards so that the last one ends inside the strip. In a strip 82 wide, 5 cards could lie
// 13 apart and get the cap of 8, while 14 cards get 52 / 13 = 4. The early return for one card or
// none also avoids dividing by zero.
double strip_step(double width, std::size_t cards) {
  if (cards <= 1) return 0.0;
  return std::min(8.0, (width - TableGeometry::CARD_W) / static_cast<double>(cards - 1));
}

double hand_row_start(std::size_t count, double pitch) {
  const double card_w = TableGeometry::CARD_W * TableScreen::HAND_SCALE;
  // The row is count pitches wide less the gap after its last card, and is centred on x 180. Seven
  // cards 45 wide at pitch 49 take 343 - 4 = 339, so the row starts at 10.5.
  return 180.0 - (static_cast<double>(count) * pitch - (pitch - card_w)) / 2.0;
}

}  // namespace table_text

// In the order of TableGeometry::KINDS, since both are indexed with the same k.
const std::array<gui::Color, 4> TableScreen::KIND_COLOR{
    gui::Color::hex("#f5d547"), gui::Color::hex("#84c850"), gui::Color::hex("#f27080"),
    gui::Color::hex("#e8e2d0")};

namespace {

using json::get_int;
using json::get_list;
using json::get_object;
using json::get_text;

std::size_t kind_index(const std::string& kind) {
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    if (kind == TableGeometry::KINDS[k]) return k;
  }
  return 3;
}

int card_id(const boost::json::value& v) {
  return static_cast<int>(json::to_int(v, -1));
}

// A per-seat list entry of the view, 0 when missing.
std::int64_t seat_count(const boost::json::object& view, std::string_view key, int seat) {
  const boost::json::array& list = get_list(view, key);
  if (seat < 0 || static_cast<std::size_t>(seat) >= list.size()) return 0;
  return json::to_int(list[static_cast<std::size_t>(seat)]);
}

const boost::json::object& seat_entry(const boost::json::object& view, std::string_view key,
                                      int seat) {
  const boost::json::array& list = get_list(view, key);
  // Static, so a reference obtained from it for a seat out of range stays valid after the return.
  static const boost::json::value none;
  if (seat < 0 || static_cast<std::size_t>(seat) >= list.size()) return json::to_object(none);
  return json::to_object(list[static_cast<std::size_t>(seat)]);
}

const boost::json::array& seat_list(const boost::json::object& view, std::string_view key,
                                    int seat) {
  const boost::json::array& list = get_list(view, key);
  static const boost::json::value none;
  if (seat < 0 || static_cast<std::size_t>(seat) >= list.size()) return json::to_list(none);
  return json::to_list(list[static_cast<std::size_t>(seat)]);
}

// Each shake or bomb doubles: 3 gives x8. The exponent is capped at 62 because 2 to the 63rd does
// not fit a signed 64-bit integer. A negative shift is undefined, so callers ask only for counts
// above 0.
std::string multiplier_tag(std::int64_t shakes_and_bombs) {
  return "x" + std::to_string(std::int64_t{1} << std::min<std::int64_t>(shakes_and_bombs, 62));
}

// Marks the controls of the last redraw to be freed; they vanish at once and go at frame end.
void discard_children(gui::Control& holder) {
  // Until the frame ends the old children still sit in the holder beside the new ones, so current
  // nodes must be found through the node maps and lists, not by walking the holder.
  for (const auto& child : holder.children()) {
    child->hide();
    child->queue_free();
  }
}

// The holder owns the label; the returned pointer is for adjusting it afterwards. Ignoring the
// mouse lets a tap on the text reach the panel under it.
gui::Label* text_at(gui::Control& holder, const std::string& text, gui::Vec2 at, int size,
                    gui::Color color, bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_position(at);
  label->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(label));
}

gui::Panel* flat_box(gui::Control& holder, gui::Rect2 rect, gui::Color fill, gui::Color edge,
                     int border, int shadow) {
  auto box = std::make_unique<gui::Panel>();
  box->add_style_override("panel", UiTheme::box(fill, edge, border, shadow, 0));
  box->set_rect(rect);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(box));
}

}  // namespace

// ---- snapshot readers

const boost::json::object& TableScreen::_view() const {
  return get_object(st, "view");
}

const boost::json::object& TableScreen::_my_seat() const {
  const boost::json::array& seats = get_list(st, "seats");
  static const boost::json::value none;
  if (me < 0 || static_cast<std::size_t>(me) >= seats.size()) return json::to_object(none);
  return json::to_object(seats[static_cast<std::size_t>(me)]);
}

const boost::json::array& TableScreen::_legal() const {
  return get_list(st, "legal");
}

bool TableScreen::_has_view() const {
  const boost::json::value* view = st.if_contains("view");
  return view && view->is_object();
}

// A missing turn reads -1, which would match a watcher whose me is -1, hence the first test. The
// phase here is the one in st; the view carries a phase of its own, which _render_hand checks as
// well.
bool TableScreen::_my_turn() const {
  return me >= 0 && _has_view() && get_int(_view(), "turn", -1) == me &&
         get_text(st, "phase") == "playing";
}

std::string TableScreen::_seat_name(int seat) const {
  if (seat == me && me >= 0) return "You";
  const boost::json::array& seats = get_list(st, "seats");
  if (seat < 0 || static_cast<std::size_t>(seat) >= seats.size()) return "";
  const boost::json::value& entry = seats[static_cast<std::size_t>(seat)];
  return entry.is_object() ? get_text(entry.get_object(), "name") : "";
}

double TableScreen::time_left() const {
  return _deadline_at - core::now_seconds();
}

std::map<std::string, std::vector<int>> TableScreen::_groups(const boost::json::array& ids,
                                                             bool sake_as_pi) {
  std::map<std::string, std::vector<int>> out;
  // Creates all four groups up front, so that _render_captured can call at() for a kind with no
  // cards.
  for (const char* kind : TableGeometry::KINDS) out[kind];
  for (const boost::json::value& v : ids) {
    const int id = card_id(v);
    out[TableGeometry::KINDS[kind_index(cards().group(id, sake_as_pi))]].push_back(id);
  }
  std::vector<int>& junk = out["pi"];
  // Low pi values come first and ties go by id, so the order in the strip does not depend on the
  // order of the ids passed in.
  std::stable_sort(junk.begin(), junk.end(), [](int a, int b) {
    const int va = cards().pi_value(a), vb = cards().pi_value(b);
    return va != vb ? va < vb : a < b;
  });
  return out;
}

// Score parts are finer than the four strips, so several fold into one kind. With parts tti 1 and
// hongdan 3, _render_captured shows +4 on the tti strip.
std::string TableScreen::_part_kind(const std::string& part) {
  if (part == "gwang") return "gwang";
  if (part == "yeol" || part == "godori") return "yeol";
  if (part == "tti" || part == "hongdan" || part == "cheongdan" || part == "chodan") return "tti";
  return "pi";
}

std::string TableScreen::_info_text(const boost::json::object& view) const {
  const std::string saved = get_text(store().data, "name");
  const boost::json::object& seat = _my_seat();
  std::string first = get_text(seat, "name", saved);
  // The saved name stands in when the seat has none, as for a watcher, whose _my_seat() is empty.
  if (!json::has(seat, "name")) first = saved;
  if (!_has_view()) return first + "\n" + (json::get_flag(st, "queued") ? "WATCHING" : "");

  const int bottom = _bottom_seat();
  std::string second =
      std::to_string(get_int(seat_entry(view, "scores", bottom), "total")) + " PTS";
  if (const auto go = seat_count(view, "go", bottom); go > 0) {
    second += "  " + std::to_string(go) + " GO";
  }
  // Shakes and bombs share one exponent, so one of each gives x4. A full line can read 12 PTS  2
  // GO  x4  1 FREE.
  const auto risk = seat_count(view, "shakes", bottom) + seat_count(view, "bombs", bottom);
  if (risk > 0) second += "  " + multiplier_tag(risk);
  if (const auto passes = seat_count(view, "passes", bottom); passes > 0) {
    second += "  " + std::to_string(passes) + " FREE";
  }
  return first + "\n" + second;
}

// ---- the redraw

void TableScreen::_render() {
  if (!shown()) return;
  // Whatever is in flight is dropped first, so a card is not seen both flying and lying at its
  // place in the new state.
  discard_children(*_fly_layer);
  _ghosts.clear();
  _render_top();
  _render_opponents();
  _render_floor();
  _render_captured();
  _render_hand();
  _render_prompts(_view());
}

void TableScreen::_render_top() {
  const boost::json::object& view = _view();
  const bool has_view = _has_view();
  _status->set_text(table_text::status(get_object(st, "room")));

  const std::int64_t mult =
      has_view ? get_int(view, "mult", get_int(st, "mult", 1)) : get_int(st, "mult", 1);
  _mult_label->set_text(table_text::round(get_int(st, "round"), mult));
  _mult_label->set_color(mult > 1 ? UiTheme::BAD : UiTheme::MUTED);

  const boost::json::object& seat = _my_seat();
  _coins_label->set_text(
      UiTheme::num(json::has(seat, "coins") ? get_int(seat, "coins") : store().coins()));

  std::string line;
  const boost::json::value* mission = view.if_contains("mission");
  // The order sets the priority: waiting for players, then the queued notice, then the mission.
  // With none of them the line stays empty, which wipes the former text.
  if (get_text(st, "phase") == "waiting") {
    line = table_text::waiting(static_cast<double>(get_int(st, "countdown")) / 1000.0,
                               room_id == PRACTICE_ROOM);
  } else if (json::get_flag(st, "queued")) {
    line = "Watching. You'll be dealt in next round.";
  } else if (mission && mission->is_object()) {
    line = table_text::mission(mission->get_object());
  }
  _wait_label->set_text(line);
}

void TableScreen::_render_opponents() {
  discard_children(*_opp_layer);
  // These pointers lead to panels that are about to be freed, so the map is emptied with the
  // layer. An empty seat gets no entry, and a lookup by seat has to allow for that.
  _opp_panels.clear();
  const boost::json::object& view = _view();
  const bool has_view = _has_view();
  const boost::json::array& seats = get_list(st, "seats");
  const std::vector<int> opponents = _opp_seats();

  for (std::size_t i = 0; i < opponents.size(); ++i) {
    const int seat = opponents[i];
    const gui::Rect2 rect = _opp_rect(static_cast<int>(i));
    const bool active =
        has_view && get_text(st, "phase") == "playing" && get_int(view, "turn", -1) == seat;

    auto box = std::make_unique<gui::Panel>();
    box->add_style_override("panel", UiTheme::box(active ? UiTheme::PANEL_HI : UiTheme::PANEL,
                                                  active ? UiTheme::GOLD : UiTheme::INK, 2, 2, 0));
    box->set_rect(rect);
    box->on_pointer = [this, seat](gui::PointerEvent& event) {
      if (!event.is_left_release()) return;
      event.handled = true;
      _captured_popup(seat);
    };
    gui::Panel* panel = _opp_layer->add_child(std::move(box));
    const float w = rect.size.x;

    // The list may be too short for this seat or hold something other than an object there; both
    // are drawn as an empty seat.
    const bool seated = static_cast<std::size_t>(seat) < seats.size() &&
                        seats[static_cast<std::size_t>(seat)].is_object();
    if (!seated) {
      text_at(*panel, "Empty seat", {10.0f, 30.0f}, 16, UiTheme::MUTED, false);
      continue;
    }
    _opp_panels[seat] = panel;
    const boost::json::object& info = seats[static_cast<std::size_t>(seat)].get_object();
    const bool bot = json::get_flag(info, "bot");
    const bool online = json::get_flag(info, "online", true);

    // A C++ remainder keeps the sign of the dividend, so 12 is added before the second one: avatar
    // -1 gives 11, 12 gives 0, and the icon number stays within 0 to 11.
    const std::int64_t avatar = get_int(info, "avatar");
    tex_rect(icon("avatar_" + std::to_string(((avatar % 12) + 12) % 12)),
             {6.0f, 6.0f, 28.0f, 28.0f}, panel);
    if (bot) tex_rect(icon("bot"), {24.0f, 24.0f, 12.0f, 12.0f}, panel);

    gui::Label* name = text_at(*panel, get_text(info, "name"), {40.0f, 3.0f}, 16,
                               online ? UiTheme::TEXT : UiTheme::MUTED, false);
    name->set_clip_text(true);
    name->set_size({w - 90.0f, 18.0f});
    tex_rect(icon("coin"), {40.0f, 23.0f, 10.0f, 10.0f}, panel);
    text_at(*panel, UiTheme::short_num(get_int(info, "coins")), {53.0f, 24.0f}, 8, UiTheme::GOLD,
            true);

    std::vector<std::string> tags;
    if (json::get_flag(info, "auto")) tags.push_back("AUTO");
    if (!online && !bot) tags.push_back("AWAY");
    if (has_view) {
      if (get_int(view, "dealer", -1) == seat) tags.push_back("1ST");
      if (const auto go = seat_count(view, "go", seat); go > 0) {
        tags.push_back(std::to_string(go) + " GO");
      }
      const auto risk = seat_count(view, "shakes", seat) + seat_count(view, "bombs", seat);
      if (risk > 0) tags.push_back(multiplier_tag(risk));
    }
    std::string tag_line;
    for (const std::string& tag : tags) tag_line += (tag_line.empty() ? "" : "  ") + tag;
    gui::Label* tag_label = text_at(*panel, tag_line, {6.0f, 40.0f}, 8, UiTheme::ACCENT, true);
    tag_label->set_clip_text(true);
    tag_label->set_size({w - 100.0f, 10.0f});

    if (!has_view) continue;
    auto back = CardView::make(-1, 0.375);
    back->shadow = false;
    back->set_position({8.0f, 53.0f});
    panel->add_child(std::move(back));
    text_at(*panel, "x" + std::to_string(seat_count(view, "hands", seat)), {21.0f, 58.0f}, 8,
            UiTheme::TEXT, true);

    const boost::json::object& score = seat_entry(view, "scores", seat);
    const std::int64_t total = get_int(score, "total");
    gui::Label* points =
        text_at(*panel, std::to_string(total), {w - 70.0f, 6.0f}, 24,
                total >= get_int(view, "threshold") ? UiTheme::GOLD : UiTheme::TEXT, true);
    points->set_horizontal_alignment(gui::HAlign::RIGHT);
    points->set_size({62.0f, 26.0f});
    gui::Label* pts = text_at(*panel, "PTS", {w - 70.0f, 34.0f}, 8, UiTheme::MUTED, true);
    pts->set_horizontal_alignment(gui::HAlign::RIGHT);
    pts->set_size({62.0f, 10.0f});

    // Chips are 28 wide, so at pitch 30 the fourth ends at 48 + 90 + 28 = 166, inside a 172-wide
    // panel; the single wide panel of a two-player table has room for 44.
    const float pitch = n == 2 ? 44.0f : 30.0f;
    const boost::json::object& counts = get_object(score, "counts");
    for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
      // Clear of a two-digit hand count ("x10" at the start of a head-to-head round).
      const gui::Rect2 cell{48.0f + static_cast<float>(k) * pitch, 54.0f, 28.0f, 13.0f};
      gui::Panel* chip = flat_box(*panel, cell, UiTheme::INK, UiTheme::INK, 1, 0);
      const std::string text = std::string(1, KIND_LABEL[k][0]) +
                               std::to_string(get_int(counts, TableGeometry::KINDS[k]));
      gui::Label* count = text_at(*chip, text, {0.0f, 3.0f}, 8, KIND_COLOR[k], true);
      count->set_horizontal_alignment(gui::HAlign::CENTER);
      count->set_size({28.0f, 10.0f});
    }

    if (active) {
      auto bar = std::make_unique<TimerBar>(*this);
      bar->set_rect({4.0f, rect.size.y - 6.0f - 3.0f, w - 8.0f, 3.0f});
      panel->add_child(std::move(bar));
    }
  }
}

void TableScreen::_render_floor() {
  discard_children(*_floor_layer);
  _floor_nodes.clear();
  _floor_laid.clear();
  const boost::json::object& view = _view();
  const bool has_view = _has_view();

  // Months in the order of their first card on the floor.
  std::vector<int> months;
  // The months list keeps the order of first appearance, which this map loses by sorting its keys.
  // New months claim their slots in that order.
  std::map<int, std::vector<int>> by_month;
  for (const boost::json::value& v : get_list(view, "floor")) {
    const int id = card_id(v);
    const int month = cards().month(id);
    if (!by_month.count(month)) months.push_back(month);
    by_month[month].push_back(id);
  }
  // Must come before slots are asked for below: months that have left the floor give theirs up
  // here, so a new month can take one in the same redraw.
  _slot_of_month.keep_only(std::set<int>(months.begin(), months.end()));

  std::set<int> hand_months;
  if (_my_turn()) {
    for (const boost::json::value& v : get_list(view, "hand")) {
      hand_months.insert(cards().month(card_id(v)));
    }
  }
  for (const int month : months) {
    const gui::Vec2 at = _slot_pos(_slot_for_month(month));
    const std::vector<int>& group = by_month[month];
    for (std::size_t i = 0; i < group.size(); ++i) {
      auto card = CardView::make(group[i]);
      card->set_position(at +
                         gui::Vec2(5.0f * static_cast<float>(i), 2.0f * static_cast<float>(i)));
      // Each card is shifted 5 right and 2 down from the one before, and the glow and badge go to
      // the last one added. Three cards of a month get the badge 3; a pair gets none.
      if (i + 1 == group.size()) {
        card->glow = hand_months.count(month) != 0;
        if (group.size() >= 3) card->badge = std::to_string(group.size());
      }
      CardView* placed = _floor_layer->add_child(std::move(card));
      _floor_nodes[group[i]] = placed;
      _floor_laid.push_back(placed);
    }
  }

  const std::int64_t pile = get_int(view, "pile");
  // Before a view arrives the pile is shown without a number; with a view, an empty pile
  // disappears.
  _pile->set_visible(!has_view || pile > 0);
  _pile_count->set_text(has_view ? std::to_string(pile) : "");
  const boost::json::array& legal = _legal();
  const bool can_flip = std::any_of(legal.begin(), legal.end(), [](const boost::json::value& a) {
    return get_text(json::to_object(a), "t") == "flip";
  });
  _pile->glow = can_flip;
  _pile->set_interactive(can_flip);
}

void TableScreen::_render_captured() {
  discard_children(*_cap_layer);
  const boost::json::object& view = _view();
  const bool has_view = _has_view();
  // The strip labels are reused from redraw to redraw, unlike the cards, so they have to be
  // blanked here or they would keep their last numbers.
  if (!has_view) {
    for (auto& [kind, label] : _strip_labels) label->set_text("");
    _my_info->set_text(_info_text(boost::json::object()));
    return;
  }
  const int bottom = _bottom_seat();
  const boost::json::object& score = seat_entry(view, "scores", bottom);
  const auto groups =
      _groups(seat_list(view, "captured", bottom), json::get_flag(score, "sakeAsPi"));

  std::map<std::string, std::int64_t> points;
  for (const auto& [part, value] : get_object(score, "parts")) {
    points[_part_kind(std::string(part))] += json::to_int(value);
  }
  const boost::json::object& counts = get_object(score, "counts");
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    _strip_labels[kind]->set_text(
        table_text::strip(KIND_LABEL[k], get_int(counts, kind), points[kind]));

    const std::vector<int>& ids = groups.at(kind);
    const double step = table_text::strip_step(TableGeometry::cap_w(kind), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto card = CardView::make(ids[i]);
      card->shadow = i + 1 == ids.size();
      card->set_position({static_cast<float>(TableGeometry::cap_x(kind) + step * i),
                          static_cast<float>(geo.CAP_Y)});
      _cap_layer->add_child(std::move(card));
    }
  }
  _my_info->set_text(_info_text(view));
}

void TableScreen::_render_hand() {
  discard_children(*_hand_layer);
  _hand_nodes.clear();
  _hand_laid.clear();
  const bool has_view = _has_view();
  // Returns with the deadline and the AUTO button untouched, so without a view they keep what was
  // set before.
  if (!has_view) return;
  const boost::json::object& view = _view();

  std::vector<int> hand;
  // A watcher gets seat 0's hand as cards of id -1, since only their number is used. A negative
  // count is raised to 0, as the cast to size_t would make it enormous.
  if (me < 0) {
    hand.assign(static_cast<std::size_t>(std::max<std::int64_t>(seat_count(view, "hands", 0), 0)),
                -1);
  } else {
    for (const boost::json::value& v : get_list(view, "hand")) hand.push_back(card_id(v));
  }
  std::set<int> playable;
  for (const boost::json::value& a : _legal()) {
    const boost::json::object& action = json::to_object(a);
    if (get_text(action, "t") == "play") playable.insert(static_cast<int>(get_int(action, "card")));
  }
  std::set<int> floor_months;
  for (const boost::json::value& v : get_list(view, "floor")) {
    floor_months.insert(cards().month(card_id(v)));
  }

  // Both phases must agree: st says playing and the view says play. In any other view phase the
  // cards are neither tappable nor dimmed.
  const bool playing = _my_turn() && get_text(view, "phase") == "play";
  // Ten cards with two players make two rows of five. The second row lies 78 lower, and with cards
  // 72 high it ends at 150, the height hand_height() reserves.
  const std::size_t per_row = n == 2 ? 5 : 7;
  const double pitch = n == 2 ? 63.0 : 49.0;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    const std::size_t row = i / per_row;
    const std::size_t in_row = std::min(per_row, hand.size() - row * per_row);
    const double x0 = table_text::hand_row_start(in_row, pitch);
    const int id = hand[i];

    auto card = CardView::make(id, HAND_SCALE);
    card->set_position({static_cast<float>(x0 + pitch * static_cast<double>(i % per_row)),
                        static_cast<float>(geo.HAND_Y + 78.0 * static_cast<double>(row))});
    // While _sent is set no card can be tapped, and as playing may still hold, the whole hand is
    // then dimmed.
    const bool tappable = playing && !_sent && playable.count(id) != 0;
    card->set_interactive(tappable);
    card->glow = tappable && floor_months.count(cards().month(id)) != 0;
    card->dimmed = playing && !tappable;
    if (tappable && json::get_flag(cards().info(id), "bonus")) card->badge = "+";
    card->tapped.connect(life(), [this](CardView& tapped) { _on_hand_tap(tapped); });
    CardView* placed = _hand_layer->add_child(std::move(card));
    // A watcher's cards share id -1, so the map keeps only the last of them; _hand_laid holds
    // every card in order.
    _hand_nodes[id] = placed;
    _hand_laid.push_back(placed);
  }

  // The state gives milliseconds left: 15000 becomes a clock time 15 seconds from now, which
  // time_left counts down to.
  _deadline_at = core::now_seconds() + static_cast<double>(get_int(st, "deadline")) / 1000.0;
  const bool auto_on = json::get_flag(_my_seat(), "auto");
  _auto_btn->set_text(auto_on ? "AUTO ON" : "AUTO");
  ui_theme().style_button(*_auto_btn, auto_on ? UiTheme::ACCENT : UiTheme::PANEL_HI, 8);
}

// ---- every frame

void TableScreen::process(double dt) {
  Screen::process(dt);
  if (!_applied) return;
  _step_turn_timer();
  _step_waiting_line();
}

void TableScreen::_step_turn_timer() {
  // Zero width hides the bar when the turn is not the player's or carries no deadline.
  if (!_my_turn() || get_int(st, "deadline") <= 0) {
    _my_timer->set_size({0.0f, 3.0f});
    return;
  }
  const double left = time_left();
  _my_timer->set_size({static_cast<float>(timer_share(left) * TableGeometry::FELT_W), 3.0f});
  _my_timer->set_color(timer_color(left));
  // Rounded up, 4.2 seconds left is second 5. _last_tick remembers the second last sounded, so the
  // tick plays once and not on every frame until the count reaches 4.
  const int whole = static_cast<int>(std::ceil(left));
  if (whole >= 1 && whole <= 5 && whole != _last_tick) {
    _last_tick = whole;
    sfx().play("tick", 0.5);
  }
}

void TableScreen::_step_waiting_line() {
  // The text changes once a second, so rebuilding it every fifteenth frame is enough. In other
  // phases the label belongs to _render_top and is left alone.
  if (get_text(st, "phase") != "waiting" || anim::scheduler().frame_count() % 15 != 0) return;
  // The countdown in st does not move by itself, so the time since _state_time is taken off: 10000
  // with 2.5 seconds gone leaves 7.5, shown as 8s.
  const double left =
      static_cast<double>(get_int(st, "countdown")) / 1000.0 - (core::now_seconds() - _state_time);
  _wait_label->set_text(
      table_text::waiting(left, get_text(get_object(st, "room"), "id") == PRACTICE_ROOM));
}

}  // namespace drovik
