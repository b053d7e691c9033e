/*
 * Lays out the floor cards of a snapshot and keeps the pile beside them. The constructor makes the
 * pile and its count once; show discards and rebuilds the floor cards, then updates the pile in
 * place. The month slots outlive a redraw, so a month stays where it was, while _by_id and _laid
 * hold plain pointers to the current card views and are refilled along with them.
 */
#include "client/game/floor_view.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/services/cards.hpp"
#include "client/services/ui_theme.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// Each card of a month's stack lies this far right and down of the one under it.
constexpr gui::Vec2 STACK_STEP{5.0f, 2.0f};
// A stack this high shows its count on its top card.
constexpr std::size_t COUNTED_STACK = 3;
// The pile's count sits under the pile, a little wider than the card.
constexpr gui::Vec2 COUNT_OFFSET{-1.0f, 50.0f};
constexpr gui::Vec2 COUNT_SIZE{32.0f, 10.0f};

// A value that gives no number becomes -1, the id of a back.
int card_id(const boost::json::value& v) {
  return static_cast<int>(json::to_int(v, -1));
}

}  // namespace

FloorView::FloorView(const TableGeometry& geometry) : _geometry(geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  // The floor cards get a layer of their own so that discarding its children in show spares the
  // pile and its count.
  _cards = add_child(std::make_unique<TableLayer>("FloorCards", gui::Vec2{}));

  const gui::Vec2 pile_at = slot_pos(TableGeometry::PILE);
  auto pile = CardView::make(-1);
  pile->set_position(pile_at);
  pile->tapped.connect(life(), [this](CardView&) { pile_tapped.emit(); });
  _pile = add_child(std::move(pile));
  _pile_count = text_at(*this, "", pile_at + COUNT_OFFSET, 8, UiTheme::TEXT, true);
  _pile_count->set_horizontal_alignment(gui::HAlign::CENTER);
  _pile_count->set_size(COUNT_SIZE);
}

void FloorView::show(const TableSnapshot& snapshot) {
  discard_children(*_cards);
  _by_id.clear();
  _laid.clear();
  const boost::json::object& view = snapshot.view();
  const bool has_view = snapshot.has_view();

  // Months in the order of their first card on the floor.
  std::vector<int> months;
  std::map<int, std::vector<int>> by_month;
  for (const boost::json::value& v : json::get_list(view, "floor")) {
    const int id = card_id(v);
    const int month = cards().month(id);
    if (!by_month.count(month)) months.push_back(month);
    by_month[month].push_back(id);
  }
  // Months that left the floor give up their slots before slot_for_month is asked below, so a new
  // month can take a freed slot in the same redraw.
  _slots.keep_only(std::set<int>(months.begin(), months.end()));

  std::set<int> hand_months;
  // Off the player's turn the set stays empty, and so no stack glows.
  if (snapshot.my_turn()) {
    for (const boost::json::value& v : json::get_list(view, "hand")) {
      hand_months.insert(cards().month(card_id(v)));
    }
  }
  for (const int month : months) {
    const gui::Vec2 at = slot_pos(slot_for_month(month));
    const std::vector<int>& group = by_month[month];
    for (std::size_t i = 0; i < group.size(); ++i) {
      auto card = CardView::make(group[i]);
      // A stack of three lies at (0, 0), (5, 2) and (10, 4) from its slot. The card added last is
      // the top one and alone carries the glow and the count.
      card->set_position(at + STACK_STEP * static_cast<float>(i));
      if (i + 1 == group.size()) {
        card->glow = hand_months.count(month) != 0;
        if (group.size() >= COUNTED_STACK) card->badge = std::to_string(group.size());
      }
      CardView* placed = _cards->add_child(std::move(card));
      _by_id[group[i]] = placed;
      _laid.push_back(placed);
    }
  }

  const std::int64_t pile = json::get_int(view, "pile");
  // Without a view the pile shows as a back with no number; with one it is hidden once the count
  // is 0.
  _pile->set_visible(!has_view || pile > 0);
  _pile_count->set_text(has_view ? std::to_string(pile) : "");
  const boost::json::array& legal = snapshot.legal();
  // An empty list of legal actions gives false, which takes both the glow and the taps from the
  // pile.
  const bool can_flip = std::any_of(legal.begin(), legal.end(), [](const boost::json::value& a) {
    return json::get_text(json::to_object(a), "t") == "flip";
  });
  _pile->glow = can_flip;
  _pile->set_interactive(can_flip);
}

CardView* FloorView::card(int id) const {
  const auto found = _by_id.find(id);
  return found == _by_id.end() ? nullptr : found->second;
}

int FloorView::count_in_month(int month) const {
  int count = 0;
  for (const auto& [id, node] : _by_id) {
    if (node && cards().month(id) == month) ++count;
  }
  return count;
}

}  // namespace drovik
