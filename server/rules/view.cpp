#include "server/rules/round.hpp"

namespace drovik::rules {
namespace {

boost::json::array ints(const std::vector<int>& v) {
  boost::json::array a;
  a.reserve(v.size());
  for (int x : v) a.push_back(x);
  return a;
}

}  // namespace

const char* phase_name(Phase p) {
  switch (p) {
    case Phase::Play:
      return "play";
    case Phase::Pick:
      return "pick";
    case Phase::Drovik:
      return "drovik";
  }
  return "play";
}

SeatView seat_view(const Round& r, int seat) {
  SeatView v;
  v.deck = r.deck;
  v.seat = seat >= 0 && seat < r.seats ? seat : -1;
  v.seats = r.seats;
  v.turn = r.turn;
  v.dealer = r.config.dealer;
  v.phase = r.phase;
  v.threshold = r.threshold;
  v.mult = r.config.mult;
  v.over = r.over;
  if (v.seat >= 0) v.hand = r.hands[static_cast<std::size_t>(v.seat)];
  v.floor = r.floor;
  for (const auto& h : r.hands) v.hand_counts.push_back(static_cast<int>(h.size()));
  v.pile = static_cast<int>(r.pile.size());
  v.captured = r.captured;
  v.go = r.go;
  v.shakes = r.shakes;
  v.bombs = r.bombs;
  v.passes = r.passes;
  v.passed_months = r.passed_months;
  for (const auto& c : r.captured) v.scores.push_back(score_captures(*r.deck, c));
  if (r.phase == Phase::Pick) v.pick = r.pick;
  v.mission = r.mission;
  if (v.seat >= 0) v.legal = legal(r, v.seat);
  return v;
}

boost::json::object view_json(const SeatView& v) {
  boost::json::object o;
  o["turn"] = v.turn;
  o["dealer"] = v.dealer;
  o["phase"] = phase_name(v.phase);
  o["floor"] = ints(v.floor);
  o["hand"] = ints(v.hand);
  o["hands"] = ints(v.hand_counts);
  o["pile"] = v.pile;
  o["go"] = ints(v.go);
  o["shakes"] = ints(v.shakes);
  o["bombs"] = ints(v.bombs);
  o["passes"] = ints(v.passes);
  boost::json::array scores;
  for (const auto& s : v.scores) scores.push_back(score_json(s));
  o["scores"] = std::move(scores);
  boost::json::array captured;
  for (const auto& c : v.captured) captured.push_back(ints(c));
  o["captured"] = std::move(captured);
  o["threshold"] = v.threshold;
  o["mission"] = mission_json(v.mission);
  o["mult"] = v.mult;
  if (v.phase == Phase::Pick && v.pick.size() == 2) o["pick"] = ints(v.pick);
  return o;
}

boost::json::object view(const Round& r, int seat) {
  return view_json(seat_view(r, seat));
}

}  // namespace drovik::rules
