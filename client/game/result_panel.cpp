/*
 * Shows how a round ended: title, scoring lines, coin changes by seat, a countdown and the buttons
 * to go on or leave. open() places the sheet in its holder and runs _build(), which first settles
 * _nagari and _won, because the later steps read them, and then fills the card from top to bottom.
 * The body and row builders each take a y and return the y below what they added, so each block
 * starts where the last one ended. A source with replay_leave set gets no running countdown and a
 * single LEAVE button.
 */
#include "client/game/result_panel.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/game/deal_detail.hpp"
#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;

constexpr float LEFT = 14.0f;     // text inset from the panel's left edge
constexpr float TEXT_W = 304.0f;  // the width wrapped lines and aligned texts use
constexpr float PANEL_X = 14.0f;
const gui::Color LILAC = gui::Color::hex("#b48ae0");
const gui::Color OTHER_ROW = gui::Color::hex("#18213a");

struct Name {
  std::string_view key;
  const char* shown;
};

// Used for lookup only: the rows follow the order of the parts in the result, not the order here.
constexpr Name PART_NAMES[] = {
    {"gwang", "Brights"},
    {"yeol", "Animals"},
    {"godori", "Godori"},
    {"tti", "Ribbons"},
    {"hongdan", "Red poem ribbons"},
    {"cheongdan", "Blue ribbons"},
    {"chodan", "Plain ribbons"},
    {"pi", "Junk"},
};

constexpr Name MULT_TAGS[] = {
    {"pibak", "PI-BAK"}, {"gwangbak", "GWANG-BAK"}, {"meongbak", "MEONG-BAK"}, {"gobak", "GO-BAK"},
    {"shake", "SHAKE"},  {"nagari", "NAGARI"},      {"mission", "MISSION"},
};

std::string upper(std::string text) {
  // The cast is needed because toupper() is undefined for negative values, which bytes of UTF-8
  // text can be where char is signed. The work goes byte by byte, so in the default C locale only
  // ASCII letters change.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string part_name(std::string_view key) {
  for (const Name& n : PART_NAMES) {
    if (n.key == key) return n.shown;
  }
  // A key without an entry is shown as it came, so a new part still gets its row; mult_tag() does
  // the same but in capitals.
  return std::string(key);
}

std::string mult_tag(const std::string& kind) {
  for (const Name& n : MULT_TAGS) {
    if (n.key == kind) return n.shown;
  }
  return upper(kind);
}

// Characters, not bytes, decide the title's size.
std::size_t character_count(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have 10 as their top two bits; leaving them out counts one for each
    // character. Two Hangul syllables take six bytes and count as 2.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Clamps before narrowing, so a huge number cannot wrap round to a real seat: 4294967296 becomes
// 1048576 instead of 0. All negative values become -1, which stands for no seat.
int to_seat(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -1, 1 << 20));
}

}  // namespace

ResultPanel::ResultPanel() : gui::ColorRect(gui::Color{0.0f, 0.0f, 0.0f, 0.55f}) {
  set_mouse_filter(gui::MouseFilter::STOP);
  on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
}

// The holder owns the panel and the returned pointer is borrowed. The source lives only until this
// call returns, so any callback set up in _build() must copy what it needs from it.
ResultPanel* ResultPanel::open(Screen& screen, gui::Control& holder, Source source) {
  std::unique_ptr<ResultPanel> layer(new ResultPanel());
  const gui::Vec2 canvas = drovik::layout().size();
  layer->set_rect({0.0f, static_cast<float>(-screen.T), canvas.x, canvas.y});
  ResultPanel* placed = holder.add_child(std::move(layer));
  placed->_build(screen, source);
  return placed;
}

std::string ResultPanel::title_text(const object& result, int me, const std::string& winner_name) {
  if (json::get_flag(result, "nagari")) return "NAGARI";
  // A missing winner reads as -1, so without the test on me someone with no seat (me of -1) would
  // be told they won. The nagari test comes first, so a winner named in such a record is ignored.
  if (me >= 0 && json::get_int(result, "winner", -1) == me) return "YOU WIN!";
  return upper(winner_name) + " WINS";
}

