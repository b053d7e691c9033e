/*
 * Proves at start-up that the needed files can be read, and words the refusal when one cannot. The
 * card catalogue is read first because its ids determine which card images to look for; the
 * combined list is then probed in order until one file fails.
 */
#include "client/startup/resources.hpp"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "client/services/ui_theme.hpp"
#include "platform/core/paths.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr const char* ICONS[] = {"coin",      "chest",      "lock",     "bot",     "nav_play",
                                 "nav_rooms", "nav_quests", "nav_rank", "nav_more"};
constexpr int AVATARS = 12;

// True when at least one byte of the file can be read (a folder or a file without read
// permission fails here).
bool readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char byte = 0;
  // An empty file fails as well, since there is no byte to read.
  return in && in.read(&byte, 1) && in.gcount() == 1;
}

std::string card_image(bool high, std::int64_t id) {
  char name[64];
  // Two digits are a minimum: id 7 gives "c07.png" or "h07.png", id 123 gives "c123.png". Even a
  // 19-digit id fits the buffer with room to spare.
  std::snprintf(name, sizeof name, "assets/cards/%c%02lld.png", high ? 'h' : 'c',
                static_cast<long long>(id));
  return name;
}

// Every file of the list, the card images after the catalogue names them.
std::vector<std::string> required_files(const boost::json::object& catalogue) {
  std::vector<std::string> files = {UiTheme::SMALL_FONT, UiTheme::BODY_FONT,
                                    "assets/cards/back.png", "assets/cards/hback.png"};
  for (const char* icon : ICONS) files.push_back(std::string("assets/ui/") + icon + ".png");
  for (int i = 0; i < AVATARS; ++i) {
    files.push_back("assets/ui/avatar_" + std::to_string(i) + ".png");
  }
  for (const boost::json::value& card : json::get_list(catalogue, "cards")) {
    const std::int64_t id = json::get_int(json::to_object(card), "id", -1);
    // Drops entries with a negative id, including the fallback -1, so they ask for no image.
    if (id < 0) continue;
    files.push_back(card_image(false, id));
    files.push_back(card_image(true, id));
  }
  return files;
}

}  // namespace

std::string check_resources() {
  const std::string folder = core::resource_dir();
  const auto problem = [&](std::string_view file, std::string_view what) {
    return "the game's resources in " + folder + " are incomplete: " + std::string(file) + " " +
           std::string(what) + " (DROVIK_RESOURCES names the folder that holds data/ and assets/)";
  };
  const std::optional<std::string> text = core::read_resource("data/cards.json");
  if (!text) return problem("data/cards.json", "is missing or unreadable");
  const std::optional<boost::json::object> catalogue = json::parse_object(*text);
  // An empty card list is refused here; otherwise the loop below would pass without looking at a
  // single card face.
  if (!catalogue || json::get_list(*catalogue, "cards").empty()) {
    return problem("data/cards.json", "holds no card catalogue");
  }
  for (const std::string& file : required_files(*catalogue)) {
    if (!readable(core::resource_path(file))) return problem(file, "is missing or unreadable");
  }
  return "";
}

}  // namespace drovik
