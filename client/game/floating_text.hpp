#pragma once

#include <string>

#include "platform/gui/color.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

namespace gui {
class Control;
class Label;
class PanelContainer;
}  // namespace gui

// Short-lived texts over the table. Both free themselves; nobody waits for them.

// A small caption that rises 24 units over 0.7 s while it fades out from 0.3 s to 1.0 s.
gui::Label* float_text(gui::Control& layer, gui::Vec2 position, const std::string& text,
                       gui::Color color);

// What a seat said: body text on a paper box, for 2.2 s, then a 0.3 s fade.
gui::PanelContainer* speech_bubble(gui::Control& layer, gui::Vec2 position,
                                   const std::string& text);

}  // namespace drovik
