// One redraw of a full mid-round table, and parsing and applying an update of about 1 MiB (the
// largest message the client accepts), on the offscreen app with a link that never connects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <boost/json.hpp>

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

// Nothing leaves the process: the match request is never answered.
class SilentTransport : public drovik::NetTransport {
 public:
  void request(drovik::net::HttpRequest, drovik::net::HttpCallback) override {}
  std::unique_ptr<drovik::TableSocket> connect(const std::string&, std::size_t) override {
    return nullptr;
  }
};

array ids(std::initializer_list<int> cards) {
  array out;
  for (int id : cards) out.push_back(id);
  return out;
}

object score(int total) {
  return object{{"total", total},
                {"counts", object{{"gwang", 2}, {"yeol", 4}, {"tti", 3}, {"pi", 11}}},
                {"parts", object{{"pi", 1}, {"godori", 5}}}};
}

// Three seats deep into a round: a full floor, a full hand, many captured cards each.
object mid_round_state() {
  array seats;
  for (int i = 0; i < 3; ++i) {
    seats.push_back(object{{"name", "Seat " + std::to_string(i)},
                           {"avatar", i},
                           {"coins", 125000},
                           {"bot", i > 0},
                           {"auto", i == 2}});
  }
  const array captured = ids({0, 8, 4, 12, 16, 20, 1, 5, 9, 2, 3, 6, 7, 10, 11, 14, 15, 18, 41});
  object view{{"turn", 0},
              {"dealer", 1},
              {"phase", "play"},
              {"floor", ids({13, 17, 21, 25, 29, 33, 37, 42, 46, 22, 23, 26})},
              {"hand", ids({24, 28, 32, 36, 40, 44, 48})},
              {"hands", ids({7, 6, 6})},
              {"pile", 12},
              {"go", ids({1, 0, 0})},
              {"shakes", ids({0, 1, 0})},
              {"bombs", ids({0, 0, 1})},
              {"passes", ids({1, 0, 0})},
              {"scores", array{score(5), score(3), score(1)}},
              {"captured", array{captured, captured, captured}},
              {"threshold", 3},
              {"mission", object{{"mult", 2}, {"cards", ids({8, 45})}}}};
  array legal;
  for (int id : {24, 28, 32, 36, 40, 44, 48}) legal.push_back(object{{"t", "play"}, {"card", id}});
  legal.push_back(object{{"t", "flip"}});
  return object{{"you", 0},
                {"phase", "playing"},
                {"round", 7},
                {"mult", 2},
                {"room", object{{"id", "dv-rookie"}, {"name", "Rookie Table"}, {"stake", 100}}},
                {"seats", seats},
                {"view", view},
                {"legal", legal},
                {"deadline", 15000}};
}

// The mid-round state with events appended until the message is about 1 MiB.
std::string big_update() {
  array events;
  object message{{"t", "update"}, {"st", mid_round_state()}, {"ev", array()}};
  std::size_t size = boost::json::serialize(message).size();
  int i = 0;
  while (size < (1u << 20)) {
    object event{{"e", "capture"}, {"seat", i % 3}, {"cards", ids({i % 48, (i + 1) % 48})}};
    size += boost::json::serialize(event).size() + 1;
    events.push_back(std::move(event));
    ++i;
  }
  message["ev"] = std::move(events);
  return boost::json::serialize(message);
}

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
    const auto message = drovik::json::parse_object(text);
    t.screen->deliver(*message);
    t.harness.root().free_queued();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["events"] =
      static_cast<double>(drovik::json::get_list(*drovik::json::parse_object(text), "ev").size());
  state.counters["floor"] = static_cast<double>(t.floor_cards());
}
BENCHMARK(BM_ParseAndApplyUpdate1MiB)->Unit(benchmark::kMillisecond);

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
