// The program's version and its configuration file: what a file sets, that the command line
// wins, and how a bad line is named.

#include <gtest/gtest.h>

#include "server/app/config_file.hpp"
#include "server/app/options.hpp"
#include "tests/server/process/program_dir.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

// Gives these tests a suite name of their own; each test still gets a fresh folder from the base
// class.
class ServiceOptions : public ProgramDir {};

TEST_F(ServiceOptions, VersionIsPrintedWhateverElseIsOnTheLine) {
  // The second line puts a port that is not a number before --version. Status 0 and the exact
  // version text show that the bad option does not get in the way.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--port=not-a-port", "--version"}}) {
    ProgramRun run = run_program(args);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "drovik-server 1 (rules version 1)\n");
  }
  // Only the presence of these texts in the usage is checked, not their order or the words around
  // them.
  for (const char* option : {"--version", "--config=FILE", "--metrics=ADDR:PORT", "--grace=SECONDS",
                             "--no-access-log"}) {
    EXPECT_NE(usage().find(option), std::string::npos) << option;
  }
}

TEST_F(ServiceOptions, TheHeartbeatAndTheLivenessBoundOfAnInstance) {
  // Times are given in seconds, fractions included, and kept in milliseconds: 0.05 becomes 50 and
  // 0.3 becomes 300.
  const std::string file =
      write("instance.conf", "instance = a\nheartbeat = 0.05\ninstance-timeout = 0.3\n").string();
  const struct {
    std::vector<std::string> args;
    const char* error;
    int64_t heartbeat_ms;
    int64_t timeout_ms;
  } cases[] = {
      {{}, "", 2000, 10000},
      {{"--config=" + file}, "", 50, 300},
      {{"--config=" + file, "--instance-timeout=20", "--heartbeat", "5"}, "", 5000, 20000},
      // Checked once both are read: the file's heartbeat is longer than the default timeout.
      {{"--heartbeat=30", "--instance-timeout=60"}, "", 30000, 60000},
      {{"--heartbeat=10"}, "--instance-timeout must be longer than --heartbeat", 10000, 10000},
      {{"--heartbeat=0"}, "--heartbeat needs seconds from 0.01 to 3600", 2000, 10000},
      {{"--instance-timeout=soon"},
       "--instance-timeout needs seconds from 0.01 to 3600",
       2000,
       10000},
  };
  // Each case starts from a fresh config, so a value refused while it is read leaves the defaults,
  // 2000 and 10000. With --heartbeat=10 the value itself is accepted and stored as 10000; the
  // later comparison then fails, because a timeout equal to the heartbeat is not longer than it.
  for (const auto& c : cases) {
    ServerConfig config;
    bool help = false;
    // The last argument labels a failure; the case without arguments needs the check, since back()
    // must not be called on an empty vector.
    const std::string line = c.args.empty() ? "" : c.args.back();
    EXPECT_EQ(load_options(c.args, config, help), c.error) << line;
    EXPECT_EQ(config.heartbeat_ms, c.heartbeat_ms) << line;
    EXPECT_EQ(config.instance_timeout_ms, c.timeout_ms) << line;
  }
}

