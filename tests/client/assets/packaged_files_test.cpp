// Every image and sound the client asks for by name is packaged, in the format and size the
// screens draw and play it at.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "asset_files.hpp"

namespace drovik::test {
namespace {

std::string asset(const std::string& relative) {
  return source_dir() + "/client/assets/" + relative;
}

// Gives an empty list when the catalogue is missing or has no cards. A loop over it would then
// check nothing, so a test that relies on the ids has to assert that there are some.
std::vector<int> catalogue_ids() {
  std::vector<int> out;
  boost::json::value doc = load_catalogue();
  if (!doc.is_object() || !doc.as_object().contains("cards")) return out;
  for (const auto& c : doc.as_object().at("cards").as_array())
    out.push_back(int(c.as_object().at("id").as_int64()));
  return out;
}

// The pattern must hold exactly one int conversion. Two digits with a leading zero are the
// packaged naming: id 7 with "c%02d" gives "c07".
std::string card_name(const char* pattern, int id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, id);
  return buf;
}

// A fatal assertion leaves only this helper, not the test that called it, so one missing image
// does not stop the rest from being checked and reported.
void expect_png(const std::string& relative, std::uint32_t w, std::uint32_t h) {
  auto bytes = read_file(asset(relative));
  ASSERT_TRUE(bytes) << relative << " is missing";
  auto size = png_size(*bytes);
  ASSERT_TRUE(size) << relative << " is not a PNG";
  EXPECT_EQ(size->width, w) << relative;
  EXPECT_EQ(size->height, h) << relative;
}

TEST(PackagedCardImages, EveryCardHasBothSizesAndTheBacksExist) {
  auto ids = catalogue_ids();
  ASSERT_FALSE(ids.empty());
  for (int id : ids) {
    // The "h" image has twice the width and height of the "c" image, so both keep the same
    // proportions.
    expect_png("cards/" + card_name("c%02d", id) + ".png", 60, 96);
    expect_png("cards/" + card_name("h%02d", id) + ".png", 120, 192);
  }
  expect_png("cards/back.png", 60, 96);
  expect_png("cards/hback.png", 120, 192);
}

// Two cards drawn alike could not be told apart on the table.
TEST(PackagedCardImages, NoTwoCardsShareAnImage) {
  for (const char* pattern : {"c%02d", "h%02d"}) {
    // Starts anew for each pattern, so images are compared only within one size. Whole files are
    // compared, byte for byte: the same picture encoded in another way would count as different.
    std::set<std::string> seen;
    for (int id : catalogue_ids()) {
      auto bytes = read_file(asset("cards/" + card_name(pattern, id) + ".png"));
      ASSERT_TRUE(bytes);
      EXPECT_TRUE(seen.insert(*bytes).second) << card_name(pattern, id) << " repeats another card";
    }
    // The back goes in last, into the set that already holds the faces of its size, so a match
    // with any of them fails the insertion.
    auto back =
        read_file(asset(std::string("cards/") + (pattern[0] == 'c' ? "back" : "hback") + ".png"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(seen.insert(*back).second) << "the back repeats a face";
  }
}

// Icons are square, and their largest on-screen size is a whole multiple of the image, so they
// stay crisp when scaled.
TEST(PackagedIcons, ExistSquareAndScaleByWholeSteps) {
  // An icon's file stem under ui/ and the largest size it is drawn at, which bounds the image's
  // width.
  struct Icon {
    std::string name;
    std::uint32_t largest_use;
  };
  std::vector<Icon> icons = {{"coin", 48},       {"chest", 32},    {"lock", 24},
                             {"bot", 10},        {"nav_play", 48}, {"nav_rooms", 48},
                             {"nav_quests", 48}, {"nav_rank", 48}, {"nav_more", 48}};
  for (int i = 0; i < 12; ++i) icons.push_back({"avatar_" + std::to_string(i), 40});
  std::set<std::string> avatars;
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.name);
    auto bytes = read_file(asset("ui/" + icon.name + ".png"));
    ASSERT_TRUE(bytes) << "missing";
    auto size = png_size(*bytes);
    ASSERT_TRUE(size) << "not a PNG";
    EXPECT_EQ(size->width, size->height);
    // Fatal, because a width of zero would divide by zero in the remainder below.
    ASSERT_GT(size->width, 0u);
    EXPECT_LE(size->width, icon.largest_use);
    // For a largest use of 48, an image 16 wide passes (three whole steps) and one 32 wide fails
    // with a remainder of 16.
    EXPECT_EQ(icon.largest_use % size->width, 0u);
    // rfind with position 0 is a test for the prefix. Only avatars are compared with one another.
    if (icon.name.rfind("avatar_", 0) == 0) {
      EXPECT_TRUE(avatars.insert(*bytes).second) << "repeats another avatar";
    }
  }
}

// Requires a single channel and a length within the bounds, both ends included. As in expect_png,
// a fatal failure ends only the check of this one file.
void expect_vorbis(const std::string& relative, double min_seconds, double max_seconds) {
  auto bytes = read_file(asset(relative));
  ASSERT_TRUE(bytes) << relative << " is missing";
  auto info = vorbis_info(*bytes);
  ASSERT_TRUE(info) << relative << " is not an Ogg Vorbis stream";
  EXPECT_EQ(info->channels, 1) << relative;
  EXPECT_GE(info->seconds, min_seconds) << relative;
  EXPECT_LE(info->seconds, max_seconds) << relative;
}

TEST(PackagedSounds, EveryEffectStemIsAShortVorbisFile) {
  const std::vector<std::string> short_effects = {
      "select",    "select_alt", "confirm",   "confirm_alt", "cancel", "cancel_alt",  "bump",
      "hit_2",     "hit_4",      "launch_1",  "launch_3",    "land",   "coin_1",      "coin_3",
      "powerup_2", "powerup_3",  "powerup_4", "hurt_2",      "hurt_3", "explosion_3", "bounce"};
  for (const auto& stem : short_effects) expect_vorbis("sfx/8bit/" + stem + ".ogg", 0.02, 1.5);
  // The round's fanfare and the level-up may ring a little longer.
  for (const auto& stem : {"fanfare_1", "levelup"})
    expect_vorbis(std::string("sfx/8bit/") + stem + ".ogg", 0.5, 3.0);
}

// The bounds are in seconds: a track must last at least 40 and at most 90.
TEST(PackagedSounds, BackgroundTracksLastLongEnoughToLoop) {
  for (const auto& track : {"title", "summon"})
    expect_vorbis(std::string("music/bgm/") + track + ".ogg", 40.0, 90.0);
}

// The readers themselves: a truncated or foreign file is refused rather than misread.
TEST(AssetReaders, RejectWhatIsNotTheirFormat) {
  EXPECT_FALSE(png_size(""));
  EXPECT_FALSE(png_size("GIF89a........................"));
  auto png = read_file(asset("cards/back.png"));
  ASSERT_TRUE(png);
  // In a PNG the width fills bytes 16 to 19 and the height bytes 20 to 23, so this cut keeps the
  // signature and the width but loses the height.
  EXPECT_FALSE(png_size(png->substr(0, 20)));
  EXPECT_FALSE(vorbis_info(*png));
  auto ogg = read_file(asset("sfx/8bit/select.ogg"));
  ASSERT_TRUE(ogg);
  // Cutting the end leaves the start of the stream as it was, so a reader that looked only at the
  // identification header would accept it.
  EXPECT_FALSE(vorbis_info(ogg->substr(0, ogg->size() - 10))) << "a cut-off last page";
  // The page marker alone, with no page header after it.
  EXPECT_FALSE(vorbis_info("OggS"));
}

}  // namespace
}  // namespace drovik::test
