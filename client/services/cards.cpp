/*
 * Parses the card catalogue once, on construction, and answers lookups from it. Records stay as
 * JSON objects in file order, with an index from id to position. The getters go through info() and
 * read single fields with a fallback, so an unknown id yields defaults instead of an error. After
 * loading, only the texture cache still changes, filled as images are asked for.
 */
#include "client/services/cards.hpp"

#include <cstdio>

#include "client/services/service_slot.hpp"
#include "platform/core/paths.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

// Static, so info() can return a reference that stays valid after the call.
const boost::json::object& empty_record() {
  static const boost::json::object EMPTY;
  return EMPTY;
}

std::string kind_word(std::string_view kind) {
  if (kind == "gwang") return "Bright";
  if (kind == "yeol") return "Animal";
  if (kind == "tti") return "Ribbon";
  if (kind == "pi") return "Junk";
  return "";
}

}  // namespace

Cards::Cards() {
  _load(core::read_resource("data/cards.json").value_or(""));
}

Cards::Cards(std::string_view catalogue_text) {
  _load(catalogue_text);
}

Cards::~Cards() = default;

void Cards::_load(std::string_view text) {
  auto root = json::parse_object(text);
  if (!root) return;
  for (const auto& name : json::get_list(*root, "months")) _months.push_back(json::to_text(name));
  for (const auto& entry : json::get_list(*root, "cards")) {
    if (!entry.is_object()) continue;
    const auto& record = entry.get_object();
    // The size before the push is the position this record is about to take, so the two lines must
    // stay in this order. If an id occurs twice, lookups find the later record while both remain
    // in the list.
    _by_id[json::get_int(record, "id")] = _cards.size();
    _cards.push_back(record);
  }
}

const boost::json::object& Cards::info(int id) const {
  auto found = _by_id.find(id);
  return found == _by_id.end() ? empty_record() : _cards[found->second];
}

int Cards::month(int id) const {
  return json::get_int(info(id), "month");
}

std::string Cards::kind(int id) const {
  return json::get_text(info(id), "kind", "pi");
}

std::string Cards::group(int id, bool sake_as_pi) const {
  if (sake_as_pi && json::get_flag(info(id), "sake")) return "pi";
  return kind(id);
}

int Cards::pi_value(int id) const {
  const auto& record = info(id);
  // Only an explicit junk card counts; a record without a kind is worth nothing here.
  if (json::get_text(record, "kind") != "pi") return 0;
  return json::get_int(record, "pi", 1);
}

std::string Cards::month_name(int month) const {
  // Months count from 1, so month 1 reads _months[0]. A list shorter than 12 names also falls back
  // to "Bonus" instead of reading past its end.
  if (month < 1 || month > 12 || static_cast<std::size_t>(month) > _months.size()) return "Bonus";
  return _months[static_cast<std::size_t>(month - 1)];
}

std::string Cards::describe(int id) const {
  const auto& record = info(id);
  const std::string name = json::get_text(record, "name");
  const int pi = json::get_int(record, "pi", 1);
  if (json::get_flag(record, "bonus")) return name + " (+" + std::to_string(pi) + " junk)";
  std::string word = kind_word(json::get_text(record, "kind"));
  // A value of 2 or more replaces the kind word, whatever the kind was.
  if (pi >= 2) word = "Double junk";
  return name + " \u00b7 " + word + " \u00b7 " + month_name(month(id));
}

std::string Cards::texture_name(int id, bool high) {
  if (id < 0) return high ? "hback" : "back";
  char name[24];
  // Pads to two digits: id 7 gives "c07" or "h07", and id 123 gives "c123".
  std::snprintf(name, sizeof name, "%c%02d", high ? 'h' : 'c', id);
  return name;
}

gui::TexturePtr Cards::texture(int id, bool high) {
  const std::string name = texture_name(id, high);
  // Keyed by file name, so the normal and high images are cached apart and all negative ids share
  // one back image per size.
  auto found = _textures.find(name);
  if (found != _textures.end()) return found->second;
  auto image = gui::load_resource_texture("assets/cards/" + name + ".png");
  // A failed load is not remembered, so a later call can still succeed once a renderer exists.
  if (image) _textures.emplace(name, image);
  return image;
}

Cards& cards() {
  return ServiceSlot<Cards>::get();
}

}  // namespace drovik
