/*
 * Builds the small controls that the table's widgets place in a holder. The factories add each
 * control to its holder, which owns it; the returned pointer is only for further changes.
 */
#include "client/game/table_controls.hpp"

#include <memory>

#include "client/services/ui_theme.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {

// Keeps the pointer to `name`, not a copy, so the text must outlive the layer, as a string literal
// does.
TableLayer::TableLayer(const char* name, gui::Vec2 size, int depth) : _name(name) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(size);
  set_depth(depth);
}

void discard_children(gui::Control& holder) {
  for (const auto& child : holder.children()) {
    child->hide();
    // Freeing is deferred, so hiding must come first to clear the old controls from view at once.
    child->queue_free();
  }
}

gui::Label* text_at(gui::Control& holder, const std::string& text, gui::Vec2 at, int size,
                    gui::Color color, bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_position(at);
  label->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(label));
}

gui::Panel* flat_box(gui::Control& holder, gui::Rect2 rect, gui::Color fill, gui::Color edge,
                     int border, int shadow) {
  auto box = std::make_unique<gui::Panel>();
  box->add_style_override("panel", UiTheme::box(fill, edge, border, shadow, 0));
  box->set_rect(rect);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(box));
}

}  // namespace drovik
