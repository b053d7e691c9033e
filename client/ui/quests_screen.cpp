/*
 * Shows the daily login row and the daily and weekly quests with their claim buttons, drawn from
 * the snapshot in store().me. _fill is the one place that builds the list: it runs at once in
 * build(), and again when _load, _claim or _open_calendar is through with its waits. Rows are not
 * updated in place, so a changed quest shows only after another _fill, while process() rewrites
 * just the countdown label. The coroutines check shown() after each wait before they touch the
 * screen again.
 */
#include "client/ui/quests_screen.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "client/main.hpp"
#include "client/services/net.hpp"
#include "client/services/net_text.hpp"
#include "client/services/store.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/root.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

[[maybe_unused]] const bool registered =
    register_screen("quests", [] { return std::make_unique<QuestsScreen>(); });

constexpr float LIST_X = 8.0f;
constexpr float LIST_W = 344.0f;
constexpr float LIST_Y = 44.0f;
constexpr float ABOVE_DOCK = 6.0f;
constexpr int ENTRY_GAP = 6;

constexpr float LOGIN_H = 56.0f;
constexpr float CHEST = 32.0f;
constexpr float LOGIN_TEXT_X = 54.0f;
const gui::Color LOGIN_FILL = gui::Color::hex("#3b2a6e");

constexpr float HEADER_H = 20.0f;
constexpr float COUNTDOWN_INSET = gui::ScrollContainer::BAR_WIDTH + 2.0f;

constexpr float ROW_H = 52.0f;
constexpr float ROW_PAD = 10.0f;
constexpr float NAME_W = 220.0f;
constexpr float LINE_Y = 30.0f;
constexpr float BAR_W = 110.0f;
constexpr float BAR_H = 8.0f;
// The parts of a row's second line follow one another: the count starts at 10 + 110 + 6 = 126 and
// the coin at 126 + 48 = 174.
constexpr float COUNT_X = ROW_PAD + BAR_W + 6.0f;
constexpr float COUNT_W = 48.0f;
constexpr float COIN = 12.0f;
constexpr float COIN_X = COUNT_X + COUNT_W;
constexpr float CLAIM_W = 72.0f;
constexpr float CLAIM_H = 28.0f;

const char* const TIP =
    "Quests count rounds in coin rooms (not Practice). Rewards go straight to your coins.";

// The pattern may hold up to three %lld and no other conversion; arguments it does not use are
// ignored. Output is cut at 95 characters, since snprintf keeps the last byte for the terminator.
std::string printf_text(const char* pattern, long long a, long long b = 0, long long c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

gui::Label* text_at(gui::Control& holder, const std::string& text, gui::Rect2 rect, int size,
                    gui::Color color, bool small) {
  auto out = ui_theme().label(text, size, color, small);
  // Text too long for its rectangle is cut there instead of running into its neighbour.
  out->set_clip_text(true);
  out->set_vertical_alignment(gui::VAlign::CENTER);
  out->set_rect(rect);
  return holder.add_child(std::move(out));
}

// The login row's frame: lighter while hovered, no press look of its own, no focus frame.
void style_login_row(gui::Button& row) {
  const gui::StyleBox normal = UiTheme::box(LOGIN_FILL, UiTheme::GOLD, 2, 3, 0);
  row.add_style_override("normal", normal);
  row.add_style_override("pressed", normal);
  row.add_style_override("disabled", normal);
  row.add_style_override("hover",
                         UiTheme::box(UiTheme::lighten(LOGIN_FILL, 0.08f), UiTheme::GOLD, 2, 3, 0));
  row.add_style_override("focus", gui::StyleBox{});
}

}  // namespace

// Claimed is tested first, so a quest already paid out shows DONE even with its progress at the
// goal or forced_ready set. After that, a progress of 3 with a goal of 3 gives CLAIM, and 2 of 3
// gives the disabled "...".
QuestsScreen::ClaimState QuestsScreen::claim_state(const boost::json::object& quest,
                                                   bool forced_ready) {
  if (json::get_flag(quest, "claimed")) return {"DONE", UiTheme::PANEL_HI, false};
  const bool done =
      forced_ready || json::get_int(quest, "progress") >= json::get_int(quest, "goal");
  if (done) return {"CLAIM", UiTheme::GOOD, true};
  return {"...", UiTheme::PANEL_HI, false};
}

