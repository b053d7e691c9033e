#pragma once
// The game table. The screen keeps the flow: the join and the link to the table, the queue of
// the server's updates and the pipeline that drains it (events played, then a redraw), the
// player's actions and the prompts. What it shows is drawn by its widgets:
//
//   TopBand          the "<", the room, the round and the coins at the top
//   OpponentPanels   one panel per other seat
//   FloorView        the floor's month stacks and the pile
//   StatusLine       the waiting countdown, the watcher's note or the mission
//   CaptureStrips    the bottom seat's captured cards by kind
//   HandRow          the bottom seat's hand
//   ControlRow       the turn timer, the info panel, AUTO and CHAT
//   FlightLayer      cards in flight during the event animations (TableEvents)
//   PromptLayer      GO or STOP, the pick, and the ResultPanel
//   OpenHands        in a replay, every other seat's hand face up
//   ReplayBar        in a replay, its controls in place of the ControlRow
//
// Opened with a stored round's updates (args "replay": {"updates": [...]}, see table_replay.cpp)
// the screen shows that round again through the same pipeline, linked to no table.
//
// Every received message is bounded first (TableBounds); the queue and what fast-forwarding
// passed over are an UpdateBacklog.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "client/game/replay_cursor.hpp"
#include "client/game/table_geometry.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/update_backlog.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/task.hpp"
#include "platform/core/signal.hpp"

namespace drovik {

class CaptureStrips;
class DealCheck;
class CardView;
class ControlRow;
class FlightLayer;
class FloorView;
class HandRow;
class InviteBoard;
class OpenHands;
class OpponentPanels;
class PromptLayer;
class ReplayBar;
class StatusLine;
class TableEvents;
class TopBand;

class TableScreen : public Screen {
 public:
  static constexpr const char* DEFAULT_ROOM = "dv-rookie";
  static constexpr const char* PRACTICE_ROOM = "practice";
  // How long a failure message stays before the screen moves on.
  static constexpr double LEAVE_DELAY = 1.6;
  // Longest that one update's events are animated for; the events after it are only applied,
  // so the player's turn is never held for long.
  static constexpr double ANIMATION_BUDGET = 3.0;
  // And at most this many of its events are played: events that take no time finish inside the
  // pipeline's own call, so an endless list of them would nest without end.
  static constexpr int MAX_EVENTS_PLAYED = 64;
  // Updates that take no time are drawn as they come, up to this many in one frame; past it the
  // pipeline waits for the next frame, and the updates queued behind are fast-forwarded.
  static constexpr int MAX_DRAWS_PER_FRAME = 4;
  // The emote texts by their wire index.
  static constexpr std::array<const char*, 6> EMOTES{"Hello!",  "Nice one!", "Hurry up!",
                                                     "Thanks!", "Oops!",     "Good game"};

  TableScreen();
  ~TableScreen() override;
  const char* kind() const override { return "TableScreen"; }

  bool wants_backdrop() const override { return false; }
  void build() override;
  // The coins box is written by the redraw only, never by the store's changes.
  void refresh_top() override {}
  void process(double dt) override;

  // ---- what self-play, tests and benchmarks use
  // Handles a message from the table as if it had come over the link.
  void deliver(boost::json::object message);
  const std::string& room() const { return _room; }
  // Players at the table: 2 in a Matgo room, 3 otherwise.
  int players() const { return _players; }
  const TableGeometry& geometry() const { return _geometry; }
  // The snapshot applied last; empty before the first update.
  const TableSnapshot& snapshot() const { return _snapshot; }
  bool my_turn() const { return _snapshot.my_turn(); }
  const boost::json::array& legal() const { return _snapshot.legal(); }
  // Sends the action (wrapped into "act") while it is the player's turn, and holds the hand
  // until an update that arrived after it is drawn, the server refuses it, or a few seconds
  // pass. Updates that were already queued are drawn with the hand held.
  void send_move(boost::json::object action);
  // An action went out and its answer has not come.
  bool move_pending() const { return _sent; }
  // Updates are being played or wait to be.
  bool busy() const { return _busy || !_queue.empty(); }
  const PromptLayer& prompts() const { return *_prompts; }
  // A stored round shown again: where it stands, and its controls (none for a live table).
  bool replaying() const { return _replay_bar != nullptr; }
  const ReplayCursor& replay_cursor() const { return _replay; }
  ReplayBar* replay_bar() const { return _replay_bar; }
  const OpenHands& open_hands() const { return *_open_hands; }
  // The message the screen shows once reconnecting to the table gave up; empty until then.
  const std::string& lost_link_notice() const { return _lost_link_notice; }

 protected:
  // Plays one event to its end. Virtual so tests can watch the pipeline without animations.
  virtual anim::Task<> play_event(const boost::json::object& event);
  // Opens the result panel and returns at once. Virtual for the same reason.
  virtual void open_result(const boost::json::object& result);

