// What a table message may hold once it entered the screen: the bounds of table_bounds.hpp,
// checked on hand-written wire texts.

#include <gtest/gtest.h>

#include <string>

#include "client/game/table_bounds.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

// As the link parses them (each message in an arena of its own), or into the default heap.
boost::json::object bounded(const std::string& text, int players = 3, bool arena = false) {
  // Both parsers get the same text, so a case can be run on either kind of memory.
  auto message = arena ? json::parse_message(text) : json::parse_object(text);
  // EXPECT does not stop the helper: after a failed parse it carries on with an empty object, so a
  // bad text shows up as a failure with its wire text and not as a null dereference.
  EXPECT_TRUE(message) << text;
  boost::json::object out = message ? *message : boost::json::object();
  TableBounds::apply(out, players);
  return out;
}

// Comparing whole texts also checks what a case does not aim at: key order, list lengths and
// fields that must stay as they were.
std::string bounded_text(const std::string& text, int players = 3, bool arena = false) {
  return json::write(bounded(text, players, arena));
}

TEST(TableBounds, FieldsTheTableCountsWithAreBounded) {
  struct Case {
    const char* what;
    const char* wire;
    const char* expected;
  };
  // With three players the seats are 0 to 2, so 3, -2 and 1e9 all become -1. Counts are clamped to
  // 0..51 and points stop at 10^15, of which some 9,000 can be added before a 64-bit sum
  // overflows. A negative card id becomes -1 and 1e12 stops at 2147483647. A round or an emote id
  // is only turned into an integer: -3E2 is written as -300, sign kept.
  const Case cases[] = {
      {"a hand count past the deck",
       R"({"t":"update","st":{"view":{"hands":[9223372036854775807,5,-5]}}})",
       R"({"t":"update","st":{"view":{"hands":[51,5,0]}}})"},
      {"integers in any form",
       R"({"t":"update","st":{"round":-3E2,"view":{"pile":2E1,"turn":1.0}}})",
       R"({"t":"update","st":{"round":-300,"view":{"pile":20,"turn":1}}})"},
      {"a seat off the table is no seat",
       R"({"t":"update","st":{"you":2147483647,"view":{"turn":3,"dealer":-2}}})",
       R"({"t":"update","st":{"you":-1,"view":{"turn":-1,"dealer":-1}}})"},
      {"per-seat lists hold one entry per seat",
       R"({"t":"update","st":{"seats":[{},{},{},{}],"view":{"go":[1,2,3,4]}}})",
       R"({"t":"update","st":{"seats":[{},{},{}],"view":{"go":[1,2,3]}}})"},
      {"counters",
       R"({"t":"update","st":{"view":{"go":[9223372036854775807,0,1],"shakes":[-1,60,2]}}})",
       R"({"t":"update","st":{"view":{"go":[51,0,1],"shakes":[0,51,2]}}})"},
      {"points saturate so their sum fits",
       R"({"t":"update","st":{"view":{"scores":[{"total":1e300,"parts":{"pi":9223372036854775807}}]}}})",
       R"({"t":"update","st":{"view":{"scores":[{"total":1000000000000000,"parts":{"pi":1000000000000000}}]}}})"},
      {"kind counts", R"({"t":"update","st":{"view":{"scores":[{"counts":{"pi":99,"tti":-4}}]}}})",
       R"({"t":"update","st":{"view":{"scores":[{"counts":{"pi":51,"tti":0}}]}}})"},
      {"card ids", R"({"t":"update","st":{"view":{"floor":[-7,3,1e12],"pick":[1,2,3]}}})",
       R"({"t":"update","st":{"view":{"floor":[-1,3,2147483647],"pick":[1,2]}}})"},
      {"an event's seats, card and count",
       R"({"t":"update","ev":[{"e":"go","seat":9,"n":1e19},{"e":"steal","from":1,"to":-4,"card":-3E2}]})",
       R"({"t":"update","ev":[{"e":"go","seat":-1,"n":51},{"e":"steal","from":1,"to":-1,"card":-1}]})"},
      {"an event's cards and mission",
       R"({"t":"update","ev":[{"e":"capture","cards":[-9,1e12]},{"e":"x","mission":{"cards":[1,2,3]}}]})",
       R"({"t":"update","ev":[{"e":"capture","cards":[-1,2147483647]},{"e":"x","mission":{"cards":[1,2]}}]})"},
      {"a result",
       R"({"t":"update","st":{"result":{"winner":7,"coins":[1,2,3,4],"lines":[{"seat":5}]}}})",
       R"({"t":"update","st":{"result":{"winner":-1,"coins":[1,2,3],"lines":[{"seat":-1}]}}})"},
      {"an emote's seat", R"({"t":"emote","seat":1e9,"id":-3E2})",
       R"({"t":"emote","seat":-1,"id":-300})"},
      {"other types are left to the readers' defaults",
       R"({"t":"update","st":{"you":"2","view":{"hands":"x"}}})",
       R"({"t":"update","st":{"you":"2","view":{"hands":"x"}}})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounded_text(c.wire), c.expected) << c.what;
    // The same expectation must hold when the values live in an arena, as they do on the link.
    EXPECT_EQ(bounded_text(c.wire, 3, true), c.expected) << c.what << " (in an arena)";
  }
}

TEST(TableBounds, AHeadToHeadTableHasTwoSeats) {
  // Seat 2 is valid at the default three players; here the last seat is 1, so it turns into -1 and
  // the third hand count goes.
  EXPECT_EQ(bounded_text(R"({"t":"update","st":{"you":2,"view":{"hands":[1,2,3]}}})", 2),
            R"({"t":"update","st":{"you":-1,"view":{"hands":[1,2]}}})");
}

TEST(TableBounds, ListsRecordsAndTextsAreCut) {
  std::string hand;
  // The ids stay within 0 to 47, so only the length of the list is out of bounds.
  for (int i = 0; i < 40000; ++i) hand += (i ? "," : "") + std::to_string(i % 48);
  // The same long list is sent flat as the hand and nested in the captured cards, since the cut
  // has to reach the inner lists too.
  const boost::json::object big = bounded(R"({"t":"update","st":{"view":{"hand":[)" + hand +
                                          R"(],"captured":[[)" + hand + "]]}}}");
  const auto& view = json::get_object(json::get_object(big, "st"), "view");
  EXPECT_EQ(json::get_list(view, "hand").size(), TableBounds::DECK);
  EXPECT_EQ(json::to_list(json::get_list(view, "captured").at(0)).size(), TableBounds::DECK);

  std::string parts;
  // Each name is different, so no two entries merge and all 500 count against the limit.
  for (int i = 0; i < 500; ++i)
    parts += (i ? "," : "") + std::string("\"p") + std::to_string(i) + "\":1";
  const boost::json::object many =
      bounded(R"({"t":"update","st":{"result":{"breakdown":{"parts":{)" + parts + "}}}}}");
  const auto& kept = json::get_object(
      json::get_object(json::get_object(json::get_object(many, "st"), "result"), "breakdown"),
      "parts");
  ASSERT_EQ(kept.size(), TableBounds::MAX_KEYS);
  EXPECT_TRUE(kept.contains("p0"));  // the first ones, in their order
  // p63 is the 64th name, so this line needs MAX_KEYS to be at least 64.
  EXPECT_TRUE(kept.contains("p63"));

  // A long name is cut on a character boundary: "é" is two bytes and is not split.
  std::string name = "A";
  // The single "A" puts every "é" at an odd offset, so an even limit falls inside one. At 96 bytes
  // the cut would keep half of the 48th, which is dropped whole, leaving 95.
  for (int i = 0; i < 200; ++i) name += "\xC3\xA9";
  const boost::json::object named =
      bounded(R"({"t":"update","st":{"seats":[{"name":")" + name + "\"}]}}");
  const std::string cut = json::get_text(
      json::to_object(json::get_list(json::get_object(named, "st"), "seats").at(0)), "name");
  EXPECT_EQ(cut.size(), TableBounds::MAX_TEXT - 1);  // 1 + 47 * 2 bytes
  // The kept text is a plain prefix: nothing is appended to show the cut.
  EXPECT_EQ(cut, name.substr(0, TableBounds::MAX_TEXT - 1));

  // One-byte letters leave no character to split, so the notice fills its own limit exactly.
  std::string msg(10000, 'x');
  EXPECT_EQ(json::get_text(bounded(R"({"t":"error","msg":")" + msg + "\"}"), "msg").size(),
            TableBounds::MAX_NOTICE);
}

// Unlike the lists above, events are not cut: dropping the tail would lose the closing result
// event.
TEST(TableBounds, TheEventListKeepsItsLengthAndItsResult) {
  std::string events;
  for (int i = 0; i < 500; ++i) events += R"({"e":"play","seat":1,"card":3},)";
  events += R"({"e":"result"})";
  const boost::json::object message = bounded(R"({"t":"update","ev":[)" + events + "]}");
  const auto& kept = json::get_list(message, "ev");
  // 500 plays and the result. ASSERT ends the test here on a wrong length, so back() is not called
  // on an empty list.
  ASSERT_EQ(kept.size(), 501u);
  EXPECT_EQ(json::get_text(json::to_object(kept.back()), "e"), "result");
}

}  // namespace
}  // namespace drovik
