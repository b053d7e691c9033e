#pragma once

#include <array>
#include <string>

#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Label;
}

class KindMarkView;
class TableSnapshot;

// The bottom seat's captured cards in four strips, one per kind, each under a label with the
// kind's count and the points it scores. With kind marks on, the kind's mark stands in the place
// of its short name.
class CaptureStrips : public gui::Control {
 public:
  explicit CaptureStrips(const TableGeometry& geometry);
  const char* kind() const override { return "CaptureStrips"; }

  void show(const TableSnapshot& snapshot);

  // The label over the strip of a kind of TableGeometry::KINDS.
  const gui::Label& label(const std::string& kind) const;
  // The kind mark before that label; hidden while kind marks are off.
  const KindMarkView& mark(const std::string& kind) const;

 private:
  const TableGeometry& _geometry;
  gui::Control* _cards = nullptr;
  std::array<gui::Label*, 4> _labels{};
  std::array<KindMarkView*, 4> _marks{};
};

}  // namespace drovik
