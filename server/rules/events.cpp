/*
 * Builds table events as plain `Event` values and turns them into JSON for the clients. The
 * `Event` builders go through `of`, which sets kind and seat, and then fill just the fields their
 * kind uses; the rest keep their defaults. `event_json` later switches on the kind and reads those
 * same fields, so a builder and its case must agree. `deal` and `redeal` bypass `Event` and return
 * JSON directly.
 */
#include "server/rules/events.hpp"

namespace drovik::rules {
namespace {

boost::json::array ints(const boost::container::static_vector<int, 4>& v) {
  boost::json::array a;
  a.reserve(v.size());
  for (int x : v) a.push_back(x);
  return a;
}

Event of(EventKind kind, int seat) {
  Event e;
  e.kind = kind;
  e.seat = seat;
  return e;
}

// Copies the ids into the event's fixed four-slot `cards`, so callers must pass at most four.
Event with_cards(EventKind kind, int seat, const std::vector<int>& cards) {
  Event e = of(kind, seat);
  e.cards.assign(cards.begin(), cards.end());
  return e;
}

}  // namespace

// Each kind writes just the fields it uses: a steal sends `from` and `to` in place of a seat.
boost::json::object event_json(const Event& e) {
  switch (e.kind) {
    case EventKind::Play:
      return {{"e", "play"}, {"seat", e.seat}, {"card", e.card}};
    case EventKind::Flip:
      return {{"e", "flip"}, {"card", e.card}};
    case EventKind::Capture:
      return {{"e", "capture"}, {"seat", e.seat}, {"cards", ints(e.cards)}};
    case EventKind::Steal:
      return {{"e", "steal"}, {"card", e.card}, {"from", e.from}, {"to", e.to}};
    case EventKind::Bonus:
      return {{"e", "bonus"}, {"seat", e.seat}};
    case EventKind::Special:
      return {{"e", "special"}, {"seat", e.seat}, {"kind", e.special}};
    case EventKind::Bomb:
      return {{"e", "bomb"}, {"seat", e.seat}, {"cards", ints(e.cards)}};
    case EventKind::Shake:
      return {{"e", "shake"}, {"seat", e.seat}, {"cards", ints(e.cards)}};
    case EventKind::Go:
      return {{"e", "go"}, {"seat", e.seat}, {"n", e.n}};
    case EventKind::Stop:
      return {{"e", "stop"}, {"seat", e.seat}, {"reason", e.reason}};
    case EventKind::Nagari:
      return {{"e", "nagari"}};
    case EventKind::Pass:
      return {{"e", "pass"}};
    case EventKind::Drovik:
      return {{"e", "drovik"}};
    case EventKind::Result:
      return {{"e", "result"}};
  }
  // Every enumerator returns inside the switch, so only a value without a case gets here; a new
  // kind needs its own case or it would go out as a result.
  return {{"e", "result"}};
}

boost::json::array events_json(const Events& events) {
  boost::json::array a;
  a.reserve(events.size());
  for (const Event& e : events) a.push_back(event_json(e));
  return a;
}

}  // namespace drovik::rules

namespace drovik::rules::events {

boost::json::object deal(const boost::json::object& mission, int mult) {
  return {{"e", "deal"}, {"mission", mission}, {"mult", mult}};
}
boost::json::object redeal(int month) {
  return {{"e", "redeal"}, {"month", month}};
}
Event play(int seat, int card) {
  Event e = of(EventKind::Play, seat);
  e.card = card;
  return e;
}
Event flip(int card) {
  // `event_json` writes no seat for a flip, so this -1 does not show in the JSON.
  Event e = of(EventKind::Flip, -1);
  e.card = card;
  return e;
}
Event capture(int seat, const std::vector<int>& cards) {
  return with_cards(EventKind::Capture, seat, cards);
}
Event steal(int card, int from, int to) {
  Event e = of(EventKind::Steal, -1);
  e.card = card;
  e.from = from;
  e.to = to;
  return e;
}
Event bonus(int seat) {
  return of(EventKind::Bonus, seat);
}
Event special(int seat, const char* kind) {
  Event e = of(EventKind::Special, seat);
  // Only the pointer is kept, so the text must outlive the event; a string literal does.
  e.special = kind;
  return e;
}
Event bomb(int seat, const std::vector<int>& cards) {
  return with_cards(EventKind::Bomb, seat, cards);
}
Event shake(int seat, const std::vector<int>& cards) {
  return with_cards(EventKind::Shake, seat, cards);
}
Event go(int seat, int n) {
  Event e = of(EventKind::Go, seat);
  e.n = n;
  return e;
}
Event stop(int seat, const std::string& reason) {
  Event e = of(EventKind::Stop, seat);
  e.reason = reason;
  return e;
}
Event simple(EventKind kind) {
  return of(kind, -1);
}

}  // namespace drovik::rules::events
