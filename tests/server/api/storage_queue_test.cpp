// Storage work waits off the server's thread, in a bounded queue. With the one storage thread
// held by a lock another connection keeps on the accounts, requests wait their turn up to the
// limit and the next is answered "busy" at once; once the lock goes, the waiting ones are
// answered in the order they came, and one whose client went away meanwhile harms nothing.
// Every step waits for what the server shows (a backend waiting on the lock, the queue's
// length at /metrics), never for a time.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <future>

#include "tests/server/support/outside_postgres.hpp"
#include "tests/server/support/server_fixture.hpp"
#include "tests/server/support/test_postgres.hpp"

using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

int64_t queue_length(const RunningServer& s) {
  const std::string page = http_call(s.metrics_port(), "GET", "/metrics").text;
  const std::string name = "\ndrovik_storage_queue ";
  const auto at = page.find(name);
  return at == std::string::npos ? -1 : std::stoll(page.substr(at + name.size()));
}

TEST(StorageQueue, AFullQueueAnswersBusyAtOnceAndTheWaitingAreAnsweredInOrder) {
  TestDatabase db;
  ASSERT_FALSE(db.uri().empty()) << db.error();
  ServerConfig config = fast_config();
  config.db = with_lock_timeout(db.uri(), "10min");
  config.storage_threads = 1;
  config.storage_queue = {3, 4096};
  config.metrics_bind = "127.0.0.1";
  RunningServer s(config);
  const std::string ann = s.new_player("Ann");
  const std::string bo = s.new_player("Bo");

  OutsidePostgres holder(db.uri()), watcher(db.uri());
  ASSERT_TRUE(holder.ok() && watcher.ok());
  holder.run("BEGIN");
  holder.run("LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");

  // The storage thread takes Ann's request and waits on the lock.
  auto first = std::async(std::launch::async, [&] { return s.call("GET", "/api/me", "", ann); });
  ASSERT_TRUE(eventually([&] { return watcher.waiting_on_locks() == 1; }));
  // Two claims of Bo's login reward wait in the order they came: the first is paid.
  auto paid =
      std::async(std::launch::async, [&] { return s.call("POST", "/api/login/claim", "", bo); });
  ASSERT_TRUE(eventually([&] { return queue_length(s) == 1; }));
  auto again =
      std::async(std::launch::async, [&] { return s.call("POST", "/api/login/claim", "", bo); });
  ASSERT_TRUE(eventually([&] { return queue_length(s) == 2; }));
  // A client that asks and goes away before its answer.
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket gone(io);
    gone.connect({boost::asio::ip::make_address("127.0.0.1"), s.port()});
    const std::string request = "GET /api/me HTTP/1.1\r\nHost: x\r\nx-player: " + ann + "\r\n\r\n";
    boost::asio::write(gone, boost::asio::buffer(request));
    ASSERT_TRUE(eventually([&] { return queue_length(s) == 3; }));
  }
  // The queue is full: the next request is refused at once, while the lock is still held.
  HttpResult busy = s.call("GET", "/api/me", "", ann);
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.json["error"], "The server is busy. Please try again in a moment.");

  holder.run("COMMIT");
  EXPECT_EQ(first.get().status, 200);
  HttpResult paid_reply = paid.get();
  EXPECT_EQ(paid_reply.status, 200) << paid_reply.text;
  EXPECT_EQ(again.get().status, 409);
  // Everything was answered (the gone client's answer too), and the server goes on.
  ASSERT_TRUE(eventually([&] { return queue_length(s) == 0; }));
  EXPECT_EQ(s.call("GET", "/api/me", "", ann).status, 200);
}

}  // namespace
