/*
 * Turns Ogg data into an OpenAL buffer that players can share. The loaders form a chain,
 * load_resource() to load_file() to decode() to from_pcm(), and a null from one step ends it.
 * from_pcm() still returns a Sound when the output gives no buffer, with _buffer left at 0.
 */
#include "platform/audio/sound.hpp"

#include <climits>

#include "platform/audio/backend.hpp"
#include "platform/core/paths.hpp"

namespace drovik::audio {

std::shared_ptr<const Sound> Sound::from_pcm(const Pcm& pcm, Device& output) {
  if ((pcm.channels != 1 && pcm.channels != 2) || pcm.sample_rate <= 0) return nullptr;
  const std::size_t bytes = pcm.samples.size() * sizeof(std::int16_t);
  // The AL call takes the size as a 32-bit signed count of bytes.
  if (bytes > static_cast<std::size_t>(INT_MAX)) return nullptr;
  std::shared_ptr<Sound> sound(new Sound());
  sound->_backend = output.backend();
  sound->_channels = pcm.channels;
  sound->_sample_rate = pcm.sample_rate;
  // Set before the output is tried, so a sound without a buffer still has a duration for Player's
  // clock.
  sound->_frames = pcm.frames();
  const auto& backend = *sound->_backend;
  if (backend.use()) {
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
      const ALenum format = pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
      alBufferData(buffer, format, pcm.samples.data(), static_cast<ALsizei>(bytes),
                   pcm.sample_rate);
      if (alGetError() == AL_NO_ERROR) {
        sound->_buffer = buffer;
      } else {
        alDeleteBuffers(1, &buffer);  // the output refused it: this sound plays silent
      }
    }
  }
  return sound;
}

std::shared_ptr<const Sound> Sound::decode(std::string_view ogg_bytes, Device& output) {
  auto pcm = decode_ogg(ogg_bytes);
  if (!pcm) return nullptr;
  return from_pcm(*pcm, output);
}

std::shared_ptr<const Sound> Sound::load_file(const std::string& path, Device& output) {
  auto bytes = core::read_file(path);
  if (!bytes) return nullptr;
  return decode(*bytes, output);
}

std::shared_ptr<const Sound> Sound::load_resource(std::string_view rel, Device& output) {
  return load_file(core::resource_path(rel), output);
}

Sound::~Sound() {
  // The shared _backend keeps the output open until this point, and its context must be current
  // for the delete.
  if (_buffer && _backend->use()) {
    const ALuint buffer = _buffer;
    alDeleteBuffers(1, &buffer);
  }
}

double Sound::duration() const {
  // The cast avoids whole-number division: 11025 frames at 22050 Hz give 0.5 s.
  return _sample_rate > 0 ? static_cast<double>(_frames) / _sample_rate : 0.0;
}

}  // namespace drovik::audio
