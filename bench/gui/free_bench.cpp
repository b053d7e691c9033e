// Freeing many sibling controls at the end of a frame: the time should grow with their number,
// not its square (a hostile table message can ask for tens of thousands of cards).
#include <benchmark/benchmark.h>

#include "platform/gui/root.hpp"

namespace {

void BM_FreeSiblings(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    drovik::gui::Root root;
    auto* hand = root.make<drovik::gui::Control>();
    for (int i = 0; i < count; ++i)
      hand->make<drovik::gui::Control>()->make<drovik::gui::Control>();
    for (const auto& card : hand->children()) card->queue_free();
    state.ResumeTiming();
    root.free_queued();
    benchmark::DoNotOptimize(hand->child_count());
  }
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_FreeSiblings)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();
BENCHMARK_MAIN();
