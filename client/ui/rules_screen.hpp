#pragma once

#include <array>
#include <utility>

#include "client/ui/screen.hpp"
#include "client/widgets/kind_mark.hpp"

namespace drovik {

class TouchScroll;

// The rules as nine short titled lessons, or the card guide: the whole deck month by month with
// each card's kind, and the key of the kind marks while they are on. Reached from the More screen
// and back to it; every tab change builds a fresh screen, so the list starts at the top again.
// Opening it records that the rules were seen.
class RulesScreen : public Screen {
 public:
  // Title and lesson text of each section, in reading order.
  static const std::array<std::pair<const char*, const char*>, 9> RULES;
  static constexpr const char* GUIDE_KEY =
      "Each month has 4 cards. Red circle = Bright \xC2\xB7 x2 = double junk \xC2\xB7 number = "
      "month.";

  const char* kind() const override { return "RulesScreen"; }
  void build() override;

  // The short label of a card kind in the guide: "BRT", "ANI", "RIB" or "JNK".
  static const char* kind_label(const std::string& kind);
  // What each kind mark means, in the key's order.
  static const std::array<std::pair<KindMark, const char*>, 8> MARK_KEY;

 private:
  void _tabs();
  void _rules(gui::Control& list);
  void _card_guide(gui::Control& list);
  void _mark_key(gui::Control& list);
  void _guide_row(gui::Control& list, int month);

  bool _cards_tab = false;
};

}  // namespace drovik
