#include <algorithm>

#include "server/rules/events.hpp"
#include "server/rules/steps.hpp"

namespace drovik::rules {
namespace {

using Ev = Events;

std::vector<int> of_month(const Round& r, const std::vector<int>& ids, int month, int except = -1) {
  std::vector<int> out;
  for (int id : ids)
    if (id != except && r.deck->month(id) == month) out.push_back(id);
  return out;
}

void erase_id(std::vector<int>& v, int id) {
  auto it = std::find(v.begin(), v.end(), id);
  if (it != v.end()) v.erase(it);
}

// Moves cards from the floor into the seat's captures.
void take(Round& r, int seat, const std::vector<int>& cards, Ev& ev) {
  auto& mine = r.captured[static_cast<std::size_t>(seat)];
  for (int id : cards) {
    erase_id(r.floor, id);
    mine.push_back(id);
  }
  r.pending.captured_this_turn += static_cast<int>(cards.size());
  ev.push_back(events::capture(seat, cards));
}

// The opponent's cheapest junk card, -1 when it holds none.
int junk_to_steal(const Round& r, int from) {
  int best = -1;
  for (int id : r.captured[static_cast<std::size_t>(from)]) {
    const Card& c = r.deck->card(id);
    if (c.kind != Kind::Pi) continue;
    if (best < 0 || c.pi < r.deck->card(best).pi) best = id;
  }
  return best;
}

void steal_from_each(Round& r, int seat, int times, Ev& ev) {
  for (int k = 0; k < times; ++k) {
    for (int o = 0; o < r.seats; ++o) {
      if (o == seat) continue;
      const int id = junk_to_steal(r, o);
      if (id < 0) continue;
      erase_id(r.captured[static_cast<std::size_t>(o)], id);
      r.captured[static_cast<std::size_t>(seat)].push_back(id);
      ev.push_back(events::steal(id, o, seat));
    }
  }
}

// Turns pile cards until a month card lies on the floor; bonus cards go to the seat.
int flip_pile(Round& r, int seat, Ev& ev) {
  while (!r.pile.empty()) {
    const int id = r.pile.front();
    r.pile.erase(r.pile.begin());
    ev.push_back(events::flip(id));
    if (r.deck->card(id).bonus) {
      r.captured[static_cast<std::size_t>(seat)].push_back(id);
      ev.push_back(events::bonus(seat));
      continue;
    }
    r.floor.push_back(id);
    return id;
  }
  return -1;
}

// Records a ppeok; true when it was the seat's third, which ends the round.
bool ppeok(Round& r, int seat, int month, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  r.ppeok_owner[static_cast<std::size_t>(month)] = seat;
  ++r.ppeoks[s];
  ev.push_back(events::special(seat, "ppeok"));
  if (r.turns_taken[s] == 0)
    ev.push_back(events::special(seat, "firstppeok"));
  else if (r.last_ppeok_turn[s] == r.turns_taken[s] - 1)
    ev.push_back(events::special(seat, "twoppeok"));
  r.last_ppeok_turn[s] = r.turns_taken[s];
  if (r.ppeoks[s] < 3) return false;
  steps::finish(r, seat, "3ppeok", ev);
  return true;
}

// Two floor cards that score and count alike, so choosing between them changes nothing: the
// same kind and junk value, and neither named by the round's mission.
bool interchangeable(const Round& r, int a, int b) {
  const Card& x = r.deck->card(a);
  const Card& y = r.deck->card(b);
  const auto& named = r.mission.cards;
  const auto is_named = [&](int id) {
    return std::find(named.begin(), named.end(), id) != named.end();
  };
  return x.kind == y.kind && x.pi == y.pi && x.sake == y.sake && !is_named(a) && !is_named(b);
}

// The fourth card of a month takes the whole stack at once. A ppeok's stack costs each opponent
// junk (two for the seat's own ppeok); any other stack of three is a ttadak. The bomb's own
// cards are not: the bomb already steals.
void take_stack(Round& r, int seat, int card, int month, Ev& ev) {
  int& owner = r.ppeok_owner[static_cast<std::size_t>(month)];
  if (owner >= 0) {
    const bool own = owner == seat;
    ev.push_back(events::special(seat, own ? "jappeok" : "ppeok_eat"));
    r.pending.steals += own ? 2 : 1;
    owner = -1;
    return;
  }
  if (r.pending.bomb && card == r.pending.played) return;
  ev.push_back(events::special(seat, "ttadak"));
  ++r.pending.steals;
}

// Matches one card that lies on the floor with the others of its month. False when the seat
// must pick first.
bool match(Round& r, int seat, int card, Ev& ev) {
  const int m = r.deck->month(card);
  auto others = of_month(r, r.floor, m, card);
  if (others.empty()) return true;
  if (others.size() == 2) {
    if (!interchangeable(r, others[0], others[1])) {
      r.phase = Phase::Pick;
      r.pick = others;
      return false;
    }
    others.pop_back();  // the one laid first goes, without a question
  }
  std::vector<int> cards{card};
  cards.insert(cards.end(), others.begin(), others.end());
  take(r, seat, cards, ev);
  if (others.size() == 3) take_stack(r, seat, card, m, ev);
  return true;
}

void end_turn(Round& r, int seat, Ev& ev);

// Works through the cards still to match; stops at a pick.
void resolve_queue(Round& r, int seat, Ev& ev) {
  auto& q = r.pending.queue;
  while (!q.empty()) {
    if (!match(r, seat, q.front(), ev)) return;
    q.erase(q.begin());
  }
  end_turn(r, seat, ev);
}

// After the played card (or the bomb, or a pass) and the flip lie on the floor.
void resolve(Round& r, int seat, Ev& ev) {
  auto& p = r.pending;
  const int x = p.played, y = p.flipped;
  if (x >= 0 && y >= 0 && r.deck->month(x) == r.deck->month(y)) {
    const int m = r.deck->month(x);
    const auto before = of_month(r, r.floor, m, x);  // still holds y
    const std::size_t lying = before.size() - 1;
    if (lying == 0) {
      take(r, seat, {x, y}, ev);
      ev.push_back(events::special(seat, "jjok"));
      ++p.steals;
    } else if (lying == 1) {
      if (ppeok(r, seat, m, ev)) return;
    } else {
      std::vector<int> all{x};
      all.insert(all.end(), before.begin(), before.end());
      take(r, seat, all, ev);
      ev.push_back(events::special(seat, "ttadak"));
      ++p.steals;
    }
    end_turn(r, seat, ev);
    return;
  }
  p.queue.clear();
  if (x >= 0) p.queue.push_back(x);
  if (y >= 0) p.queue.push_back(y);
  resolve_queue(r, seat, ev);
}

void end_turn(Round& r, int seat, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  if (r.floor.empty() && r.pending.captured_this_turn > 0) {
    ev.push_back(events::special(seat, "sseul"));
    ++r.pending.steals;
  }
  steal_from_each(r, seat, r.pending.steals, ev);
  r.pending = {};
  ++r.turns_taken[s];
  r.phase = Phase::Play;
  r.pick.clear();
  const int points = score_captures(*r.deck, r.captured[s]).total;
  if (points >= r.threshold && (r.go[s] == 0 || points > r.go_base[s])) {
    if (r.hands[s].empty()) {
      steps::finish(r, seat, "stop", ev);
      return;
    }
    r.phase = Phase::Drovik;
    ev.push_back(events::simple(EventKind::Drovik));
    return;
  }
  steps::advance(r, ev);
}

void play_bonus(Round& r, int seat, int card, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  erase_id(r.hands[s], card);
  r.captured[s].push_back(card);
  ev.push_back(events::play(seat, card));
  ev.push_back(events::bonus(seat));
  if (!r.pile.empty()) {
    r.passed_months[s] = 0;  // the drawn card is unseen
    r.hands[s].push_back(r.pile.front());
    r.pile.erase(r.pile.begin());
  }
  // The seat plays again; with nothing left to play its turn is over.
  if (r.hands[s].empty()) end_turn(r, seat, ev);
}

void play_card(Round& r, int seat, const Action& a, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  if (a.shake) {
    const auto shown = of_month(r, r.hands[s], r.deck->month(a.card));
    ++r.shakes[s];
    ev.push_back(events::shake(seat, shown));
  }
  erase_id(r.hands[s], a.card);
  unsigned lying = 0;
  for (int id : r.floor) lying |= 1u << r.deck->month(id);
  if (!(lying & (1u << r.deck->month(a.card)))) r.passed_months[s] |= lying;
  r.floor.push_back(a.card);
  ev.push_back(events::play(seat, a.card));
  r.pending = {};
  r.pending.played = a.card;
  r.pending.flipped = flip_pile(r, seat, ev);
  resolve(r, seat, ev);
}

void play_bomb(Round& r, int seat, int month, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  const auto cards = of_month(r, r.hands[s], month);
  for (int id : cards) {
    erase_id(r.hands[s], id);
    r.floor.push_back(id);
  }
  ++r.bombs[s];
  r.passes[s] += 2;
  ev.push_back(events::bomb(seat, cards));
  r.pending = {};
  r.pending.played = cards.front();
  r.pending.bomb = true;
  r.pending.steals = 1;
  r.pending.flipped = flip_pile(r, seat, ev);
  resolve(r, seat, ev);
}

void flip_only(Round& r, int seat, Ev& ev) {
  auto& passes = r.passes[static_cast<std::size_t>(seat)];
  if (passes > 0) {
    --passes;
    ev.push_back(events::simple(EventKind::Pass));
  }
  r.pending = {};
  r.pending.flipped = flip_pile(r, seat, ev);
  resolve(r, seat, ev);
}

void pick(Round& r, int seat, int card, Ev& ev) {
  const int subject = r.pending.queue.front();
  r.pending.queue.erase(r.pending.queue.begin());
  r.phase = Phase::Play;
  r.pick.clear();
  take(r, seat, {subject, card}, ev);
  resolve_queue(r, seat, ev);
}

void call_go(Round& r, int seat, Ev& ev) {
  const auto s = static_cast<std::size_t>(seat);
  ++r.go[s];
  r.go_base[s] = score_captures(*r.deck, r.captured[s]).total;
  r.last_go = seat;
  ev.push_back(events::go(seat, r.go[s]));
  steps::advance(r, ev);
}

// The legal entry the action names, or null.
const Action* find_legal(const std::vector<Action>& legal, const Action& a) {
  for (const auto& l : legal) {
    if (l.t != a.t) continue;
    if ((a.t == ActionType::Play || a.t == ActionType::Pick) && l.card != a.card) continue;
    if (a.t == ActionType::Bomb && l.month != a.month) continue;
    return &l;
  }
  return nullptr;
}

}  // namespace

ApplyResult apply(Round& r, int seat, const Action& a) {
  ApplyResult out;
  if (r.over) return {"the round is over", {}};
  if (seat != r.turn) return {"it is not your turn", {}};
  const auto options = legal(r, seat);
  const Action* entry = find_legal(options, a);
  if (!entry) return {"that move is not allowed now", {}};
  if (a.t == ActionType::Play && a.shake && !entry->can_shake)
    return {"that card cannot be shaken", {}};
  Ev& ev = out.events;
  ev.reserve(8);  // a move records a handful of events: one allocation, not one per doubling
  switch (a.t) {
    case ActionType::Play:
      if (r.deck->card(a.card).bonus)
        play_bonus(r, seat, a.card, ev);
      else
        play_card(r, seat, a, ev);
      break;
    case ActionType::Bomb:
      play_bomb(r, seat, a.month, ev);
      break;
    case ActionType::Flip:
      flip_only(r, seat, ev);
      break;
    case ActionType::Pick:
      pick(r, seat, a.card, ev);
      break;
    case ActionType::Go:
      call_go(r, seat, ev);
      break;
    case ActionType::Stop:
      steps::finish(r, seat, "stop", ev);
      break;
  }
  return out;
}

}  // namespace drovik::rules
