// The redraw: every widget shows the snapshot applied last, then the prompts that are due.

#include <cstdint>

#include "client/game/capture_strips.hpp"
#include "client/game/control_row.hpp"
#include "client/game/flight_layer.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/invite_board.hpp"
#include "client/game/open_hands.hpp"
#include "client/game/opponent_panels.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/status_line.hpp"
#include "client/game/table_screen.hpp"
#include "client/game/top_band.hpp"
#include "client/services/store.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

void TableScreen::_render() {
  if (!shown()) return;
  _flights->clear();
  _top_band->show(_snapshot, store().coins());
  _status->show(_snapshot, _room == PRACTICE_ROOM);
  _invite->show(_snapshot);
  _opponents->show(_snapshot);
  _open_hands->show(_snapshot);
  _floor->show(_snapshot);
  _captures->show(_snapshot);
  _controls->show_info(_snapshot.info_text(json::get_text(store().data, "name")));
  // Every update taken from the queue since the action went out answers it: the hand follows
  // the server again (a bonus card or a second play keeps the turn, and must be tappable).
  const std::uint64_t taken = _received - _queue.size();
  if (_sent && taken > _sent_after) _sent = false;
  _hand_held = _sent;
  _hand->show(_snapshot, _hand_held);
  // Between rounds the turn's deadline and the AUTO button keep what the last round set.
  if (_snapshot.has_view()) {
    _deadline_at =
        _received_at + static_cast<double>(json::get_int(_snapshot.state(), "deadline")) / 1000.0;
    _controls->show_auto(json::get_flag(_snapshot.my_seat(), "auto"));
  }
  _render_prompts();
}

void TableScreen::_render_prompts() {
  // The result panel stays up while the result is shown; the next round takes it down.
  _prompts->clear(_snapshot.phase() == "result");
  if (!_snapshot.my_turn()) return;
  const boost::json::object& view = _snapshot.view();
  const std::string phase = json::get_text(view, "phase");
  if (phase == "drovik") {
    _prompts->ask_go_or_stop(view, _snapshot.me());
  } else if (phase == "pick") {
    const auto* pick = view.if_contains("pick");
    if (pick && pick->is_array()) _prompts->ask_pick(pick->get_array());
  }
}

}  // namespace drovik
