// A stored round shown again. Its updates come from the server as it would have sent them, every
// hand face up; they go through `deliver` like a live table's, so the screen draws and animates
// them exactly as it would have, and works out no move or score of its own. Nothing is sent: the
// screen is linked to no table.
//
// args: "replay" {"updates": [...]}, and after a step back "shown" (updates shown at once),
// "playing" and "speed".

#include <utility>

#include "client/game/control_row.hpp"
#include "client/game/replay_bar.hpp"
#include "client/game/table_screen.hpp"
#include "client/main.hpp"
#include "client/services/sfx.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

void TableScreen::_start_replay() {
  _replay_updates = json::get_list(json::get_object(args, "replay"), "updates");
  _replay = ReplayCursor(_replay_updates.size(), 0, json::get_flag(args, "playing"),
                         json::saturate<int>(json::get_int(args, "speed", 1)));
  _controls->hide();
  _replay_bar = add_child(std::make_unique<ReplayBar>(*this, _geometry));
  _replay_bar->back_pressed.connect(life(), [this] { _replay_back(); });
  _replay_bar->play_pressed.connect(life(), [this] { _replay_play(); });
  _replay_bar->step_pressed.connect(life(), [this] { _replay_step(); });
  _replay_bar->speed_pressed.connect(life(), [this] { _replay_speed(); });
  _replay_bar->leave_pressed.connect(life(), [this] { _replay_leave(); });

  // Back where a step back left it: the updates before it shown at once, without animations.
  const auto shown = static_cast<std::size_t>(
      json::get_int_in(args, "shown", 0, static_cast<std::int64_t>(_replay_updates.size()), 0));
  while (_replay.shown() < shown) {
    boost::json::object update = json::to_object(_replay_updates[_replay.advance()]);
    update["ev"] = boost::json::array();
    deliver(std::move(update));
  }
  if (_replay.shown() == 0) _replay_step();
  _replay_bar->show(_replay);
}

void TableScreen::_replay_step() {
  if (_replay.at_end()) return;
  deliver(json::to_object(_replay_updates[_replay.advance()]));
  _replay_wait = 0.0;
  _replay_bar->show(_replay);
}

void TableScreen::_replay_back() {
  if (_replay.shown() <= 1 || !main) return;
  boost::json::object again = args;
  again["shown"] = _replay.shown() - 1;
  again["playing"] = false;
  again["speed"] = _replay.speed();
  main->go_to("table", std::move(again));
}

void TableScreen::_replay_play() {
  _replay.set_playing(!_replay.playing());
  _replay_wait = 0.0;
  _replay_bar->show(_replay);
}

void TableScreen::_replay_speed() {
  _replay.next_speed();
  _replay_bar->show(_replay);
}

void TableScreen::_replay_leave() {
  sfx().play("back");
  boost::json::object back_to_list{{"rounds", true}};
  if (main) main->go_to("more", std::move(back_to_list));
}

void TableScreen::_step_replay(double dt) {
  if (!_replay.playing() || busy()) return;
  _replay_wait += dt;
  if (_replay_wait >= _replay.pause()) _replay_step();
}

}  // namespace drovik
