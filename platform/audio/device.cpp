#include "platform/audio/device.hpp"

#include <cstdio>

#include "platform/audio/backend.hpp"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace drovik::audio {

namespace {

// The sound libraries print their failure to find a sound card straight to stderr; the app must
// stay quiet on such machines, so their messages are dropped while the output opens.
class QuietStderr {
 public:
  QuietStderr() {
#ifndef __EMSCRIPTEN__
    std::fflush(stderr);
    _saved = dup(STDERR_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (_saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
#ifndef __EMSCRIPTEN__
    std::fflush(stderr);
    if (_saved >= 0) {
      dup2(_saved, STDERR_FILENO);
      close(_saved);
    }
#endif
  }

 private:
  [[maybe_unused]] int _saved = -1;  // the browser has no descriptors to swap
};

}  // namespace

namespace detail {

Backend::~Backend() {
  if (context) {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
}

}  // namespace detail

Device::Device(Mode mode) : _backend(std::make_shared<detail::Backend>()) {
  if (mode == Mode::SILENT) return;
  QuietStderr quiet;
  _backend->device = alcOpenDevice(nullptr);
  if (!_backend->device) return;
  _backend->context = alcCreateContext(_backend->device, nullptr);
  if (!_backend->context) {
    alcCloseDevice(_backend->device);
    _backend->device = nullptr;
    return;
  }
  _backend->use();
}

Device::~Device() = default;

bool Device::is_open() const {
  return _backend->open();
}

std::string Device::name() const {
  if (!_backend->open()) return {};
  const ALCchar* text = alcGetString(_backend->device, ALC_DEVICE_SPECIFIER);
  return text ? std::string(text) : std::string();
}

Device& device() {
  static Device shared;
  return shared;
}

}  // namespace drovik::audio
