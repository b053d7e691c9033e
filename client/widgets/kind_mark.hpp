#pragma once
// Marks that tell a card's kind by its shape, not only by the art's colours: a disc for a bright,
// a triangle for an animal, a ribbon (filled for a red poem, striped for a blue ribbon, hollow for
// a plain one), one dot for junk, two for double junk and a plus for a bonus card. Card views,
// the capture strips and the card guide show them while the player has them on.

#include <array>
#include <string>

#include "platform/gui/color.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

enum class KindMark {
  NONE,
  BRIGHT,
  ANIMAL,
  RED_RIBBON,
  BLUE_RIBBON,
  PLAIN_RIBBON,
  JUNK,
  DOUBLE_JUNK,
  BONUS,
};

// The shape's grid, and the square that holds it: the shape on an ink square one unit wider on
// every side.
constexpr int KIND_MARK_GRID = 7;
constexpr float KIND_MARK_SIZE = KIND_MARK_GRID + 2.0f;

// The card's mark from the catalogue; NONE for the back and unknown ids.
KindMark kind_mark_of(int card);
// The mark of a capture kind ("gwang", "yeol", "tti", "pi") as the strips show it.
KindMark kind_mark_of_group(const std::string& kind);
// The shape of a mark, rows from the top, '#' filled; NONE is empty.
const std::array<const char*, KIND_MARK_GRID>& kind_mark_shape(KindMark mark);
gui::Color kind_mark_color(KindMark mark);
// Whether the player has turned the marks on ("kind_marks" in the save file; off by default).
bool kind_marks_shown();

// Draws the mark with its top-left corner at `at`, `unit` of the control's units a grid cell.
void draw_kind_mark(gui::Canvas& canvas, KindMark mark, gui::Vec2 at, float unit = 1.0f);

// One mark as a control, KIND_MARK_SIZE square (labels of strips and of the guide's key).
class KindMarkView : public gui::Control {
 public:
  explicit KindMarkView(KindMark mark);
  const char* kind() const override { return "KindMarkView"; }
  KindMark mark() const { return _mark; }
  void draw(gui::Canvas& canvas) override;

 private:
  KindMark _mark;
};

}  // namespace drovik
