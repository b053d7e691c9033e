/*
 * Lists the rooms a player can enter, and opens or joins tables. build() creates the tab buttons
 * and the list container once; _fill then empties and refills the list for the key in _tab, from
 * the rooms that _load or show_rooms put into _rooms. Switching tabs changes only _tab and sends
 * no request. The friends tab has its own content, with a button per affordable room and a code
 * field. A room card, a friends button and a joined code all end in main->go_to with "table", each
 * with different arguments.
 */
#include "client/ui/rooms_screen.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "client/main.hpp"
#include "client/services/invite_code.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/touch_scroll.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

[[maybe_unused]] const bool registered =
    register_screen("rooms", [] { return std::make_unique<RoomsScreen>(); });

constexpr float SIDE = 8.0f;
constexpr float LIST_W = CANVAS_W - 2.0f * SIDE;
constexpr float TABS_Y = 46.0f;
constexpr float TAB_H = 28.0f;
constexpr float TAB_GAP = 4.0f;
constexpr float TABS_TO_LIST = 8.0f;
constexpr float LIST_GAP = 8.0f;
constexpr float FELT_X = 10.0f;
constexpr float FELT = 46.0f;
// 10 + 46 + 10 = 66, so the text keeps the same margin to the felt as the felt does to the card's
// edge.
constexpr float TEXT_X = FELT_X + FELT + 10.0f;
constexpr float RIGHT_PAD = 10.0f;
constexpr float LOCK = 24.0f;
constexpr double CARD_SCALE = 0.75;
const gui::Color OPEN_FILL = gui::Color::hex("#24365a");
const gui::Color LOCKED_FILL = gui::Color::hex("#1a2238");
constexpr float FRIEND_ROW_H = 30.0f;
constexpr float JOIN_W = 80.0f;
// Room for a code typed with spaces or dashes, or a pasted link to the table.
constexpr std::size_t MAX_TYPED_CODE = 200;

gui::Label* text_at(gui::Control& holder, const std::string& text, gui::Rect2 rect, int size,
                    gui::Color color, bool small) {
  auto out = ui_theme().label(text, size, color, small);
  out->set_clip_text(true);
  out->set_rect(rect);
  return holder.add_child(std::move(out));
}

// The card's frame: only hovering changes it; no press look of its own, no focus frame.
void style_card(gui::Button& card, bool affordable, std::int64_t stake) {
  const gui::Color fill = affordable ? OPEN_FILL : LOCKED_FILL;
  // The gold edge needs both an affordable room and a stake of at least HIGH_STAKE; a locked room
  // keeps the plain edge however high its stake.
  const gui::Color edge = affordable && stake >= RoomsScreen::HIGH_STAKE
                              ? UiTheme::darken(UiTheme::GOLD, 0.3f)
                              : UiTheme::INK;
  const gui::StyleBox normal = UiTheme::box(fill, edge, 2, 3, 0);
  card.add_style_override("normal", normal);
  card.add_style_override("pressed", normal);
  card.add_style_override("disabled", normal);
  card.add_style_override("hover", UiTheme::box(UiTheme::lighten(fill, 0.08f), edge, 2, 3, 0));
  card.add_style_override("focus", gui::StyleBox{});
}

// A felt square with the room's card on it: a bright of the first month for the three-player
// game, the December bright for head-to-head.
void add_felt(gui::Control& card, int mode) {
  auto felt = std::make_unique<gui::Panel>();
  felt->add_style_override("panel", UiTheme::box(UiTheme::FELT, UiTheme::INK, 2, 0, 0));
  // Neither the felt nor the view on it takes pointer input, so a tap on the picture still reaches
  // the room's button.
  felt->set_mouse_filter(gui::MouseFilter::IGNORE);
  felt->set_rect({FELT_X, (RoomsScreen::CARD_H - 3.0f - FELT) / 2.0f, FELT, FELT});
  auto view = CardView::make(mode == 3 ? 0 : 44, CARD_SCALE);
  view->shadow = false;
  view->set_mouse_filter(gui::MouseFilter::IGNORE);
  view->set_position({(FELT - view->size().x) / 2.0f, (FELT - view->size().y) / 2.0f});
  felt->add_child(std::move(view));
  card.add_child(std::move(felt));
}

}  // namespace

