/*
 * Reads the card catalogue from JSON into a Deck that is shared as constant once it is built.
 * Cards are checked one by one as they are read, then the months are counted, and then the scoring
 * sets are picked out by kind and month and marked on their cards. The first problem ends the load
 * with a message, and the half-built deck is dropped. A deck that comes through has ids equal to
 * positions, which Deck::card relies on because it indexes without a range check.
 */
#include "server/rules/deck.hpp"

#include <algorithm>
#include <boost/json.hpp>

namespace drovik::rules {
namespace {

bool parse_kind(std::string_view s, Kind& out) {
  if (s == "gwang")
    out = Kind::Gwang;
  else if (s == "yeol")
    out = Kind::Yeol;
  else if (s == "tti")
    out = Kind::Tti;
  else if (s == "pi")
    out = Kind::Pi;
  else
    return false;
  return true;
}

const boost::json::value* field(const boost::json::object& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &it->value();
}

// Takes integers only: a number written as 5.0 is refused here, unlike in the reader for actions.
bool read_int(const boost::json::object& o, const char* key, int& out) {
  const auto* v = field(o, key);
  if (!v) return false;
  if (v->is_int64())
    out = static_cast<int>(v->as_int64());
  else if (v->is_uint64())
    out = static_cast<int>(v->as_uint64());
  else
    return false;
  return true;
}

// A flag that is missing or not a boolean reads as false, so it does not fail the catalogue.
bool read_flag(const boost::json::object& o, const char* key) {
  const auto* v = field(o, key);
  return v && v->is_bool() && v->as_bool();
}

// Collects ids in catalogue order and passes over a card flagged as sake even if its kind and
// month match.
std::vector<int> find(const Deck& d, Kind kind, std::initializer_list<int> months) {
  std::vector<int> ids;
  for (const auto& c : d.cards)
    if (c.kind == kind && !c.sake &&
        std::find(months.begin(), months.end(), c.month) != months.end())
      ids.push_back(c.id);
  return ids;
}

}  // namespace

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::Gwang:
      return "gwang";
    case Kind::Yeol:
      return "yeol";
    case Kind::Tti:
      return "tti";
    case Kind::Pi:
      return "pi";
  }
  return "pi";
}

Outcome<std::shared_ptr<const Deck>> load_deck(std::string_view json_text) {
  using R = Outcome<std::shared_ptr<const Deck>>;
  boost::system::error_code ec;
  auto doc = boost::json::parse(json_text, ec);
  if (ec || !doc.is_object()) return R::fail("card catalogue is not a JSON object");
  const auto* list = field(doc.as_object(), "cards");
  if (!list || !list->is_array()) return R::fail("card catalogue has no \"cards\" list");
  auto deck = std::make_shared<Deck>();
  for (const auto& entry : list->as_array()) {
    if (!entry.is_object()) return R::fail("a card entry is not an object");
    const auto& o = entry.as_object();
    Card c;
    const auto* kind = field(o, "kind");
    if (!read_int(o, "id", c.id) || !read_int(o, "month", c.month) || !kind || !kind->is_string() ||
        !parse_kind(kind->as_string(), c.kind))
      return R::fail("a card entry lacks a valid id, month or kind");
    // The number of cards stored so far is the position this card will take, so the first entry
    // must have id 0. This also rules out gaps and duplicates.
    if (c.id != static_cast<int>(deck->cards.size()))
      return R::fail("card ids must run 0, 1, 2, ... in catalogue order");
    if (c.month < 0 || c.month > 12) return R::fail("a card month is outside 0-12");
    // A missing "pi", or one that is not an integer, counts as 1; an integer outside 1-3 fails
    // below.
    if (!read_int(o, "pi", c.pi)) c.pi = 1;
    c.bonus = read_flag(o, "bonus");
    c.sake = read_flag(o, "sake");
    if (c.pi < 1 || c.pi > 3) return R::fail("a card's junk value is outside 1-3");
    // Works both ways: a flagged card with month 5 and an unflagged card with month 0 are both
    // refused. Code elsewhere can thus tell bonus cards by either sign.
    if (c.bonus != (c.month == 0)) return R::fail("bonus cards and month 0 must go together");
    if (const auto* name = field(o, "name"); name && name->is_string()) c.name = name->as_string();
    deck->cards.push_back(std::move(c));
  }
  // Month 0 is not counted, so the catalogue holds 48 ordinary cards plus however many bonus cards
  // it lists.
  for (int m = 1; m <= 12; ++m) {
    const auto n = std::count_if(deck->cards.begin(), deck->cards.end(),
                                 [m](const Card& c) { return c.month == m; });
    if (n != 4) return R::fail("every month must have exactly four cards");
  }
  // The three ribbon sets share no month and the fourth set is of another kind, so no card can
  // land in two sets and have its mark overwritten.
  deck->godori = find(*deck, Kind::Yeol, {2, 4, 8});
  deck->hongdan = find(*deck, Kind::Tti, {1, 2, 3});
  deck->cheongdan = find(*deck, Kind::Tti, {6, 9, 10});
  deck->chodan = find(*deck, Kind::Tti, {4, 5, 7});
  for (const auto& c : deck->cards)
    if (c.month == 12 && c.kind == Kind::Gwang) deck->rain_man = c.id;
  // Scoring counts a set's cards by looking at each captured card once.
  const std::pair<const std::vector<int>*, NamedSet> sets[] = {
      {&deck->godori, NamedSet::Godori},
      {&deck->hongdan, NamedSet::Hongdan},
      {&deck->cheongdan, NamedSet::Cheongdan},
      {&deck->chodan, NamedSet::Chodan}};
  // Uses the id as an index, which holds because of the id check made while reading.
  for (const auto& [ids, set] : sets)
    for (int id : *ids) deck->cards[static_cast<std::size_t>(id)].set = set;
  // Also catches a surplus: if month 2 had two matching animals, godori would hold four ids and
  // the load would fail. rain_man is still -1 when month 12 has no bright.
  if (deck->godori.size() != 3 || deck->hongdan.size() != 3 || deck->cheongdan.size() != 3 ||
      deck->chodan.size() != 3 || deck->rain_man < 0)
    return R::fail("the catalogue lacks a card of a scoring set");
  return R::ok(std::move(deck));
}

}  // namespace drovik::rules
