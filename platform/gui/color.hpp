#pragma once
#include <string_view>

namespace drovik::gui {

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // "#rrggbb" or "#rrggbbaa" (the '#' optional); an unreadable text gives opaque black.
  static Color hex(std::string_view text);
  static constexpr Color rgb8(int r8, int g8, int b8, int a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }

  // Each of r, g, b moves the fraction `f` of the way to 1; alpha is kept.
  constexpr Color lightened(float f) const {
    return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a};
  }
  // Each of r, g, b is scaled by (1 - f); alpha is kept.
  constexpr Color darkened(float f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
  // Channel-wise from this to `to` by `f` (alpha included).
  constexpr Color blended(const Color& to, float f) const {
    return {r + (to.r - r) * f, g + (to.g - g) * f, b + (to.b - b) * f, a + (to.a - a) * f};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};

}  // namespace drovik::gui
