/*
 * Supplies a sound backend that plays nothing: load wraps a path as the stream, a voice's start
 * reads that path back into the shared log, and effect_stems reduces the log to short names for
 * tests to compare.
 */
#include "tests/client/support/recording_sound.hpp"

#include "platform/core/paths.hpp"

namespace drovik::test {
namespace {

constexpr const char* EFFECTS = "assets/sfx/8bit/";

class RecordingVoice : public SfxChannel {
 public:
  explicit RecordingVoice(std::shared_ptr<SoundLog> log) : _log(std::move(log)) {}
  void start(const SfxStream& stream, bool loop, double volume_db, double) override {
    // The cast holds only for non-null streams made by this backend's load, which point to a
    // string.
    _log->starts.push_back({*static_cast<const std::string*>(stream.get()), loop, volume_db});
    _playing = true;
  }
  // A voice counts as playing until this call, even one that does not loop.
  void stop() override { _playing = false; }
  bool playing() const override { return _playing; }
  void set_volume_db(double) override {}

 private:
  std::shared_ptr<SoundLog> _log;
  bool _playing = false;
};

}  // namespace

std::vector<std::string> SoundLog::effect_stems() const {
  std::vector<std::string> stems;
  const std::string prefix = EFFECTS;
  for (const SoundStart& start : starts) {
    // Searching from position 0 only makes this a starts-with test; sounds from other folders are
    // skipped.
    if (start.path.rfind(prefix, 0) != 0) continue;
    std::string stem = start.path.substr(prefix.size());
    stems.push_back(stem.substr(0, stem.size() - 4));  // without ".ogg"
  }
  return stems;
}

SfxBackend recording_sfx_backend(std::shared_ptr<SoundLog> log) {
  SfxBackend backend;
  backend.make_channel = [log] { return std::make_unique<RecordingVoice>(log); };
  // The stream is the path itself, so the log can say what was played.
  backend.load = [](const std::string& path) -> SfxStream {
    if (!core::resource_exists(path)) return nullptr;
    return std::make_shared<const std::string>(path);
  };
  return backend;
}

}  // namespace drovik::test
