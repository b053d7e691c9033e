#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drovik::audio {

// Decoded sound: interleaved 16-bit samples.
struct Pcm {
  int channels = 0;
  int sample_rate = 0;
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes a whole Ogg Vorbis file held in memory; nothing when it is not one.
std::optional<Pcm> decode_ogg(std::string_view bytes);

}  // namespace drovik::audio
