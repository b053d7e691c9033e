/*
 * Records a frame as a list of draw calls, works out which parts of the window differ from an
 * earlier record, and replays the list in full or inside one box. Each added call stores the box
 * it can touch and whether a clip may cut it without changing its pixels. damage_since compares
 * two records through those and returns boxes to pass to draw_within, or nothing when draw should
 * repaint everything. Replaying keeps the recorded order, since later calls paint over earlier
 * ones.
 */
#include "platform/gui/frame_record.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drovik::gui {

namespace {

using Box = FrameRecord::Box;

// Boxes hold their far edges exclusively: x 10 with width 5 becomes 10 to 15.
Box box_of_rect(const SDL_Rect& r) {
  return Box{r.x, r.y, r.x + r.w, r.y + r.h};
}

// Boxes that do not meet give a far edge before the near one, such as 0 to 10 with 20 to 30 giving
// 20 to 10, so results are tested with empty() before they are kept as damage.
Box intersect(const Box& a, const Box& b) {
  return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
             std::min(a.y1, b.y1)};
}

Box unite(const Box& a, const Box& b) {
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

Box clipped(const Box& box, const std::optional<SDL_Rect>& clip) {
  // An empty clip rectangle is SDL's "no clip"; the canvas never sets one.
  if (!clip || clip->w == 0 || clip->h == 0) return box;
  return intersect(box, box_of_rect(*clip));
}

bool same_clip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

bool whole(float v) {
  return v == std::floor(v);
}

// Whether the triangles are one axis-aligned quad showing texture pixels one to one at whole
// window pixels: then a clip cuts its copy without moving what any pixel shows.
bool one_to_one_quad(std::span<const SDL_Vertex> v, int width, int height) {
  // Two triangles without shared indices make six vertices; other shapes count as inexact, which
  // costs a larger redraw but not a wrong one.
  if (v.size() != 6) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  float u0 = v[0].tex_coord.x, u1 = u0, t0 = v[0].tex_coord.y, t1 = t0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    u0 = std::min(u0, p.tex_coord.x), u1 = std::max(u1, p.tex_coord.x);
    t0 = std::min(t0, p.tex_coord.y), t1 = std::max(t1, p.tex_coord.y);
  }
  for (const SDL_Vertex& p : v) {
    const bool at_corner =
        (p.position.x == x0 || p.position.x == x1) && (p.position.y == y0 || p.position.y == y1);
    // Each corner shows the texture's matching corner, unmirrored.
    const bool matching = (p.position.x == x0) == (p.tex_coord.x == u0) &&
                          (p.position.y == y0) == (p.tex_coord.y == t0);
    if (!at_corner || !matching || !whole(p.position.x) || !whole(p.position.y)) return false;
  }
  // Texture coordinates are fractions of the texture, so they are scaled to texels first. On a 64
  // wide texture, u from 0.25 to 0.5 is texels 16 to 32, which is one to one only if the quad is
  // 16 pixels wide.
  const float su0 = u0 * static_cast<float>(width), su1 = u1 * static_cast<float>(width);
  const float st0 = t0 * static_cast<float>(height), st1 = t1 * static_cast<float>(height);
  return whole(su0) && whole(su1) && whole(st0) && whole(st1) && su1 - su0 == x1 - x0 &&
         st1 - st0 == y1 - y0;
}

}  // namespace

// The background colour is not reset here; it stays until it is set again.
void FrameRecord::clear() {
  _calls.clear();
  _vertices.clear();
}

