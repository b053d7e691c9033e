/*
 * Takes the game table from opening to leaving and turns the server's messages into redraws.
 * `build` creates the widgets, then either starts a replay or connects the links and joins a
 * table. Both kinds of table feed `deliver`, which bounds each message and queues the updates; one
 * `_drain` at a time empties that queue, applying a snapshot, playing its events and redrawing.
 * The exits (leaving, a failed join, a kick, a lost link) are coroutines tied to the screen's
 * life, and they check `shown()` after a wait before they move on. Countdowns are worked out from
 * `_received_at`, so time spent in animations is not given back to the player.
 */
#include "client/game/table_screen.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "client/game/capture_strips.hpp"
#include "client/game/control_row.hpp"
#include "client/game/deal_check.hpp"
#include "client/game/felt.hpp"
#include "client/game/flight_layer.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/invite_board.hpp"
#include "client/game/open_hands.hpp"
#include "client/game/opponent_panels.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/status_line.hpp"
#include "client/game/table_bounds.hpp"
#include "client/game/table_controls.hpp"
#include "client/game/table_events.hpp"
#include "client/game/table_text.hpp"
#include "client/game/top_band.hpp"
#include "client/main.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/app/app.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// Initialised for its side effect: the factory is registered under "table", the name that
// `go_to("table", ...)` uses when a replay steps back.
const bool registered = register_screen("table", [] { return std::make_unique<TableScreen>(); });

const gui::Color BACKGROUND = gui::Color::hex("#14102a");
constexpr const char* LEAVE_QUESTION =
    "Leave the table? A bot plays out this round for you and the result still counts.";
constexpr const char* LOST_LINK = "Lost connection to the table.";
// Banners, bubbles and floating texts: over the flying cards, under the prompts.
constexpr int EFFECTS_DEPTH = 25;
// The last seconds of a turn tick, and the waiting line is rewritten every this many frames.
constexpr int TICK_FROM = 5;
constexpr std::uint64_t WAITING_LINE_FRAMES = 15;

}  // namespace

TableScreen::TableScreen() = default;

TableScreen::~TableScreen() {
  // A replay returns from `build` before either link is connected, so both are still
  // default-constructed in that case.
  _message_link.disconnect();
  _closed_link.disconnect();
}

void TableScreen::build() {
  _room = json::get_text(args, "room", DEFAULT_ROOM);
  // An empty name falls back too, so `_room` is not empty from here on.
  if (_room.empty()) _room = DEFAULT_ROOM;
  // A friends' table: opened here ("private"), or joined by its invite code ("code", with the
  // room the code's table belongs to).
  _invite_code = json::get_text(args, "code");
  _opens_private = json::get_flag(args, "private");
  // Looks at the start of the name only: "mg" first gives 2 players, "dv-rookie" gives 3. Set
  // before the geometry is laid out, and `deliver` bounds messages by it.
  _players = _room.rfind("mg", 0) == 0 ? 2 : 3;
  sfx().bgm("summon");

  const gui::Vec2 canvas = drovik::layout().size();
  auto back = std::make_unique<gui::ColorRect>(BACKGROUND);
  back->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
  // The background covers the canvas, so it must let taps through.
  back->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_child(std::move(back));

  _geometry = TableGeometry::layout(H, _players);
  _build_widgets();
  // A replay stops here: it gets no deal check, no links and no join. It has to come after
  // `_build_widgets`, because starting it hides the controls and delivers updates that the widgets
  // draw.
  if (args.contains("replay")) {
    _start_replay();
    return;
  }
  // One flag per card, in the order of the card list; month 0 marks a bonus card.
  std::vector<bool> is_bonus;
  for (const auto& card : cards().cards()) is_bonus.push_back(json::get_int(card, "month") == 0);
  _deal_check = std::make_unique<DealCheck>(std::move(is_bonus));

  // Bound to the screen's life, which ends the moment it is marked to be freed.
  _message_link = network().table_message.connect(
      life(), [this](boost::json::object& m) { deliver(std::move(m)); });
  _closed_link = network().table_closed.connect(
      life(), [this](const std::string& reason) { _on_closed(reason); });
  // Started last, with both links already connected, so the first messages of the joined table
  // find their listener.
  anim::spawn(life(), _join());
}

