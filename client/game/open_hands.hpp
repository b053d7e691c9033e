#pragma once

#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class TableSnapshot;

// In a replay every hand is face up: each other seat's hand as a row of small cards along the
// bottom of its panel, from the view's "open" hands. Nothing for a live round, whose view has
// none.
class OpenHands : public gui::Control {
 public:
  // A third: 10 x 16 units, whole pixels.
  static constexpr double CARD_SCALE = 1.0 / 3.0;
  static constexpr float PITCH = 12.0f;
  explicit OpenHands(const TableGeometry& geometry);
  const char* kind() const override { return "OpenHands"; }

  void show(const TableSnapshot& snapshot);
  // The card ids drawn under the seat's panel, in order.
  std::vector<int> shown(int seat) const;

 private:
  const TableGeometry& _geometry;
  std::vector<std::vector<int>> _shown;
};

}  // namespace drovik
