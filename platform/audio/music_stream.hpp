#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device.hpp"

struct stb_vorbis;

namespace drovik::audio {

// A long Ogg Vorbis piece (background music) played while it is decoded: a few short buffers are
// queued on one voice and refilled by pump(), so starting it costs one buffer's decoding and only
// those buffers stay in memory. On a silent output it keeps the playing state by the clock, as
// Player does.
class MusicStream {
 public:
  static constexpr int BUFFERS = 6;
  static constexpr int BUFFER_FRAMES = 8192;  // about 0.19 s at 44.1 kHz: 1.1 s queued in all

  // Nothing when the bytes are not a mono or stereo Ogg Vorbis stream. `buffer_frames` is the
  // length of each queued buffer.
  static std::unique_ptr<MusicStream> open(std::shared_ptr<const std::string> ogg_bytes,
                                           Device& output = device(),
                                           int buffer_frames = BUFFER_FRAMES);
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;
  ~MusicStream();

  // Starts the piece from its beginning; with `loop` it starts over at its end.
  void play(bool loop);
  void stop();
  bool is_playing() const;
  // 0 dB is the piece as recorded; -inf is silence.
  void set_volume_db(double db);
  // Decodes into the buffers the voice has finished with and queues them; call once a frame.
  void pump();

  int channels() const { return _channels; }
  int sample_rate() const { return _sample_rate; }
  double duration() const { return _duration; }

 private:
  MusicStream() = default;
  bool audible() const;
  // Decodes the next buffer's worth into `buffer` and queues it; false at the end of the piece.
  bool fill(unsigned buffer);

  std::shared_ptr<const std::string> _bytes;  // the decoder reads from them
  stb_vorbis* _decoder = nullptr;
  std::shared_ptr<detail::Backend> _backend;
  unsigned _source = 0;
  unsigned _buffers[BUFFERS] = {};
  std::vector<short> _samples;  // one buffer's worth, decoded into before it is queued
  int _buffer_frames = BUFFER_FRAMES;
  int _channels = 0;
  int _sample_rate = 0;
  double _duration = 0.0;
  bool _loop = false;
  bool _started = false;
  bool _ended = false;  // the decoder reached the end of a piece that does not loop
  double _started_at = 0.0;
};

}  // namespace drovik::audio
