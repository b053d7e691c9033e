/*
 * Decodes a whole Ogg Vorbis file through stb_vorbis and copies the samples into a Pcm, so the C
 * allocation never leaves the function.
 */
#include "platform/audio/ogg_decode.hpp"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace drovik::audio {

std::optional<Pcm> decode_ogg(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames =
      stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || channels <= 0 || rate <= 0) {
    // Still null if nothing was allocated, which free() accepts.
    std::free(output);
    return std::nullopt;
  }
  Pcm pcm;
  pcm.channels = channels;
  pcm.sample_rate = rate;
  // Frames count once for all channels: 1000 stereo frames copy 2000 samples.
  pcm.samples.assign(output, output + static_cast<std::size_t>(frames) * channels);
  std::free(output);  // the decoder allocates with malloc
  return pcm;
}

}  // namespace drovik::audio
