// One redraw of a full mid-round table, a typical update (a few KB) parsed, applied and redrawn,
// and an update of about 1 MiB (the largest message the client accepts) parsed and applied, on
// the offscreen app with a link that never connects. Messages are parsed as the link parses them
// (json::parse_message) and handed over as it hands them (moved). Aims are in each label.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "bench/table/mid_round.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/opponent_panels.hpp"
#include "client/game/table_screen.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/support/tree.hpp"

namespace {

using boost::json::array;
using boost::json::object;
using drovik::bench::big_update;
using drovik::bench::mid_round_state;
using drovik::bench::SilentTransport;

struct Table {
  drovik::test::ScreenHarness harness;
  drovik::ScopedService<drovik::Net> net{
      std::make_unique<drovik::Net>(std::make_unique<SilentTransport>())};
  drovik::TableScreen* screen = harness.show(std::make_unique<drovik::TableScreen>());

  // A fresh screen, as at the start of a visit.
  void reopen() {
    screen = harness.show(std::make_unique<drovik::TableScreen>());
    harness.root().free_queued();
  }
  std::size_t floor_cards() {
    return drovik::test::find_first<drovik::FloorView>(*screen)->laid().size();
  }
  std::size_t hand_cards() {
    return drovik::test::find_first<drovik::HandRow>(*screen)->laid().size();
  }
};

void BM_RedrawMidRound(benchmark::State& state) {
  Table t;
  const object update{{"t", "update"}, {"st", mid_round_state()}, {"ev", array()}};
  for (auto _ : state) {
    // An update without events is applied and drawn at once.
    t.screen->deliver(update);
    // The controls of the previous redraw go at the end of a frame; here, at once.
    t.harness.root().free_queued();
  }
  // What one redraw placed, to show it drew the whole table.
  state.counters["floor"] = static_cast<double>(t.floor_cards());
  state.counters["hand"] = static_cast<double>(t.hand_cards());
  auto* panels = drovik::test::find_first<drovik::OpponentPanels>(*t.screen);
  state.counters["panels"] =
      static_cast<double>((panels->panel(1) != nullptr) + (panels->panel(2) != nullptr));
}
BENCHMARK(BM_RedrawMidRound)->Unit(benchmark::kMicrosecond);

void BM_ParseAndApplyUpdate1MiB(benchmark::State& state) {
  Table t;
  const std::string text = big_update();
  for (auto _ : state) {
    // As the first update of a visit: its events are not animated, only drawn over.
    state.PauseTiming();
    t.reopen();
    state.ResumeTiming();
    auto message = drovik::json::parse_message(text);
    t.screen->deliver(std::move(*message));
    t.harness.root().free_queued();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel("aim: median <= 8 ms");
  state.counters["events"] =
      static_cast<double>(drovik::json::get_list(*drovik::json::parse_object(text), "ev").size());
  state.counters["floor"] = static_cast<double>(t.floor_cards());
}
BENCHMARK(BM_ParseAndApplyUpdate1MiB)->Unit(benchmark::kMillisecond);

// A typical update: the mid-round table with one card moved from the hand to the floor and back
// by turns, so that every update changes what the table shows. With events the table would
// animate over many frames; their frames are what bench_screen_frames times.
void BM_TypicalUpdate(benchmark::State& state) {
  Table t;
  const bool paint = state.range(0) != 0;
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    object st = mid_round_state();
    object& view = st["view"].as_object();
    if (i == 1) {
      view["hand"].as_array().pop_back();
      view["floor"].as_array().push_back(48);
    }
    texts[i] = boost::json::serialize(object{{"t", "update"}, {"st", st}, {"ev", array()}});
  }
  t.harness.step(30);  // images and glyphs loaded outside the timing
  std::size_t bytes = 0;
  int turn = 0;
  for (auto _ : state) {
    const std::string& text = texts[turn ^= 1];
    auto message = drovik::json::parse_message(text);
    t.screen->deliver(std::move(*message));
    // The frame that shows it: the controls of the previous redraw freed, then painted.
    if (paint) {
      t.harness.step();
    } else {
      t.harness.root().free_queued();
    }
    bytes += text.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["message_bytes"] = static_cast<double>(texts[0].size());
  state.SetLabel(paint ? "and its frame painted (360 x 640)" : "aim: <= 1 ms");
}
BENCHMARK(BM_TypicalUpdate)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A burst of updates without events arriving in one frame, as a flooding server sends them: the
// table is drawn a few times, not once per update.
void BM_BurstOfUpdates(benchmark::State& state) {
  Table t;
  const auto count = static_cast<int>(state.range(0));
  object message{{"t", "update"}, {"st", mid_round_state()}, {"ev", array()}};
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) t.screen->deliver(message);
    t.harness.step(2);  // the frame it arrived in, and the next, where the backlog is applied
  }
  state.counters["updates"] = count;
}
BENCHMARK(BM_BurstOfUpdates)->Arg(3000)->Unit(benchmark::kMillisecond);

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
