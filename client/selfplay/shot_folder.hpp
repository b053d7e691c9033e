#pragma once

#include <string>

#include "platform/anim/task.hpp"

namespace drovik {

// The numbered screenshots of a self-play run: "<folder>/NN_<name>.png", numbered in order of
// capture from 01 across the whole run.
class ShotFolder {
 public:
  // "tools/out/shots" inside the resources folder on disk; "shots" in the per-user data folder
  // for an installed game, or when the resources folder cannot be written.
  static std::string default_path();
  static std::string choose_path(const std::string& resources, bool installed,
                                 const std::string& user_data);

  explicit ShotFolder(std::string path = default_path());

  // Makes the folder with any missing parents; false (and a problem printed) when it cannot.
  bool make() const;
  const std::string& path() const { return _path; }
  int count() const { return _count; }

  // The file of capture `number` under `name`: "%s/%02d_%s.png".
  std::string file_for(int number, const std::string& name) const;

  // Waits two frames so everything up to now has been drawn, saves the frame as the next
  // numbered file and prints "SHOT <name>". A frame that cannot be saved still takes its number
  // (so later files keep their places) and is reported as a problem instead.
  anim::Task<> take(std::string name);

 private:
  std::string _path;
  int _count = 0;
};

}  // namespace drovik