// The order of the `add_child` calls is the drawing order, so moving one changes what covers what.
// The callbacks capture `this`, and the widgets are the screen's own children.
void TableScreen::_build_widgets() {
  _top_band = add_child(std::make_unique<TopBand>(*this, T, [this] { _leave(); }));
  _opponents = add_child(
      std::make_unique<OpponentPanels>(*this, _geometry, [this] { return _time_left(); }));
  _opponents->tapped.connect(life(), [this](int seat) { _captured_popup(seat); });
  _open_hands = add_child(std::make_unique<OpenHands>(_geometry));

  auto felt = std::make_unique<Felt>();
  felt->set_rect({static_cast<float>(TableGeometry::FELT_X), static_cast<float>(_geometry.FELT_Y),
                  static_cast<float>(TableGeometry::FELT_W), static_cast<float>(_geometry.FELT_H)});
  add_child(std::move(felt));

  _floor = add_child(std::make_unique<FloorView>(_geometry));
  _floor->pile_tapped.connect(life(), [this] { _try_flip(); });
  _status = add_child(std::make_unique<StatusLine>(_geometry));
  _captures = add_child(std::make_unique<CaptureStrips>(_geometry));
  _hand = add_child(std::make_unique<HandRow>(_geometry));
  _hand->tapped.connect(life(), [this](CardView& card) { _on_hand_tap(card); });
  _controls = add_child(std::make_unique<ControlRow>(
      *this, _geometry, json::get_int(store().data, "avatar"), [this] { _toggle_auto(); },
      [this] { _emote_menu(); }));

  _flights = add_child(std::make_unique<FlightLayer>(size()));
  _effects = add_child(std::make_unique<TableLayer>("EffectsLayer", size(), EFFECTS_DEPTH));
  _invite = add_child(std::make_unique<InviteBoard>(
      *this, _geometry, [this] { _copy_invite(); },
      [] {
        network().send({{"t", "start"}});
      }));
  _prompts = add_child(std::make_unique<PromptLayer>(
      *this, _geometry, [this](boost::json::object action) { send_move(std::move(action)); }));

  // Built last because it keeps hold of the floor, hand, flights, effects and status, which are
  // dereferenced here and must exist by now.
  _events = std::make_unique<TableEvents>(TableEvents::Parts{*this, _geometry, _snapshot, *_floor,
                                                             *_hand, *_flights, *_effects, *_status,
                                                             [this] { _render(); }});
}

// ---- joining and leaving

// Awaited calls are made into locals first: GCC may destroy temporaries of a co_await's full
// expression twice.
anim::Task<> TableScreen::_join() {
  boost::json::object match;
  if (!_invite_code.empty()) {
    match["code"] = _invite_code;
  } else {
    match["room"] = _room;
    if (_opens_private) match["private"] = true;
  }
  anim::Task<std::string> joining = network().join_table(std::move(match));
  const std::string failure = co_await joining;
  // The player may have left while the join was under way, and then neither the toast nor the
  // saved room applies.
  if (!shown()) co_return;
  if (!failure.empty()) {
    anim::Task<> leaving = _leave_after(failure, "rooms");
    co_await leaving;
    co_return;
  }
  // Remembered only after a successful join, so a room that refused the player is not stored as
  // the last one.
  store().data["last_room"] = _room;
  store().save();
}

// The strings are taken by value because the coroutine goes on after the wait, when the caller's
// own strings may be gone.
anim::Task<> TableScreen::_leave_after(std::string message, std::string target) {
  toast(message, UiTheme::BAD);
  co_await anim::wait(LEAVE_DELAY);
  if (shown() && main) main->go_to(target);
}

anim::Task<> TableScreen::_dialog_then(std::string message, std::string target) {
  std::vector<ConfirmOption> ok{{std::string("OK"), UiTheme::ACCENT}};
  anim::Task<int> dialog = confirm(message, std::move(ok));
  // The answer is not looked at: there is one option, and however the dialog ends the screen moves
  // on.
  co_await dialog;
  if (shown() && main) main->go_to(target);
}

void TableScreen::_copy_invite() {
  // In the browser a link that opens the page at this table; on the desktop the code itself.
  const bool browser = core::is_browser();
  const std::string text =
      browser ? core::page_origin() + "/?join=" + _invite->code() : _invite->code();
  if (app::copy_to_clipboard(text)) {
    toast(browser ? "Link copied" : "Code copied", UiTheme::GOOD);
  } else {
    toast("Could not copy. Read the code out to your friends.", UiTheme::BAD);
  }
}

void TableScreen::_close_and_go(const std::string& target) {
  network().leave_table();
  sfx().play("back");
  if (main) main->go_to(target);
}

void TableScreen::_leave() {
  if (replaying()) {
    _replay_leave();
    return;
  }
  // Only a seated player in a running round is asked first. A watcher, whose seat is -1, or a
  // player between rounds leaves at once.
  const bool playing = _snapshot.phase() == "playing" && _snapshot.me() >= 0;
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
  // The choice is an index into `choices`, so 0 is "Leave"; reordering the options would change
  // what this tests.
  if (choice == 0 && shown()) _close_and_go("rooms");
}

