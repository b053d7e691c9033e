/*
 * Checks where ShotFolder puts its pictures, how it numbers them and what it prints. The path
 * tests need only strings and folders, while the saving tests spawn take() on the scheduler and
 * step the harness until the frame has been handled. Standard output is captured around those
 * steps because the SHOT lines are part of the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/selfplay/shot_folder.hpp"
#include "platform/anim/scheduler.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

namespace fs = std::filesystem;

// The number is padded to two digits and grows to three at 100 instead of being cut.
TEST(ShotFolder, NamesFilesByNumberAndName) {
  ShotFolder shots("out/shots");
  EXPECT_EQ(shots.file_for(1, "onboard"), "out/shots/01_onboard.png");
  EXPECT_EQ(shots.file_for(12, "result_0"), "out/shots/12_result_0.png");
  EXPECT_EQ(shots.file_for(100, "end"), "out/shots/100_end.png");
}

TEST(ShotFolder, LivesUnderTheResourceFolder) {
  const fs::path path = ShotFolder::default_path();
  EXPECT_EQ(path.filename(), "shots");
  EXPECT_EQ(path.parent_path().filename(), "out");
  EXPECT_EQ(path.parent_path().parent_path().filename(), "tools");
  // Three levels up from tools/out/shots must be the real resource root, which the card data
  // proves.
  EXPECT_TRUE(fs::exists(path.parent_path().parent_path().parent_path() / "data" / "cards.json"));
}

TEST(ShotFolder, AnInstalledGameOrAReadOnlyFolderKeepsThemInThePerUserDataFolder) {
  test::ScreenHarness h;
  const fs::path base = h.data_dir();
  const fs::path resources = base / "res";
  fs::create_directories(resources);
  EXPECT_EQ(ShotFolder::choose_path(resources.string(), false, (base / "user").string()),
            (resources / "tools" / "out" / "shots").string());
  EXPECT_EQ(ShotFolder::choose_path(resources.string(), true, (base / "user").string()),
            (base / "user" / "shots").string())
      << "an installed game never writes beside its resources";
  std::ofstream(base / "blocked") << "x";  // a file where the folder would have to be made
  // A plain file stands where a folder is needed, so making the path fails and the user folder is
  // chosen although the game is not marked as installed.
  EXPECT_EQ(ShotFolder::choose_path((base / "blocked").string(), false, (base / "user").string()),
            (base / "user" / "shots").string());
}

TEST(ShotFolder, SavesNumberedFramesAndPrintsOneLineEach) {
  test::ScreenHarness h;
  // None of these three levels exists yet, so make() has to create the parents too.
  const fs::path folder = fs::path(h.data_dir()) / "a" / "b" / "shots";
  ShotFolder shots(folder.string());
  ASSERT_TRUE(shots.make());
  core::Lifetime life;
  ::testing::internal::CaptureStdout();
  anim::spawn(life.token(), shots.take("onboard"));
  h.step(1);
  EXPECT_FALSE(fs::exists(folder / "01_onboard.png"));  // two frames are drawn first
  h.step(2);
  // The first shot has had its three frames and is finished, so the second one gets number 2.
  anim::spawn(life.token(), shots.take("home_login"));
  h.step(3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "SHOT onboard\nSHOT home_login\n");
  // The size only tells a written picture from an empty file; the content is not checked.
  EXPECT_GT(fs::file_size(folder / "01_onboard.png"), 100u);
  EXPECT_GT(fs::file_size(folder / "02_home_login.png"), 100u);
  EXPECT_EQ(shots.count(), 2);
}

TEST(ShotFolder, AFrameThatCannotBeSavedKeepsItsNumberAndPrintsNoShotLine) {
  test::ScreenHarness h;
  const fs::path blocker = fs::path(h.data_dir()) / "file";
  std::ofstream(blocker) << "x";
  // The parent is a regular file, so the folder cannot be made and the later save must fail.
  ShotFolder shots((blocker / "shots").string());
  EXPECT_FALSE(shots.make());
  core::Lifetime life;
  ::testing::internal::CaptureStdout();
  anim::spawn(life.token(), shots.take("onboard"));
  h.step(3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The failed shot has used up number 1, so the next file is 02 and later numbers do not shift.
  EXPECT_EQ(shots.count(), 1);
  EXPECT_EQ(shots.file_for(shots.count() + 1, "home"),
            (blocker / "shots" / "02_home.png").string());
}

}  // namespace
}  // namespace drovik
