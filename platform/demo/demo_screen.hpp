#pragma once
#include "platform/demo/demo_theme.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/root.hpp"

namespace drovik::demo {

// Controls of the demo that the capture run points at, to show the pressed look.
struct DemoHandles {
  gui::Button* hover = nullptr;
  gui::Button* press = nullptr;
};

// Builds one screen showing every control and drawing facility of the platform layer.
DemoHandles build_demo(gui::Root& root, const DemoLook& look);

}  // namespace drovik::demo
