#pragma once
// The game table: one screen split by concern into several source files.
//
//   table_screen.cpp     the frame, the join, the server's messages, leaving, the update pipeline
//   table_geometry.cpp   the screen's seat geometry over TableGeometry (table_geometry.hpp)
//   table_render.cpp     the redraw from the snapshot, the turn timer and the waiting countdown
//   table_actions.cpp    actions and prompts
//   table_animations.cpp event animations
//   result_panel.cpp     the round result panel

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/game/table_geometry.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/task.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

namespace gui {
class Button;
class ColorRect;
class Label;
class Panel;
}  // namespace gui

class CardView;
class Felt;

class TableScreen : public Screen {
 public:
  static constexpr const char* DEFAULT_ROOM = "dv-rookie";
  static constexpr const char* PRACTICE_ROOM = "practice";
  static constexpr double HAND_SCALE = 1.5;
  // How long a failure message stays before the screen moves on.
  static constexpr double LEAVE_DELAY = 1.6;
  // The turn timer's full bar, and where it turns red.
  static constexpr double TIMER_FULL = 15.0;
  static constexpr double TIMER_LOW = 5.0;
  // The emote texts by their wire index.
  static constexpr std::array<const char*, 6> EMOTES{"Hello!",  "Nice one!", "Hurry up!",
                                                     "Thanks!", "Oops!",     "Good game"};
  // The short label and colour of each capture kind, in the order of TableGeometry::KINDS.
  static constexpr std::array<const char*, 4> KIND_LABEL{"BRT", "ANI", "RIB", "JNK"};
  static const std::array<gui::Color, 4> KIND_COLOR;

  TableScreen();
  ~TableScreen() override;
  const char* kind() const override { return "TableScreen"; }

  bool wants_backdrop() const override { return false; }
  void build() override;
  // The coins box is written by the redraw only, never by the store's changes.
  void refresh_top() override {}
  void process(double dt) override;

  // ---- shared state (read by every concern, and by the self-play mode)
  std::string room_id;
  int n = 3;               // players at the table
  boost::json::object st;  // the snapshot applied last; empty before the first update
  int me = -1;             // own seat; -1 while watching
  TableGeometry geo;       // bands, slots, strips and panels for this height and table size

  // ---- the pipeline (table_screen.cpp)
  std::deque<boost::json::object> _queue;  // "update" messages not yet applied, oldest first
  bool _busy = false;                      // a pipeline runs (perhaps suspended in an animation)
  bool _applied = false;                   // a snapshot has been applied
  bool _sent = false;                      // an action is in flight (table_actions.cpp)
  double _deadline_at = 0.0;               // monotonic seconds when the current turn ends
  double _state_time = 0.0;                // monotonic seconds of the last redraw
  int _last_tick = -1;                     // the last second for which a tick sounded

  void _on_message(const boost::json::object& m);
  void _on_closed(const std::string& reason);
  void _leave();
  anim::Task<> _drain();

  // ---- snapshot readers (table_render.cpp)
  const boost::json::object& _view() const;
  // The snapshot holds a round (its "view" is a record, even an empty one).
  bool _has_view() const;
  const boost::json::object& _my_seat() const;
  const boost::json::array& _legal() const;
  bool _my_turn() const;
  // "You" for the own seat, the seat's name for another seated seat, "" otherwise.
  std::string _seat_name(int seat) const;
  // Seconds left of the current turn; negative once it is over.
  double time_left() const;
  // Each kind's cards among `ids`: the sake card with the junk when asked, the junk sorted by
  // value then id, the other kinds in the order given.
  static std::map<std::string, std::vector<int>> _groups(const boost::json::array& ids,
                                                         bool sake_as_pi);
  // The capture kind under which a scoring part counts.
  static std::string _part_kind(const std::string& part);
  // The info panel's two lines for the bottom seat.
  std::string _info_text(const boost::json::object& view) const;

  // ---- the redraw (table_render.cpp)
  void _render();
  void _render_top();
  void _render_opponents();
  void _render_floor();
  void _render_captured();
  void _render_hand();

  // ---- seat geometry (table_geometry.cpp)
  gui::Vec2 _slot_pos(int slot) const { return geo.slot_pos(slot); }
  // Claims (or finds) the slot of a month; slot 0 without recording when all are held.
  int _slot_for_month(int month) { return _slot_of_month.slot_for(month); }
  void _release_slots() { _slot_of_month.clear(); }
  int _bottom_seat() const;
  std::vector<int> _opp_seats() const;
  gui::Rect2 _opp_rect(int index) const { return geo.opp_rect(index); }
  gui::Vec2 _seat_anchor(int seat) const;
  gui::Vec2 _capture_anchor(int seat, int card) const;

