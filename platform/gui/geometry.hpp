#pragma once
#include <cmath>

namespace drovik::gui {

// A point or a size in canvas units (or window pixels where a function says so).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle: top-left corner and size.
struct Rect2 {
  Vec2 position;
  Vec2 size;

  constexpr Rect2() = default;
  constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  constexpr Vec2 end() const { return position + size; }
  // Left and top edges inside, right and bottom edges outside.
  constexpr bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  constexpr bool operator==(const Rect2&) const = default;
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect2 intersection(const Rect2& o) const;
  Rect2 grown(float left, float top, float right, float bottom) const {
    return {position.x - left, position.y - top, size.x + left + right, size.y + top + bottom};
  }
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Transform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Transform2D rotation(float radians);

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ o: applies o first, then this.
  constexpr Transform2D operator*(const Transform2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Transform2D inverse() const;
  // True when the map only scales (positively) and translates: no rotation, shear or flip.
  bool axis_aligned() const { return b == 0.0f && c == 0.0f && a > 0.0f && d > 0.0f; }
  constexpr bool operator==(const Transform2D&) const = default;
};

}  // namespace drovik::gui
