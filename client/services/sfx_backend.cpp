#include <memory>
#include <string>

#include "client/services/sfx.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/audio/device.hpp"
#include "platform/audio/music_stream.hpp"
#include "platform/audio/player.hpp"
#include "platform/audio/sound.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/paths.hpp"

namespace drovik {
namespace {

// What a device voice plays: an effect decoded whole, or the bytes of a piece of music that is
// decoded while it plays (decoding a minute of music at once would hold up the first frame).
struct DeviceFile {
  std::shared_ptr<const audio::Sound> sound;
  std::shared_ptr<const std::string> music;
};

class SilentVoice : public SfxChannel {
 public:
  void start(const SfxStream&, bool, double, double) override {}
  void stop() override {}
  bool playing() const override { return false; }
  void set_volume_db(double) override {}
};

// One OpenAL source of the program's audio device, or a music stream of its own.
class DeviceVoice : public SfxChannel {
 public:
  void start(const SfxStream& stream, bool loop, double volume_db, double pitch) override {
    const auto& file = *std::static_pointer_cast<const DeviceFile>(stream);
    if (file.music) {
      _player.stop();
      start_music(file.music, loop, volume_db);
      return;
    }
    _music.reset();
    _player.set_sound(file.sound);
    _player.set_loop(loop);
    _player.set_volume_db(volume_db);
    _player.set_pitch_scale(pitch);
    _player.play();
  }
  void stop() override {
    _player.stop();
    if (_music) _music->stop();
  }
  bool playing() const override { return _music ? _music->is_playing() : _player.is_playing(); }
  void set_volume_db(double volume_db) override {
    _player.set_volume_db(volume_db);
    if (_music) _music->set_volume_db(volume_db);
  }

 private:
  void start_music(const std::shared_ptr<const std::string>& bytes, bool loop, double volume_db) {
    _music = audio::MusicStream::open(bytes);
    if (!_music) return;
    _music->set_volume_db(volume_db);
    _music->play(loop);
    // Refilled every frame, in real time: a paused game still hears its music.
    if (!_pumping) {
      _pumping = true;
      anim::scheduler().every(
          _life.token(), 0.0,
          [this] {
            if (_music) _music->pump();
          },
          true);
    }
  }

  audio::Player _player;
  std::unique_ptr<audio::MusicStream> _music;
  bool _pumping = false;
  core::Lifetime _life;  // last: ends the pumping before the stream goes
};

}  // namespace

SfxBackend device_sfx_backend() {
  SfxBackend backend;
  backend.make_channel = [] { return std::make_unique<DeviceVoice>(); };
  backend.load = [](const std::string& path) -> SfxStream {
    if (!core::resource_exists(path)) return nullptr;
    auto sound = audio::Sound::load_resource(path);
    if (!sound) return nullptr;
    return std::make_shared<const DeviceFile>(DeviceFile{std::move(sound), nullptr});
  };
  backend.load_music = [](const std::string& path) -> SfxStream {
    if (!core::resource_exists(path)) return nullptr;
    auto bytes = core::read_file(core::resource_path(path));
    if (!bytes) return nullptr;
    // Opened once here (on no output) so that a file that is no music is refused as before.
    auto shared = std::make_shared<const std::string>(std::move(*bytes));
    audio::Device probe(audio::Device::Mode::SILENT);
    if (!audio::MusicStream::open(shared, probe)) return nullptr;
    return std::make_shared<const DeviceFile>(DeviceFile{nullptr, std::move(shared)});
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