// Gives the bonus the same fields as an ordinary quest, so _row can draw both. Its progress is the
// number of daily quests already claimed, not merely finished: with two of them claimed the row
// reads 2/3.
boost::json::object QuestsScreen::bonus_quest(const boost::json::object& board) {
  const boost::json::object& bonus = json::get_object(board, "bonus");
  if (bonus.empty()) return {};
  std::int64_t claimed = 0;
  for (const boost::json::value& entry : json::get_list(board, "daily")) {
    if (json::get_flag(json::to_object(entry), "claimed")) ++claimed;
  }
  boost::json::object quest;
  quest["id"] = "bonus";
  quest["name"] = BONUS_NAME;
  quest["goal"] = BONUS_GOAL;
  quest["progress"] = claimed;
  quest["reward"] = json::get_int(bonus, "reward");
  quest["claimed"] = json::get_flag(bonus, "claimed");
  return quest;
}

// 3725 seconds gives 01:02:05. Hours do not wrap at a day, so 90000 seconds gives 25:00:00.
std::string QuestsScreen::countdown_text(std::int64_t seconds_left) {
  if (seconds_left <= 0) return "";
  return printf_text("RESETS IN %02lld:%02lld:%02lld", seconds_left / 3600, seconds_left / 60 % 60,
                     seconds_left % 60);
}

std::string QuestsScreen::login_line(const boost::json::object& login) {
  if (json::get_flag(login, "canClaim")) return "Collect today's reward!";
  // The stored day counts from 0, so 0 reads as "Day 1 done".
  return printf_text("Day %lld done. Come back tomorrow.", json::get_int(login, "day") + 1);
}

void QuestsScreen::build() {
  top_bar();

  auto scroll = std::make_unique<TouchScroll>();
  scroll->set_rect({LIST_X, LIST_Y, LIST_W, static_cast<float>(H - NAV_H) - ABOVE_DOCK - LIST_Y});
  auto list = std::make_unique<gui::VBoxContainer>();
  list->set_separation(ENTRY_GAP);
  // The scroll container owns the list from here on; _list is a plain pointer to it, which _fill
  // needs.
  _list = scroll->add_child(std::move(list));
  add_child(std::move(scroll));

  nav_dock("quests");
  // Filled from the snapshot already held, so the list is not blank during the request that _load
  // makes.
  _fill();
  anim::spawn(life(), _load());
}

// A failed refresh is reported, but the list is rebuilt all the same, from whatever snapshot the
// store then holds.
anim::Task<> QuestsScreen::_load() {
  const ApiResult me = co_await network().refresh();
  if (!shown()) co_return;
  if (!me.ok) toast(Net::error_text(me), UiTheme::BAD);
  _fill();
}

