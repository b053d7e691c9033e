#pragma once

#include <cstdint>
#include <string>

namespace drovik {

// Whole number with thousands separators: 1234567 -> "1,234,567", -3000 -> "-3,000".
std::string format_num(std::int64_t n);

// Compact amount: from 10,000 on one decimal with K, M or B ("15.0K", "1.0M"); below that the
// separated form. The tier is picked on the unrounded value, so 999,999 gives "1000.0K".
std::string format_short(std::int64_t n);

}  // namespace drovik
