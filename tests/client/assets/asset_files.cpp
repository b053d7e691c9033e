/*
 * Gives tests the project's files and reads basic facts out of PNG and Ogg Vorbis bytes without
 * decoding them. Paths start from source_dir(), and read_file() loads a file whole, so the parsers
 * work on a string in memory. Each parser checks the length before it reads at an offset, and bad
 * input gives an empty optional.
 */
#include "asset_files.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace drovik::test {

namespace {

std::uint32_t big_endian32(const std::string& b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) |
         (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint64_t little_endian(const std::string& b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  // Starts at the highest byte: 44 AC 00 00 gives 0xAC44, which is 44100.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
  return v;
}

}  // namespace

std::string source_dir() {
  if (const char* env = std::getenv("DROVIK_SOURCE_DIR"); env && *env) return env;
  return DROVIK_TEST_SOURCE_DIR;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

boost::json::value load_catalogue() {
  auto text = read_file(source_dir() + "/client/data/cards.json");
  if (!text) return nullptr;
  boost::system::error_code ec;
  auto v = boost::json::parse(*text, ec);
  // A missing file and malformed JSON both come back as a JSON null.
  return ec ? boost::json::value(nullptr) : v;
}

std::optional<PngSize> png_size(const std::string& b) {
  static const std::string SIGNATURE = "\x89PNG\r\n\x1a\n";
  // 24 bytes reach just past the height: signature 0-7, chunk length 8-11, type 12-15, width
  // 16-19, height 20-23.
  if (b.size() < 24 || b.compare(0, 8, SIGNATURE) != 0 || b.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  return PngSize{big_endian32(b, 16), big_endian32(b, 20)};
}

std::optional<VorbisInfo> vorbis_info(const std::string& b) {
  // First page: 27-byte header, segment table, then the identification packet
  // "\x01vorbis", version (4), channels (1), rate (4).
  if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) return std::nullopt;
  std::size_t body = 27 + std::uint8_t(b[26]);
  if (b.size() < body + 16 || b.compare(body, 7, "\x01vorbis") != 0) return std::nullopt;
  VorbisInfo info;
  info.channels = std::uint8_t(b[body + 11]);
  info.rate = long(little_endian(b, body + 12, 4));
  if (info.rate <= 0) return std::nullopt;
  // Walk the pages: the last one's granule position is the stream's length in samples.
  std::uint64_t granule = 0;
  std::size_t at = 0;
  while (at < b.size()) {
    if (b.size() < at + 27 || b.compare(at, 4, "OggS") != 0) return std::nullopt;
    std::size_t segments = std::uint8_t(b[at + 26]);
    if (b.size() < at + 27 + segments) return std::nullopt;
    std::size_t length = 27 + segments;
    // The segment table holds the sizes of the body's parts: entries 255 and 10 make a page of 27
    // + 2 + 265 = 294 bytes.
    for (std::size_t i = 0; i < segments; ++i) length += std::uint8_t(b[at + 27 + i]);
    granule = little_endian(b, at + 6, 8);
    at += length;
  }
  // A last page with a cut-off body carries `at` past the end, so the file is refused.
  if (at != b.size()) return std::nullopt;
  info.seconds = double(granule) / double(info.rate);
  return info;
}

}  // namespace drovik::test