// The order here is the order of the buttons, and the first entry's button also decides where the
// list begins. Each key except FRIENDS is matched against the start of the room ids, so rooms of a
// new kind need an entry whose key their ids begin with. The last text of an entry is the help
// shown below its list.
const RoomsScreen::Tab RoomsScreen::TABS[4] = {
    {"DROVIK 3P", "dv",
     "3 players. Reach 3 points to call GO or STOP. Bots fill empty seats after a few seconds; "
     "new players take a bot's seat at the next round.\n"
     "Bots play easy at the Rookie Table and strong from the Pro Table up."},
    {"MATGO 2P", "mg",
     "Head-to-head Matgo. Reach 7 points to call GO or STOP. Play a bot while you wait for an "
     "opponent.\n"
     "Bots play easy at Matgo Rookie and strong from Matgo Pro up."},
    {"PRACTICE", "practice",
     "A private table against bots. No coins are won or lost, so it's a safe place to learn.\n"
     "The bots here play easy."},
    {"FRIENDS", RoomsScreen::FRIENDS,
     "Open a table and give its code to your friends: only they can sit there. Start when "
     "everyone is seated; bots take the empty seats. A table nobody starts closes after 15 "
     "minutes.\n"
     "Codes never use 0, O, 1, I, L, 2, Z, 5, S, 8 or B."},
};

void RoomsScreen::build() {
  sfx().bgm("title");
  top_bar();

  constexpr std::size_t TAB_COUNT = std::size(TABS);
  // Four tabs share what three gaps leave: (LIST_W - 12) / 4 each.
  const float tab_w =
      (LIST_W - static_cast<float>(TAB_COUNT - 1) * TAB_GAP) / static_cast<float>(TAB_COUNT);
  for (std::size_t i = 0; i < TAB_COUNT; ++i) {
    const std::string key = TABS[i].key;
    auto tab = small_button(TABS[i].label);
    tab->set_rect({SIDE + static_cast<float>(i) * (tab_w + TAB_GAP), TABS_Y, tab_w, TAB_H});
    gui::Button* placed = add_child(std::move(tab));
    placed->pressed.connect(placed->life(), [this, key] {
      _tab = key;
      _fill();
    });
    // _fill looks up a button for each entry of TABS and dereferences it, so this loop has to
    // finish before the first _fill.
    _tabs[key] = placed;
  }

  auto scroll = std::make_unique<TouchScroll>();
  // Below the tabs as tall as their caption made them.
  const gui::Button& first_tab = *_tabs.at(TABS[0].key);
  const float list_y = first_tab.position().y + first_tab.size().y + TABS_TO_LIST;
  scroll->set_rect({SIDE, list_y, LIST_W, static_cast<float>(H - NAV_H - 8.0) - list_y});
  auto list = std::make_unique<gui::VBoxContainer>();
  list->set_separation(static_cast<int>(LIST_GAP));
  _list = scroll->add_child(std::move(list));
  _scroll = add_child(std::move(scroll));

  nav_dock("rooms");

  // No caller names another tab; an unknown key falls back to the first tab like an empty one.
  const std::string asked = json::get_text(args, "tab");
  for (const Tab& tab : TABS) {
    if (asked == tab.key) _tab = asked;
  }
  // Opened from a link to a friends' table or with "--join=": straight on to that table.
  const std::string join = json::get_text(args, "join");
  // Overrides the tab asked for above, so it has to come after that loop.
  if (!join.empty()) {
    _tab = FRIENDS;
    _typed_code = join;
  }
  // Drawn before any reply is in, so the tab's content and, for a join, the code field and its
  // button are already there.
  _fill();
  anim::spawn(life(), _load());
  // Does not wait for the room list, because joining needs only the code.
  if (!join.empty()) anim::spawn(life(), _join_code());
}

// On failure _rooms keeps what it had and the list is not rebuilt.
anim::Task<> RoomsScreen::_load() {
  const ApiResult reply = co_await network().rooms();
  if (!reply.ok) {
    toast(Net::error_text(reply), UiTheme::BAD);
    co_return;
  }
  _rooms = json::get_list(reply.data, "rooms");
  _fill();
}

// Puts a room list in place without a request. build() must have run before, since _fill
// dereferences the tab buttons, the list and the scroll container.
void RoomsScreen::show_rooms(boost::json::array rooms) {
  _rooms = std::move(rooms);
  _fill();
}

