/*
 * Chooses the folder for a run's screenshots, creates it and saves numbered frames into it. The
 * path is fixed at construction, and make has to create the folder before take can save there.
 * Each take advances the shared count, which gives the file its number, and then reports the
 * outcome through the output functions.
 */
#include "client/selfplay/shot_folder.hpp"

#include <unistd.h>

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
  return choose_path(core::resource_dir(), core::resources_installed(), core::user_data_dir());
}

std::string ShotFolder::choose_path(const std::string& resources, bool installed,
                                    const std::string& user_data) {
  namespace fs = std::filesystem;
  const fs::path beside = fs::path(resources) / "tools" / "out" / "shots";
  std::error_code error;
  // An installed game's share folder is never written to, even by a user who could.
  if (!installed) {
    // The folder must exist before its write access can be tested, so this creates it even if the
    // test then fails. An error here leads on to the user data folder.
    fs::create_directories(beside, error);
    if (!error && ::access(beside.c_str(), W_OK) == 0) return beside.string();
  }
  return (fs::path(user_data) / "shots").string();
}

ShotFolder::ShotFolder(std::string path) : _path(std::move(path)) {}

bool ShotFolder::make() const {
  std::error_code error;
  std::filesystem::create_directories(_path, error);
  if (error) print_problem("cannot make the screenshot folder " + _path + ": " + error.message());
  // Judged by the error code, since create_directories also returns false when the folder already
  // exists.
  return !error;
}

std::string ShotFolder::file_for(int number, const std::string& name) const {
  char prefix[16];
  // Capture 3 of "home" becomes 03_home.png; from 100 on the number simply grows to three digits.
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
