#pragma once
// One line per answered request and per ended table connection, on standard error beside the
// server's other lines:
//   2026-12-30T16:20:00Z access 203.0.113.7 GET /api/me 200 0.41ms
// The path is written without its query (which may carry a secret) and with anything outside
// printable ASCII escaped, so a line stays one line. Lines are gathered and written in batches:
// at a few tens of thousands of requests a second, a write per line would cost more than the
// request.

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace drovik::server {

class AccessLog {
 public:
  // `wake` is called when a line arrives in an empty buffer; the owner then calls flush() soon,
  // so that no line waits long. A full buffer is written at once.
  AccessLog(bool on, std::function<void()> wake);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool on() const { return _on; }
  void record(std::string_view address, std::string_view method, std::string_view target,
              int status, double milliseconds);
  void flush();

 private:
  void stamp();

  bool _on;
  std::function<void()> _wake;
  std::string _buffer;
  std::time_t _stamped_second = -1;
  char _stamp[32] = {};
};

}  // namespace drovik::server
