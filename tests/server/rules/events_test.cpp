// The events a move records are written as the TableEvent objects clients read: every kind,
// with its keys in the order they have always been sent.
#include <gtest/gtest.h>

#include "server/rules/events.hpp"

namespace drovik::rules {
namespace {

// The expected side is text rather than a JSON object, because comparing objects would not notice
// a change in the order of keys.
struct Case {
  Event event;
  const char* text;
};

TEST(Events, EveryKindIsWrittenAsItsTableEvent) {
  const Case cases[] = {
      {events::play(1, 17), R"({"e":"play","seat":1,"card":17})"},
      {events::flip(40), R"({"e":"flip","card":40})"},
      {events::capture(2, {4, 5, 6, 7}), R"({"e":"capture","seat":2,"cards":[4,5,6,7]})"},
      {events::steal(33, 0, 2), R"({"e":"steal","card":33,"from":0,"to":2})"},
      {events::bonus(0), R"({"e":"bonus","seat":0})"},
      {events::special(1, "ttadak"), R"({"e":"special","seat":1,"kind":"ttadak"})"},
      {events::bomb(0, {8, 9, 10}), R"({"e":"bomb","seat":0,"cards":[8,9,10]})"},
      {events::shake(2, {12, 13, 14}), R"({"e":"shake","seat":2,"cards":[12,13,14]})"},
      {events::go(1, 2), R"({"e":"go","seat":1,"n":2})"},
      {events::stop(0, "3ppeok"), R"({"e":"stop","seat":0,"reason":"3ppeok"})"},
      {events::simple(EventKind::Nagari), R"({"e":"nagari"})"},
      {events::simple(EventKind::Pass), R"({"e":"pass"})"},
      {events::simple(EventKind::Drovik), R"({"e":"drovik"})"},
      {events::simple(EventKind::Result), R"({"e":"result"})"},
  };
  // The same events are gathered in a list while their texts are joined, so the array form is
  // checked against the single forms already compared.
  Events all;
  std::string joined = "[";
  for (const Case& c : cases) {
    EXPECT_EQ(boost::json::serialize(event_json(c.event)), c.text);
    all.push_back(c.event);
    // The text starts as one bracket, so a size above 1 means that an event is already there and a
    // comma is due.
    joined += std::string(joined.size() > 1 ? "," : "") + c.text;
  }
  // The array must keep the order of recording and add nothing between the events.
  EXPECT_EQ(boost::json::serialize(events_json(all)), joined + "]");
}

}  // namespace
}  // namespace drovik::rules
