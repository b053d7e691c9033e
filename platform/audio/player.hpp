#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/device.hpp"
#include "platform/audio/sound.hpp"

namespace drovik::audio {

// One voice: plays one sound at a time. On a silent output it keeps the same state (playing
// until the sound's length has passed, unless looping), so code above it behaves the same.
class Player {
 public:
  explicit Player(Device& output = device());
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player();

  // Stops what plays and takes the new sound (nothing: the player is empty).
  void set_sound(std::shared_ptr<const Sound> sound);
  const std::shared_ptr<const Sound>& sound() const { return _sound; }

  // Starts the sound from its beginning, also when it is already playing.
  void play();
  void stop();
  bool is_playing() const;

  void set_loop(bool loop);
  bool loop() const { return _loop; }
  // 0 dB is the sound as recorded; -inf is silence. Up to +12 dB is honoured.
  void set_volume_db(double db);
  double volume_db() const { return _volume_db; }
  // Playback speed: 1 is normal, 2 an octave up.
  void set_pitch_scale(double scale);
  double pitch_scale() const { return _pitch; }

  // How many times play() started a sound: lets callers and tests see restarts.
  std::uint64_t play_count() const { return _plays; }

 private:
  bool audible() const;

  std::shared_ptr<detail::Backend> _backend;
  unsigned _source = 0;
  std::shared_ptr<const Sound> _sound;
  bool _loop = false;
  double _volume_db = 0.0;
  double _pitch = 1.0;
  std::uint64_t _plays = 0;
  // The silent stand-in for the output's own state.
  bool _started = false;
  double _started_at = 0.0;
};

}  // namespace drovik::audio
