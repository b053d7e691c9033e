#include "server/rules/scoring.hpp"

#include <algorithm>

namespace drovik::rules {
namespace {

int count_of(const std::vector<int>& captured, const std::vector<int>& set) {
  return static_cast<int>(std::count_if(set.begin(), set.end(), [&](int id) {
    return std::find(captured.begin(), captured.end(), id) != captured.end();
  }));
}

int bright_points(int n, bool rain) {
  if (n == 5) return 15;
  if (n == 4) return 4;
  if (n == 3) return rain ? 2 : 3;
  return 0;
}

// 1 point at `from` cards, one more per further card.
int run_points(int n, int from) {
  return n >= from ? n - from + 1 : 0;
}

// Scores with the sake cup placed one way.
ScoreCard score_with(const Deck& deck, const std::vector<int>& captured, bool sake_as_pi) {
  ScoreCard s;
  s.sake_as_pi = sake_as_pi;
  bool rain = false;
  for (int id : captured) {
    const Card& c = deck.card(id);
    if (c.sake) {
      if (sake_as_pi)
        s.pi += 2;
      else
        ++s.yeol;
      continue;
    }
    switch (c.kind) {
      case Kind::Gwang:
        ++s.gwang;
        rain = rain || id == deck.rain_man;
        break;
      case Kind::Yeol:
        ++s.yeol;
        break;
      case Kind::Tti:
        ++s.tti;
        break;
      case Kind::Pi:
        s.pi += c.pi;
        break;
    }
  }
  const int points[] = {
      bright_points(s.gwang, rain),
      run_points(s.yeol, 5),
      count_of(captured, deck.godori) == 3 ? 5 : 0,
      run_points(s.tti, 5),
      count_of(captured, deck.hongdan) == 3 ? 3 : 0,
      count_of(captured, deck.cheongdan) == 3 ? 3 : 0,
      count_of(captured, deck.chodan) == 3 ? 3 : 0,
      run_points(s.pi, 10),
  };
  for (std::size_t i = 0; i < std::size(PART_KEYS); ++i) {
    if (points[i] <= 0) continue;
    s.parts.emplace_back(PART_KEYS[i], points[i]);
    s.total += points[i];
  }
  return s;
}

}  // namespace

int ScoreCard::part(const std::string& key) const {
  for (const auto& [k, v] : parts)
    if (k == key) return v;
  return 0;
}

std::vector<ScoreCard> score_readings(const Deck& deck, const std::vector<int>& captured) {
  std::vector<ScoreCard> out{score_with(deck, captured, false)};
  const bool has_sake =
      std::any_of(captured.begin(), captured.end(), [&](int id) { return deck.card(id).sake; });
  if (has_sake) out.push_back(score_with(deck, captured, true));
  return out;
}

ScoreCard score_captures(const Deck& deck, const std::vector<int>& captured) {
  const bool has_sake =
      std::any_of(captured.begin(), captured.end(), [&](int id) { return deck.card(id).sake; });
  ScoreCard as_animal = score_with(deck, captured, false);
  if (!has_sake) return as_animal;
  ScoreCard as_pi = score_with(deck, captured, true);
  return as_pi.total > as_animal.total ? as_pi : as_animal;
}

boost::json::object score_json(const ScoreCard& s) {
  boost::json::object o;
  o["total"] = s.total;
  o["counts"] = {{"gwang", s.gwang}, {"yeol", s.yeol}, {"tti", s.tti}, {"pi", s.pi}};
  boost::json::object parts;
  for (const auto& [k, v] : s.parts) parts[k] = v;
  o["parts"] = std::move(parts);
  o["sakeAsPi"] = s.sake_as_pi;
  return o;
}

}  // namespace drovik::rules