// A pibak entry with x 2 followed by a gobak entry without x gives "PI-BAK x2, GO-BAK"; a factor
// of 1 is left out.
std::string ResultPanel::mults_text(const array& mults) {
  std::string out;
  for (const auto& entry : mults) {
    const object& mult = json::to_object(entry);
    std::string tag = mult_tag(json::get_text(mult, "kind"));
    const std::int64_t x = json::get_int(mult, "x", 1);
    if (x > 1) tag += " x" + std::to_string(x);
    if (!out.empty()) out += ", ";
    out += tag;
  }
  return out;
}

// Adds the plus sign for gains only; zero and losses are written just as num() gives them.
std::string ResultPanel::change_text(std::int64_t change) {
  return change > 0 ? "+" + UiTheme::num(change) : UiTheme::num(change);
}

void ResultPanel::_build(Screen& screen, const Source& source) {
  const object& result = source.result;
  const int winner = to_seat(json::get_int(result, "winner", -1));
  _nagari = json::get_flag(result, "nagari");
  // A round without a winner has nobody to celebrate, whatever seat the record names.
  _won = !_nagari && source.me >= 0 && winner == source.me;

  if (_nagari) {
    sfx().play("lose", 0.6);
  } else if (_won) {
    sfx().play("win");
    sfx().play("coins");
  } else {
    sfx().play("lose");
  }

  // The sheet starts T above the holder's origin, so T is added back: with mid 40 and T 20 the
  // card's top is at 110 in the sheet, 90 in the holder.
  const float top = static_cast<float>(70.0 + screen.mid / 2.0 + screen.T);
  _card = screen.panel({PANEL_X, top, WIDTH, HEIGHT}, UiTheme::PANEL,
                       _won ? UiTheme::GOLD : UiTheme::EDGE, this);

  _build_title(source);
  float y = BODY_Y;
  y = _nagari ? _build_nagari(source, y) : _build_breakdown(source, y);
  // Leaves 8 units below the body but never starts above ROWS_MIN_Y, so a short body does not pull
  // the rows up, while a long one pushes them and the level-up line down.
  const float rows_end = _build_rows(screen, source, std::max(y + 8.0f, ROWS_MIN_Y));
  _build_level_up(source, rows_end);

  auto countdown = ui_theme().label("", 8, UiTheme::MUTED, true);
  countdown->set_horizontal_alignment(gui::HAlign::CENTER);
  _countdown = _add(std::move(countdown), 0.0f, COUNTDOWN_Y, WIDTH);
  // In a replay the label is still made but stays empty, because no timer ever writes to it.
  if (!source.replay_leave) _start_countdown(static_cast<double>(source.countdown_ms) / 1000.0);
  _build_deal_mark(screen, source);
  _build_buttons(screen, source);

  // Scaling the card scales everything on it, and the central pivot makes it grow from its middle.
  // The tween belongs to the card's life, since its callback keeps a bare pointer to the card.
  _card->set_pivot({WIDTH / 2.0f, HEIGHT / 2.0f});
  _card->set_scale({0.8f, 0.8f});
  gui::Panel* card = _card;
  anim::tween(card->life())
      ->property(
          [card](double s) {
            card->set_scale({static_cast<float>(s), static_cast<float>(s)});
          },
          0.8, 1.0, POP_IN, anim::Ease::BACK_OUT);
}

// Needs _card to be in place already. The card takes ownership of the label, and the pointer
// returned is for later reading or updating.
gui::Label* ResultPanel::_add(std::unique_ptr<gui::Label> label, float x, float y, float width) {
  label->set_position({x, y});
  label->set_size({width, 0.0f});
  return _card->add_child(std::move(label));
}

void ResultPanel::_build_title(const Source& source) {
  const int winner = to_seat(json::get_int(source.result, "winner", -1));
  // The name is asked for even when there is no winner, so seat_name must cope with -1. It may
  // also be unset, which gives an empty name.
  const std::string winner_name = source.seat_name ? source.seat_name(winner) : "";
  const std::string text = title_text(source.result, source.me, winner_name);
  // Up to 12 characters fit the large size: "YOU WIN!" has 8. A nine-letter name with " WINS" has
  // 14, so it gets the small size and sits 6 units lower.
  const bool large = character_count(text) <= 12;
  auto title = ui_theme().label(text, large ? 24 : 16, _won ? UiTheme::GOLD : UiTheme::TEXT, true);
  title->set_horizontal_alignment(gui::HAlign::CENTER);
  _title = _add(std::move(title), 0.0f, large ? 12.0f : 18.0f, WIDTH);
}

