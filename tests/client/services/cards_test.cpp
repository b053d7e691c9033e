#include "client/services/cards.hpp"

#include <gtest/gtest.h>

namespace drovik {
namespace {

// A catalogue with the shapes the real one may hold, including fields left out.
constexpr const char* CATALOGUE = R"({
  "months": ["Pine", "Plum", "Cherry", "Wisteria", "Iris", "Peony", "Bush Clover", "Pampas",
             "Chrysanthemum", "Maple", "Paulownia", "Rain"],
  "cards": [
    {"id": 0, "month": 1, "kind": "gwang", "name": "Pine Crane"},
    {"id": 5, "month": 2, "kind": "tti", "name": "Plum Red Poem"},
    {"id": 7, "month": 2, "kind": "pi", "name": "Plum Junk"},
    {"id": 32, "month": 9, "kind": "yeol", "name": "Chrysanthemum Sake", "sake": true},
    {"id": 41, "month": 11, "kind": "pi", "name": "Paulownia Double Junk", "pi": 2},
    {"id": 50, "month": 0, "kind": "pi", "name": "Triple Bonus", "pi": 3, "bonus": true},
    {"id": 60, "name": "No Fields"},
    {"id": 61.0, "month": 4, "kind": "odd", "name": "Odd Kind"}
  ]
})";

TEST(CardsTest, TextureNamesFollowIdAndResolution) {
  struct Case {
    int id;
    bool high;
    const char* name;
  };
  const Case cases[] = {
      {-1, false, "back"}, {-1, true, "hback"}, {7, false, "c07"},
      {7, true, "h07"},    {0, false, "c00"},   {123, false, "c123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cards::texture_name(c.id, c.high), c.name) << c.id << " high " << c.high;
  }
}

TEST(CardsTest, ReadsRecordsWithDefaults) {
  Cards cards(CATALOGUE);
  EXPECT_EQ(cards.cards().size(), 8u);
  EXPECT_EQ(cards.month(5), 2);
  EXPECT_EQ(cards.kind(5), "tti");
  // A record without fields, an unknown id and the face-down card all read as empty records.
  for (int id : {60, 99, -1}) {
    EXPECT_EQ(cards.month(id), 0) << id;
    EXPECT_EQ(cards.kind(id), "pi") << id;
  }
  EXPECT_TRUE(cards.info(99).empty());
  EXPECT_TRUE(cards.info(-1).empty());
  // An id written as a real still files the record under its integer.
  EXPECT_EQ(cards.month(61), 4);
}

TEST(CardsTest, MonthNamesAndBonus) {
  Cards cards(CATALOGUE);
  EXPECT_EQ(cards.month_name(1), "Pine");
  EXPECT_EQ(cards.month_name(12), "Rain");
  for (int month : {0, 13, -1}) EXPECT_EQ(cards.month_name(month), "Bonus") << month;
}

TEST(CardsTest, GroupAndJunkValue) {
  Cards cards(CATALOGUE);
  EXPECT_EQ(cards.group(32), "yeol");
  EXPECT_EQ(cards.group(32, true), "pi");
  EXPECT_EQ(cards.group(5, true), "tti");  // only the sake card changes group
  struct Case {
    int id;
    int pi;
  };
  // Junk cards count their value (1 when missing); others, the sake card and a record with no
  // kind at all count 0.
  const Case cases[] = {{7, 1}, {41, 2}, {50, 3}, {32, 0}, {0, 0}, {60, 0}, {99, 0}};
  for (const Case& c : cases) EXPECT_EQ(cards.pi_value(c.id), c.pi) << c.id;
}

TEST(CardsTest, Describe) {
  Cards cards(CATALOGUE);
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {0, "Pine Crane \u00b7 Bright \u00b7 Pine"},
      {5, "Plum Red Poem \u00b7 Ribbon \u00b7 Plum"},
      {7, "Plum Junk \u00b7 Junk \u00b7 Plum"},
      {32, "Chrysanthemum Sake \u00b7 Animal \u00b7 Chrysanthemum"},
      {41, "Paulownia Double Junk \u00b7 Double junk \u00b7 Paulownia"},
      {50, "Triple Bonus (+3 junk)"},
      {61, "Odd Kind \u00b7  \u00b7 Wisteria"},
  };
  for (const Case& c : cases) EXPECT_EQ(cards.describe(c.id), c.text) << c.id;
}

TEST(CardsTest, BrokenCatalogueLeavesItEmpty) {
  for (const char* text : {"", "[1, 2]", "{\"cards\": 5, \"months\": {}}", "{\"cards\": [3]"}) {
    Cards cards(text);
    EXPECT_TRUE(cards.cards().empty()) << text;
    EXPECT_EQ(cards.month_name(1), "Bonus") << text;
    EXPECT_EQ(cards.describe(0), " \u00b7  \u00b7 Bonus") << text;
  }
}

TEST(CardsTest, PackagedCatalogueHoldsTheShownCards) {
  Cards cards;  // data/cards.json from the resources
  EXPECT_EQ(cards.months().size(), 12u);
  // The fan and the room list show these ids.
  for (int id : {0, 8, 28, 40, 44}) EXPECT_FALSE(cards.info(id).empty()) << id;
  int sake = 0;
  for (const auto& record : cards.cards()) {
    if (record.contains("sake")) ++sake;
  }
  EXPECT_EQ(sake, 1);
}

}  // namespace
}  // namespace drovik
