#include "client/selfplay/shot_folder.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "client/selfplay/output.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/app/app.hpp"
#include "platform/core/paths.hpp"

namespace drovik {

std::string ShotFolder::default_path() {
  return (std::filesystem::path(core::resource_dir()) / "tools" / "out" / "shots").string();
}

ShotFolder::ShotFolder(std::string path) : _path(std::move(path)) {}

bool ShotFolder::make() const {
  std::error_code error;
  std::filesystem::create_directories(_path, error);
  if (error) print_problem("cannot make the screenshot folder " + _path + ": " + error.message());
  return !error;
}

std::string ShotFolder::file_for(int number, const std::string& name) const {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", number);
  return _path + "/" + prefix + name + ".png";
}

anim::Task<> ShotFolder::take(std::string name) {
  co_await anim::next_frame();
  co_await anim::next_frame();
  ++_count;
  const std::string file = file_for(_count, name);
  std::string error = "no running app";
  app::App* running = app::App::current();
  if (running && running->capture(file, &error)) {
    print_line("SHOT " + name);
  } else {
    print_problem("cannot save the screenshot " + file + ": " + error);
  }
}

}  // namespace drovik
