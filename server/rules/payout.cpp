#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "server/rules/events.hpp"
#include "server/rules/steps.hpp"

namespace drovik::rules::steps {
namespace {

constexpr long long COIN_LIMIT = std::numeric_limits<long long>::max() / 4;

// Saturates instead of overflowing: long GO runs at high stakes must not wrap to a gain.
long long sat_mul(long long a, long long b) {
  if (a == 0 || b == 0) return 0;
  if (a > COIN_LIMIT / b) return COIN_LIMIT;
  return a * b;
}

int pibak_limit(const Round& r) {
  return r.seats == 2 ? 7 : 5;
}

// The winner's points: card points plus one per GO, doubled per GO from the third on.
long long win_points(const Round& r, int winner, const ScoreCard& s) {
  const int g = r.go[static_cast<std::size_t>(winner)];
  long long points = s.total + g;
  for (int i = 3; i <= g; ++i) points = sat_mul(points, 2);
  return points;
}

// One way of settling: the winner's captures read one way, each loser's the way that costs
// them least.
struct Settlement {
  ScoreCard winner_card;
  long long points = 0;
  std::vector<PayLine> lines;
  std::vector<long long> owed;      // per seat, before balances cap it
  std::vector<char> loser_sake_pi;  // per seat: the loser's cup was read as junk
  long long total = 0;
};

// A loser who called GO pays for every loser; the latest GO caller when several did.
int gobak_seat(const Round& r, int winner) {
  if (r.last_go >= 0 && r.last_go != winner) return r.last_go;
  int seat = -1;
  for (int s = 0; s < r.seats; ++s)
    if (s != winner && r.go[static_cast<std::size_t>(s)] > 0) seat = s;
  return seat;
}

Settlement settle_with(const Round& r, int winner, const ScoreCard& ws, bool instant,
                       bool mission_is_done) {
  Settlement out;
  out.winner_card = ws;
  out.points = instant ? INSTANT_WIN_POINTS : win_points(r, winner, ws);
  out.owed.assign(static_cast<std::size_t>(r.seats), 0);
  out.loser_sake_pi.assign(static_cast<std::size_t>(r.seats), 0);

  // Multipliers every loser shares, then those that depend on the loser.
  std::vector<Multiplier> shared;
  const auto w = static_cast<std::size_t>(winner);
  const int shows = r.shakes[w] + r.bombs[w];
  if (!instant && ws.yeol >= 7) shared.push_back({"meongbak", 2});
  if (shows > 0) shared.push_back({"shake", 1 << std::min(shows, 20)});
  if (r.config.mult > 1) shared.push_back({"nagari", r.config.mult});
  if (mission_is_done) shared.push_back({"mission", r.mission.mult});

  std::vector<int> losers;
  for (int l = 0; l < r.seats; ++l) {
    if (l == winner) continue;
    losers.push_back(l);
    const auto li = static_cast<std::size_t>(l);
    std::optional<PayLine> best;
    long long best_amount = 0;
    for (const ScoreCard& ls : score_readings(*r.deck, r.captured[li])) {
      PayLine line{l, {}};
      if (!instant && ws.part("pi") > 0 && ls.pi <= pibak_limit(r))
        line.mults.push_back({"pibak", 2});
      if (!instant && ws.part("gwang") > 0 && ls.gwang == 0) line.mults.push_back({"gwangbak", 2});
      line.mults.insert(line.mults.end(), shared.begin(), shared.end());
      long long amount = sat_mul(out.points, std::max<long long>(r.config.stake, 0));
      for (const auto& m : line.mults) amount = sat_mul(amount, m.x);
      if (best && amount >= best_amount) continue;
      best = std::move(line);
      best_amount = amount;
      out.loser_sake_pi[li] = ls.sake_as_pi;
    }
    out.owed[li] = best_amount;
    out.lines.push_back(std::move(*best));
  }

  // Go-bak: the GO caller pays for every loser, and in Matgo, where there is no one else to
  // pay for, the GO still costs double.
  const int gobak = instant ? -1 : gobak_seat(r, winner);
  if (gobak >= 0) {
    long long sum = 0;
    for (int l : losers) sum = std::min(COIN_LIMIT, sum + out.owed[static_cast<std::size_t>(l)]);
    if (r.seats == 2) sum = sat_mul(sum, 2);
    for (int l : losers) out.owed[static_cast<std::size_t>(l)] = l == gobak ? sum : 0;
    for (auto& line : out.lines) {
      if (line.seat == gobak)
        line.mults.push_back({"gobak", 2});
      else
        line.mults.clear();
    }
  }
  for (int l : losers)
    out.total = std::min(COIN_LIMIT, out.total + out.owed[static_cast<std::size_t>(l)]);
  return out;
}

// The winner reads the cup the way that wins the most coins (more points, then the animal,
// when that is even), among readings that still reach the threshold.
Settlement best_settlement(const Round& r, int winner, bool instant, bool mission_is_done) {
  const auto& caps = r.captured[static_cast<std::size_t>(winner)];
  if (instant) return settle_with(r, winner, score_captures(*r.deck, caps), true, mission_is_done);
  const int most_points = score_captures(*r.deck, caps).total;
  std::optional<Settlement> best;
  for (const ScoreCard& ws : score_readings(*r.deck, caps)) {
    if (ws.total < r.threshold && ws.total < most_points) continue;
    Settlement s = settle_with(r, winner, ws, false, mission_is_done);
    if (best &&
        (s.total < best->total || (s.total == best->total && ws.total <= best->winner_card.total)))
      continue;
    best = std::move(s);
  }
  return std::move(*best);
}

// The sake cup's holder, -1 when nobody captured it.
int sake_holder(const Round& r) {
  for (int s = 0; s < r.seats; ++s)
    for (int id : r.captured[static_cast<std::size_t>(s)])
      if (r.deck->card(id).sake) return s;
  return -1;
}

}  // namespace

RoundResult settle(const Round& r, int winner, const std::string& reason) {
  RoundResult res;
  res.winner = winner;
  res.reason = reason;
  res.next_mult = 1;
  res.mission = r.mission;
  const auto w = static_cast<std::size_t>(winner);
  const bool instant = reason != "stop";
  res.mission_done = mission_done(*r.deck, r.mission, r.captured[w]);
  Settlement s = best_settlement(r, winner, instant, res.mission_done);
  const ScoreCard& ws = s.winner_card;

  res.score = static_cast<int>(std::min<long long>(s.points, std::numeric_limits<int>::max()));
  if (!instant) {
    res.breakdown.assign(ws.parts.begin(), ws.parts.end());
    const int g = r.go[w];
    if (g > 0) res.breakdown.emplace_back("GO", g);
    // From the third GO the points double: a line of its own keeps the breakdown adding up.
    if (g >= 3)
      res.breakdown.emplace_back("GO x" + std::to_string(1LL << std::min(g - 2, 62)),
                                 res.score - ws.total - g);
    const int holder = sake_holder(r);
    if (holder >= 0) {
      res.sake_seat = holder;
      res.sake_as_pi =
          holder == winner ? ws.sake_as_pi : s.loser_sake_pi[static_cast<std::size_t>(holder)];
    }
  }
  res.lines = std::move(s.lines);

  res.coins.assign(static_cast<std::size_t>(r.seats), 0);
  long long won = 0;
  for (int l = 0; l < r.seats; ++l) {
    if (l == winner) continue;
    const auto li = static_cast<std::size_t>(l);
    long long pay = s.owed[li];
    if (!r.config.balances.empty())
      pay = std::min(pay, std::max<long long>(r.config.balances[li], 0));
    res.coins[li] = -pay;
    won += pay;
  }
  res.coins[w] = won;
  return res;
}

void finish(Round& r, int winner, const std::string& reason, Events& ev) {
  ev.push_back(events::stop(winner, reason));
  r.result = settle(r, winner, reason);
  r.over = true;
  r.turn = winner;
  ev.push_back(events::simple(EventKind::Result));
}

void nagari(Round& r, Events& ev) {
  ev.push_back(events::simple(EventKind::Nagari));
  RoundResult res;
  res.winner = -1;
  res.nagari = true;
  res.next_mult = static_cast<int>(std::min<long long>(2LL * r.config.mult, 1 << 20));
  res.reason = "stop";
  res.mission = r.mission;
  res.coins.assign(static_cast<std::size_t>(r.seats), 0);
  r.result = std::move(res);
  r.over = true;
  ev.push_back(events::simple(EventKind::Result));
}

bool can_act(const Round& r, int seat) {
  return !r.hands[static_cast<std::size_t>(seat)].empty() || !r.pile.empty();
}

void advance(Round& r, Events& ev) {
  r.phase = Phase::Play;
  r.pick.clear();
  for (int step = 1; step <= r.seats; ++step) {
    const int next = (r.turn + step) % r.seats;
    if (can_act(r, next)) {
      r.turn = next;
      return;
    }
  }
  nagari(r, ev);
}

}  // namespace drovik::rules::steps
