/*
 * Shows what the bottom seat has captured, sorted by kind, with a count and points over each
 * strip. The constructor makes the lasting parts, a label and a mark per kind, and show() then
 * updates them and rebuilds the card views from a snapshot. The label and mark arrays share the
 * index order of TableGeometry::KINDS, and label() and mark() look a kind up in that same order.
 * Text and cards come from different parts of the view: the counts and points from the seat's
 * score entry, the cards from its captured list.
 */
#include "client/game/capture_strips.hpp"

#include <map>
#include <memory>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/table_text.hpp"
#include "client/widgets/card_view.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// The label sits this far below the top of its band.
constexpr float LABEL_DROP = 3.0f;
// The small face at size 8 is this many units a character.
constexpr double SMALL_CHAR_W = 8.0;
// With kind marks on, the mark stands where the kind's short label was, and the text after it.
constexpr float MARK_GAP = 2.0f;
constexpr float MARKED_TEXT_DX = KIND_MARK_SIZE + MARK_GAP;

}  // namespace

// The geometry is kept by reference and read again in show(), so it must outlive this control.
CaptureStrips::CaptureStrips(const TableGeometry& geometry) : _geometry(geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  _cards = add_child(std::make_unique<TableLayer>("CapturedCards", gui::Vec2{}));
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    const gui::Vec2 at{static_cast<float>(TableGeometry::cap_x(kind)),
                       static_cast<float>(_geometry.STRIP_Y + LABEL_DROP)};
    _labels[k] = text_at(*this, "", at, 8, table_text::kind_color(k), true);
    _marks[k] = add_child(std::make_unique<KindMarkView>(kind_mark_of_group(kind)));
    _marks[k]->set_position({at.x, at.y - 1.0f});
    _marks[k]->hide();
  }
}

void CaptureStrips::show(const TableSnapshot& snapshot) {
  // The old cards go before the early return below, so a snapshot without a view leaves the strips
  // empty.
  discard_children(*_cards);
  const bool marked = kind_marks_shown();
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    _marks[k]->set_visible(marked && snapshot.has_view());
    const float x = static_cast<float>(TableGeometry::cap_x(TableGeometry::KINDS[k]));
    // The place is worked out afresh from the strip's left edge, so switching marks on and off
    // does not push the label further along.
    _labels[k]->set_position({marked ? x + MARKED_TEXT_DX : x, _labels[k]->position().y});
  }
  if (!snapshot.has_view()) {
    for (gui::Label* label : _labels) label->set_text("");
    return;
  }
  const boost::json::object& view = snapshot.view();
  const int bottom = snapshot.bottom_seat();
  const boost::json::object& score = seat_entry(view, "scores", bottom);
  const auto groups =
      TableSnapshot::groups(seat_list(view, "captured", bottom), json::get_flag(score, "sakeAsPi"));

  std::map<std::string, std::int64_t> points;
  // Several score parts can belong to one kind, so their values add up: parts worth 5 and 1 that
  // map to the same kind show as 6. A kind with no part reads as 0 further down.
  for (const auto& [part, value] : json::get_object(score, "parts")) {
    points[TableSnapshot::part_kind(std::string(part))] += json::to_int(value);
  }
  const boost::json::object& counts = json::get_object(score, "counts");
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    const double text_w = TableGeometry::cap_w(kind) - (marked ? MARKED_TEXT_DX : 0.0f);
    // The division is cut down to whole characters: 60 units of room at 8 a character give 7, not
    // 7.5.
    const auto strip_chars = static_cast<std::size_t>(text_w / SMALL_CHAR_W);
    _labels[k]->set_text(table_text::strip(marked ? "" : table_text::KIND_LABEL[k],
                                           json::get_int(counts, kind), points[kind], strip_chars));

    const std::vector<int>& ids = groups.at(kind);
    const double step = table_text::strip_step(TableGeometry::cap_w(kind), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto card = CardView::make(ids[i]);
      // The last card, which has no neighbour laid after it, is the one given a shadow.
      card->shadow = i + 1 == ids.size();
      card->set_position({static_cast<float>(TableGeometry::cap_x(kind) + step * i),
                          static_cast<float>(_geometry.CAP_Y)});
      _cards->add_child(std::move(card));
    }
  }
}

namespace {

// A kind that is not in the list falls back to the last index, so the lookups below return a valid
// reference for any string.
std::size_t kind_index(const std::string& kind) {
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    if (kind == TableGeometry::KINDS[k]) return k;
  }
  return TableGeometry::KINDS.size() - 1;
}

}  // namespace

const gui::Label& CaptureStrips::label(const std::string& kind) const {
  return *_labels[kind_index(kind)];
}

const KindMarkView& CaptureStrips::mark(const std::string& kind) const {
  return *_marks[kind_index(kind)];
}

}  // namespace drovik
