/*
 * Writes progress and problem lines to the two standard streams, and turns JSON records into text
 * once a recursive copy has put integers in place of their numbers.
 */
#include "client/selfplay/output.hpp"

#include <boost/json.hpp>
#include <cstdio>

#include "platform/json/loose.hpp"

namespace drovik {

void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void print_problem(const std::string& line) {
  std::fprintf(stderr, "drovik: %s\n", line.c_str());
}

namespace {
// Works by recursion, so a number nested inside lists and objects is converted too. Strings,
// booleans and null come back as they were, and the input is left untouched.
boost::json::value with_integers(const boost::json::value& value) {
  if (value.is_number()) return json::to_int(value);
  if (const auto* list = value.if_array()) {
    boost::json::array out;
    out.reserve(list->size());
    for (const auto& item : *list) out.push_back(with_integers(item));
    return out;
  }
  if (const auto* object = value.if_object()) {
    boost::json::object out;
    for (const auto& [key, item] : *object) out[key] = with_integers(item);
    return out;
  }
  return value;
}
}  // namespace

std::string integer_json_text(const boost::json::value& record) {
  return json::write(with_integers(record));
}

}  // namespace drovik
