// The card catalogue holds the deck that the client and the server agree on, and the statements
// that the rules screen and the card guide make about it are true of it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_files.hpp"

namespace drovik::test {
namespace {

namespace json = boost::json;

// One catalogue entry. The initial values are what an entry means when it leaves a field out: a
// junk card worth 1, in no month, neither bonus nor sake. Only the id and the name have no such
// meaning, so SetUp insists on them.
struct Card {
  int id = -1;
  int month = 0;
  std::string kind = "pi";
  std::string name;
  int pi = 1;
  bool bonus = false;
  bool sake = false;
};

// Falls back both when the key is absent and when its value is not a number, so a mistyped field
// reads like a missing one. A double is cut toward zero: 2.7 gives 2.
int int_field(const json::object& o, const char* key, int fallback) {
  auto* v = o.if_contains(key);
  if (!v) return fallback;
  if (v->is_int64()) return int(v->as_int64());
  if (v->is_double()) return int(v->as_double());
  return fallback;
}

// Parses the catalogue afresh for each test. A fatal assertion in SetUp keeps the test body from
// running, so the tests can take `months` and `cards` as fully loaded.
class CatalogueDeck : public ::testing::Test {
 protected:
  void SetUp() override {
    json::value doc = load_catalogue();
    ASSERT_TRUE(doc.is_object()) << "client/data/cards.json is missing or not a JSON object";
    const json::object& root = doc.as_object();
    // The contains() test has to come first, because at() throws on a missing key instead of
    // failing with a message.
    ASSERT_TRUE(root.contains("months") && root.at("months").is_array());
    ASSERT_TRUE(root.contains("cards") && root.at("cards").is_array());
    for (const auto& m : root.at("months").as_array())
      months.push_back(json::value_to<std::string>(m));
    for (const auto& v : root.at("cards").as_array()) {
      ASSERT_TRUE(v.is_object());
      const json::object& o = v.as_object();
      Card c;
      // The id must be written as an integer: 5.0 is refused here, while the month and the junk
      // value pass through int_field, which takes a double too.
      ASSERT_TRUE(o.contains("id") && o.at("id").is_int64()) << json::serialize(o);
      ASSERT_TRUE(o.contains("name") && o.at("name").is_string()) << json::serialize(o);
      c.id = int(o.at("id").as_int64());
      c.month = int_field(o, "month", 0);
      if (auto* k = o.if_contains("kind")) c.kind = json::value_to<std::string>(*k);
      c.name = json::value_to<std::string>(o.at("name"));
      c.pi = int_field(o, "pi", 1);
      // Anything but a literal true counts as false, including a number or a text.
      if (auto* b = o.if_contains("bonus")) c.bonus = b->is_bool() && b->as_bool();
      if (auto* s = o.if_contains("sake")) c.sake = s->is_bool() && s->as_bool();
      // Kept in the order of the file, which the test of the ids compares with each card's
      // position.
      cards.push_back(c);
    }
  }

  // Returns the first card with this id, or null when there is none, so callers assert on the
  // result before they read it. The pointer goes into `cards` and holds only while that vector is
  // unchanged.
  const Card* find(int id) const {
    for (const auto& c : cards)
      if (c.id == id) return &c;
    return nullptr;
  }

  // The predicate is a plain function pointer, so a lambda passed here cannot capture anything.
  // The results point into `cards` and keep its order.
  std::vector<const Card*> where(bool (*pred)(const Card&)) const {
    std::vector<const Card*> out;
    for (const auto& c : cards)
      if (pred(c)) out.push_back(&c);
    return out;
  }

  // A set makes the comparison independent of the catalogue's order. It would also hide a repeated
  // id, which is left to the test that ids have no gap or repeat.
  static std::set<int> ids(const std::vector<const Card*>& list) {
    std::set<int> out;
    for (const auto* c : list) out.insert(c->id);
    return out;
  }

  std::vector<std::string> months;
  std::vector<Card> cards;
};

TEST_F(CatalogueDeck, MonthNamesAreTheTwelveMonthsInOrder) {
  const std::vector<std::string> expected = {"Pine",          "Plum",  "Cherry",      "Wisteria",
                                             "Iris",          "Peony", "Bush Clover", "Pampas",
                                             "Chrysanthemum", "Maple", "Paulownia",   "Rain"};
  EXPECT_EQ(months, expected);
}

TEST_F(CatalogueDeck, IdsRunFromZeroWithoutGapsAndEveryCardIsNamed) {
  // Twelve months of four cards and three bonus cards: 12 * 4 + 3 = 51.
  ASSERT_EQ(cards.size(), 51u);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].id, int(i)) << "cards must be listed by id, with no gap or repeat";
    EXPECT_FALSE(cards[i].name.empty()) << "card " << cards[i].id;
  }
}

