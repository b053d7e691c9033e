// Guessing tokens and transfer codes: failures are counted per client address and per target,
// and past a few each further failure is answered late; a right answer never waits, so an
// attacker cannot lock the owner out. Codes are typed from a screen (no look-alike characters),
// stored hashed, and wrong tries at one code are bounded however many addresses they come from.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <set>

#include "server/db/sqlite_storage.hpp"
#include "server/lobby/credentials.hpp"
#include "server/lobby/lobby.hpp"
#include "server/lobby/lobby_guard.hpp"
#include "tests/server/support/new_account.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

class Guessing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    _storage = open_sqlite_storage(":memory:", error);
    ASSERT_TRUE(_storage) << error;
    _lobby = std::make_unique<Lobby>(*_storage, _clock);
    auto made = new_account(*_lobby, {{"name", "Owner"}, {"avatar", 1}});
    _id = std::string(made.body["id"].as_string());
    _owner = _id + ":" + std::string(made.body["token"].as_string());
  }

  std::string wrong_token() const { return _id + ":" + std::string(48, 'a'); }
  // As the server answers them: the storage's check, then the guard's count.
  AuthCheck authenticate(const std::string& header, const std::string& address,
                         LobbyGuard* guard = nullptr) {
    return (guard ? *guard : _guard).judge(_lobby->check_token(header), address);
  }
  Reply claim(const std::string& code, const std::string& address, int64_t& delay) {
    TransferClaim claimed = _lobby->claim_transfer({{"code", code}});
    delay = claimed.wrong_guess ? _guard.failed("code", address, *claimed.wrong_guess) : 0;
    return claimed.reply;
  }
  // A guard as a restarted server has it: the counters the last one saved.
  std::unique_ptr<LobbyGuard> restarted_guard() {
    if (auto counters = _guard.counters_to_save()) {
      EXPECT_TRUE(_lobby->save_guess_counters(*counters));
    }
    auto guard = std::make_unique<LobbyGuard>(_clock, LobbyLimits{0, 600, true});
    guard->load(_lobby->guess_counters());
    return guard;
  }
  std::string issue() {
    return std::string(_lobby->issue_transfer(std::stoll(_id)).body["code"].as_string());
  }

  Clock _clock;
  LobbyGuard _guard{_clock, LobbyLimits{0, 600, true}};
  std::unique_ptr<Storage> _storage;
  std::unique_ptr<Lobby> _lobby;
  std::string _id, _owner;
};

TEST_F(Guessing, FailedTokensFromOneAddressAreAnsweredLaterAndLater) {
  std::vector<int64_t> delays;
  for (int i = 0; i < 10; ++i) {
    AuthCheck check = authenticate("999:" + std::string(48, 'b'), "10.0.0.9");
    EXPECT_EQ(check.status, AuthStatus::unknown);
    delays.push_back(check.delay_ms);
  }
  EXPECT_EQ(delays[0], 0);
  EXPECT_EQ(delays[GuessGuard::FREE_FAILURES - 1], 0);
  EXPECT_GT(delays[GuessGuard::FREE_FAILURES], 0);
  for (size_t i = GuessGuard::FREE_FAILURES + 1; i < delays.size(); ++i) {
    EXPECT_GE(delays[i], delays[i - 1]);
  }
  EXPECT_LE(delays.back(), GuessGuard::MAX_DELAY_MS);
  // Another address is not slowed by this one.
  EXPECT_EQ(authenticate("998:" + std::string(48, 'b'), "10.0.0.8").delay_ms, 0);
}

TEST_F(Guessing, FailuresAtOneAccountFromManyAddressesAddUpAndTheOwnerIsNeverHeld) {
  int64_t last = 0;
  for (int i = 0; i < 50; ++i) {
    last = authenticate(wrong_token(), "10.1.0." + std::to_string(i)).delay_ms;
  }
  EXPECT_EQ(last, GuessGuard::MAX_DELAY_MS);
  // The owner, even from an address that failed too, gets in at once.
  AuthCheck owner = authenticate(_owner, "10.1.0.7");
  EXPECT_EQ(owner.status, AuthStatus::ok);
  EXPECT_EQ(owner.delay_ms, 0);
}

TEST_F(Guessing, CountersOutliveARestartAndFadeAfterAQuietSpell) {
  for (int i = 0; i < 8; ++i) authenticate(wrong_token(), "10.2.0.1");
  auto restarted = restarted_guard();
  EXPECT_GT(authenticate(wrong_token(), "10.2.0.1", restarted.get()).delay_ms, 0);
  _clock.advance(GuessGuard::FORGET_SECONDS + 1);
  EXPECT_EQ(authenticate(wrong_token(), "10.2.0.1", restarted.get()).delay_ms, 0);
}

