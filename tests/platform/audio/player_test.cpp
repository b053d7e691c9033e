/*
 * Checks when a player reports itself as playing, on a silent device and on the default output. On
 * the silent device a replaceable test clock moves time forward, so those checks are exact and
 * take no real time. On the default output real time passes, so those cases use long tones or poll
 * with a deadline. Every tone is encoded in memory and decoded for the device its player uses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "ogg_writer.hpp"
#include "platform/audio/player.hpp"
#include "platform/core/args.hpp"
#include "platform/core/clock.hpp"

namespace drovik::audio {
namespace {

std::shared_ptr<const Sound> tone(Device& output, double seconds, int channels = 1) {
  return Sound::decode(testing::encode_tone(channels, 22050, seconds), output);
}

TEST(Player, SilentOutputKeepsThePlayingStateByTheClock) {
  core::ScopedTestClock clock(10.0);
  Device silent(Device::Mode::SILENT);
  EXPECT_FALSE(silent.is_open());
  EXPECT_EQ(silent.name(), "");
  Player player(silent);
  player.play();  // nothing to play yet
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.play_count(), 0u);

  player.set_sound(tone(silent, 0.5));
  player.set_pitch_scale(2.0);  // twice as fast: over after 0.25 s
  player.play();
  // The clock stops at 0.2 s and then at 0.3 s, on either side of the end at 0.25 s. Without the
  // pitch scale the 0.5 s tone would still be playing at the second stop.
  clock.advance(0.2);
  EXPECT_TRUE(player.is_playing());
  clock.advance(0.1);
  EXPECT_FALSE(player.is_playing());

  player.set_loop(true);
  player.play();
  // Thirty seconds is far past one pass of the tone, so only looping can keep the state true until
  // stop().
  clock.advance(30);
  EXPECT_TRUE(player.is_playing());
  player.stop();
  EXPECT_FALSE(player.is_playing());
  // The play() without a sound was not counted, and stop() leaves the count alone.
  EXPECT_EQ(player.play_count(), 2u);

  // Looping is still on here, yet without a sound there is nothing to start.
  player.set_sound(nullptr);
  player.play();
  EXPECT_FALSE(player.is_playing());
}

TEST(Player, SettingsAreKeptAndClamped) {
  Device silent(Device::Mode::SILENT);
  Player player(silent);
  struct Case {
    double pitch;
    double kept;
  };
  // The kept range runs from 0.01 to 8. NaN needs a rule of its own, because it compares false
  // with both limits; it becomes the neutral 1.0.
  for (const Case c : {Case{1.06, 1.06}, Case{0.0, 0.01}, Case{100.0, 8.0}, Case{NAN, 1.0}}) {
    player.set_pitch_scale(c.pitch);
    EXPECT_DOUBLE_EQ(player.pitch_scale(), c.kept) << c.pitch;
  }
  player.set_volume_db(-60.0);
  EXPECT_DOUBLE_EQ(player.volume_db(), -60.0);
  player.set_volume_db(-INFINITY);  // silence, not an error
  player.set_loop(true);
  EXPECT_TRUE(player.loop());
}

TEST(Player, TwelveAndMorePlayAtOnceOnTheDefaultOutput) {
  // Tests run with the null driver: a real output that plays into nothing (or none at all).
  Device output;
  if (core::env("ALSOFT_DRIVERS") == "null") {
    EXPECT_TRUE(output.is_open());
    EXPECT_FALSE(output.name().empty());
  }
  auto sound = tone(output, 2.0, 2);
  ASSERT_TRUE(sound);
  if (output.is_open()) {
    EXPECT_NE(sound->buffer(), 0u);
  }
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < 16; ++i) {
    players.push_back(std::make_unique<Player>(output));
    players.back()->set_sound(sound);
    players.back()->set_volume_db(-6.0);
    // The fastest voice runs at 0.94 + 0.15 = 1.09, so its 2 s tone lasts about 1.83 s. That
    // leaves time for the checks below while all 16 still play.
    players.back()->set_pitch_scale(0.94 + 0.01 * i);
    players.back()->play();
  }
  for (const auto& player : players) EXPECT_TRUE(player->is_playing());
  players.front()->play();  // a restart of a playing voice
  EXPECT_TRUE(players.front()->is_playing());
  EXPECT_EQ(players.front()->play_count(), 2u);
  // All players share one sound, so stopping one must not silence its neighbour.
  players[3]->stop();
  EXPECT_FALSE(players[3]->is_playing());
  EXPECT_TRUE(players[4]->is_playing());
}

TEST(Player, AShortSoundEndsByItself) {
  Device output;
  Player player(output);
  player.set_sound(tone(output, 0.05));
  player.play();
  EXPECT_TRUE(player.is_playing());
  // Both the output and the silent stand-in end it after its length; allow for a slow machine.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline keeps a player that never ends from hanging the test; the check after the loop
  // then fails instead.
  while (player.is_playing() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(player.is_playing());
}

TEST(Player, SoundsAndPlayersMayOutliveTheirDevice) {
  std::shared_ptr<const Sound> sound;
  std::unique_ptr<Player> player;
  {
    Device output;
    sound = tone(output, 0.3);
    player = std::make_unique<Player>(output);
    player->set_sound(sound);
    player->play();
  }
  // The device went first, while the tone was still playing. The player still holds its sound, and
  // both are then released with no device left.
  EXPECT_TRUE(player->sound());
  player.reset();
  sound.reset();
}

}  // namespace
}  // namespace drovik::audio
