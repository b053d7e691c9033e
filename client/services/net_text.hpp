#pragma once

#include <boost/json/value.hpp>
#include <string>

namespace drovik {

// Ids and tokens travel exactly as the server sent them, text or number; headers and addresses
// need them as text: a string as it is, a whole number in digits, nothing for null.
std::string json_as_text(const boost::json::value& value);

}  // namespace drovik
