#include <algorithm>
#include <limits>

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

}  // namespace

RoundResult settle(const Round& r, int winner, const std::string& reason) {
  RoundResult res;
  res.winner = winner;
  res.reason = reason;
  res.next_mult = 1;
  res.mission = r.mission;
  const auto w = static_cast<std::size_t>(winner);
  const ScoreCard ws = score_captures(*r.deck, r.captured[w]);
  const bool instant = reason != "stop";
  long long points = 0;
  if (instant) {
    points = INSTANT_WIN_POINTS;
  } else {
    points = win_points(r, winner, ws);
    res.breakdown = ws.parts;
    if (r.go[w] > 0) res.breakdown.emplace_back("GO", r.go[w]);
  }
  res.score = static_cast<int>(std::min<long long>(points, std::numeric_limits<int>::max()));
  res.mission_done = mission_done(*r.deck, r.mission, r.captured[w]);

  // Multipliers every loser shares, then those that depend on the loser.
  std::vector<Multiplier> shared;
  const int shows = r.shakes[w] + r.bombs[w];
  if (!instant && ws.yeol >= 7) shared.push_back({"meongbak", 2});
  if (shows > 0) shared.push_back({"shake", 1 << std::min(shows, 20)});
  if (r.config.mult > 1) shared.push_back({"nagari", r.config.mult});
  if (res.mission_done) shared.push_back({"mission", r.mission.mult});

  std::vector<int> losers;
  for (int s = 0; s < r.seats; ++s)
    if (s != winner) losers.push_back(s);
  // A loser who called GO pays for every loser; the latest GO caller when several did.
  int gobak = -1;
  if (!instant) {
    if (r.last_go >= 0 && r.last_go != winner)
      gobak = r.last_go;
    else
      for (int l : losers)
        if (r.go[static_cast<std::size_t>(l)] > 0) gobak = l;
  }

  std::vector<long long> owed(static_cast<std::size_t>(r.seats), 0);
  for (int l : losers) {
    const auto li = static_cast<std::size_t>(l);
    const ScoreCard ls = score_captures(*r.deck, r.captured[li]);
    PayLine line{l, {}};
    if (!instant && ws.part("pi") > 0 && ls.pi <= pibak_limit(r))
      line.mults.push_back({"pibak", 2});
    if (!instant && ws.part("gwang") > 0 && ls.gwang == 0) line.mults.push_back({"gwangbak", 2});
    line.mults.insert(line.mults.end(), shared.begin(), shared.end());
    long long amount = sat_mul(points, std::max<long long>(r.config.stake, 0));
    for (const auto& m : line.mults) amount = sat_mul(amount, m.x);
    owed[li] = amount;
    res.lines.push_back(std::move(line));
  }
  if (gobak >= 0) {
    long long total = 0;
    for (int l : losers) total = std::min(COIN_LIMIT, total + owed[static_cast<std::size_t>(l)]);
    for (int l : losers) owed[static_cast<std::size_t>(l)] = l == gobak ? total : 0;
    for (auto& line : res.lines) {
      if (line.seat == gobak)
        line.mults.push_back({"gobak", static_cast<int>(losers.size())});
      else
        line.mults.clear();
    }
  }

  res.coins.assign(static_cast<std::size_t>(r.seats), 0);
  long long won = 0;
  for (int l : losers) {
    const auto li = static_cast<std::size_t>(l);
    long long pay = owed[li];
    if (!r.config.balances.empty())
      pay = std::min(pay, std::max<long long>(r.config.balances[li], 0));
    res.coins[li] = -pay;
    won += pay;
  }
  res.coins[w] = won;
  return res;
}

void finish(Round& r, int winner, const std::string& reason, boost::json::array& ev) {
  ev.push_back(events::stop(winner, reason));
  r.result = settle(r, winner, reason);
  r.over = true;
  r.turn = winner;
  ev.push_back(events::simple("result"));
}

void nagari(Round& r, boost::json::array& ev) {
  ev.push_back(events::simple("nagari"));
  RoundResult res;
  res.winner = -1;
  res.nagari = true;
  res.next_mult = static_cast<int>(std::min<long long>(2LL * r.config.mult, 1 << 20));
  res.reason = "stop";
  res.mission = r.mission;
  res.coins.assign(static_cast<std::size_t>(r.seats), 0);
  r.result = std::move(res);
  r.over = true;
  ev.push_back(events::simple("result"));
}

bool can_act(const Round& r, int seat) {
  return !r.hands[static_cast<std::size_t>(seat)].empty() || !r.pile.empty();
}

void advance(Round& r, boost::json::array& ev) {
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
