// What the server shows of its --db value: a file as it is, a PostgreSQL URI without the user,
// the password or the parameters, whichever of them it holds.

#include <gtest/gtest.h>

#include "server/db/open_storage.hpp"

using namespace drovik::server;

TEST(DatabaseLabel, ShowsWhereTheDataIsAndNeverTheCredentials) {
  const struct {
    const char* db;
    const char* label;
    bool postgres;
  } cases[] = {
      {"/var/lib/drovik/drovik-server.db", "/var/lib/drovik/drovik-server.db", false},
      {":memory:", ":memory:", false},
      {"postgresql://db.example:5432/drovik", "postgresql://db.example:5432/drovik", true},
      {"postgresql://game:s3cret@db.example/drovik", "postgresql://db.example/drovik", true},
      {"postgres://game@10.0.0.5:6432/drovik?password=s3cret&sslmode=require",
       "postgres://10.0.0.5:6432/drovik", true},
      {"postgresql://game:p@ss@[::1]:5432/drovik", "postgresql://[::1]:5432/drovik", true},
      {"postgresql://game:s3cret@db.example", "postgresql://db.example", true},
      {"postgresql:///drovik?host=/run/postgresql", "postgresql:///drovik", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names_postgres(c.db), c.postgres) << c.db;
    EXPECT_EQ(database_label(c.db), c.label) << c.db;
  }
}