float ResultPanel::_build_nagari(const Source& source, float y) {
  const std::int64_t next = json::get_int(source.result, "nextMult", 2);
  auto line = ui_theme().label("Nobody stopped. The next round pays x" + std::to_string(next) + ".",
                               16, UiTheme::TEXT, false);
  line->set_autowrap(true);
  _body.push_back(_add(std::move(line), LEFT, y, TEXT_W));
  // A fixed height is kept for the wrapped sentence, unlike the multiplier lines in
  // _build_breakdown(), which are measured.
  return y + 46.0f;
}

float ResultPanel::_build_breakdown(const Source& source, float y) {
  const object& result = source.result;
  const std::string reason = json::get_text(result, "reason", "stop");
  // These two endings get one sentence in place of the list of parts; the total, mission and
  // multiplier lines below follow in either case.
  if (reason == "chongtong" || reason == "3ppeok") {
    const char* text =
        reason == "chongtong" ? "Chongtong: 4 of a month dealt" : "Three ppeoks in one round";
    _body.push_back(_add(ui_theme().label(text, 16, UiTheme::TEXT, false), LEFT, y, TEXT_W));
    y += 22.0f;
  } else {
    const object& parts = json::get_object(json::get_object(result, "breakdown"), "parts");
    for (const auto& part : parts) {
      _body.push_back(
          _add(ui_theme().label(part_name(part.key()), 16, UiTheme::TEXT, false), LEFT, y, TEXT_W));
      // Name and points share the same x and width, one aligned left and the other right, so a
      // gwang part worth 3 reads "Brights" and "+3" at the two ends of one row.
      auto points = ui_theme().label("+" + std::to_string(json::to_int(part.value())), 8,
                                     UiTheme::GOLD, true);
      points->set_horizontal_alignment(gui::HAlign::RIGHT);
      // The small font sits lower to share the body line's baseline roughly.
      _body.push_back(_add(std::move(points), LEFT, y + 4.0f, TEXT_W));
      y += 20.0f;
    }
  }

  auto total = ui_theme().label("TOTAL " + std::to_string(json::get_int(result, "score")) + " PTS",
                                8, UiTheme::GOLD, true);
  total->set_horizontal_alignment(gui::HAlign::RIGHT);
  _body.push_back(_add(std::move(total), LEFT, y + 4.0f, TEXT_W));
  y += 18.0f;

  const auto* mission = result.if_contains("mission");
  // A mission that is missing, null or not an object is passed over, as is one not done, and takes
  // up no height.
  if (mission && mission->is_object() && json::get_flag(mission->get_object(), "done")) {
    const std::int64_t mult = json::get_int(mission->get_object(), "mult");
    _body.push_back(_add(ui_theme().label("MISSION CLEAR x" + std::to_string(mult), 8, LILAC, true),
                         LEFT, y, TEXT_W));
    y += 14.0f;
  }

  for (const auto& entry : json::get_list(result, "lines")) {
    const object& line = json::to_object(entry);
    const array& mults = json::get_list(line, "mults");
    // A seat without multipliers gets no line and no gap.
    if (mults.empty()) continue;
    const int seat = to_seat(json::get_int(line, "seat", -1));
    const std::string name = source.seat_name ? source.seat_name(seat) : "";
    auto label = ui_theme().label(name + ": " + mults_text(mults), 8, UiTheme::BAD, true);
    label->set_autowrap(true);
    gui::Label* placed = _add(std::move(label), LEFT, y, TEXT_W);
    _body.push_back(placed);
    // The height can be measured only now, because wrapping depends on the width that _add() has
    // just set. Two lines of height 10 move y on by 24.
    y += static_cast<float>(placed->lines().size()) * placed->line_height() + 4.0f;
  }
  return y;
}

