#pragma once
#include <string>

namespace drovik::audio::testing {

// A sine tone encoded as an Ogg Vorbis file in memory, for tests that need a real stream.
std::string encode_tone(int channels, int sample_rate, double seconds, double frequency = 440.0);

// A fresh folder under the system's temp dir, removed with its content at the end.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& path() const { return _path; }
  // Writes a file into the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string _path;
};

}  // namespace drovik::audio::testing