void RoomsScreen::_fill() {
  const Tab* shown_tab = nullptr;
  for (const Tab& tab : TABS) {
    const bool active = _tab == tab.key;
    // Remembered for the help text at the end; it stays null when _tab matches no entry, and then
    // no help is added.
    if (active) shown_tab = &tab;
    ui_theme().style_button(*_tabs[tab.key], active ? UiTheme::ACCENT : UiTheme::PANEL_HI, 8);
  }

  while (_list->child_count() > 0) _list->remove_child(*_list->child(0));
  // The old button went with the old list. Clearing the pointer keeps a _join_code that is still
  // waiting for its reply from touching it.
  _join_button = nullptr;

  if (_tab == FRIENDS) {
    _fill_friends();
  } else if (_rooms.empty()) {
    _list->add_child(ui_theme().label("Loading rooms...", 8, UiTheme::MUTED, true));
  }
  for (const auto& entry : _rooms) {
    const boost::json::object& room = json::to_object(entry);
    // The tab's key is a prefix test: under "mg", an id such as "mg_x" is listed and "dv_x" is
    // not. On the friends tab this loop adds nothing, as _fill_friends has already gone through
    // the rooms.
    if (_tab != FRIENDS && json::get_text(room, "id").starts_with(_tab))
      _list->add_child(_room_card(room));
  }
  if (shown_tab) {
    auto help = ui_theme().label(shown_tab->help, 8, UiTheme::MUTED, true);
    help->set_autowrap(true);
    help->set_size({LIST_W, 0.0f});
    _list->add_child(std::move(help));
  }
  // Back to the top, since the old offset belonged to the previous content.
  _scroll->set_scroll(0.0f);
}

std::unique_ptr<gui::Button> RoomsScreen::_room_card(const boost::json::object& room) {
  const std::int64_t min = json::get_int(room, "min");
  const std::int64_t stake = json::get_int(room, "stake");
  const std::int64_t online = json::get_int(room, "online");
  // Holding exactly the minimum is enough. The result is fixed when the card is built and decides
  // both its look and what a tap does, so the two agree until the next _fill.
  const bool affordable = store().coins() >= min;

  auto card = std::make_unique<gui::Button>();
  card->set_custom_minimum_size({0.0f, CARD_H});
  card->set_size({LIST_W, CARD_H});
  style_card(*card, affordable, stake);
  add_felt(*card, static_cast<int>(json::get_int(room, "mode")));

  const float text_w = LIST_W - TEXT_X - RIGHT_PAD;
  // The name gives up LOCK units to the icon: it ends at LIST_W - 34, and the lock starts at
  // LIST_W - 30.
  text_at(*card, json::get_text(room, "name"), {TEXT_X, 6.0f, text_w - LOCK, 20.0f}, 16,
          affordable ? UiTheme::TEXT : UiTheme::MUTED, false);
  text_at(*card, stake == 0 ? "FREE" : UiTheme::num(stake) + " / point",
          {TEXT_X, 28.0f, text_w, 10.0f}, 8, UiTheme::GOLD, true);
  text_at(*card, min > 0 ? "MIN " + UiTheme::short_num(min) : "NO MINIMUM",
          {TEXT_X, 42.0f, text_w, 10.0f}, 8, affordable ? UiTheme::MUTED : UiTheme::BAD, true);
  char playing[48];
  // The cast matches %lld, because std::int64_t is a plain long on some platforms. The longest
  // number takes 20 characters with its sign, so 48 bytes hold it and the word.
  std::snprintf(playing, sizeof playing, "%lld playing", static_cast<long long>(online));
  // Uses the same rectangle as the minimum above: that text stays on the left, this one is aligned
  // to the right.
  gui::Label* seated =
      text_at(*card, online > 0 ? playing : "bots ready", {TEXT_X, 42.0f, text_w, 10.0f}, 8,
              online > 0 ? UiTheme::GOOD : UiTheme::MUTED, true);
  seated->set_horizontal_alignment(gui::HAlign::RIGHT);
  text_at(*card, json::get_text(room, "desc"), {TEXT_X, 56.0f, text_w, 10.0f}, 8, UiTheme::MUTED,
          true);
  if (!affordable) {
    tex_rect(icon("lock"), {LIST_W - LOCK - 6.0f, 6.0f, LOCK, LOCK}, card.get());
  }

  // A plain button: no factory click; the tap's own sound says what happened.
  const boost::json::object kept = room;
  card->pressed.connect(card->life(), [this, kept, affordable] { _open(kept, affordable); });
  return card;
}

