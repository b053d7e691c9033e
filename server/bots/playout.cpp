/*
 * Simulates the rest of a round on bit masks, to estimate what a move is worth in coins. DeckMasks
 * turns the deck into masks that playouts read through a pointer, so it has to outlive them. A
 * Playout is built from a view and a hidden deal, may take root moves through apply, and is then
 * run to its end by finish_for. A card move goes through resolve and match to end_turn, which
 * steals, scores and then wins, waits for GO or STOP, or advances. _steals and _taken carry the
 * turn's results to end_turn and are reset for each turn.
 */
#include "server/bots/playout.hpp"

#include <algorithm>
#include <bit>

// The playouts count card sets all the time. The baseline x86-64 target has no popcount
// instruction and calls a library routine instead; where the processor has one, a second copy
// of each counting function uses it (chosen once, when the program loads).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__POPCNT__)
#define COUNTING __attribute__((target_clones("popcnt", "default")))
#else
#define COUNTING
#endif

namespace drovik::rules {
namespace {

int count(CardSet s) {
  return std::popcount(s);
}

// An empty set gives 64, which is no card id.
int lowest(CardSet s) {
  return std::countr_zero(s);
}

// The rain card matters only with exactly three brights.
int bright_points(int n, bool rain) {
  if (n == 5) return 15;
  if (n == 4) return 4;
  if (n == 3) return rain ? 2 : 3;
  return 0;
}

// The first point comes at `from` cards and each further card adds one: seven cards from 5 give 3
// points.
int run_points(int n, int from) {
  return n >= from ? n - from + 1 : 0;
}

// The order is shared with settle_for: 0 to 3 index its array of set masks, and 4 is the test for
// three brights.
const char* const COMBOS[] = {"godori", "hongdan", "cheongdan", "chodan", "gwang"};
constexpr int INSTANT_POINTS = 10;
constexpr int MOVE_LIMIT = 400;  // a playout that runs longer than a round can is cut off

}  // namespace

DeckMasks::DeckMasks(const Deck& deck) {
  // Ids are bit positions in a 64-bit set, so only ids 0 to 63 can be held.
  cards = static_cast<int>(std::min<std::size_t>(deck.cards.size(), 64));
  for (int id = 0; id < cards; ++id) {
    const Card& c = deck.card(id);
    const CardSet b = bit(id);
    month[static_cast<std::size_t>(std::clamp(c.month, 0, 12))] |= b;
    month_of[static_cast<std::size_t>(id)] = c.month;
    double v = 0;
    if (c.sake) {
      // The cup stays out of the yeol mask so that score can count it either as an animal or as
      // two junk.
      sake |= b;
      v = 1.6;
    } else {
      switch (c.kind) {
        case Kind::Gwang:
          gwang |= b;
          v = 3.0;
          break;
        case Kind::Yeol:
          yeol |= b;
          v = 1.2;
          break;
        case Kind::Tti:
          tti |= b;
          v = 1.0;
          break;
        case Kind::Pi:
          (c.pi >= 3 ? pi3 : c.pi == 2 ? pi2 : pi1) |= b;
          v = 0.7 * c.pi;
          break;
      }
    }
    value[static_cast<std::size_t>(id)] = v;
  }
  auto set_of = [](const std::vector<int>& ids) {
    CardSet s = 0;
    for (int id : ids) s |= bit(id);
    return s;
  };
  godori = set_of(deck.godori);
  hongdan = set_of(deck.hongdan);
  cheongdan = set_of(deck.cheongdan);
  chodan = set_of(deck.chodan);
  if (deck.rain_man >= 0) {
    // This replaces the 3.0 the loop gave it as a bright, so it has to come after the loop.
    rain_man = bit(deck.rain_man);
    value[static_cast<std::size_t>(deck.rain_man)] = 2.0;
  }
  // `s &= s - 1` clears the lowest bit, so each card of the set is visited once: 0110, then 0100,
  // then empty.
  for (CardSet s = godori; s; s &= s - 1) value[static_cast<std::size_t>(lowest(s))] += 0.6;
  for (CardSet s = hongdan | cheongdan | chodan; s; s &= s - 1)
    value[static_cast<std::size_t>(lowest(s))] += 0.3;
}

Playout::Playout(const DeckMasks& masks, const SeatView& v, const std::vector<int>& hidden)
    : _m(&masks), _seats(std::clamp(v.seats, 2, 3)), _threshold(v.threshold), _turn(v.turn) {
  // Zero would name seat 0 as the owner of each month's stack.
  _stack_owner.fill(-1);
  auto set_of = [](const std::vector<int>& ids) {
    CardSet s = 0;
    for (int id : ids) s |= bit(id);
    return s;
  };
  // One index runs through the other hands and on into the pile, so `hidden` has to be in that
  // same order.
  std::size_t next = 0;
  for (int s = 0; s < _seats; ++s) {
    const auto si = static_cast<std::size_t>(s);
    if (s == v.seat) {
      _hand[si] = set_of(v.hand);
    } else {
      const int n = si < v.hand_counts.size() ? v.hand_counts[si] : 0;
      for (int k = 0; k < n && next < hidden.size(); ++k) _hand[si] |= bit(hidden[next++]);
    }
    if (si < v.captured.size()) _captured[si] = set_of(v.captured[si]);
    if (si < v.go.size()) _go[si] = v.go[si];
    if (si < v.shakes.size() && si < v.bombs.size()) _doublers[si] = v.shakes[si] + v.bombs[si];
    if (si < v.passes.size()) _passes[si] = v.passes[si];
    // The view does not tell the points at the last GO; the current ones are close enough.
    if (_go[si] > 0) {
      _go_base[si] = score(_captured[si]).total;
      _last_go = s;
    }
  }
  for (; next < hidden.size() && _pile_end < static_cast<int>(_pile.size()); ++next)
    _pile[static_cast<std::size_t>(_pile_end++)] = static_cast<std::int8_t>(hidden[next]);
  _floor = set_of(v.floor);
  // Three cards of a month on the floor are taken for a stack whose maker is unknown. The mark -2
  // never equals a seat, so capturing it earns one steal and not the maker's two.
  for (int m = 1; m <= 12; ++m)
    if (count(_floor & _m->month[static_cast<std::size_t>(m)]) == 3)
      _stack_owner[static_cast<std::size_t>(m)] = -2;
  _mission_mult = v.mission.mult;
  _mission_cards = set_of(v.mission.cards);
  // A combo name that matches none leaves the index at -1, and settle_for then goes by the
  // mission's cards.
  for (int i = 0; i < 5; ++i)
    if (v.mission.combo == COMBOS[i]) _mission_combo = i;
  _deciding = v.phase == Phase::Drovik;
  _over = v.over;
}

// Scores both readings of the sake cup and keeps the better one; a tie stays with the animals.
// With four animals, the cup and nine junk, the animal reading gives 1 point and the junk reading,
// at eleven junk, gives 2. The yeol and pi counts returned follow the chosen reading, because the
// settlement's multipliers depend on them.
COUNTING Points Playout::score(CardSet cap) const {
  const DeckMasks& m = *_m;
  Points p;
  p.gwang = count(cap & m.gwang);
  const int yeol = count(cap & m.yeol);
  const int tti = count(cap & m.tti);
  const int pi = count(cap & m.pi1) + 2 * count(cap & m.pi2) + 3 * count(cap & m.pi3);
  const bool sake = (cap & m.sake) != 0;
  const int sets =
      ((cap & m.godori) == m.godori ? 5 : 0) + ((cap & m.hongdan) == m.hongdan ? 3 : 0) +
      ((cap & m.cheongdan) == m.cheongdan ? 3 : 0) + ((cap & m.chodan) == m.chodan ? 3 : 0);
  const int fixed = bright_points(p.gwang, (cap & m.rain_man) != 0) + run_points(tti, 5) + sets;
  const int as_animal = run_points(yeol + sake, 5) + run_points(pi, 10);
  const int as_junk = run_points(yeol, 5) + run_points(pi + 2 * sake, 10);
  const bool junk = sake && as_junk > as_animal;
  p.yeol = yeol + (sake && !junk);
  p.pi = pi + (junk ? 2 : 0);
  p.total = fixed + (junk ? as_junk : as_animal);
  p.pi_scores = p.pi >= 10;
  p.gwang_scores = p.gwang >= 3;
  return p;
}

void Playout::apply(const Action& a) {
  if (_over) return;
  switch (a.t) {
    case ActionType::Play:
      play(a.card, a.shake);
      break;
    case ActionType::Bomb:
      bomb(a.month);
      break;
    case ActionType::Flip:
      flip_only();
      break;
    case ActionType::Go:
      go();
      break;
    case ActionType::Stop:
      stop();
      break;
    case ActionType::Pick:
      break;
  }
}

// The count in _taken lets end_turn tell a floor swept by this turn from one that was simply
// empty.
COUNTING void Playout::take(CardSet cards) {
  _floor &= ~cards;
  _captured[static_cast<std::size_t>(_turn)] |= cards;
  _taken += count(cards);
}

// Lays the flipped card on the floor and returns its id, or -1 when the pile runs out. Bonus cards
// on the way go straight to the seat's captures and another card is flipped. They bypass take, so
// they do not count as cards taken from the floor.
int Playout::flip_pile() {
  while (_pile_top < _pile_end) {
    const int id = _pile[static_cast<std::size_t>(_pile_top++)];
    if (_m->month_of[static_cast<std::size_t>(id)] == 0) {
      _captured[static_cast<std::size_t>(_turn)] |= bit(id);
      continue;
    }
    _floor |= bit(id);
    return id;
  }
  return -1;
}

void Playout::play(int card, bool shake) {
  const auto s = static_cast<std::size_t>(_turn);
  // A card the seat does not hold changes nothing, and the turn stays where it is.
  if (!(_hand[s] & bit(card))) return;
  _hand[s] &= ~bit(card);
  if (_m->month_of[static_cast<std::size_t>(card)] == 0) {
    // A bonus card: kept, and the seat draws and plays again.
    _captured[s] |= bit(card);
    // The replacement goes into the hand, not to the floor, and the same seat moves again. Only
    // when the hand is left empty does the turn end here, without a flip.
    if (_pile_top < _pile_end) _hand[s] |= bit(_pile[static_cast<std::size_t>(_pile_top++)]);
    if (!_hand[s]) {
      _steals = _taken = 0;
      end_turn();
    }
    return;
  }
  if (shake) ++_doublers[s];
  // The card has to lie on the floor before the pile is flipped, since resolve and match count it
  // among the floor cards.
  _floor |= bit(card);
  _steals = _taken = 0;
  resolve(card, flip_pile(), false);
}

// Lays the seat's cards of the month on the floor together, with one steal already earned. The
// lowest of them stands for the group: with three from the hand and one lying there, match finds
// three others and takes all four.
void Playout::bomb(int month) {
  const auto s = static_cast<std::size_t>(_turn);
  const CardSet cards = _hand[s] & _m->month[static_cast<std::size_t>(std::clamp(month, 1, 12))];
  if (!cards) return;
  _hand[s] &= ~cards;
  _floor |= cards;
  ++_doublers[s];
  _passes[s] += 2;
  _steals = 1;
  _taken = 0;
  resolve(lowest(cards), flip_pile(), true);
}

void Playout::flip_only() {
  auto& passes = _passes[static_cast<std::size_t>(_turn)];
  // The policy also comes here with an empty hand and no passes left, so the count must not drop
  // below zero.
  if (passes > 0) --passes;
  _steals = _taken = 0;
  resolve(-1, flip_pile(), false);
}

// Settles a played card x and a flipped card y, either of which may be -1. If they share a month
// they are judged together; otherwise x is matched first and then y.
COUNTING void Playout::resolve(int x, int y, bool bombed) {
  const auto& month_of = _m->month_of;
  if (x >= 0 && y >= 0 &&
      month_of[static_cast<std::size_t>(x)] == month_of[static_cast<std::size_t>(y)]) {
    const int m = month_of[static_cast<std::size_t>(x)];
    const CardSet all = _floor & _m->month[static_cast<std::size_t>(m)];
    // The played and flipped cards are both on the floor already, so two are subtracted to get
    // what lay there before.
    const int lying = count(all) - 2;
    if (lying == 0) {
      take(all);
      ++_steals;  // jjok
    } else if (lying == 1) {
      const auto s = static_cast<std::size_t>(_turn);
      // The three cards stay on the floor, and the maker is remembered for the steal bonus when
      // the stack is taken.
      _stack_owner[static_cast<std::size_t>(m)] = static_cast<std::int8_t>(_turn);
      if (++_ppeoks[s] >= 3) {
        win(_turn, true);
        return;
      }
    } else {
      take(all);
      ++_steals;  // ttadak
    }
    end_turn();
    return;
  }
  if (x >= 0) match(x, x, bombed);
  if (y >= 0 && !_over) match(y, x, bombed);
  end_turn();
}

// Captures by the number of other floor cards of the month: none leaves the card lying, one or
// three are all taken, and two force a choice.
COUNTING void Playout::match(int card, int played, bool bombed) {
  if (!(_floor & bit(card))) return;  // taken with the played card already
  const int m = _m->month_of[static_cast<std::size_t>(card)];
  const CardSet others = _floor & _m->month[static_cast<std::size_t>(m)] & ~bit(card);
  const int n = count(others);
  if (n == 0) return;
  if (n == 1 || n == 3) {
    take(others | bit(card));
    if (n == 3) {
      auto& owner = _stack_owner[static_cast<std::size_t>(m)];
      if (owner != -1) {
        // Taking back one's own stack earns two steals, another seat's or an unknown one earns
        // one. The mark is then cleared, as the month has left the floor.
        _steals += owner == _turn ? 2 : 1;
        owner = -1;
      } else if (!(bombed && card == played)) {
        // The bomb's own capture is left out because bomb has already counted its steal.
        ++_steals;
      }
    }
    return;
  }
  // Two to choose from: the more valuable.
  const int a = lowest(others);
  // On equal values the card with the lower id is taken, here and in policy_card, so the policy's
  // forecast agrees with the capture.
  const int b = lowest(others & ~bit(a));
  const auto& value = _m->value;
  take(bit(card) |
       bit(value[static_cast<std::size_t>(a)] >= value[static_cast<std::size_t>(b)] ? a : b));
}

// Takes one card from each opponent per round of stealing, the cheapest junk first; a seat without
// junk gives nothing. Two steals with three seats move at most four cards.
void Playout::steal_from_each(int times) {
  const CardSet junk[] = {_m->pi1, _m->pi2, _m->pi3};
  auto& mine = _captured[static_cast<std::size_t>(_turn)];
  for (int k = 0; k < times; ++k) {
    for (int o = 0; o < _seats; ++o) {
      if (o == _turn) continue;
      auto& theirs = _captured[static_cast<std::size_t>(o)];
      for (CardSet kind : junk) {
        const CardSet have = theirs & kind;
        if (!have) continue;
        // This isolates the lowest set bit: 1100 becomes 0100.
        const CardSet card = have & (~have + 1);
        theirs &= ~card;
        mine |= card;
        break;
      }
    }
  }
}

COUNTING void Playout::end_turn() {
  if (_over) return;
  // The sweep is tested before the steals are carried out, and the steals come before scoring, so
  // that stolen junk can lift the seat over the threshold in the same turn.
  if (_floor == 0 && _taken > 0) ++_steals;  // sseul
  steal_from_each(_steals);
  _steals = _taken = 0;
  const auto s = static_cast<std::size_t>(_turn);
  const int points = score(_captured[s]).total;
  // After a GO the score has to rise above its value at that GO. With a threshold of 3 and a GO at
  // 4 points, staying at 4 passes the turn on, while 5 asks again.
  if (points >= _threshold && (_go[s] == 0 || points > _go_base[s])) {
    // With no cards left there is no GO to choose, so the seat wins at once.
    if (!_hand[s]) {
      win(_turn, false);
      return;
    }
    // _turn stays on this seat until go or stop is called.
    _deciding = true;
    return;
  }
  advance();
}

COUNTING void Playout::go() {
  const auto s = static_cast<std::size_t>(_turn);
  ++_go[s];
  // The base is stored before advance, which changes _turn.
  _go_base[s] = score(_captured[s]).total;
  _last_go = _turn;
  _deciding = false;
  advance();
}

// Passes the turn to the next seat that can move, by a card in hand or a flip from the pile. The
// last step comes back to the current seat, so it may move again when the others cannot.
void Playout::advance() {
  _deciding = false;
  for (int step = 1; step <= _seats; ++step) {
    const int next = (_turn + step) % _seats;
    if (_hand[static_cast<std::size_t>(next)] || _pile_top < _pile_end) {
      _turn = next;
      return;
    }
  }
  _over = true;  // nagari: nobody wins, nobody pays
  _coins.fill(0);
}

// Works out the payment without changing the round, so it can be asked before anyone has stopped.
// The winner gets the sum of what is owed, and a loser gets the negative of their own share.
COUNTING double Playout::settle_for(int winner, int seat) const {
  const auto w = static_cast<std::size_t>(winner);
  const Points ws = score(_captured[w]);
  const int g = _go[w];
  double points = ws.total + g;
  // Each GO adds a point, and each from the third on also doubles: 5 points with four GOs make 9,
  // then 18, then 36.
  for (int i = 3; i <= g; ++i) points *= 2;
  // The cap keeps the shift well inside the range of an int.
  double shared = 1 << std::min(_doublers[w], 20);
  if (ws.yeol >= 7) shared *= 2;
  const CardSet cap = _captured[w];
  bool mission = false;
  if (_mission_combo < 0) {
    // An empty card mission has to be ruled out first, since a zero mask would match any captures.
    mission = _mission_cards && (cap & _mission_cards) == _mission_cards;
  } else {
    const CardSet sets[] = {_m->godori, _m->hongdan, _m->cheongdan, _m->chodan};
    mission =
        _mission_combo == 4 ? ws.gwang >= 3 : (cap & sets[_mission_combo]) == sets[_mission_combo];
  }
  if (mission) shared *= _mission_mult;
  const int pibak_limit = _seats == 2 ? 7 : 5;
  std::array<double, 3> owed{};
  int gobak = -1;
  // When someone other than the winner said the last GO, that seat pays for all. With three seats
  // owing 6 and 12, it pays 18 and the other nothing; with two seats its debt is doubled.
  if (_last_go >= 0 && _last_go != winner) gobak = _last_go;
  double sum = 0;
  for (int l = 0; l < _seats; ++l) {
    if (l == winner) continue;
    const auto li = static_cast<std::size_t>(l);
    const Points ls = score(_captured[li]);
    // A losing holder counts the sake cup as junk when that keeps them clear of pi-bak.
    const int loser_pi = count(_captured[li] & _m->pi1) + 2 * count(_captured[li] & _m->pi2) +
                         3 * count(_captured[li] & _m->pi3) + ((_captured[li] & _m->sake) ? 2 : 0);
    double x = points * shared;
    if (ws.pi_scores && loser_pi <= pibak_limit) x *= 2;
    if (ws.gwang_scores && ls.gwang == 0) x *= 2;
    owed[li] = x;
    sum += x;
  }
  if (gobak >= 0) {
    if (_seats == 2) sum *= 2;
    for (int l = 0; l < _seats; ++l) owed[static_cast<std::size_t>(l)] = l == gobak ? sum : 0;
  }
  if (seat == winner) return sum;
  return -owed[static_cast<std::size_t>(seat)];
}

void Playout::win(int seat, bool instant) {
  _over = true;
  _deciding = false;
  if (instant) {
    // Three ppeoks: ten points from every other seat, no multipliers of the cards.
    for (int s = 0; s < _seats; ++s)
      _coins[static_cast<std::size_t>(s)] = s == seat ? 0 : -INSTANT_POINTS;
    _coins[static_cast<std::size_t>(seat)] = INSTANT_POINTS * (_seats - 1);
    return;
  }
  for (int s = 0; s < _seats; ++s) _coins[static_cast<std::size_t>(s)] = settle_for(seat, s);
}

// Picks greedily by what the played card alone would capture, ignoring the flip to come. The hand
// must not be empty. Equal gains keep the lowest id, and nothing here is random, so playouts from
// the same position differ only through the hidden deal.
COUNTING int Playout::policy_card() const {
  const auto s = static_cast<std::size_t>(_turn);
  const CardSet hand = _hand[s];
  if (hand & _m->month[0]) return lowest(hand & _m->month[0]);  // a bonus card is free
  const auto& value = _m->value;
  const CardSet mine = _captured[s];
  const int now = score(mine).total;
  int best = lowest(hand);
  double best_gain = -1e9;
  for (CardSet h = hand; h; h &= h - 1) {
    const int c = lowest(h);
    const CardSet on_floor =
        _floor & _m->month[static_cast<std::size_t>(_m->month_of[static_cast<std::size_t>(c)])];
    CardSet gained = 0;
    double extra = 0;
    switch (count(on_floor)) {
      case 0:
        break;
      case 2: {
        const int a = lowest(on_floor);
        const int b = lowest(on_floor & ~bit(a));
        gained =
            bit(c) |
            bit(value[static_cast<std::size_t>(a)] >= value[static_cast<std::size_t>(b)] ? a : b);
        break;
      }
      case 3:
        extra = 0.7 * (_seats - 1);  // the steal
        [[fallthrough]];
      default:
        gained = bit(c) | on_floor;
    }
    double gain;
    if (!gained) {
      // Without a match, the cheapest card costs least: a junk of value 0.7 scores -0.35, a bright
      // of 3.0 scores -1.5.
      gain = -0.5 * value[static_cast<std::size_t>(c)];  // what the card may hand to another
    } else {
      // Points weigh three times as much as card values, so a capture that lifts the score from 2
      // to 4 gains 6 before the cards are added.
      gain = extra + 3.0 * (score(mine | gained).total - now);
      for (CardSet g = gained; g; g &= g - 1) gain += value[static_cast<std::size_t>(lowest(g))];
    }
    if (gain > best_gain) best_gain = gain, best = c;
  }
  return best;
}

// Says GO only with enough cards left and weak rivals; the limits are stricter with three seats,
// where one GO is the most it says.
COUNTING bool Playout::policy_goes() const {
  const auto s = static_cast<std::size_t>(_turn);
  const int cards = count(_hand[s]);
  int rival = 0;
  for (int o = 0; o < _seats; ++o)
    if (o != _turn) rival = std::max(rival, score(_captured[static_cast<std::size_t>(o)]).total);
  if (_seats == 2) return cards >= 3 && _go[s] < 2 && rival <= 3;
  return cards >= 4 && _go[s] < 1 && rival <= 1;
}

// Makes one decision or one turn for the seat at turn. It never shakes or bombs; those come in
// only through apply.
COUNTING void Playout::policy_move() {
  if (_deciding) {
    if (policy_goes())
      go();
    else
      stop();
    return;
  }
  const auto s = static_cast<std::size_t>(_turn);
  if (!_hand[s]) {
    flip_only();
    return;
  }
  play(policy_card(), false);
}

COUNTING double Playout::finish_for(int seat) {
  // A playout cut off by the limit returns the initial zero coins, the same as a round nobody won.
  for (; !_over && _moves < MOVE_LIMIT; ++_moves) policy_move();
  return _coins[static_cast<std::size_t>(seat)];
}

}  // namespace drovik::rules
