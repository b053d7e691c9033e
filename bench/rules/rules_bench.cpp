// Speed of the rules engine and the bot on one core: whole bot-only rounds (reported as rounds
// per second, beside the aim for three seats), and the pieces a round spends its time in.
#include <benchmark/benchmark.h>

#include "bench/support/bench_deck.hpp"
#include "server/bots/bot.hpp"
#include "server/rules/round.hpp"

namespace {

using namespace drovik::rules;
using drovik::bench::deck;

RoundConfig config(int seats) {
  RoundConfig c;
  c.seats = seats;
  c.stake = 100;
  c.balances.assign(static_cast<std::size_t>(seats), 1000000);
  return c;
}

// Deals and plays one round with a bot in every seat; returns the moves made.
int play_round(int seats, std::uint64_t seed) {
  Round r = *deal_round(deck(), config(seats), seed);
  std::vector<Bot> bots;
  for (int s = 0; s < seats; ++s) bots.emplace_back(seed * 3 + static_cast<std::uint64_t>(s));
  int moves = 0;
  SeatView view;  // one for the round, as a table's bot keeps it
  while (!r.over) {
    fill_seat_view(r, r.turn, view);
    const Action a = bots[static_cast<std::size_t>(r.turn)].choose(view);
    apply(r, r.turn, a);
    ++moves;
  }
  return moves;
}

void BM_BotRound(benchmark::State& state) {
  const int seats = static_cast<int>(state.range(0));
  std::uint64_t seed = 1;
  long moves = 0;
  for (auto _ : state) moves += play_round(seats, seed++);
  state.SetItemsProcessed(state.iterations());  // items are rounds
  state.counters["moves_per_round"] =
      benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
  if (seats == 3) state.SetLabel("aim: 20k rounds/s or more");
}
BENCHMARK(BM_BotRound)->Arg(3)->Arg(2)->ArgName("seats");

void BM_Deal(benchmark::State& state) {
  std::uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(deal_round(deck(), config(3), seed++));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Deal);

// A mid-round position: ten moves into a three-seat round.
Round mid_round() {
  Round r = *deal_round(deck(), config(3), 42);
  std::vector<Bot> bots{Bot(1), Bot(2), Bot(3)};
  for (int i = 0; i < 10 && !r.over; ++i)
    apply(r, r.turn, bots[static_cast<std::size_t>(r.turn)].choose(seat_view(r, r.turn)));
  return r;
}

void BM_BotChoose(benchmark::State& state) {
  const Round r = mid_round();
  const SeatView v = seat_view(r, r.turn);
  Bot bot(7);
  for (auto _ : state) benchmark::DoNotOptimize(bot.choose(v));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BotChoose);

void BM_ViewJson(benchmark::State& state) {
  const Round r = mid_round();
  for (auto _ : state) benchmark::DoNotOptimize(view(r, r.turn));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViewJson);

void BM_ScoreCaptures(benchmark::State& state) {
  const Round r = mid_round();
  std::vector<int> all;
  for (const auto& c : r.captured) all.insert(all.end(), c.begin(), c.end());
  for (auto _ : state) benchmark::DoNotOptimize(score_captures(*r.deck, all));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreCaptures);

}  // namespace

BENCHMARK_MAIN();
