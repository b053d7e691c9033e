/*
 * Lays out the home screen and keeps it in step with the stored player snapshot and the room list.
 * build() creates the controls once, draws them from what the store already holds, then spawns
 * _load(), which redraws after its replies. redraw() writes through pointers set by the build
 * steps, so it must come after them. _rooms feeds both the quick play subtitle and the table that
 * is opened, through best_room(). The coroutines are spawned on the screen's life.
 */
#include "client/ui/home_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/widgets/card_fan.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

[[maybe_unused]] const bool registered =
    register_screen("home", [] { return std::make_unique<HomeScreen>(); });

// Positions on the 640-unit band, before `mid` is shared out. Each height holds its caption with
// the theme's margins (a button never gets smaller than that), 6 units apart, the spare height
// left above the quests panel, which the shorter bands take away first.
constexpr float PLAY_X = 30.0f;
constexpr float PLAY_W = 300.0f;
constexpr float LOGO_Y = 58.0f;
constexpr float VERSION_Y = 94.0f;
constexpr float FAN_Y = 161.0f;
constexpr float LOGIN_Y = 233.0f;
constexpr float LOGIN_H = 33.0f;
constexpr float QUICK_Y = 272.0f;
constexpr float QUICK_H = 70.0f;
// Room below the caption for the subtitle line, which tucks into the caption line's descent.
constexpr float QUICK_SUB_ROOM = 16.0f;
constexpr float QUICK_SUB_TUCK = 2.0f;
constexpr float ROW_Y = 348.0f;
constexpr float ROW_H = 45.0f;
constexpr float ROW_GAP = 8.0f;
constexpr float REFILL_Y = 399.0f;
constexpr float REFILL_H = 33.0f;
// The quests panel hangs from the dock.
constexpr float QUESTS_W = 332.0f;
constexpr float QUESTS_H = 110.0f;
constexpr float QUESTS_ABOVE_DOCK = 118.0f;
// Quest lines start at 26, 52 and 78, so three fit; a fourth would start at 104 of the panel's 110
// units.
constexpr float QUEST_LINE_Y = 26.0f;
constexpr float QUEST_PITCH = 26.0f;
constexpr float QUEST_NAME_W = 200.0f;
constexpr float QUEST_BAR_X = 212.0f;
constexpr float QUEST_BAR_W = 70.0f;
constexpr float QUEST_COUNT_X = 284.0f;
constexpr float QUEST_COUNT_W = 40.0f;

// Each specifier must be %lld, since both values are passed as long long; a pattern with one
// specifier ignores the second. Longer text is cut at 127 characters.
std::string printf_text(const char* pattern, long long a, long long b = 0) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// Centres by giving the label the holder's full width, read once here, so the holder needs its
// size before the call.
gui::Label* centred_label(gui::Control& holder, const std::string& text, float y, int size,
                          gui::Color color, bool small) {
  auto out = ui_theme().label(text, size, color, small);
  out->set_horizontal_alignment(gui::HAlign::CENTER);
  out->set_rect({0.0f, y, holder.size().x, 0.0f});
  return holder.add_child(std::move(out));
}

// Just under QUICK PLAY's caption, wherever the button's look puts the caption line.
float subtitle_y(const gui::Button& quick) {
  // Needs the button's final styles and size. With a content box at y 5, 40 high, and a 24-unit
  // line, the result is 5 + 8 + 24 - 2 = 35. Without a font the line counts as the full box
  // height.
  const gui::Rect2 face = quick.get_style("normal").content_rect({{0.0f, 0.0f}, quick.size()});
  const gui::FontPtr font = quick.get_font();
  const float line = font ? font->line_height(quick.get_font_size()) : face.size.y;
  return face.position.y + std::floor((face.size.y - line) * 0.5f) + line - QUICK_SUB_TUCK;
}

// True when `coins` cover the minimum four times over; exact for every 64-bit minimum.
bool covers_four_times(std::int64_t coins, std::int64_t min) {
  // With a minimum of 3000, 12000 coins pass and 11999 do not. Long double is used because 4 * min
  // could overflow std::int64_t.
  return 4.0L * static_cast<long double>(min) <= static_cast<long double>(coins);
}

}  // namespace

