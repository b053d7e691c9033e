/*
 * Rasterizes the characters of a font file on demand and packs their bitmaps into atlas textures.
 * A lookup by character, size and outline tries the stored glyphs first; a miss opens the face at
 * that size, renders and trims its bitmap or grows a hand-drawn one, then uploads it to the newest
 * page. The lookups are const, so faces, glyphs, pages and the shelf position are mutable state
 * filled on the way. Stored glyphs point at the pages, so the two must be dropped together.
 */
#include "platform/gui/glyph_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>

namespace drovik::gui {

namespace {
bool ttf_ready() {
  // The result is settled on the first call and kept, so a failed TTF_Init is not tried again.
  static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

TTF_Font* open_face(const std::string& path, int size, int outline) {
  if (!ttf_ready()) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_NONE);
  TTF_SetFontKerning(font, 1);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return font;
}
}  // namespace

GlyphCache::GlyphCache(std::string path) : _path(std::move(path)) {
  _probe = open_face(_path, 16, 0);
}

GlyphCache::~GlyphCache() {
  for (auto& [key, face] : _faces) TTF_CloseFont(face);
  if (_probe != nullptr) TTF_CloseFont(_probe);
}

bool GlyphCache::has(char32_t code_point) const {
  return _probe != nullptr && TTF_GlyphIsProvided32(_probe, code_point) != 0;
}

TTF_Font* GlyphCache::face(int size, int outline) const {
  if (_probe == nullptr || size <= 0) return nullptr;
  auto key = std::make_pair(size, outline);
  auto it = _faces.find(key);
  if (it != _faces.end()) return it->second;
  TTF_Font* font = open_face(_path, size, outline);
  // A null face is stored too, so a size that failed to open is not tried again.
  _faces[key] = font;
  return font;
}

float GlyphCache::kerning(char32_t left, char32_t right, int size) const {
  TTF_Font* font = face(size, 0);
  if (font == nullptr) return 0.0f;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, left, right));
}

const Glyph& GlyphCache::glyph(char32_t code_point, int size, int outline) const {
  auto key = std::make_tuple(code_point, size, outline);
  auto it = _glyphs.find(key);
  if (it != _glyphs.end()) return it->second;
  if (render_device() == nullptr) {
    // Only the metrics can be had without a render device: keep the glyph out of the cache so
    // that it is drawn once a device exists.
    _measured = rasterize(code_point, size, outline);
    // The next measurement made without a device overwrites this reference, so copy what is needed
    // before asking for another glyph.
    return _measured;
  }
  // A map keeps its entries in place, so the reference holds until set_drawn erases that size or
  // release_device clears the map.
  return _glyphs.emplace(key, rasterize(code_point, size, outline)).first->second;
}

// Fills a page in shelves, left to right and then down, with one empty pixel between neighbours.
// At _shelf_x 500 a bitmap 20 wide would pass 512, so a shelf of height 14 starting at 0 is closed
// and the next begins at 15.
bool GlyphCache::place(int w, int h, int& x, int& y) const {
  if (w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) return false;
  if (_pages.empty() || _shelf_x + w > ATLAS_PAGE_SIZE) {
    _shelf_x = 0;
    _shelf_y += _shelf_h + 1;
    _shelf_h = 0;
  }
  if (_pages.empty() || _shelf_y + h > ATLAS_PAGE_SIZE) {
    SDL_Renderer* renderer = render_device();
    if (renderer == nullptr) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE);
    if (t == nullptr) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // A new texture's pixels are undefined, so the whole page, gaps included, is made transparent
    // first.
    std::vector<std::uint32_t> clear(ATLAS_PAGE_SIZE * ATLAS_PAGE_SIZE, 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), ATLAS_PAGE_SIZE * 4);
    _pages.push_back(std::make_unique<Texture>(t, ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE));
    _shelf_x = _shelf_y = _shelf_h = 0;
  }
  x = _shelf_x;
  y = _shelf_y;
  _shelf_x += w + 1;
  _shelf_h = std::max(_shelf_h, h);
  return true;
}

void GlyphCache::set_drawn(int size, std::map<char32_t, std::vector<std::string>> glyphs) {
  for (auto& [code_point, rows] : glyphs) _drawn[{code_point, size}] = std::move(rows);
  // Glyphs already rasterized at this size, whatever their outline, are dropped so that the new
  // rows show at the next lookup; their atlas space stays taken until release_device.
  std::erase_if(_glyphs, [size](const auto& entry) { return std::get<1>(entry.first) == size; });
}

bool GlyphCache::upload(const std::vector<std::uint32_t>& rgba, int w, int h, Glyph& g) const {
  int ax = 0, ay = 0;
  if (!place(w, h, ax, ay)) return false;
  SDL_Rect dst{ax, ay, w, h};
  SDL_UpdateTexture(_pages.back()->sdl(), &dst, rgba.data(), w * 4);
  g.page = _pages.back().get();
  g.source = Rect2(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w),
                   static_cast<float>(h));
  return true;
}

