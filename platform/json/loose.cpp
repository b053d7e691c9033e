/*
 * Reads JSON leniently: the to_ functions convert one value, and the get_ functions look up a key
 * and hand its value to them. A missing key or a value of the wrong kind ends in the caller's
 * default or an empty result, not an exception. Numbers convert among themselves, but text does
 * not become a number: "5" read as an integer gives the default. Malformed text parses to nullopt.
 */
#include "platform/json/loose.hpp"

#include <cmath>
#include <limits>

namespace drovik::json {

namespace {

const boost::json::value* find(const boost::json::object& object, std::string_view key) {
  return object.if_contains(boost::json::string_view(key.data(), key.size()));
}

std::int64_t clamp_double(double number) {
  constexpr double LOWEST = -9223372036854775808.0;  // -2^63, exact in a double
  // The upper bound is 2^63, one more than the largest int64, which a double cannot hold exactly.
  // It must be caught with >= because casting 2^63 itself is undefined. Infinities end at the
  // limits too, and -2.7 becomes -2.
  if (number >= -LOWEST) return std::numeric_limits<std::int64_t>::max();
  if (number <= LOWEST) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(number));
}

}  // namespace

std::int64_t to_int(const boost::json::value& value, std::int64_t def) {
  switch (value.kind()) {
    case boost::json::kind::int64:
      return value.get_int64();
    case boost::json::kind::uint64: {
      const std::uint64_t number = value.get_uint64();
      constexpr auto MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      // Compared while still unsigned; casting first could turn a large number negative.
      return number > MAX ? std::numeric_limits<std::int64_t>::max()
                          : static_cast<std::int64_t>(number);
    }
    case boost::json::kind::double_: {
      const double number = value.get_double();
      // NaN fails both comparisons in clamp_double() and would reach the cast, so it is sorted out
      // here.
      return std::isnan(number) ? def : clamp_double(number);
    }
    default:
      return def;
  }
}

std::int64_t to_int_in(const boost::json::value& value, std::int64_t low, std::int64_t high,
                       std::int64_t def) {
  // Checked before to_int(), which is called without def below and would answer NaN with its own
  // default.
  const bool nan = value.is_double() && std::isnan(value.get_double());
  if (!value.is_number() || nan) return def;
  const std::int64_t number = to_int(value);
  // Only real numbers are clamped. With a range of 1 to 10, 25 gives 10, while a string gives def
  // as it is, even if def lies outside the range.
  return number < low ? low : number > high ? high : number;
}

double to_float(const boost::json::value& value, double def) {
  switch (value.kind()) {
    case boost::json::kind::int64:
      // Integers beyond 2^53 in size may be rounded. Doubles pass unchanged, NaN included, so def
      // covers wrong kinds only.
      return static_cast<double>(value.get_int64());
    case boost::json::kind::uint64:
      return static_cast<double>(value.get_uint64());
    case boost::json::kind::double_:
      return value.get_double();
    default:
      return def;
  }
}

std::string to_text(const boost::json::value& value, std::string_view def) {
  if (const auto* text = value.if_string()) return std::string(text->data(), text->size());
  return std::string(def);
}

bool to_flag(const boost::json::value& value, bool def) {
  if (const auto* flag = value.if_bool()) return *flag;
  return def;
}

const boost::json::object& to_object(const boost::json::value& value) {
  // Static because a reference to it is returned. In the other case the reference points into
  // value and lasts no longer than it does.
  static const boost::json::object EMPTY;
  if (const auto* object = value.if_object()) return *object;
  return EMPTY;
}

const boost::json::array& to_list(const boost::json::value& value) {
  static const boost::json::array EMPTY;
  if (const auto* list = value.if_array()) return *list;
  return EMPTY;
}

bool has(const boost::json::object& object, std::string_view key) {
  return find(object, key) != nullptr;
}

std::int64_t get_int(const boost::json::object& object, std::string_view key, std::int64_t def) {
  const auto* value = find(object, key);
  // A key that is present but null also gives def, since to_int() treats null as a wrong kind.
  return value ? to_int(*value, def) : def;
}

std::int64_t get_int_in(const boost::json::object& object, std::string_view key, std::int64_t low,
                        std::int64_t high, std::int64_t def) {
  const auto* value = find(object, key);
  return value ? to_int_in(*value, low, high, def) : def;
}

double get_float(const boost::json::object& object, std::string_view key, double def) {
  const auto* value = find(object, key);
  return value ? to_float(*value, def) : def;
}

std::string get_text(const boost::json::object& object, std::string_view key,
                     std::string_view def) {
  const auto* value = find(object, key);
  return value ? to_text(*value, def) : std::string(def);
}

std::string_view get_text_view(const boost::json::object& object, std::string_view key) {
  const auto* value = find(object, key);
  const boost::json::string* text = value ? value->if_string() : nullptr;
  // The view points into the object's own string, so it must not outlive or span a change of that
  // string. A missing key, a wrong kind and an empty string all give an empty view.
  return text ? std::string_view(text->data(), text->size()) : std::string_view();
}

bool get_flag(const boost::json::object& object, std::string_view key, bool def) {
  const auto* value = find(object, key);
  return value ? to_flag(*value, def) : def;
}

const boost::json::object& get_object(const boost::json::object& object, std::string_view key) {
  static const boost::json::value NONE;
  const auto* value = find(object, key);
  // A missing key is passed on as null, which to_object() answers with its shared empty object.
  return to_object(value ? *value : NONE);
}

const boost::json::array& get_list(const boost::json::object& object, std::string_view key) {
  static const boost::json::value NONE;
  const auto* value = find(object, key);
  return to_list(value ? *value : NONE);
}

std::optional<boost::json::value> parse(std::string_view text) {
  boost::system::error_code error;
  boost::json::value value =
      boost::json::parse(boost::json::string_view(text.data(), text.size()), error);
  // The text "null" is valid JSON and gives an optional holding a null value, which differs from
  // nullopt.
  if (error) return std::nullopt;
  return value;
}

std::optional<boost::json::object> parse_object(std::string_view text) {
  auto value = parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  return std::move(value->get_object());
}

// Like parse_object(), but everything parsed is allocated from one arena that frees its memory all
// at once. Values later removed or replaced give nothing back until then, so this suits messages
// that are read and dropped rather than objects that are kept and edited.
std::optional<boost::json::object> parse_message(std::string_view text) {
  // The first block holds about as much as the text: a typical update needs one or two blocks.
  boost::json::storage_ptr arena =
      boost::json::make_shared_resource<boost::json::monotonic_resource>(text.size() + 1024);
  boost::system::error_code error;
  boost::json::value value =
      boost::json::parse(boost::json::string_view(text.data(), text.size()), error, arena);
  if (error || !value.is_object()) return std::nullopt;
  // The moved object shares ownership of the arena, so its memory stays valid after the local
  // pointer is gone.
  return std::move(value.get_object());
}

std::string write(const boost::json::value& value) {
  return boost::json::serialize(value);
}

}  // namespace drovik::json
