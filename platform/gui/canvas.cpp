/*
 * Turns shapes, textures and text into triangle lists that meet in draw_triangles(), which applies
 * the transform and opacity and then submits them to SDL or adds them to the frame record.
 * copy_opaque() is the exception and works directly in window pixels. The clip is a float
 * rectangle with a stack for nesting, and apply_clip() derives from it the whole-pixel rectangle
 * used for output. Transform, opacity and clip must be set before a drawing call, which reads
 * their current values.
 */
#include "platform/gui/canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gui/frame_record.hpp"
#include "platform/gui/glyph_cache.hpp"
#include "platform/gui/style_box.hpp"

namespace drovik::gui {

namespace {
SDL_Color to_sdl(const Color& c, float opacity) {
  // Rounds the float product half up as lround would (exact in double), without its call.
  auto byte = [](float v) {
    // Clamped before scaling, so 1.2 becomes 255; 0.5 scales to 127.5 and rounds up to 128.
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    return static_cast<Uint8>(static_cast<double>(scaled) + 0.5);
  };
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * opacity)};
}

// Twice the signed area of the triangle (a, b, c): positive when counter-clockwise in y-down
// coordinates read as y-up, i.e. the sign tells the winding.
float cross(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The signs tell on which side of each edge p lies. Mixed signs mean outside; a zero counts for
// neither side, so border points are inside, and the test works for either winding.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping: triangle indices for a simple polygon in either winding.
std::vector<int> triangulate(std::span<const Vec2> pts) {
  std::vector<int> out;
  const int n = static_cast<int>(pts.size());
  if (n < 3) return out;
  // Shoelace sum, twice the signed area. Just its sign is used, to make convex corners turn
  // positive in either winding.
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const float sign = area >= 0 ? 1.0f : -1.0f;
  // The corners not yet cut off, as indices into pts, so removing one leaves the points themselves
  // alone.
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  int guard = 0;
  // A pass removes one corner or ends the loop. A convex square needs one pass and leaves three
  // corners for the last triangle.
  while (ring.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    const int m = static_cast<int>(ring.size());
    for (int i = 0; i < m; ++i) {
      const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      const float turn = cross(a, b, c) * sign;
      if (turn < 0) continue;  // reflex corner
      if (turn == 0) {         // straight or repeated point: drop it
        ring.erase(ring.begin() + i);
        clipped = true;
        break;
      }
      bool ear = true;
      for (int k = 0; k < m && ear; ++k) {
        const int ik = ring[k];
        // The candidate's own corners lie on its border and would count as inside.
        if (ik == ia || ik == ib || ik == ic) continue;
        if (inside_triangle(pts[ik], a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: draw what was found
  }
  // The remaining corners are the final triangle: a pentagon with no straight points gives two
  // ears above and this third one. A plain triangle skips the loop and comes straight here.
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}
}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, FrameRecord* record)
    : _renderer(renderer), _record(record) {}

// Defined here because the header only declares SDL_Vertex, and destroying the vector of vertices
// needs the complete type.
Canvas::~Canvas() = default;

// Starts afresh: saved levels are dropped, so a pop_clip() left over from an earlier push does
// nothing.
void Canvas::set_clip(std::optional<Rect2> r) {
  _clip = r;
  _clip_stack.clear();
  apply_clip();
}

void Canvas::push_clip(const Rect2& local) {
  // Saved even when there is no clip, so that pop_clip() can restore that state too.
  _clip_stack.push_back(_clip);
  const Vec2 corners[4] = {
      _transform.apply(local.position), _transform.apply({local.end().x, local.position.y}),
      _transform.apply(local.end()), _transform.apply({local.position.x, local.end().y})};
  // A rotation can make any corner the outermost one, so the bounds are taken over all four.
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = Vec2(std::min(lo.x, c.x), std::min(lo.y, c.y));
    hi = Vec2(std::max(hi.x, c.x), std::max(hi.y, c.y));
  }
  const Rect2 own(lo, hi - lo);
  // A nested clip can only shrink the area: 0..100 narrowed by 80..150 leaves 80..100.
  _clip = _clip ? _clip->intersection(own) : own;
  apply_clip();
}

void Canvas::pop_clip() {
  if (_clip_stack.empty()) return;
  _clip = _clip_stack.back();
  _clip_stack.pop_back();
  apply_clip();
}

void Canvas::apply_clip() {
  const std::optional<Rect2>& r = _clip;
  if (!r) {
    // With a record the renderer's clip is left alone; _window_clip is passed along with each
    // recorded call instead.
    _window_clip.reset();
    if (!_record) SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  // Edges are rounded half up, not the size, so clips sharing an edge meet at the same pixel.
  // Edges at 10.4 and 20.6 become 10 and 21, a width of 11, though the difference is 10.2.
  const int x0 = static_cast<int>(std::floor(r->position.x + 0.5f));
  const int y0 = static_cast<int>(std::floor(r->position.y + 0.5f));
  const int x1 = static_cast<int>(std::floor(r->end().x + 0.5f));
  const int y1 = static_cast<int>(std::floor(r->end().y + 0.5f));
  // An empty clip rectangle means "no clip" to SDL: keep one outside the window instead.
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
  _window_clip = rect;
  if (!_record) SDL_RenderSetClipRect(_renderer, &rect);
}

void Canvas::draw_triangles(std::span<const Vec2> positions, std::span<const Color> colors,
                            std::span<const Vec2> uvs, const Texture* texture) {
  // Colours must cover the positions: one for all, or one each.
  if (positions.empty() || _opacity <= 0.0f || colors.empty() ||
      (colors.size() != 1 && colors.size() < positions.size()))
    return;
  SDL_Texture* sdl_texture = texture ? texture->sdl() : nullptr;
  // A texture without an SDL handle draws nothing, rather than falling through to plain coloured
  // triangles.
  if (texture && sdl_texture == nullptr) return;
  // One vertex buffer for the canvas's whole frame, and a single colour converted once.
  std::vector<SDL_Vertex>& v = _vertices;
  // The contents left from the last draw do not matter, as the loop below sets all three fields of
  // each vertex.
  v.resize(positions.size());
  // Corners snap to whole pixels only while edges stay level or upright; under a rotation,
  // rounding each corner would distort the shape.
  const bool snap = _transform.axis_aligned();
  const bool one_colour = colors.size() == 1;
  const SDL_Color first = to_sdl(colors[0], _opacity);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vec2 p = _transform.apply(positions[i]);
    if (snap) p = Vec2(std::round(p.x), std::round(p.y));
    v[i].position = SDL_FPoint{p.x, p.y};
    v[i].color = one_colour || i == 0 ? first : to_sdl(colors[i], _opacity);
    // Vertices beyond the end of uvs get 0,0, so untextured calls may pass an empty span.
    v[i].tex_coord = i < uvs.size() ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
  }
  if (_record) {
    FrameRecord::Source source;
    if (texture) source = {sdl_texture, texture->serial(), 0, texture->width(), texture->height()};
    // The vertices are in window pixels with opacity applied by now, and the clip in force goes
    // with them.
    _record->add_triangles(source, v, _window_clip);
    return;
  }
  SDL_RenderGeometry(_renderer, sdl_texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Transform and opacity play no part here, unlike in the other drawing calls, but the current clip
// still holds.
void Canvas::copy_opaque(const Texture& texture, int x, int y, std::uint64_t content) {
  if (texture.sdl() == nullptr) return;
  const SDL_Rect target{x, y, texture.width(), texture.height()};
  if (_record) {
    _record->add_copy({texture.sdl(), texture.serial(), content, texture.width(), texture.height()},
                      target, _window_clip);
    return;
  }
  SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(_renderer, texture.sdl(), nullptr, &target);
}

void Canvas::draw_rect(const Rect2& r, const Color& color) {
  if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
  const Vec2 a = r.position, c = r.end();
  // Two triangles that share the diagonal from a to c.
  const Vec2 pts[6] = {a, {c.x, a.y}, c, a, c, {a.x, c.y}};
  draw_triangles(pts, std::span<const Color>(&color, 1), {}, nullptr);
}

void Canvas::draw_rect_outline(const Rect2& r, const Color& color, float w) {
  // The top and bottom bars take the corners and the side bars fit between them, so no area is
  // covered twice while w is at most half of either side; an overlap would show with a translucent
  // colour. A 10 by 6 rectangle with w 1 gives two bars of 10 by 1 and two of 1 by 4.
  const float x = r.position.x, y = r.position.y, rw = r.size.x, rh = r.size.y;
  draw_rect({x, y, rw, w}, color);
  draw_rect({x, y + rh - w, rw, w}, color);
  draw_rect({x, y + w, w, rh - 2 * w}, color);
  draw_rect({x + rw - w, y + w, w, rh - 2 * w}, color);
}

void Canvas::draw_texture_rect(const Texture& t, const Rect2& rect, const Color& modulate) {
  draw_texture_rect_region(
      t, rect, Rect2(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())),
      modulate);
}

void Canvas::draw_texture_rect_region(const Texture& t, const Rect2& rect, const Rect2& source,
                                      const Color& modulate) {
  // The texture size is a divisor below, so it must be above zero.
  if (t.width() <= 0 || t.height() <= 0 || rect.size.x == 0 || rect.size.y == 0) return;
  const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  const Vec2 a = rect.position, c = rect.end();
  // Texture pixels become fractions of the texture: x 16 in a texture 64 wide is 0.25.
  const Vec2 ua{source.position.x / tw, source.position.y / th};
  const Vec2 uc{source.end().x / tw, source.end().y / th};
  const Vec2 pts[6] = {a, {c.x, a.y}, c, a, c, {a.x, c.y}};
  const Vec2 uvs[6] = {ua, {uc.x, ua.y}, uc, ua, uc, {ua.x, uc.y}};
  draw_triangles(pts, std::span<const Color>(&modulate, 1), uvs, &t);
}

void Canvas::draw_circle(Vec2 center, float radius, const Color& color) {
  if (radius <= 0) return;
  // Enough segments that the edge looks round at the window's scale.
  const float px =
      radius * std::sqrt(std::abs(_transform.a * _transform.d - _transform.b * _transform.c));
  // px is the radius in window pixels, using the square root of the transform's area factor as its
  // scale. A px of 10 gives 15 segments, 4 is raised to the minimum of 12, and 100 is held at 96.
  const int segments = std::clamp(static_cast<int>(px * 1.5f), 12, 96);
  std::vector<Vec2> pts;
  pts.reserve(segments * 3);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * i / segments;
    const float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    // Each slice repeats the centre, since draw_triangles() takes separate triangles and no fan or
    // index list.
    pts.push_back(center);
    pts.push_back(center + Vec2(std::cos(a0), std::sin(a0)) * radius);
    pts.push_back(center + Vec2(std::cos(a1), std::sin(a1)) * radius);
  }
  draw_triangles(pts, std::span<const Color>(&color, 1), {}, nullptr);
}

void Canvas::draw_polygon(std::span<const Vec2> points, const Color& color) {
  // Too few points give no indices, and draw_triangles() then returns at once on the empty list.
  const std::vector<int> idx = triangulate(points);
  std::vector<Vec2> pts;
  pts.reserve(idx.size());
  for (int i : idx) pts.push_back(points[i]);
  draw_triangles(pts, std::span<const Color>(&color, 1), {}, nullptr);
}

void Canvas::draw_line(Vec2 from, Vec2 to, const Color& color, float width) {
  const Vec2 d = to - from;
  const float len = d.length();
  // Also keeps the division by len below from being one by zero.
  if (len <= 0 || width <= 0) return;
  // The normal, scaled to half the width, so the strip reaches equally far to both sides: a line
  // along x with width 4 gives (0, 2).
  const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f / len);
  const Vec2 pts[6] = {from + n, to + n, to - n, from + n, to - n, from - n};
  draw_triangles(pts, std::span<const Color>(&color, 1), {}, nullptr);
}

void Canvas::draw_polyline(std::span<const Vec2> points, const Color& color, float width) {
  if (points.size() < 2) return;
  std::vector<Vec2> pts;
  const float half = width * 0.5f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 d = points[i + 1] - points[i];
    const float len = d.length();
    // Two equal points in a row have no direction to take a normal from.
    if (len <= 0) continue;
    const Vec2 n = Vec2(-d.y, d.x) * (half / len);
    const Vec2 a = points[i], b = points[i + 1];
    pts.insert(pts.end(), {a + n, b + n, b - n, a + n, b - n, a - n});
  }
  // Round joints so that bends show no notch.
  if (half > 0.5f) {
    // The first and last points get no disc, so the ends of the line stay flat.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const Vec2 c = points[i];
      constexpr int SEGMENTS = 10;
      for (int k = 0; k < SEGMENTS; ++k) {
        const float a0 = 2 * std::numbers::pi_v<float> * k / SEGMENTS;
        const float a1 = 2 * std::numbers::pi_v<float> * (k + 1) / SEGMENTS;
        pts.insert(pts.end(), {c, c + Vec2(std::cos(a0), std::sin(a0)) * half,
                               c + Vec2(std::cos(a1), std::sin(a1)) * half});
      }
    }
  }
  draw_triangles(pts, std::span<const Color>(&color, 1), {}, nullptr);
}