void QuestsScreen::_fill() {
  _loaded_at = core::now_seconds();
  // Hidden at once so the list lays out without them; freed at the end of the frame, so the
  // button whose press is being handled right now stays valid until then.
  for (const auto& entry : _list->children()) {
    entry->hide();
    entry->queue_free();
  }
  // The label it pointed to has just been queued for deletion, so the pointer must not outlast
  // this frame; the new header sets it again below.
  _reset = nullptr;

  // A reference into the store's snapshot. It holds because this method never suspends, so no
  // refresh can replace the data halfway through.
  const boost::json::object& board = json::get_object(store().me, "quests");
  _login_row();

  auto header = std::make_unique<gui::Control>();
  header->set_mouse_filter(gui::MouseFilter::IGNORE);
  header->set_custom_minimum_size({LIST_W, HEADER_H});
  header->set_size({LIST_W, HEADER_H});
  text_at(*header, "DAILY QUESTS", {0.0f, 0.0f, LIST_W / 2.0f, HEADER_H}, 8, UiTheme::GOLD, true);
  // Clear of the scroll bar, which is drawn over the list's right edge.
  _reset = text_at(*header, "", {LIST_W / 2.0f, 0.0f, LIST_W / 2.0f - COUNTDOWN_INSET, HEADER_H}, 8,
                   UiTheme::MUTED, true);
  _reset->set_horizontal_alignment(gui::HAlign::RIGHT);
  _list->add_child(std::move(header));

  for (const boost::json::value& quest : json::get_list(board, "daily")) {
    _row(json::to_object(quest));
  }
  const boost::json::object bonus = bonus_quest(board);
  // The board's ready flag goes in as forced_ready, so the bonus can be claimable while its count
  // of claimed quests is still short of 3.
  if (!bonus.empty()) _row(bonus, json::get_flag(json::get_object(board, "bonus"), "ready"));

  _caption("WEEKLY QUESTS (reset Monday)");
  for (const boost::json::value& quest : json::get_list(board, "weekly")) {
    _row(json::to_object(quest));
  }

  auto tip = ui_theme().label(TIP, 8, UiTheme::MUTED, true);
  // Wrapping needs a width to wrap at, so the label gets the list's width before it is added.
  tip->set_autowrap(true);
  tip->set_size({LIST_W, 0.0f});
  _list->add_child(std::move(tip));
}

void QuestsScreen::_login_row() {
  const boost::json::object& login = json::get_object(store().me, "login");
  // A plain button: the calendar makes its own sounds.
  auto row = std::make_unique<gui::Button>();
  style_login_row(*row);
  row->set_custom_minimum_size({LIST_W, LOGIN_H});
  row->set_size({LIST_W, LOGIN_H});
  tex_rect(icon("chest"), {ROW_PAD, (LOGIN_H - 3.0f - CHEST) / 2.0f, CHEST, CHEST}, row.get());
  text_at(*row, "DAILY LOGIN", {LOGIN_TEXT_X, 10.0f, LIST_W - LOGIN_TEXT_X - ROW_PAD, 10.0f}, 8,
          UiTheme::GOLD, true);
  text_at(*row, login_line(login), {LOGIN_TEXT_X, 24.0f, LIST_W - LOGIN_TEXT_X - ROW_PAD, 20.0f},
          16, UiTheme::TEXT, false);
  row->pressed.connect(row->life(), [this] { anim::spawn(life(), _open_calendar()); });
  _list->add_child(std::move(row));
}

void QuestsScreen::_caption(const std::string& text) {
  auto caption = ui_theme().label(text, 8, UiTheme::GOLD, true);
  caption->set_size({LIST_W, 0.0f});
  _list->add_child(std::move(caption));
}

