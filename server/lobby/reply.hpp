#pragma once
// What a lobby operation answers: an HTTP-style status and a JSON object, `{"error": ...}` with
// a sentence for the player when it failed.

#include <boost/json/object.hpp>
#include <string_view>

namespace drovik::server {

struct Reply {
  int status = 200;
  boost::json::object body;
};

inline Reply error_reply(int status, std::string_view message) {
  Reply r{status, {}};
  r.body["error"] = message;
  return r;
}

inline constexpr std::string_view SERVER_TROUBLE = "The server had a problem. Please try again.";

}  // namespace drovik::server
