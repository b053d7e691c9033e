/*
 * Turns a seat's captured card ids into points. The captures are first reduced to a tally in one
 * pass, and each reading of the sake cup is then scored from that tally alone, so a second reading
 * needs no second walk over the cards. Picking the better reading and listing the readings both go
 * through score_with, which keeps their totals in agreement.
 */
#include "server/rules/scoring.hpp"

#include <algorithm>

namespace drovik::rules {
namespace {

// The rain man lowers the points of exactly three brights; with four or five it counts like the
// others.
int bright_points(int n, bool rain) {
  if (n == 5) return 15;
  if (n == 4) return 4;
  if (n == 3) return rain ? 2 : 3;
  return 0;
}

// 1 point at `from` cards, one more per further card.
int run_points(int n, int from) {
  // With `from` 5, four cards give 0, five give 1 and seven give 7 - 5 + 1 = 3.
  return n >= from ? n - from + 1 : 0;
}

int set_points(const CaptureTally& t, NamedSet set, int points) {
  return t.held(set) == 3 ? points : 0;
}

// Scores with the sake cup placed one way.
ScoreCard score_with(const CaptureTally& t, bool sake_as_pi) {
  ScoreCard s;
  s.sake_as_pi = sake_as_pi;
  s.gwang = t.gwang;
  s.yeol = t.yeol + (t.sake && !sake_as_pi ? 1 : 0);
  s.tti = t.tti;
  s.pi = t.pi + (t.sake && sake_as_pi ? 2 : 0);
  // Paired with PART_KEYS by index in the loop below, so the two lists must keep the same order
  // and length.
  const int points[] = {
      bright_points(s.gwang, t.rain_man),  run_points(s.yeol, 5),
      set_points(t, NamedSet::Godori, 5),  run_points(s.tti, 5),
      set_points(t, NamedSet::Hongdan, 3), set_points(t, NamedSet::Cheongdan, 3),
      set_points(t, NamedSet::Chodan, 3),  run_points(s.pi, 10),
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
  // The key is a std::string, so this compares text and not pointers.
  for (const auto& [k, v] : parts)
    if (k == key) return v;
  return 0;
}

CaptureTally tally_captures(const Deck& deck, const std::vector<int>& captured) {
  CaptureTally t;
  for (int id : captured) {
    const Card& c = deck.card(id);
    if (c.set != NamedSet::None) ++t.sets[static_cast<std::size_t>(c.set)];
    // The cup stays out of both counts, because score_with adds it to one of them. Its named set
    // is counted above, before the skip.
    if (c.sake) {
      t.sake = true;
      continue;
    }
    switch (c.kind) {
      case Kind::Gwang:
        ++t.gwang;
        t.rain_man = t.rain_man || id == deck.rain_man;
        break;
      case Kind::Yeol:
        ++t.yeol;
        break;
      case Kind::Tti:
        ++t.tti;
        break;
      case Kind::Pi:
        t.pi += c.pi;
        break;
    }
  }
  return t;
}

std::vector<ScoreCard> score_readings(const Deck& deck, const std::vector<int>& captured) {
  const CaptureTally t = tally_captures(deck, captured);
  std::vector<ScoreCard> out{score_with(t, false)};
  if (t.sake) out.push_back(score_with(t, true));
  return out;
}

ScoreCard score_captures(const CaptureTally& tally) {
  ScoreCard as_animal = score_with(tally, false);
  if (!tally.sake) return as_animal;
  ScoreCard as_pi = score_with(tally, true);
  // Four animals, the cup and 9 junk: as an animal 5 animals give 1 point and 9 junk none; as junk
  // 9 + 2 = 11 gives 2, so junk wins.
  return as_pi.total > as_animal.total ? as_pi : as_animal;
}

ScoreCard score_captures(const Deck& deck, const std::vector<int>& captured) {
  return score_captures(tally_captures(deck, captured));
}

boost::json::object score_json(const ScoreCard& s, boost::json::storage_ptr sp) {
  boost::json::object o(sp);
  o.reserve(4);
  o["total"] = s.total;
  o["counts"] = {{"gwang", s.gwang}, {"yeol", s.yeol}, {"tti", s.tti}, {"pi", s.pi}};
  boost::json::object parts(s.parts.size(), sp);
  for (const auto& [k, v] : s.parts) parts[k] = v;
  o["parts"] = std::move(parts);
  o["sakeAsPi"] = s.sake_as_pi;
  return o;
}

}  // namespace drovik::rules
