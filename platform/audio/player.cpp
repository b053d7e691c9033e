/*
 * Plays one Sound at a time on one OpenAL source and records the start time, loop and pitch beside
 * it. audible() tells whether there is a voice and makes its context current, so it guards the AL
 * calls. is_playing() asks the source when both voice and buffer exist, and otherwise works the
 * answer out from the clock.
 */
#include "platform/audio/player.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/backend.hpp"
#include "platform/audio/volume.hpp"
#include "platform/core/clock.hpp"

namespace drovik::audio {

namespace {
constexpr double MAX_GAIN = 4.0;  // +12 dB
constexpr double MIN_PITCH = 0.01;
constexpr double MAX_PITCH = 8.0;
}  // namespace

Player::Player(Device& output) : _backend(output.backend()) {
  if (!_backend->use()) return;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one stays silent
  _source = source;
  alSourcef(_source, AL_MAX_GAIN, static_cast<ALfloat>(MAX_GAIN));
  alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: plain playback
}

Player::~Player() {
  if (_source && _backend->use()) {
    const ALuint source = _source;
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
}

bool Player::audible() const {
  return _source && _backend->use();
}

// The order matters: OpenAL refuses a new buffer on a playing source, and refuses to delete a
// buffer still attached to one, as the old sound's destructor may try.
void Player::set_sound(std::shared_ptr<const Sound> sound) {
  if (audible()) {
    alSourceStop(_source);
    const ALuint buffer = sound ? sound->buffer() : 0;
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
  }
  _started = false;
  _sound = std::move(sound);  // the old sound is released only once detached
}

void Player::play() {
  if (!_sound) return;
  ++_plays;
  _started = true;
  _started_at = core::now_seconds();
  if (audible() && _sound->buffer()) alSourcePlay(_source);  // restarts when already playing
}

void Player::stop() {
  _started = false;
  if (audible()) alSourceStop(_source);
}

bool Player::is_playing() const {
  if (audible() && _sound && _sound->buffer()) {
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (!_started || !_sound) return false;
  if (_loop) return true;
  // Pitch shortens the playing time: at 2.0, a 3 s sound is over after 1.5 s. The current pitch is
  // applied to the whole time since play().
  return (core::now_seconds() - _started_at) * _pitch < _sound->duration();
}

void Player::set_loop(bool loop) {
  _loop = loop;
  if (audible()) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Player::set_volume_db(double db) {
  _volume_db = db;
  const double gain = std::clamp(db_to_linear(db), 0.0, MAX_GAIN);
  if (audible()) alSourcef(_source, AL_GAIN, static_cast<ALfloat>(gain));
}

void Player::set_pitch_scale(double scale) {
  // NaN would pass through clamp unchanged, so values that are not finite become normal speed.
  _pitch = std::isfinite(scale) ? std::clamp(scale, MIN_PITCH, MAX_PITCH) : 1.0;
  if (audible()) alSourcef(_source, AL_PITCH, static_cast<ALfloat>(_pitch));
}

}  // namespace drovik::audio
