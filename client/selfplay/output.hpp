#pragma once

#include <boost/json/fwd.hpp>
#include <string>

namespace drovik {

// One progress line of a scripted mode on standard output, flushed at once so a watcher (or a
// run that is cut off) sees every line that was reached.
void print_line(const std::string& line);
// A problem of a scripted mode, on standard error so the progress lines stay exact.
void print_problem(const std::string& line);

// The JSON text of a record from the server with every number in it written as the integer the
// loose reader makes of it ("-3E2" as -300, "1.2e1" as 12, beyond 64 bits saturated): the lines
// print what the client uses, whatever number form the server chose.
std::string integer_json_text(const boost::json::value& record);

}  // namespace drovik
