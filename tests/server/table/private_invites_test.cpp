// Private tables through the table manager on its own clock: opening and joining by code, the
// room's minimum at every join, codes that never collide, and wrong codes counted as guesses.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>

#include "server/db/sqlite_storage.hpp"
#include "server/table/table_manager.hpp"
#include "tests/server/rules/deck_fixture.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;

namespace drovik::server {
namespace {

// No round ends at these tables: nothing reaches the storage through jobs.
class NoStorageJobs final : public StorageJobs {
 public:
  bool run(Kind, Job) override { return false; }
};

class PrivateInvites : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    _storage = open_sqlite_storage(":memory:", error);
    ASSERT_TRUE(_storage) << error;
    _lobby = std::make_unique<Lobby>(*_storage, _clock);
    _tables =
        std::make_unique<TableManager>(_jobs, _guard, _clock, rules::testing::test_deck(),
                                       TableTiming{}, 7, DealSeeds::fixed, [this] { return _now; });
  }

  int64_t player(const std::string& name, int64_t coins = STARTING_COINS) {
    auto made = server::testing::new_account(*_lobby, {{"name", name}, {"avatar", 1}});
    int64_t id = std::stoll(std::string(made.body["id"].as_string()));
    // As a round won or lost elsewhere would leave it.
    EXPECT_TRUE(_storage->move_coins({id, coins - STARTING_COINS, "round", "elsewhere#1", 0}));
    return id;
  }

  Reply call(int64_t id, const json::object& body, const std::string& address = "10.0.0.2") {
    _delay = 0;
    return _tables->match(_lobby->account(id), body, address, _delay);
  }
  Reply open(int64_t host, const std::string& room) {
    return call(host, {{"room", room}, {"private", true}});
  }
  Reply join(int64_t friend_id, const std::string& code, const std::string& address = "10.0.0.2") {
    return call(friend_id, {{"code", code}}, address);
  }
  static std::string text(const Reply& r, const char* key) {
    return std::string(r.body.at(key).as_string());
  }

  Clock _clock;
  NoStorageJobs _jobs;
  LobbyGuard _guard{_clock, LobbyLimits{0, 600, true}};
  int64_t _now = 0;
  int64_t _delay = 0;
  std::unique_ptr<Storage> _storage;
  std::unique_ptr<Lobby> _lobby;
  std::unique_ptr<TableManager> _tables;
};

TEST_F(PrivateInvites, AFriendJoinsByTheCodeTypedInAnyCaseAndStrangersNeverSitThere) {
  const int64_t host = player("Host"), pal = player("Pal"), stranger = player("Stranger");
  Reply opened = open(host, "dv-rookie");
  ASSERT_EQ(opened.status, 200) << json::serialize(opened.body);
  const std::string code = text(opened, "code"), table = text(opened, "table");
  ASSERT_EQ(code.size(), INVITE_CODE_LENGTH);
  EXPECT_EQ(code.find_first_not_of(INVITE_ALPHABET), std::string::npos) << code;

  std::string typed;
  for (char c : code) typed.push_back(static_cast<char>(std::tolower(c)));
  typed.insert(3, "-");
  Reply joined = join(pal, typed);
  ASSERT_EQ(joined.status, 200) << json::serialize(joined.body);
  EXPECT_EQ(text(joined, "table"), table);
  // The room tells the joining client how to lay the table out.
  EXPECT_EQ(text(joined, "room"), "dv-rookie");
  EXPECT_EQ(text(opened, "room"), "dv-rookie");
  EXPECT_EQ(_delay, 0);
  // Joining again answers the same seat.
  EXPECT_EQ(text(join(pal, code), "table"), table);

  // A match by room alone, as every older client sends it, never lands at a private table.
  Reply matched = call(stranger, {{"room", "dv-rookie"}});
  ASSERT_EQ(matched.status, 200);
  EXPECT_NE(text(matched, "table"), table);
  EXPECT_FALSE(matched.body.contains("code"));
}

