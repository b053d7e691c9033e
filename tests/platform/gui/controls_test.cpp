/*
 * Drives the text field, slider, progress bar, scroll container and box layouts with the events a
 * window would send, then checks their state, signals and drawn pixels. The helpers in Controls
 * turn a position into a pointer event and push it into the root, which routes it to the control
 * that lies there. Layout tests call root().update_layout() before they read the sizes that
 * containers work out. Pixel checks take a frame from draw() and look for exact colours in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offscreen.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/root.hpp"
#include "platform/gui/scroll_container.hpp"

namespace drovik::gui {
namespace {

// Adds pointer input to the offscreen fixture. A press stays held until release() is called, and a
// held control goes on following motion, so a drag is press(), move() and release() in that order.
class Controls : public testing::OffscreenTest {
 protected:
  // Also serves release() and move(). Motion carries button 0, since no button changes state
  // during a move.
  void press(Vec2 at, PointerType type = PointerType::PRESS) {
    PointerEvent e;
    e.type = type;
    e.button = type == PointerType::MOTION ? 0 : BUTTON_LEFT;
    e.position = at;
    root().push_pointer(e);
  }
  void release(Vec2 at) { press(at, PointerType::RELEASE); }
  void move(Vec2 at) { press(at, PointerType::MOTION); }
  void wheel(Vec2 at, float notches) {
    PointerEvent e;
    e.type = PointerType::WHEEL;
    e.position = at;
    e.wheel = notches;
    root().push_pointer(e);
  }
};

TEST_F(Controls, TextFieldTakesTypedTextUpToItsLimit) {
  auto* field = root().make<LineEdit>();
  field->add_font_override("font", small);
  field->add_font_size_override("font_size", 8);
  field->set_rect({10, 10, 200, 30});
  field->set_placeholder("YOUR NAME");
  // The limit counts characters, not bytes: the final text below is five characters in seven bytes
  // and still fits.
  field->set_max_length(6);
  std::vector<std::string> changes, submitted;
  field->text_changed.connect(field->life(), [&](const std::string& t) { changes.push_back(t); });
  field->text_submitted.connect(field->life(),
                                [&](const std::string& t) { submitted.push_back(t); });

  root().push_text("ignored");  // nothing has the focus yet
  EXPECT_EQ(field->text(), "");
  press({20, 20});
  release({20, 20});
  ASSERT_TRUE(field->has_focus());
  root().push_text("Ab");
  root().push_text("\t\x7f");  // control characters never enter one line
  root().push_text("cdefgh");
  EXPECT_EQ(field->text(), "Abcdef") << "cut at six characters";
  // From "Abcdef", DELETE at the start gives "bcdef", BACKSPACE at the end gives "bcde", and LEFT
  // puts the caret between d and e.
  root().push_key(Key::HOME);
  root().push_key(Key::DELETE);
  root().push_key(Key::END);
  root().push_key(Key::BACKSPACE);
  root().push_key(Key::LEFT);
  root().push_text("\xed\x95\x9c");  // one character of three bytes
  // The literal is split because a hex escape takes in every hex digit that follows, so an e
  // straight after \x9c would be read as part of it.
  EXPECT_EQ(field->text(),
            "bcd\xed\x95\x9c"
            "e");
  // The caret is a character index: b, c, d and the new character make 4, where bytes would make
  // 6.
  EXPECT_EQ(field->caret(), 4u);
  root().push_key(Key::ENTER);
  EXPECT_EQ(submitted, std::vector<std::string>{"bcd\xed\x95\x9c"
                                                "e"});
  EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abcdef", "bcdef", "bcde",
                                               "bcd\xed\x95\x9c"
                                               "e"}))
      << "one notice per change; the refused rest and caret moves send none";

  press({300, 300});  // elsewhere: the field lets go of the focus
  EXPECT_FALSE(field->has_focus());
  root().push_text("x");
  EXPECT_EQ(field->text().size(), 7u);
}

TEST_F(Controls, TextFieldShowsItsPlaceholderOnlyWhileEmpty) {
  auto* field = root().make<LineEdit>();
  field->add_font_override("font", small);
  field->add_font_size_override("font_size", 8);
  // Different pure colours for placeholder and text let a pixel count tell which of them was
  // drawn.
  field->add_color_override("font_placeholder_color", Color(0, 1, 0));
  field->add_color_override("font_color", WHITE);
  field->set_rect({10, 10, 200, 30});
  field->set_placeholder("NAME");
  const testing::Pixel GREEN{0, 255, 0}, WHITE_PX{255, 255, 255};
  auto frame = draw();
  EXPECT_GT(frame.count({10, 10, 200, 30}, GREEN), 0);
  EXPECT_EQ(frame.count({10, 10, 200, 30}, WHITE_PX), 0);
  field->set_text("BO");
  frame = draw();
  EXPECT_EQ(frame.count({10, 10, 200, 30}, GREEN), 0);
  EXPECT_GT(frame.count({10, 10, 200, 30}, WHITE_PX), 0);
}

TEST_F(Controls, SliderSnapsToItsStepWithinItsRange) {
  auto* slider = root().make<HSlider>();
  slider->set_rect({0, 100, 200, 16});
  slider->set_min(10);
  slider->set_max(50);
  slider->set_step(5);
  std::vector<double> seen;
  slider->value_changed.connect(slider->life(), [&](double v) { seen.push_back(v); });
  // No value was set, so it stands at the new minimum.
  EXPECT_EQ(slider->value(), 10);
  press({72, 108});  // 36 % of the way: 24.4, snapped to 25
  EXPECT_EQ(slider->value(), 25);
  move({400, 108});  // dragged past the end
  EXPECT_EQ(slider->value(), 50);
  release({400, 108});
  move({0, 108});  // released: no longer follows
  EXPECT_EQ(slider->value(), 50);
  // The release adds no notice because the value was already 50, and the last move reaches a
  // slider that is no longer held.
  EXPECT_EQ(seen, (std::vector<double>{25, 50}));
  slider->set_value(12.4);
  EXPECT_EQ(slider->value(), 10);
  slider->set_value(-100);
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(Controls, ProgressBarFillsItsShare) {
  auto* bar = root().make<ProgressBar>();
  StyleBox fill;
  fill.bg = WHITE;
  bar->add_style_override("fill", fill);
  bar->add_style_override("background", StyleBox{});
  bar->set_rect({0, 0, 200, 10});
  bar->set_value(30);
  EXPECT_DOUBLE_EQ(bar->ratio(), 0.3);
  const auto frame = draw();
  // 0.3 of 200 units is 60 columns, each ten rows high.
  EXPECT_EQ(frame.count({0, 0, 200, 10}, {255, 255, 255}), 60 * 10);
}

TEST_F(Controls, ScrollContainerShowsItsContentMovedByTheOffset) {
  auto* scroll = root().make<ScrollContainer>();
  scroll->set_rect({0, 0, 100, 100});
  auto* list = scroll->make<VBoxContainer>();
  // Without gaps the ten rows of 40 make exactly 400, so the largest offset is 400 - 100 = 300.
  list->set_separation(0);
  list->set_mouse_filter(MouseFilter::PASS);
  std::vector<Control*> rows;
  for (int i = 0; i < 10; ++i) {
    auto* row = list->make<ColorRect>(i % 2 ? Color(0, 0, 1) : Color(1, 0, 0));
    row->set_custom_minimum_size({0, 40});
    row->set_mouse_filter(MouseFilter::PASS);  // the wheel goes on to the container
    rows.push_back(row);
  }
  root().update_layout();
  EXPECT_EQ(list->size(), Vec2(100, 400));
  EXPECT_EQ(scroll->max_scroll(), 300);
  scroll->set_scroll(1000);
  EXPECT_EQ(scroll->scroll(), 300);
  scroll->set_scroll(50);
  // At offset 50, y = 10 in the view is y = 60 in the list, inside row 1 at 40..80.
  EXPECT_EQ(root().control_at({20, 10}), rows[1]);
  EXPECT_EQ(root().control_at({20, 120}), nullptr) << "content outside the view takes nothing";
  auto frame = draw();
  EXPECT_EQ(frame.at(20, 10), (testing::Pixel{0, 0, 255}));
  EXPECT_EQ(frame.at(20, 30), (testing::Pixel{255, 0, 0}));
  EXPECT_EQ(frame.at(20, 120), (testing::Pixel{0, 0, 0})) << "cut to the container";

  wheel({20, 20}, -1);
  EXPECT_EQ(scroll->scroll(), 50 + ScrollContainer::WHEEL_STEP);
  // Ten notches back would carry the offset below zero. It stops at 0, which also puts the grabber
  // at the top for the drag below.
  wheel({20, 20}, 10);
  EXPECT_EQ(scroll->scroll(), 0);

  // Dragging the bar at the right edge: its grabber is a quarter of the height (100 * 100 / 400).
  press({97, 10});
  // The grabber is 25 high and has 75 units to travel for an offset of 300, so each unit moves the
  // content by 4.
  move({97, 10 + 75});
  release({97, 85});
  EXPECT_EQ(scroll->scroll(), 300);
}

TEST_F(Controls, BoxesStackAtTheirMinimumWithSpacingAndShareWhatIsLeft) {
  auto* column = root().make<VBoxContainer>();
  column->set_rect({0, 0, 120, 200});
  column->set_separation(6);
  auto* a = column->make<Control>();
  a->set_custom_minimum_size({50, 20});
  auto* b = column->make<Control>();
  b->set_custom_minimum_size({0, 30});
  // The three visible minimums and two gaps use 72 of the 200 units. b takes the other 128 on top
  // of its own 30, which makes 158.
  b->set_expand(true);
  auto* hidden = column->make<Control>();
  hidden->set_custom_minimum_size({0, 500});
  // A hidden child costs neither its 500 units nor a gap of its own.
  hidden->hide();
  auto* c = column->make<Control>();
  c->set_custom_minimum_size({0, 10});
  root().update_layout();
  EXPECT_EQ(a->rect(), Rect2(0, 0, 120, 20));
  EXPECT_EQ(b->rect(), Rect2(0, 26, 120, 200 - 20 - 10 - 12));
  EXPECT_EQ(c->rect(), Rect2(0, 190, 120, 10));

  auto* row = root().make<HBoxContainer>();
  row->set_position({0, 300});
  row->set_separation(4);
  for (float w : {10.0f, 20.0f, 30.0f}) row->make<Control>()->set_custom_minimum_size({w, 8});
  root().update_layout();
  EXPECT_EQ(row->size(), Vec2(10 + 20 + 30 + 8, 8)) << "grows to what its children need";
  EXPECT_EQ(row->child(2)->position(), Vec2(38, 0));
}

TEST_F(Controls, PanelContainerFitsItsChildInsideTheBox) {
  StyleBox box;
  box.set_border_width_all(2);
  // Has to come after set_border_width_all, which sets this side too.
  box.border_bottom = 5;
  box.set_margin_all(4);
  auto* panel = root().make<PanelContainer>();
  panel->add_style_override("panel", box);
  panel->set_position({10, 10});
  auto* inside = panel->make<Control>();
  inside->set_custom_minimum_size({30, 20});
  root().update_layout();
  // Across, border 2 and margin 4 count twice and make 12. Down, the top takes 2 + 4 = 6 and the
  // bottom 5 + 4 = 9.
  EXPECT_EQ(panel->size(), Vec2(30 + 12, 20 + 6 + 9));
  EXPECT_EQ(inside->rect(), Rect2(6, 6, 30, 20));
}

}  // namespace
}  // namespace drovik::gui
