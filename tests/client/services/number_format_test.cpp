#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "client/services/ui_theme.hpp"

namespace drovik {
namespace {

struct NumberCase {
  std::int64_t n;
  const char* num;
  const char* short_form;
};

// The tier of the short form is picked before rounding, so the tops of the K and M tiers read
// 1000.0; amounts under 10,000 keep their separator.
const NumberCase NUMBER_CASES[] = {
    {0, "0", "0"},
    {7, "7", "7"},
    {999, "999", "999"},
    {1000, "1,000", "1,000"},
    {3000, "3,000", "3,000"},
    {9999, "9,999", "9,999"},
    {10000, "10,000", "10.0K"},
    {15000, "15,000", "15.0K"},
    {15050, "15,050", "15.1K"},
    {100000, "100,000", "100.0K"},
    {999999, "999,999", "1000.0K"},
    {1000000, "1,000,000", "1.0M"},
    {100000000, "100,000,000", "100.0M"},
    {999999999, "999,999,999", "1000.0M"},
    {1000000000, "1,000,000,000", "1.0B"},
    {-7, "-7", "-7"},
    {-999, "-999", "-999"},
    {-3000, "-3,000", "-3,000"},
    {-25000, "-25,000", "-25.0K"},
    {-1234567, "-1,234,567", "-1.2M"},
};

TEST(NumberFormat, ExampleTable) {
  for (const NumberCase& c : NUMBER_CASES) {
    EXPECT_EQ(UiTheme::num(c.n), c.num) << c.n;
    EXPECT_EQ(UiTheme::short_num(c.n), c.short_form) << c.n;
  }
}

TEST(NumberFormat, ExtremesDoNotOverflow) {
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(UiTheme::num(lowest), "-9,223,372,036,854,775,808");
  EXPECT_EQ(UiTheme::short_num(lowest), "-9223372036.9B");
}

}  // namespace
}  // namespace drovik
