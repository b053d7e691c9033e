#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace drovik::gui {

// The draw calls of one frame, in order, kept so that the frame can be drawn from them and
// compared with the frame drawn before it. Each call keeps the clip it was drawn in and the box
// of window pixels it can touch. Comparing two records tells which pixels changed: none (the
// frame need not be drawn at all) or a few boxes (only they need drawing again, when the target
// keeps its pixels between frames, as the software renderer's window does).
class FrameRecord {
 public:
  // A box of window pixels, x0 <= x < x1, y0 <= y < y1.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(const Box& o) const {
      return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    long area() const { return empty() ? 0L : static_cast<long>(x1 - x0) * (y1 - y0); }
  };
  // What a texture is and holds: `serial` names the texture for good (never reused), `content`
  // changes whenever its pixels are drawn again.
  struct Source {
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
    std::uint64_t content = 0;
    int width = 0, height = 0;
  };

  // More changed boxes than this and the whole frame is drawn again.
  static constexpr std::size_t MAX_BOXES = 128;

  void clear();
  bool empty() const { return _calls.empty(); }
  std::size_t size() const { return _calls.size(); }
  // The colour the frame is cleared to first.
  void set_background(SDL_Color colour) { _background = colour; }

  // Triangles (every three vertices one), or with a texture, drawn with its own blend mode.
  void add_triangles(const Source& source, std::span<const SDL_Vertex> vertices,
                     const std::optional<SDL_Rect>& clip);
  // The whole texture copied unblended onto `target` (its own size: one texture pixel a window
  // pixel).
  void add_copy(const Source& source, const SDL_Rect& target, const std::optional<SDL_Rect>& clip);

  // The boxes, within `window`, whose pixels may differ from those `drawn` left; nothing when
  // drawing them apart would cost more than the whole frame: too many boxes, most of the window,
  // or more calls drawn box by box than the frame holds. Each box
  // holds whole every call that could draw differently when cut by a clip (a scaled or rotated
  // texture), so that drawing only inside the box gives the pixels a whole frame would.
  std::optional<std::vector<Box>> damage_since(const FrameRecord& drawn, const Box& window) const;

  // Draws the whole frame: clears the target, then every call.
  void draw(SDL_Renderer* renderer) const;
  // Draws the frame inside `box` only: the box cleared to the background, then every call that
  // reaches into it, cut by it.
  void draw_within(SDL_Renderer* renderer, const Box& box) const;

 private:
  struct Call {
    Source source;
    bool copy = false;
    std::uint32_t first = 0, count = 0;  // vertices of triangles
    SDL_Rect target{};                   // of a copy
    std::optional<SDL_Rect> clip;
    Box box;                // the pixels it can touch
    bool cut_exact = true;  // drawn cut by a clip, its pixels inside are those it draws whole
  };

  bool same(const Call& mine, const FrameRecord& other, const Call& theirs) const;
  void add_box_of(std::vector<Box>& boxes, const Call& call) const;
  Box grown_to_hold_inexact(Box box) const;
  void draw_call(SDL_Renderer* renderer, const Call& call, const std::optional<SDL_Rect>& clip,
                 std::optional<SDL_Rect>& current_clip) const;

  std::vector<Call> _calls;
  std::vector<SDL_Vertex> _vertices;
  SDL_Color _background{0, 0, 0, 255};
};

}  // namespace drovik::gui
