#pragma once

#include <boost/json/object.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gui/texture.hpp"

namespace drovik {

// The card catalogue: everything the client knows about a card, looked up by id. The server
// sends only ids; -1 is a face-down card, and an unknown id reads as an empty record.
class Cards {
 public:
  static constexpr int W = 30;  // card width at scale 1, canvas units
  static constexpr int H = 48;  // card height at scale 1

  // Loads data/cards.json from the resources; a missing or broken file leaves it empty.
  Cards();
  // Reads the catalogue from the given text (tests, tools).
  explicit Cards(std::string_view catalogue_text);
  ~Cards();
  Cards(const Cards&) = delete;
  Cards& operator=(const Cards&) = delete;

  const boost::json::object& info(int id) const;
  int month(int id) const;
  std::string kind(int id) const;
  // The capture group the card is shown in: the sake card counts as junk when asked to.
  std::string group(int id, bool sake_as_pi = false) const;
  // The junk value of a junk card; every other card, the sake card included, is worth 0.
  int pi_value(int id) const;
  std::string month_name(int month) const;
  // "name · kind word · month name", or "name (+n junk)" for a bonus card.
  std::string describe(int id) const;

  // The card's image, loaded on first use and cached for the life of the app.
  gui::TexturePtr texture(int id, bool high = false);
  // The image's file name under assets/cards/ without ".png": c07, h07, back, hback.
  static std::string texture_name(int id, bool high = false);

  // Every record in the order of the file.
  const std::vector<boost::json::object>& cards() const { return _cards; }
  const std::vector<std::string>& months() const { return _months; }

 private:
  void _load(std::string_view text);

  std::vector<boost::json::object> _cards;
  std::unordered_map<int, std::size_t> _by_id;
  std::vector<std::string> _months;
  std::map<std::string, gui::TexturePtr> _textures;
};

// The installed catalogue (start-up installs it; tests swap in their own).
Cards& cards();

}  // namespace drovik