namespace {
// A glyph as the face renders it, trimmed to its set pixels: the box's top-left is relative to
// the surface's top-left, which sits at the pen one ascent above the baseline.
struct Ink {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<std::uint32_t> rgba;
};

bool render_ink(TTF_Font* font, char32_t code_point, Ink& out) {
  SDL_Surface* surface = TTF_RenderGlyph32_Solid(font, code_point, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return false;
  // Solid rendering gives an 8-bit surface: index 0 is the background.
  SDL_LockSurface(surface);
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  // The box starts inside out, so the first set pixel fixes all four sides, and x1 still at -1
  // afterwards means no ink. Set columns 2 to 5 give x0 2 and w 4.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (pixels[y * surface->pitch + x] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= 0) {
    out.x0 = x0;
    out.y0 = y0;
    out.w = x1 - x0 + 1;
    out.h = y1 - y0 + 1;
    out.rgba.assign(static_cast<std::size_t>(out.w) * out.h, 0);
    for (int y = 0; y < out.h; ++y) {
      for (int x = 0; x < out.w; ++x) {
        if (pixels[(y + y0) * surface->pitch + x + x0] != 0) out.rgba[y * out.w + x] = 0xffffffffu;
      }
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return x1 >= 0;
}
}  // namespace

Glyph GlyphCache::rasterize(char32_t code_point, int size, int outline) const {
  Glyph g;
  TTF_Font* plain = face(size, 0);
  TTF_Font* font = face(size, outline);
  if (plain == nullptr || font == nullptr) return g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // Metrics come from the face without outline, so an outlined glyph advances the pen as far as
  // its fill does.
  if (TTF_GlyphMetrics32(plain, code_point, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
  g.advance = static_cast<float>(advance);
  if (auto drawn = _drawn.find({code_point, size}); drawn != _drawn.end()) {
    return rasterize_drawn(drawn->second, g, plain, code_point, outline);
  }
  Ink ink;
  // Without ink or atlas room the glyph keeps its advance and a null page.
  if (render_ink(font, code_point, ink) && upload(ink.rgba, ink.w, ink.h, g)) {
    // An outline pushes the surface up and left by its width.
    const float ascent = static_cast<float>(TTF_FontAscent(plain));
    // With ascent 12, ink starting at row 3 and outline 1, y is 3 - 1 - 12 = -10: ten pixels above
    // the baseline.
    g.offset =
        Vec2(static_cast<float>(ink.x0 - outline), static_cast<float>(ink.y0 - outline) - ascent);
  }
  return g;
}

Glyph GlyphCache::rasterize_drawn(const std::vector<std::string>& rows, Glyph g, TTF_Font* plain,
                                  char32_t code_point, int outline) const {
  // The drawn glyph stands where the face's own ink does: on its bottom-left corner.
  Ink face_ink;
  if (!render_ink(plain, code_point, face_ink)) return g;
  const int bw = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  const int bh = static_cast<int>(rows.size());
  if (bw == 0) return g;
  const int w = bw + 2 * outline, h = bh + 2 * outline;
  std::vector<std::uint32_t> rgba(static_cast<std::size_t>(w) * h, 0);
  // An outline is the set pixels grown by a disc of its radius, as the face's stroker grows them.
  const int reach = outline * outline + outline;
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw && x < static_cast<int>(rows[y].size()); ++x) {
      if (rows[y][x] != '#') continue;
      for (int dy = -outline; dy <= outline; ++dy) {
        for (int dx = -outline; dx <= outline; ++dx) {
          // Outline 1 gives reach 2, so diagonals (1 + 1) count and a pixel grows to a 3 x 3
          // square; outline 2 gives 6, which takes (2, 1) at 5 but leaves out the corners at 8.
          if (dx * dx + dy * dy > reach) continue;
          rgba[(y + outline + dy) * w + x + outline + dx] = 0xffffffffu;
        }
      }
    }
  }
  if (upload(rgba, w, h, g)) {
    const float ascent = static_cast<float>(TTF_FontAscent(plain));
    // Face ink ending above row 12, 8 drawn rows and outline 1 put the top at 12 - 8 - 1 = 3, so
    // the lowest outline row lies just under the ink.
    const int bottom = face_ink.y0 + face_ink.h;
    g.offset = Vec2(static_cast<float>(face_ink.x0 - outline),
                    static_cast<float>(bottom - bh - outline) - ascent);
  }
  return g;
}

// The open faces do not depend on the renderer and stay, so glyphs are rasterized again on their
// next lookup without reopening the font.
void GlyphCache::release_device() {
  _glyphs.clear();
  _pages.clear();
  _shelf_x = _shelf_y = _shelf_h = 0;
}

}  // namespace drovik::gui
