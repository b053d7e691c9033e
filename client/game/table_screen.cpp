#include "client/game/table_screen.hpp"

#include <algorithm>
#include <utility>

#include "client/game/card_view.hpp"
#include "client/game/felt.hpp"
#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/texture_rect.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

const bool registered = register_screen("table", [] { return std::make_unique<TableScreen>(); });

const gui::Color BACKGROUND = gui::Color::hex("#14102a");
const gui::Color MISSION_EDGE = gui::Color::hex("#5a3a8a");
constexpr const char* LEAVE_QUESTION =
    "Leave the table? A bot plays out this round for you and the result still counts.";
constexpr const char* LOST_LINK = "Lost connection to the table.";

// A holder for controls rebuilt at every redraw or placed by animations; it takes no input.
gui::Control* add_layer(gui::Control& screen, int depth = 0) {
  auto layer = std::make_unique<gui::Control>();
  layer->set_mouse_filter(gui::MouseFilter::IGNORE);
  layer->set_size(screen.size());
  layer->set_depth(depth);
  return screen.add_child(std::move(layer));
}

gui::Panel* add_box(gui::Control& holder, gui::Rect2 rect, gui::Color fill, gui::Color edge) {
  auto box = std::make_unique<gui::Panel>();
  box->add_style_override("panel", UiTheme::box(fill, edge, 2, 0, 0));
  box->set_rect(rect);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(box));
}

}  // namespace

TableScreen::TableScreen() = default;

TableScreen::~TableScreen() {
  _message_link.disconnect();
  _closed_link.disconnect();
}

void TableScreen::build() {
  room_id = json::get_text(args, "room", DEFAULT_ROOM);
  if (room_id.empty()) room_id = DEFAULT_ROOM;
  n = room_id.rfind("mg", 0) == 0 ? 2 : 3;
  sfx().bgm("summon");

  const gui::Vec2 canvas = drovik::layout().size();
  auto back = std::make_unique<gui::ColorRect>(BACKGROUND);
  back->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
  back->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_child(std::move(back));

  geo = TableGeometry::layout(H, n);
  _build_static();

  // Bound to the screen's life, which ends the moment it is marked to be freed.
  _message_link = network().table_message.connect(
      life(), [this](const boost::json::object& m) { _on_message(m); });
  _closed_link = network().table_closed.connect(
      life(), [this](const std::string& reason) { _on_closed(reason); });
  anim::spawn(life(), _join());
}

// ---- the static frame

void TableScreen::_build_static() {
  _build_top_band();
  _build_table_area();
  _build_control_row();
  _fly_layer = add_layer(*this, 20);
  _ui_layer = add_layer(*this, 25);
  _overlay = add_layer(*this, 30);
}

void TableScreen::_build_top_band() {
  auto band = std::make_unique<gui::ColorRect>(UiTheme::INK);
  band->set_rect({0.0f, static_cast<float>(-T), 360.0f, static_cast<float>(T) + 40.0f});
  band->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_child(std::move(band));

  auto arrow = button("<", UiTheme::PANEL_HI, 12);
  arrow->set_rect({4.0f, 5.0f, 32.0f, 30.0f});
  arrow->pressed.connect(arrow->life(), [this] { _leave(); });
  add_child(std::move(arrow));

  _status = add_label("JOINING...", {42.0f, 9.0f}, 8, UiTheme::GOLD, true);
  _status->set_clip_text(true);
  _status->set_size({196.0f, 10.0f});
  _mult_label = add_label("", {42.0f, 23.0f}, 8, UiTheme::MUTED, true);
  _mult_label->set_clip_text(true);
  _mult_label->set_size({196.0f, 10.0f});

  gui::Panel* purse = add_box(*this, {244.0f, 8.0f, 110.0f, 24.0f}, UiTheme::FIELD,
                              UiTheme::darken(UiTheme::GOLD, 0.35f));
  tex_rect(icon("coin"), {4.0f, 6.0f, 12.0f, 12.0f}, purse);
  _coins_label = add_label("", {18.0f, 8.0f}, 8, UiTheme::TEXT, true, purse);
  _coins_label->set_clip_text(true);
  _coins_label->set_horizontal_alignment(gui::HAlign::RIGHT);
  _coins_label->set_size({86.0f, 10.0f});
  _top["coins"] = _coins_label;
}

