/*
 * Chooses a mark for a card or a capture group, and paints it from a grid of characters in one
 * colour. The mark value links the steps: the lookups return it, and shape and colour are both
 * derived from it when drawing. Drawing does not ask whether the player wants marks; that test is
 * separate and left to the caller, as CardView does.
 */
#include "client/widgets/kind_mark.hpp"

#include "client/services/cards.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using Shape = std::array<const char*, KIND_MARK_GRID>;

// Months whose ribbon is a red poem or a blue ribbon; the others are plain.
bool red_poem_month(int month) {
  return month >= 1 && month <= 3;
}
bool blue_ribbon_month(int month) {
  return month == 6 || month == 9 || month == 10;
}

}  // namespace

KindMark kind_mark_of(int card) {
  const Cards& deck = cards();
  const boost::json::object& info = deck.info(card);
  if (card < 0 || info.empty()) return KindMark::NONE;
  // The flag is tested before the kind, so a bonus card gets its plus whatever kind it carries.
  if (json::get_flag(info, "bonus")) return KindMark::BONUS;
  const std::string kind = deck.kind(card);
  if (kind == "gwang") return KindMark::BRIGHT;
  if (kind == "yeol") return KindMark::ANIMAL;
  if (kind == "tti") {
    // The kind is the same for all ribbons, so the month decides: 2 gives red, 9 blue and 5 plain.
    const int month = deck.month(card);
    if (red_poem_month(month)) return KindMark::RED_RIBBON;
    if (blue_ribbon_month(month)) return KindMark::BLUE_RIBBON;
    return KindMark::PLAIN_RIBBON;
  }
  if (kind == "pi") return deck.pi_value(card) >= 2 ? KindMark::DOUBLE_JUNK : KindMark::JUNK;
  return KindMark::NONE;
}

// A group has no single card to take a month or pi value from, so ribbons get the plain mark and
// junk the single dot.
KindMark kind_mark_of_group(const std::string& kind) {
  if (kind == "gwang") return KindMark::BRIGHT;
  if (kind == "yeol") return KindMark::ANIMAL;
  if (kind == "tti") return KindMark::PLAIN_RIBBON;
  if (kind == "pi") return KindMark::JUNK;
  return KindMark::NONE;
}

// The shapes are static, so the returned reference stays valid after the call. A row must have
// seven characters, because drawing indexes it by column and does not look for the string's end.
const Shape& kind_mark_shape(KindMark mark) {
  static const Shape NONE{".......", ".......", ".......", ".......",
                          ".......", ".......", "......."};
  static const Shape DISC{"..###..", ".#####.", "#######", "#######",
                          "#######", ".#####.", "..###.."};
  static const Shape TRIANGLE{"...#...", "...#...", "..###..", "..###..",
                              ".#####.", ".#####.", "#######"};
  // A hanging ribbon with a forked end.
  static const Shape FILLED{".#####.", ".#####.", ".#####.", ".#####.",
                            ".#####.", ".##.##.", ".#...#."};
  // The three ribbons share their outline and forked end; only the filling of the upper rows tells
  // them apart.
  static const Shape STRIPED{".#####.", ".#...#.", ".#####.", ".#...#.",
                             ".#####.", ".##.##.", ".#...#."};
  static const Shape HOLLOW{".#####.", ".#...#.", ".#...#.", ".#...#.",
                            ".#...#.", ".##.##.", ".#...#."};
  static const Shape DOT{".......", ".......", "..###..", "..###..",
                         "..###..", ".......", "......."};
  static const Shape TWO_DOTS{".......", ".......", "###.###", "###.###",
                              "###.###", ".......", "......."};
  static const Shape PLUS{"...#...", "...#...", "...#...", "#######",
                          "...#...", "...#...", "...#..."};
  // With no default case, a new mark left out here would come back as the empty shape.
  switch (mark) {
    case KindMark::BRIGHT:
      return DISC;
    case KindMark::ANIMAL:
      return TRIANGLE;
    case KindMark::RED_RIBBON:
      return FILLED;
    case KindMark::BLUE_RIBBON:
      return STRIPED;
    case KindMark::PLAIN_RIBBON:
      return HOLLOW;
    case KindMark::JUNK:
      return DOT;
    case KindMark::DOUBLE_JUNK:
      return TWO_DOTS;
    case KindMark::BONUS:
      return PLUS;
    case KindMark::NONE:
      break;
  }
  return NONE;
}

gui::Color kind_mark_color(KindMark mark) {
  switch (mark) {
    case KindMark::BRIGHT:
    case KindMark::BONUS:
      return UiTheme::GOLD;
    case KindMark::ANIMAL:
      return gui::Color::hex("#84c850");
    case KindMark::RED_RIBBON:
    // Red and plain ribbons have the same colour, as do single and double junk below, so only the
    // shape separates them.
    case KindMark::PLAIN_RIBBON:
      return gui::Color::hex("#f27080");
    case KindMark::BLUE_RIBBON:
      return UiTheme::GEM;
    case KindMark::JUNK:
    case KindMark::DOUBLE_JUNK:
    case KindMark::NONE:
      break;
  }
  return UiTheme::EDGE;
}

bool kind_marks_shown() {
  // The installed test comes first so that store() is not called without a store; the marks then
  // count as off.
  return ServiceSlot<Store>::installed() && json::get_flag(store().data, "kind_marks");
}

void draw_kind_mark(gui::Canvas& canvas, KindMark mark, gui::Vec2 at, float unit) {
  // Leaving here keeps the ink square from being painted for a card without a mark.
  if (mark == KindMark::NONE) return;
  canvas.draw_rect({at.x, at.y, KIND_MARK_SIZE * unit, KIND_MARK_SIZE * unit}, UiTheme::INK);
  const Shape& shape = kind_mark_shape(mark);
  const gui::Color color = kind_mark_color(mark);
  for (int row = 0; row < KIND_MARK_GRID; ++row) {
    // Each run of filled cells is one rectangle.
    int col = 0;
    while (col < KIND_MARK_GRID) {
      if (shape[static_cast<std::size_t>(row)][col] != '#') {
        ++col;
        continue;
      }
      // The row ".##.##." has runs from 1 to 3 and from 4 to 6, so it becomes two rectangles, each
      // two cells wide. The added 1 below skips the ink border: at unit 2 they start 4 and 10
      // units from the left.
      const int from = col;
      while (col < KIND_MARK_GRID && shape[static_cast<std::size_t>(row)][col] == '#') ++col;
      canvas.draw_rect(
          {at.x + static_cast<float>(from + 1) * unit, at.y + static_cast<float>(row + 1) * unit,
           static_cast<float>(col - from) * unit, unit},
          color);
    }
  }
}

KindMarkView::KindMarkView(KindMark mark) : _mark(mark) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size({KIND_MARK_SIZE, KIND_MARK_SIZE});
  // The minimum is set along with the size so that a layout container does not shrink the mark
  // below its 9 units.
  set_custom_minimum_size({KIND_MARK_SIZE, KIND_MARK_SIZE});
}

void KindMarkView::draw(gui::Canvas& canvas) {
  // The default unit of 1 makes the mark fill the control exactly.
  draw_kind_mark(canvas, _mark, {0.0f, 0.0f});
}

}  // namespace drovik
