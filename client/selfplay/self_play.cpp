#include "client/selfplay/self_play.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#include "client/game/table_screen.hpp"
#include "client/main.hpp"
#include "client/selfplay/bound_run.hpp"
#include "client/selfplay/output.hpp"
#include "client/selfplay/play_policy.hpp"
#include "client/services/cards.hpp"
#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/onboard_screen.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/app/app.hpp"
#include "platform/core/clock.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

const bool registered =
    register_driver(Main::AUTOTEST, [](Main& main) { return std::make_unique<SelfPlay>(main); });

// The lobby screens of the tour, each captured under its own name.
constexpr const char* LOBBY_TOUR[] = {"home", "rooms", "quests", "rank", "more"};

}  // namespace

SelfPlay::SelfPlay(Main& main, ShotFolder shots)
    : _main(main), _shots(std::move(shots)), _options(read_self_play_options()) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  if (!_options.problem.empty()) print_problem(_options.problem);
  // Where they go depends on the install; say so (on standard error: the progress lines on
  // standard output stay exactly as they are).
  if (_shots.make()) std::fprintf(stderr, "screenshots: %s\n", _shots.path().c_str());
  store().data = Store::defaults();
  store().data["autotest"] = true;
  anim::spawn(life(), _run());
}

anim::Task<> SelfPlay::_run() {
  co_await anim::next_frame();  // Main has finished starting by then
  co_await _tour();
  if (!_options.join.empty()) {
    // As a player opening the link: through the FRIENDS tab, on to the table.
    _main.go_to("rooms", {{"tab", "friends"}, {"join", _options.join}});
    co_await _until_table();
  } else {
    boost::json::object args{{"room", _options.room}};
    if (_options.host) args["private"] = true;
    _main.go_to("table", std::move(args));
  }
  co_await _play();
  co_await _shots.take("end");
  network().leave_table();
  print_line("AUTOTEST_DONE rounds=" + std::to_string(_rounds_played));
  // Leaving the table, or fewer rounds than asked for, fails the run.
  const bool failed = _left_table || _rounds_played < _options.rounds;
  if (app::App* running = app::App::current()) running->quit(failed ? 1 : 0);
}

anim::Task<> SelfPlay::_tour() {
  _main.go_to("onboard");
  co_await anim::wait(0.6);
  co_await _shots.take("onboard");
  // The pre-filled random name and avatar; a failed request leaves the run on this screen.
  if (auto* onboard = dynamic_cast<OnboardScreen*>(_main.current())) {
    co_await run_bound(onboard->life(), onboard->start());
  }
  co_await anim::wait(2.0);
  co_await _shots.take("home_login");

  const ApiResult claim = co_await network().post("/api/login/claim");
  print_line("LOGIN " + integer_json_text(claim.data));
  co_await network().refresh();

  for (const char* name : LOBBY_TOUR) {
    _main.go_to(name);
    co_await anim::wait(1.5);
    co_await _shots.take(name);
  }
  _main.go_to("rules");
  co_await anim::wait(0.5);
  co_await _shots.take("rules");
  _main.go_to("rules", {{"cards", true}});
  co_await anim::wait(0.5);
  co_await _shots.take("cards");
}

anim::Task<> SelfPlay::_play() {
  _play_started = core::now_seconds();
  while (_rounds_played < _options.rounds &&
         core::now_seconds() - _play_started < PLAY_LIMIT_SECONDS) {
    co_await anim::wait(POLL_SECONDS);
    // Awaited into a name first: GCC 12 resumes a coroutine wrongly after a temporary task
    // awaited inside an if condition.
    const bool go_on = co_await _play_turn();
    if (!go_on) break;
  }
}

