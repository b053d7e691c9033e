#pragma once
// Readers that never fail: a missing field or one of the wrong type gives the default, so
// records from the server and the save file can be read without checking every field.
#include <boost/json.hpp>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace drovik::json {

// The one way a number from outside (the server, the save file) becomes an integer. Any JSON
// number is accepted in whatever form it was written: "12", "12.0", "1.2e1" and "-3E2" read as
// 12, 12, 12 and -300. A fraction is cut toward zero; a value beyond the 64-bit range saturates
// to its nearest end, never wraps. Anything that is not a number gives the default.
std::int64_t to_int(const boost::json::value& value, std::int64_t def = 0);
// The same, then saturated into [low, high]: for counts, seats and ids that must fit what the
// caller can hold (a default outside the range is returned as it is, so -1 can mean "none").
std::int64_t to_int_in(const boost::json::value& value, std::int64_t low, std::int64_t high,
                       std::int64_t def);
// A 64-bit integer saturated into a narrower integer type (a result of to_int kept as an int).
template <typename Narrow>
constexpr Narrow saturate(std::int64_t number) {
  static_assert(std::numeric_limits<Narrow>::is_integer);
  constexpr auto LOW = static_cast<std::int64_t>(std::numeric_limits<Narrow>::lowest());
  constexpr auto HIGH = static_cast<std::int64_t>(std::numeric_limits<Narrow>::max());
  return static_cast<Narrow>(number < LOW ? LOW : number > HIGH ? HIGH : number);
}
// Any JSON number.
double to_float(const boost::json::value& value, double def = 0.0);
std::string to_text(const boost::json::value& value, std::string_view def = {});
bool to_flag(const boost::json::value& value, bool def = false);
// An empty object or list when the value is not one (the reference stays valid).
const boost::json::object& to_object(const boost::json::value& value);
const boost::json::array& to_list(const boost::json::value& value);

bool has(const boost::json::object& object, std::string_view key);
std::int64_t get_int(const boost::json::object& object, std::string_view key, std::int64_t def = 0);
std::int64_t get_int_in(const boost::json::object& object, std::string_view key, std::int64_t low,
                        std::int64_t high, std::int64_t def);
double get_float(const boost::json::object& object, std::string_view key, double def = 0.0);
std::string get_text(const boost::json::object& object, std::string_view key,
                     std::string_view def = {});
// The text of a field as a view into the record, to compare (an event's kind) without a copy;
// empty when the field is missing or not text. Valid while the record and the field are.
std::string_view get_text_view(const boost::json::object& object, std::string_view key);
bool get_flag(const boost::json::object& object, std::string_view key, bool def = false);
const boost::json::object& get_object(const boost::json::object& object, std::string_view key);
const boost::json::array& get_list(const boost::json::object& object, std::string_view key);

// Nothing when the text is not valid JSON.
std::optional<boost::json::value> parse(std::string_view text);
// Nothing when the text is not valid JSON or not an object.
std::optional<boost::json::object> parse_object(std::string_view text);
// The same, with every part of the object in one arena of its own, freed at once when the object
// and every part moved out of it are gone: for large messages that are read and dropped, which
// then cost no allocation per value and no free at all.
std::optional<boost::json::object> parse_message(std::string_view text);
std::string write(const boost::json::value& value);

}  // namespace drovik::json
