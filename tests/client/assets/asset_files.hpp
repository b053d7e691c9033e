#pragma once

// Small readers for checking the packaged files without the engine: where the sources are, the
// card catalogue, a PNG's size from its header and an Ogg Vorbis stream's length.

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace drovik::test {

// The repository root: $DROVIK_SOURCE_DIR, else the folder the tests were configured from.
std::string source_dir();

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

// data/cards.json parsed; a null value when it is missing or not JSON.
boost::json::value load_catalogue();

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Width and height from the IHDR chunk; nothing when the bytes are not a PNG.
std::optional<PngSize> png_size(const std::string& bytes);

struct VorbisInfo {
  int channels = 0;
  long rate = 0;
  double seconds = 0;
};

// Channels, sample rate and play length of an Ogg Vorbis file; nothing when the bytes are not
// an Ogg stream that starts with a Vorbis identification header.
std::optional<VorbisInfo> vorbis_info(const std::string& bytes);

}  // namespace drovik::test
