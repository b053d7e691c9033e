#pragma once
// Inside the audio folder only: the OpenAL handles behind a Device.
#include <AL/al.h>
#include <AL/alc.h>

namespace drovik::audio::detail {

struct Backend {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  bool open() const { return context != nullptr; }
  // Makes this output the current one before any AL call (there may be several in tests).
  bool use() const { return context && alcMakeContextCurrent(context) == ALC_TRUE; }
  ~Backend();
};

}  // namespace drovik::audio::detail