// The deck, month by month: the kind and junk value of each of the month's four cards.
TEST_F(CatalogueDeck, EveryMonthHoldsItsFourCards) {
  // kinds[k] and pi[k] describe the same card, the k-th of its month by id.
  struct Row {
    int month;
    std::vector<std::string> kinds;
    std::vector<int> pi;
  };
  const std::vector<Row> deck = {
      {1, {"gwang", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {2, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {3, {"gwang", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {4, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {5, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {6, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {7, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {8, {"gwang", "yeol", "pi", "pi"}, {1, 1, 1, 1}},
      {9, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {10, {"yeol", "tti", "pi", "pi"}, {1, 1, 1, 1}},
      {11, {"gwang", "pi", "pi", "pi"}, {1, 2, 1, 1}},
      {12, {"gwang", "yeol", "tti", "pi"}, {1, 1, 1, 2}},
  };
  for (const auto& row : deck) {
    SCOPED_TRACE("month " + std::to_string(row.month));
    for (int k = 0; k < 4; ++k) {
      // Ids go up by four a month: month 9 starts at 4 * 8 + 0 = 32, and the last card of month 12
      // is 4 * 11 + 3 = 47.
      const Card* c = find(4 * (row.month - 1) + k);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->month, row.month) << "card " << c->id;
      EXPECT_EQ(c->kind, row.kinds[k]) << "card " << c->id;
      EXPECT_EQ(c->pi, row.pi[k]) << "card " << c->id;
      EXPECT_FALSE(c->bonus) << "card " << c->id;
    }
    // The lookup by id sees just the four expected cards. Counting over the whole deck also
    // catches a fifth one filed under this month, such as a bonus card with a month set.
    int in_month = 0;
    for (const auto& c : cards) in_month += c.month == row.month;
    EXPECT_EQ(in_month, 4);
  }
}

TEST_F(CatalogueDeck, FiveBrightsOneOfThemTheRainMan) {
  auto brights = where([](const Card& c) { return c.kind == "gwang"; });
  // Each is the first card of its month: months 1, 3, 8, 11 and 12 start at 0, 8, 28, 40 and 44.
  EXPECT_EQ(ids(brights), (std::set<int>{0, 8, 28, 40, 44}));
  const Card* rain_man = find(44);
  ASSERT_NE(rain_man, nullptr);
  EXPECT_EQ(rain_man->name, "Rain Man");
  EXPECT_EQ(rain_man->month, 12);
}

TEST_F(CatalogueDeck, TheGodoriBirdsAreTheAnimalsOfFebruaryAprilAndAugust) {
  for (int month : {2, 4, 8}) {
    std::vector<int> animals;
    for (const auto& c : cards)
      if (c.month == month && c.kind == "yeol") animals.push_back(c.id);
    EXPECT_EQ(animals.size(), 1u) << "month " << month;
  }
  // The ids follow from the deck's layout: 4 and 12 open months 2 and 4, but in month 8 the bright
  // comes first at 28, so the animal is 29.
  for (int id : {4, 12, 29}) {
    const Card* c = find(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, "yeol") << "card " << id;
  }
}

// The ribbon sets name months; each such month must hold exactly one ribbon, and the two months
// without a ribbon (8 and 11) hold none.
TEST_F(CatalogueDeck, RibbonSetsHaveOneRibbonInEachOfTheirMonths) {
  const std::map<std::string, std::vector<int>> sets = {
      {"red poem", {1, 2, 3}}, {"blue", {6, 9, 10}}, {"plain red", {4, 5, 7}}};
  // Reading a month that was never counted inserts a zero, so a month without ribbons compares as
  // 0 and needs no special case.
  std::map<int, int> ribbons_by_month;
  for (const auto& c : cards)
    if (c.kind == "tti") ++ribbons_by_month[c.month];
  for (const auto& [set, month_list] : sets)
    for (int m : month_list) EXPECT_EQ(ribbons_by_month[m], 1) << set << " ribbon, month " << m;
  EXPECT_EQ(ribbons_by_month[8], 0);
  EXPECT_EQ(ribbons_by_month[11], 0);
  EXPECT_EQ(ribbons_by_month[12], 1) << "December's ribbon belongs to no set";
  // Nine ribbons in the three sets and December's make ten. The total also catches a ribbon filed
  // under a month outside 1 to 12.
  EXPECT_EQ(where([](const Card& c) { return c.kind == "tti"; }).size(), 10u);
}

TEST_F(CatalogueDeck, TheSakeCupIsSeptembersAnimalAndTheOnlySakeCard) {
  auto sake = where([](const Card& c) { return c.sake; });
  // Fatal, because the lines below read sake[0].
  ASSERT_EQ(sake.size(), 1u);
  EXPECT_EQ(sake[0]->id, 32);
  EXPECT_EQ(sake[0]->month, 9);
  EXPECT_EQ(sake[0]->kind, "yeol");
}

TEST_F(CatalogueDeck, DoubleJunkAndBonusValues) {
  // Bonus cards are junk worth 2 or 3 as well, so they have to be left out to find the doubles
  // among the month cards: 41 is the second card of month 11, 47 the last of month 12.
  auto doubles = where([](const Card& c) { return !c.bonus && c.kind == "pi" && c.pi >= 2; });
  EXPECT_EQ(ids(doubles), (std::set<int>{41, 47}));
  for (const auto* c : doubles) EXPECT_EQ(c->pi, 2) << "card " << c->id;

  auto bonus = where([](const Card& c) { return c.bonus; });
  // Fatal, because value.at() below throws for an id that is not in the map.
  ASSERT_EQ(ids(bonus), (std::set<int>{48, 49, 50}));
  const std::map<int, int> value = {{48, 2}, {49, 2}, {50, 3}};
  for (const auto* c : bonus) {
    EXPECT_EQ(c->month, 0) << "card " << c->id;
    EXPECT_EQ(c->kind, "pi") << "card " << c->id;
    EXPECT_EQ(c->pi, value.at(c->id)) << "card " << c->id;
  }
  // Only junk cards carry a junk value other than 1.
  for (const auto& c : cards) {
    if (c.kind != "pi") {
      EXPECT_EQ(c.pi, 1) << "card " << c.id;
    }
  }
}

}  // namespace
}  // namespace drovik::test
