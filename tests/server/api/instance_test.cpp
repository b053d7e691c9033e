// A server named with --instance starts every table id with its name, which a proxy in front of
// several servers routes on; the table answers at that id like any other.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

TEST(InstanceName, StartsEveryTableIdAndTheTableAnswersThere) {
  const struct {
    const char* instance;
    const char* room;
    const char* id_start;
  } cases[] = {
      {"", "practice", "practice-"},
      {"b", "practice", "b.practice-"},
      {"eu2", "dv-rookie", "eu2.dv-rookie-"},
  };
  for (const auto& c : cases) {
    ServerConfig config = fast_config();
    config.instance = c.instance;
    RunningServer s(config);
    std::string who = s.new_player();
    // The tables' time stands still until the first update: no seat is given away meanwhile.
    s.table_clock().hold();
    auto match = s.call("POST", "/api/match", json::serialize(json::object{{"room", c.room}}), who);
    ASSERT_EQ(match.status, 200) << match.text;
    std::string table(match.json["table"].as_string());
    EXPECT_TRUE(table.starts_with(c.id_start)) << table;
    EXPECT_EQ(table.find('.', std::string_view(c.id_start).size()), std::string::npos) << table;

    WsClient ws;
    ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + table)) << table;
    ws.send({{"t", "hello"},
             {"id", who.substr(0, who.find(':'))},
             {"token", who.substr(who.find(':') + 1)}});
    auto update = ws.wait_for(
        [](const json::object& m) { return m.contains("t") && m.at("t") != "pong"; }, 5s);
    s.table_clock().release();
    ASSERT_TRUE(update) << table;
    EXPECT_EQ(update->at("t"), "update") << json::serialize(*update);
  }
}
