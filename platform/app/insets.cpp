/*
 * Works out the canvas-unit margins from a command-line override if there is one, and otherwise by
 * scaling the safe area's window-pixel edges with the height that map_canvas gives.
 */
#include "platform/app/insets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace drovik::app {

namespace {
constexpr double FAKE_NOTCH_BOTTOM = 34.0;
const std::string FAKE_NOTCH = "--fake-notch=";
}  // namespace

double leading_number(const std::string& text) {
  // Only a plain decimal: optional sign, digits, optional fraction. No exponents, hex, inf or nan.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t end = i;
  bool any = i > digits_start;
  // A point counts only with a digit after it: "44." reads as 44, ".5" as 0.5.
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > i + 1) {
      any = true;
      end = j;
    }
  }
  if (!any) return 0.0;
  // strtod gets just the checked prefix, so "1e3" gives 1 and "0x10" gives 0.
  return std::strtod(text.substr(0, end).c_str(), nullptr);
}

Insets compute_insets(const std::vector<std::string>& args, gui::Vec2 window, SafeArea safe,
                      bool is_mobile) {
  for (const std::string& arg : args) {
    if (arg.rfind(FAKE_NOTCH, 0) != 0) continue;
    std::string value = arg.substr(FAKE_NOTCH.size());
    value = value.substr(0, value.find('='));
    // Neither rounded nor clamped, unlike the measured insets below.
    return {leading_number(value), FAKE_NOTCH_BOTTOM};
  }
  if (window.y <= 0 || !is_mobile) return {0.0, 0.0};
  // Canvas units per window pixel: a 1080 x 2340 window has a canvas 780 high, so k is 1/3 and a
  // top edge at 100 becomes 33.
  const double k = map_canvas(window).canvas.y / window.y;
  const double top = std::max(0.0, safe.top * k);
  const double bottom = std::max(0.0, (window.y - safe.bottom) * k);
  // std::round rounds halves away from zero.
  return {std::round(top), std::round(bottom)};
}

}  // namespace drovik::app