anim::Task<bool> SelfPlay::_play_turn() {
  TableScreen* table = _table();
  if (!table) {
    print_line("FAIL left the table");
    _left_table = true;
    co_return false;
  }
  if (!table->lost_link_notice().empty()) {
    // The server went away: the run ends on the message the player is shown.
    print_line("TABLE_LOST " + table->lost_link_notice());
    co_await _shots.take("table_lost");
    co_return false;
  }
  if (table->snapshot().empty() || table->busy()) co_return true;
  const std::string phase = table->snapshot().phase();
  if (phase == "waiting") {
    _host_friends(*table);
    co_await _first("table_waiting");
    co_return true;
  }
  if (phase == "result") {
    // A result still shown on a later turn of the loop is the same round: count it once.
    const std::int64_t round = json::get_int(table->snapshot().state(), "round");
    if (round != _result_round) {
      _result_round = round;
      co_await _round_result(json::get_object(table->snapshot().state(), "result"));
    }
    co_return true;
  }
  if (!table->my_turn() || table->move_pending()) co_return true;
  co_await _act(*table);
  co_return true;
}

anim::Task<> SelfPlay::_round_result(boost::json::object result) {
  co_await anim::wait(1.0);
  const std::string name = "result_" + std::to_string(_rounds_played);
  // The server may have dealt the next round meanwhile; such a picture shows no result, and a
  // watcher of the run must know.
  std::string phase = "no table";
  if (const TableScreen* table = _table()) phase = table->snapshot().phase();
  if (phase != "result") {
    print_problem(name + " is taken after the result was gone (" + phase + ")");
  }
  co_await _shots.take(name);
  ++_rounds_played;
  print_line("ROUND " + std::to_string(_rounds_played) + " " +
             integer_json_text(json::get_list(result, "coins")) + " " +
             json::get_text(result, "reason", "stop"));
  if (_rounds_played < _options.rounds) {
    network().send({{"t", "ready"}});
    co_await anim::wait(1.5);
  }
}

anim::Task<> SelfPlay::_act(TableScreen& table) {
  const boost::json::object view = table.snapshot().view();
  const boost::json::array legal = table.legal();
  const int seat = table.snapshot().me();
  const std::int64_t pile = json::get_int(view, "pile");
  const std::string phase = json::get_text(view, "phase");

  const char* situation = phase == "drovik" ? "drovik" : phase == "pick" ? "pick" : "my_turn";
  co_await _first(situation);
  const auto move = choose_move(view, legal, seat, [](int card) { return cards().month(card); });
  TableScreen* still = _table();  // the capture waited two frames
  if (!move || !still) co_return;
  still->send_move(*move);

  if (!_seen.count("table_mid") && pile < MID_PILE) {
    co_await anim::wait(1.5);
    co_await _first("table_mid");
  }
}

anim::Task<> SelfPlay::_first(std::string name) {
  if (!_seen.insert(name).second) co_return;
  co_await _shots.take(name);
}

anim::Task<> SelfPlay::_until_table() {
  constexpr double TABLE_WAIT_SECONDS = 15.0;
  const double since = core::now_seconds();
  while (!_table() && core::now_seconds() - since < TABLE_WAIT_SECONDS) {
    co_await anim::wait(POLL_SECONDS);
  }
}

void SelfPlay::_host_friends(const TableScreen& table) {
  if (!_options.host || _start_sent) return;
  const boost::json::object& state = table.snapshot().state();
  const boost::json::object& invite = json::get_object(state, "invite");
  const std::string code = json::get_text(invite, "code");
  if (code.empty() || json::get_flag(invite, "started")) return;
  if (!_invite_printed) {
    print_line("INVITE " + code);
    _invite_printed = true;
  }
  int friends_here = 0;
  for (const auto& entry : json::get_list(state, "seats")) {
    const boost::json::object& seat = json::to_object(entry);
    if (!seat.empty() && !json::get_flag(seat, "bot") && json::get_flag(seat, "online"))
      ++friends_here;
  }
  if (friends_here < 2) return;  // the host and one friend at least
  _start_sent = true;
  network().send({{"t", "start"}});
}

TableScreen* SelfPlay::_table() const {
  return dynamic_cast<TableScreen*>(_main.current());
}

}  // namespace drovik
