// The two engines' texts of the migrations describe one schema: after each step, SQLite and
// PostgreSQL hold the same tables with the same columns, of the same kind, in the same order.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "server/db/migrations.hpp"
#include "tests/server/support/test_postgres.hpp"

using namespace drovik::server;

namespace {

// "name kind [not null]" per column, per table. A key column counts as not null: PostgreSQL says
// so, SQLite's table_info does not.
using Schema = std::map<std::string, std::vector<std::string>>;

std::string kind_of(std::string type) {
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (type == "integer" || type == "bigint") return "integer";
  return type;
}

Schema sqlite_schema(sqlite3* db) {
  Schema schema;
  const char* sql =
      "SELECT m.name, c.name, c.type, c.\"notnull\" OR c.pk > 0 FROM sqlite_master m, "
      "pragma_table_info(m.name) c WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
      "ORDER BY m.name, c.cid";
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = [&](int i) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    };
    schema[text(0)].push_back(text(1) + " " + kind_of(text(2)) +
                              (sqlite3_column_int(stmt, 3) ? " not null" : ""));
  }
  sqlite3_finalize(stmt);
  return schema;
}

Schema postgres_schema(PGconn* db) {
  Schema schema;
  // The engine's own version table is PostgreSQL's form of SQLite's user_version.
  PGresult* r = PQexec(db,
                       "SELECT table_name, column_name, data_type, is_nullable FROM "
                       "information_schema.columns WHERE table_schema = 'public' AND table_name "
                       "<> 'schema_version' ORDER BY table_name, ordinal_position");
  EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(db);
  for (int i = 0; i < PQntuples(r); ++i) {
    schema[PQgetvalue(r, i, 0)].push_back(
        std::string(PQgetvalue(r, i, 1)) + " " + kind_of(PQgetvalue(r, i, 2)) +
        (std::string(PQgetvalue(r, i, 3)) == "NO" ? " not null" : ""));
  }
  PQclear(r);
  return schema;
}

TEST(Schema, BothEnginesHoldTheSameTablesAndColumnsAtEveryVersion) {
  auto lite_steps = schema_migrations();
  auto pg_steps = postgres_migrations();
  ASSERT_EQ(lite_steps.size(), pg_steps.size()) << "every migration needs a text per engine";

  drovik::server::testing::TestDatabase postgres;
  ASSERT_FALSE(postgres.uri().empty()) << postgres.error();
  PGconn* pg = PQconnectdb(postgres.uri().c_str());
  ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
  PQclear(PQexec(pg, "SET client_min_messages = warning"));
  sqlite3* lite = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &lite), SQLITE_OK);

  for (size_t v = 0; v < lite_steps.size(); ++v) {
    std::string lite_sql(lite_steps[v]);
    ASSERT_EQ(sqlite3_exec(lite, lite_sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << "step " << v << ": " << sqlite3_errmsg(lite);
    PGresult* r = PQexec(pg, std::string(pg_steps[v]).c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << "step " << v << ": " << PQerrorMessage(pg);
    PQclear(r);
    Schema lite_schema = sqlite_schema(lite);
    EXPECT_EQ(lite_schema, postgres_schema(pg)) << "after step " << v;
    // The coin ledger and the guess counters are there from the second step on.
    if (v >= 1) {
      EXPECT_TRUE(lite_schema.contains("ledger"));
      EXPECT_TRUE(lite_schema.contains("guess_counters"));
    }
  }
  sqlite3_close(lite);
  PQfinish(pg);
}

}  // namespace
