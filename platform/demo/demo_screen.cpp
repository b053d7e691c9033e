/*
 * Fills a root control with one fixed page of sample controls, section by section from top to
 * bottom. Each helper adds its part at hand-placed coordinates, so moving or resizing one section
 * means checking its neighbours. The theme goes on the root first, because the button section
 * reads styles back from it. Two buttons are returned as plain pointers for a caller that wants to
 * point at them; the last section draws through a callback instead of using ready-made controls.
 */
#include "platform/demo/demo_screen.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gui/box_container.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/scroll_container.hpp"
#include "platform/gui/texture_rect.hpp"

namespace drovik::demo {

using namespace palette;

namespace {

gui::TexturePtr checker_texture() {
  constexpr int N = 16;
  std::vector<std::uint8_t> rgba(N * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // Integer division groups the pixels into cells of 4 by 4, so the 16-pixel image holds four
      // cells a side, starting with a dark one at the top left.
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      const gui::Color c = dark ? GEM.darkened(0.4f) : GOLD;
      // Rows are packed with no padding, four bytes a pixel: pixel (1, 2) starts at (2 * 16 + 1) *
      // 4 = 132.
      std::uint8_t* p = &rgba[(y * N + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r * 255);
      p[1] = static_cast<std::uint8_t>(c.g * 255);
      p[2] = static_cast<std::uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  return gui::texture_from_rgba(N, N, rgba);
}

gui::Label* label(gui::Control& parent, const std::string& text, gui::Vec2 at, int size,
                  gui::Color color, const gui::FontPtr& font) {
  auto* l = parent.make<gui::Label>(text);
  l->set_position(at);
  l->set_font(font);
  l->set_font_size(size);
  l->set_color(color);
  return l;
}

gui::Button* button(gui::Control& parent, const std::string& text, gui::Rect2 r) {
  auto* b = parent.make<gui::Button>(text);
  b->set_rect(r);
  return b;
}

void add_fonts(gui::Root& root, const DemoLook& look) {
  label(root, "PLATFORM DEMO", {8, 8}, 8, GOLD, look.small);
  label(root, "PRESS START 2P AT 8 PX: 0123456789", {8, 22}, 8, TEXT, look.small);
  label(root, "Pixelify Sans at 16 px, no smoothing", {8, 32}, 16, TEXT, look.body);
  auto* outlined = label(root, "OUTLINED 16", {8, 54}, 16, GOLD, look.small);
  // The outline is drawn in the dark ink colour so the gold letters stand out from the background.
  outlined->set_outline(4, INK);
  label(root, "muted secondary line", {196, 58}, 8, MUTED, look.small);
}

void add_boxes(gui::Root& root, const DemoLook& look) {
  auto* panel = root.make<gui::Panel>();
  panel->set_rect({8, 78, 110, 60});
  // Border 2 with drop 3 makes the bottom edge 5 units thick and the other three 2.
  panel->add_style_override("panel", flat_box(PANEL, EDGE, 2, 3, 8));
  label(*panel, "PANEL", {10, 10}, 8, GOLD, look.small);
  label(*panel, "drop edge 3", {10, 26}, 16, TEXT, look.body);

  auto* gold = root.make<gui::Panel>();
  gold->set_rect({126, 78, 70, 60});
  gold->add_style_override("panel", flat_box(PANEL_HI, GOLD, 2, 4, 8));

  // Only a 3-unit bottom edge: no other border.
  auto* edge_only = root.make<gui::Panel>();
  edge_only->set_rect({204, 78, 60, 60});
  edge_only->add_style_override("panel", flat_box(GEM.darkened(0.3f), GOLD, 0, 3, 0));

  auto* container = root.make<gui::PanelContainer>();
  // Just a position is given here; the size is left to the container, which is what this sample
  // shows.
  container->set_position({272, 78});
  label(*container, "FITS\nITS\nTEXT", {}, 8, TEXT, look.small);
}

DemoHandles add_buttons(gui::Root& root, const DemoLook& look) {
  DemoHandles h;
  label(root, "BUTTONS", {8, 148}, 8, GOLD, look.small);
  button(root, "NORMAL", {8, 160, 84, 34});
  h.hover = button(root, "HOVER", {96, 160, 80, 34});
  // One pointer cannot hover one button while holding another: show the hover look as this
  // button's own normal look.
  h.hover->add_style_override("normal", h.hover->get_style("hover"));
  // The text colour is a separate theme entry from the box, so both are copied to get the full
  // hover look.
  h.hover->add_color_override("font_color", h.hover->get_color("font_hover_color"));
  h.press = button(root, "PRESSED", {180, 160, 88, 34});
  auto* off = button(root, "OFF", {272, 160, 80, 34});
  off->set_disabled(true);

  auto* row = root.make<gui::HBoxContainer>();
  row->set_rect({8, 200, 344, 24});
  // Three gaps of 6 leave 326 of the 344 units, or 81.5 for each button in an even split.
  row->set_separation(6);
  const gui::Color looks[] = {PANEL_HI, GOOD, BAD, GEM};
  const char* names[] = {"SMALL", "GOOD", "BAD", "GEM"};
  // `looks` and `names` are paired by index, so a new entry needs both arrays and this bound
  // changed.
  for (int i = 0; i < 4; ++i) {
    auto* b = row->make<gui::Button>(names[i]);
    b->set_expand(true);
    b->add_font_override("font", look.small);
    b->add_font_size_override("font_size", 8);
    b->add_style_override("normal", flat_box(looks[i], INK, 2, 3, 4));
    b->set_clip_text(true);
  }
  return h;
}

void add_text_controls(gui::Root& root, const DemoLook& look) {
  auto* wrap =
      label(root, "Word wrap keeps this inside a narrow box.", {8, 232}, 16, TEXT, look.body);
  wrap->set_autowrap(true);
  // The width of 170 is the limit the text wraps at.
  wrap->set_size({170, 0});
  // This tinted box has the same left edge and width as the clipped label after it, so the eye can
  // see where the text is cut.
  auto* frame = root.make<gui::ColorRect>(GEM.with_alpha(0.25f));
  frame->set_rect({186, 232, 90, 20});
  auto* clipped = label(root, "CLIPPED TEXT IS CUT", {186, 238}, 8, TEXT, look.small);
  clipped->set_clip_text(true);
  clipped->set_size({90, 10});
  auto* centred = label(root, "CENTRED", {186, 258}, 8, GOLD, look.small);
  // The label is given a width of its own because centring needs room to work in: 166 units from x
  // = 186 match the field and the bar further down.
  centred->set_size({166, 10});
  centred->set_horizontal_alignment(gui::HAlign::CENTER);

  auto* name = root.make<gui::LineEdit>();
  name->set_rect({8, 300, 170, 36});
  name->set_placeholder("YOUR NAME");
  auto* typed = root.make<gui::LineEdit>("Drovik");
  typed->set_rect({186, 300, 166, 36});
  typed->set_max_length(12);

  auto* slider = root.make<gui::HSlider>();
  slider->set_rect({8, 344, 170, 16});
  slider->set_step(5);
  slider->set_value(60);
  auto* bar = root.make<gui::ProgressBar>();
  bar->set_rect({186, 348, 166, 8});
  bar->set_value(70);
}

void add_scroll(gui::Root& root, const DemoLook& look) {
  auto* scroll = root.make<gui::ScrollContainer>();
  scroll->set_rect({8, 368, 170, 100});
  auto* list = scroll->make<gui::VBoxContainer>();
  list->set_separation(4);
  for (int i = 1; i <= 8; ++i) {
    auto* row = list->make<gui::PanelContainer>();
    // Odd rows take the first colour and even rows the second, which makes the scroll offset easy
    // to see.
    row->add_style_override("panel", flat_box(i % 2 ? PANEL : PANEL_HI, INK, 1, 1, 4));
    auto* l = row->make<gui::Label>("ROW " + std::to_string(i));
    l->set_font(look.small);
    l->set_font_size(8);
  }
  // The rows are laid out before scrolling so that the offset is set against a list whose height
  // is already known.
  scroll->update_layout();
  scroll->set_scroll(18);
}

void add_textures(gui::Root& root) {
  auto* checker = root.make<gui::TextureRect>(checker_texture());
  checker->set_rect({186, 368, 48, 48});
  auto* part = root.make<gui::TextureRect>(checker->texture());
  part->set_rect({186, 420, 48, 48});
  // The 8 by 8 region holds two cells a side, so at 48 units each cell is 24 wide, against 12 in
  // the full texture above.
  part->set_region(gui::Rect2(0, 0, 8, 8));  // a quarter, stretched

  auto card_texture = gui::load_resource_texture("assets/cards/h07.png");
  // If the card image can't be loaded the checker stands in, so the rotation, scale and opacity
  // samples still have something to show.
  auto* card = root.make<gui::TextureRect>(card_texture ? card_texture : checker->texture());
  card->set_rect({270, 372, 45, 72});
  // Half of 45 by 72, so the card turns and grows about its centre.
  card->set_pivot({22.5f, 36});
  card->set_rotation(0.3f);
  card->set_scale({1.2f, 1.2f});
  auto* faded = root.make<gui::TextureRect>(card->texture());
  faded->set_rect({242, 380, 30, 48});
  faded->set_opacity(0.5f);
  faded->set_rotation(-0.25f);
  // Again half the size, 30 by 48, for a turn about the centre.
  faded->set_pivot({15, 24});
}

void add_drawing(gui::Root& root, const DemoLook& look) {
  auto* art = root.make<gui::Control>();
  art->set_rect({8, 480, 344, 150});
  // The drawing takes no input, so it is kept out of the way of the pointer.
  art->set_mouse_filter(gui::MouseFilter::IGNORE);
  // The callback runs long after this function returns, so it holds its own font pointer rather
  // than a reference into `look`.
  gui::FontPtr small = look.small;
  art->on_draw = [small](gui::Canvas& c) {
    c.draw_rect({0, 0, 344, 150}, gui::Color::hex("#1a1440"));
    c.draw_circle({40, 50}, 28, GOOD);
    c.draw_circle({40, 50}, 12, INK);
    // Outer tips and inner corners alternate, five of each, which makes the outline concave; keep
    // the order or the edges cross.
    const gui::Vec2 star[] = {{110, 20}, {120, 45}, {146, 45}, {125, 60}, {133, 86},
                              {110, 70}, {87, 86},  {95, 60},  {74, 45},  {100, 45}};
    c.draw_polygon(star, GOLD);
    std::vector<gui::Vec2> wave;
    // Sixteen points from x = 170 to 320, swinging 20 units either side of y = 50.
    for (int x = 0; x <= 150; x += 10) {
      wave.push_back({170.0f + x, 50.0f + 20.0f * std::sin(x * 0.06f)});
    }
    // The wide line goes first and the thin one over the same points, leaving a bright core with a
    // coloured rim.
    c.draw_polyline(wave, BAD, 4);
    c.draw_polyline(wave, EDGE, 1);
    // The outline starts at the bottom left corner and ends at the bottom right, so the polygon
    // closes along the lower edge.
    std::vector<gui::Vec2> hills{{0, 150}};
    // 344 is 43 steps of 8, so the last sample lands exactly on the right edge. The two waves add
    // up to at most 14, keeping the ridge between y = 104 and 132.
    for (int x = 0; x <= 344; x += 8) {
      hills.push_back({static_cast<float>(x), 118.0f + std::round(10 * std::sin(0.03f * x + 3.0f) +
                                                                  4 * std::sin(0.11f * x))});
    }
    hills.push_back({344, 150});
    c.draw_polygon(hills, gui::Color::hex("#2a1f55"));
    // draw_string() is given the font by dereference, so a missing font skips the caption and
    // leaves the shapes.
    if (small) {
      c.draw_string(*small, {8, 140}, "CANVAS: RECT CIRCLE POLYGON POLYLINE TEXT", 8, TEXT,
                    gui::HAlign::LEFT, -1, 4, INK);
    }
  };
}

}  // namespace

DemoHandles build_demo(gui::Root& root, const DemoLook& look) {
  // Must come before add_buttons(), which copies the hover style and colour that the button finds
  // at that moment.
  root.set_theme(look.theme);
  add_fonts(root, look);
  add_boxes(root, look);
  DemoHandles h = add_buttons(root, look);
  add_text_controls(root, look);
  add_scroll(root, look);
  add_textures(root);
  add_drawing(root, look);
  return h;
}

}  // namespace drovik::demo
