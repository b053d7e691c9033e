#pragma once
// drovik-server --audit: checks the coin ledger of a database and prints what it found.

#include <ostream>
#include <string>

namespace drovik::server {

// 0 when every balance equals the sum of its ledger, 1 when some do not, 2 when the database
// could not be read.
int audit_database(const std::string& db, std::ostream& out);

}  // namespace drovik::server
