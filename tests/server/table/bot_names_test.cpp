// A table driven directly, on its own clock: who sits where and under which name.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cctype>
#include <set>

#include "server/lobby/rooms.hpp"
#include "server/table/table.hpp"
#include "tests/server/rules/deck_fixture.hpp"

namespace json = boost::json;

namespace drovik::server {
namespace {

// Keeps what the table sends.
class RecordingClient : public TableClient {
 public:
  void send(std::string text) override { _sent.push_back(std::move(text)); }
  void close() override {}
  void delay_output(int64_t) override {}
  json::object last() const { return json::parse(_sent.back()).as_object(); }

 private:
  std::vector<std::string> _sent;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The seats' names in the last update the client got.
std::vector<std::string> seat_names(const RecordingClient& client) {
  std::vector<std::string> out;
  const json::object update = client.last();
  for (const auto& seat : update.at("st").at("seats").as_array())
    out.emplace_back(seat.at("name").as_string());
  return out;
}

TEST(TableSeats, EveryNameAtATableIsDistinct) {
  // Humans named like the bots, in any letter case; many table seeds.
  const char* humans[] = {"Joon", "MINA", "hana", "Sora", "Seri", "Yuri"};
  for (const char* room_id : {"practice", "dv-rookie", "mg-rookie"}) {
    const Room& room = *find_room(room_id);
    for (uint64_t seed = 0; seed < 200; ++seed) {
      // Nothing is stored here (a round over at the deal shows its result at once): the test
      // looks at the deal only.
      Table table(
          "t", room, rules::testing::test_deck(), TableTiming{},
          [](auto, Settled done) { done(std::nullopt, 0); }, seed, DealSeeds::fixed, 0);
      const std::string human = humans[seed % std::size(humans)];
      ASSERT_TRUE(table.add_player({1, human, 0, 1000000}, 0));
      RecordingClient client;
      table.attach(1, &client, 0);
      table.tick(TableTiming{}.wait_ms + 1);
      // Dealt (a chongtong deal is over at once).
      ASSERT_NE(table.phase(), TablePhase::waiting) << room_id;
      const auto names = seat_names(client);
      ASSERT_EQ(names.size(), static_cast<size_t>(room.mode));
      std::set<std::string> distinct;
      for (const auto& n : names) distinct.insert(upper(n));
      EXPECT_EQ(distinct.size(), names.size()) << room_id << " seed " << seed;
      table.detach(&client, TableTiming{}.wait_ms + 2);
    }
  }
}

}  // namespace
}  // namespace drovik::server
