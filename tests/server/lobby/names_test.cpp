// Player names as the lobby stores them: trimmed, 1 to 14 characters, and refused with a clear
// sentence when they hold characters that draw nothing or move the text (control, format, line
// and paragraph separator characters), so every name on a board looks like what it is.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "server/db/sqlite_storage.hpp"
#include "server/lobby/lobby.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;
using namespace drovik::server;

namespace {

// Creates and renames accounts through the lobby with good and bad names, and checks the status,
// the error sentence and the name read back. Each test has a fresh in-memory database. create()
// returns the reply whether or not the name was accepted; stored_name() needs a successful reply,
// takes its id and asks the lobby again, so it shows what was stored and not what was sent.
class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    _storage = open_sqlite_storage(":memory:", error);
    ASSERT_TRUE(_storage) << error;
    _lobby = std::make_unique<Lobby>(*_storage, _clock);
  }

  Reply create(const std::string& name) {
    return drovik::server::testing::new_account(*_lobby, {{"name", name}, {"avatar", 1}});
  }
  std::string stored_name(const Reply& made) {
    int64_t id = std::stoll(std::string(made.body.at("id").as_string()));
    return std::string(_lobby->me(id).body["profile"].as_object()["name"].as_string());
  }

  Clock _clock;
  std::unique_ptr<Storage> _storage;
  std::unique_ptr<Lobby> _lobby;
};

constexpr const char* INVISIBLE = "Names cannot hold invisible or control characters.";
constexpr const char* LENGTH = "Name must be 1 to 14 characters.";

TEST_F(Names, InvisibleAndDirectionCharactersAreRefused) {
  // All these names stay within 14 characters, so the length rule cannot be what refuses them. Two
  // literals are split because \x takes all the hex digits that follow: "\x7fcd" would be one
  // escape, not a delete character and cd.
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"next line U+0085", "ab\u0085cd"},
      {"zero-width space U+200B", "zw\u200b\u200b"},
      {"right-to-left mark U+200F", "ab\u200fcd"},
      {"right-to-left override U+202E", "\u202eabc"},
      {"line separator U+2028", "ab\u2028cd"},
      {"paragraph separator U+2029", "ab\u2029cd"},
      {"soft hyphen U+00AD", "ab\u00adcd"},
      {"word joiner U+2060", "ab\u2060cd"},
      {"byte order mark U+FEFF", "\ufeffabc"},
      {"first strong isolate U+2068", "ab\u2068cd"},
      {"tag character U+E0041", "ab\U000E0041"},
      {"delete U+007F",
       "ab\x7f"
       "cd"},
      {"escape U+001B",
       "ab\x1b"
       "cd"},
      {"tab inside", "ab\tcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reply r = create(c.name);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body["error"], INVISIBLE);
  }
}

TEST_F(Names, BrokenTextIsRefused) {
  // In order: a lead byte with nothing after it, an overlong form of a slash, the surrogate
  // U+D800, and U+110000, one past the last code point. Just the status is checked, not the
  // sentence.
  for (std::string name : {std::string("ab\xc3"),
                           std::string("\xc0\xaf"
                                       "ab"),
                           std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80")}) {
    Reply r = create(name);
    EXPECT_EQ(r.status, 400) << name;
  }
}

TEST_F(Names, SpacesAroundAreTrimmedAndAnEmptyNameIsRefused) {
  EXPECT_EQ(stored_name(create("  Kim  ")), "Kim");
  // Wide and no-break spaces are spaces too.
  EXPECT_EQ(stored_name(create("\u3000\u00a0Lee\u2003")), "Lee");
  // Nothing is left after trimming, so the answer is the length sentence, also for wide spaces,
  // and not the one about invisible characters.
  for (std::string name : {"", "   ", "\u3000\u00a0"}) {
    Reply r = create(name);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body["error"], LENGTH);
  }
}

TEST_F(Names, VisibleTextOfEveryScriptIsKept) {
  for (std::string name : {"가나다", "Zoë ✿", "名前", "a b"}) {
    Reply r = create(name);
    ASSERT_EQ(r.status, 200) << name;
    // Compared byte for byte: inner spaces and accents come back just as they were sent.
    EXPECT_EQ(stored_name(r), name);
  }
}

TEST_F(Names, RenameChecksTheSameWay) {
  Reply made = create("Kim");
  int64_t id = std::stoll(std::string(made.body.at("id").as_string()));
  Reply r = _lobby->rename(id, {{"name", "zw\u200b"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body["error"], INVISIBLE);
  EXPECT_EQ(_lobby->rename(id, {{"name", " Park "}}).status, 200);
  // The reply from the sign-up serves for its id alone; the name is read anew.
  EXPECT_EQ(stored_name(made), "Park");
}

}  // namespace