TEST_F(ServiceOptions, TheFileSetsOptionsAndTheCommandLineWins) {
  // Mixes the forms a file may take: a comment, a blank line, spaces around the name and the value
  // or none, switches set to true and false, and a value with a space inside.
  const std::string file = write("server.conf",
                                 "# the service's settings\n"
                                 "\n"
                                 "port = 9000\n"
                                 "  bind=0.0.0.0  \n"
                                 "no-rate-limit = true\n"
                                 "no-access-log = false\n"
                                 "grace = 30\n"
                                 "metrics = [::1]:9100\n"
                                 "trust-proxy = 10.0.0.1,10.0.0.2\n"
                                 "db = /var/lib/drovik/with space.db\n")
                               .string();
  struct Case {
    std::vector<std::string> args;
    uint16_t port;
    std::vector<std::string> proxies;
  };
  // In the second case --port comes before --config and still wins, so precedence does not depend
  // on the order of the arguments. In the third, the proxy list of the command line replaces the
  // file's two entries instead of adding to them, and an explicit port 0 overrides 9000.
  for (const Case& c :
       {Case{{"--config=" + file}, 9000, {"10.0.0.1", "10.0.0.2"}},
        Case{{"--port=9001", "--config", file}, 9001, {"10.0.0.1", "10.0.0.2"}},
        Case{{"--config=" + file, "--trust-proxy=10.0.0.9", "--port", "0"}, 0, {"10.0.0.9"}}}) {
    ServerConfig config;
    bool help = false;
    ASSERT_EQ(load_options(c.args, config, help), "") << c.args[0];
    EXPECT_EQ(config.port, c.port) << c.args[0];
    EXPECT_EQ(config.bind, "0.0.0.0");
    // Switching the rate limit off is stored as a limit of zero, while no-access-log = false
    // leaves the access log on.
    EXPECT_EQ(config.limits.accounts_per_window, 0);
    EXPECT_TRUE(config.access_log);
    EXPECT_EQ(config.grace_seconds, 30);
    // The brackets only separate the IPv6 address from the port; the stored address is without
    // them.
    EXPECT_EQ(config.metrics_bind, "::1");
    EXPECT_EQ(config.metrics_port, 9100);
    EXPECT_EQ(config.connections.trusted_proxies, c.proxies);
    EXPECT_EQ(config.db, "/var/lib/drovik/with space.db");
  }
}

TEST_F(ServiceOptions, ABadLineIsNamedByFileAndLine) {
  const struct {
    const char* text;
    std::string error;  // after "FILE:"
  } cases[] = {
      {"port = 9000\ncolour = blue\n", "2: unknown option colour"},
      {"port = ninety\n", "1: --port needs a number from 0 to 65535"},
      {"just some words\n", "1: expected name = value"},
      {"Port = 1\n", "1: not an option name: Port"},
      {"= 1\n", "1: not an option name: "},
      {"no-rate-limit = yes\n", "1: no-rate-limit takes true or false"},
      {"config = other.conf\n", "1: config is given on the command line only"},
      {"audit = true\n", "1: audit is given on the command line only"},
      {"\n# a note\n\nmetrics = localhost:9100\n", "4: --metrics needs ADDRESS:PORT"},
      {"grace = -1\n", "1: --grace needs seconds from 0 to 86400"},
      {"bind =\n", "1: --bind needs an address"},
  };
  // Each round overwrites the same bad.conf, so the path in the expected error stays the same and
  // only the text after it changes.
  for (const auto& c : cases) {
    const std::string file = write("bad.conf", c.text).string();
    ServerConfig config;
    bool help = false;
    EXPECT_EQ(load_options({"--config=" + file}, config, help), file + ":" + c.error) << c.text;
  }
  ServerConfig config;
  bool help = false;
  EXPECT_EQ(load_options({"--config=" + path("missing.conf").string()}, config, help),
            "cannot read the configuration file " + path("missing.conf").string());
  // An empty value and a missing next argument get the same message.
  EXPECT_EQ(load_options({"--config="}, config, help), "--config needs a file name");
  EXPECT_EQ(load_options({"--config"}, config, help), "--config needs a file name");
  // The file itself is valid, so the error can come only from the repetition.
  const std::string good = write("good.conf", "port = 1\n").string();
  EXPECT_EQ(load_options({"--config=" + good, "--config=" + good}, config, help),
            "--config is given twice");
}

// Runs the real binary, to see that the loader's error reaches its output and its exit status.
TEST_F(ServiceOptions, TheProgramRefusesABadFileWithStatusTwo) {
  const std::string file = write("bad.conf", "port = 0\ncolour = blue\n").string();
  ProgramRun run = run_program({"--config=" + file});
  EXPECT_EQ(run.status, 2) << run.output;
  // Only the first line is compared, so output after it does not matter; without a newline, substr
  // takes the whole output.
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
            "drovik-server: " + file + ":2: unknown option colour");
}

}  // namespace
