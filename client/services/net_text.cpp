/*
 * Turns one JSON value into plain text by switching on its stored kind; kinds without a case of
 * their own, such as booleans, arrays and objects, come out as serialized JSON.
 */
#include "client/services/net_text.hpp"

#include <cmath>
#include <cstdint>

#include "platform/json/loose.hpp"

namespace drovik {

std::string json_as_text(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::string:
      return std::string(value.get_string());
    case boost::json::kind::int64:
      return std::to_string(value.get_int64());
    case boost::json::kind::uint64:
      return std::to_string(value.get_uint64());
    case boost::json::kind::double_: {
      // A save file may hand back a whole number as a real.
      const double number = value.get_double();
      // 42.0 becomes "42", while 2.5 goes to the JSON writer. The bound stays below 2^53, where a
      // double still holds whole numbers exactly, and keeps huge values and infinity away from the
      // cast.
      if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
        return std::to_string(static_cast<std::int64_t>(number));
      }
      return json::write(value);
    }
    case boost::json::kind::null:
      return "";
    default:
      return json::write(value);
  }
}

}  // namespace drovik
