/*
 * Checks how the player's record is loaded over defaults, changed by server snapshots and written
 * back as JSON. Each test works in its own temporary folder: it may prepare a save file, opens a
 * Store on it, and then compares the record in memory, the volumes passed to the sound service and
 * the bytes on disk. Loading happens in the constructor, so files, arguments and environment must
 * be set up before a Store is created. The last tests let the Store choose its own path from the
 * process arguments and an environment variable.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "platform/core/args.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so results can be compared exactly; a file that cannot
// be opened reads as an empty string.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of this statement, so a Store opened on
  // the next line sees the whole text.
  std::ofstream(path, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : sound(silent_sfx_backend()) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string rather than a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "drovik-store-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    file = folder / "save.json";
  }
  ~StoreTest() override { fs::remove_all(folder); }

  // The Store is built directly in the caller's variable, so no copy or move takes place.
  Store open() { return Store(sound, file.string()); }
  // Every entry of the folder except the save file itself: leftovers of a write.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path() != file) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Stores write their volumes into this object. It belongs to the fixture and so outlives the
  // Stores that a test body creates.
  Sfx sound;
  fs::path folder;
  fs::path file;
};

TEST_F(StoreTest, NoFileGivesTheDefaultsInOrder) {
  Store store = open();
  // Comparing text checks the order of the keys as well as their values; Boost.JSON writes 0.8 as
  // 8E-1.
  EXPECT_EQ(
      json::write(store.data),
      R"({"account":{},"name":"","avatar":0,"sfx":8E-1,"music":5E-1,"last_room":"","seen_rules":false,"kind_marks":false})");
  // Opening a Store writes nothing; the file appears with the first save.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(sound.sfx_volume, 0.8);
  EXPECT_EQ(sound.music_volume(), 0.5);
}

TEST_F(StoreTest, StoredKeysReplaceTheDefaultsAtTheTopLevel) {
  // The integer 0 for sfx must be accepted as a volume too, and must not be mistaken for an absent
  // key that would bring back 0.8.
  write_text(file, R"({"sfx":0,"music":0.25,"account":{"id":"p1"},"name":"Ana"})");
  Store store = open();
  EXPECT_EQ(sound.sfx_volume, 0.0);
  EXPECT_EQ(sound.music_volume(), 0.25);
  EXPECT_EQ(json::write(store.data["account"]), R"({"id":"p1"})");  // replaced whole
  EXPECT_EQ(json::get_text(store.data, "name"), "Ana");
  EXPECT_EQ(json::get_int(store.data, "avatar"), 0);
  EXPECT_EQ(json::get_text(store.data, "last_room"), "");
  EXPECT_FALSE(json::get_flag(store.data, "seen_rules"));
}

TEST_F(StoreTest, FileThatIsNotAnObjectLeavesTheDefaultsUntilTheNextSave) {
  // An array, an object cut off half way, a number, an empty file and a string: valid JSON of the
  // wrong kind is handled like broken text.
  const char* bad_files[] = {"[1,2,3]", R"({"name":"Ana","sfx":)", "42", "", "\"text\""};
  for (const char* bad : bad_files) {
    write_text(file, bad);
    Store store = open();
    EXPECT_EQ(json::write(store.data), json::write(Store::defaults())) << bad;
    EXPECT_EQ(read_text(file), bad) << "left untouched until saved";
    ASSERT_TRUE(store.save());
    EXPECT_EQ(json::parse_object(read_text(file)), Store::defaults()) << bad;
  }
}

TEST_F(StoreTest, UnknownKeysSurviveLoadAndSave) {
  write_text(file, R"({"autotest":true,"future":{"x":[1,2]}})");
  {
    // The inner scope ends this Store before the next one opens, so the file alone carries the
    // keys across.
    Store store = open();
    store.data["name"] = "Bo";
    ASSERT_TRUE(store.save());
  }
  Store again = open();
  EXPECT_TRUE(json::get_flag(again.data, "autotest"));
  EXPECT_EQ(json::write(again.data["future"]), R"({"x":[1,2]})");
  EXPECT_EQ(json::get_text(again.data, "name"), "Bo");
}

TEST_F(StoreTest, SaveIsPrivateAndLeavesNoTemporaryFile) {
  write_text(file, "{}");
  ::chmod(file.c_str(), 0644);
  // The file was made readable by others just above, so the 0600 mode found below must come from
  // the save and not from the file's earlier mode.
  Store store = open();
  store.data["account"] = boost::json::object{{"id", "p1"}, {"token", "secret"}};
  ASSERT_TRUE(store.save());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file-type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(
      json::get_text(json::get_object(*json::parse_object(read_text(file)), "account"), "token"),
      "secret");
}

TEST_F(StoreTest, FailedWriteKeepsTheOldFileWhole) {
  Store store = open();
  store.data["name"] = "Old";
  ASSERT_TRUE(store.save());
  const std::string before = read_text(file);

  // A file-size limit makes the write fail part way, as a full disk would.
  store.data["name"] = std::string(64 * 1024, 'x');
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit tiny = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again. 1024 bytes is far less than the 64 KiB name needs.
  tiny.rlim_cur = 1024;
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored, the write returns an error instead.
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  // The result is kept and checked later, because the limit covers the whole process and should be
  // lifted before anything else writes a file.
  const bool saved_ok = store.save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(read_text(file), before);
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(StoreTest, StartUpRemovesTheStaleTemporariesOfItsOwnFileOnly) {
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto old_file = [&](const std::string& name) {
    write_text(folder / name, "{\"half\":");
    // The time is set after the text is written, since writing would make the file new again.
    fs::last_write_time(folder / name, an_hour_ago);
  };
  old_file(".save.json.AbC123");  // left by an interrupted save
  old_file(".save.json.zz9ZZ9");
  old_file(".save.json.abc");                     // not a name a save makes
  old_file(".other.json.AbC123");                 // another file's
  old_file("save.json.AbC123");                   // not hidden
  write_text(folder / ".save.json.New456", "{");  // a save of another running copy, just begun
  fs::create_directory(folder / ".save.json.Dir789");
  fs::last_write_time(folder / ".save.json.Dir789", an_hour_ago);
  old_file("elsewhere");
  // Both the link's name and its target's age would fit a stale temporary, so its survival shows
  // that links are not followed or removed.
  fs::create_symlink(folder / "elsewhere", folder / ".save.json.Lnk000");
  write_text(file, R"({"name":"KIM"})");

  Store store = open();
  EXPECT_EQ(json::get_text(store.data, "name"), "KIM");
  std::vector<std::string> left = leftovers();
  // Directory iteration has no defined order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  // Of all the entries, just the first two are gone: old regular files named with a dot, the save
  // file's name, a dot and six characters.
  EXPECT_EQ(left, (std::vector<std::string>{".other.json.AbC123", ".save.json.Dir789",
                                            ".save.json.Lnk000", ".save.json.New456",
                                            ".save.json.abc", "elsewhere", "save.json.AbC123"}));
}

TEST_F(StoreTest, SaveIntoAMissingFolderFailsQuietly) {
  Store store(sound, (folder / "gone" / "save.json").string());
  EXPECT_FALSE(store.save());
  EXPECT_EQ(json::get_text(store.data, "name"), "");  // the record itself is intact
}

TEST_F(StoreTest, SnapshotWithProfileCopiesNameAndAvatarAndSaves) {
  Store store = open();
  int changes = 0;
  store.changed.connect([&] { ++changes; });
  boost::json::object snapshot{{"profile", {{"name", "Ana"}, {"avatar", 7.0}, {"coins", 1500}}}};
  store.set_me(snapshot);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(json::get_text(store.data, "name"), "Ana");
  // The snapshot carries 7.0, a double, and the record must hold it as an integer.
  EXPECT_TRUE(store.data["avatar"].is_int64());
  EXPECT_EQ(json::get_int(store.data, "avatar"), 7);
  EXPECT_EQ(store.me, snapshot);
  EXPECT_EQ(store.coins(), 1500);
  const auto saved = json::parse_object(read_text(file));
  ASSERT_TRUE(saved);
  EXPECT_EQ(json::get_text(*saved, "name"), "Ana");
  EXPECT_EQ(json::get_int(*saved, "avatar"), 7);
}

TEST_F(StoreTest, AProfileWithoutNameOrAvatarKeepsTheSavedOnes) {
  Store store = open();
  store.data["name"] = "Saved";
  store.data["avatar"] = 4;
  // Each field is copied on its own: this profile has neither, and the next one changes the avatar
  // while the name stays.
  store.set_me(boost::json::object{{"profile", {{"coins", 10}}}});
  EXPECT_EQ(json::get_text(store.data, "name"), "Saved");
  EXPECT_EQ(json::get_int(store.data, "avatar"), 4);
  store.set_me(boost::json::object{{"profile", {{"avatar", 9}}}});
  EXPECT_EQ(json::get_text(store.data, "name"), "Saved");
  EXPECT_EQ(json::get_int(store.data, "avatar"), 9);
}

TEST_F(StoreTest, SnapshotWithoutProfileOnlyNotifies) {
  Store store = open();
  int changes = 0;
  store.changed.connect([&] { ++changes; });
  store.set_me(boost::json::object{{"login", {{"canClaim", true}}}});
  EXPECT_EQ(changes, 1);
  // Without a profile nothing in the record changes, so no save is made.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(json::write(store.data), json::write(Store::defaults()));
  EXPECT_TRUE(store.profile().empty());
}

TEST_F(StoreTest, CoinsBeforeTheFirstSnapshotAreZero) {
  Store store = open();
  EXPECT_TRUE(store.profile().empty());
  EXPECT_EQ(store.coins(), 0);
  EXPECT_EQ(store.claimable(), 0);
}

TEST_F(StoreTest, ClaimableCountsLoginFinishedQuestsAndBonus) {
  struct Case {
    const char* snapshot;
    int claimable;
  };
  // The first row counts the login and the 3 of 3 quest; 1 of 3 is unfinished, 5 of 5 is already
  // claimed and the bonus is not ready. In the third, 9.7 reaches a goal of 9 and the bonus adds
  // one. In the last, "yes" is not a boolean and the bonus is not an object, so neither counts.
  const Case cases[] = {
      {R"({"login":{"canClaim":true},"quests":{"daily":[{"progress":3,"goal":3},)"
       R"({"progress":1,"goal":3},{"progress":5,"goal":5,"claimed":true}],"weekly":[],)"
       R"("bonus":{"ready":false}}})",
       2},
      {R"({})", 0},
      {R"({"quests":{"weekly":[{"progress":9.7,"goal":9}],"bonus":{"ready":true}}})", 2},
      {R"({"quests":{"daily":[{"progress":2.9,"goal":3},{"goal":0}],"weekly":"x"}})", 1},
      {R"({"login":{"canClaim":"yes"},"quests":{"bonus":true}})", 0},
  };
  Store store = open();
  for (const Case& c : cases) {
    // Assigned directly rather than through set_me(), so the count is tested without a save or a
    // notification.
    store.me = *json::parse_object(c.snapshot);
    EXPECT_EQ(store.claimable(), c.claimable) << c.snapshot;
  }
}

TEST_F(StoreTest, ScriptedModesUseTheirOwnFile) {
  struct Case {
    std::vector<std::string> args;
    const char* file_name;
  };
  const Case cases[] = {
      {{}, "drovik.json"},
      {{"--scrolltest"}, "drovik_test.json"},
      {{"--autotest", "--rounds=2"}, "drovik_test.json"},
      {{"--scrolltest=1"}, "drovik.json"},  // only the exact argument counts
  };
  ::setenv("DROVIK_DATA_DIR", folder.c_str(), 1);
  for (const Case& c : cases) {
    core::ScopedTestArgs args(c.args);
    // With no path given, the Store picks its file while being constructed, so the arguments and
    // the folder variable must already be in place.
    Store store(sound);
    EXPECT_EQ(fs::path(store.path()), folder / c.file_name);
    ASSERT_TRUE(store.save());
  }
  ::unsetenv("DROVIK_DATA_DIR");
  // Saving under --scrolltest wrote the test file only; the plain run wrote the player's.
  EXPECT_TRUE(fs::exists(folder / "drovik_test.json"));
  EXPECT_TRUE(fs::exists(folder / "drovik.json"));
}

TEST_F(StoreTest, ScrolltestNeverTouchesThePlayersSave) {
  ::setenv("DROVIK_DATA_DIR", folder.c_str(), 1);
  write_text(folder / "drovik.json", R"({"name":"Player"})");
  {
    core::ScopedTestArgs args({"--scrolltest"});
    Store store(sound);
    // The empty name shows that the player's file is not read in this mode either.
    EXPECT_EQ(json::get_text(store.data, "name"), "");
    store.data["name"] = "Robot";
    ASSERT_TRUE(store.save());
  }
  ::unsetenv("DROVIK_DATA_DIR");
  EXPECT_EQ(read_text(folder / "drovik.json"), R"({"name":"Player"})");
  EXPECT_EQ(json::get_text(*json::parse_object(read_text(folder / "drovik_test.json")), "name"),
            "Robot");
}

}  // namespace
}  // namespace drovik
