/*
 * Lays five cards out as a fan and bobs them. Their x and tilt are fixed in the constructor;
 * process advances one shared clock, from which _card_y works out each height anew.
 */
#include "client/widgets/card_fan.hpp"

#include <cmath>
#include <cstdlib>

#include "client/services/cards.hpp"
#include "client/widgets/card_view.hpp"

namespace drovik {

CardFan* CardFan::add_to(gui::Control& parent, gui::Vec2 centre, double scale) {
  auto fan = std::make_unique<CardFan>(scale);
  fan->set_position(centre);
  return parent.add_child(std::move(fan));
}

CardFan::CardFan(double scale) : _scale(scale) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  const float w = static_cast<float>(Cards::W * scale);
  for (std::size_t i = 0; i < IDS.size(); ++i) {
    // Offsets run from -2 to 2, so at scale 2 the cards stand 30 units apart.
    const int offset = static_cast<int>(i) - 2;
    CardView* view = add_child(CardView::make(IDS[i], scale));
    view->set_position({-w / 2 + static_cast<float>(offset * 15 * scale), _card_y(i)});
    view->set_rotation(static_cast<float>(offset * 0.16));
    _cards[i] = view;
  }
}

float CardFan::_card_y(std::size_t i) const {
  const int offset = static_cast<int>(i) - 2;
  const float h = static_cast<float>(Cards::H * _scale);
  // The 0.7 phase step per card sends the bob along the fan as a wave, between -2 and 2 units.
  const double bob = std::round(2.0 * std::sin(2.0 * _clock + 0.7 * static_cast<double>(i)));
  return -h / 2 + static_cast<float>(std::abs(offset) * 6) + static_cast<float>(bob);
}

void CardFan::process(double dt) {
  Control::process(dt);
  _clock += dt;
  for (std::size_t i = 0; i < _cards.size(); ++i) {
    _cards[i]->set_position({_cards[i]->position().x, _card_y(i)});
  }
}

}  // namespace drovik
