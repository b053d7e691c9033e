/*
 * Encodes a sine tone as a complete Ogg Vorbis stream in memory and manages a temporary folder for
 * test files. Samples go into the encoder in chunks, finished packets are drained after each one,
 * and the resulting pages are appended to the output string.
 */
#include "ogg_writer.hpp"

#include <stdlib.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace drovik::audio::testing {

namespace {
// A page points into the stream's own memory, so it is copied before the next call. Flushing also
// forces out a page that is not yet full.
void append_pages(ogg_stream_state& stream, std::string& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}
}  // namespace

std::string encode_tone(int channels, int sample_rate, double seconds, double frequency) {
  vorbis_info info;
  vorbis_info_init(&info);
  // On failure only info has been set up, so it alone is cleared, and the empty string tells the
  // caller.
  if (vorbis_encode_init_vbr(&info, channels, sample_rate, 0.3f) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header;
  ogg_packet header_comment;
  ogg_packet header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Vorbis audio must begin on a fresh page, so the three headers are flushed first.
  append_pages(stream, out, true);

  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        append_pages(stream, out, false);
      }
    }
  };
  const long total = static_cast<long>(seconds * sample_rate);
  const long chunk = 1024;
  // 0.5 s at 22050 Hz is 11025 samples: ten chunks of 1024 and a last one of 785.
  for (long done = 0; done < total; done += chunk) {
    const long count = std::min(chunk, total - done);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (long i = 0; i < count; ++i) {
      // Time comes from the position in the whole tone, so the wave runs on smoothly across
      // chunks.
      const double t = static_cast<double>(done + i) / sample_rate;
      const auto v = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * t));
      for (int c = 0; c < channels; ++c) buffer[c][i] = v;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  // Announcing the end releases the last blocks, which still have to be drained before the final
  // flush.
  drain();
  append_pages(stream, out, true);

  // Cleared in reverse order of setup, because the block depends on dsp and dsp on info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drovik-audio-XXXXXX").string();
  if (mkdtemp(pattern.data())) _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  // Without a folder there is nothing to remove.
  if (!_path.empty()) std::filesystem::remove_all(_path, error);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string path = (std::filesystem::path(_path) / name).string();
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace drovik::audio::testing
