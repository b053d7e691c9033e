// The same 1 MiB table update parsed by Boost.JSON (as the client's link parses it), nlohmann's
// JSON and simdjson, to weigh the client's parser against the others. simdjson is timed two ways:
// its DOM, and its on-demand parser walking every value and building the client's tree from
// them, which is what adopting it would take (the table keeps the tree and bounds it in place).
// A walk that builds nothing is timed too: the least on-demand parsing could cost.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <boost/json.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/json/update_message.hpp"
#include "platform/json/loose.hpp"

namespace {

using drovik::bench::message;
namespace od = simdjson::ondemand;

// Call after the timing loop, when iterations() holds the runs done: 100 runs over 1,000,000 bytes
// report 100,000,000 bytes, from which the library works out a rate.
void processed(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The result is made and destroyed inside the loop, so the time covers freeing the tree as well as
// parsing. A failed parse ends the benchmark with an error instead of passing for a very fast run.
void BM_BoostJsonArena(benchmark::State& state) {
  const std::string& text = message();
  for (auto _ : state) {
    auto parsed = drovik::json::parse_message(text);
    benchmark::DoNotOptimize(parsed);
    if (!parsed) state.SkipWithError("parse failed");
  }
  processed(state, text);
  state.SetLabel("aim: >= 2.5x nlohmann");
}
BENCHMARK(BM_BoostJsonArena)->Unit(benchmark::kMillisecond);

void BM_Nlohmann(benchmark::State& state) {
  const std::string& text = message();
  for (auto _ : state) {
    // No callback, and exceptions off: bad text then gives a discarded value, which the check
    // below looks for, rather than a throw.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(parsed);
    if (parsed.is_discarded()) state.SkipWithError("parse failed");
  }
  processed(state, text);
}
BENCHMARK(BM_Nlohmann)->Unit(benchmark::kMillisecond);

void BM_SimdjsonDom(benchmark::State& state) {
  const std::string& text = message();
  // simdjson may read past the end of its input, so it needs spare bytes there. The padded copy is
  // made once, outside the timing, and the parser is kept across iterations so that its buffers
  // are reused.
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  processed(state, text);
}
BENCHMARK(BM_SimdjsonDom)->Unit(benchmark::kMillisecond);

// Every value of `v` into a Boost.JSON value; false on an error.
bool build(od::value v, boost::json::value& out) {
  od::json_type type;
  if (v.type().get(type) != simdjson::SUCCESS) return false;
  switch (type) {
    case od::json_type::object: {
      // emplace_object keeps the memory resource of out, so everything built below it lands in the
      // caller's arena.
      boost::json::object& record = out.emplace_object();
      od::object fields;
      if (v.get_object().get(fields) != simdjson::SUCCESS) return false;
      for (auto field : fields) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) return false;
        // The key is read before the value because the on-demand parser moves forward through the
        // text. record[key] adds a null slot for the recursive call to fill; a repeated key finds
        // the same slot, so its later value wins.
        if (!build(field.value(), record[key])) return false;
      }
      return true;
    }
    case od::json_type::array: {
      boost::json::array& list = out.emplace_array();
      od::array entries;
      if (v.get_array().get(entries) != simdjson::SUCCESS) return false;
      for (auto entry : entries) {
        od::value item;
        if (entry.get(item) != simdjson::SUCCESS) return false;
        // The reference to the new slot stays good through the recursion, since list grows again
        // only after build returns.
        if (!build(item, list.emplace_back(nullptr))) return false;
      }
      return true;
    }
    case od::json_type::number: {
      std::int64_t number = 0;
      // Integers are tried first so that 14 stays an int64 in the tree; 2.5 fails here, is left
      // unread, and goes to the double read below.
      if (v.get_int64().get(number) == simdjson::SUCCESS) {
        out = number;
        return true;
      }
      double real = 0.0;
      if (v.get_double().get(real) != simdjson::SUCCESS) return false;
      out = real;
      return true;
    }
    case od::json_type::string: {
      std::string_view text;
      if (v.get_string().get(text) != simdjson::SUCCESS) return false;
      // The assignment copies the characters into the tree, which is needed because text points
      // into memory the parser reuses for the next document.
      out = boost::json::string_view(text.data(), text.size());
      return true;
    }
    case od::json_type::boolean: {
      bool flag = false;
      if (v.get_bool().get(flag) != simdjson::SUCCESS) return false;
      out = flag;
      return true;
    }
    case od::json_type::null:
      out = nullptr;
      return true;
  }
  return false;
}

// Every value visited and read, nothing kept.
bool walk(od::value v, std::uint64_t& seen) {
  od::json_type type;
  if (v.type().get(type) != simdjson::SUCCESS) return false;
  // Each value adds one, and keys and strings add their length, so {"t":"go"} gives 1 + 1 + 1 + 2
  // = 5. The caller passes the total to DoNotOptimize, which gives the reads a used result.
  ++seen;
  switch (type) {
    case od::json_type::object: {
      od::object fields;
      if (v.get_object().get(fields) != simdjson::SUCCESS) return false;
      for (auto field : fields) {
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) return false;
        seen += key.size();
        if (!walk(field.value(), seen)) return false;
      }
      return true;
    }
    case od::json_type::array: {
      od::array entries;
      if (v.get_array().get(entries) != simdjson::SUCCESS) return false;
      for (auto entry : entries) {
        od::value item;
        if (entry.get(item) != simdjson::SUCCESS || !walk(item, seen)) return false;
      }
      return true;
    }
    case od::json_type::number: {
      double real = 0.0;
      return v.get_double().get(real) == simdjson::SUCCESS;
    }
    case od::json_type::string: {
      std::string_view text;
      if (v.get_string().get(text) != simdjson::SUCCESS) return false;
      seen += text.size();
      return true;
    }
    case od::json_type::boolean: {
      bool flag = false;
      return v.get_bool().get(flag) == simdjson::SUCCESS;
    }
    case od::json_type::null:
      return true;
  }
  return false;
}

// BUILD picks the work at compile time, so both variants share the same parser setup and differ
// only in what they do with the values.
template <bool BUILD>
void BM_SimdjsonOnDemand(benchmark::State& state) {
  const std::string& text = message();
  const simdjson::padded_string padded(text);
  od::parser parser;
  for (auto _ : state) {
    od::document document;
    od::value root;
    // Values are checked only as they are reached, so success here does not prove the whole text
    // valid; ok must also take in the result of build or walk. The && below keeps them from using
    // a root that was not set.
    bool ok = parser.iterate(padded).get(document) == simdjson::SUCCESS &&
              document.get_value().get(root) == simdjson::SUCCESS;
    if constexpr (BUILD) {
      // A fresh arena for each iteration, its first block sized from the text. The tree shares
      // ownership of it, so both go at the end of the iteration, within the timing.
      boost::json::value tree(
          boost::json::make_shared_resource<boost::json::monotonic_resource>(text.size()));
      ok = ok && build(root, tree);
      benchmark::DoNotOptimize(tree);
    } else {
      std::uint64_t seen = 0;
      ok = ok && walk(root, seen);
      benchmark::DoNotOptimize(seen);
    }
    if (!ok) state.SkipWithError("parse failed");
  }
  processed(state, text);
  state.SetLabel(BUILD ? "building the client's tree" : "reading every value, keeping nothing");
}
BENCHMARK(BM_SimdjsonOnDemand<true>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonOnDemand<false>)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
