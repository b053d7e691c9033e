// Mutated table messages through the table screen, as the link delivers them, with taps at random
// points between frames. Bounded here (a fixed seed, a few thousand messages, a few hundred under
// the sanitizers); tests/fuzz/table_fuzz runs the same with more messages and reports the figures.
//
//   DROVIK_FUZZ_MESSAGES   how many messages (default 2000, 600 under the sanitizers)
//   DROVIK_FUZZ_SEED       the seed (default 23)
//
// Besides not crashing, the screen must stay within bounds after every frame, and the longest
// frame is printed (the script checks it; a unit test never times the machine).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "client/game/table_bounds.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/message_mutator.hpp"
#include "tests/client/game/table_harness.hpp"
#include "tests/support/under_sanitizers.hpp"

namespace drovik {
namespace {

using test::MessageMutator;
using test::TableHarness;

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Cards the screen may hold at once: hand, floor and own captures of a deck each, a pick, the
// flights of one update, the shaken cards, the pile and the opponents' backs.
constexpr std::size_t MAX_CARDS = 8 * TableBounds::DECK;

// Every message is drawn, and a drawn frame costs some ten times more under the sanitizers: on a
// busy two-core machine 2000 of them there outlasted CTest's five minutes.
constexpr long DEFAULT_MESSAGES = drovik::test::UNDER_SANITIZERS ? 600 : 2000;

TEST(TableFuzz, MutatedMessagesNeverCrashFreezeOrOverflowTheTable) {
  const long messages = env_number("DROVIK_FUZZ_MESSAGES", DEFAULT_MESSAGES);
  const auto seed = static_cast<std::uint32_t>(env_number("DROVIK_FUZZ_SEED", 23));
  for (const char* room : {"dv-rookie", "mg-rookie"}) {
    SCOPED_TRACE(room);
    const int players = std::string(room).starts_with("mg") ? 2 : 3;
    MessageMutator mutator(seed, players);
    std::mt19937 random(seed);
    const double steps[] = {1.0 / 60.0, 1.0 / 60.0, 0.25, 1.0};
    double longest_frame = 0.0;
    int tables = 0;
    std::unique_ptr<TableHarness> t;
    TableScreen* screen = nullptr;
    for (long i = 0; i < messages / 2; ++i) {
      // A fatal error, a kick or a tap on LEAVE ends the table: sit down at a new one.
      if (!t || t->harness().main().current() != screen) {
        t.reset();
        t = std::make_unique<TableHarness>(room);
        screen = &t->screen();
        ++tables;
      }
      auto message = json::parse_object(mutator.next());
      if (message) t->push(*message);  // what is not an object never leaves the link
      if (random() % 8 == 0) {
        const gui::Vec2 at{static_cast<float>(random() % 360), static_cast<float>(random() % 640)};
        t->harness().tap(at);
      }
      const auto before = std::chrono::steady_clock::now();
      t->harness().step(1, steps[random() % 4]);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
      longest_frame = std::max(longest_frame, took.count());
      if (t->harness().main().current() != screen) continue;
      ASSERT_LE(TableHarness::find_all(*screen, "CardView").size(), MAX_CARDS) << "message " << i;
    }
    // Whatever came before, a valid update is drawn once the pipeline has caught up.
    t.reset();  // one harness at a time
    t = std::make_unique<TableHarness>(room);
    boost::json::object last = test::playing(test::view({1}, {2}, players), {}, players);
    last["round"] = 777;
    t->update(last);
    t->harness().run_for(1.0);
    EXPECT_FALSE(TableHarness::labels_with(t->screen(), "ROUND 777").empty());
    std::printf("FUZZ room=%s seed=%u messages=%ld tables=%d longest_frame_ms=%.1f\n", room, seed,
                messages / 2, tables, longest_frame * 1000.0);
  }
}

}  // namespace
}  // namespace drovik
