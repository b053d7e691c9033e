#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/device.hpp"
#include "platform/audio/ogg_decode.hpp"

namespace drovik::audio {

// A decoded sound ready to play, mono or stereo. Loading decodes the whole file (music too: it is
// at most a minute or two); callers cache what they load. Every loader gives nothing when the
// file is missing or is not a mono or stereo Ogg Vorbis stream.
class Sound {
 public:
  static std::shared_ptr<const Sound> from_pcm(const Pcm& pcm, Device& output = device());
  static std::shared_ptr<const Sound> decode(std::string_view ogg_bytes, Device& output = device());
  static std::shared_ptr<const Sound> load_file(const std::string& path, Device& output = device());
  // `rel` inside the packaged resources, e.g. "assets/sfx/8bit/select.ogg".
  static std::shared_ptr<const Sound> load_resource(std::string_view rel,
                                                    Device& output = device());

  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  int channels() const { return _channels; }
  int sample_rate() const { return _sample_rate; }
  std::size_t frames() const { return _frames; }
  double duration() const;

  // The output's buffer holding the samples; 0 on a silent output. Used by Player.
  unsigned buffer() const { return _buffer; }

 private:
  Sound() = default;

  std::shared_ptr<detail::Backend> _backend;
  unsigned _buffer = 0;
  int _channels = 0;
  int _sample_rate = 0;
  std::size_t _frames = 0;
};

}  // namespace drovik::audio
