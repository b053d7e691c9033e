#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "client/services/ui_theme.hpp"
#include "platform/anim/task.hpp"
#include "platform/anim/tween.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

namespace gui {
class Control;
}

class CardView;
class FlightLayer;
class FloorView;
class HandRow;
class StatusLine;
class TableSnapshot;
struct TableGeometry;

// Plays the events of an update over the cards of the previous redraw, before the table is
// redrawn from the new snapshot: each kind of event has its own animation, found by the event's
// "e" in one table; unknown kinds play nothing.
class TableEvents {
 public:
  // What the animations move and read; every part outlives this.
  struct Parts {
    gui::Control& screen;  // the coordinates of anchors and slots
    const TableGeometry& geometry;
    const TableSnapshot& snapshot;
    FloorView& floor;
    HandRow& hand;
    FlightLayer& flights;
    gui::Control& effects;  // banners, floating texts and shown cards
    const StatusLine& status;
    std::function<void()> redraw;  // the deal redraws before the cards fly in
  };

  explicit TableEvents(Parts parts);

  // Plays one event to its end.
  anim::Task<> play(const boost::json::object& event);

 private:
  using Animation = anim::Task<> (TableEvents::*)(const boost::json::object& event);
  static const Animation* animation_for(std::string_view kind);

  anim::Task<> _deal(const boost::json::object& event);
  anim::Task<> _play(const boost::json::object& event);
  anim::Task<> _flip(const boost::json::object& event);
  anim::Task<> _capture(const boost::json::object& event);
  anim::Task<> _steal(const boost::json::object& event);
  anim::Task<> _bonus(const boost::json::object& event);
  anim::Task<> _special(const boost::json::object& event);
  anim::Task<> _bomb(const boost::json::object& event);
  anim::Task<> _shake(const boost::json::object& event);
  anim::Task<> _go(const boost::json::object& event);
  anim::Task<> _stop(const boost::json::object& event);
  anim::Task<> _nagari(const boost::json::object& event);
  anim::Task<> _pass(const boost::json::object& event);

  // Sends a copy of the card from `from` onto its month's stack; the tween ends when it landed
  // (and, face down, turned over).
  std::shared_ptr<anim::Tween> _fly_to_floor(int card, gui::Vec2 from, bool face_up);
  // Where the hand card flies from: its place in the hand (which it leaves), else the seat.
  gui::Vec2 _leave_hand(int card, int seat);
  // A band across the felt's middle; ends when it is gone (0.33 s plus the hold).
  anim::Task<> _banner(std::string text, std::string subtitle, gui::Color color, double hold);
  // The flying copy of a card, else its floor card of the last redraw, else nothing.
  CardView* _node_for(int card) const;
  gui::Vec2 _seat_anchor(int seat) const;
  gui::Vec2 _capture_anchor(int seat, int card) const;
  // A point in the screen's coordinates, in those of `holder`.
  gui::Vec2 _in(const gui::Control& holder, gui::Vec2 screen_point) const;

  Parts _parts;
};

}  // namespace drovik
