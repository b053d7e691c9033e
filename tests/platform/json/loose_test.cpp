#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/loose.hpp"

namespace drovik::json {
namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

boost::json::object record(std::string_view text) {
  auto parsed = parse_object(text);
  EXPECT_TRUE(parsed) << text;
  return parsed ? *parsed : boost::json::object();
}

TEST(LooseInt, AnyNumberCutTowardZeroOthersGiveTheDefault) {
  struct Case {
    const char* json;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"12", 12},
      {"-12", -12},
      {"2.9", 2},
      {"-2.9", -2},  // toward zero, not down
      {"0.5", 0},
      {"-0.5", 0},
      {"1e3", 1000},
      {"-3E2", -300},  // integers written as exponents or fractions read as what they denote
      {"1.2e1", 12},
      {"12.0", 12},
      {"-0.0", 0},
      {"2.5E-1", 0},
      {"9.2233720368547758E18", MAX},  // 2^63 as a real: one past the top
      {"-9.2233720368547758E18", MIN},
      {"100000000000000000000", MAX},  // too long for any integer type: read as a real
      {"18446744073709551615", MAX},   // beyond the signed range: clamped
      {"-9223372036854775808", MIN},
      {"1e300", MAX},
      {"-1e300", MIN},
      {"\"12\"", -7},  // a text is not a number
      {"true", -7},
      {"null", -7},
      {"[1]", -7},
      {"{}", -7},
  };
  for (const auto& c : cases) {
    const auto value = parse(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(to_int(*value, -7), c.expected) << c.json;
    const auto holder = record(std::string("{\"n\":") + c.json + "}");
    EXPECT_EQ(get_int(holder, "n", -7), c.expected) << c.json;
  }
  EXPECT_EQ(get_int(record("{}"), "n"), 0);
  EXPECT_EQ(get_int(record("{}"), "n", 3), 3);
}

TEST(LooseInt, RangedReadSaturatesIntoTheRangeAndKeepsItsDefault) {
  struct Case {
    const char* json;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"5", 5},      {"0", 0},      {"51", 51},    {"52", 51},
      {"-1", 0},     {"-3E2", 0},   {"4.9e1", 49}, {"9223372036854775807", 51},
      {"-1e300", 0}, {"1e300", 51}, {"\"7\"", -1}, {"null", -1},
  };
  for (const auto& c : cases) {
    const auto value = parse(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(to_int_in(*value, 0, 51, -1), c.expected) << c.json;
    const auto holder = record(std::string("{\"n\":") + c.json + "}");
    EXPECT_EQ(get_int_in(holder, "n", 0, 51, -1), c.expected) << c.json;
  }
  EXPECT_EQ(get_int_in(record("{}"), "n", 0, 51, -1), -1);  // a default may lie outside
  EXPECT_EQ(to_int_in(boost::json::value(std::nan("")), 0, 51, -1), -1);
}

TEST(LooseInt, SaturateNarrowsWithoutWrapping) {
  EXPECT_EQ(saturate<int>(MAX), std::numeric_limits<int>::max());
  EXPECT_EQ(saturate<int>(MIN), std::numeric_limits<int>::min());
  EXPECT_EQ(saturate<int>(2147483648LL), 2147483647);
  EXPECT_EQ(saturate<int>(-42), -42);
  EXPECT_EQ(saturate<std::uint8_t>(-1), 0);
  EXPECT_EQ(saturate<std::uint8_t>(300), 255);
}

TEST(LooseReaders, WrongTypesAndMissingFieldsGiveDefaults) {
  const auto r = record(
      R"({"name":"KIM","flag":true,"num":3.5,"list":[1,2],"obj":{"a":1},"zero":0,"null":null})");
  EXPECT_EQ(get_text(r, "name"), "KIM");
  EXPECT_EQ(get_text(r, "num"), "");
  EXPECT_EQ(get_text(r, "missing", "dflt"), "dflt");
  EXPECT_EQ(get_text_view(r, "name"), "KIM");
  EXPECT_EQ(get_text_view(r, "num"), "");
  EXPECT_EQ(get_text_view(r, "missing"), "");
  EXPECT_TRUE(get_flag(r, "flag"));
  EXPECT_FALSE(get_flag(r, "zero"));  // a number is not a flag
  EXPECT_TRUE(get_flag(r, "name", true));
  EXPECT_DOUBLE_EQ(get_float(r, "num"), 3.5);
  EXPECT_DOUBLE_EQ(get_float(r, "list", 1.25), 1.25);
  EXPECT_EQ(get_list(r, "list").size(), 2u);
  EXPECT_TRUE(get_list(r, "obj").empty());
  EXPECT_EQ(get_int(get_object(r, "obj"), "a"), 1);
  EXPECT_TRUE(get_object(r, "list").empty());
  EXPECT_TRUE(get_object(r, "null").empty());
  EXPECT_TRUE(get_object(get_object(r, "missing"), "deeper").empty());  // chains safely
  EXPECT_TRUE(has(r, "null"));
  EXPECT_FALSE(has(r, "missing"));
}

TEST(LooseParse, BadTextOrANonObjectGivesNothing) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,2]", "3", "\"x\"", "{} trailing"}) {
    EXPECT_FALSE(parse_object(text)) << text;
    EXPECT_FALSE(parse_message(text)) << text;
  }
  EXPECT_FALSE(parse("nope"));
  EXPECT_TRUE(parse("[1,2]"));
}

TEST(LooseParse, KeyOrderSurvivesReadingAndWriting) {
  const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[3,1,2],"k":"v"})";
  auto parsed = parse_object(text);
  ASSERT_TRUE(parsed);
  std::vector<std::string> keys;
  for (const auto& entry : *parsed) keys.emplace_back(entry.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "k"}));
  EXPECT_EQ(write(*parsed), text);
  // Removing a key with the order-keeping erase leaves the others in place.
  parsed->stable_erase("zeta");
  EXPECT_EQ(write(*parsed), R"({"alpha":{"y":2,"b":3},"mid":[3,1,2],"k":"v"})");
}

TEST(LooseParse, AMessagesPartsOutliveItAndShareItsArena) {
  const std::string text = R"({"t":"update","st":{"view":{"hand":[1,2,3]},"name":"a long name"}})";
  auto message = parse_message(text);
  ASSERT_TRUE(message);
  EXPECT_EQ(write(*message), text);
  // Taken out by a move construction, the state keeps the message's arena alive after the
  // message is gone (an address sanitizer run sees any read of freed memory here).
  boost::json::object state(std::move(message->at("st").as_object()));
  EXPECT_EQ(state.storage().get(), message->storage().get());
  message.reset();
  EXPECT_EQ(write(state), R"({"view":{"hand":[1,2,3]},"name":"a long name"})");
  // What it is copied into keeps its own storage.
  boost::json::object copy;
  copy = state;
  EXPECT_NE(copy.storage().get(), state.storage().get());
  EXPECT_EQ(copy, state);
}

}  // namespace
}  // namespace drovik::json
