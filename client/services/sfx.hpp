#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace drovik {

// A decoded sound file, opaque to the service (its backend knows the type); empty when the file is
// absent.
using SfxStream = std::shared_ptr<const void>;

// One output voice. The app's voices are OpenAL players; tests put recording ones in their place.
class SfxChannel {
 public:
  virtual ~SfxChannel() = default;
  // Restarts the voice with `stream` from its beginning, even when it is still sounding.
  virtual void start(const SfxStream& stream, bool loop, double volume_db, double pitch) = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual void set_volume_db(double volume_db) = 0;
};

// Where the sound service gets its voices and files from.
struct SfxBackend {
  std::function<std::unique_ptr<SfxChannel>()> make_channel;
  // Loads a packaged resource by relative path; an empty stream when it does not exist.
  std::function<SfxStream(const std::string& path)> load;
  // Loads a long piece (background music) to be decoded while it plays; `load` when not given.
  std::function<SfxStream(const std::string& path)> load_music;
};

// The packaged files played on the audio device; silent when there is no device.
SfxBackend device_sfx_backend();
// Voices that play nothing and files that are never found (screen tests).
SfxBackend silent_sfx_backend();

// The sound service: effects by event name from a pool of voices, one looping music track and
// one jingle voice over it.
class Sfx {
 public:
  static constexpr int POOL_SIZE = 10;
  static constexpr std::int64_t DEBOUNCE_MS = 40;
  static constexpr double MIN_GAIN = 0.001;   // -60 dB
  static constexpr double MAX_GAIN = 2.0;     // about +6 dB
  static constexpr double MUSIC_SHARE = 0.6;  // the background track plays below the jingles

  // Event name -> effect file stem; names not listed play the file of their own name.
  static const std::array<std::pair<std::string_view, std::string_view>, 24> ALIASES;

  explicit Sfx(SfxBackend backend = device_sfx_backend());
  Sfx(const Sfx&) = delete;
  Sfx& operator=(const Sfx&) = delete;
  ~Sfx();

  // Plays the effect of an event. `volume` scales `sfx_volume`; the speed varies at random by up
  // to `pitch_var`. Plays of one name closer than 40 ms apart are dropped.
  void play(std::string_view name, double volume = 1.0, double pitch_var = 0.06);
  // Makes the track the looping background music; the same track already playing goes on.
  void bgm(const std::string& name);
  // Plays a music piece once over the background music.
  void jingle(const std::string& name);
  // Clamps to 0..1; stops the music at (near) zero and restarts the remembered track above it.
  void set_music_volume(double volume);

  // Linear effects volume; 0 switches effects off. Not clamped.
  double sfx_volume = 0.8;
  double music_volume() const { return _music_volume; }

  // What the service is doing, for tests and the scripted modes.
  int next_index() const { return _next; }
  const std::string& bgm_name() const { return _bgm_name; }
  SfxChannel& effect_channel(int index) { return *_pool[static_cast<std::size_t>(index)]; }
  SfxChannel& music_channel() { return *_music; }
  SfxChannel& jingle_channel() { return *_jingle; }
  // How often a file was looked up on disk (each path once at most, found or not).
  int disk_lookups() const { return _disk_lookups; }

  // The file stem an event plays.
  static std::string_view stem_for(std::string_view name);
  // 20 * log10(linear).
  static double to_db(double linear);

 private:
  SfxStream _lookup(const std::string& path, bool music = false);

  SfxBackend _backend;
  std::array<std::unique_ptr<SfxChannel>, POOL_SIZE> _pool;
  std::unique_ptr<SfxChannel> _music;
  std::unique_ptr<SfxChannel> _jingle;
  int _next = 0;
  double _music_volume = 0.5;
  std::string _bgm_name;
  std::unordered_map<std::string, std::int64_t> _last;
  std::unordered_map<std::string, SfxStream> _cache;
  int _disk_lookups = 0;
};

// The installed sound service.
Sfx& sfx();

}  // namespace drovik
