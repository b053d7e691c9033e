#pragma once
// Small control factories shared by the table's widgets.

#include <string>

#include "platform/gui/color.hpp"
#include "platform/gui/control.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

namespace gui {
class Label;
class Panel;
}  // namespace gui

// A holder of controls rebuilt at every redraw or placed by animations: `size` large at the
// holder's origin, taking no input itself. Its kind names it for tests and captures.
class TableLayer : public gui::Control {
 public:
  TableLayer(const char* name, gui::Vec2 size, int depth = 0);
  const char* kind() const override { return _name; }

 private:
  const char* _name;
};

// Marks the controls of the last redraw to be freed; they vanish at once and go at frame end.
void discard_children(gui::Control& holder);

// A themed label at `at` that ignores the pointer.
gui::Label* text_at(gui::Control& holder, const std::string& text, gui::Vec2 at, int size,
                    gui::Color color, bool small);

// A box with a border and a drop shadow of those widths, ignoring the pointer.
gui::Panel* flat_box(gui::Control& holder, gui::Rect2 rect, gui::Color fill, gui::Color edge,
                     int border, int shadow);

}  // namespace drovik