void TableScreen::_build_table_area() {
  _opp_layer = add_layer(*this);

  auto felt = std::make_unique<Felt>();
  felt->set_rect({static_cast<float>(TableGeometry::FELT_X), static_cast<float>(geo.FELT_Y),
                  static_cast<float>(TableGeometry::FELT_W), static_cast<float>(geo.FELT_H)});
  _felt = add_child(std::move(felt));

  _floor_layer = add_layer(*this);

  const gui::Vec2 pile_at = _slot_pos(TableGeometry::PILE);
  auto pile = CardView::make(-1);
  pile->set_position(pile_at);
  pile->tapped.connect(life(), [this](CardView&) { _try_flip(); });
  _pile = add_child(std::move(pile));
  _pile_count = add_label("", {pile_at.x - 1.0f, pile_at.y + 50.0f}, 8, UiTheme::TEXT, true);
  _pile_count->set_horizontal_alignment(gui::HAlign::CENTER);
  _pile_count->set_size({32.0f, 10.0f});

  _wait_box = add_box(*this,
                      {static_cast<float>(TableGeometry::FELT_X), static_cast<float>(geo.STATUS_Y),
                       static_cast<float>(TableGeometry::FELT_W), 16.0f},
                      UiTheme::FIELD, MISSION_EDGE);
  _wait_label = add_label("", {5.0f, 4.0f}, 8, UiTheme::GEM, true, _wait_box);
  _wait_label->set_clip_text(true);
  _wait_label->set_size({static_cast<float>(TableGeometry::FELT_W) - 10.0f, 10.0f});

  _cap_layer = add_layer(*this);
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    gui::Label* label = add_label(
        "", {static_cast<float>(TableGeometry::cap_x(kind)), static_cast<float>(geo.STRIP_Y + 3.0)},
        8, KIND_COLOR[k], true);
    _strip_labels[kind] = label;
  }
  _hand_layer = add_layer(*this);

  auto timer = std::make_unique<gui::ColorRect>(UiTheme::GOLD);
  timer->set_rect({6.0f, static_cast<float>(geo.HAND_Y - 5.0), 0.0f, 3.0f});
  timer->set_mouse_filter(gui::MouseFilter::IGNORE);
  _my_timer = add_child(std::move(timer));
}

void TableScreen::_build_control_row() {
  const float y = static_cast<float>(geo.CTRL_Y);
  gui::Panel* info = panel({6.0f, y, 196.0f, 34.0f});
  info->set_mouse_filter(gui::MouseFilter::IGNORE);
  const std::int64_t avatar = json::get_int(store().data, "avatar");
  _my_avatar = tex_rect(icon("avatar_" + std::to_string(((avatar % 12) + 12) % 12)),
                        {5.0f, 4.0f, 24.0f, 24.0f}, info);
  _my_info = add_label("", {35.0f, 6.0f}, 8, UiTheme::TEXT, true, info);
  _my_info->set_clip_text(true);
  _my_info->set_size({156.0f, 24.0f});

  auto auto_btn = small_button("AUTO", UiTheme::PANEL_HI);
  auto_btn->set_rect({208.0f, y, 70.0f, 34.0f});
  auto_btn->pressed.connect(auto_btn->life(), [this] { _toggle_auto(); });
  _auto_btn = add_child(std::move(auto_btn));

  auto chat = small_button("CHAT", UiTheme::PANEL_HI);
  chat->set_rect({284.0f, y, 70.0f, 34.0f});
  chat->pressed.connect(chat->life(), [this] { _emote_menu(); });
  _chat_btn = add_child(std::move(chat));
}

// ---- joining and leaving

// Awaited calls are made into locals first: GCC may destroy temporaries of a co_await's full
// expression twice.
anim::Task<> TableScreen::_join() {
  anim::Task<std::string> joining = network().join_room(room_id);
  const std::string failure = co_await joining;
  if (!shown()) co_return;
  if (!failure.empty()) {
    anim::Task<> leaving = _leave_after(failure, "rooms");
    co_await leaving;
    co_return;
  }
  store().data["last_room"] = room_id;
  store().save();
}

