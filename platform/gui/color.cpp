/*
 * Reads hex colour text in pairs of digits into 8-bit channels for rgb8(), and gives BLACK for a
 * wrong length or digit.
 */
#include "platform/gui/color.hpp"

namespace drovik::gui {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return BLACK;
  // Alpha stays 255 when six digits are given.
  int channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return BLACK;
    // For "f2" this is 15 * 16 + 2 = 242.
    channel[i] = hi * 16 + lo;
  }
  return rgb8(channel[0], channel[1], channel[2], channel[3]);
}

}  // namespace drovik::gui