TEST_F(PrivateInvites, TheRoomsMinimumIsCheckedAtEveryJoin) {
  const int64_t host = player("Host", 40000), poor = player("Poor", 29999);
  const int64_t enough = player("Enough", 30000);
  ASSERT_EQ(open(poor, "dv-pro").status, 409);
  Reply opened = open(host, "dv-pro");
  ASSERT_EQ(opened.status, 200);
  Reply refused = join(poor, text(opened, "code"));
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(text(refused, "error"), "You need at least 30,000 coins for this table.");
  EXPECT_EQ(_delay, 0);  // a right code is never held back
  EXPECT_EQ(join(enough, text(opened, "code")).status, 200);
  // A practice table for friends has no minimum.
  const int64_t broke = player("Broke", 0);
  Reply practice = open(host, "practice");
  ASSERT_EQ(practice.status, 200);
  EXPECT_EQ(join(broke, text(practice, "code")).status, 200);
}

TEST_F(PrivateInvites, AFullTableRefusesTheNextFriend) {
  Reply opened = open(player("Host"), "mg-rookie");  // two seats
  ASSERT_EQ(join(player("Pal"), text(opened, "code")).status, 200);
  Reply full = join(player("Late"), text(opened, "code"));
  EXPECT_EQ(full.status, 409);
  EXPECT_EQ(text(full, "error"), "That table is full.");
}

TEST_F(PrivateInvites, LiveCodesNeverCollide) {
  std::set<std::string> codes;
  constexpr int HOSTS = 3000;
  for (int i = 0; i < HOSTS; ++i) {
    Reply opened = open(player("H" + std::to_string(i)), "practice");
    ASSERT_EQ(opened.status, 200);
    codes.insert(text(opened, "code"));
  }
  EXPECT_EQ(codes.size(), static_cast<size_t>(HOSTS));
  EXPECT_EQ(_tables->table_count(), static_cast<size_t>(HOSTS));
}

TEST_F(PrivateInvites, WrongCodesAreGuessesCountedPerAddressAndPerAccount) {
  Reply opened = open(player("Host"), "dv-rookie");
  const std::string code = text(opened, "code");
  // Well formed but not live, malformed, with look-alike characters: all the same wrong guess.
  std::string unused = code == "ACDEFG" ? "ACDEFH" : "ACDEFG";
  const std::vector<std::string> wrong = {unused, "ACD", "ACDEFGH", "OOOOOO", "AC?EFG"};

  // One account from many addresses.
  const int64_t guesser = player("Guesser");
  std::vector<int64_t> delays;
  for (int i = 0; i < 8; ++i) {
    Reply r =
        join(guesser, wrong[static_cast<size_t>(i) % wrong.size()], "10.1.0." + std::to_string(i));
    EXPECT_EQ(r.status, 404) << i;
    EXPECT_EQ(text(r, "error"),
              "No table is open with that code. Check it with your friend: a code stops working "
              "when its table closes.");
    delays.push_back(_delay);
  }
  EXPECT_EQ(delays[GuessGuard::FREE_FAILURES - 1], 0);
  EXPECT_GT(delays[GuessGuard::FREE_FAILURES], 0);
  for (size_t i = GuessGuard::FREE_FAILURES + 1; i < delays.size(); ++i)
    EXPECT_GT(delays[i], delays[i - 1]);

  // Many accounts from one address.
  int64_t last = 0;
  for (int i = 0; i < 8; ++i) {
    join(player("G" + std::to_string(i)), unused, "10.2.0.1");
    last = _delay;
  }
  EXPECT_GT(last, 0);

  // The right code from a guessing address is answered at once.
  Reply right = join(player("Pal"), code, "10.2.0.1");
  EXPECT_EQ(right.status, 200);
  EXPECT_EQ(_delay, 0);
  // An empty code is a mistake of the form, not a guess.
  EXPECT_EQ(join(player("Blank"), "").status, 400);
}

}  // namespace
}  // namespace drovik::server
