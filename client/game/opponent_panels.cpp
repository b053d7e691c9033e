/*
 * Rebuilds the panels of the opposing seats each time show runs. show makes the box, its tap
 * handler and the highlight of the seat whose turn it is; an occupied seat is then recorded in
 * _panels and passed to _fill, which adds the picture, name, tags, hand count, score and chips,
 * and a timer for the active seat. Boxes and their contents are children of this control, so the
 * next redraw discards them all, and _panels must be cleared with them because it holds plain
 * pointers.
 */
#include "client/game/opponent_panels.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/table_text.hpp"
#include "client/game/timer_bar.hpp"
#include "client/ui/screen.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

constexpr gui::Vec2 EMPTY_SEAT_AT{10.0f, 30.0f};
constexpr gui::Rect2 AVATAR{6.0f, 6.0f, 28.0f, 28.0f};
constexpr gui::Rect2 BOT_MARK{24.0f, 24.0f, 12.0f, 12.0f};
constexpr gui::Vec2 NAME_AT{40.0f, 3.0f};
constexpr float NAME_RIGHT_GAP = 90.0f;  // the name stops this short of the panel's right edge
constexpr float NAME_H = 18.0f;
constexpr gui::Rect2 COIN{40.0f, 23.0f, 10.0f, 10.0f};
constexpr gui::Vec2 COINS_AT{53.0f, 24.0f};
constexpr gui::Vec2 TAGS_AT{6.0f, 40.0f};
constexpr float TAGS_RIGHT_GAP = 100.0f;
// A full card is 30 x 48 units, so the back measures 11.25 x 18 and ends at x = 19.25, just left
// of the count at 21.
constexpr double HAND_BACK_SCALE = 0.375;
constexpr gui::Vec2 HAND_BACK_AT{8.0f, 53.0f};
constexpr gui::Vec2 HAND_COUNT_AT{21.0f, 58.0f};
// The points and "PTS" are right-aligned in a column this far from the right edge.
constexpr float POINTS_COLUMN = 70.0f;
// The column starts 70 from the right edge and is 62 wide, so its right-aligned text ends 8 short
// of the edge.
constexpr float POINTS_W = 62.0f;
constexpr float POINTS_Y = 6.0f;
constexpr float POINTS_H = 26.0f;
constexpr float PTS_Y = 34.0f;
// Capture-count chips: the first starts clear of a two-digit hand count ("x10" at the start of
// a head-to-head round); the wider head-to-head panel spreads them further.
constexpr float CHIP_X = 48.0f;
constexpr float CHIP_Y = 54.0f;
constexpr gui::Vec2 CHIP_SIZE{28.0f, 13.0f};
// With chips 28 wide, a pitch of 30 leaves a gap of 2 and a pitch of 44 a gap of 16.
constexpr float CHIP_PITCH_THREE = 30.0f;
constexpr float CHIP_PITCH_TWO = 44.0f;
constexpr float CHIP_TEXT_Y = 3.0f;
// The turn timer runs along the panel's bottom, inside its border and shadow.
constexpr float TIMER_INSET = 4.0f;
// Measured to the bar's lower edge: the bar fills the strip from 9 to 6 above the panel's bottom.
constexpr float TIMER_BOTTOM = 6.0f;
constexpr float TIMER_H = 3.0f;

// Brings any number into 0..11. In C++ % keeps the sign, so -1 % 12 is -1, and adding 12 before
// the second % turns it into 11; 13 gives 1.
std::string avatar_icon(std::int64_t avatar) {
  return "avatar_" + std::to_string(((avatar % 12) + 12) % 12);
}

}  // namespace

OpponentPanels::OpponentPanels(Screen& screen, const TableGeometry& geometry,
                               std::function<double()> seconds_left)
    : _screen(screen), _geometry(geometry), _seconds_left(std::move(seconds_left)) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(screen.size());
}

// Null for an empty seat as well: its box is drawn and takes taps, but show does not record it.
gui::Control* OpponentPanels::panel(int seat) const {
  const auto found = _panels.find(seat);
  return found == _panels.end() ? nullptr : found->second;
}

