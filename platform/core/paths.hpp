#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace drovik::core {

// The file that marks an installed resources folder as this program's.
inline constexpr std::string_view RESOURCE_MARKER = "drovik-resources";

// The packaged resources folder (holds data/ and assets/): $DROVIK_RESOURCES when set, else
// <exe dir>/../share/drovik when it holds RESOURCE_MARKER, else <exe dir>/resources when it
// exists, else the source tree's folder the build was made from.
std::string resource_dir();
// True when the resources are the installed ones beside the binary (not $DROVIK_RESOURCES nor the
// source tree): a folder the game reads from but never writes to.
bool resources_installed();
// The folder of the running program ("" when it cannot be told).
std::string program_dir();

// `rel` is a path inside the resources folder, e.g. "data/cards.json".
std::string resource_path(std::string_view rel);
bool resource_exists(std::string_view rel);
std::optional<std::string> read_resource(std::string_view rel);

// Where the player's saved data goes: $DROVIK_DATA_DIR, else $XDG_DATA_HOME/drovik, else
// ~/.local/share/drovik. Created when missing; failure to create is noticed by whoever writes.
std::string user_data_dir();

// Tells the platform that a file in the user data folder was written. In the browser the folder
// lives in memory and this copies it to the page's IndexedDB, so it survives a reload; elsewhere
// the file system already keeps it and nothing happens.
void user_data_written();

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

}  // namespace drovik::core