// The join part does not depend on _rooms, so a code can be entered while the rooms are still
// loading.
void RoomsScreen::_fill_friends() {
  auto heading = [this](const char* text) {
    _list->add_child(ui_theme().label(text, 16, UiTheme::TEXT, false));
  };
  heading("OPEN A TABLE");
  if (_rooms.empty()) {
    _list->add_child(ui_theme().label("Loading rooms...", 8, UiTheme::MUTED, true));
  }
  for (const auto& entry : _rooms) {
    const boost::json::object& room = json::to_object(entry);
    // Only rooms the player can sit in: a friend's table asks the same minimum.
    if (store().coins() < json::get_int(room, "min")) continue;
    // There is no test of the id here, so rooms of each kind are offered, whichever tab they
    // belong to. A stake of 0 reads FREE.
    const std::int64_t stake = json::get_int(room, "stake");
    auto open = small_button(json::get_text(room, "name") + "  -  " +
                             (stake == 0 ? "FREE" : UiTheme::num(stake) + " / point"));
    open->set_custom_minimum_size({0.0f, FRIEND_ROW_H});
    open->set_size({LIST_W, FRIEND_ROW_H});
    const std::string id = json::get_text(room, "id");
    open->pressed.connect(open->life(), [this, id] {
      sfx().play("confirm");
      // The private argument is what sets this apart from _open, which passes only the room.
      if (main) main->go_to("table", {{"room", id}, {"private", true}});
    });
    _list->add_child(std::move(open));
  }

  heading("JOIN WITH A CODE");
  auto row = std::make_unique<gui::Control>();
  row->set_custom_minimum_size({0.0f, FRIEND_ROW_H + 6.0f});
  row->set_size({LIST_W, FRIEND_ROW_H + 6.0f});
  auto field = std::make_unique<gui::LineEdit>(_typed_code);
  field->set_placeholder("CODE");
  field->set_max_length(MAX_TYPED_CODE);
  // Field, gap and button fill the row exactly: (LIST_W - 86) + 6 + 80.
  field->set_rect({0.0f, 0.0f, LIST_W - JOIN_W - 6.0f, FRIEND_ROW_H + 6.0f});
  // Stored on each change because a refill throws the field away and makes a new one from
  // _typed_code. Without this, a room list that arrives late would wipe out what was typed.
  field->text_changed.connect(field->life(),
                              [this](const std::string& text) { _typed_code = text; });
  gui::LineEdit* placed = row->add_child(std::move(field));
  auto join = small_button("JOIN", UiTheme::ACCENT);
  join->set_rect({LIST_W - JOIN_W, 0.0f, JOIN_W, FRIEND_ROW_H + 6.0f});
  join->pressed.connect(join->life(), [this] { anim::spawn(life(), _join_code()); });
  _join_button = row->add_child(std::move(join));
  submit_on_enter(*placed, *_join_button);
  _list->add_child(std::move(row));
}

// Checks the code locally, asks for the table, then opens it. It reads _typed_code rather than the
// field, so a typed code and one passed in the arguments take the same path. A code that fails the
// check sends no request.
anim::Task<> RoomsScreen::_join_code() {
  const InviteCheck check = check_invite_code(_typed_code);
  if (!check.problem.empty()) {
    sfx().play("error");
    toast(check.problem, UiTheme::BAD);
    co_return;
  }
  // The code as returned by the check, not the raw text, goes into the request and on to the table
  // screen. Edits to the field during the wait do not change it.
  const std::string code = check.code;
  if (_join_button) _join_button->set_disabled(true);
  boost::json::object body{{"code", code}};
  auto call = network().post("/api/match", std::move(body));
  const ApiResult reply = co_await call;
  // Tested again after the wait: a refill may have put a new button in place or, on another tab,
  // left none.
  if (_join_button) _join_button->set_disabled(false);
  if (!reply.ok) {
    sfx().play("error");
    toast(Net::error_text(reply), UiTheme::BAD);
    co_return;
  }
  sfx().play("confirm");
  // The table screen lays itself out for the room of the code's table.
  if (main) main->go_to("table", {{"room", json::get_text(reply.data, "room")}, {"code", code}});
}

// Refuses here without a request when the player is short of coins, naming the room's minimum; the
// verdict is the one the card was drawn with.
void RoomsScreen::_open(const boost::json::object& room, bool affordable) {
  if (!affordable) {
    sfx().play("error");
    toast("You need " + UiTheme::num(json::get_int(room, "min")) + " coins to sit here",
          UiTheme::BAD);
    return;
  }
  sfx().play("confirm");
  if (main) main->go_to("table", {{"room", json::get_text(room, "id")}});
}

}  // namespace drovik