void QuestsScreen::_row(const boost::json::object& quest, bool forced_ready) {
  const bool claimed = json::get_flag(quest, "claimed");
  const std::int64_t goal = json::get_int(quest, "goal");
  const std::int64_t progress = json::get_int(quest, "progress");
  const boost::json::value* raw_id = quest.if_contains("id");
  // A missing id becomes an empty string. This text is both the key in _claiming and the id that
  // gets posted.
  const std::string id = raw_id ? json_as_text(*raw_id) : std::string();
  const std::string name = json::get_text(quest, "name");

  auto row = std::make_unique<gui::Panel>();
  row->add_style_override("panel", UiTheme::box(UiTheme::PANEL, UiTheme::INK, 2, 2, 0));
  row->set_mouse_filter(gui::MouseFilter::IGNORE);
  row->set_custom_minimum_size({LIST_W, ROW_H});
  row->set_size({LIST_W, ROW_H});

  text_at(*row, name, {ROW_PAD, 6.0f, NAME_W, 20.0f}, 16, claimed ? UiTheme::MUTED : UiTheme::TEXT,
          false);

  auto bar = std::make_unique<gui::ProgressBar>();
  bar->set_mouse_filter(gui::MouseFilter::IGNORE);
  bar->set_max(static_cast<double>(goal));
  bar->set_value(static_cast<double>(progress));
  bar->set_rect({ROW_PAD, LINE_Y + 1.0f, BAR_W, BAR_H});
  row->add_child(std::move(bar));
  text_at(*row, printf_text("%lld/%lld", progress, goal), {COUNT_X, LINE_Y, COUNT_W, 10.0f}, 8,
          UiTheme::MUTED, true);
  tex_rect(icon("coin"), {COIN_X, LINE_Y - 1.0f, COIN, COIN}, row.get());
  // The reward text starts at 174 + 12 + 4 = 190 and is 344 - 72 - 20 - 174 - 12 = 66 wide. It
  // ends at 256, 6 units before the button at 344 - 10 - 72 = 262.
  text_at(*row, UiTheme::short_num(json::get_int(quest, "reward")),
          {COIN_X + COIN + 4.0f, LINE_Y, LIST_W - CLAIM_W - 2.0f * ROW_PAD - COIN_X - COIN, 10.0f},
          8, UiTheme::GOLD, true);

  const ClaimState state = claim_state(quest, forced_ready);
  auto claim = small_button(state.caption, state.color);
  claim->set_rect({LIST_W - ROW_PAD - CLAIM_W, (ROW_H - 2.0f - CLAIM_H) / 2.0f, CLAIM_W, CLAIM_H});
  // If _load finishes while a claim is under way, its _fill makes a new button for the same quest;
  // the lookup in _claiming disables that one too.
  claim->set_disabled(!state.enabled || _claiming.count(id) > 0);
  gui::Button* button = row->add_child(std::move(claim));
  // id and name are copied, because the quest record may be a local of _fill or part of a snapshot
  // that a refresh replaces. The button pointer is held only by the button's own handler.
  button->pressed.connect(button->life(), [this, button, id, name] {
    // Disabled before the request goes out, so a second tap cannot claim twice.
    button->set_disabled(true);
    anim::spawn(life(), _claim(id, name));
  });
  _list->add_child(std::move(row));
}

// The parameters are taken by value, since the coroutine runs on after a rebuild has freed the row
// that spawned it.
anim::Task<> QuestsScreen::_claim(std::string id, std::string name) {
  _claiming.insert(id);
  boost::json::object body;
  body["id"] = id;
  const ApiResult claim = co_await network().post("/api/quest/claim", std::move(body));
  if (!shown()) co_return;
  if (claim.ok) {
    // The result is not looked at: the claim itself has succeeded, and the popup takes its amount
    // from claim.data.
    co_await network().refresh();
    if (!shown()) co_return;
    // The list keeps the state before the claim while the popup is up.
    co_await reward_popup("QUEST COMPLETE", json::get_int(claim.data, "reward"), name);
    if (!shown()) co_return;
  } else {
    toast(Net::error_text(claim), UiTheme::BAD);
  }
  // Removed before the rebuild; the other way round, the button of a failed claim would come back
  // disabled and the player could not try again.
  _claiming.erase(id);
  _fill();
}

anim::Task<> QuestsScreen::_open_calendar() {
  co_await login_calendar();
  if (!shown()) co_return;
  // Rebuilt however the calendar was closed, since its outcome is not passed back.
  _fill();
}

void QuestsScreen::process(double dt) {
  Screen::process(dt);
  // At 60 frames a second this runs twice a second, enough for a display of whole seconds. A label
  // fresh from _fill is empty until the next such frame.
  if (gui::frame_count() % COUNTDOWN_EVERY == 0) _update_countdown();
}

void QuestsScreen::_update_countdown() {
  // There is no label before the first _fill.
  if (!_reset) return;
  const std::int64_t resets_in = json::get_int(json::get_object(store().me, "quests"), "resets_in");
  const auto elapsed = static_cast<std::int64_t>(std::floor(core::now_seconds() - _loaded_at));
  // Once no time is left the difference is zero or negative, and countdown_text turns that into an
  // empty label.
  _reset->set_text(countdown_text(resets_in - elapsed));
}

}  // namespace drovik
