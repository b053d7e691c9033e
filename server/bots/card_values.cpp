/*
 * Prices single cards for the bot from one seat's view. The constructor counts the unseen cards of
 * each month and boils each seat's captures down to a Progress entry; the query methods only read
 * those results. A card's worth to the bot is its own gain plus half of what the keenest opponent
 * would gain.
 */
#include "server/bots/card_values.hpp"

#include <algorithm>

namespace drovik::rules {

CardValues::CardValues(const SeatView& view) : _view(view) {
  for (const auto& c : view.deck->cards)
    if (!c.bonus) ++_unseen[c.month];
  auto seen = [&](const std::vector<int>& ids) {
    for (int id : ids) --_unseen[view.deck->month(id)];
  };
  seen(view.hand);
  seen(view.floor);
  for (const auto& c : view.captured) seen(c);
  // Bonus cards were not counted up, but a visible one is still counted down in its month, so a
  // count can fall below zero.
  for (int& n : _unseen) n = std::max(n, 0);
  // A view from `seat_view` has every seat counted and scored already; one put together by
  // hand is counted here.
  const std::size_t seats = view.captured.size();
  const bool counted = view.tallies.size() == seats && view.scores.size() == seats;
  _progress.reserve(seats);
  for (std::size_t s = 0; s < seats; ++s) {
    Progress p;
    p.tally = counted ? view.tallies[s] : tally_captures(*view.deck, view.captured[s]);
    const ScoreCard now = counted ? view.scores[s] : score_captures(p.tally);
    p.gwang = now.gwang;
    p.yeol = now.yeol;
    p.tti = now.tti;
    p.pi = now.pi;
    _progress.push_back(p);
  }
}

int CardValues::unseen_of_month(int month) const {
  return month >= 0 && month <= 12 ? _unseen[month] : 0;
}

// A set card grows with the set cards already held: a Godori animal with four animals and two of
// the set held gives 1.0 + 2 * 0.5 + 1.0 + 3.6 = 6.6. The sake cup returns early with a flat
// worth.
double CardValues::_worth_for(const Progress& now, int card) const {
  const Deck& deck = *_view.deck;
  const Card& c = deck.card(card);
  double w = 0;
  if (c.sake) return 2.5;
  switch (c.kind) {
    case Kind::Gwang:
      w = 2.0 + now.gwang * 1.2 - (card == deck.rain_man ? 0.6 : 0);
      break;
    case Kind::Yeol:
      w = 1.0 + std::max(0, now.yeol - 2) * 0.5;
      if (c.set == NamedSet::Godori) w += 1.0 + 1.8 * now.tally.held(NamedSet::Godori);
      break;
    case Kind::Tti: {
      w = 0.9 + std::max(0, now.tti - 2) * 0.5;
      if (c.set == NamedSet::Hongdan || c.set == NamedSet::Cheongdan || c.set == NamedSet::Chodan)
        w += 0.6 + 1.3 * now.tally.held(c.set);
      break;
    }
    case Kind::Pi:
      w = c.pi * (0.8 + (now.pi >= 6 ? 0.4 : 0));
      break;
  }
  return w;
}

double CardValues::worth_to_opponents(int card) const {
  double best = 0;
  for (int s = 0; s < _view.seats; ++s)
    if (s != _view.seat)
      best = std::max(best, _worth_for(_progress[static_cast<std::size_t>(s)], card));
  return best;
}

double CardValues::worth(int card) const {
  // Taking a card also keeps it from whoever wants it most.
  return _worth_for(_progress[static_cast<std::size_t>(_view.seat)], card) +
         0.5 * worth_to_opponents(card);
}

double CardValues::steal_worth() const {
  // The 0.9 stands for each opponent's junk card, so three seats give 1.8.
  return 0.9 * (_view.seats - 1);
}

}  // namespace drovik::rules
