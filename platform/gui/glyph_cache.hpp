#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gui/geometry.hpp"
#include "platform/gui/render_device.hpp"
#include "platform/gui/texture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace drovik::gui {

// One rasterized glyph: where it sits in an atlas page and where it goes relative to the pen on
// the baseline. An empty glyph (space, or nothing to draw) has no page.
struct Glyph {
  const Texture* page = nullptr;
  Rect2 source;  // atlas pixels
  Vec2 offset;   // top-left of the bitmap from the pen position on the baseline
  float advance = 0.0f;
};

// The face of one font file opened at the sizes and outlines in use, with the atlas its glyphs
// are rasterized into once (no antialiasing, no hinting, whole-pixel positions).
class GlyphCache : public DeviceResource {
 public:
  static constexpr int ATLAS_PAGE_SIZE = 512;

  explicit GlyphCache(std::string path);
  ~GlyphCache() override;

  bool valid() const { return _probe != nullptr; }
  bool has(char32_t code_point) const;
  // The face at a pixel size with an outline of `outline` pixels (opened on first use).
  TTF_Font* face(int size, int outline) const;
  const Glyph& glyph(char32_t code_point, int size, int outline) const;
  float kerning(char32_t left, char32_t right, int size) const;
  // Replaces the face's own bitmaps of some characters at one pixel size by bitmaps drawn by hand
  // (rows of '#' for set pixels), for a face that renders badly on that size's pixel grid. The
  // face's advances stay, so text measures the same; a drawn glyph sits on the face's glyph's
  // bottom-left ink corner, and outlines grow around it as the face's do.
  void set_drawn(int size, std::map<char32_t, std::vector<std::string>> glyphs);
  void release_device() override;
  std::size_t page_count() const { return _pages.size(); }

 private:
  Glyph rasterize(char32_t code_point, int size, int outline) const;
  Glyph rasterize_drawn(const std::vector<std::string>& rows, Glyph g, TTF_Font* plain,
                        char32_t code_point, int outline) const;
  // Copies a w x h RGBA bitmap into the atlas; false when it does not fit or there is no device.
  bool upload(const std::vector<std::uint32_t>& rgba, int w, int h, Glyph& g) const;
  bool place(int w, int h, int& x, int& y) const;

  std::string _path;
  TTF_Font* _probe = nullptr;
  mutable std::map<std::pair<int, int>, TTF_Font*> _faces;
  mutable std::map<std::tuple<char32_t, int, int>, Glyph> _glyphs;
  std::map<std::pair<char32_t, int>, std::vector<std::string>> _drawn;
  mutable std::vector<std::unique_ptr<Texture>> _pages;
  mutable Glyph _measured;  // the last glyph measured while no render device was set
  mutable int _shelf_x = 0, _shelf_y = 0, _shelf_h = 0;
};

}  // namespace drovik::gui
