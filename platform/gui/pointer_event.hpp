#pragma once
#include <cstdint>
#include <string>

#include "platform/gui/geometry.hpp"

namespace drovik::gui {

// What a control may do with pointer events aimed at it:
// STOP takes them and ends their journey; PASS takes them and lets them continue to its holder
// unless it marked them handled; IGNORE never sees them (what lies beneath gets them).
enum class MouseFilter { STOP, PASS, IGNORE };

enum class PointerType {
  PRESS,    // a button went down
  RELEASE,  // a button went up
  MOTION,   // the pointer moved
  ENTER,    // the pointer came over the control (delivered to that control only)
  LEAVE,    // the pointer left the control (delivered to that control only)
  WHEEL,    // a wheel turned: `wheel` notches, positive away from the user
};

inline constexpr int BUTTON_LEFT = 1;
inline constexpr int BUTTON_MIDDLE = 2;
inline constexpr int BUTTON_RIGHT = 3;

// One pointer event. Positions are canvas units; `local` is filled in for the control receiving
// it (its own coordinates, rotation and scale undone).
struct PointerEvent {
  PointerType type = PointerType::MOTION;
  int button = 0;          // BUTTON_* for PRESS / RELEASE, 0 otherwise
  Vec2 position;           // on the canvas
  Vec2 relative;           // MOTION: movement since the previous pointer position
  bool left_down = false;  // the left button is held (after this event)
  float wheel = 0.0f;
  Vec2 local;
  bool handled = false;

  bool is_left_press() const { return type == PointerType::PRESS && button == BUTTON_LEFT; }
  bool is_left_release() const { return type == PointerType::RELEASE && button == BUTTON_LEFT; }
};

// A key the text field or the screens care about; typed or pasted text arrives as TEXT, any
// other key as OTHER.
enum class Key { BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, ENTER, ESCAPE, TAB, TEXT, OTHER };

struct KeyEvent {
  Key key = Key::OTHER;
  // A printable key pressed without Ctrl or Alt, as its unshifted character ('1', 'g'); 0 else.
  char character = 0;
  // With TEXT: the text typed or pasted.
  std::string text;
  bool handled = false;
};

}  // namespace drovik::gui