void HomeScreen::build() {
  sfx().bgm("title");
  top_bar();
  _build_logo();
  CardFan::add_to(*this, {CANVAS_W / 2.0f, static_cast<float>(FAN_Y + FAN_SHARE * mid)});

  auto login = small_button("DAILY LOGIN REWARD READY!");
  login->set_rect({PLAY_X, static_cast<float>(LOGIN_Y + FAN_SHARE * mid), PLAY_W, LOGIN_H});
  login->hide();
  _login = add_child(std::move(login));
  _login->pressed.connect(_login->life(), [this] { anim::spawn(life(), _open_calendar()); });

  _build_play_buttons();
  _build_quest_box();
  nav_dock("home");

  // All parts must exist by now: redraw() uses _quick_sub, _login, _refill and _quest_box without
  // null checks. With _rooms still empty, the subtitle gets its generic text.
  redraw();
  anim::spawn(life(), _load());
}

void HomeScreen::_build_logo() {
  // With mid at 50 the logo moves down 20 units, the fan 30 and the play buttons the full 50.
  // Title and version use the same share, so they stay 36 units apart.
  const float y = static_cast<float>(LOGO_Y + LOGO_SHARE * mid);
  gui::Label* shadow = centred_label(*this, "DROVIK", y + 3.0f, 32, gui::Color{0, 0, 0, 1}, true);
  shadow->set_outline(0, gui::Color{0, 0, 0, 0});
  shadow->set_opacity(0.6f);
  centred_label(*this, "DROVIK", y, 32, UiTheme::ACCENT, true);
  centred_label(*this, "v" + core::app_version(), static_cast<float>(VERSION_Y + LOGO_SHARE * mid),
                8, UiTheme::MUTED, true);
}

void HomeScreen::_build_play_buttons() {
  const float y = static_cast<float>(QUICK_Y + mid);
  auto quick = button("QUICK PLAY", UiTheme::ACCENT, 24);
  // The caption moves up to leave the subtitle its line inside the button.
  for (auto& [state, look] : UiTheme::button_styles(UiTheme::ACCENT)) {
    // Every state gets the same extra margin, or the caption would jump when the state changes. As
    // the caption is centred, 16 units less height lift it by 8.
    gui::StyleBox raised = look;
    raised.margin_bottom += QUICK_SUB_ROOM;
    quick->add_style_override(state, raised);
  }
  quick->set_rect({PLAY_X, y, PLAY_W, QUICK_H});
  _quick = add_child(std::move(quick));
  _quick->pressed.connect(_quick->life(), [this] { _quick_play(); });
  // Measured only once the style overrides and the size are in place, since subtitle_y() reads
  // both.
  const float sub_y = subtitle_y(*_quick);
  _quick_sub = centred_label(*_quick, "", sub_y, 8, UiTheme::TEXT, true);
  gui::Button* holder = _quick;
  gui::Label* sub = _quick_sub;
  // Sinks with the caption while the button is held down.
  sub->on_process = [holder, sub, sub_y](double) {
    const bool down = holder->draw_mode() == gui::Button::DrawMode::PRESSED;
    // Set from the fixed sub_y each time, so the 3-unit shift cannot add up from frame to frame.
    sub->set_position({0.0f, sub_y + (down ? 3.0f : 0.0f)});
  };

  const float row = static_cast<float>(ROW_Y + mid);
  // (300 - 8) / 2 = 146: the pair covers x 30 to 176 and 184 to 330, flush with QUICK PLAY above.
  const float half = (PLAY_W - ROW_GAP) / 2.0f;
  auto matgo = button("MATGO 1v1", UiTheme::ACCENT, 16);
  matgo->set_rect({PLAY_X, row, half, ROW_H});
  gui::Button* placed = add_child(std::move(matgo));
  placed->pressed.connect(placed->life(), [this] { _play_best(2); });

  auto practice = button("PRACTICE", UiTheme::ACCENT, 16);
  practice->set_rect({PLAY_X + half + ROW_GAP, row, half, ROW_H});
  placed = add_child(std::move(practice));
  placed->pressed.connect(placed->life(), [this] {
    if (main) main->go_to("table", {{"room", "practice"}});
  });

  auto refill = small_button("", UiTheme::darken(UiTheme::GOOD, 0.2f));
  refill->set_rect({PLAY_X, static_cast<float>(REFILL_Y + mid), PLAY_W, REFILL_H});
  refill->hide();
  _refill = add_child(std::move(refill));
  _refill->pressed.connect(_refill->life(), [this] { anim::spawn(life(), _do_refill()); });
}