// The position in coins is the seat number and must match the position in seats. An entry without
// a seat object is skipped and y stays put, so the rows close up: with seats 0 and 2 taken, the
// second row belongs to seat 2, and row.seat records that.
float ResultPanel::_build_rows(Screen& screen, const Source& source, float y) {
  const array& coins = json::get_list(source.result, "coins");
  // Without a winner this is -1, which equals no index, so no row gets the gold edge.
  const int winner = _nagari ? -1 : to_seat(json::get_int(source.result, "winner", -1));
  for (std::size_t i = 0; i < coins.size(); ++i) {
    if (i >= source.seats.size() || !source.seats[i].is_object()) continue;
    const object& seat = source.seats[i].get_object();
    const int index = static_cast<int>(i);
    CoinRow row;
    row.seat = index;
    row.box = _card->make<gui::Panel>();
    row.box->add_style_override(
        "panel", UiTheme::box(index == source.me ? UiTheme::PANEL_HI : OTHER_ROW,
                              index == winner ? UiTheme::GOLD : UiTheme::INK, 2, 0, 0));
    row.box->set_rect({10.0f, y, 312.0f, 36.0f});
    row.box->set_mouse_filter(gui::MouseFilter::IGNORE);

    // In C++ the remainder takes the sign of the left side, so 12 is added and the remainder taken
    // again to stay within 0 to 11: -1 gives 11 and 13 gives 1.
    const std::int64_t avatar = ((json::get_int(seat, "avatar") % 12) + 12) % 12;
    screen.tex_rect(Screen::icon("avatar_" + std::to_string(avatar)), {4.0f, 4.0f, 28.0f, 28.0f},
                    row.box);
    auto name =
        ui_theme().label(source.seat_name ? source.seat_name(index) : "", 16, UiTheme::TEXT, false);
    // The name ends at 188 and the amount starts at 190, so a long name is cut off rather than
    // running into the number.
    name->set_clip_text(true);
    name->set_vertical_alignment(gui::VAlign::CENTER);
    name->set_rect({38.0f, 0.0f, 150.0f, 36.0f});
    row.name = row.box->add_child(std::move(name));

    const std::int64_t change = json::to_int(coins[i]);
    const gui::Color colour =
        change > 0 ? UiTheme::GOOD : (change < 0 ? UiTheme::BAD : UiTheme::MUTED);
    auto amount = ui_theme().label(change_text(change), 16, colour, false);
    amount->set_horizontal_alignment(gui::HAlign::RIGHT);
    amount->set_vertical_alignment(gui::VAlign::CENTER);
    amount->set_rect({190.0f, 0.0f, 112.0f, 36.0f});
    row.change = row.box->add_child(std::move(amount));

    _rows.push_back(row);
    y += ROW_STEP;
  }
  return y;
}

void ResultPanel::_build_level_up(const Source& source, float y) {
  if (source.me < 0) return;
  const auto* ups = source.result.if_contains("levelUps");
  if (!ups || !ups->is_object()) return;
  // levelUps is keyed by the seat number as text, so seat 2 is looked up as "2". Level-ups of
  // other seats are not shown, and the sound plays only together with the line.
  const auto* mine = ups->get_object().if_contains(std::to_string(source.me));
  if (!mine) return;
  const object& entry = json::to_object(*mine);
  const std::string text = "LEVEL UP! LV" + std::to_string(json::get_int(entry, "level")) + "  +" +
                           UiTheme::num(json::get_int(entry, "reward")) + " coins";
  _level_up = _add(ui_theme().label(text, 8, UiTheme::GEM, true), LEFT, y, TEXT_W);
  sfx().play("levelup");
}

void ResultPanel::_start_countdown(double seconds) {
  const double opened = core::now_seconds();
  gui::Label* line = _countdown;
  // The time left is worked out from the clock at each tick rather than counted down, so late or
  // skipped ticks do not add up. From 10 seconds with 3.2 gone, 6.8 is rounded up to 7. At zero
  // the text stays at "0s"; the timer itself starts nothing.
  anim::every(life(), COUNTDOWN_STEP, [line, seconds, opened] {
    // The slack keeps a whole second that summed frame times miss by a hair from rounding up.
    const double elapsed = core::now_seconds() - opened;
    const double left = std::max(0.0, std::ceil(seconds - elapsed - 1e-9));
    line->set_text("Next round in " + std::to_string(static_cast<long long>(left)) + "s");
  });
}

