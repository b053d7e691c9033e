#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.hpp"

namespace drovik::gui {

class GlyphCache;

// A TrueType face rendered without antialiasing, hinting or subpixel positioning, at any pixel
// size. A character the face lacks is taken from its fallbacks in order, then (unless forbidden)
// from a system font. Glyphs are rasterized once per size and outline into an atlas.
class Font {
  struct Key {
    explicit Key() = default;
  };

 public:
  Font(Key, std::string path);
  // Nothing when the file is missing or not a font.
  static std::shared_ptr<Font> load(const std::string& path);
  static std::shared_ptr<Font> load_resource(const std::string& relative_path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return _path; }

  void set_fallbacks(std::vector<std::shared_ptr<Font>> fallbacks) { _fallbacks = fallbacks; }
  void add_fallback(std::shared_ptr<Font> fallback) { _fallbacks.push_back(std::move(fallback)); }
  const std::vector<std::shared_ptr<Font>>& fallbacks() const { return _fallbacks; }

  // When false, characters missing from this font and its fallbacks are not drawn at all.
  void set_allow_system_fallback(bool allow) { _allow_system = allow; }
  bool allow_system_fallback() const { return _allow_system; }

  // Draws these characters at `size` from the bitmaps given (rows of '#' for set pixels) instead
  // of the face's own, keeping the face's advances: for a face whose design grid does not land
  // on that size's pixels.
  void set_drawn_glyphs(int size, std::map<char32_t, std::vector<std::string>> glyphs);

  // True when this face itself (not a fallback) has a glyph for the code point.
  bool has_glyph(char32_t code_point) const;

  // Metrics at a pixel size, in pixels of that size.
  float ascent(int size) const;
  float descent(int size) const;  // positive, below the baseline
  float line_height(int size) const;
  float char_advance(char32_t code_point, int size) const;
  // Width of one line (no wrapping), height one line_height.
  Vec2 string_size(std::string_view utf8, int size) const;

  // Internal: the rasterizing side, shared with the renderer.
  GlyphCache& glyphs() const { return *_glyphs; }
  // The face that draws this code point: this, a fallback, a system font, or nothing.
  const Font* face_for(char32_t code_point) const;

 private:
  std::string _path;
  std::vector<std::shared_ptr<Font>> _fallbacks;
  bool _allow_system = true;
  std::unique_ptr<GlyphCache> _glyphs;
};

using FontPtr = std::shared_ptr<Font>;

// The system font that serves characters missing from every font of a chain (a DejaVu face on
// Debian, or what fc-match names); nothing when there is none.
FontPtr system_fallback_font();

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string decode_utf8(std::string_view utf8);
std::string encode_utf8(std::u32string_view text);

}  // namespace drovik::gui
