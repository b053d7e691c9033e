#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "client/selfplay/output.hpp"

namespace drovik {
namespace {

// The ROUND and LOGIN lines print the numbers the client reads, whichever JSON form the server
// wrote them in.
TEST(SelfPlayOutput, NumbersPrintAsTheIntegersTheClientReads) {
  struct Case {
    const char* received;
    const char* printed;
  };
  const Case cases[] = {
      {"[-3E2,150,1.5e2]", "[-300,150,150]"},
      {"[12.0,-0.9,1e400]", "[12,0,9223372036854775807]"},
      {"[18446744073709551615,-1e30]", "[9223372036854775807,-9223372036854775808]"},
      {R"({"day":3E0,"reward":{"coins":2.5E3},"note":"1e3","ok":true,"x":null})",
       R"({"day":3,"reward":{"coins":2500},"note":"1e3","ok":true,"x":null})"},
      {"[]", "[]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integer_json_text(boost::json::parse(c.received)), c.printed) << c.received;
  }
}

}  // namespace
}  // namespace drovik
