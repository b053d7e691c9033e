/*
 * Drives the sound service with fake voices and an in-memory file table, so the tests need neither
 * an audio device nor real sound files. The fixture builds a backend whose channels record their
 * last start and whose loader logs the paths it is asked for; a test triggers events on the
 * service and then reads the voices and the log. Repeats of one event name are debounced by time,
 * so tests step a test clock between them. The pool index moves on with each started effect, so it
 * has to be read before playing to know which voice to inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/services/sfx.hpp"
#include "platform/core/clock.hpp"

namespace drovik {
namespace {

// A voice that remembers what it was asked to do.
struct FakeVoice : SfxChannel {
  // Goes up even when the voice is already sounding, so a restart shows here while playing() looks
  // unchanged.
  int starts = 0;
  SfxStream stream;
  bool loop = false;
  double volume_db = 0.0;
  double pitch = 1.0;
  // Stays true until stop(), because nothing here runs out by itself; a test calls stop() to
  // imitate a track reaching its end.
  bool sounding = false;

  void start(const SfxStream& s, bool l, double db, double p) override {
    ++starts;
    stream = s;
    loop = l;
    volume_db = db;
    pitch = p;
    sounding = true;
  }
  void stop() override { sounding = false; }
  bool playing() const override { return sounding; }
  void set_volume_db(double db) override { volume_db = db; }
};

// Files exist for every path in `present`; each load hands out a distinct stream named by path.
struct FakeFiles {
  std::set<std::string> present;
  // Paths in the order asked for, found or not and with repeats, so a path listed once after two
  // plays shows that the first result was cached.
  std::vector<std::string> loads;
};

class SfxTest : public ::testing::Test {
 protected:
  SfxTest() : clock(100.0) {
    files = std::make_shared<FakeFiles>();
    files->present = {"assets/sfx/8bit/select.ogg", "assets/sfx/8bit/select_alt.ogg",
                      "assets/sfx/8bit/coin_3.ogg", "assets/sfx/8bit/mystery.ogg",
                      "assets/music/bgm/title.ogg", "assets/music/bgm/summon.ogg",
                      "assets/music/fanfare.ogg"};
    // Eleven distinct names are one more than the pool has voices, and being distinct they are not
    // debounced against each other.
    for (int i = 0; i < 11; ++i)
      files->present.insert("assets/sfx/8bit/e" + std::to_string(i) + ".ogg");
    SfxBackend backend;
    backend.make_channel = [this] {
      auto voice = std::make_unique<FakeVoice>();
      // The raw pointer is taken before ownership leaves with the returned unique_ptr.
      voices.push_back(voice.get());
      return voice;
    };
    // The lambda holds its own shared_ptr to the file table, so the table lives as long as the
    // loader does.
    backend.load = [f = files](const std::string& path) -> SfxStream {
      f->loads.push_back(path);
      // A null stream is how the loader reports a missing file; the attempt is logged first, so
      // failed lookups are counted too.
      if (!f->present.count(path)) return nullptr;
      return std::make_shared<std::string>(path);
    };
    sound = std::make_unique<Sfx>(std::move(backend));
  }

  // The cast holds because the fixture's make_channel builds nothing but FakeVoice objects.
  FakeVoice& effect(int i) { return static_cast<FakeVoice&>(sound->effect_channel(i)); }
  FakeVoice& music() { return static_cast<FakeVoice&>(sound->music_channel()); }
  FakeVoice& jingle() { return static_cast<FakeVoice&>(sound->jingle_channel()); }
  // Sums over the pool alone, so music and jingle starts do not disturb the count.
  int effect_starts() {
    int n = 0;
    for (int i = 0; i < Sfx::POOL_SIZE; ++i) n += effect(i).starts;
    return n;
  }
  // Reads the path back out of the untyped stream, which works because the loaders here put a
  // std::string behind it; a null stream gives an empty string.
  static std::string path_of(const SfxStream& s) {
    return s ? *static_cast<const std::string*>(s.get()) : "";
  }

  // Declared before the service, so the test clock is in place when the service is built and is
  // removed after it is gone.
  core::ScopedTestClock clock;
  std::shared_ptr<FakeFiles> files;
  // Borrowed pointers in creation order; they do not keep the voices alive.
  std::vector<FakeVoice*> voices;
  std::unique_ptr<Sfx> sound;
};

TEST_F(SfxTest, CreatesTenEffectVoicesAndTwoMusicVoices) {
  // Ten pool voices plus one for the track and one for jingles, all made during construction.
  EXPECT_EQ(voices.size(), 12u);
  EXPECT_EQ(sound->sfx_volume, 0.8);
  EXPECT_EQ(sound->music_volume(), 0.5);
}

TEST_F(SfxTest, DebounceIsPerEventNameAt40Ms) {
  struct Case {
    const char* first;
    const char* second;
    double gap_s;
    int plays;
  };
  // The limit itself counts as far enough apart: 39 ms after the first play the repeat is dropped,
  // at 40 ms it sounds.
  const Case cases[] = {
      {"click", "click", 0.039, 1},
      {"click", "click", 0.040, 2},
      {"click", "select", 0.0, 2},  // different names in the same millisecond
      {"click", "tick", 0.0, 2},    // same file, separate names
  };
  for (const Case& c : cases) {
    clock.advance(10.0);  // clear of every earlier case's times
    // Voices keep their counts from case to case, so each case is measured as a difference.
    const int before = effect_starts();
    sound->play(c.first);
    clock.advance(c.gap_s);
    sound->play(c.second);
    EXPECT_EQ(effect_starts() - before, c.plays)
        << c.first << " then " << c.second << " after " << c.gap_s;
  }
}

TEST_F(SfxTest, EventNamesResolveThroughTheAliasTable) {
  EXPECT_EQ(Sfx::stem_for("click"), "select");
  EXPECT_EQ(Sfx::stem_for("tick"), "select");
  EXPECT_EQ(Sfx::stem_for("select"), "select_alt");  // looked up once, not chained
  EXPECT_EQ(Sfx::stem_for("mystery"), "mystery");

  // The two names differ, so both sound at the same instant and take voices 0 and 1 in turn.
  sound->play("select");
  EXPECT_EQ(path_of(effect(0).stream), "assets/sfx/8bit/select_alt.ogg");
  sound->play("mystery");
  EXPECT_EQ(path_of(effect(1).stream), "assets/sfx/8bit/mystery.ogg");
}

TEST_F(SfxTest, MissingFileIsSilentDebouncedAndLookedUpOnce) {
  sound->play("nothing_here");
  EXPECT_EQ(effect_starts(), 0);
  EXPECT_EQ(sound->next_index(), 0);  // the pool only advances when an effect starts
  // Half a second is well past the debounce, so the single load per path below comes from caching,
  // of the absence as well as of the stream.
  clock.advance(0.5);
  sound->play("nothing_here");
  sound->play("click");
  clock.advance(0.5);
  sound->play("click");
  EXPECT_EQ(files->loads, (std::vector<std::string>{"assets/sfx/8bit/nothing_here.ogg",
                                                    "assets/sfx/8bit/select.ogg"}));
  EXPECT_EQ(sound->disk_lookups(), 2);
  EXPECT_EQ(effect_starts(), 2);
}

TEST_F(SfxTest, EffectsOffRecordsNothingAndTurningThemOnPlaysAtOnce) {
  sound->sfx_volume = 0.0;
  sound->play("click");
  EXPECT_EQ(effect_starts(), 0);
  sound->sfx_volume = 0.5;
  sound->play("click");  // same millisecond: no time was recorded while off
  EXPECT_EQ(effect_starts(), 1);
}

TEST_F(SfxTest, EleventhOverlappingEffectRestartsTheFirstVoice) {
  // e0 to e9 fill voices 0 to 9; e10 wraps round to voice 0, which leaves the next index at 1.
  for (int i = 0; i < 11; ++i) sound->play("e" + std::to_string(i));
  for (int i = 1; i < Sfx::POOL_SIZE; ++i) EXPECT_EQ(effect(i).starts, 1) << i;
  EXPECT_EQ(effect(0).starts, 2);
  EXPECT_EQ(path_of(effect(0).stream), "assets/sfx/8bit/e10.ogg");
  EXPECT_EQ(sound->next_index(), 1);
}

TEST_F(SfxTest, VolumeIsInDecibelsWithClampsAndPitchVariesWithinBounds) {
  struct Case {
    double sfx_volume, volume, db;
  };
  // The level is 20 * log10(sfx_volume * volume). 0.8 * 0.6 = 0.48 gives about -6.4 dB; 0.8 *
  // 0.0001 would give about -82 dB and is held at -60; a gain of 5 is held at 2.
  const Case cases[] = {
      {1.0, 1.0, 0.0},
      {0.8, 0.6, 20.0 * std::log10(0.48)},
      {0.8, 0.0001, -60.0},                // lower clamp
      {1.0, 5.0, 20.0 * std::log10(2.0)},  // upper clamp, about +6 dB
  };
  for (const Case& c : cases) {
    clock.advance(1.0);
    sound->sfx_volume = c.sfx_volume;
    const int voice = sound->next_index();
    sound->play("click", c.volume);
    EXPECT_NEAR(effect(voice).volume_db, c.db, 1e-9) << c.sfx_volume << " x " << c.volume;
    EXPECT_FALSE(effect(voice).loop);
  }
  sound->sfx_volume = 1.0;
  // The pitch varies from play to play, so only its bounds can be checked: a variation of 0.1
  // allows 0.9 to 1.1.
  for (int i = 0; i < 40; ++i) {
    clock.advance(1.0);
    const int voice = sound->next_index();
    sound->play("click", 1.0, 0.1);
    EXPECT_GE(effect(voice).pitch, 0.9);
    EXPECT_LE(effect(voice).pitch, 1.1);
  }
  clock.advance(1.0);
  const int voice = sound->next_index();
  sound->play("click", 1.0, 0.0);
  EXPECT_EQ(effect(voice).pitch, 1.0);
}

TEST_F(SfxTest, BackgroundTrackRules) {
  sound->bgm("title");
  EXPECT_EQ(music().starts, 1);
  EXPECT_TRUE(music().loop);
  // Tracks play at 0.6 of the music volume: 0.5 * 0.6 = 0.3, about -10.5 dB.
  EXPECT_NEAR(music().volume_db, 20.0 * std::log10(0.5 * 0.6), 1e-9);

  sound->bgm("title");  // already playing: left running where it is
  EXPECT_EQ(music().starts, 1);

  music().stop();  // finished or stopped: the same name starts it again
  sound->bgm("title");
  EXPECT_EQ(music().starts, 2);

  sound->bgm("summon");
  EXPECT_EQ(music().starts, 3);
  EXPECT_EQ(path_of(music().stream), "assets/music/bgm/summon.ogg");

  sound->bgm("missing");  // stops the music but remembers the name
  EXPECT_FALSE(music().playing());
  EXPECT_EQ(sound->bgm_name(), "missing");
  sound->set_music_volume(0.4);  // tries again and finds the cached absence
  EXPECT_EQ(music().starts, 3);
  EXPECT_EQ(std::count(files->loads.begin(), files->loads.end(), "assets/music/bgm/missing.ogg"),
            1);
}

TEST_F(SfxTest, MusicVolumeStopsAndRestartsTheRememberedTrack) {
  sound->bgm("title");
  sound->set_music_volume(0.3);  // a slider move while playing only changes the level
  EXPECT_EQ(music().starts, 1);
  EXPECT_NEAR(music().volume_db, 20.0 * std::log10(0.3 * 0.6), 1e-9);

  sound->set_music_volume(0.0);
  EXPECT_FALSE(music().playing());
  // Switching music off also drops the voice to -80 dB, lower than the -60 dB floor for effects.
  EXPECT_NEAR(music().volume_db, -80.0, 1e-9);
  EXPECT_EQ(sound->bgm_name(), "title");

  sound->set_music_volume(0.7);  // back above silence: the track starts from its beginning
  EXPECT_EQ(music().starts, 2);
  EXPECT_TRUE(music().playing());
  EXPECT_EQ(sound->bgm_name(), "title");

  struct Case {
    double given, kept;
    bool playing;
  };
  // The cases run in order on one track: 1.5 is clamped to 1.0 and it keeps playing, -1.0 becomes
  // 0.0 and stops it, and 0.001 is kept as given yet is too quiet to start it again.
  const Case cases[] = {{1.5, 1.0, true}, {-1.0, 0.0, false}, {0.001, 0.001, false}};
  for (const Case& c : cases) {
    sound->set_music_volume(c.given);
    EXPECT_EQ(sound->music_volume(), c.kept) << c.given;
    EXPECT_EQ(music().playing(), c.playing) << c.given;
  }
}

// Both files exist in the fixture, so the volume alone keeps the two voices from starting.
TEST_F(SfxTest, NoMusicStartsWhileMusicIsOff) {
  sound->set_music_volume(0.0);
  sound->bgm("title");
  EXPECT_EQ(music().starts, 0);
  sound->jingle("fanfare");
  EXPECT_EQ(jingle().starts, 0);
}

TEST_F(SfxTest, JinglePlaysOnceAtFullMusicVolumeOverTheTrack) {
  sound->bgm("title");
  sound->jingle("fanfare");
  EXPECT_EQ(jingle().starts, 1);
  EXPECT_FALSE(jingle().loop);
  // The 0.6 factor for tracks does not apply to jingles, so 0.5 gives about -6 dB.
  EXPECT_NEAR(jingle().volume_db, 20.0 * std::log10(0.5), 1e-9);
  EXPECT_TRUE(music().playing());
  const double jingle_db = jingle().volume_db;
  sound->set_music_volume(0.2);  // the jingle's level is left alone
  EXPECT_EQ(jingle().volume_db, jingle_db);
  sound->jingle("nope");
  EXPECT_EQ(jingle().starts, 1);
}

// Background tracks go through the music loader (decoded while they play); effects and jingles,
// which are short, through the plain one.
TEST_F(SfxTest, BackgroundTracksLoadAsMusicAndNothingElseDoes) {
  SfxBackend backend;
  backend.make_channel = [] { return std::make_unique<FakeVoice>(); };
  backend.load = [f = files](const std::string& path) -> SfxStream {
    f->loads.push_back(path);
    return std::make_shared<std::string>(path);
  };
  auto music_loads = std::make_shared<std::vector<std::string>>();
  backend.load_music = [music_loads](const std::string& path) -> SfxStream {
    music_loads->push_back(path);
    return std::make_shared<std::string>(path);
  };
  // This backend logs into the fixture's file table, so the log is emptied before the second
  // service is built.
  files->loads.clear();
  Sfx service(std::move(backend));
  service.bgm("title");
  service.bgm("summon");
  service.bgm("title");
  service.jingle("fanfare");
  service.play("mystery");
  // Three track changes make two loads, because the return to the first track reuses its cached
  // stream.
  EXPECT_EQ(*music_loads, (std::vector<std::string>{"assets/music/bgm/title.ogg",
                                                    "assets/music/bgm/summon.ogg"}));
  EXPECT_EQ(files->loads,
            (std::vector<std::string>{"assets/music/fanfare.ogg", "assets/sfx/8bit/mystery.ogg"}));
  EXPECT_EQ(path_of(static_cast<FakeVoice&>(service.music_channel()).stream),
            "assets/music/bgm/title.ogg");
}

}  // namespace
}  // namespace drovik
