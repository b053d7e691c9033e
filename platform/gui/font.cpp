/*
 * Finds which face can draw a character, measures text, and converts between UTF-8 and code
 * points. A Font leaves rasterizing to its own GlyphCache. Measuring a string decodes it, asks
 * face_for about each character and reads the advance from the cache of the face found, which may
 * be a fallback's, while vertical metrics come from this font alone. The system font is looked up
 * once, on first need, and then shared.
 */
#include "platform/gui/font.hpp"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/paths.hpp"
#include "platform/gui/glyph_cache.hpp"

namespace drovik::gui {

// The cache is built from _path because path has already been moved from, which relies on _path
// being declared before _glyphs. Key is private to Font, so other code has to go through load,
// while make_shared can still call the public constructor.
Font::Font(Key, std::string path)
    : _path(std::move(path)), _glyphs(std::make_unique<GlyphCache>(_path)) {}

// Defaulted here, where GlyphCache is a complete type, because the unique_ptr needs that to delete
// it.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
  auto font = std::make_shared<Font>(Key{}, path);
  if (!font->_glyphs->valid()) return nullptr;
  return font;
}

std::shared_ptr<Font> Font::load_resource(const std::string& relative_path) {
  return load(core::resource_path(relative_path));
}

void Font::set_drawn_glyphs(int size, std::map<char32_t, std::vector<std::string>> glyphs) {
  _glyphs->set_drawn(size, std::move(glyphs));
}

bool Font::has_glyph(char32_t code_point) const {
  return _glyphs->has(code_point);
}

namespace {
// Searches depth first, so a fallback's own fallbacks are tried before the next fallback in the
// list.
const Font* search_chain(const Font& font, char32_t code_point, int depth) {
  if (font.has_glyph(code_point)) return &font;
  if (depth > 8) return nullptr;  // a chain that loops back on itself
  for (const auto& fallback : font.fallbacks()) {
    if (!fallback) continue;
    if (const Font* found = search_chain(*fallback, code_point, depth + 1)) return found;
  }
  return nullptr;
}
}  // namespace

// Only this font's _allow_system is consulted, not that of its fallbacks. The raw pointer to the
// system font outlives the local shared pointer because system_fallback_font holds one in a
// static.
const Font* Font::face_for(char32_t code_point) const {
  if (const Font* found = search_chain(*this, code_point, 0)) return found;
  if (!_allow_system) return nullptr;
  const FontPtr system = system_fallback_font();
  if (system && system.get() != this && system->has_glyph(code_point)) return system.get();
  return nullptr;
}

float Font::ascent(int size) const {
  TTF_Font* f = _glyphs->face(size, 0);
  return f ? static_cast<float>(TTF_FontAscent(f)) : 0.0f;
}

float Font::descent(int size) const {
  TTF_Font* f = _glyphs->face(size, 0);
  // SDL_ttf reports the descent as a negative number below the baseline, hence the sign change.
  return f ? static_cast<float>(-TTF_FontDescent(f)) : 0.0f;
}

float Font::line_height(int size) const {
  TTF_Font* f = _glyphs->face(size, 0);
  return f ? static_cast<float>(TTF_FontHeight(f)) : 0.0f;
}

float Font::char_advance(char32_t code_point, int size) const {
  const Font* face = face_for(code_point);
  return face ? face->glyphs().glyph(code_point, size, 0).advance : 0.0f;
}

Vec2 Font::string_size(std::string_view utf8, int size) const {
  float width = 0.0f;
  char32_t previous = 0;
  const Font* previous_face = nullptr;
  for (char32_t c : decode_utf8(utf8)) {
    const Font* face = face_for(c);
    // A character without a face adds no width and leaves previous alone, so its neighbours are
    // kerned as if they were adjacent.
    if (face == nullptr) continue;
    // Kerning pairs exist only within one face, so a change of face adds none.
    if (face == previous_face) width += face->glyphs().kerning(previous, c, size);
    width += face->glyphs().glyph(c, size, 0).advance;
    previous = c;
    previous_face = face;
  }
  return {width, line_height(size)};
}

FontPtr system_fallback_font() {
  // The static runs the lookup once and keeps its result, even an empty one, so fc-match is not
  // started again for each missing character.
  static FontPtr font = [] {
    namespace fs = std::filesystem;
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf"};
    for (const char* path : candidates) {
      std::error_code ec;
      if (fs::exists(path, ec)) return Font::load(path);
    }
    // A fixed query with no outside input in it.
    FILE* pipe = popen("fc-match -f '%{file}' sans 2>/dev/null", "r");
    if (pipe == nullptr) return FontPtr();
    char buffer[1024] = {};
    const std::size_t n = fread(buffer, 1, sizeof(buffer) - 1, pipe);
    pclose(pipe);
    std::string path(buffer, n);
    return path.empty() ? FontPtr() : Font::load(path);
  }();
  return font;
}

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  // Each byte yields at most one code point, so this is enough room for the whole result.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xe0) == 0xc0) {
      cp = c & 0x1f;
      extra = 1;
    } else if ((c & 0xf0) == 0xe0) {
      cp = c & 0x0f;
      extra = 2;
    } else if ((c & 0xf8) == 0xf0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    // A broken sequence skips only its lead byte, so the bytes after it are examined afresh. E2 82
    // 41 gives U+FFFD for E2, another for the stray 82, then 'A'.
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // For C3 A9 the lead leaves 3 and the next byte adds 0x29, so cp is (3 << 6) | 0x29 = 0xE9.
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

}  // namespace drovik::gui
