#pragma once
#include "platform/gui/font.hpp"
#include "platform/gui/theme.hpp"

namespace drovik::demo {

// The demo's fonts and look: flat boxes with hard borders and drop edges, as a game would use.
struct DemoLook {
  gui::FontPtr small;  // blocky pixel face, at 8 px
  gui::FontPtr body;   // readable pixel face, at 16 px
  gui::ThemePtr theme;
};

DemoLook make_demo_look();

// A flat box: fill, border colour, border width, extra bottom border (the drop edge), margin.
gui::StyleBox flat_box(gui::Color fill, gui::Color border, int border_w, int drop, float margin);

namespace palette {
inline const gui::Color INK = gui::Color::hex("#140c1c");
inline const gui::Color BG = gui::Color::hex("#0f1020");
inline const gui::Color PANEL = gui::Color::hex("#1f2a44");
inline const gui::Color PANEL_HI = gui::Color::hex("#2d3c5e");
inline const gui::Color EDGE = gui::Color::hex("#e8e2d0");
inline const gui::Color TEXT = gui::Color::hex("#f4f0e8");
inline const gui::Color MUTED = gui::Color::hex("#8f9bb8");
inline const gui::Color ACCENT = gui::Color::hex("#f2703b");
inline const gui::Color GOLD = gui::Color::hex("#f5d547");
inline const gui::Color GEM = gui::Color::hex("#5fd3f2");
inline const gui::Color GOOD = gui::Color::hex("#6cc04a");
inline const gui::Color BAD = gui::Color::hex("#e84a5f");
}  // namespace palette

}  // namespace drovik::demo
