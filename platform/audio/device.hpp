#pragma once
#include <memory>
#include <string>

namespace drovik::audio {

namespace detail {
struct Backend;
}

// The sound output. Without an output device (a machine with no sound card, CI) it is silent:
// players and sounds still work as values, nothing is heard and nothing is reported.
class Device {
 public:
  enum class Mode { DEFAULT_OUTPUT, SILENT };

  explicit Device(Mode mode = Mode::DEFAULT_OUTPUT);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device();

  bool is_open() const;
  // The output's name; empty when silent.
  std::string name() const;

  // Shared with the players and sounds made on it, so the output closes after the last of them.
  const std::shared_ptr<detail::Backend>& backend() const { return _backend; }

 private:
  std::shared_ptr<detail::Backend> _backend;
};

// The program's device, opened on first use.
Device& device();

}  // namespace drovik::audio
