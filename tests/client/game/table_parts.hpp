#pragma once
// The table screen's widgets, found in its tree the way a capture sees them.

#include <stdexcept>
#include <string>

#include "client/game/table_screen.hpp"
#include "platform/gui/control.hpp"
#include "tests/client/support/tree.hpp"

namespace drovik::test {

// The screen's one widget of type W.
template <class W>
W& part(TableScreen& screen) {
  W* found = find_first<W>(screen);
  if (!found) throw std::logic_error("the table has no such widget");
  return *found;
}

// The screen's layer of that kind ("EffectsLayer", "FlightLayer", "PromptLayer").
inline gui::Control& layer(TableScreen& screen, const std::string& kind) {
  gui::Control* found =
      find_first<gui::Control>(screen, [&](gui::Control& c) { return kind == c.kind(); });
  if (!found) throw std::logic_error("the table has no layer " + kind);
  return *found;
}

}  // namespace drovik::test