void OpponentPanels::show(const TableSnapshot& snapshot) {
  discard_children(*this);
  _panels.clear();
  const boost::json::array& seats = json::get_list(snapshot.state(), "seats");
  const std::vector<int> opponents = _geometry.opp_seats(snapshot.me());

  for (std::size_t i = 0; i < opponents.size(); ++i) {
    const int seat = opponents[i];
    const gui::Rect2 rect = _geometry.opp_rect(static_cast<int>(i));
    const bool active = snapshot.turn() == seat;

    auto box = std::make_unique<gui::Panel>();
    box->add_style_override("panel", UiTheme::box(active ? UiTheme::PANEL_HI : UiTheme::PANEL,
                                                  active ? UiTheme::GOLD : UiTheme::INK, 2, 2, 0));
    box->set_rect(rect);
    // The handler captures the seat number and not the snapshot, which need not outlive show.
    // Events other than a left release are left unhandled.
    box->on_pointer = [this, seat](gui::PointerEvent& event) {
      if (!event.is_left_release()) return;
      event.handled = true;
      tapped.emit(seat);
    };
    gui::Panel* placed = add_child(std::move(box));

    // A seat past the end of the list and an entry that is not an object both count as empty. The
    // bounds test must come first, as it guards the indexing, and _fill relies on both tests when
    // it takes the entry as an object.
    const bool seated = static_cast<std::size_t>(seat) < seats.size() &&
                        seats[static_cast<std::size_t>(seat)].is_object();
    if (!seated) {
      text_at(*placed, "Empty seat", EMPTY_SEAT_AT, 16, UiTheme::MUTED, false);
      continue;
    }
    _panels[seat] = placed;
    _fill(*placed, snapshot, seat, active);
  }
}