anim::Task<> TableScreen::_leave_after(std::string message, std::string target) {
  toast(message, UiTheme::BAD);
  co_await anim::wait(LEAVE_DELAY);
  if (shown() && main) main->go_to(target);
}

anim::Task<> TableScreen::_dialog_then(std::string message, std::string target) {
  std::vector<ConfirmOption> ok{{std::string("OK"), UiTheme::ACCENT}};
  anim::Task<int> dialog = confirm(message, std::move(ok));
  co_await dialog;
  if (shown() && main) main->go_to(target);
}

void TableScreen::_close_and_go(const std::string& target) {
  network().leave_table();
  sfx().play("back");
  if (main) main->go_to(target);
}

void TableScreen::_leave() {
  const bool playing = json::get_text(st, "phase") == "playing" && me >= 0;
  if (!playing) {
    _close_and_go("rooms");
    return;
  }
  anim::spawn(life(), _confirm_leave());
}

anim::Task<> TableScreen::_confirm_leave() {
  std::vector<ConfirmOption> choices{{std::string("Leave"), UiTheme::BAD},
                                     {std::string("Stay"), UiTheme::PANEL_HI}};
  anim::Task<int> question = confirm(LEAVE_QUESTION, std::move(choices));
  const int choice = co_await question;
  if (choice == 0 && shown()) _close_and_go("rooms");
}

// ---- messages from the table

void TableScreen::_on_message(const boost::json::object& m) {
  if (!shown()) return;
  const std::string kind = json::get_text(m, "t");
  if (kind == "update") {
    _queue.push_back(m);
    if (!_busy) anim::spawn(life(), _drain());
  } else if (kind == "emote") {
    const auto index = std::clamp<std::int64_t>(json::get_int(m, "id"), 0, 5);
    _bubble(static_cast<int>(json::get_int(m, "seat", -1)),
            EMOTES[static_cast<std::size_t>(index)]);
  } else if (kind == "error") {
    const std::string message = json::get_text(m, "msg");
    if (json::get_flag(m, "fatal")) {
      network().leave_table();
      anim::spawn(life(), _leave_after(message, "rooms"));
    } else {
      _sent = false;
      toast(message, UiTheme::BAD);
    }
  } else if (kind == "kicked") {
    network().leave_table();
    anim::spawn(life(), _dialog_then(json::get_text(m, "msg"), "home"));
  }
}

void TableScreen::_on_closed(const std::string& reason) {
  if (!shown() || reason != "lost") return;
  anim::spawn(life(), _dialog_then(LOST_LINK, "home"));
}

// ---- the update pipeline

namespace {

bool has_event(const boost::json::array& events, std::string_view kind) {
  return std::any_of(events.begin(), events.end(), [&](const boost::json::value& e) {
    return json::get_text(json::to_object(e), "e") == kind;
  });
}

}  // namespace

anim::Task<> TableScreen::_drain() {
  _busy = true;
  while (!_queue.empty()) {
    // Held in this frame: the animations read the events by reference while they run.
    boost::json::object m = std::move(_queue.front());
    _queue.pop_front();
    const bool fast_forward = _queue.size() >= 2;
    const bool first = !_applied;

    boost::json::value* state = m.if_contains("st");
    st = state && state->is_object() ? std::move(state->get_object()) : boost::json::object();
    me = static_cast<int>(json::get_int(st, "you", -1));
    _applied = true;

    const boost::json::array& events = json::get_list(m, "ev");
    if (!fast_forward) {
      for (const boost::json::value& entry : events) {
        if (!shown()) {
          _busy = false;
          co_return;
        }
        const boost::json::object& event = json::to_object(entry);
        if (first && json::get_text(event, "e") != "deal") continue;
        co_await _animate(event);
      }
    }
    _render();
    const boost::json::value* result = st.if_contains("result");
    if (result && result->is_object() && has_event(events, "result")) {
      _show_result(result->get_object());
    }
  }
  _busy = false;
}

}  // namespace drovik
