#include "client/services/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace drovik {
namespace {

namespace fs = std::filesystem;

constexpr const char* TEMP_PATTERN = "XXXXXX";  // what mkstemp fills in
constexpr std::size_t TEMP_TAIL = 6;
constexpr auto STALE_AFTER = std::chrono::minutes(1);  // a write takes milliseconds

std::string temp_prefix(const fs::path& target) {
  return "." + target.filename().string() + ".";
}

std::string folder_of(const fs::path& target) {
  const std::string folder = target.parent_path().string();
  return folder.empty() ? "." : folder;
}

// Writes all of `text` to `fd`, riding out short writes and interrupts.
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a finished rename survive a power cut; failure here loses nothing already written.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name mkstemp could have made from the pattern of `prefix`.
bool is_temporary_name(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + TEMP_TAIL || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

bool replace_file(const std::string& path, const std::string& text) {
  const fs::path target(path);
  const std::string folder = folder_of(target);
  std::string temp = (fs::path(folder) / (temp_prefix(target) + TEMP_PATTERN)).string();
  const int fd = ::mkstemp(temp.data());  // created readable by its owner only
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(folder);
  return true;
}

int remove_stale_temporaries(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = temp_prefix(target);
  const auto stale_before = fs::file_time_type::clock::now() - STALE_AFTER;
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(folder_of(target), error), end; !error && it != end;
       it.increment(error)) {
    const fs::directory_entry& entry = *it;
    if (!is_temporary_name(entry.path().filename().string(), prefix)) continue;
    // Never a folder, and a link is not followed: only files the write itself could have made.
    std::error_code skip;
    const fs::file_status status = fs::symlink_status(entry.path(), skip);
    if (skip || !fs::is_regular_file(status)) continue;
    const auto written = fs::last_write_time(entry.path(), skip);
    if (skip || written > stale_before) continue;
    if (fs::remove(entry.path(), skip)) ++removed;
  }
  return removed;
}

}  // namespace drovik
