// Finding the server when none is named: the built-in address, else the game's own server.
#include <cstdlib>
#include <string>

#include "platform/json/loose.hpp"
#include "tests/client/services/net_fixture.hpp"
#include "tests/platform/support/test_servers.hpp"

namespace drovik::testing {
namespace {

using net::test::ReceivedRequest;
using net::test::TestServer;

// Real seconds a started server may take, even under the sanitizers on a loaded machine.
constexpr double START_LIMIT = 30.0;

class NetFinder : public NetFixture {
 protected:
  NetFinder() { ::unsetenv("DROVIK_API"); }

  // A plan whose built-in address is the test server's, and whose own server is `program`.
  OwnServerPlan plan(const std::string& program) const {
    OwnServerPlan p;
    p.built_in = built_in.url("");
    p.program = program;
    p.database = (folder / "own.db").string();
    p.log = (folder / "own.log").string();
    return p;
  }
  Net& make_unnamed(const OwnServerPlan& p) {
    core::ScopedTestArgs no_args(std::vector<std::string>{});
    net_service = std::make_unique<Net>(nullptr, p);
    return *net_service;
  }
  std::size_t calls_at_built_in() const {
    std::size_t n = 0;
    for (const ReceivedRequest& seen : built_in.requests()) n += seen.target != "/api/health";
    return n;
  }

  TestServer built_in;
};

TEST_F(NetFinder, TheBuiltInAddressIsUsedWhenItAnswers) {
  Net& net = make_unnamed(plan("/nonexistent/drovik-server"));
  EXPECT_FALSE(net.base_known());
  const auto rooms = run(net.rooms());
  ASSERT_TRUE(rooms.has_value());
  EXPECT_TRUE(rooms->ok);
  EXPECT_TRUE(net.base_known());
  EXPECT_FALSE(net.on_own_server());
  EXPECT_EQ(net.base(), built_in.url(""));
  EXPECT_EQ(calls_at_built_in(), 1u);
}

TEST_F(NetFinder, ANamedAddressIsNeverProbed) {
  core::ScopedTestArgs args({"--api=" + built_in.url("")});
  net_service = std::make_unique<Net>(nullptr, plan("/nonexistent/drovik-server"));
  EXPECT_TRUE(net_service->base_known());
  ASSERT_TRUE(run(net_service->rooms()).has_value());
  for (const ReceivedRequest& seen : built_in.requests()) EXPECT_NE(seen.target, "/api/health");
}

TEST_F(NetFinder, WithoutItsServerTheCallsGoToTheBuiltInAddressAsBefore) {
  built_in.reply("/api/health", {503, "{}"});
  Net& net = make_unnamed(plan((folder / "no-such-server").string()));
  const auto rooms = run(net.rooms(), FRAME, START_LIMIT);
  ASSERT_TRUE(rooms.has_value()) << "a held call is let go";
  EXPECT_TRUE(net.base_known());
  EXPECT_FALSE(net.on_own_server());
  EXPECT_EQ(net.base(), built_in.url(""));
  EXPECT_EQ(rooms->code, 200) << "the call still goes to the built-in address";
}

TEST_F(NetFinder, ItsOwnServerIsStartedUsedAndStoppedAndKeepsItsAccountApart) {
  built_in.reply("/api/health", {503, "{}"});
  const boost::json::object elsewhere{{"id", "p-elsewhere"}, {"token", "t-elsewhere"}};
  set_account(elsewhere);
  Net& net = make_unnamed(plan(DROVIK_SERVER_PROGRAM));
  EXPECT_TRUE(net.has_account()) << "before the address is known, any stored account counts";

  const auto made = run(net.create_account("Offline", 2), FRAME, START_LIMIT);
  ASSERT_TRUE(made.has_value());
  ASSERT_TRUE(made->ok) << made->code;
  ASSERT_TRUE(net.on_own_server());
  const std::string own = net.base();
  EXPECT_TRUE(own.starts_with("http://127.0.0.1:")) << own;
  EXPECT_NE(own, built_in.url(""));
  EXPECT_EQ(calls_at_built_in(), 0u);

  // The new account is the own server's; the other server's stays as it was, on disk too.
  EXPECT_EQ(json::get_object(store().data, "account"), elsewhere);
  const std::string own_id = json::get_text(net.account(), "id");
  EXPECT_FALSE(own_id.empty());
  EXPECT_NE(own_id, "p-elsewhere");
  const auto me = run(net.refresh(), FRAME, START_LIMIT);
  ASSERT_TRUE(me.has_value());
  EXPECT_TRUE(me->ok) << me->code;
  Store reread(sound, store().path());
  EXPECT_EQ(json::get_object(reread.data, "account"), elsewhere);
  EXPECT_EQ(json::get_text(json::get_object(reread.data, "own_server_account"), "id"), own_id);

  // A server that no longer knows the account drops only its own.
  net.forget_account();
  EXPECT_FALSE(net.has_account());
  EXPECT_EQ(json::get_object(store().data, "account"), elsewhere);

  // Gone with the game: nothing answers at its address any more.
  net_service.reset();
  core::ScopedTestArgs args({"--api=" + own});
  Net after;
  const auto later = run(after.rooms());
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->code, 0);
}

}  // namespace
}  // namespace drovik::testing
