#include "platform/gui/label.hpp"

#include <algorithm>
#include <cmath>

namespace drovik::gui {

namespace {
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Breaks one paragraph at spaces; a word wider than the line breaks between characters.
void wrap_paragraph(const Font& font, const std::u32string& para, int size, float width,
                    std::vector<std::string>& out) {
  std::u32string line;
  float line_w = 0.0f;
  std::size_t i = 0;
  auto flush = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    out.push_back(encode_utf8(line));
    line.clear();
    line_w = 0.0f;
  };
  const float space_w = font.char_advance(U' ', size);
  bool any = false;
  while (i < para.size()) {
    if (para[i] == U' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < para.size() && para[j] != U' ') ++j;
    const std::u32string word = para.substr(i, j - i);
    const float word_w = font.string_size(encode_utf8(word), size).x;
    const float need = line.empty() ? word_w : line_w + space_w + word_w;
    if (need <= width || line.empty()) {
      if (word_w > width && line.empty()) {
        // Too long for any line: cut it between characters.
        for (char32_t c : word) {
          const float cw = font.char_advance(c, size);
          if (!line.empty() && line_w + cw > width) flush();
          line.push_back(c);
          line_w += cw;
        }
      } else {
        if (!line.empty()) {
          line.push_back(U' ');
          line_w += space_w;
        }
        line += word;
        line_w += word_w;
      }
    } else {
      flush();
      continue;  // the same word starts the next line
    }
    any = true;
    i = j;
  }
  if (!line.empty() || !any) flush();
}

// A line too wide for a clipped label ends at a whole character with an ellipsis ("..." in a
// face that has none), so no letter is ever cut in half. A line over by no more than a quarter
// of its last character loses only that character's spacing and edge to the clip, and stays.
std::string with_ellipsis(const Font& font, const std::string& line, int size, float width) {
  const std::u32string chars = decode_utf8(line);
  const float spare = chars.empty() ? 0.0f : font.char_advance(chars.back(), size) / 4.0f;
  if (font.string_size(line, size).x <= width + spare) return line;
  const std::string ellipsis = font.has_glyph(U'\u2026') ? "\u2026" : "...";
  const float room = width - font.string_size(ellipsis, size).x;
  std::u32string kept = chars;
  while (!kept.empty() && font.string_size(encode_utf8(kept), size).x > room) kept.pop_back();
  while (!kept.empty() && kept.back() == U' ') kept.pop_back();
  return encode_utf8(kept) + ellipsis;
}
}  // namespace

std::vector<std::string> wrap_text(const Font& font, const std::string& text, int size,
                                   float width) {
  std::vector<std::string> paragraphs = split_lines(text);
  if (width <= 0) return paragraphs;
  std::vector<std::string> out;
  for (const std::string& p : paragraphs) wrap_paragraph(font, decode_utf8(p), size, width, out);
  return out;
}

Label::Label(std::string text) : _text(std::move(text)) {
  set_mouse_filter(MouseFilter::IGNORE);
}

std::vector<std::string> Label::lines() const {
  FontPtr font = get_font();
  if (!font) return split_lines(_text);
  return wrap_text(*font, _text, get_font_size(), _wrap ? size().x : 0.0f);
}

float Label::line_height() const {
  FontPtr font = get_font();
  return font ? font->line_height(get_font_size()) : 0.0f;
}

Vec2 Label::content_minimum_size() const {
  FontPtr font = get_font();
  if (!font) return {};
  const int fs = get_font_size();
  const std::vector<std::string> ls = lines();
  float w = 0.0f;
  if (!_wrap && !_clip_text) {
    for (const auto& l : ls) w = std::max(w, font->string_size(l, fs).x);
  }
  // A clipped label asks for no height either: it shows what fits.
  const float h = _clip_text ? 0.0f : static_cast<float>(ls.size()) * font->line_height(fs);
  return {w, h};
}

void Label::draw(Canvas& canvas) {
  FontPtr font = get_font();
  if (!font || _text.empty()) return;
  const int fs = get_font_size();
  const Color color = get_color("font_color");
  const int outline = get_constant("outline_size");
  const Color outline_color = get_color("font_outline_color");
  std::vector<std::string> ls = lines();
  if (_clip_text && !_wrap) {
    for (std::string& line : ls) line = with_ellipsis(*font, line, fs, size().x);
  }
  const float lh = font->line_height(fs);
  const float total = lh * static_cast<float>(ls.size());
  float top = 0.0f;
  if (_valign == VAlign::CENTER) top = std::floor((size().y - total) * 0.5f);
  if (_valign == VAlign::BOTTOM) top = size().y - total;
  if (_clip_text) canvas.push_clip(Rect2({0, 0}, size()));
  const float ascent = font->ascent(fs);
  auto baseline = [&](std::size_t i) {
    return Vec2{0.0f, top + ascent + lh * static_cast<float>(i)};
  };
  // Every line's outline first, then every line's fill: a line's outline reaches into the line
  // above (the pitch has no leading) and must not paint over its letters.
  const Color no_fill{color.r, color.g, color.b, 0.0f};
  if (outline > 0 && ls.size() > 1) {
    for (std::size_t i = 0; i < ls.size(); ++i) {
      canvas.draw_string(*font, baseline(i), ls[i], fs, no_fill, _halign, size().x, outline,
                         outline_color);
    }
  }
  const int fill_outline = ls.size() > 1 ? 0 : outline;
  for (std::size_t i = 0; i < ls.size(); ++i) {
    canvas.draw_string(*font, baseline(i), ls[i], fs, color, _halign, size().x, fill_outline,
                       outline_color);
  }
  if (_clip_text) canvas.pop_clip();
}

}  // namespace drovik::gui
