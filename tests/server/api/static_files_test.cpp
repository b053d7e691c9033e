// The web client's files as the server hands them out: types, compression, revalidation, and
// nothing outside the folder.
#include "server/api/static_files.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace drovik::server {
namespace {

namespace fs = std::filesystem;

// The tests write a small web folder under the system's temporary directory, load it with
// StaticFiles::load and call get() directly, with no server or socket in between. get() takes the
// request's target, the encodings the client accepts and the tag of the copy it already has. SetUp
// builds the folder anew before each test and TearDown removes it, so a test may change its files.
// gunzip turns a compressed body back into text that can be compared with what was written.
std::string gunzip(const std::string& data) {
  z_stream z{};
  // 15 is the largest window; adding 16 makes zlib expect a gzip header instead of its own.
  inflateInit2(&z, 15 + 16);
  // The single inflate call needs room for the whole output; 1 MiB is far more than the 4000 bytes
  // it is used for.
  std::string out(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  // Cuts off the unused zero bytes, which would otherwise make the comparison fail.
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this suite do not share a folder.
    _dir = fs::temp_directory_path() /
           ("drovik-static-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir / "sub");
    write("index.html", "<!doctype html><title>Drovik</title>" + std::string(2000, ' '));
    write("drovik.wasm", std::string(4000, 'w'));
    write("drovik.js", "var Module;" + std::string(3000, ';'));
    write("icon-192.png", "\x89PNG not really");
    write("sub/deep.json", "{}");
    // A real file beside the served folder: a 404 for a path that climbs to it cannot come from
    // the file being absent.
    fs::create_directories(_dir.parent_path() / "drovik-static-outside");
    std::ofstream(_dir.parent_path() / "drovik-static-outside" / "secret.txt") << "secret";
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Binary mode keeps the bytes as given, with no change of line ends.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(_dir / name, std::ios::binary) << text;
  }
  std::unique_ptr<StaticFiles> load() {
    std::string error;
    auto files = StaticFiles::load(_dir.string(), error);
    EXPECT_TRUE(files) << error;
    return files;
  }

  fs::path _dir;
};

TEST_F(StaticFilesTest, EachFileComesWithTheContentTypeOfItsExtension) {
  const auto files = load();
  struct Case {
    const char* target;
    const char* type;
  };
  for (const Case& c :
       {Case{"/", "text/html; charset=utf-8"}, Case{"/index.html", "text/html; charset=utf-8"},
        Case{"/drovik.wasm", "application/wasm"},
        Case{"/drovik.js", "text/javascript; charset=utf-8"}, Case{"/icon-192.png", "image/png"},
        Case{"/sub/deep.json", "application/json"},
        Case{"/?autotest&rounds=2", "text/html; charset=utf-8"}}) {
    const StaticReply reply = files->get(c.target, "", "");
    EXPECT_EQ(reply.status, 200) << c.target;
    EXPECT_EQ(reply.content_type, c.type) << c.target;
    // "no-cache" lets a browser keep the file but makes it ask again before each use, which is
    // when the tag comes into play.
    EXPECT_EQ(reply.cache_control, "no-cache") << c.target;
  }
  EXPECT_EQ(content_type_for("drovik.data"), "application/octet-stream");
  EXPECT_EQ(content_type_for("manifest.webmanifest"), "application/manifest+json");
}

TEST_F(StaticFilesTest, CompressesForClientsThatAcceptGzipAndOnlyThen) {
  const auto files = load();
  struct Case {
    const char* accept;
    bool gzip;
  };
  // "gzip;q=0" names gzip in order to refuse it, and "xgzip" merely contains the word, so a plain
  // text search would get both wrong.
  for (const Case& c :
       {Case{"gzip, deflate, br", true}, Case{"br;q=1.0, gzip;q=0.5", true}, Case{"*", true},
        Case{"", false}, Case{"gzip;q=0", false}, Case{"deflate", false}, Case{"xgzip", false}}) {
    const StaticReply reply = files->get("/drovik.wasm", c.accept, "");
    EXPECT_EQ(reply.content_encoding, c.gzip ? "gzip" : "") << c.accept;
    EXPECT_EQ(c.gzip ? gunzip(reply.body) : reply.body, std::string(4000, 'w')) << c.accept;
    // 4000 equal bytes shrink to very little, so a body of 200 bytes or more was not really
    // compressed.
    if (c.gzip) {
      EXPECT_LT(reply.body.size(), 200u) << c.accept;
    }
  }
  // Already-compressed images go as they are.
  EXPECT_EQ(files->get("/icon-192.png", "gzip", "").content_encoding, "");
}

TEST_F(StaticFilesTest, AnUnchangedFileIsNotSentAgain) {
  const auto files = load();
  const StaticReply first = files->get("/drovik.js", "gzip", "");
  // An empty tag would turn the second request into another first one.
  ASSERT_FALSE(first.etag.empty());
  const StaticReply again = files->get("/drovik.js", "gzip", first.etag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(files->get("/drovik.js", "gzip", "\"other\"").status, 200);
  EXPECT_NE(files->get("/index.html", "", "").etag, first.etag);
}

TEST_F(StaticFilesTest, OnlyTheFolderItReadIsServed) {
  const auto files = load();
  // Climbing out directly, through a subfolder and with encoded dots, then an absolute path and a
  // folder's own name.
  for (const char* target : {"/missing.js", "/../drovik-static-outside/secret.txt",
                             "/sub/../../drovik-static-outside/secret.txt", "/%2e%2e/secret.txt",
                             "//etc/passwd", "/sub"}) {
    const StaticReply reply = files->get(target, "", "");
    EXPECT_EQ(reply.status, 404) << target;
    // Several targets contain the word themselves, so this also fails if the reply repeats the
    // path.
    EXPECT_EQ(reply.body.find("secret"), std::string::npos) << target;
  }
}

// handles() needs no loaded folder: it decides by method and target alone, and "/api" without a
// slash already belongs to the API.
TEST_F(StaticFilesTest, TheApiAndOtherMethodsAreNotItsToAnswer) {
  EXPECT_TRUE(StaticFiles::handles("GET", "/"));
  EXPECT_TRUE(StaticFiles::handles("HEAD", "/drovik.wasm"));
  EXPECT_FALSE(StaticFiles::handles("POST", "/"));
  EXPECT_FALSE(StaticFiles::handles("GET", "/api/me"));
  EXPECT_FALSE(StaticFiles::handles("GET", "/api"));
}

TEST_F(StaticFilesTest, AFolderWithoutAPageOrTooManyFilesIsRefused) {
  std::string error;
  EXPECT_FALSE(StaticFiles::load((_dir / "nowhere").string(), error));
  EXPECT_NE(error.find("no folder"), std::string::npos);
  fs::remove(_dir / "index.html");
  EXPECT_FALSE(StaticFiles::load(_dir.string(), error));
  EXPECT_NE(error.find("no index.html"), std::string::npos);
  // The page is back, so only the number of files can be the reason now: the fixture's 5 and
  // MAX_FILES more.
  write("index.html", "<p>");
  for (std::size_t i = 0; i < StaticFiles::MAX_FILES; ++i) write("f" + std::to_string(i), "x");
  EXPECT_FALSE(StaticFiles::load(_dir.string(), error));
  EXPECT_NE(error.find("more than"), std::string::npos);
}

}  // namespace
}  // namespace drovik::server
