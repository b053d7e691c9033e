#pragma once
#include <boost/container/static_vector.hpp>
#include <boost/json.hpp>
#include <string>
#include <vector>

namespace drovik::rules {

enum class EventKind {
  Play,
  Flip,
  Capture,
  Steal,
  Bonus,
  Special,
  Bomb,
  Shake,
  Go,
  Stop,
  Nagari,
  Pass,
  Drovik,
  Result
};

// One table event of a move, kept as plain fields: a bot-only round never needs the JSON, and
// a table writes it once with `event_json`.
struct Event {
  EventKind kind = EventKind::Result;
  int seat = -1;             // play, capture, bonus, special, bomb, shake, go, stop
  int card = -1;             // play, flip, steal
  int from = -1, to = -1;    // steal
  int n = 0;                 // go: the seat's count of GOs
  const char* special = "";  // special: "ppeok", "jjok", "ttadak", ...
  std::string reason;        // stop
  // Capture, bomb and shake name cards of one month, so never more than four.
  boost::container::static_vector<int, 4> cards;
};
using Events = std::vector<Event>;

// The TableEvent object, keys in the order clients have always been sent.
boost::json::object event_json(const Event& e);
boost::json::array events_json(const Events& events);

}  // namespace drovik::rules

// Builders for the table events the engine emits, so every file writes the same shapes.
namespace drovik::rules::events {

// The deal's own events are written as JSON at once: one round has a handful.
boost::json::object deal(const boost::json::object& mission, int mult);
// The deal laid all four cards of `month` on the floor and is dealt again; a "deal" follows.
boost::json::object redeal(int month);

Event play(int seat, int card);
Event flip(int card);
Event capture(int seat, const std::vector<int>& cards);
Event steal(int card, int from, int to);
Event bonus(int seat);
Event special(int seat, const char* kind);
Event bomb(int seat, const std::vector<int>& cards);
Event shake(int seat, const std::vector<int>& cards);
Event go(int seat, int n);
Event stop(int seat, const std::string& reason);
Event simple(EventKind kind);  // Nagari, Pass, Drovik, Result

}  // namespace drovik::rules::events