void HomeScreen::_build_quest_box() {
  const float top = static_cast<float>(H - NAV_H) - QUESTS_ABOVE_DOCK;
  _quest_box = panel({(CANVAS_W - QUESTS_W) / 2.0f, top, QUESTS_W, QUESTS_H});
  // A plain tap target: no press look and no sound.
  _quest_box->on_pointer = [this](gui::PointerEvent& event) {
    if (event.is_left_press()) {
      _quest_press = true;
    } else if (event.is_left_release()) {
      // A release counts only after a press seen here and only inside the panel; a LEAVE in
      // between cancels the press.
      const bool inside = _quest_box->has_point(event.local);
      if (_quest_press && inside && main) main->go_to("quests");
      _quest_press = false;
    } else if (event.type == gui::PointerType::LEAVE) {
      _quest_press = false;
    }
    event.handled = true;
  };
}

// The snapshot comes first because a 401 ends the visit before the rooms are asked for. Any other
// failure only shows a toast, and the screen goes on with the stored snapshot.
anim::Task<> HomeScreen::_load() {
  // The chain belongs to this screen: once it is freed the chain is dropped, never resumed.
  const ApiResult me = co_await network().refresh();
  if (!me.ok && me.code == 401) {
    // The server forgot the account: drop it, keep the name, avatar and settings.
    network().forget_account();
    store().save();
    if (main) main->go_to("onboard");
    co_return;
  }
  if (!me.ok) toast(Net::error_text(me), UiTheme::BAD);

  const ApiResult rooms = co_await network().rooms();
  // On failure _rooms keeps what it had; while it is empty, the play buttons use the fallback
  // rooms.
  if (rooms.ok) _rooms = json::get_list(rooms.data, "rooms");
  redraw();

  // Read after the refresh, so a reward that has just become due is noticed. The autotest flag
  // only stops the calendar from opening by itself; the login button still opens it.
  const bool due = json::get_flag(json::get_object(store().me, "login"), "canClaim");
  if (due && !json::get_flag(store().data, "autotest")) {
    co_await login_calendar();
    redraw();
  }
}

anim::Task<> HomeScreen::_open_calendar() {
  co_await login_calendar();
  redraw();
}

void HomeScreen::redraw() {
  if (!shown()) return;
  refresh_top();

  // Mode 3 as in _quick_play(), so the subtitle names the room a tap would choose. Recomputed on
  // each redraw, since a new balance can change the choice.
  const boost::json::object best = best_room(_rooms, 3);
  _quick_sub->set_text(best.empty() ? "3-player Drovik"
                                    : json::get_text(best, "name") + " \xC2\xB7 " +
                                          UiTheme::short_num(json::get_int(best, "stake")) + "/pt");

  const boost::json::object& me = store().me;
  _login->set_visible(json::get_flag(json::get_object(me, "login"), "canClaim"));

  const boost::json::object& refill = json::get_object(me, "refill");
  _refill->set_visible(json::get_flag(refill, "ready"));
  _refill->set_text("FREE REFILL +" + UiTheme::num(json::get_int(refill, "amount")) +
                    printf_text(" (%lld left today)", json::get_int(refill, "left")));

  _fill_quests();
}