// ---- messages from the table

void TableScreen::deliver(boost::json::object m) {
  if (!shown()) return;
  // Bounded before any field is read, so the code below and the queue see only the bounded
  // message.
  TableBounds::apply(m, _players);
  const std::string_view kind = json::get_text_view(m, "t");
  if (kind == "update") {
    // At once, not when the drain reaches it: the deal waits for this seed.
    if (_deal_check) {
      if (auto seed = _deal_check->observe(m)) network().send(*seed);
    }
    _queue.push({std::move(m), core::now_seconds()});
    ++_received;
    // One pipeline at most: while `_busy` is set, the running loop picks up the message just
    // queued.
    if (!_busy) anim::spawn(life(), _drain());
  } else if (kind == "emote") {
    // Clamped to the six entries of `EMOTES`: an id of 9 shows "Good game" and -2 shows "Hello!",
    // instead of reading outside the array.
    const auto index = std::clamp<std::int64_t>(json::get_int(m, "id"), 0, 5);
    _bubble(json::saturate<int>(json::get_int(m, "seat", -1)),
            EMOTES[static_cast<std::size_t>(index)]);
  } else if (kind == "error") {
    const std::string message = json::get_text(m, "msg");
    if (json::get_flag(m, "fatal")) {
      network().leave_table();
      anim::spawn(life(), _leave_after(message, "rooms"));
    } else {
      // A refused action gets no update in answer, so the hand is released here for another try.
      _release_hand();
      toast(message, UiTheme::BAD);
    }
  } else if (kind == "kicked") {
    network().leave_table();
    anim::spawn(life(), _dialog_then(json::get_text(m, "msg"), "home"));
  }
}

void TableScreen::_on_closed(const std::string& reason) {
  // Only a lost link is reported here. Fatal errors and kicks bring their own message through
  // `deliver`, which leaves the table itself.
  if (!shown() || reason != "lost") return;
  _lost_link_notice = LOST_LINK;
  anim::spawn(life(), _dialog_then(_lost_link_notice, "home"));
}

// ---- the update pipeline

anim::Task<> TableScreen::play_event(const boost::json::object& event) {
  anim::Task<> playing = _events->play(event);
  co_await playing;
}

// `_received_at` changes together with the snapshot, since the state's durations count from that
// moment.
void TableScreen::_apply(UpdateBacklog::State state) {
  _snapshot.apply(std::move(state.state));
  _received_at = state.received_at;
  _applied = true;
  if (!_snapshot.my_turn()) ++_turn_serial;
}

void TableScreen::_draw_passed(UpdateBacklog::Passed passed) {
  // The passed result comes first, with its own state applied, because `open_result` reads the
  // seats, the round and the countdown from the current snapshot. The newer state is then drawn
  // after it.
  if (passed.result_state) {
    _apply(std::move(*passed.result_state));
    _render();
    open_result(*passed.result);
  }
  if (passed.newest_state) {
    _apply(std::move(*passed.newest_state));
    _render();
  }
}

