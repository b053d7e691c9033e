// A server session waits 5 s for a row another session holds, unless the operator chose another
// lock timeout in the URI.

#include <gtest/gtest.h>

#include "server/db/postgres_session.hpp"
#include "tests/server/support/outside_postgres.hpp"
#include "tests/server/support/test_postgres.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

TEST(PgSession, WaitsFiveSecondsForALockUnlessTheUriSaysOtherwise) {
  TestDatabase db;
  ASSERT_FALSE(db.uri().empty()) << db.error();
  const struct {
    std::string uri;
    const char* lock_timeout;
  } cases[] = {
      {db.uri(), "5s"},
      {with_lock_timeout(db.uri(), "7s"), "7s"},
      {with_lock_timeout(db.uri(), "10min"), "10min"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto session = PgSession::connect(c.uri, error);
    ASSERT_TRUE(session) << error;
    const int shown = session->prepare("SELECT current_setting('lock_timeout')", error);
    ASSERT_GE(shown, 0) << error;
    EXPECT_EQ(session->run(shown, {}).text_at(0, 0), c.lock_timeout) << c.uri;
  }
}
