/*
 * Shows a round from one seat's side, as a SeatView struct or as a JSON object. Both give card ids
 * for the asked seat's hand alone; the other hands and the pile appear as counts, while floor and
 * captures are shown in full. A seat number outside the round is accepted and gets an empty hand.
 * The struct also carries the deck, the tallies and the seat's legal moves, which the JSON leaves
 * out.
 */
#include "server/rules/round.hpp"

namespace drovik::rules {
namespace {

boost::json::array ints(const std::vector<int>& v, const boost::json::storage_ptr& sp = {}) {
  boost::json::array a(sp);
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
  // Reached by a value that none of the cases names.
  return "play";
}

// The view may still hold an earlier round, so lists built by appending are cleared first and the
// rest are overwritten.
void fill_seat_view(const Round& r, int seat, SeatView& v) {
  v.deck = r.deck;
  // Any seat outside the round becomes -1, which the tests on v.seat below rely on before indexing
  // the hands.
  v.seat = seat >= 0 && seat < r.seats ? seat : -1;
  v.seats = r.seats;
  v.turn = r.turn;
  v.dealer = r.config.dealer;
  v.phase = r.phase;
  v.threshold = r.threshold;
  v.mult = r.config.mult;
  v.over = r.over;
  // Assigning element by element keeps the buffers an earlier view left.
  if (v.seat >= 0)
    v.hand = r.hands[static_cast<std::size_t>(v.seat)];
  else
    v.hand.clear();
  v.floor = r.floor;
  v.hand_counts.clear();
  for (const auto& h : r.hands) v.hand_counts.push_back(static_cast<int>(h.size()));
  v.pile = static_cast<int>(r.pile.size());
  // Drops surplus seats when the earlier view had more of them.
  v.captured.resize(r.captured.size());
  for (std::size_t s = 0; s < r.captured.size(); ++s) v.captured[s] = r.captured[s];
  v.go = r.go;
  v.shakes = r.shakes;
  v.bombs = r.bombs;
  v.passes = r.passes;
  v.passed_months = r.passed_months;
  v.scores.clear();
  v.tallies.clear();
  for (const auto& c : r.captured) {
    // The tally is pushed first because the score is taken from back(); index s then means the
    // same seat in both lists.
    v.tallies.push_back(tally_captures(*r.deck, c));
    v.scores.push_back(score_captures(v.tallies.back()));
  }
  // Outside a pick the list is emptied, so choices from an earlier view don't linger.
  if (r.phase == Phase::Pick)
    v.pick = r.pick;
  else
    v.pick.clear();
  v.mission = r.mission;
  if (v.seat >= 0)
    v.legal = legal(r, v.seat);
  else
    v.legal.clear();
}

SeatView seat_view(const Round& r, int seat) {
  SeatView v;
  fill_seat_view(r, seat, v);
  return v;
}

boost::json::array view_hand(const Round& r, int seat) {
  const bool seated = seat >= 0 && seat < r.seats;
  return seated ? ints(r.hands[static_cast<std::size_t>(seat)]) : boost::json::array();
}

boost::json::object view(const Round& r, int seat, boost::json::storage_ptr sp) {
  // The capacity covers each key set below, "pick" included, so the object need not grow while it
  // is filled.
  boost::json::object o(18, sp);
  o["turn"] = r.turn;
  o["dealer"] = r.config.dealer;
  o["phase"] = phase_name(r.phase);
  o["floor"] = ints(r.floor, sp);
  if (seat >= 0 && seat < r.seats)
    o["hand"] = ints(r.hands[static_cast<std::size_t>(seat)], sp);
  else
    o["hand"] = boost::json::array(sp);
  // Built on `sp` like the object itself: Boost.JSON moves a value without copying its elements
  // only when both sides use the same storage.
  boost::json::array hand_counts(sp);
  hand_counts.reserve(r.hands.size());
  for (const auto& h : r.hands) hand_counts.push_back(static_cast<int>(h.size()));
  // Sizes, one per seat, such as [7, 6, 7]; "hand" above holds card ids.
  o["hands"] = std::move(hand_counts);
  o["pile"] = static_cast<int>(r.pile.size());
  o["go"] = ints(r.go, sp);
  o["shakes"] = ints(r.shakes, sp);
  o["bombs"] = ints(r.bombs, sp);
  o["passes"] = ints(r.passes, sp);
  boost::json::array scores(sp);
  scores.reserve(r.captured.size());
  for (const auto& c : r.captured) scores.push_back(score_json(score_captures(*r.deck, c), sp));
  o["scores"] = std::move(scores);
  boost::json::array captured(sp);
  captured.reserve(r.captured.size());
  for (const auto& c : r.captured) captured.push_back(ints(c, sp));
  o["captured"] = std::move(captured);
  o["threshold"] = r.threshold;
  o["mission"] = mission_json(r.mission, false, false, sp);
  o["mult"] = r.config.mult;
  // The key is absent when there is nothing to pick, so a reader must test for it. It does not
  // depend on `seat`.
  if (r.phase == Phase::Pick && r.pick.size() == 2) o["pick"] = ints(r.pick, sp);
  return o;
}

}  // namespace drovik::rules
