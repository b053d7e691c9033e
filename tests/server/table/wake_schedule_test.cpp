// The schedule of the tables' next moments: what is due by a time, in what order, and how a
// table filed again or taken off moves out of the way.

#include "server/table/wake_schedule.hpp"

#include <gtest/gtest.h>

namespace drovik::server {
namespace {

using Ids = std::vector<std::string>;

TEST(WakeSchedule, GivesWhatIsDueEarliestFirstAndTiesInIdOrder) {
  WakeSchedule s;
  EXPECT_EQ(s.earliest(), -1);
  s.file("practice-3", 500);
  s.file("dv-rookie-1", 200);
  s.file("practice-2", 500);
  s.file("mg-rookie-4", 900);
  EXPECT_EQ(s.earliest(), 200);
  struct Case {
    int64_t now;
    Ids due;
  };
  for (const Case& c : {Case{199, {}}, Case{200, {"dv-rookie-1"}},
                        Case{500, {"dv-rookie-1", "practice-2", "practice-3"}},
                        Case{5000, {"dv-rookie-1", "practice-2", "practice-3", "mg-rookie-4"}}})
    EXPECT_EQ(s.due(c.now), c.due) << "at " << c.now;
  EXPECT_EQ(s.due(5000).size(), 4u) << "asking does not take anything off";
}

TEST(WakeSchedule, FilingAgainMovesATableAndMinusOneTakesItOff) {
  WakeSchedule s;
  s.file("a", 100);
  s.file("b", 300);
  s.file("a", 400);
  EXPECT_EQ(s.size(), 2u) << "a table is filed once, under its latest moment";
  EXPECT_EQ(s.due(350), Ids{"b"});
  EXPECT_EQ(s.earliest(), 300);
  s.file("b", -1);
  EXPECT_EQ(s.earliest(), 400);
  s.remove("a");
  s.remove("never filed");
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.earliest(), -1);
  s.file("c", 0);
  s.clear();
  EXPECT_TRUE(s.due(1000).empty());
}

}  // namespace
}  // namespace drovik::server