TEST_F(Guessing, CodesAreTypeableLongEnoughAndStoredHashed) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string code = issue();
    ASSERT_EQ(code.size(), TRANSFER_CODE_LENGTH);
    EXPECT_EQ(code.find_first_of("0O1IL2Z5S8B"), std::string::npos) << code;
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 200u);
  // At least the entropy of the eight characters of 31 issued before.
  EXPECT_GE(TRANSFER_CODE_LENGTH * std::log2(double(TRANSFER_ALPHABET.size())),
            8 * std::log2(31.0));
  std::string code = issue();
  std::vector<TransferCode> rows;
  _storage->transaction([&] {
    rows = _storage->find_transfer_codes(code.substr(0, TRANSFER_SELECTOR_LENGTH));
    return true;
  });
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) EXPECT_EQ(row.code_hash.find(code.substr(4)), std::string::npos);
  EXPECT_EQ(rows.back().code_hash, token_hash(code));
  // Typed back in lower case with a space, it still works.
  int64_t delay = 0;
  std::string typed = code.substr(0, 5) + " " + code.substr(5);
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(claim(typed, "10.3.0.1", delay).status, 200);
}

TEST_F(Guessing, AnAttackerOnTheOwnersAddressDoesNotLockTheOwnerOut) {
  std::string code = issue();
  int64_t delay = 0;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(claim("ACDEFGHJKM", "10.4.0.1", delay).status, 404);
  EXPECT_GT(delay, 0);
  Reply owner = claim(code, "10.4.0.1", delay);
  EXPECT_EQ(owner.status, 200);
  EXPECT_EQ(delay, 0);
}

TEST_F(Guessing, WrongTriesAtOneCodeAreBoundedAcrossAddresses) {
  std::string code = issue();
  std::string selector = code.substr(0, TRANSFER_SELECTOR_LENGTH);
  // Someone who learned the first characters tries the rest from many addresses.
  std::string guess = selector + (code.substr(4) == "AAAAAA" ? "CCCCCC" : "AAAAAA");
  int64_t delay = 0;
  for (int i = 0; i < TRANSFER_MAX_FAILURES; ++i) {
    EXPECT_EQ(claim(guess, "10.5.0." + std::to_string(i), delay).status, 404);
  }
  EXPECT_GT(delay, 0);  // the code's own counter slows them even from fresh addresses
  // Counted at once in the code's row: a new lobby (a restart) sees the same.
  Lobby restarted(*_storage, _clock);
  Reply late = restarted.claim_transfer({{"code", code}}).reply;
  EXPECT_EQ(late.status, 409);
  EXPECT_TRUE(late.body.contains("error"));
  // The owner asks for a new code, which works.
  EXPECT_EQ(claim(issue(), "10.5.0.1", delay).status, 200);
}

TEST_F(Guessing, MalformedCodesCountAsWrongTries) {
  int64_t delay = 0;
  for (const char* code : {"ZZZZZZZZZZ", "ABC", "ACDEFGHJKMNP", "0000000000"}) {
    EXPECT_EQ(claim(code, "10.6.0.1", delay).status, 404) << code;
  }
  EXPECT_EQ(claim("   ", "10.6.0.1", delay).status, 400);
}

// On the wire the delay is a timer: a failed "x-player" or "hello" is answered late, and the
// owner's request meanwhile is answered at once.
TEST(GuessingServer, FailedTokensAreAnsweredLateOnTheWire) {
  ServerConfig config = fast_config();
  config.limits.slow_guesses = true;
  RunningServer s(config);
  std::string owner = s.new_player("Owner");
  std::string wrong = owner.substr(0, owner.find(':')) + ":" + std::string(48, 'c');
  for (int i = 0; i < GuessGuard::FREE_FAILURES + 2; ++i) {
    ASSERT_EQ(s.call("GET", "/api/me", "", wrong).status, 401);
  }
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s.call("GET", "/api/me", "", wrong).status, 401);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
  EXPECT_EQ(s.call("GET", "/api/me", "", owner).status, 200);

  WsClient ws;
  auto table = s.call("POST", "/api/match", R"({"room":"practice"})", owner);
  ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + std::string(table.json["table"].as_string())));
  start = std::chrono::steady_clock::now();
  ws.send({{"t", "hello"}, {"id", owner.substr(0, owner.find(':'))}, {"token", "nope"}});
  auto refused = ws.next(20s);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->at("fatal"), true);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
}

}  // namespace
