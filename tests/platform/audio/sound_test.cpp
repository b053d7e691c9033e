/*
 * Checks the way from encoded bytes to a playable sound, and the conversion between decibels and
 * linear gain. Generated tones are the good input; damaged, missing or unsupported ones must give
 * an empty result. The sound case runs on a silent device, so it needs no audio hardware. It also
 * points a process-wide environment variable at its own folder and has to put it back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ogg_writer.hpp"
#include "platform/audio/ogg_decode.hpp"
#include "platform/audio/sound.hpp"
#include "platform/audio/volume.hpp"
#include "platform/core/args.hpp"
#include "platform/core/paths.hpp"

namespace drovik::audio {
namespace {

TEST(OggDecode, MonoAndStereoStreamsKeepTheirShape) {
  struct Case {
    int channels;
    int rate;
    double seconds;
  };
  for (const Case c : {Case{1, 22050, 0.25}, Case{2, 44100, 0.5}, Case{1, 8000, 1.0}}) {
    const std::string ogg = testing::encode_tone(c.channels, c.rate, c.seconds);
    ASSERT_FALSE(ogg.empty());
    auto pcm = decode_ogg(ogg);
    ASSERT_TRUE(pcm) << c.channels << "ch " << c.rate;
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->sample_rate, c.rate);
    // The length may be off by a hundredth of a second: for 0.25 s at 22050 Hz, 5512.5 frames are
    // expected, give or take 220.5.
    EXPECT_NEAR(static_cast<double>(pcm->frames()), c.seconds * c.rate, c.rate * 0.01);
    // A decoder that returned the right number of silent frames would pass the checks above; the
    // peak catches it.
    int peak = 0;
    for (auto sample : pcm->samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 8000);  // the tone is there at about half scale
  }
}

TEST(OggDecode, AnythingElseIsRejected) {
  const std::string ogg = testing::encode_tone(1, 8000, 0.2);
  // The last input is the start of a real stream, cut inside its first page, so a correct
  // beginning alone must not be enough.
  const std::string inputs[] = {"", "not an ogg file at all", std::string(4096, '\0'),
                                ogg.substr(0, 40)};
  for (const auto& input : inputs) EXPECT_FALSE(decode_ogg(input)) << input.size() << " bytes";
}

TEST(Sound, LoadsFromFilesAndResourcesAndRejectsWhatItCannotPlay) {
  Device silent(Device::Mode::SILENT);
  testing::TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string tone = testing::encode_tone(2, 22050, 0.4);
  const std::string path = folder.write("tone.ogg", tone);
  auto sound = Sound::load_file(path, silent);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels(), 2);
  EXPECT_NEAR(sound->duration(), 0.4, 0.01);
  EXPECT_EQ(sound->buffer(), 0u);  // nothing to hold it on a silent output

  // Each failure comes from a different stage: no file, a file with the Ogg page marker but no
  // valid page behind it, and a well-formed stream with too many channels.
  EXPECT_FALSE(Sound::load_file(folder.path() + "/missing.ogg", silent));
  EXPECT_FALSE(Sound::load_file(folder.write("bad.ogg", "OggS but not really"), silent));
  EXPECT_FALSE(Sound::decode(testing::encode_tone(3, 8000, 0.2), silent));  // 3 channels

  std::filesystem::create_directories(folder.path() + "/assets/sfx/8bit");
  folder.write("assets/sfx/8bit/select.ogg", tone);
  // The checks up to the restore are EXPECTs, which carry on after a failure. An ASSERT would
  // return early and leave the changed variable to later tests.
  const auto saved = core::env("DROVIK_RESOURCES");
  setenv("DROVIK_RESOURCES", folder.path().c_str(), 1);
  EXPECT_TRUE(core::resource_exists("assets/sfx/8bit/select.ogg"));
  EXPECT_FALSE(core::resource_exists("assets/sfx/8bit/none.ogg"));
  EXPECT_TRUE(Sound::load_resource("assets/sfx/8bit/select.ogg", silent));
  EXPECT_FALSE(Sound::load_resource("assets/sfx/8bit/none.ogg", silent));
  if (saved) {
    setenv("DROVIK_RESOURCES", saved->c_str(), 1);
  } else {
    unsetenv("DROVIK_RESOURCES");
  }
}

TEST(Volume, DecibelsFromLinearAndBack) {
  struct Case {
    double linear;
    double db;
  };
  for (const Case c : {Case{1.0, 0.0}, Case{0.1, -20.0}, Case{0.001, -60.0}, Case{2.0, 6.0206},
                       Case{0.0001, -80.0}}) {
    // A factor of 2 is 20 * log10(2) = 6.0206 dB. The way back uses a relative tolerance, since a
    // fixed 1e-3 would accept even 0 for the expected 0.0001.
    EXPECT_NEAR(linear_to_db(c.linear), c.db, 1e-3) << c.linear;
    EXPECT_NEAR(db_to_linear(c.db), c.linear, c.linear * 1e-3) << c.db;
  }
  // Zero and negative gains have no finite decibel value, so they give an infinity instead of an
  // error.
  EXPECT_TRUE(std::isinf(linear_to_db(0.0)));
  EXPECT_TRUE(std::isinf(linear_to_db(-1.0)));
  EXPECT_EQ(db_to_linear(-INFINITY), 0.0);
}

}  // namespace
}  // namespace drovik::audio