void Canvas::draw_style_box(const StyleBox& box, const Rect2& rect) {
  box.draw(*this, rect);
}

void Canvas::draw_string(const Font& font, Vec2 baseline, std::string_view utf8, int size,
                         const Color& color, HAlign align, float width, int outline_size,
                         const Color& outline_color) {
  if (size <= 0 || utf8.empty()) return;
  const std::u32string text = decode_utf8(utf8);
  float x = baseline.x;
  if (width > 0 && align != HAlign::LEFT) {
    const float w = font.string_size(utf8, size).x;
    // CENTER is floored to a whole offset: text 33 wide in 100 units starts 33 in, not 33.5. RIGHT
    // uses the exact remainder.
    x += align == HAlign::CENTER ? std::floor((width - w) * 0.5f) : width - w;
  }
  // The outline ring is drawn whole first, then the plain glyphs over it.
  const int ring = outline_size > 0 ? (outline_size + 1) / 2 : 0;
  // Pass 0 draws the outline and pass 1 the text; without a ring the loop starts at 1. The ring is
  // half of outline_size rounded up, so 1 and 2 give 1, and 3 gives 2.
  for (int pass = ring > 0 ? 0 : 1; pass < 2; ++pass) {
    const int outline = pass == 0 ? ring : 0;
    const Color& tint = pass == 0 ? outline_color : color;
    if (tint.a <= 0) continue;
    // Quads batched per atlas page.
    std::vector<std::pair<const Texture*, std::vector<Vec2>>> batches;
    // Runs parallel to batches: the same index holds the texture coordinates for that page's
    // quads.
    std::vector<std::vector<Vec2>> uv_batches;
    float pen = x;
    char32_t previous = 0;
    const Font* previous_face = nullptr;
    for (char32_t c : text) {
      const Font* face = font.face_for(c);
      // A character without a face is skipped: it moves neither the pen nor the pair used for
      // kerning.
      if (face == nullptr) continue;
      // Kerning applies within one face, so a switch between faces gets none, and neither does the
      // first character.
      if (face == previous_face) pen += face->glyphs().kerning(previous, c, size);
      const Glyph& g = face->glyphs().glyph(c, size, outline);
      // The outline pass steps by the plain glyph's advance; otherwise the ring and the text would
      // drift apart along the line.
      const float advance = outline == 0 ? g.advance : face->glyphs().glyph(c, size, 0).advance;
      // A glyph without a page has nothing to draw but still moves the pen.
      if (g.page != nullptr) {
        std::size_t b = 0;
        while (b < batches.size() && batches[b].first != g.page) ++b;
        if (b == batches.size()) {
          batches.push_back({g.page, {}});
          uv_batches.emplace_back();
        }
        const Vec2 p0{pen + g.offset.x, baseline.y + g.offset.y};
        const Vec2 p1 = p0 + g.source.size;
        const float pw = static_cast<float>(g.page->width()),
                    ph = static_cast<float>(g.page->height());
        const Vec2 u0{g.source.position.x / pw, g.source.position.y / ph};
        const Vec2 u1{g.source.end().x / pw, g.source.end().y / ph};
        batches[b].second.insert(batches[b].second.end(),
                                 {p0, {p1.x, p0.y}, p1, p0, p1, {p0.x, p1.y}});
        uv_batches[b].insert(uv_batches[b].end(), {u0, {u1.x, u0.y}, u1, u0, u1, {u0.x, u1.y}});
      }
      pen += advance;
      previous = c;
      previous_face = face;
    }
    for (std::size_t b = 0; b < batches.size(); ++b) {
      // A triangle list takes one texture, so each page is a separate call, however many
      // characters share it.
      draw_triangles(batches[b].second, std::span<const Color>(&tint, 1), uv_batches[b],
                     batches[b].first);
    }
  }
}

}  // namespace drovik::gui