// The panel's children are removed and rebuilt on each call, so no pointer to a quest line may be
// kept across redraws.
void HomeScreen::_fill_quests() {
  while (_quest_box->child_count() > 0) _quest_box->remove_child(*_quest_box->child(0));

  add_label("TODAY'S QUESTS", {10.0f, 8.0f}, 8, UiTheme::GOLD, true, _quest_box);
  const int waiting = store().claimable();
  if (waiting > 0) {
    gui::Label* count = add_label(printf_text("%lld TO CLAIM >", waiting), {0.0f, 8.0f}, 8,
                                  UiTheme::GOOD, true, _quest_box);
    count->set_horizontal_alignment(gui::HAlign::RIGHT);
    count->set_size({QUESTS_W - 10.0f, 0.0f});
  }

  const boost::json::array& daily = json::get_list(json::get_object(store().me, "quests"), "daily");
  float y = QUEST_LINE_Y;
  for (const auto& entry : daily) {
    const boost::json::object& quest = json::to_object(entry);
    const bool claimed = json::get_flag(quest, "claimed");
    const std::int64_t goal = json::get_int(quest, "goal");
    const std::int64_t progress = json::get_int(quest, "progress");

    gui::Label* name = add_label(json::get_text(quest, "name"), {10.0f, y}, 16,
                                 claimed ? UiTheme::MUTED : UiTheme::TEXT, false, _quest_box);
    // A clipped label asks for no height of its own: keep the line's before clipping.
    const float line_h = name->minimum_size().y;
    name->set_clip_text(true);
    name->set_size({QUEST_NAME_W, line_h});

    auto bar = std::make_unique<gui::ProgressBar>();
    bar->set_mouse_filter(gui::MouseFilter::IGNORE);
    bar->set_max(static_cast<double>(goal));
    bar->set_value(static_cast<double>(progress));
    bar->set_rect({QUEST_BAR_X, y + 6.0f, QUEST_BAR_W, 8.0f});
    _quest_box->add_child(std::move(bar));

    // A claimed quest reads OK whatever its numbers. The colour looks at progress alone: 3/5 is
    // muted, 5/5 is green.
    const std::string done = claimed ? "OK" : printf_text("%lld/%lld", progress, goal);
    gui::Label* count =
        add_label(done, {QUEST_COUNT_X, y + 6.0f}, 8,
                  progress >= goal ? UiTheme::GOOD : UiTheme::MUTED, true, _quest_box);
    count->set_horizontal_alignment(gui::HAlign::RIGHT);
    count->set_size({QUEST_COUNT_W, 0.0f});
    y += QUEST_PITCH;
  }
}

// Picks the room with the highest minimum that the coins cover four times, else the cheapest. With
// 45000 coins and minimums of 3000, 10000 and 50000, the first two pass (12000 and 40000) and the
// 10000 room wins; with 5000 coins none passes and the 3000 room is returned. A result therefore
// does not mean the player can afford it: the caller has to check.
boost::json::object HomeScreen::best_room(const boost::json::array& rooms, int mode) {
  std::vector<const boost::json::object*> candidates;
  for (const auto& entry : rooms) {
    const boost::json::object& room = json::to_object(entry);
    if (!room.empty() && json::get_int(room, "mode") == mode &&
        !json::get_flag(room, "bots_only")) {
      candidates.push_back(&room);
    }
  }
  if (candidates.empty()) return {};
  // Stable: among equal minimums the server's order stands, and the walk keeps the last of them.
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
    return json::get_int(*a, "min") < json::get_int(*b, "min");
  });
  const std::int64_t coins = store().coins();
  const boost::json::object* choice = candidates.front();
  for (const auto* room : candidates) {
    if (covers_four_times(coins, json::get_int(*room, "min"))) choice = room;
  }
  return *choice;
}

void HomeScreen::_quick_play() {
  _play_best(3);
}

void HomeScreen::_play_best(int mode) {
  boost::json::object room = best_room(_rooms, mode);
  if (room.empty()) {
    room = {{"id", mode == 3 ? "dv-rookie" : "mg-rookie"}, {"min", FALLBACK_MIN}};
  }
  // The gate is the minimum itself, not four times it: 3000 coins enter a 3000 room, 2999 get the
  // toast.
  if (store().coins() < json::get_int(room, "min")) {
    const bool refill_ready = json::get_flag(json::get_object(store().me, "refill"), "ready");
    toast(refill_ready ? "Out of coins: grab a free refill first"
                       : "Not enough coins. Try the Practice table or come back tomorrow.",
          UiTheme::BAD);
    return;
  }
  if (main) main->go_to("table", {{"room", json::get_text(room, "id")}});
}

anim::Task<> HomeScreen::_do_refill() {
  // Disabled before anything else, so a second tap cannot claim twice.
  _refill->set_disabled(true);
  const ApiResult claim = co_await network().post("/api/refill");
  if (claim.ok) {
    // Refreshed before the popup, so the store is up to date for the redraw() below. The popup is
    // awaited as well, which keeps the button disabled until it closes.
    co_await network().refresh();
    co_await reward_popup("FREE REFILL", json::get_int(claim.data, "reward"),
                          printf_text("%lld left today", json::get_int(claim.data, "left")));
  } else {
    toast(Net::error_text(claim), UiTheme::BAD);
  }
  _refill->set_disabled(false);
  redraw();
}

}  // namespace drovik
