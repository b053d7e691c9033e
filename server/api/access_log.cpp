/*
 * Builds access lines in one memory buffer and writes them to standard error in batches. A batch
 * goes out when it reaches the size limit, when the owner answers the wake call with flush(), or
 * on destruction. No lock guards the buffer, so calls must not overlap.
 */
#include "server/api/access_log.hpp"

#include <chrono>
#include <cstdio>

namespace drovik::server {

namespace {

constexpr std::size_t FLUSH_BYTES = 64 * 1024;
// Longer paths are cut: a line's size stays bounded whatever a client sends.
constexpr std::size_t MAX_PATH = 256;

// The cut comes before the escaping, so a path takes at most 256 * 3 + 3 = 771 bytes. "/a b?x=1"
// is written as "/a%20b", a line feed as "%0A", and a target with nothing before the "?" as "-".
void append_path(std::string& out, std::string_view target) {
  std::string_view path = target.substr(0, target.find('?'));
  const bool cut = path.size() > MAX_PATH;
  if (cut) path = path.substr(0, MAX_PATH);
  if (path.empty()) path = "-";
  static constexpr char HEX[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c > 0x20 && c < 0x7f && c != '%') {
      out.push_back(static_cast<char>(c));
    } else if (c == '%') {
      out.push_back('%');  // already an escape of the request's own
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    }
  }
  if (cut) out += "...";
}

}  // namespace

AccessLog::AccessLog(bool on, std::function<void()> wake) : _on(on), _wake(std::move(wake)) {}

AccessLog::~AccessLog() {
  flush();
}

void AccessLog::stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Lines within the same second reuse the formatted text; the starting value of -1 makes the
  // first call format it.
  if (now == _stamped_second) return;
  _stamped_second = now;
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(_stamp, sizeof _stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
}

void AccessLog::record(std::string_view address, std::string_view method, std::string_view target,
                       int status, double milliseconds) {
  if (!_on) return;
  // Taken before anything is appended, so the owner is woken once per batch and not for each line.
  const bool was_empty = _buffer.empty();
  stamp();
  _buffer += _stamp;
  _buffer += " access ";
  _buffer += address.empty() ? std::string_view("-") : address;
  _buffer.push_back(' ');
  _buffer += method;
  _buffer.push_back(' ');
  append_path(_buffer, target);
  char tail[48];
  std::snprintf(tail, sizeof tail, " %d %.2fms\n", status, milliseconds);
  _buffer += tail;
  if (_buffer.size() >= FLUSH_BYTES) {
    flush();
  } else if (was_empty && _wake) {
    _wake();
  }
}

void AccessLog::flush() {
  if (_buffer.empty()) return;
  std::fwrite(_buffer.data(), 1, _buffer.size(), stderr);
  std::fflush(stderr);
  _buffer.clear();
}

}  // namespace drovik::server