void OpponentPanels::_fill(gui::Control& panel, const TableSnapshot& snapshot, int seat,
                           bool active) {
  const boost::json::object& view = snapshot.view();
  const bool has_view = snapshot.has_view();
  const float w = panel.size().x;
  const boost::json::object& info =
      json::get_list(snapshot.state(), "seats")[static_cast<std::size_t>(seat)].get_object();
  const bool bot = json::get_flag(info, "bot");
  // A missing flag counts as online, so a name is muted just when the state says the player is
  // offline.
  const bool online = json::get_flag(info, "online", true);

  _screen.tex_rect(Screen::icon(avatar_icon(json::get_int(info, "avatar"))), AVATAR, &panel);
  if (bot) _screen.tex_rect(Screen::icon("bot"), BOT_MARK, &panel);

  gui::Label* name = text_at(panel, json::get_text(info, "name"), NAME_AT, 16,
                             online ? UiTheme::TEXT : UiTheme::MUTED, false);
  name->set_clip_text(true);
  name->set_size({w - NAME_RIGHT_GAP, NAME_H});
  _screen.tex_rect(Screen::icon("coin"), COIN, &panel);
  text_at(panel, UiTheme::short_num(json::get_int(info, "coins")), COINS_AT, 8, UiTheme::GOLD,
          true);

  std::vector<std::string> tags;
  if (json::get_flag(info, "auto")) tags.push_back("AUTO");
  // An offline bot gets no AWAY tag, though its name is muted like any other.
  if (!online && !bot) tags.push_back("AWAY");
  if (has_view) {
    if (json::get_int(view, "dealer", -1) == seat) tags.push_back("1ST");
    if (const auto go = seat_count(view, "go", seat); go > 0) {
      tags.push_back(std::to_string(go) + " GO");
    }
    // Shakes and bombs are added into one tag: one of each makes a risk of 2, and a sum of 0 adds
    // no tag.
    const auto risk = seat_count(view, "shakes", seat) + seat_count(view, "bombs", seat);
    if (risk > 0) tags.push_back(multiplier_tag(risk));
  }
  std::string tag_line;
  // The separator goes before each tag but the first, so the line neither starts nor ends with
  // spaces, and no tags give an empty label.
  for (const std::string& tag : tags) tag_line += (tag_line.empty() ? "" : "  ") + tag;
  gui::Label* tag_label = text_at(panel, tag_line, TAGS_AT, 8, UiTheme::ACCENT, true);
  tag_label->set_clip_text(true);
  // The line starts at 6 and may be w - 100 wide, so a long one is cut 94 short of the right edge,
  // clear of the points column that starts at 70.
  tag_label->set_size({w - TAGS_RIGHT_GAP, 10.0f});

  // What is drawn above needs the state alone, apart from the tags guarded by has_view; the rest
  // reads the view, so a table without one shows no score, chips or timer.
  if (!has_view) return;
  // In a replay the hand itself lies face up along the bottom row (OpenHands), in place of its
  // back, its count and the capture chips.
  const bool open = view.contains("open");
  if (!open) {
    auto back = CardView::make(-1, HAND_BACK_SCALE);
    back->shadow = false;
    back->set_position(HAND_BACK_AT);
    panel.add_child(std::move(back));
    text_at(panel, "x" + std::to_string(seat_count(view, "hands", seat)), HAND_COUNT_AT, 8,
            UiTheme::TEXT, true);
  }

  const boost::json::object& score = seat_entry(view, "scores", seat);
  const std::int64_t total = json::get_int(score, "total");
  // Reaching the threshold is enough for gold: with a threshold of 3, a total of 3 is gold and 2
  // is not.
  gui::Label* points =
      text_at(panel, std::to_string(total), {w - POINTS_COLUMN, POINTS_Y}, 24,
              total >= json::get_int(view, "threshold") ? UiTheme::GOLD : UiTheme::TEXT, true);
  points->set_horizontal_alignment(gui::HAlign::RIGHT);
  points->set_size({POINTS_W, POINTS_H});
  gui::Label* pts = text_at(panel, "PTS", {w - POINTS_COLUMN, PTS_Y}, 8, UiTheme::MUTED, true);
  pts->set_horizontal_alignment(gui::HAlign::RIGHT);
  pts->set_size({POINTS_W, 10.0f});

  const float pitch = _geometry.n == 2 ? CHIP_PITCH_TWO : CHIP_PITCH_THREE;
  const boost::json::object& counts = json::get_object(score, "counts");
  // The test of `open` in the loop condition drops all the chips for a face-up hand, while the
  // score above is drawn either way.
  for (std::size_t k = 0; k < TableGeometry::KINDS.size() && !open; ++k) {
    // The third chip (k = 2) starts at 48 + 2 * 30 = 108, or at 48 + 2 * 44 = 136 when two play.
    const gui::Rect2 cell{{CHIP_X + static_cast<float>(k) * pitch, CHIP_Y}, CHIP_SIZE};
    gui::Panel* chip = flat_box(panel, cell, UiTheme::INK, UiTheme::INK, 1, 0);
    // A chip reads as the first character of the kind's label and its count, such as "X3" for a
    // label starting with X. KINDS, KIND_LABEL and kind_color are all read at k, so their orders
    // must agree.
    const std::string text = std::string(1, table_text::KIND_LABEL[k][0]) +
                             std::to_string(json::get_int(counts, TableGeometry::KINDS[k]));
    gui::Label* count =
        text_at(*chip, text, {0.0f, CHIP_TEXT_Y}, 8, table_text::kind_color(k), true);
    count->set_horizontal_alignment(gui::HAlign::CENTER);
    count->set_size({CHIP_SIZE.x, 10.0f});
  }

  // Added after the chips and placed from the panel's own size, so show must set the box's rect
  // before it calls _fill.
  if (active) {
    auto bar = std::make_unique<TimerBar>(_seconds_left);
    bar->set_rect(
        {TIMER_INSET, panel.size().y - TIMER_BOTTOM - TIMER_H, w - 2.0f * TIMER_INSET, TIMER_H});
    panel.add_child(std::move(bar));
  }
}

}  // namespace drovik
