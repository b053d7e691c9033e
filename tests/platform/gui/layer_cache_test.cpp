// A picture shown from its cached texture looks exactly as when drawn straight, and is drawn
// again only when it changed.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "offscreen.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/layer_cache.hpp"
#include "platform/gui/root.hpp"

namespace drovik::gui {
namespace {

using testing::Frame;

// Stripes under the picture, so that a picture laid over them wrongly would show.
void stripes(Canvas& c) {
  for (int i = 0; i < 12; ++i) {
    c.draw_rect({i * 10.0f, 0, 5, 120}, Color{0.2f + 0.05f * i, 0.6f, 0.3f, 1.0f});
  }
}

// Sky-like overlapping bands of many colours: covers its bounds and nothing outside them.
void bands(Canvas& c) {
  const float band = 100.0f / 9;
  for (int i = 0; i < 9; ++i) {
    const float height = i < 8 ? band + 1.0f : band;
    c.draw_rect({0, i * band, 100, height}, Color{0.1f * i, 0.2f, 1.0f - 0.1f * i, 1.0f});
  }
}

// Hill-like shapes over a ground of their own.
void hills(Canvas& c) {
  c.draw_rect({0, 0, 100, 100}, Color{0.1f, 0.1f, 0.3f, 1.0f});
  std::vector<Vec2> line{{0, 100}};
  for (float x = 0; x <= 100; x += 7) line.emplace_back(x, 60 + 15 * std::sin(0.13f * x));
  line.emplace_back(100, 100);
  c.draw_polygon(line, Color{0.3f, 0.1f, 0.5f, 1.0f});
  c.draw_circle({30, 30}, 9.5f, Color{1.0f, 0.9f, 0.2f, 1.0f});
  c.draw_line({50, 10}, {95, 40}, Color{0.9f, 0.9f, 0.9f, 1.0f}, 3.0f);
}

class LayerCacheTest : public testing::OffscreenTest {
 protected:
  // A control at `place` (scaled by `scale`) that draws the stripes straight, then the picture
  // through the cache or straight.
  Control* picture(Rect2 place, Vec2 scale, void (*paint)(Canvas&)) {
    auto* art = root().make<Control>();
    art->set_rect(place);
    art->set_scale(scale);
    art->on_draw = [this, paint](Canvas& c) {
      stripes(c);
      if (!use_cache) {
        paint(c);
        return;
      }
      cache.draw(c, {0, 0, 100, 100}, version, [this, paint](Canvas& into) {
        ++paints;
        paint(into);
      });
    };
    return art;
  }

  LayerCache cache;
  bool use_cache = true;
  std::uint64_t version = 0;
  int paints = 0;
};

TEST_F(LayerCacheTest, ACachedPictureIsTheStraightDrawingPixelForPixel) {
  struct Case {
    const char* what;
    Rect2 place;
    Vec2 scale;
    void (*paint)(Canvas&);
  };
  const Case cases[] = {
      {"bands", {20, 30, 100, 100}, {1, 1}, bands},
      {"shapes", {20, 30, 100, 100}, {1, 1}, hills},
      {"bands scaled between pixels", {20.25f, 30.5f, 100, 100}, {1.5f, 1.5f}, bands},
      {"shapes scaled between pixels", {20.25f, 30.5f, 100, 100}, {2.25f, 2.25f}, hills},
  };
  for (const Case& k : cases) {
    Control* art = picture(k.place, k.scale, k.paint);
    use_cache = false;
    const Frame straight = draw();
    use_cache = true;
    cache.invalidate();
    const Frame painted = draw();  // drawn into the texture and shown from it
    const Frame again = draw();    // shown from the texture alone
    EXPECT_TRUE(cache.cached()) << k.what;
    EXPECT_TRUE(painted.pixels == straight.pixels) << k.what;
    EXPECT_TRUE(again.pixels == straight.pixels) << k.what;
    art->queue_free();
    root().free_queued();
  }
}

TEST_F(LayerCacheTest, DrawnAgainOnlyForANewVersionOrADifferentPlaceInThePixels) {
  Control* art = picture({20, 30, 100, 100}, {1, 1}, hills);
  draw();
  draw();
  EXPECT_EQ(paints, 1);
  ++version;
  draw();
  EXPECT_EQ(paints, 2);
  // Moved by whole pixels: the same picture, shown elsewhere.
  art->set_position({45, 50});
  const Frame moved = draw();
  EXPECT_EQ(paints, 2);
  use_cache = false;
  EXPECT_TRUE(draw().pixels == moved.pixels);
  use_cache = true;
  // Moved between pixels or scaled: its corners round elsewhere, so it is drawn again.
  art->set_position({45.5f, 50});
  draw();
  EXPECT_EQ(paints, 3);
  art->set_scale({2, 2});
  draw();
  EXPECT_EQ(paints, 4);
}

TEST_F(LayerCacheTest, DrawsStraightWhereACopyCouldDiffer) {
  Control* art = picture({20, 30, 100, 100}, {1, 1}, bands);
  struct Case {
    const char* what;
    float opacity;
    float rotation;
  };
  for (const Case k : {Case{"half faded", 0.5f, 0.0f}, Case{"turned", 1.0f, 0.3f}}) {
    art->set_opacity(k.opacity);
    art->set_rotation(k.rotation);
    paints = 0;
    use_cache = false;
    const Frame straight = draw();
    use_cache = true;
    EXPECT_TRUE(draw().pixels == straight.pixels) << k.what;
    EXPECT_TRUE(draw().pixels == straight.pixels) << k.what;
    EXPECT_FALSE(cache.cached()) << k.what;
    EXPECT_EQ(paints, 2) << k.what;
  }
}

}  // namespace
}  // namespace drovik::gui
