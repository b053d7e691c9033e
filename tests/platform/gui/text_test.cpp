#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "offscreen.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/root.hpp"

namespace drovik::gui {
namespace {

using Lines = std::vector<std::string>;

class Text : public testing::OffscreenTest {};

TEST_F(Text, WrapBreaksAtSpacesAndCutsWordsLongerThanALine) {
  // Press Start 2P is monospaced: 8 pixels a character at size 8.
  ASSERT_EQ(small->string_size("ABCDE", 8).x, 40);
  struct Case {
    const char* text;
    float width;
    Lines expected;
  };
  const Case cases[] = {
      {"AAAA BBBB CC", 80, {"AAAA BBBB", "CC"}},
      {"AAAA BBBB CC", 72, {"AAAA BBBB", "CC"}},
      {"AAAA BBBB CC", 71, {"AAAA", "BBBB CC"}},
      {"ABCDEFGH", 24, {"ABC", "DEF", "GH"}},
      {"AB  CD", 16, {"AB", "CD"}},
      {"ONE\nTWO THREE", 64, {"ONE", "TWO", "THREE"}},
      {"ONE\n\nTWO", 64, {"ONE", "", "TWO"}},
      {"NO WRAP AT ALL", 0, {"NO WRAP AT ALL"}},
      {"", 64, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrap_text(*small, c.text, 8, c.width), c.expected) << c.text << " in " << c.width;
  }
}

TEST_F(Text, LabelSizeFollowsItsLinesUnlessClipped) {
  auto* label = root().make<Label>("AAAA BBBB CC");
  label->set_font(small);
  label->set_font_size(8);
  const float line = small->line_height(8);
  EXPECT_EQ(label->minimum_size(), Vec2(96, line));
  label->set_autowrap(true);
  label->set_size({40, 0});
  EXPECT_EQ(label->lines(), (Lines{"AAAA", "BBBB", "CC"}));
  EXPECT_EQ(label->minimum_size(), Vec2(0, 3 * line));
  root().update_layout();
  EXPECT_EQ(label->size(), Vec2(40, 3 * line)) << "grows down to its lines";
  label->set_autowrap(false);
  label->set_clip_text(true);
  EXPECT_EQ(label->minimum_size(), Vec2(0, 0));
}

TEST_F(Text, AlignmentPlacesTheLineInsideTheWidth) {
  std::vector<int> starts;
  for (HAlign align : {HAlign::LEFT, HAlign::CENTER, HAlign::RIGHT}) {
    auto* label = root().make<Label>("AB");
    label->set_font(small);
    label->set_font_size(8);
    label->set_color(WHITE);
    label->set_rect({100, 10, 100, 10});
    label->set_horizontal_alignment(align);
    const testing::Frame f = draw();
    int first = -1;
    for (int x = 90; x < 210 && first < 0; ++x) {
      if (f.count({static_cast<float>(x), 0, 1, 30}, {255, 255, 255}) > 0) first = x;
    }
    starts.push_back(first);
    label->queue_free();
    root().free_queued();
  }
  // 16 units of text in 100: centred 42 in (whole units), right-aligned 84 in.
  ASSERT_GE(starts[0], 100);
  EXPECT_EQ(starts[1] - starts[0], 42);
  EXPECT_EQ(starts[2] - starts[0], 84);
}

// A clipped line too wide for its label ends at a whole character with an ellipsis, drawn
// exactly as that shorter text would be: no letter is cut in half (Press Start 2P: 8 units a
// character, the ellipsis too). A line over by only its last letter's spacing stays whole.
TEST_F(Text, ClippedLinesEndAtAWholeCharacterWithAnEllipsis) {
  struct Case {
    const char* text;
    float width;
    const char* drawn;
  };
  const Case cases[] = {
      {"Learn the rules", 60, "Learn\u2026"},  // no space before the ellipsis
      {"Go to the rooms", 40, "Go t\u2026"},
      {"Learn", 60, "Learn"},          // fits: as it is
      {"Learn", 40, "Learn"},          // exactly
      {"1ST  1 GO", 71, "1ST  1 GO"},  // over by the last letter's spacing: as it is
  };
  auto make = [&](const char* text, float width, bool clip) {
    auto* label = root().make<Label>(text);
    label->set_font(small);
    label->set_font_size(8);
    label->set_color(WHITE);
    label->set_clip_text(clip);
    label->set_rect({10, 10, width, 8});
    return label;
  };
  auto frame_of = [&](const char* text, float width, bool clip) {
    Label* label = make(text, width, clip);
    const testing::Frame frame = draw();
    label->queue_free();
    root().free_queued();
    return frame;
  };
  for (const Case& c : cases) {
    const testing::Frame clipped = frame_of(c.text, c.width, true);
    const testing::Frame expected = frame_of(c.drawn, 200, false);
    EXPECT_EQ(clipped.pixels, expected.pixels) << c.text;
  }
}

// Each line's fill exactly as the line drawn alone: a wrapped line's outline (which reaches into
// the line above, the pitch having no leading) never paints over the letters above it.
TEST_F(Text, WrappedOutlinedLinesKeepEveryLetterOfTheLineAbove) {
  const testing::Pixel fill{255, 255, 255};
  const Rect2 first_line{10, 10, 200, 8};
  auto make = [&](const char* text) {
    auto* label = root().make<Label>(text);
    label->set_font(small);
    label->set_font_size(8);
    label->set_color(WHITE);
    label->set_outline(4, BLACK);
    label->set_autowrap(true);
    label->set_rect({10, 10, 200, 0});
    return label;
  };
  struct Case {
    const char* alone;
    const char* wrapped;
  };
  // The bottom row of "Each" and "3 p" meets the tops of "cards" and "layers".
  const Case cases[] = {{"Each", "Each\ncards"}, {"3 players", "3 players\nplayers"}};
  for (const Case& c : cases) {
    Label* label = make(c.alone);
    const testing::Frame alone = draw();
    label->queue_free();
    root().free_queued();
    label = make(c.wrapped);
    const testing::Frame wrapped = draw();
    label->queue_free();
    root().free_queued();
    ASSERT_GT(alone.count(first_line, fill), 0);
    for (int y = 10; y < 18; ++y) {
      for (int x = 10; x < 210; ++x) {
        if (alone.at(x, y) == fill) {
          EXPECT_EQ(wrapped.at(x, y), fill) << c.wrapped << " at " << x << "," << y;
        }
      }
    }
  }
}

// A character drawn by hand replaces the face's bitmap at its size only, on the face's advance
// and baseline; its outline grows around the drawn pixels.
TEST_F(Text, DrawnGlyphsReplaceTheFaceAtTheirSizeOnly) {
  const std::vector<std::string> bar{"##", "..", "##"};
  const float advance = body->char_advance(U'3', 16);
  const float advance_24 = body->char_advance(U'3', 24);
  body->set_drawn_glyphs(16, {{U'3', bar}});
  EXPECT_EQ(body->char_advance(U'3', 16), advance);
  EXPECT_EQ(body->char_advance(U'3', 24), advance_24);
  const testing::Pixel fill{255, 255, 255}, ring{255, 0, 0};
  auto draw_three = [&](int size, int outline) {
    auto* label = root().make<Label>("3");
    label->set_font(body);
    label->set_font_size(size);
    label->set_color(WHITE);
    if (outline > 0) label->set_outline(outline, Color{1, 0, 0, 1});
    label->set_rect({20, 20, 60, 40});
    const testing::Frame f = draw();
    label->queue_free();
    root().free_queued();
    return f;
  };
  const Rect2 area{0, 0, 100, 80};
  // Where the face's own 3 stands: its ink's lowest row and leftmost column.
  const testing::Frame face_three = [&] {
    const FontPtr own = Font::load_resource("assets/fonts/PixelifySans.ttf");
    auto* label = root().make<Label>("3");
    label->set_font(own);
    label->set_font_size(16);
    label->set_color(WHITE);
    label->set_rect({20, 20, 60, 40});
    const testing::Frame f = draw();
    label->queue_free();
    root().free_queued();
    return f;
  }();
  int bottom = -1, left = 100;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (face_three.at(x, y) != fill) continue;
      bottom = std::max(bottom, y);
      left = std::min(left, x);
    }
  }
  const testing::Frame drawn = draw_three(16, 0);
  ASSERT_EQ(drawn.count(area, fill), 4) << "the two bars of two pixels, nothing of the face";
  const float b = static_cast<float>(bottom), l = static_cast<float>(left);
  EXPECT_EQ(drawn.count({l, b, 2, 1}, fill), 2);
  EXPECT_EQ(drawn.count({l, b - 2, 2, 1}, fill), 2);
  const testing::Frame outlined = draw_three(16, 4);
  EXPECT_EQ(outlined.count(area, fill), 4);
  EXPECT_GT(outlined.count(area, ring), 12);
  EXPECT_GT(draw_three(24, 0).count(area, fill), 4) << "other sizes keep the face's glyph";
}

