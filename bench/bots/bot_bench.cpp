// Time per decision of the strong bot on one core: the first move of a round (the most moves to
// weigh), a move half way through, and the GO or STOP question.
#include <benchmark/benchmark.h>

#include "bench/support/bench_deck.hpp"
#include "server/bots/bot.hpp"
#include "server/bots/strong_bot.hpp"
#include "server/rules/round.hpp"

namespace {

using namespace drovik::rules;
using drovik::bench::deck;

// Views of the seat at turn: after `moves` easy-bot moves, or at the first GO or STOP question.
std::vector<SeatView> views(int seats, int moves, bool deciding) {
  std::vector<SeatView> out;
  for (std::uint64_t seed = 1; out.size() < 32 && seed < 5000; ++seed) {
    RoundConfig cfg;
    cfg.seats = seats;
    cfg.stake = 1;
    Round r = *deal_round(deck(), cfg, seed);
    Bot bot(seed);
    for (int m = 0; !r.over && m < 400; ++m) {
      const bool wanted =
          deciding ? r.phase == Phase::Drovik : m == moves && r.phase == Phase::Play;
      if (wanted) {
        out.push_back(seat_view(r, r.turn));
        break;
      }
      apply(r, r.turn, bot.choose(seat_view(r, r.turn)));
    }
  }
  return out;
}

void run(benchmark::State& state, const std::vector<SeatView>& vs) {
  std::size_t i = 0;
  StrongBot bot(7);
  for (auto _ : state) benchmark::DoNotOptimize(bot.choose(vs[i++ % vs.size()]));
}

void BM_StrongFirstMove(benchmark::State& state) {
  run(state, views(static_cast<int>(state.range(0)), 0, false));
}
BENCHMARK(BM_StrongFirstMove)->ArgName("seats")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StrongMidRound(benchmark::State& state) {
  run(state, views(static_cast<int>(state.range(0)), 8, false));
}
BENCHMARK(BM_StrongMidRound)->ArgName("seats")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StrongGoOrStop(benchmark::State& state) {
  run(state, views(static_cast<int>(state.range(0)), 0, true));
}
BENCHMARK(BM_StrongGoOrStop)->ArgName("seats")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
