/*
 * Inflates gzip data held in memory, 16 KiB at a time, so that the size limit is checked before
 * each piece is kept. One zlib stream serves all members, reset between them, and each way out of
 * the loop leads to inflateEnd().
 */
#include "platform/net/gzip.hpp"

#include <zlib.h>

namespace drovik::net {

std::optional<std::string> gunzip(std::string_view data, std::size_t max_bytes) {
  z_stream stream{};
  // 16 + MAX_WBITS: gzip wrapping only.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  char chunk[16384];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  bool ok = true;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    const int rc = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - stream.avail_out;
    // Tested before appending, so `out` never holds more than `max_bytes`: with a limit of 20000,
    // pieces of 16384 and 3616 bytes pass, 16384 and 3617 do not.
    if (out.size() + produced > max_bytes) {
      ok = false;
      break;
    }
    out.append(chunk, produced);
    if (rc == Z_STREAM_END) {
      if (stream.avail_in == 0) break;
      // Another gzip member follows.
      if (inflateReset(&stream) != Z_OK) {
        ok = false;
        break;
      }
      continue;
    }
    if (rc != Z_OK || (produced == 0 && stream.avail_in == 0)) {
      // An error, or the input ended before the stream did.
      ok = false;
      break;
    }
  }
  inflateEnd(&stream);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace drovik::net
