// The program under a low limit of open files: one address cannot take every descriptor, and
// when the process does run out, it waits and tries again instead of spinning, and serves again
// once descriptors are free.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/support/server_process.hpp"

namespace fs = std::filesystem;
using namespace drovik::server::testing;

namespace {

// Plain TCP connections from `from` that never send a byte.
class IdleSockets {
 public:
  ~IdleSockets() { close_all(); }
  int open(const char* from, uint16_t port, int count) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0) break;
      sockaddr_in local{};
      local.sin_family = AF_INET;
      inet_pton(AF_INET, from, &local.sin_addr);
      sockaddr_in server{};
      server.sin_family = AF_INET;
      server.sin_port = htons(port);
      inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
      if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
          connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        continue;
      }
      _fds.push_back(fd);
      ++opened;
    }
    return opened;
  }
  void close_all() {
    for (int fd : _fds) ::close(fd);
    _fds.clear();
  }

 private:
  std::vector<int> _fds;
};

class Descriptors : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() /
           ("drovik-fds-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path _dir;
};

TEST_F(Descriptors, OneAddressCannotTakeThemAll) {
  ProcessOptions options;
  options.descriptor_limit = 256;
  ServerProcess s(DROVIK_SERVER_BIN, _dir / "s.db", _dir / "s.log", options);
  ASSERT_NE(s.port(), 0) << s.log();
  IdleSockets attacker;
  attacker.open("127.0.0.2", s.port(), 400);
  auto rooms = http_call_from(CallFrom{"127.0.0.3", {}}, s.port(), "GET", "/api/rooms");
  EXPECT_EQ(rooms.status, 200) << s.log();
}

TEST_F(Descriptors, RunningOutMeansWaitingNotSpinningAndServingAgainAfter) {
#ifdef DROVIK_SANITIZED
  // Boost.System 1.81 trips UBSan's vptr check on the errors of a process out of descriptors
  // (inside its error_category); the release build runs this test.
  GTEST_SKIP() << "not under the sanitizers";
#endif
  ProcessOptions options;
  options.descriptor_limit = 128;
  options.extra_args = {"--max-connections=100000", "--max-per-address=0"};
  ServerProcess s(DROVIK_SERVER_BIN, _dir / "s.db", _dir / "s.log", options);
  ASSERT_NE(s.port(), 0) << s.log();
  IdleSockets attacker;
  attacker.open("127.0.0.2", s.port(), 300);
  EXPECT_TRUE(s.log_shows("cannot accept a connection")) << s.log();
  attacker.close_all();
  int status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    status = http_call_from(CallFrom{"127.0.0.3", {}}, s.port(), "GET", "/api/rooms").status;
  }
  EXPECT_EQ(status, 200) << s.log();
}

}  // namespace
