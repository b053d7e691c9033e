#pragma once

#include <string>

#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Label;
}

class TableSnapshot;

// The line over the felt: the countdown while the table waits for players, the watcher's note,
// or the round's mission.
class StatusLine : public gui::Control {
 public:
  explicit StatusLine(const TableGeometry& geometry);
  const char* kind() const override { return "StatusLine"; }

  // The line for a fresh snapshot; `practice` at the practice table.
  void show(const TableSnapshot& snapshot, bool practice);
  // The waiting countdown again, `seconds_left` to go.
  void show_waiting(double seconds_left, bool practice);

  const std::string& text() const;

 private:
  gui::Label* _label = nullptr;
};

}  // namespace drovik
