#pragma once
// A sound backend for screen tests: files exist when the packaged resource exists, and every voice
// start is written to a shared log instead of being played.

#include <memory>
#include <string>
#include <vector>

#include "client/services/sfx.hpp"

namespace drovik::test {

struct SoundStart {
  std::string path;  // e.g. "assets/sfx/8bit/select.ogg"
  bool loop = false;
  double volume_db = 0.0;
};

struct SoundLog {
  std::vector<SoundStart> starts;

  // The file stems of the effects started so far, in order ("select", "cancel", ...).
  std::vector<std::string> effect_stems() const;
  void clear() { starts.clear(); }
};

SfxBackend recording_sfx_backend(std::shared_ptr<SoundLog> log);

}  // namespace drovik::test
