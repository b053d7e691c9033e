#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gui/color.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/geometry.hpp"
#include "platform/gui/texture.hpp"

struct SDL_Renderer;
struct SDL_Vertex;

namespace drovik::gui {

struct StyleBox;
class FrameRecord;

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

// Draws in a control's own coordinates. Every primitive is triangles through the renderer's
// geometry call, so the control's full transform (window scale, position, rotation and scale about
// its pivot) and its opacity apply to all of them alike.
class Canvas {
 public:
  // With a record, every call is kept there (to be drawn from it) instead of drawn at once.
  explicit Canvas(SDL_Renderer* renderer, FrameRecord* record = nullptr);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  SDL_Renderer* renderer() const { return _renderer; }

  // The map from the current control's units to window pixels, and the opacity multiplied into
  // every colour drawn.
  void set_transform(const Transform2D& t) { _transform = t; }
  const Transform2D& transform() const { return _transform; }
  void set_opacity(float opacity) { _opacity = opacity; }
  float opacity() const { return _opacity; }
  // A clip rectangle in window pixels, or none.
  void set_clip(std::optional<Rect2> window_rect);
  const std::optional<Rect2>& clip() const { return _clip; }
  // Narrows the clip to a rectangle in the current control's units (its bounds on the window,
  // when rotated) until the matching pop_clip.
  void push_clip(const Rect2& local_rect);
  void pop_clip();
  // Sets the renderer's clip to this canvas's again (after the renderer drew somewhere else).
  void reapply_clip() { apply_clip(); }

  void draw_rect(const Rect2& rect, const Color& color);
  // An outline of `width` units drawn inside the rectangle.
  void draw_rect_outline(const Rect2& rect, const Color& color, float width = 1.0f);
  // The whole texture stretched over `rect`, tinted by `modulate` (alpha included).
  void draw_texture_rect(const Texture& texture, const Rect2& rect, const Color& modulate = WHITE);
  // The part `source` (texture pixels) of the texture stretched over `rect`.
  void draw_texture_rect_region(const Texture& texture, const Rect2& rect, const Rect2& source,
                                const Color& modulate = WHITE);
  void draw_circle(Vec2 center, float radius, const Color& color);
  // A filled simple polygon (convex or not), points in order.
  void draw_polygon(std::span<const Vec2> points, const Color& color);
  // Joined segments `width` units wide.
  void draw_polyline(std::span<const Vec2> points, const Color& color, float width = 1.0f);
  void draw_line(Vec2 from, Vec2 to, const Color& color, float width = 1.0f);
  void draw_style_box(const StyleBox& box, const Rect2& rect);

  // One line of text with its baseline at `baseline.y`, starting at `baseline.x`; aligned inside
  // `width` units when `width` > 0. An outline of `outline_size` pixels (0 = none) is drawn under
  // the text in `outline_color`.
  void draw_string(const Font& font, Vec2 baseline, std::string_view utf8, int size,
                   const Color& color, HAlign align = HAlign::LEFT, float width = -1.0f,
                   int outline_size = 0, const Color& outline_color = BLACK);

  // Raw triangles in local units: positions, colours (opacity not yet applied) and, with a
  // texture, texture coordinates 0..1.
  void draw_triangles(std::span<const Vec2> positions, std::span<const Color> colors,
                      std::span<const Vec2> uvs, const Texture* texture);
  // The whole texture copied without blending onto window pixels, one texture pixel each.
  // `content` must change whenever the texture's pixels were drawn again.
  void copy_opaque(const Texture& texture, int x, int y, std::uint64_t content);

 private:
  void apply_clip();
  SDL_Renderer* _renderer;
  FrameRecord* _record;
  std::optional<SDL_Rect> _window_clip;  // the clip as set on the renderer
  std::optional<Rect2> _clip;
  std::vector<std::optional<Rect2>> _clip_stack;
  Transform2D _transform;
  float _opacity = 1.0f;
  std::vector<SDL_Vertex> _vertices;  // reused by every draw of this canvas
};

}  // namespace drovik::gui
