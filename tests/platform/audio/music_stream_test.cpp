// Music decoded while it plays: its state on a silent output, and what reaches a real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ogg_writer.hpp"
#include "platform/audio/music_stream.hpp"
#include "platform/core/clock.hpp"

namespace drovik::audio {
namespace {

// Encodes the piece in memory and shares it as constant bytes, so no file is needed.
std::shared_ptr<const std::string> tone_bytes(int channels, double seconds) {
  return std::make_shared<const std::string>(testing::encode_tone(channels, 22050, seconds));
}

TEST(MusicStream, OpensMonoAndStereoPiecesAndRejectsAnythingElse) {
  Device silent(Device::Mode::SILENT);
  for (int channels : {1, 2}) {
    auto stream = MusicStream::open(tone_bytes(channels, 0.5), silent);
    ASSERT_NE(stream, nullptr) << channels;
    EXPECT_EQ(stream->channels(), channels);
    EXPECT_EQ(stream->sample_rate(), 22050);
    EXPECT_NEAR(stream->duration(), 0.5, 0.01);
  }
  // Nothing at all, a correct opening mark with no valid stream after it, and a long run of one
  // byte: each must give null.
  for (const std::string& bytes :
       {std::string(), std::string("OggS not really"), std::string(4096, '\x7f')}) {
    EXPECT_EQ(MusicStream::open(std::make_shared<const std::string>(bytes), silent), nullptr);
  }
  EXPECT_EQ(MusicStream::open(nullptr, silent), nullptr);
  // The piece itself is valid here, so the refusal comes from the zero alone.
  EXPECT_EQ(MusicStream::open(tone_bytes(1, 0.5), silent, 0), nullptr);
}

TEST(MusicStream, SilentOutputKeepsThePlayingStateByTheClock) {
  // Time moves only through advance(), so nothing really waits. Starting at 5.0 shows that playing
  // time is measured from play() and not from zero.
  core::ScopedTestClock clock(5.0);
  Device silent(Device::Mode::SILENT);
  auto stream = MusicStream::open(tone_bytes(2, 0.5), silent);
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->is_playing());
  stream->play(false);
  stream->pump();
  clock.advance(0.4);
  EXPECT_TRUE(stream->is_playing());
  // Now 0.6 s after the start, past the 0.5 s piece.
  clock.advance(0.2);
  EXPECT_FALSE(stream->is_playing());
  stream->play(true);
  // Far beyond the length of the piece: with true it goes on until stop().
  clock.advance(60);
  EXPECT_TRUE(stream->is_playing());
  stream->stop();
  EXPECT_FALSE(stream->is_playing());
}

}  // namespace
}  // namespace drovik::audio
