// drovik-server --web: the page at "/" and the API beside it, on one origin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/server/support/server_fixture.hpp"

namespace drovik::server::testing {
namespace {

namespace fs = std::filesystem;

// The tests start a whole server with a web folder, without one and with one that does not exist,
// and look at what is answered over HTTP or at the error from the start. make_page writes a folder
// of two files and returns its path; the test that uses it removes it at the end.
class WebPage : public ::testing::Test {
 protected:
  // A folder of this process's own: two suites run side by side must not remove each other's.
  static fs::path make_page() {
    const fs::path dir =
        fs::temp_directory_path() / ("drovik-web-page-test-" + std::to_string(::getpid()));
    // A process id can come round again, so files left by an earlier run are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "index.html") << "<!doctype html><title>Drovik</title>";
    std::ofstream(dir / "drovik.js") << "var Module = {};";
    return dir;
  }
};

TEST_F(WebPage, ThePageAndTheApiShareTheServer) {
  ServerConfig config = fast_config();
  // Set before the server is built from the config.
  config.web_dir = make_page().string();
  RunningServer server(config);
  const HttpResult page = server.call("GET", "/?autotest&rounds=2");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.text.find("<title>Drovik</title>"), std::string::npos);
  EXPECT_EQ(server.call("GET", "/drovik.js").text, "var Module = {};");
  EXPECT_EQ(server.call("GET", "/nothing.js").status, 404);
  EXPECT_EQ(server.call("GET", "/api/health").status, 200);
  EXPECT_EQ(server.call("GET", "/api/nothing").status, 404);
  // A JSON body shows that the API answered this 404 itself.
  EXPECT_FALSE(server.call("GET", "/api/nothing").json.empty());
  fs::remove_all(config.web_dir);
}

TEST_F(WebPage, WithoutTheOptionNothingButTheApiIsServed) {
  RunningServer server;
  EXPECT_EQ(server.call("GET", "/").status, 404);
  EXPECT_EQ(server.call("GET", "/api/health").status, 200);
}

TEST_F(WebPage, AFolderThatCannotBeServedStopsTheStart) {
  ServerConfig config = fast_config();
  // This path is never created, so the start fails and the reason comes back in the error text.
  config.web_dir = (fs::temp_directory_path() / "drovik-web-page-missing").string();
  std::string error;
  EXPECT_FALSE(Server::create(config, error));
  EXPECT_NE(error.find("cannot serve the web client"), std::string::npos) << error;
}

}  // namespace
}  // namespace drovik::server::testing
