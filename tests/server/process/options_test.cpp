// The command line of drovik-server: what each option sets and what a bad value says.

#include <gtest/gtest.h>

#include "server/app/options.hpp"

using namespace drovik::server;

namespace {

std::string parse(const std::vector<std::string>& args, ServerConfig& config) {
  bool help = false;
  return parse_options(args, config, help);
}

}  // namespace

TEST(ServerOptions, TheDealsAreRandomUnlessADealSeedIsGiven) {
  ServerConfig config;
  EXPECT_EQ(parse({}, config), "");
  EXPECT_FALSE(config.deal_seed);

  struct Case {
    std::vector<std::string> args;
    uint64_t seed;
  };
  for (const Case& c : {Case{{"--deal-seed=7"}, 7}, Case{{"--deal-seed", "0"}, 0},
                        Case{{"--seed=18446744073709551615"}, 18446744073709551615ull}}) {
    ServerConfig fixed;
    EXPECT_EQ(parse(c.args, fixed), "") << c.args[0];
    ASSERT_TRUE(fixed.deal_seed) << c.args[0];
    EXPECT_EQ(*fixed.deal_seed, c.seed) << c.args[0];
  }
}

TEST(ServerOptions, WaitingForPlayersIsOffUnlessAsked) {
  ServerConfig config;
  EXPECT_EQ(parse({}, config), "");
  EXPECT_FALSE(config.timing.wait_for_players);
  EXPECT_EQ(parse({"--wait-for-players"}, config), "");
  EXPECT_TRUE(config.timing.wait_for_players);
  EXPECT_NE(usage().find("--wait-for-players"), std::string::npos);
}

TEST(ServerOptions, ABadDealSeedIsRefusedWithWhatItNeeds) {
  for (const char* bad : {"--deal-seed=", "--deal-seed=-1", "--deal-seed=12x", "--deal-seed"}) {
    ServerConfig config;
    EXPECT_EQ(parse({bad}, config), "--deal-seed needs a whole number from 0") << bad;
    EXPECT_FALSE(config.deal_seed) << bad;
  }
  EXPECT_NE(usage().find("--deal-seed=N"), std::string::npos);
}

TEST(ServerOptions, PracticeSeatsTheEasyBotUnlessStrongIsAskedFor) {
  const struct {
    std::vector<std::string> args;
    std::string error;
    bool strong;
  } cases[] = {
      {{}, "", false},
      {{"--practice-bots=strong"}, "", true},
      {{"--practice-bots", "easy"}, "", false},
      {{"--practice-bots=hard"}, "--practice-bots needs easy or strong", false},
      {{"--practice-bots"}, "--practice-bots needs easy or strong", false},
  };
  for (const auto& c : cases) {
    ServerConfig config;
    EXPECT_EQ(parse(c.args, config), c.error);
    EXPECT_EQ(config.strong_practice, c.strong);
  }
}

TEST(ServerOptions, TheWebClientIsServedOnlyFromAFolderNamedForIt) {
  ServerConfig none;
  EXPECT_EQ(parse({}, none), "");
  EXPECT_TRUE(none.web_dir.empty());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--web=build-web/page"}, {"--web", "build-web/page"}}) {
    ServerConfig config;
    EXPECT_EQ(parse(args, config), "") << args[0];
    EXPECT_EQ(config.web_dir, "build-web/page") << args[0];
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--web="}, std::vector<std::string>{"--web"}}) {
    ServerConfig config;
    EXPECT_EQ(parse(args, config), "--web needs the folder of the built page") << args[0];
  }
  EXPECT_NE(usage().find("--web=DIR"), std::string::npos);
}

TEST(ServerOptions, AnInstanceNameIsShortLowercaseLettersAndDigits) {
  const struct {
    const char* arg;
    const char* error;
    const char* instance;
  } cases[] = {
      {"--instance=a", "", "a"},
      {"--instance=eu2b0123456789ab", "", "eu2b0123456789ab"},
      {"--instance=", "--instance needs a name of 1 to 16 letters a-z and digits", ""},
      {"--instance=Eu", "--instance needs a name of 1 to 16 letters a-z and digits", ""},
      {"--instance=a.b", "--instance needs a name of 1 to 16 letters a-z and digits", ""},
      {"--instance=a-b", "--instance needs a name of 1 to 16 letters a-z and digits", ""},
      {"--instance=eu2b0123456789abc", "--instance needs a name of 1 to 16 letters a-z and digits",
       ""},
  };
  for (const auto& c : cases) {
    ServerConfig config;
    EXPECT_EQ(parse({c.arg}, config), c.error) << c.arg;
    EXPECT_EQ(config.instance, c.instance) << c.arg;
  }
  ServerConfig config;
  EXPECT_EQ(parse({}, config), "");
  EXPECT_EQ(config.instance, "");
}
