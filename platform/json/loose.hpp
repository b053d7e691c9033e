#pragma once
// Readers that never fail: a missing field or one of the wrong type gives the default, so
// records from the server and the save file can be read without checking every field.
#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovik::json {

// Any JSON number; a fraction is cut toward zero, values beyond the range clamp to its ends.
std::int64_t to_int(const boost::json::value& value, std::int64_t def = 0);
// Any JSON number.
double to_float(const boost::json::value& value, double def = 0.0);
std::string to_text(const boost::json::value& value, std::string_view def = {});
bool to_flag(const boost::json::value& value, bool def = false);
// An empty object or list when the value is not one (the reference stays valid).
const boost::json::object& to_object(const boost::json::value& value);
const boost::json::array& to_list(const boost::json::value& value);

bool has(const boost::json::object& object, std::string_view key);
std::int64_t get_int(const boost::json::object& object, std::string_view key, std::int64_t def = 0);
double get_float(const boost::json::object& object, std::string_view key, double def = 0.0);
std::string get_text(const boost::json::object& object, std::string_view key,
                     std::string_view def = {});
bool get_flag(const boost::json::object& object, std::string_view key, bool def = false);
const boost::json::object& get_object(const boost::json::object& object, std::string_view key);
const boost::json::array& get_list(const boost::json::object& object, std::string_view key);

// Nothing when the text is not valid JSON.
std::optional<boost::json::value> parse(std::string_view text);
// Nothing when the text is not valid JSON or not an object.
std::optional<boost::json::object> parse_object(std::string_view text);
std::string write(const boost::json::value& value);

}  // namespace drovik::json