 private:
  // ---- the frame and the flow (table_screen.cpp)
  void _build_widgets();
  anim::Task<> _join();
  anim::Task<> _leave_after(std::string message, std::string target);
  anim::Task<> _dialog_then(std::string message, std::string target);
  anim::Task<> _confirm_leave();
  void _leave();
  void _close_and_go(const std::string& target);
  // COPY LINK at a friends' table.
  void _copy_invite();
  void _on_closed(const std::string& reason);
  anim::Task<> _drain();
  // Applies a snapshot, with the moment its update arrived.
  void _apply(UpdateBacklog::State state);
  // Draws what the fast-forwarded updates left behind (see update_backlog.hpp).
  void _draw_passed(UpdateBacklog::Passed passed);
  // Seconds left of the current turn; negative once it is over.
  double _time_left() const;
  void _step_turn_timer();
  void _step_waiting_line();

  // ---- a stored round shown again (table_replay.cpp)
  void _start_replay();
  void _replay_step();
  // Opens the replay again, shown up to the step before this one.
  void _replay_back();
  void _replay_play();
  void _replay_speed();
  void _replay_leave();
  // Every frame: the next step once the last one's animations are over and the pause has passed.
  void _step_replay(double dt);

  // ---- the redraw and the prompts (table_redraw.cpp)
  void _render();
  // The last step of every redraw: removes the prompts and shows the GO or STOP or the pick
  // prompt when due. Also the place where the result panel is taken down once the snapshot has
  // left the result phase.
  void _render_prompts();

  // ---- actions (table_actions.cpp)
  void _on_hand_tap(CardView& card);
  // 1-9 tap the n-th playable hand card; G and S answer GO or STOP.
  void key_command(const gui::KeyEvent& event) override;
  void _try_flip();
  // Ends the hold of the action in flight, and lays the hand out again if it was held (at once,
  // unless the pipeline runs, whose redraw comes anyway).
  void _release_hand();
  void _toggle_auto();  // the "AUTO" button
  void _emote_menu();   // the "CHAT" button
  void _bubble(int seat, const std::string& text);
  void _captured_popup(int seat);

  std::string _room;
  std::string _invite_code;     // joining a friends' table by this code
  bool _opens_private = false;  // opening a friends' table in the room
  int _players = 3;
  TableGeometry _geometry;  // bands, slots, strips and panels for this height and table size
  TableSnapshot _snapshot;

  UpdateBacklog _queue;     // "update" messages not yet applied, oldest first
  bool _busy = false;       // a pipeline runs (perhaps suspended in an animation)
  bool _applied = false;    // a snapshot has been applied
  bool _sent = false;       // an action is in flight
  bool _hand_held = false;  // the hand was laid out locked for the action in flight
  // Updates received, and how many had been when the action went out: a redraw of any later
  // one shows the server's answer, so it ends the hold.
  std::uint64_t _received = 0;
  std::uint64_t _sent_after = 0;
  unsigned _send_serial = 0;  // tells each send's timer whether a newer send replaced it
  double _deadline_at = 0.0;  // monotonic seconds when the current turn ends
  // Monotonic seconds when the applied update arrived: its durations count from then, not from
  // when the animations queued before it let it be applied.
  double _received_at = 0.0;
  // Goes up with every snapshot in which it is not the player's turn, drawn or passed over: a
  // question asked on one turn of the player's knows when that turn has passed.
  unsigned _turn_serial = 0;
  int _last_tick = -1;            // the last second for which a tick sounded
  std::uint64_t _draw_frame = 0;  // the frame `_draws_in_frame` counts for
  int _draws_in_frame = 0;

  // The widgets, in drawing order; the screen's children own them.
  TopBand* _top_band = nullptr;
  OpponentPanels* _opponents = nullptr;
  FloorView* _floor = nullptr;
  StatusLine* _status = nullptr;
  CaptureStrips* _captures = nullptr;
  HandRow* _hand = nullptr;
  ControlRow* _controls = nullptr;
  FlightLayer* _flights = nullptr;
  gui::Control* _effects = nullptr;  // banners, bubbles, floating texts
  InviteBoard* _invite = nullptr;
  PromptLayer* _prompts = nullptr;
  OpenHands* _open_hands = nullptr;
  ReplayBar* _replay_bar = nullptr;
  std::unique_ptr<TableEvents> _events;
  std::unique_ptr<DealCheck> _deal_check;  // reads every update as it arrives

  boost::json::array _replay_updates;
  ReplayCursor _replay;
  double _replay_wait = 0.0;  // seconds since the last step's animations ended

  core::Connection _message_link;
  core::Connection _closed_link;
  std::string _lost_link_notice;
};

}  // namespace drovik
