// The platform demo: every control and drawing facility on one screen. With --capture=FILE.png it
// renders a few frames while holding a press on one button, saves the frame and
// quits.
#include <cstdio>
#include <string>

#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/demo/demo_screen.hpp"

using namespace drovik;

namespace {
gui::Vec2 centre_px(app::App& a, const gui::Control& c) {
  const gui::Rect2 r = c.canvas_rect();
  return a.canvas_to_window(r.position + r.size / 2);
}
}  // namespace

int main(int argc, char** argv) {
  core::set_args(argc, argv);
  std::string error;
  const auto capture = core::arg_value("--capture=");
  app::AppOptions options;
  options.title = "Drovik platform demo";
  options.software = capture.has_value();
  auto a = app::App::create(options, &error);
  if (!a) {
    std::fprintf(stderr, "drovik-demo: %s\n", error.c_str());
    return 1;
  }
  a->set_clear_color(demo::palette::BG);
  const demo::DemoLook look = demo::make_demo_look();
  if (!look.small || !look.body) {
    std::fprintf(stderr, "drovik-demo: the pixel fonts are missing from the resources\n");
    return 1;
  }
  const demo::DemoHandles handles = demo::build_demo(a->root(), look);
  if (!capture) {
    a->run();
    return 0;
  }
  a->step_frame(1.0 / 60);
  a->push_press(centre_px(*a, *handles.press));
  a->step_frame(1.0 / 60);
  a->step_frame(1.0 / 60);
  if (!a->capture(*capture, &error)) {
    std::fprintf(stderr, "drovik-demo: %s\n", error.c_str());
    return 1;
  }
  std::printf("drovik-demo: saved %s\n", capture->c_str());
  return 0;
}