void FrameRecord::add_triangles(const Source& source, std::span<const SDL_Vertex> vertices,
                                const std::optional<SDL_Rect>& clip) {
  // The bounds below start from the first vertex, and same() indexes the first vertex of a call,
  // so an empty call must not be recorded.
  if (vertices.empty()) return;
  Call call;
  call.source = source;
  // An offset rather than a pointer, because _vertices may reallocate as later calls are added.
  call.first = static_cast<std::uint32_t>(_vertices.size());
  call.count = static_cast<std::uint32_t>(vertices.size());
  call.clip = clip;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  // A pixel more on every side than the corners reach: whatever the rasteriser's rounding.
  const Box reach{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                  static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
  // With corners from x 10.5 to 20, reach runs from 9 to 21 before the clip trims it.
  call.box = clipped(reach, clip);
  // Without a texture there is no sampling for a clip to disturb, so plain coloured triangles
  // count as exact.
  call.cut_exact =
      source.texture == nullptr || one_to_one_quad(vertices, source.width, source.height);
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  _calls.push_back(call);
}

void FrameRecord::add_copy(const Source& source, const SDL_Rect& target,
                           const std::optional<SDL_Rect>& clip) {
  Call call;
  call.source = source;
  call.copy = true;
  call.target = target;
  call.clip = clip;
  // The target is already in whole pixels, so it needs none of the margin given to triangles.
  call.box = clipped(box_of_rect(target), clip);
  call.cut_exact = true;
  _calls.push_back(call);
}

// Sources are matched by serial and content, not by texture pointer. Offsets into the vertex lists
// may differ between the frames, so only the count and the vertices themselves are compared.
bool FrameRecord::same(const Call& mine, const FrameRecord& other, const Call& theirs) const {
  if (mine.copy != theirs.copy || mine.source.serial != theirs.source.serial ||
      mine.source.content != theirs.source.content || !same_clip(mine.clip, theirs.clip)) {
    return false;
  }
  if (mine.copy) {
    return mine.target.x == theirs.target.x && mine.target.y == theirs.target.y &&
           mine.target.w == theirs.target.w && mine.target.h == theirs.target.h;
  }
  // Comparing bytes is stricter than comparing numbers: 0.0 and -0.0 differ, which at worst
  // repaints something unchanged.
  return mine.count == theirs.count &&
         std::memcmp(&_vertices[mine.first], &other._vertices[theirs.first],
                     mine.count * sizeof(SDL_Vertex)) == 0;
}

void FrameRecord::add_box_of(std::vector<Box>& boxes, const Call& call) const {
  if (!call.box.empty()) boxes.push_back(call.box);
}

// A call that is not cut_exact may show other pixels when clipped, so a box touching one must take
// in its whole box. Growing can reach further calls, so passes repeat until nothing changes. From
// 0 to 10, with calls at 15 to 30 and then 5 to 20, the first pass reaches 20 and the second 30.
// It ends because a call once contained stays contained.
Box FrameRecord::grown_to_hold_inexact(Box box) const {
  for (bool grown = true; grown;) {
    grown = false;
    for (const Call& call : _calls) {
      if (!call.cut_exact && call.box.overlaps(box) && !box.contains(call.box)) {
        box = unite(box, call.box);
        grown = true;
      }
    }
  }
  return box;
}

// No value means the whole frame must be redrawn, while an empty list means nothing visible
// changed. The boxes are only right if the target still holds what `drawn` painted.
std::optional<std::vector<Box>> FrameRecord::damage_since(const FrameRecord& drawn,
                                                          const Box& window) const {
  const SDL_Color a = _background, b = drawn._background;
  if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return std::nullopt;
  std::vector<Box> boxes;
  const std::size_t mine = _calls.size(), theirs = drawn._calls.size();
  if (mine == theirs) {
    for (std::size_t i = 0; i < mine; ++i) {
      if (same(_calls[i], drawn, drawn._calls[i])) continue;
      add_box_of(boxes, _calls[i]);
      // Drawn in place (a new colour, a twinkle): one box holds both.
      if (!drawn._calls[i].box.contains(_calls[i].box) ||
          !_calls[i].box.contains(drawn._calls[i].box)) {
        drawn.add_box_of(boxes, drawn._calls[i]);
      }
      // Gives up early, as each box kept here costs a growing search over the calls later.
      if (boxes.size() > MAX_BOXES) return std::nullopt;
    }
  } else {
    // Calls came or went: what lies between the common start and the common end changed.
    const std::size_t shorter = std::min(mine, theirs);
    std::size_t start = 0;
    while (start < shorter && same(_calls[start], drawn, drawn._calls[start])) ++start;
    std::size_t end = 0;
    // Stopping at shorter - start keeps the common end from counting calls already matched at the
    // start. Going from A B C to A X B C, start is 1 and end is 2, so only X is damaged.
    while (end < shorter - start &&
           same(_calls[mine - 1 - end], drawn, drawn._calls[theirs - 1 - end])) {
      ++end;
    }
    for (std::size_t i = start; i < mine - end; ++i) add_box_of(boxes, _calls[i]);
    for (std::size_t i = start; i < theirs - end; ++i) drawn.add_box_of(boxes, drawn._calls[i]);
    if (boxes.size() > MAX_BOXES) return std::nullopt;
  }
  // Growth looks at this frame's calls alone, since those are the ones to be replayed. The cut to
  // the window comes last, so that parts outside it do not count towards the area.
  for (Box& box : boxes) box = intersect(grown_to_hold_inexact(box), window);
  // Largest first, and none drawn that another already holds (many grow to the same texture).
  std::sort(boxes.begin(), boxes.end(),
            [](const Box& a, const Box& b) { return a.area() > b.area(); });
  // Partly overlapping boxes are both kept, and their shared pixels count twice here.
  long area = 0;
  std::vector<Box> out;
  for (const Box& box : boxes) {
    if (box.empty() ||
        std::any_of(out.begin(), out.end(), [&](const Box& kept) { return kept.contains(box); })) {
      continue;
    }
    area += box.area();
    out.push_back(box);
  }
  // Drawing most of the window box by box costs more than drawing it once; so does drawing more
  // calls box by box than the whole frame holds, as the software renderer's cost of a textured
  // call hardly shrinks with its clip.
  if (area * 2 > window.area()) return std::nullopt;
  // A call is counted once for each box it overlaps. With 10 calls in the frame, the eleventh
  // overlap switches to a full redraw.
  std::size_t drawn_calls = 0;
  for (const Box& box : out) {
    for (const Call& call : _calls) {
      if (call.box.overlaps(box) && ++drawn_calls > _calls.size()) return std::nullopt;
    }
  }
  return out;
}

// current_clip mirrors the clip set on the renderer, so SDL is called only when it changes. The
// caller must start it at the renderer's real state, or a needed change would be skipped.
void FrameRecord::draw_call(SDL_Renderer* renderer, const Call& call,
                            const std::optional<SDL_Rect>& clip,
                            std::optional<SDL_Rect>& current_clip) const {
  if (!same_clip(clip, current_clip)) {
    SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
    current_clip = clip;
  }
  if (call.copy) {
    // Without blending, the copy replaces what is below it, alpha included.
    SDL_SetTextureBlendMode(call.source.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, call.source.texture, nullptr, &call.target);
    return;
  }
  SDL_RenderGeometry(renderer, call.source.texture, &_vertices[call.first],
                     static_cast<int>(call.count), nullptr, 0);
}

void FrameRecord::draw(SDL_Renderer* renderer) const {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, _background.r, _background.g, _background.b, 255);
  SDL_RenderClear(renderer);
  // Starts empty to match the clip removed above.
  std::optional<SDL_Rect> current;
  for (const Call& call : _calls) draw_call(renderer, call, call.clip, current);
  SDL_RenderSetClipRect(renderer, nullptr);
}

// The box must not be empty, since SDL would treat that clip as no clip and let the calls paint
// everywhere. Pixels outside the box are left as they are.
void FrameRecord::draw_within(SDL_Renderer* renderer, const Box& box) const {
  const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  SDL_RenderSetClipRect(renderer, &area);
  std::optional<SDL_Rect> current = area;
  // Cleared as the whole frame is: opaque background, nothing blended.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  // The fill obeys the renderer's blend mode, unlike SDL_RenderClear, so the mode is saved,
  // switched off and put back.
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, _background.r, _background.g, _background.b, 255);
  SDL_RenderFillRect(renderer, &area);
  SDL_SetRenderDrawBlendMode(renderer, mode);
  for (const Call& call : _calls) {
    if (!call.box.overlaps(box)) continue;
    // Each call is confined to the damage box and its own clip together: an area of 0 to 50 and a
    // clip of 40 to 70 leave 40 to 50. Where the two do not meet, the call is skipped.
    SDL_Rect cut = area;
    if (call.clip && call.clip->w > 0 && call.clip->h > 0 &&
        SDL_IntersectRect(&area, &*call.clip, &cut) == SDL_FALSE) {
      continue;
    }
    draw_call(renderer, call, cut, current);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace drovik::gui
