// The keyboard on every screen: nothing acts during the input guard; an open dialog takes the
// keys (Enter presses its first button, Escape closes it); otherwise Escape is the back button
// and what is left goes to the screen's own commands.
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/root.hpp"

namespace drovik {
namespace {

bool usable(const gui::Button& button) {
  return !button.disabled() && button.is_visible_in_tree() && !button.is_being_freed();
}

gui::Button* first_button(gui::Control& holder) {
  for (const auto& child : holder.children()) {
    if (auto* button = dynamic_cast<gui::Button*>(child.get()); button && usable(*button)) {
      return button;
    }
    if (gui::Button* inside = first_button(*child)) return inside;
  }
  return nullptr;
}

// The top bar's "<", wherever the screen's parts hold it.
gui::Button* back_button(gui::Control& holder) {
  for (const auto& child : holder.children()) {
    auto* button = dynamic_cast<gui::Button*>(child.get());
    if (button && button->text() == "<" && usable(*button)) return button;
    if (gui::Button* inside = back_button(*child)) return inside;
  }
  return nullptr;
}

}  // namespace

void Screen::_watch_keys() {
  gui::Root* target = root();
  if (target == nullptr) return;
  target->add_key_hook(life(), [this](gui::KeyEvent& event) { _gate_key(event); });
  target->unhandled_key.connect(life(), [this](gui::KeyEvent& event) {
    if (!shown() || event.handled) return;
    if (event.key == gui::Key::ESCAPE) {
      back();
      event.handled = true;
      return;
    }
    key_command(event);
  });
}

bool Screen::_guarded() const {
  for (const auto& child : children()) {
    if (child->depth() == GUARD_DEPTH && !child->is_being_freed()) return true;
  }
  return false;
}

gui::Control* Screen::_open_dialog() const {
  const auto& all = children();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    gui::Control* child = it->get();
    if (child->depth() == DIM_DEPTH && !child->is_being_freed() && child->is_visible_in_tree()) {
      return child;
    }
  }
  return nullptr;
}

void Screen::_gate_key(gui::KeyEvent& event) {
  if (!shown()) return;
  if (_guarded()) {
    event.handled = true;
    return;
  }
  gui::Control* dialog = _open_dialog();
  if (dialog == nullptr) return;
  // A field inside the dialog edits as usual; nothing beneath the dialog hears the key.
  const gui::Control* focus = root() ? root()->focus_owner() : nullptr;
  if (focus != nullptr && dialog->is_ancestor_of(*focus)) return;
  event.handled = true;
  if (event.key == gui::Key::ENTER) {
    if (gui::Button* button = first_button(*dialog)) button->pressed.emit();
  } else if (event.key == gui::Key::ESCAPE) {
    dialog->queue_free();
  }
}

void Screen::submit_on_enter(gui::LineEdit& field, gui::Button& submit) {
  field.text_submitted.connect(submit.life(), [&submit](const std::string&) {
    if (usable(submit)) submit.pressed.emit();
  });
}

void Screen::back() {
  if (gui::Button* button = back_button(*this)) button->pressed.emit();
}

}  // namespace drovik
