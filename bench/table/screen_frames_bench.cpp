// CPU per frame of the screens a player sees most, in the software renderer of the offscreen
// driver: the table mid-round (on the player's turn, and on another's) and the lobby's
// onboarding, home and rooms screens, each at 360 x 640 and 720 x 1280. Every frame is timed on
// its own; the median and the 99th percentile are printed beside their aims (the table: median
// <= 1 ms, p99 <= 2 ms; the lobby: p99 <= 4 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/table/mid_round.hpp"
#include "client/game/table_screen.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/store.hpp"
#include "client/ui/home_screen.hpp"
#include "client/ui/onboard_screen.hpp"
#include "client/ui/rooms_screen.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace {

using drovik::bench::mid_round_state;
using drovik::bench::SilentTransport;

drovik::test::HarnessOptions window(benchmark::State& state) {
  drovik::test::HarnessOptions options;
  options.window = {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
  return options;
}

// Steps frames of 1/60 s, each timed alone, and reports their median and 99th percentile.
void time_frames(benchmark::State& state, drovik::test::ScreenHarness& h, const char* aim) {
  h.step(30);  // images and glyphs loaded outside the timing
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    h.step();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    ms.push_back(spent.count());
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.SetLabel(aim);
}

void BM_TableFrame(benchmark::State& state) {
  drovik::test::ScreenHarness h(window(state));
  drovik::ScopedService<drovik::Net> net{
      std::make_unique<drovik::Net>(std::make_unique<SilentTransport>())};
  auto* screen = h.show(std::make_unique<drovik::TableScreen>());
  screen->deliver(boost::json::object{
      {"t", "update"}, {"st", mid_round_state()}, {"ev", boost::json::array()}});
  time_frames(state, h, "aim: median <= 1 ms, p99 <= 2 ms");
}
BENCHMARK(BM_TableFrame)->Args({360, 640})->Args({720, 1280})->Iterations(600);

// The same table while another seat plays: no timer and no pulse, nothing on it moves, so its
// frames change nothing and are neither drawn nor presented.
void BM_TableFrameOthersTurn(benchmark::State& state) {
  drovik::test::ScreenHarness h(window(state));
  drovik::ScopedService<drovik::Net> net{
      std::make_unique<drovik::Net>(std::make_unique<SilentTransport>())};
  auto* screen = h.show(std::make_unique<drovik::TableScreen>());
  boost::json::object st = mid_round_state();
  st["view"].as_object()["turn"] = 1;
  st["legal"] = boost::json::array();
  screen->deliver(
      boost::json::object{{"t", "update"}, {"st", std::move(st)}, {"ev", boost::json::array()}});
  time_frames(state, h, "aim: median <= 1 ms, p99 <= 2 ms");
}
BENCHMARK(BM_TableFrameOthersTurn)->Args({360, 640})->Args({720, 1280})->Iterations(600);

// A signed-in player whose server has not answered yet: what the screen draws by itself.
template <class S>
void BM_LobbyFrame(benchmark::State& state) {
  drovik::test::ScreenHarness h(window(state));
  drovik::ScopedService<drovik::Net> net{
      std::make_unique<drovik::Net>(std::make_unique<SilentTransport>())};
  drovik::store().data["account"] = {{"id", "p1"}, {"token", "t1"}};
  h.show(std::make_unique<S>());
  time_frames(state, h, "aim: p99 <= 4 ms");
}
BENCHMARK(BM_LobbyFrame<drovik::HomeScreen>)->Args({360, 640})->Args({720, 1280})->Iterations(600);
BENCHMARK(BM_LobbyFrame<drovik::OnboardScreen>)
    ->Args({360, 640})
    ->Args({720, 1280})
    ->Iterations(600);
BENCHMARK(BM_LobbyFrame<drovik::RoomsScreen>)->Args({360, 640})->Args({720, 1280})->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  ::setenv("DROVIK_RESOURCES", DROVIK_RESOURCES_DIR, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
