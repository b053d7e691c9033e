// The deal check on the table screen: the screen answers the commitment with a seed, and the
// result panel shows "FAIR DEAL" or "DEAL MISMATCH", whose tap shows what was checked.

#include <gtest/gtest.h>

#include "client/game/deal_detail.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/result_panel.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/cheating_table.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using test::ScriptedDeal;
using test::TableHarness;

// Plays the scripted round into the screen, answering with the seed the screen sent.
const ResultPanel* play(TableHarness& t, const ScriptedDeal& server) {
  t.push(server.waiting());
  t.harness().run_for(0.1);
  std::string seed;
  for (const auto& m : t.sent()) {
    if (json::get_text(m, "t") == "seed" && json::get_text(m, "commit") == server.commitment())
      seed = json::get_text(m, "seed");
  }
  EXPECT_EQ(seed.size(), 32u) << "the screen did not answer the commitment with a seed";
  for (const auto& update : server.round(seed)) t.push(update);
  t.harness().run_for(8.0);
  return t.screen().prompts().result();
}

TEST(TableDealMark, AnHonestRoundIsMarkedFairAndItsTapShowsTheChecks) {
  TableHarness t;
  const ResultPanel* panel = play(t, ScriptedDeal());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->deal_mark(), nullptr);
  EXPECT_EQ(panel->deal_mark_text()->text(), "FAIR DEAL");
  EXPECT_EQ(panel->deal_mark_text()->get_color("font_color"), UiTheme::GOOD);
  t.tap(*panel->deal_mark());
  t.harness().run_for(0.1);
  const std::string commitment = ScriptedDeal().commitment();
  EXPECT_FALSE(TableHarness::labels_with(t.screen(), commitment.substr(0, 32)).empty());
  EXPECT_FALSE(TableHarness::labels_with(t.screen(), "OK  your hand: 7 cards").empty());
  t.harness().capture(t.harness().out_path("deal_detail_fair.png"));
}

TEST(TableDealMark, ACheatingServerIsMarkedAMismatchAndTheFailedCheckNamed) {
  TableHarness t;
  const ResultPanel* panel = play(t, ScriptedDeal(ScriptedDeal::Cheat::turned));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->deal_mark(), nullptr);
  EXPECT_EQ(panel->deal_mark_text()->text(), "DEAL MISMATCH");
  EXPECT_EQ(panel->deal_mark_text()->get_color("font_color"), UiTheme::BAD);
  t.harness().capture(t.harness().out_path("deal_mark_mismatch.png"));
  t.tap(*panel->deal_mark());
  t.harness().run_for(0.1);
  EXPECT_FALSE(TableHarness::labels_with(t.screen(), "NO  from the pile: 2 cards").empty());
}

}  // namespace
}  // namespace drovik
