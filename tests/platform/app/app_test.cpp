/*
 * Runs App against a real SDL window, mostly with the software renderer, and checks canvas size,
 * pointer mapping, drawn pixels and the main loop. Only one App can exist at a time, so a test
 * must destroy its app before opening another, and the tests that loop over cases open a new one
 * in each pass. Pushed input waits in a queue until the next step_frame, so a check on its effect
 * has to follow a step. Environment variables and temporary files are handled by scope guards that
 * undo their changes.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/texture.hpp"

namespace drovik::app {
namespace {

namespace fs = std::filesystem;
constexpr double FRAME = 1.0 / 60.0;

// Uses EXPECT because ASSERT needs a function returning void. A failed creation therefore comes
// back as null, and callers must assert on the result before using it.
std::unique_ptr<App> open_app(gui::Vec2 window) {
  AppOptions options;
  options.window_size = window;
  options.software = true;
  std::string error;
  auto app = App::create(options, &error);
  EXPECT_TRUE(app) << error;
  return app;
}

// Sets or removes an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) _saved = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again and not left as an empty string, which
    // programs can tell apart.
    if (_saved) {
      setenv(_name.c_str(), _saved->c_str(), 1);
    } else {
      unsetenv(_name.c_str());
    }
  }

 private:
  std::string _name;
  std::optional<std::string> _saved;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer. The path is kept
    // only if the folder was made; otherwise it stays empty.
    std::string pattern = (fs::temp_directory_path() / "drovik-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~TempDir() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code error;
    fs::remove_all(_path, error);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

TEST(App, WithoutADisplayItRunsOnTheOffscreenDriverByItself) {
  // With all three variables gone, App has to choose the driver itself. The guards are declared
  // before the app, so the app is destroyed before the environment is restored.
  ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  AppOptions options;
  options.window_size = gui::Vec2(360, 640);
  std::string error;
  auto app = App::create(options, &error);
  ASSERT_TRUE(app) << error;
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  EXPECT_EQ(App::current(), app.get());
  EXPECT_EQ(App::create(options, &error), nullptr) << "only one app at a time";
  EXPECT_FALSE(error.empty());
}

TEST(App, CanvasFollowsTheWindowAndPointerPixelsMapToCanvasUnits) {
  struct Case {
    gui::Vec2 window;
    gui::Vec2 canvas;
    float pixels_per_unit;
  };
  // The canvas is 360 units wide in each case. 720x1280 gives 720 / 360 = 2 pixels per unit, while
  // 360x800 stays at 1 and grows taller. At scale 1 a 1920x1080 window would need 1080 units of
  // height, so 640 units span it instead: 1080 / 640 = 1.6875.
  const Case cases[] = {{{360, 640}, {360, 640}, 1},
                        {{720, 1280}, {360, 640}, 2},
                        {{360, 800}, {360, 800}, 1},
                        {{1000, 700}, {360, 700}, 1},
                        {{1920, 1080}, {360, 640}, 1.6875f}};
  for (const Case& c : cases) {
    auto app = open_app(c.window);
    ASSERT_TRUE(app);
    const std::string name =
        std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y));
    EXPECT_EQ(app->window_size(), c.window) << name;
    EXPECT_EQ(app->canvas_size(), c.canvas) << name;
    EXPECT_EQ(app->pixels_per_unit(), c.pixels_per_unit) << name;
    EXPECT_EQ(app->insets(), Insets{}) << name << ": a desktop has no insets";
    std::vector<gui::Vec2> seen;
    auto* area = app->root().make<gui::Control>();
    // As tall as the tallest canvas in the table, so the press at 180,600 lands on it in each
    // case.
    area->set_rect({0, 0, 360, 800});
    area->on_pointer = [&](gui::PointerEvent& e) {
      if (e.is_left_press()) seen.push_back(e.position);
    };
    app->step_frame(FRAME);
    EXPECT_EQ(app->root().size(), c.canvas) << name;
    app->push_press(app->canvas_to_window({180, 600}));
    app->step_frame(FRAME);
    ASSERT_EQ(seen.size(), 1u) << name;
    // SDL mouse events carry whole pixels. At 1.6875 the x of 180 units lies at 656 + 303.75 =
    // 959.75, so the position can come back a fraction of a unit off.
    EXPECT_NEAR(seen[0].x, 180, 0.5f) << name;
    EXPECT_NEAR(seen[0].y, 600, 0.5f) << name;
  }
}

TEST(App, AWindowWiderThanThePortraitCanvasShowsItWholeBetweenBarsOfTheClearColour) {
  auto app = open_app({1000, 700});
  ASSERT_TRUE(app);
  app->set_clear_color({0, 0, 1});
  auto* red = app->root().make<gui::ColorRect>(gui::Color(1, 0, 0));
  red->set_rect({-50, 0, 460, 700});  // wider than the canvas: the bars still show
  std::vector<gui::Vec2> seen;
  red->on_pointer = [&](gui::PointerEvent& e) {
    if (e.is_left_press()) seen.push_back(e.position);
  };
  app->push_press({320, 699});
  // Ends the first press, so the next one counts as a new press and not as part of a held button.
  app->push_release({320, 699});
  // Window x 300 is canvas x -20, inside the rectangle's span of -50 to 410, so only the rule
  // about bars can keep this press away.
  app->push_press({300, 10});  // in the bar: the control reaches there, but it is not shown
  app->step_frame(FRAME);
  TempDir dir;
  const std::string path = dir.path() + "/frame.png";
  std::string error;
  ASSERT_TRUE(app->capture(path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which the
  // byte reads below rely on.
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below, because a failing ASSERT leaves the test at once and would leak
  // it.
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  auto rgb = [&](int x, int y) {
    // Rows are stepped by pitch and not by width * 4, as a surface may pad its rows.
    const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> red_px{255, 0, 0}, blue_px{0, 0, 255};
  // 1x, centred: the canvas covers window pixels 320..679 across and the whole height.
  EXPECT_EQ(rgb(319, 350), blue_px);
  EXPECT_EQ(rgb(320, 0), red_px);
  EXPECT_EQ(rgb(679, 699), red_px);
  EXPECT_EQ(rgb(680, 350), blue_px);
  EXPECT_EQ(rgb(0, 0), blue_px);
  EXPECT_EQ(rgb(999, 699), blue_px);
  SDL_FreeSurface(image);
  // Positions are in canvas units and not relative to the control: the rectangle starts at x -50,
  // yet window x 320 is reported as 0.
  EXPECT_EQ(seen, (std::vector<gui::Vec2>{gui::Vec2(0, 699)}))
      << "pointer pixels map through the same rule; a press on a bar reaches nothing";
}

TEST(App, TheWindowCannotBeMadeSmallerThanTheDesignCanvas) {
  auto app = open_app({720, 1280});
  ASSERT_TRUE(app);
  app->set_window_size(200, 300);
  app->step_frame(FRAME);
  int w = 0, h = 0;
  // Asks SDL for the size, so the limit is proved on the window itself and not on what App
  // remembers.
  SDL_GetWindowSize(app->window(), &w, &h);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
}

TEST(App, ResizingTheWindowResizesTheCanvas) {
  auto app = open_app({360, 640});
  ASSERT_TRUE(app);
  std::vector<gui::Vec2> heard;
  app->resized.connect([&](gui::Vec2 size) { heard.push_back(size); });
  app->set_window_size(720, 1600);
  app->step_frame(FRAME);
  EXPECT_EQ(app->canvas_size(), gui::Vec2(360, 800));
  EXPECT_EQ(app->root().size(), gui::Vec2(360, 800));
  // The signal carries window pixels, not canvas units, and one resize is heard exactly once.
  EXPECT_EQ(heard, std::vector<gui::Vec2>{gui::Vec2(720, 1600)});
}

TEST(App, SyntheticPointerEventsArriveAsIfFromTheWindow) {
  auto app = open_app({720, 1280});
  ASSERT_TRUE(app);
  std::vector<std::string> log;
  auto* pad = app->root().make<gui::Control>();
  pad->set_rect({0, 0, 360, 640});
  pad->on_pointer = [&](gui::PointerEvent& e) {
    const auto at = [](gui::Vec2 v) {
      return std::to_string(int(v.x)) + "," + std::to_string(int(v.y));
    };
    if (e.is_left_press()) log.push_back("press " + at(e.position));
    if (e.type == gui::PointerType::MOTION) {
      log.push_back("motion " + at(e.position) + " by " + at(e.relative) +
                    (e.left_down ? " held" : ""));
    }
    if (e.is_left_release()) log.push_back("release " + at(e.position));
  };
  auto* button = app->root().make<gui::Button>("OK");
  button->set_rect({200, 400, 100, 40});
  int pressed = 0;
  button->pressed.connect(button->life(), [&] { ++pressed; });

  // Two pixels make one unit here, so 200,200 arrives as 100,100. The first motion is measured
  // from the press: 60 pixels down become 30 units. The second moves by -20,-10 pixels, which is
  // -10,-5 units.
  app->push_press({200, 200});
  app->push_motion({200, 260});
  app->push_motion({180, 250});
  app->push_release({180, 250});
  EXPECT_TRUE(log.empty()) << "queued until the next frame";
  app->step_frame(FRAME);
  EXPECT_EQ(log, (std::vector<std::string>{"press 100,100", "motion 100,130 by 0,30 held",
                                           "motion 90,125 by -10,-5 held", "release 90,125"}));
  // The point lies within the button's 200..300 by 400..440 area. Press and release are handled in
  // separate frames and must still add up to one click.
  app->push_press(app->canvas_to_window({250, 420}));
  app->step_frame(FRAME);
  app->push_release(app->canvas_to_window({250, 420}));
  app->step_frame(FRAME);
  EXPECT_EQ(pressed, 1);
}

// A frame that is not drawn (a hidden window, a skipped frame) leaves the tree as a drawn one
// does: laid out, so what a control reads of its place and size does not depend on drawing.
TEST(App, AFrameThatIsNotDrawnLaysTheTreeOutAsADrawnOneDoes) {
  struct Laid {
    gui::Vec2 box_size, first_size, second_position;
  };
  // Builds the same tree in a fresh app on each call and returns plain copies of the sizes, since
  // the controls are gone once the app is destroyed on return.
  const auto frame_of = [](bool render) {
    auto app = open_app({360, 640});
    EXPECT_TRUE(app);
    // A lambda that returns a value cannot use ASSERT, so a missing app yields zero sizes, which
    // the greater-than checks below then reject.
    if (!app) return Laid{};
    auto* box = app->root().make<gui::VBoxContainer>();
    box->set_position({10, 20});
    box->set_separation(6);
    auto* first = box->make<gui::Button>("FIRST");
    auto* second = box->make<gui::Button>("SECOND");
    app->step_frame(FRAME, render);
    return Laid{box->size(), first->size(), second->position()};
  };
  const Laid drawn = frame_of(true);
  const Laid not_drawn = frame_of(false);
  // These two checks prove that layout ran at all; without them two trees that were both never
  // laid out would compare as equal.
  EXPECT_GT(drawn.box_size.y, 0.0f);
  EXPECT_GT(drawn.second_position.y, drawn.first_size.y);
  EXPECT_EQ(not_drawn.box_size, drawn.box_size);
  EXPECT_EQ(not_drawn.first_size, drawn.first_size);
  EXPECT_EQ(not_drawn.second_position, drawn.second_position);
}

TEST(App, CapturesTheFrameAsAPng) {
  auto app = open_app({720, 1280});
  ASSERT_TRUE(app);
  app->set_clear_color({0, 0, 1});
  auto* red = app->root().make<gui::ColorRect>(gui::Color(1, 0, 0));
  red->set_rect({10, 20, 30, 40});
  app->step_frame(FRAME);
  TempDir dir;
  const std::string path = dir.path() + "/frame.png";
  std::string error;
  ASSERT_TRUE(app->capture(path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  // The picture has the window's size in pixels, not the canvas size of 360x640 units.
  EXPECT_EQ(image->w, 720);
  EXPECT_EQ(image->h, 1280);
  auto rgb = [&](int x, int y) {
    const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // The canvas rectangle 10,20 30x40 covers window pixels 20..79 x 40..119.
  EXPECT_EQ(rgb(20, 40), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(79, 119), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(80, 119), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(19, 40), (std::vector<int>{0, 0, 255}));
  SDL_FreeSurface(image);

  // The folder does not exist, so the capture must fail, and its message must contain the path to
  // be of use.
  EXPECT_FALSE(app->capture(dir.path() + "/no/such/folder/frame.png", &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// The window's pixels, read back.
std::vector<std::uint8_t> window_pixels(App& app) {
  const gui::Vec2 size = app.window_size();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  // The null rectangle reads the whole target. Rows are packed at w * 4 bytes without padding, so
  // two results can be compared byte by byte.
  SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
  return rgba;
}

TEST(App, AFrameThatDrawsOnlyWhatChangedShowsWhatAWholeFrameShows) {
  // A translucent square moves and fades over scaled and rotated textures, shapes and clips;
  // after every frame the window must hold exactly what a whole frame (a capture) draws.
  for (const gui::Vec2 window : {gui::Vec2{360, 640}, gui::Vec2{720, 1280}}) {
    auto app = open_app(window);
    ASSERT_TRUE(app);
    app->set_clear_color({0.05f, 0.05f, 0.2f});
    std::vector<std::uint8_t> rgba(5 * 3 * 4);
    // The cast keeps the low eight bits, so the pattern wraps: index 7 gives 259 and is stored as
    // 3. Colours and alpha thus vary from pixel to pixel.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37);
    const gui::TexturePtr texture = gui::texture_from_rgba(5, 3, rgba);
    ASSERT_TRUE(texture);
    auto* scene = app->root().make<gui::Control>();
    scene->set_rect({0, 0, 360, 640});
    scene->on_draw = [&](gui::Canvas& c) {
      // Fractional positions and uneven stretching make edge pixels depend on sampling and
      // blending, where a partial redraw could easily differ from a whole one.
      c.draw_texture_rect(*texture, {30.5f, 40.25f, 71, 33});
      c.draw_circle({90, 90}, 25.3f, gui::Color(0.8f, 0.3f, 0.1f, 0.7f));
      // In this order the outline crosses itself: the edge from the second point to the third cuts
      // the one from the last back to the first.
      const gui::Vec2 star[] = {{40, 120}, {95, 105}, {60, 160}, {110, 150}};
      c.draw_polygon(star, gui::Color(0.2f, 0.9f, 0.4f, 0.6f));
      // The clip covers 20..90 by 60..120 and so cuts the texture on all four sides. Each push
      // needs its pop, or the clip would go on limiting later drawing.
      c.push_clip({20, 60, 70, 60});
      c.draw_texture_rect(*texture, {0, 50, 140, 90}, gui::Color(1, 1, 1, 0.5f));
      c.pop_clip();
    };
    auto* turned = app->root().make<gui::Control>();
    turned->set_rect({60, 60, 60, 40});
    // Half of 60x40, so the control turns about its centre and its corners reach outside its
    // unrotated rectangle.
    turned->set_pivot({30, 20});
    turned->set_rotation(0.4f);
    turned->on_draw = [&](gui::Canvas& c) {
      c.draw_texture_rect(*texture, {0, 0, 60, 40});
      c.draw_rect_outline({0, 0, 60, 40}, gui::Color(1, 1, 0, 1), 2);
    };
    // Being translucent, it shows what lies beneath. Painting it over old pixels without redrawing
    // the background would build up colour and fail the comparison.
    auto* mover = app->root().make<gui::ColorRect>(gui::Color(1, 1, 1, 0.6f));
    for (int frame = 0; frame < 16; ++frame) {
      // Over 16 frames it goes from 20,30 to 99.5,136.5, passing over the shapes below, while its
      // alpha rises from 0.3 to 0.9. Both the place it left and the place it enters have to be
      // redrawn.
      mover->set_rect({20.0f + 5.3f * frame, 30.0f + 7.1f * frame, 9, 7});
      mover->set_color(gui::Color(1, 1, 1, 0.3f + 0.04f * frame));
      app->step_frame(FRAME);
      // Must be read before the capture, which draws a whole frame into the same window and would
      // overwrite the partial result.
      const std::vector<std::uint8_t> shown = window_pixels(*app);
      TempDir dir;
      ASSERT_TRUE(app->capture(dir.path() + "/whole.png"));
      const std::vector<std::uint8_t> whole = window_pixels(*app);
      ASSERT_EQ(shown.size(), whole.size());
      std::size_t differing = 0;
      // Counts differing bytes so that a failure gives one message for the frame and not one for
      // each byte.
      for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != whole[i];
      ASSERT_EQ(differing, 0u) << "frame " << frame << " at " << window.x << " pixels wide";
    }
  }
}

TEST(App, ResumingNotifiesAndQuittingEndsTheLoop) {
  auto app = open_app({360, 640});
  ASSERT_TRUE(app);
  int resumed = 0;
  app->resumed.connect([&] { ++resumed; });
  SDL_Event event{};
  event.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&event);
  app->step_frame(FRAME);
  EXPECT_EQ(resumed, 1);

  int frames = 0;
  app->root().on_process = [&](double) {
    // Quitting from inside the third frame must let no fourth one start, which the exact count
    // after run() confirms.
    if (++frames == 3) app->quit();
  };
  app->run();  // returns once quit() was asked for
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(app->quitting());

  // The loop has ended, but the app object still exists and still blocks a second one; only the
  // reset below makes room.
  EXPECT_EQ(App::create(), nullptr) << "one app at a time";
  app.reset();
  auto again = open_app({360, 640});
  ASSERT_TRUE(again);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  again->step_frame(FRAME);
  EXPECT_TRUE(again->quitting()) << "closing the window quits";
}

// The software renderer has no vsync of its own: the loop waits for each next 1/60 s, so 31
// frames cannot take less than half a second however fast the machine draws them.
TEST(App, WithoutVsyncTheLoopKeepsTo60FramesASecond) {
  auto app = open_app({360, 640});
  ASSERT_TRUE(app);
  int frames = 0;
  app->root().on_process = [&](double) {
    if (++frames == 31) app->quit();
  };
  // A steady clock is not moved by changes to the system time, so the measured span cannot shrink.
  const auto start = std::chrono::steady_clock::now();
  app->run();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(frames, 31);
  // 31 frames have 30 waits between them, which makes 0.5 s, less 2 ms of tolerance. There is no
  // upper limit, because a busy machine may take longer.
  EXPECT_GE(spent.count(), 30 * FRAME - 0.002);
}

TEST(App, WindowSizeComesFromTheArgumentThenTheEnvironment) {
  EXPECT_EQ(parse_window_size("720x1280"), gui::Vec2(720, 1280));
  EXPECT_EQ(parse_window_size("360X800"), gui::Vec2(360, 800));
  // Covers empty text, a missing side, zero, a stray letter, a minus sign and a side that is too
  // large. Each must give no size at all and not a partly read one.
  for (const char* bad : {"", "x", "720x", "x1280", "0x640", "7a0x1280", "-360x640", "999999x1"}) {
    EXPECT_EQ(parse_window_size(bad), std::nullopt) << bad;
  }
  ScopedEnv size("DROVIK_WINDOW", "360x800");
  {
    // This scope destroys the first app, without which the second App::create below would return
    // null.
    auto app = App::create();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->window_size(), gui::Vec2(360, 800));
  }
  // The environment variable still says 360x800 at this point, so the result shows that the
  // argument wins over it.
  core::ScopedTestArgs args({"--window=720x1280"});
  auto app = App::create();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->window_size(), gui::Vec2(720, 1280));
}

}  // namespace
}  // namespace drovik::app
