#pragma once

#include <boost/json/object.hpp>

namespace drovik {

// The outcome of every HTTP call: a failure is a value the caller shows, never an exception.
struct ApiResult {
  bool ok = false;           // the status was 200-299
  int code = 0;              // the HTTP status, 0 when no reply came
  boost::json::object data;  // the reply when it parsed to an object, otherwise empty
};

}  // namespace drovik
