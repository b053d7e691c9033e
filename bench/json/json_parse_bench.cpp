// Parse time of a table update of about 1 MiB with Boost.JSON, as the client parses them: into
// the default heap, and into one arena per message (what the link does, json::parse_message).
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <string>

#include "bench/json/update_message.hpp"
#include "platform/json/loose.hpp"

namespace {

using drovik::bench::message;

void BM_ParseUpdate(benchmark::State& state) {
  const std::string& text = message();
  for (auto _ : state) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error);
    benchmark::DoNotOptimize(value);
    if (error) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseUpdate)->Unit(benchmark::kMillisecond);

void BM_ParseUpdateMonotonic(benchmark::State& state) {
  const std::string& text = message();
  for (auto _ : state) {
    // One arena per message, freed at once when the message has been handled.
    boost::json::monotonic_resource arena;
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error, &arena);
    benchmark::DoNotOptimize(value);
    if (error) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseUpdateMonotonic)->Unit(benchmark::kMillisecond);

// What the table link does with every message it receives.
void BM_ParseMessage(benchmark::State& state) {
  const std::string& text = message();
  for (auto _ : state) {
    auto parsed = drovik::json::parse_message(text);
    benchmark::DoNotOptimize(parsed);
    if (!parsed) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel("aim: >= 2.5x bench_json_compare's nlohmann");
}
BENCHMARK(BM_ParseMessage)->Unit(benchmark::kMillisecond);

void BM_ParseUpdateReusedBuffer(benchmark::State& state) {
  const std::string& text = message();
  // A first buffer sized for a large message: most updates then need no heap at all.
  static unsigned char buffer[4 << 20];
  for (auto _ : state) {
    boost::json::monotonic_resource arena(buffer, sizeof(buffer));
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error, &arena);
    benchmark::DoNotOptimize(value);
    if (error) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseUpdateReusedBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