void ResultPanel::_build_deal_mark(Screen& screen, const Source& source) {
  if (!source.deal) return;
  const bool fair = source.deal->fair;
  const gui::Color colour = fair ? UiTheme::GOOD : UiTheme::BAD;
  // Its own line, centred above the countdown; the small font is 8 units a character.
  const std::string caption = fair ? "FAIR DEAL" : "DEAL MISMATCH";
  // Counting bytes is enough because both captions are plain ASCII: "FAIR DEAL" has 9, so the mark
  // is 82 wide, and "DEAL MISMATCH" has 13, which makes 114.
  const float width = 8.0f * static_cast<float>(caption.size()) + 10.0f;
  _deal_mark = screen.panel({(WIDTH - width) / 2.0f, DEAL_MARK_Y, width, 14.0f}, UiTheme::PANEL_HI,
                            colour, _card);
  auto text = ui_theme().label(caption, 8, colour, true);
  text->set_horizontal_alignment(gui::HAlign::CENTER);
  text->set_vertical_alignment(gui::VAlign::CENTER);
  text->set_rect({0.0f, 0.0f, _deal_mark->size().x, _deal_mark->size().y});
  // The text covers the whole mark, so it must ignore the pointer for taps to reach the mark's own
  // handler.
  text->set_mouse_filter(gui::MouseFilter::IGNORE);
  _deal_mark_text = _deal_mark->add_child(std::move(text));
  std::vector<std::string> names;
  // The names are looked up now and the verdict is copied, because the source is gone by the time
  // the mark is tapped. Seeds are indexed by seat, so names[i] belongs to seeds[i].
  for (std::size_t seat = 0; seat < source.deal->seeds.size(); ++seat)
    names.push_back(source.seat_name ? source.seat_name(static_cast<int>(seat)) : "");
  Screen* owner = &screen;
  DealVerdict verdict = *source.deal;
  _deal_mark->on_pointer = [this, owner, verdict, names](gui::PointerEvent& event) {
    if (!event.is_left_release()) return;
    event.handled = true;
    DealDetail::open(*owner, *this, verdict, names);
  };
}

void ResultPanel::_build_buttons(Screen& screen, const Source& source) {
  // In a replay the lone LEAVE runs the caller's callback. The early return also skips the arming
  // delay below, so this button answers at once, and _ready is not assigned.
  if (source.replay_leave) {
    auto leave = screen.button("LEAVE", UiTheme::PANEL_HI, 16);
    leave->set_rect({92.0f, 382.0f, 148.0f, 44.0f});
    leave->pressed.connect(leave->life(), source.replay_leave);
    _leave = _card->add_child(std::move(leave));
    return;
  }
  auto ready = screen.button("READY", UiTheme::GOOD, 16);
  ready->set_rect({14.0f, 382.0f, 150.0f, 44.0f});
  gui::Button* ready_button = ready.get();
  ready->pressed.connect(ready->life(), [ready_button] {
    // Disabling the button before sending keeps a second tap from sending ready twice. Nothing in
    // this panel enables it again.
    ready_button->set_disabled(true);
    ready_button->set_text("WAITING");
    network().send(object{{"t", "ready"}});
  });
  _ready = _card->add_child(std::move(ready));

  auto leave = screen.button("LEAVE", UiTheme::PANEL_HI, 16);
  leave->set_rect({170.0f, 382.0f, 148.0f, 44.0f});
  Screen* owner = &screen;
  leave->pressed.connect(leave->life(), [owner] {
    network().leave_table();
    // Tested after leave_table(), so it sees whatever state that call leaves: a screen no longer
    // shown does not switch to the rooms.
    if (owner->shown() && owner->main) owner->main->go_to("rooms");
  });
  _leave = _card->add_child(std::move(leave));
  // READY and LEAVE may open right over the hand: taps meant for the cards, pressed before the
  // panel came up or while it pops in, must not leave the table. Until armed, presses fall
  // through to the sheet, which swallows them.
  for (gui::Button* button : {_ready, _leave}) button->set_mouse_filter(gui::MouseFilter::IGNORE);
  gui::Button* ready_armed = _ready;
  gui::Button* leave_armed = _leave;
  // The timer belongs to the panel's life, as its callback holds bare pointers to buttons inside
  // the panel. Only the mouse filter changes, so the buttons are not marked disabled while they
  // wait.
  anim::after(life(), ARM_DELAY, [ready_armed, leave_armed] {
    for (gui::Button* button : {ready_armed, leave_armed}) {
      button->set_mouse_filter(gui::MouseFilter::STOP);
    }
  });
}

}  // namespace drovik