TEST_F(Text, MissingCharactersComeFromTheFallbackChainThenTheSystem) {
  const char32_t STAR = U'\u2605';   // in Press Start 2P, not in Pixelify Sans
  const char32_t SMILE = U'\u263a';  // in neither
  ASSERT_FALSE(body->has_glyph(STAR));
  ASSERT_TRUE(small->has_glyph(STAR));
  EXPECT_EQ(body->face_for(U'A'), body.get());
  body->set_allow_system_fallback(false);
  EXPECT_EQ(body->face_for(STAR), nullptr);
  body->add_fallback(small);
  EXPECT_EQ(body->face_for(STAR), small.get());
  EXPECT_EQ(body->face_for(SMILE), nullptr) << "system fonts forbidden";
  EXPECT_EQ(body->string_size("\u263a", 16).x, 0) << "a character nobody draws takes no room";
  body->set_allow_system_fallback(true);
  const FontPtr system = system_fallback_font();
  if (system && system->has_glyph(SMILE)) {
    EXPECT_EQ(body->face_for(SMILE), system.get());
  }
}

TEST_F(Text, FilesThatAreNoFontsLoadAsNothing) {
  EXPECT_EQ(Font::load("/no/such/font.ttf"), nullptr);
  EXPECT_EQ(Font::load_resource("assets/ui/coin.png"), nullptr);
}

TEST(TextWithoutDevice, MeasuringBeforeTheWindowExistsDoesNotSpoilLaterDrawing) {
  // Metrics asked for before any renderer exists, then the same font drawn in an app.
  const FontPtr font = Font::load_resource("assets/fonts/PressStart2P-Regular.ttf");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->string_size("HI", 8).x, 16);
  std::string error;
  auto app = testing::make_offscreen_app(&error);
  ASSERT_TRUE(app) << error;
  auto* label = app->root().make<Label>("HI");
  label->set_font(font);
  label->set_font_size(8);
  label->set_color(WHITE);
  EXPECT_GT(testing::draw_frame(*app).count({0, 0, 40, 20}, {255, 255, 255}), 0);
}

}  // namespace
}  // namespace drovik::gui
