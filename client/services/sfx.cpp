/*
 * Plays sound effects, background music and jingles through voices made once by the backend. An
 * effect's event name is debounced, mapped to a file stem, loaded through a cache and given to the
 * next voice of the pool. Music and jingles use the same cache but have a voice each and follow
 * the music volume. The current track's name is remembered even while muted, so raising the volume
 * can bring it back.
 */
#include "client/services/sfx.hpp"

#include <algorithm>
#include <cmath>

#include "client/services/service_slot.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/random.hpp"

namespace drovik {

const std::array<std::pair<std::string_view, std::string_view>, 24> Sfx::ALIASES = {{
    {"click", "select"},      {"select", "select_alt"}, {"confirm", "confirm"},
    {"back", "cancel"},       {"error", "cancel_alt"},  {"card", "bump"},
    {"slap", "hit_2"},        {"flip", "launch_1"},     {"capture", "land"},
    {"steal", "launch_3"},    {"coin", "coin_1"},       {"coins", "coin_3"},
    {"go", "powerup_2"},      {"stop", "powerup_4"},    {"ppeok", "hurt_2"},
    {"special", "powerup_3"}, {"bomb", "explosion_3"},  {"win", "fanfare_1"},
    {"lose", "hurt_3"},       {"levelup", "levelup"},   {"tick", "select"},
    {"deal", "bounce"},       {"shake", "hit_4"},       {"open", "confirm_alt"},
}};

namespace {

// A name never played counts as last played this long before the clock's start.
constexpr std::int64_t NEVER_PLAYED_MS = -1000;
// Stands in for zero volume, whose logarithm would be minus infinity.
constexpr double SILENT_MUSIC = 0.0001;  // -80 dB

std::int64_t now_ms() {
  // A hair above the exact product so that 1.04 s reads as 1040 ms, not 1039.
  return static_cast<std::int64_t>(std::floor(core::now_seconds() * 1000.0 + 1e-6));
}

}  // namespace

Sfx::Sfx(SfxBackend backend) : _backend(std::move(backend)) {
  for (auto& voice : _pool) voice = _backend.make_channel();
  _music = _backend.make_channel();
  _jingle = _backend.make_channel();
}

Sfx::~Sfx() = default;

// The result points either into the static table or at the caller's own characters, so it must not
// outlive `name`.
std::string_view Sfx::stem_for(std::string_view name) {
  for (const auto& [event, stem] : ALIASES) {
    if (event == name) return stem;
  }
  return name;
}

double Sfx::to_db(double linear) {
  return 20.0 * std::log10(linear);
}

// Empty streams are cached as well, so a missing file is looked for once. The path alone is the
// key: whichever loader meets a path first decides what later calls get.
SfxStream Sfx::_lookup(const std::string& path, bool music) {
  auto found = _cache.find(path);
  if (found != _cache.end()) return found->second;
  ++_disk_lookups;
  const auto& load = music && _backend.load_music ? _backend.load_music : _backend.load;
  SfxStream stream = load ? load(path) : nullptr;
  _cache.emplace(path, stream);
  return stream;
}

void Sfx::play(std::string_view name, double volume, double pitch_var) {
  if (sfx_volume <= 0.0) return;
  const std::int64_t now = now_ms();
  std::string key(name);
  auto last = _last.find(key);
  const std::int64_t previous = last == _last.end() ? NEVER_PLAYED_MS : last->second;
  // After a play at 1000 ms, one at 1039 is dropped and one at 1040 sounds. A dropped play leaves
  // the stored time alone, so steady rapid calls still sound now and then. The key is the event,
  // not the file: "click" and "tick" share a stem but do not block each other.
  if (now - previous < DEBOUNCE_MS) return;
  _last[key] = now;  // before the lookup: a missing file is debounced all the same

  SfxStream stream = _lookup("assets/sfx/8bit/" + std::string(stem_for(name)) + ".ogg");
  if (!stream) return;
  SfxChannel& voice = *_pool[static_cast<std::size_t>(_next)];
  // Voices are taken in turn whether or not they are still sounding, so with all of them busy the
  // one started longest ago is cut off.
  _next = (_next + 1) % POOL_SIZE;
  // The lower bound keeps to_db() away from zero; 0.8 comes out at about -1.9 dB.
  const double gain = std::clamp(volume * sfx_volume, MIN_GAIN, MAX_GAIN);
  const double pitch = 1.0 + (core::random_float() * 2.0 - 1.0) * pitch_var;
  voice.start(stream, false, to_db(gain), pitch);
}

void Sfx::bgm(const std::string& name) {
  if (name == _bgm_name && _music->playing()) return;
  // Stored before the file and volume checks, so a track asked for while muted can start once the
  // volume rises.
  _bgm_name = name;
  SfxStream stream = _lookup("assets/music/bgm/" + name + ".ogg", true);
  if (!stream || _music_volume <= MIN_GAIN) {
    _music->stop();
    return;
  }
  _music->start(stream, true, to_db(_music_volume * MUSIC_SHARE), 1.0);
}

void Sfx::jingle(const std::string& name) {
  // There is a single jingle voice, so a new jingle replaces one still playing.
  SfxStream stream = _lookup("assets/music/" + name + ".ogg");
  if (!stream || _music_volume <= MIN_GAIN) return;
  _jingle->start(stream, false, to_db(_music_volume), 1.0);
}

void Sfx::set_music_volume(double volume) {
  _music_volume = std::clamp(volume, 0.0, 1.0);
  _music->set_volume_db(to_db(std::max(_music_volume * MUSIC_SHARE, SILENT_MUSIC)));
  if (_music_volume <= MIN_GAIN) {
    _music->stop();
    return;
  }
  if (!_music->playing() && !_bgm_name.empty()) {
    // bgm() stores the name again, and the track starts from its beginning.
    std::string track = std::move(_bgm_name);
    _bgm_name.clear();
    bgm(track);
  }
}

Sfx& sfx() {
  return ServiceSlot<Sfx>::get();
}

}  // namespace drovik
