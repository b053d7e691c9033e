/*
 * Formats signed integers for display, in full or in compact form. Both ways split off the sign,
 * work on the unsigned magnitude and put the sign back in front.
 */
#include "client/services/number_format.hpp"

#include <cstdio>

namespace drovik {
namespace {

// Absolute value without overflow for the most negative number.
std::uint64_t magnitude(std::int64_t n) {
  return n < 0 ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
}

std::string grouped(std::uint64_t a) {
  std::string digits = std::to_string(a);
  std::string out;
  // The first group takes one to three digits: 1234567 has seven, so "1" leads and "234" and "567"
  // follow. A multiple of three takes a full group, since a lead of 0 would begin with a comma.
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) {
    out.push_back(',');
    out.append(digits, i, 3);
  }
  return out;
}

std::string one_decimal(std::uint64_t a, double unit, char suffix) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f%c", static_cast<double>(a) / unit, suffix);
  return buf;
}

}  // namespace

std::string format_num(std::int64_t n) {
  return (n < 0 ? "-" : "") + grouped(magnitude(n));
}

std::string format_short(std::int64_t n) {
  const std::uint64_t a = magnitude(n);
  const std::string sign = n < 0 ? "-" : "";
  // Tested from the largest unit down, because each test is only a lower bound.
  if (a >= 1'000'000'000ULL) return sign + one_decimal(a, 1e9, 'B');
  if (a >= 1'000'000ULL) return sign + one_decimal(a, 1e6, 'M');
  if (a >= 10'000ULL) return sign + one_decimal(a, 1e3, 'K');
  return sign + grouped(a);
}

}  // namespace drovik
