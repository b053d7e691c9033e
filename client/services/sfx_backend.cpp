#include <memory>

#include "client/services/sfx.hpp"
#include "platform/audio/device.hpp"
#include "platform/audio/player.hpp"
#include "platform/audio/sound.hpp"
#include "platform/core/paths.hpp"

namespace drovik {
namespace {

class SilentVoice : public SfxChannel {
 public:
  void start(const SfxStream&, bool, double, double) override {}
  void stop() override {}
  bool playing() const override { return false; }
  void set_volume_db(double) override {}
};

// One OpenAL source of the program's audio device.
class DeviceVoice : public SfxChannel {
 public:
  void start(const SfxStream& stream, bool loop, double volume_db, double pitch) override {
    _player.set_sound(std::static_pointer_cast<const audio::Sound>(stream));
    _player.set_loop(loop);
    _player.set_volume_db(volume_db);
    _player.set_pitch_scale(pitch);
    _player.play();
  }
  void stop() override { _player.stop(); }
  bool playing() const override { return _player.is_playing(); }
  void set_volume_db(double volume_db) override { _player.set_volume_db(volume_db); }

 private:
  audio::Player _player;
};

}  // namespace

SfxBackend device_sfx_backend() {
  SfxBackend backend;
  backend.make_channel = [] { return std::make_unique<DeviceVoice>(); };
  backend.load = [](const std::string& path) -> SfxStream {
    if (!core::resource_exists(path)) return nullptr;
    return audio::Sound::load_resource(path);
  };
  return backend;
}

SfxBackend silent_sfx_backend() {
  SfxBackend backend;
  backend.make_channel = [] { return std::make_unique<SilentVoice>(); };
  backend.load = [](const std::string&) { return SfxStream(); };
  return backend;
}

}  // namespace drovik
