// The drovik-server program itself: it stops cleanly on SIGINT and SIGTERM, abandoning an
// unfinished round without moving coins, and a restart after a hard kill finds every committed
// account, coin and claim.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/server/support/net_client.hpp"
#include "tests/server/support/server_fixture.hpp"
#include "tests/server/support/test_postgres.hpp"

namespace json = boost::json;
namespace fs = std::filesystem;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

enum class Engine { sqlite, postgresql };

int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How a test starts the server binary.
struct Launch {
  const char* time_scale = "0.01";
  // The deals follow this seed, so that a test plays a chosen position; none: random deals.
  std::optional<uint64_t> deal_seed;
  // "strong": the practice tables seat the searching bot, whose searches run on their own threads.
  const char* practice_bots = nullptr;
  // A matched seat waits for its player: at this time scale its wait is 100 ms, which a loaded
  // machine's test client can miss between the match and its hello.
  bool wait_for_players = true;
};

// One run of the server binary on a free port, its log in a file.
class ServerProcess {
 public:
  ServerProcess(const fs::path& db, const fs::path& log, const Launch& launch = {}) : _log(log) {
    std::vector<std::string> args = {DROVIK_SERVER_BIN,
                                     "--port=0",
                                     "--db=" + db.string(),
                                     "--cards=" + cards_file(),
                                     std::string("--time-scale=") + launch.time_scale,
                                     "--no-rate-limit"};
    if (launch.deal_seed) args.push_back("--deal-seed=" + std::to_string(*launch.deal_seed));
    if (launch.practice_bots)
      args.push_back(std::string("--practice-bots=") + launch.practice_bots);
    if (launch.wait_for_players) args.push_back("--wait-for-players");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      FILE* out = std::freopen(log.c_str(), "w", stderr);
      if (!out) _exit(127);
      execv(DROVIK_SERVER_BIN, argv.data());
      _exit(127);
    }
    // The port is in the line "listening on ADDRESS:PORT".
    auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end && _port == 0) {
      std::string text = read_text(log);
      auto at = text.find("listening on ");
      auto eol = at == std::string::npos ? std::string::npos : text.find('\n', at);
      if (eol != std::string::npos) {
        std::string line = text.substr(at, eol - at);
        _port = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
  }
  ~ServerProcess() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }

  uint16_t port() const { return _port; }
  std::string log() const { return read_text(_log); }

  HttpResult call(const std::string& method, const std::string& target,
                  const std::string& body = "", const std::string& who = "") const {
    return http_call(_port, method, target, body, who);
  }
  std::string new_player() const {
    auto r = call("POST", "/api/player", R"({"name":"Keeper","avatar":2})");
    if (r.status != 200) return "";
    return std::string(r.json["id"].as_string()) + ":" + std::string(r.json["token"].as_string());
  }

  // Sends the signal and waits for the exit; the exit status, or -1 when it had to be killed.
  int stop_with(int signal) {
    kill(_pid, signal);
    auto end = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  fs::path _log;
  pid_t _pid = -1;
  uint16_t _port = 0;
  bool _reaped = false;
};

// Each of its parameterized tests runs once on a SQLite file and once on a fresh PostgreSQL
// database.
class ServerProgram : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    _dir = fs::temp_directory_path() / ("drovik-process-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    if (engine() == Engine::postgresql) {
      _postgres = std::make_unique<TestDatabase>();
      ASSERT_FALSE(_postgres->uri().empty()) << _postgres->error();
    }
  }
  void TearDown() override { fs::remove_all(_dir); }

  fs::path db() const { return _postgres ? fs::path(_postgres->uri()) : _dir / "server.db"; }
  fs::path log(int run) const { return _dir / ("run" + std::to_string(run) + ".log"); }

  // What `drovik-server --audit` prints for the database, and its exit status.
  std::pair<std::string, int> audit() const {
    std::string command =
        std::string(DROVIK_SERVER_BIN) + " --audit '--db=" + db().string() + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (out && fgets(buffer, sizeof buffer, out)) text += buffer;
    int status = out ? pclose(out) : -1;
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  virtual Engine engine() const { return GetParam(); }

  fs::path _dir;
  std::unique_ptr<TestDatabase> _postgres;
};

// The program's tests that ask nothing of the database run on SQLite alone.
class ServerProgramOnSqlite : public ServerProgram {
 protected:
  Engine engine() const override { return Engine::sqlite; }
};