// Each turn of the loop either waits for a frame, passes over one update, or plays and draws one.
// `_busy` must be cleared on every way out, or `deliver` would not start a pipeline again.
anim::Task<> TableScreen::_drain() {
  _busy = true;
  while (!_queue.empty()) {
    if (anim::scheduler().frame_count() != _draw_frame) {
      _draw_frame = anim::scheduler().frame_count();
      _draws_in_frame = 0;
    }
    // The limit is tested before an update is taken, so nothing is held half done across the wait.
    // The queue may have grown meanwhile, hence the fresh start of the loop.
    if (_draws_in_frame >= MAX_DRAWS_PER_FRAME) {
      co_await anim::next_frame();
      if (!shown()) break;
      continue;
    }
    // With five updates waiting, three are passed over and the last two are played.
    if (_queue.size() >= 3) {
      // Fast-forward: applied without animation, and drawn only if nothing newer is.
      UpdateBacklog::Update passing = _queue.pop();
      if (!TableSnapshot::my_turn_in(json::get_object(passing.message, "st"))) ++_turn_serial;
      _queue.pass_over(std::move(passing));
      continue;
    }
    // Drawn while the next update still waits, so the redraw knows which updates it shows.
    if (UpdateBacklog::Passed passed = _queue.take_passed(); !passed.empty()) {
      _draw_passed(std::move(passed));
      // Counted as two, since the passed updates can cost two redraws: one for a result and one
      // for the newest state.
      _draws_in_frame += 2;
    }
    // Held in this frame: the animations read the events by reference while they run.
    UpdateBacklog::Update update = _queue.pop();
    boost::json::object& m = update.message;
    // Read before `_apply`, which sets `_applied`.
    const bool first = !_applied;
    const boost::json::object* result = UpdateBacklog::result_of(m);
    // Copied before the state is handed over, because the panel opens only after the events have
    // played.
    const std::optional<boost::json::object> shown_result =
        result ? std::optional<boost::json::object>(*result) : std::nullopt;
    _apply({UpdateBacklog::state_of(m), update.received_at});

    const boost::json::array& events = json::get_list(m, "ev");
    // Tested between events, not during them: one begun at 2.9 seconds still plays to its end,
    // past the 3.0 budget.
    const double started = anim::scheduler().game_now();
    int played = 0;
    for (const boost::json::value& entry : events) {
      if (!shown()) {
        _busy = false;
        co_return;
      }
      // Past the budget the rest of the events are only applied: the redraw shows their end.
      if (anim::scheduler().game_now() - started >= ANIMATION_BUDGET) break;
      if (played >= MAX_EVENTS_PLAYED) break;
      const boost::json::object& event = json::to_object(entry);
      const std::string_view event_kind = json::get_text_view(event, "e");
      // Joining in the middle of a round shows the table as it stands; only a deal is worth
      // playing then. Skipped events do not count towards `MAX_EVENTS_PLAYED`.
      if (first && event_kind != "deal") continue;
      ++played;
      // A round that ends at its own deal (chongtong) arrives still in the result phase: the
      // last round's panel must not stay over the new deal and its banners.
      if (event_kind == "deal") _prompts->clear(false);
      co_await play_event(event);
    }
    _render();
    ++_draws_in_frame;
    if (shown_result) open_result(*shown_result);
  }
  _busy = false;
}

void TableScreen::open_result(const boost::json::object& result) {
  ResultPanel::Source source;
  source.result = result;
  source.seats = json::get_list(_snapshot.state(), "seats");
  source.me = _snapshot.me();
  // Counted from the update's arrival: the round's events have been playing since.
  const auto since_ms = static_cast<std::int64_t>((core::now_seconds() - _received_at) * 1000.0);
  source.countdown_ms =
      std::max<std::int64_t>(json::get_int(_snapshot.state(), "countdown", 9000) - since_ms, 0);
  source.seat_name = [this](int seat) { return _snapshot.seat_name(seat); };
  // A replayed result has its own way out, and skips both the deal verdict and the refresh of the
  // player's account data.
  if (replaying()) {
    source.replay_leave = [this] { _replay_leave(); };
    _prompts->show_result(std::move(source));
    return;
  }
  if (_deal_check) {
    if (const DealVerdict* verdict =
            _deal_check->verdict(json::get_int(_snapshot.state(), "round")))
      source.deal = *verdict;
  }
  _prompts->show_result(std::move(source));
  // The new coins and level reach the store for the other screens; the table's box is its own.
  anim::spawn(life(), network().refresh());
}

// ---- every frame

double TableScreen::_time_left() const {
  return _deadline_at - core::now_seconds();
}

void TableScreen::process(double dt) {
  Screen::process(dt);
  if (replaying()) _step_replay(dt);
  // Before the first snapshot there is no turn or countdown to show.
  if (!_applied) return;
  _step_turn_timer();
  _step_waiting_line();
}

void TableScreen::_step_turn_timer() {
  // A deadline of zero or less means the turn has no time limit, so no timer is shown.
  if (!_snapshot.my_turn() || json::get_int(_snapshot.state(), "deadline") <= 0) {
    _controls->hide_timer();
    return;
  }
  const double left = _time_left();
  _controls->show_timer(left);
  // Rounded up, so 4.2 seconds left counts as 5 and 0.3 as 1; at zero no tick sounds. `_last_tick`
  // keeps a second that spans many frames to one tick.
  const int whole = static_cast<int>(std::ceil(left));
  if (whole >= 1 && whole <= TICK_FROM && whole != _last_tick) {
    _last_tick = whole;
    sfx().play("tick", 0.5);
  }
}

void TableScreen::_step_waiting_line() {
  if (_snapshot.phase() != "waiting" || InviteBoard::awaiting_host(_snapshot) ||
      anim::scheduler().frame_count() % WAITING_LINE_FRAMES != 0) {
    return;
  }
  // The countdown is in milliseconds from the update's arrival: 8000 received 2.5 seconds ago
  // leaves 5.5 seconds.
  const double left = static_cast<double>(json::get_int(_snapshot.state(), "countdown")) / 1000.0 -
                      (core::now_seconds() - _received_at);
  _status->show_waiting(
      left, json::get_text(json::get_object(_snapshot.state(), "room"), "id") == PRACTICE_ROOM);
}

}  // namespace drovik