  // ---- actions and prompts: table_actions.cpp
  void _on_hand_tap(CardView& card);
  void _try_flip();
  // Wraps the action into "act" and sends it while it is the player's turn; sets `_sent`.
  void _send(boost::json::object action);
  // The last step of every redraw: removes the prompts, clears `_sent`, sets `_state_time`, and
  // shows the GO or STOP or the pick prompt when due. Also the place where the result panel is
  // taken down once the snapshot has left the result phase.
  void _render_prompts(const boost::json::object& view);
  gui::Panel* _prompt_box(gui::Rect2 rect, gui::Color edge = UiTheme::GOLD);
  void _drovik_prompt(const boost::json::object& view);
  void _pick_prompt(const boost::json::array& choices);
  void _toggle_auto();  // the "AUTO" button
  void _emote_menu();   // the "CHAT" button
  void _bubble(int seat, const std::string& text);
  void _captured_popup(int seat);

  // ---- animations: table_animations.cpp
  // Plays one event to its end. Virtual so tests can watch the pipeline without real animations.
  virtual anim::Task<> _animate(const boost::json::object& event);
  // The deal: a redraw, then every new floor and hand card flying in from the pile, then the
  // mission and multiplier banners.
  anim::Task<> _anim_deal(boost::json::object event);
  // Sends a copy of the card from `from` onto its month's stack; the tween ends when it landed
  // (and, face down, turned over).
  std::shared_ptr<anim::Tween> _fly_to_floor(int card, gui::Vec2 from, bool face_up);
  anim::Task<> _shake_show(boost::json::object event);
  // A band across the felt's middle; ends when it is gone (0.33 s plus the hold).
  anim::Task<> _banner(std::string text, std::string subtitle = "",
                       gui::Color color = UiTheme::ACCENT, double hold = 0.6);
  void _float_text(gui::Vec2 position, const std::string& text, gui::Color color);
  // The flying copy of a card, else its floor card of the last redraw, else nothing.
  CardView* _node_for(int card) const;
  // Moves a card onto the flying layer (keeping its place on screen) unless it is there.
  void _reparent_fly(CardView& card);

  // ---- result panel: result_panel.cpp
  // Builds the panel on the overlay layer and returns at once. Virtual for the same reason.
  virtual void _show_result(const boost::json::object& result);

  // ---- what the redraw placed (read by the animations)
  MonthSlots _slot_of_month;                 // month -> floor slot, kept across redraws
  std::map<int, CardView*> _floor_nodes;     // card id -> floor card of the last redraw
  std::map<int, CardView*> _hand_nodes;      // card id -> hand card of the last redraw
  std::vector<CardView*> _floor_laid;        // the same floor cards in the order they were laid
  std::vector<CardView*> _hand_laid;         // the same hand cards in the order they were laid
  std::map<int, CardView*> _ghosts;          // flying copies, discarded by the next redraw
  std::map<int, gui::Control*> _opp_panels;  // seat -> opponent panel of the last redraw

  // ---- the static frame (table_screen.cpp), in drawing order
  gui::Label* _status = nullptr;
  gui::Label* _mult_label = nullptr;
  gui::Label* _coins_label = nullptr;
  gui::Control* _opp_layer = nullptr;
  Felt* _felt = nullptr;
  gui::Control* _floor_layer = nullptr;
  CardView* _pile = nullptr;
  gui::Label* _pile_count = nullptr;
  gui::Panel* _wait_box = nullptr;
  gui::Label* _wait_label = nullptr;
  gui::Control* _cap_layer = nullptr;
  std::map<std::string, gui::Label*> _strip_labels;  // kind -> strip label
  gui::Control* _hand_layer = nullptr;
  gui::ColorRect* _my_timer = nullptr;
  gui::Control* _my_avatar = nullptr;
  gui::Label* _my_info = nullptr;
  gui::Button* _auto_btn = nullptr;
  gui::Button* _chat_btn = nullptr;
  gui::Control* _fly_layer = nullptr;  // depth 20
  gui::Control* _ui_layer = nullptr;   // depth 25
  gui::Control* _overlay = nullptr;    // depth 30

 private:
  void _build_static();
  void _build_top_band();
  void _build_table_area();
  void _build_control_row();
  anim::Task<> _join();
  anim::Task<> _leave_after(std::string message, std::string target);
  anim::Task<> _dialog_then(std::string message, std::string target);
  anim::Task<> _confirm_leave();
  void _close_and_go(const std::string& target);
  void _step_turn_timer();
  void _step_waiting_line();

  core::Connection _message_link;
  core::Connection _closed_link;
};

}  // namespace drovik