json::object hello_for(const std::string& who) {
  return {{"t", "hello"},
          {"id", who.substr(0, who.find(':'))},
          {"token", who.substr(who.find(':') + 1)}};
}

bool has_event(const json::object& m, const char* e) {
  auto t = m.find("t");
  if (t == m.end() || t->value() != "update") return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

std::string table_of(const ServerProcess& s, const std::string& who, const char* room) {
  auto match = s.call("POST", "/api/match", json::serialize(json::object{{"room", room}}), who);
  return match.status == 200 ? std::string(match.json["table"].as_string()) : "";
}

// Connects and says hello; the update that dealt the round, or nothing. The socket stays open.
std::optional<json::object> sit_until_deal(WsClient& ws, const ServerProcess& s,
                                           const std::string& table, const std::string& who,
                                           bool on_auto) {
  if (table.empty() || !ws.connect(s.port(), "/api/table/" + table)) return std::nullopt;
  ws.send(hello_for(who));
  if (on_auto) ws.send({{"t", "auto"}, {"on", true}});
  return ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s);
}

json::object profile(const ServerProcess& s, const std::string& who) {
  return s.call("GET", "/api/me", "", who).json["profile"].as_object();
}

// A database that cannot be reached: the program says so and stops, showing no password.
TEST(ServerProgramDatabase, AnUnreachablePostgresqlIsReportedWithoutItsPassword) {
  std::string command = std::string(DROVIK_SERVER_BIN) + " --port=0 --cards=" + cards_file() +
                        " '--db=postgresql://drovik:s3cret@127.0.0.1:1/game?sslmode=disable' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_TRUE(out);
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
  EXPECT_NE(text.find("cannot open the database postgresql://127.0.0.1:1/game:"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerProgram,
                         ::testing::Values(Engine::sqlite, Engine::postgresql),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                           return info.param == Engine::sqlite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace

// The first Matgo deal of this seed leaves the round to be played; the test checks it, so that a
// change of the rules or the deal cannot make it pass with a round that ended at its deal.
constexpr uint64_t PLAYED_ROUND_SEED = 1;

TEST_P(ServerProgram, ASignalStopsItCleanlyAndAnUnfinishedRoundMovesNoCoins) {
  for (int signal : {SIGINT, SIGTERM}) {
    std::string host, guest;
    {
      // At full time scale the two humans' round waits for their moves when the signal comes.
      ServerProcess s(db(), log(signal), {.time_scale = "1", .deal_seed = PLAYED_ROUND_SEED});
      ASSERT_NE(s.port(), 0) << s.log();
      EXPECT_NE(s.log().find("warning: every deal follows --deal-seed=1;"), std::string::npos)
          << s.log();
      ASSERT_EQ(s.call("GET", "/api/health").status, 200);
      host = s.new_player();
      guest = s.new_player();
      ASSERT_EQ(s.call("POST", "/api/login/claim", "{}", host).status, 200);
      std::string table = table_of(s, host, "mg-rookie");
      ASSERT_EQ(table_of(s, guest, "mg-rookie"), table);
      WsClient a, b;
      ASSERT_TRUE(a.connect(s.port(), "/api/table/" + table));
      a.send(hello_for(host));
      auto dealt = sit_until_deal(b, s, table, guest, false);
      ASSERT_TRUE(dealt) << s.log();
      ASSERT_FALSE(has_event(*dealt, "result"))
          << "the deal of seed " << PLAYED_ROUND_SEED << " ends the round at once: choose another";
      ASSERT_EQ(dealt->at("st").as_object().at("phase"), "playing");
      EXPECT_EQ(s.stop_with(signal), 0) << s.log();
      EXPECT_NE(s.log().find("stopped"), std::string::npos) << s.log();
    }
    ServerProcess again(db(), log(100 + signal));
    ASSERT_NE(again.port(), 0) << again.log();
    EXPECT_EQ(again.log().find("--deal-seed"), std::string::npos) << again.log();
    auto me = again.call("GET", "/api/me", "", host);
    ASSERT_EQ(me.status, 200) << me.text << "\n" << again.log();
    EXPECT_EQ(num(profile(again, host)["coins"]), 60000) << "signal " << signal;
    EXPECT_EQ(num(profile(again, guest)["coins"]), 50000) << "signal " << signal;
    EXPECT_EQ(num(profile(again, host)["rounds"]), 0) << "signal " << signal;
    again.stop_with(SIGTERM);
  }
}

// The first deals of both practice tables of this seed leave their rounds to be played; the test
// checks it. A round that ended at its deal would keep its result until its player is ready, and
// the test would wait for the next update in vain.
constexpr uint64_t PLAYED_PRACTICE_SEED = 1;

// A signal while two practice tables play by themselves, their bots searching on the bot
// threads, stops the server cleanly whatever the second table is doing: at its deal, in the middle
// of its round, or at its result.
TEST_F(ServerProgramOnSqlite, ASignalWhileTwoTablesOfBotsPlayStopsItCleanly) {
  struct Moment {
    const char* name;
    int updates;  // the signal follows this many updates of the second table, or its result
  };
  const Moment moments[] = {{"at the deal", 0}, {"mid-round", 6}, {"at a result", -1}};
  Launch strong_practice;
  strong_practice.practice_bots = "strong";
  strong_practice.deal_seed = PLAYED_PRACTICE_SEED;
  int run = 0;
  for (const Moment& moment : moments) {
    ServerProcess s(db(), log(++run), strong_practice);
    ASSERT_NE(s.port(), 0) << s.log();
    const std::string first = s.new_player(), second = s.new_player();
    WsClient a, b;
    const auto dealt_a = sit_until_deal(a, s, table_of(s, first, "practice"), first, true);
    const auto dealt_b = sit_until_deal(b, s, table_of(s, second, "practice"), second, true);
    ASSERT_TRUE(dealt_a && dealt_b) << s.log();
    ASSERT_FALSE(has_event(*dealt_a, "result") || has_event(*dealt_b, "result"))
        << "a practice deal of seed " << PLAYED_PRACTICE_SEED << " ends the round at once";
    int updates = 0;
    auto due = [&](const json::object& m) {
      return moment.updates < 0 ? has_event(m, "result") : ++updates >= moment.updates;
    };
    const bool reached = moment.updates == 0 || b.wait_for(due, 30s);
    ASSERT_TRUE(reached) << moment.name << "\n" << s.log();
    EXPECT_EQ(s.stop_with(SIGTERM), 0) << moment.name << "\n" << s.log();
    EXPECT_NE(s.log().find("stopped"), std::string::npos) << moment.name << "\n" << s.log();
  }
}

TEST_P(ServerProgram, AHardKillLosesNoCommittedAccountCoinsOrClaims) {
  std::string who, moved, code;
  int64_t coins_after_round = 0;
  {
    ServerProcess s(db(), log(1), {.deal_seed = PLAYED_ROUND_SEED});
    ASSERT_NE(s.port(), 0) << s.log();
    who = s.new_player();
    moved = s.new_player();
    ASSERT_EQ(s.call("POST", "/api/login/claim", "{}", who).status, 200);
    WsClient ws;
    ASSERT_TRUE(sit_until_deal(ws, s, table_of(s, who, "dv-rookie"), who, true));
    ASSERT_TRUE(ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 20s));
    auto issued = s.call("POST", "/api/transfer", "{}", moved);
    ASSERT_EQ(issued.status, 200);
    code = std::string(issued.json["code"].as_string());
    coins_after_round = num(profile(s, who)["coins"]);
    EXPECT_EQ(num(profile(s, who)["rounds"]), 1);
    EXPECT_EQ(s.stop_with(SIGKILL), 128 + SIGKILL);
  }
  ServerProcess s(db(), log(2));
  ASSERT_NE(s.port(), 0) << s.log();
  auto p = profile(s, who);
  EXPECT_EQ(num(p["coins"]), coins_after_round);
  EXPECT_GE(num(p["rounds"]), 1);
  EXPECT_EQ(s.call("GET", "/api/me", "", who).json["login"].as_object()["canClaim"], false);
  EXPECT_EQ(s.call("POST", "/api/login/claim", "{}", who).status, 409);
  // The code issued before the kill still moves that account, once.
  EXPECT_EQ(
      s.call("POST", "/api/transfer/claim", json::serialize(json::object{{"code", code}})).status,
      200);
  EXPECT_EQ(
      s.call("POST", "/api/transfer/claim", json::serialize(json::object{{"code", code}})).status,
      409);
  EXPECT_EQ(s.call("GET", "/api/me", "", moved).status, 401);
  auto [report, status] = audit();
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("audit: clean"), std::string::npos) << report;
}
