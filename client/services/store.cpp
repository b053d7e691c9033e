/*
 * Keeps the player's saved settings and the latest account snapshot. Construction lays the save
 * file over the defaults and hands the stored volumes to the sound service. A new snapshot copies
 * name and avatar into the saved data, writes the file and then signals the change; the remaining
 * queries read from the snapshot alone.
 */
#include "client/services/store.hpp"

#include <filesystem>

#include "client/services/save_file.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/sfx.hpp"
#include "platform/core/args.hpp"
#include "platform/core/paths.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

Store::Store(Sfx& sound)
    : Store(sound, (std::filesystem::path(core::user_data_dir()) / file_name_for_args()).string()) {
}

// The order matters: `data` holds the defaults before _load() lays stored values over them, and
// the volumes are read from the merged result.
Store::Store(Sfx& sound, std::string path) : data(defaults()), _path(std::move(path)) {
  remove_stale_temporaries(_path);
  _load();
  _apply_volumes(sound);
}

boost::json::object Store::defaults() {
  return boost::json::object{
      {"account", boost::json::object{}},
      {"name", ""},
      {"avatar", 0},
      {"sfx", 0.8},
      {"music", 0.5},
      {"last_room", ""},
      {"seen_rules", false},
      {"kind_marks", false},
  };
}

const char* Store::file_name_for_args() {
  return core::has_arg("--autotest") || core::has_arg("--scrolltest") ? TEST_FILE_NAME : FILE_NAME;
}

void Store::_load() {
  const std::optional<std::string> text = core::read_file(_path);
  if (!text) return;
  const std::optional<boost::json::object> stored = json::parse_object(*text);
  if (!stored) return;  // not an object: the defaults stand, the file waits for the next save
  // Merged by top-level key: a save without "kind_marks" keeps the default false, and keys unknown
  // to the defaults are kept and written back by save(). A nested object such as "account" is
  // replaced whole, not merged.
  for (const auto& [key, value] : *stored) data[key] = value;
}

void Store::_apply_volumes(Sfx& sound) {
  sound.sfx_volume = json::get_float(data, "sfx", 0.8);
  sound.set_music_volume(json::get_float(data, "music", 0.5));
}

bool Store::save() {
  // The data folder is reported as written only after the replacement succeeded; on failure `data`
  // keeps its values in memory.
  if (!replace_file(_path, json::write(data))) return false;
  core::user_data_written();
  return true;
}

// Replaces the snapshot whole, so sections absent from the new one are gone. Without a profile
// object nothing is saved, but `changed` still fires, last, when `me` and `data` are both up to
// date.
void Store::set_me(boost::json::object snapshot) {
  me = std::move(snapshot);
  if (const auto* found = me.if_contains("profile"); found && found->is_object()) {
    const boost::json::object& profile = found->get_object();
    // A field the profile lacks means the saved value: copying it must not wipe that.
    data["name"] = json::get_text(profile, "name", json::get_text(data, "name"));
    data["avatar"] = json::get_int(profile, "avatar", json::get_int(data, "avatar"));
    save();
  }
  changed.emit();
}

boost::json::object Store::profile() const {
  return json::get_object(me, "profile");
}

std::int64_t Store::coins() const {
  return json::get_int(profile(), "coins");
}

// Counts rewards ready to collect. With the login reward open, two finished daily quests of which
// one is claimed, and the bonus ready, the result is 1 + 1 + 1 = 3.
int Store::claimable() const {
  int count = 0;
  if (json::get_flag(json::get_object(me, "login"), "canClaim")) ++count;
  const boost::json::object& quests = json::get_object(me, "quests");
  for (const char* board : {"daily", "weekly"}) {
    for (const boost::json::value& entry : json::get_list(quests, board)) {
      const boost::json::object& quest = json::to_object(entry);
      if (!json::get_flag(quest, "claimed") &&
          json::get_int(quest, "progress") >= json::get_int(quest, "goal")) {
        ++count;
      }
    }
  }
  if (json::get_flag(json::get_object(quests, "bonus"), "ready")) ++count;
  return count;
}

Store& store() {
  return ServiceSlot<Store>::get();
}

}  // namespace drovik
