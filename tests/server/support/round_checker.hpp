#pragma once
// Runs tools/verify_round.py on the messages one client received from a table.

#include <boost/json/object.hpp>
#include <vector>

namespace drovik::server::testing {

// The checker's exit status: 0 every check passed, 1 one failed, 2 the log could not be read.
int verify_round_log(const std::vector<boost::json::object>& messages);

}  // namespace drovik::server::testing
