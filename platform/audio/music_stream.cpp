/*
 * Streams Ogg Vorbis data through one OpenAL source. open() creates the decoder and, if the output
 * allows, the source and its buffers; play() rewinds the decoder and fills the queue; pump() then
 * takes finished buffers off the source and passes them to fill(), which decodes into _samples and
 * queues them again. A _source of 0 marks a stream without a voice, whose playing state comes from
 * the clock and _duration. audible() also makes this output's context current, so it has to come
 * before AL calls.
 */
#include "platform/audio/music_stream.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "platform/audio/backend.hpp"
#include "platform/audio/volume.hpp"
#include "platform/core/clock.hpp"

namespace drovik::audio {

namespace {
constexpr double MAX_GAIN = 4.0;  // +12 dB, as a player
}

std::unique_ptr<MusicStream> MusicStream::open(std::shared_ptr<const std::string> ogg_bytes,
                                               Device& output, int buffer_frames) {
  // The decoder takes the length as an int, so longer data is refused before the cast.
  if (buffer_frames <= 0 || !ogg_bytes || ogg_bytes->empty() ||
      ogg_bytes->size() > static_cast<std::size_t>(INT_MAX))
    return nullptr;
  int error = 0;
  stb_vorbis* decoder =
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(ogg_bytes->data()),
                             static_cast<int>(ogg_bytes->size()), &error, nullptr);
  if (decoder == nullptr) return nullptr;
  const stb_vorbis_info info = stb_vorbis_get_info(decoder);
  if ((info.channels != 1 && info.channels != 2) || info.sample_rate == 0) {
    stb_vorbis_close(decoder);
    return nullptr;
  }
  // From here the stream's destructor closes the decoder; the returns above have to do it
  // themselves.
  std::unique_ptr<MusicStream> stream(new MusicStream());
  // Moving the pointer leaves the string where it is, so the address the decoder was given stays
  // valid.
  stream->_bytes = std::move(ogg_bytes);
  stream->_decoder = decoder;
  stream->_backend = output.backend();
  stream->_channels = info.channels;
  stream->_sample_rate = static_cast<int>(info.sample_rate);
  stream->_duration = stb_vorbis_stream_length_in_seconds(decoder);
  stream->_buffer_frames = buffer_frames;
  stream->_samples.resize(static_cast<std::size_t>(buffer_frames) * info.channels);
  if (!stream->_backend->use()) return stream;
  // Clears any earlier error, so the check below speaks only for alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return stream;  // out of voices: this one stays silent
  ALuint buffers[BUFFERS] = {};
  alGenBuffers(BUFFERS, buffers);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    return stream;
  }
  // Stored only once the buffers exist too, so a nonzero _source means both are there to delete.
  stream->_source = source;
  std::copy(std::begin(buffers), std::end(buffers), stream->_buffers);
  // OpenAL caps a source's gain at 1.0 by default, which would swallow any boost above 0 dB.
  alSourcef(source, AL_MAX_GAIN, static_cast<ALfloat>(MAX_GAIN));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  return stream;
}

MusicStream::~MusicStream() {
  if (_source && _backend->use()) {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(BUFFERS, _buffers);
  }
  stb_vorbis_close(_decoder);
}

bool MusicStream::audible() const {
  return _source && _backend->use();
}

void MusicStream::play(bool loop) {
  // Empties the queue first: fill() may only write to buffers that are no longer queued.
  stop();
  _loop = loop;
  _started = true;
  _ended = false;
  _started_at = core::now_seconds();
  stb_vorbis_seek_start(_decoder);
  if (!audible()) return;
  // A short piece may not need them all: 20000 frames fill 8192, 8192 and 3616, and the fourth
  // call sets _ended.
  for (ALuint buffer : _buffers) {
    if (!fill(buffer)) break;
  }
  alSourcePlay(_source);
}

void MusicStream::stop() {
  _started = false;
  if (!audible()) return;
  alSourceStop(_source);
  alSourcei(_source, AL_BUFFER, 0);  // unqueues every buffer
}

bool MusicStream::is_playing() const {
  if (!_started) return false;
  if (audible()) {
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A voice that ran dry while more is to come is still playing: pump() restarts it.
    return state == AL_PLAYING || !_ended;
  }
  return _loop || core::now_seconds() - _started_at < _duration;
}

void MusicStream::set_volume_db(double db) {
  if (audible()) {
    alSourcef(_source, AL_GAIN, static_cast<ALfloat>(std::clamp(db_to_linear(db), 0.0, MAX_GAIN)));
  }
}

void MusicStream::pump() {
  if (!_started || !audible()) return;
  ALint processed = 0;
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  // Once _ended is set, finished buffers stay on the source until stop() detaches them.
  for (; processed > 0 && !_ended; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(_source, 1, &buffer);
    if (!fill(buffer)) break;
  }
  // A stall longer than the queue (a debugger, a busy machine) lets the voice run dry.
  ALint state = AL_STOPPED, queued = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
  // Without the _ended test, a piece that has played out would sound its leftover buffers again.
  if (state != AL_PLAYING && queued > 0 && !_ended) alSourcePlay(_source);
}

// Joins the end of a looping piece to its start within one buffer: with 5000 frames and a buffer
// of 8192, the first pass gives 5000 and the next 3192.
bool MusicStream::fill(unsigned buffer) {
  short* samples = _samples.data();
  int frames = 0;
  bool rewound = false;
  while (frames < _buffer_frames) {
    // The last argument counts shorts over all channels, while the result counts frames.
    const int got = stb_vorbis_get_samples_short_interleaved(
        _decoder, _channels, samples + static_cast<std::size_t>(frames) * _channels,
        (_buffer_frames - frames) * _channels);
    if (got > 0) {
      frames += got;
      rewound = false;
      continue;
    }
    // The end of the piece: over again when it loops (a piece without samples ends all the same).
    if (!_loop || rewound) break;
    stb_vorbis_seek_start(_decoder);
    rewound = true;
  }
  // A partly filled last buffer is still queued below; the end is noted on the next call, which
  // gets nothing.
  if (frames == 0) {
    _ended = true;
    return false;
  }
  alBufferData(buffer, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
               static_cast<ALsizei>(static_cast<std::size_t>(frames) * _channels * sizeof(short)),
               _sample_rate);
  alSourceQueueBuffers(_source, 1, &buffer);
  return true;
}

}  // namespace drovik::audio
