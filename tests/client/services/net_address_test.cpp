/*
 * Feeds the address helpers fixed inputs and compares their text results, with no socket or server
 * involved. The first test lists where a base address may come from, the second turns a base and a
 * table id into a socket address, and the last checks the encoding that such an id needs.
 */
#include "client/services/net_address.hpp"

#include <gtest/gtest.h>

namespace drovik {
namespace {

TEST(NetAddressTest, BaseAddressLaterSourcesWin) {
  struct Case {
    const char* what;
    BaseSources sources;
    const char* base;
  };
  const std::string origin = "https://play.example:9000";
  // The order is default, browser origin, environment, argument, and a source that is empty or
  // unusable leaves the earlier result standing.
  const Case cases[] = {
      {"default", {}, "http://127.0.0.1:8787"},
      {"origin off the browser is ignored", {false, origin, {}, {}}, "http://127.0.0.1:8787"},
      {"browser origin", {true, origin, {}, {}}, "https://play.example:9000"},
      {"origin that is not http", {true, "file://x", {}, {}}, "http://127.0.0.1:8787"},
      {"env over origin", {true, origin, "http://env:1", {}}, "http://env:1"},
      {"empty env keeps the origin", {true, origin, "", {}}, "https://play.example:9000"},
      {"empty env keeps the default", {false, "", "", {}}, "http://127.0.0.1:8787"},
      {"argument over env", {false, "", "http://env:1", {"--api=http://arg:2"}}, "http://arg:2"},
      {"last argument wins",
       {false, "", {}, {"--api=http://one:1", "--x", "--api=http://two:2"}},
       "http://two:2"},
      {"a further = ends the value", {false, "", {}, {"--api=http://a:1/x=y"}}, "http://a:1/x"},
      {"other arguments ignored", {false, "", {}, {"--apix=1", "api=2"}}, "http://127.0.0.1:8787"},
      {"trailing slash dropped", {false, "", "http://env:1/", {}}, "http://env:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_base(c.sources), c.base) << c.what;
}

TEST(NetAddressTest, TableAddress) {
  EXPECT_EQ(table_address("http://127.0.0.1:8787", "t1"), "ws://127.0.0.1:8787/api/table/t1");
  EXPECT_EQ(table_address("https://host/game", "t1"), "wss://host/game/api/table/t1");
  EXPECT_EQ(table_address("http://h", "a b"), "ws://h/api/table/a%20b");
  // An id must stay one path segment, so even its slash is encoded: "x/y" becomes "x%2Fy".
  EXPECT_EQ(table_address("http://h", "x/y?z#&=%"), "ws://h/api/table/x%2Fy%3Fz%23%26%3D%25");
}

TEST(NetAddressTest, PercentEncodingKeepsUnreservedCharacters) {
  EXPECT_EQ(percent_encode_component("AZaz09-_.!~*'()"), "AZaz09-_.!~*'()");
  // Encoding works on bytes: the two UTF-8 bytes give %C3%A9, and a space gives %20 because "+" is
  // itself encoded as %2B.
  EXPECT_EQ(percent_encode_component("\xc3\xa9 +"), "%C3%A9%20%2B");
  EXPECT_EQ(percent_encode_component(""), "");
}

}  // namespace
}  // namespace drovik
