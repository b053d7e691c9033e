#pragma once

#include <array>

#include "platform/gui/control.hpp"

namespace drovik {

class CardView;

// A fixed decorative fan of five cards that bob gently, centred on the fan's origin.
class CardFan : public gui::Control {
 public:
  static constexpr std::array<int, 5> IDS = {0, 8, 28, 40, 44};

  // Builds the fan, puts its origin at `centre`, lets taps through and adds it to `parent`.
  static CardFan* add_to(gui::Control& parent, gui::Vec2 centre, double scale = 2.0);

  explicit CardFan(double scale);
  const char* kind() const override { return "CardFan"; }

  double scale_px() const { return _scale; }
  CardView& card(std::size_t i) const { return *_cards[i]; }

  void process(double dt) override;

 private:
  // Card i's resting height (outer cards lower) plus its whole-unit bob at the fan's clock.
  float _card_y(std::size_t i) const;

  double _scale;
  double _clock = 0.0;
  std::array<CardView*, 5> _cards{};
};

}  // namespace drovik
