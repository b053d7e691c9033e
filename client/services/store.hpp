#pragma once

#include <cstdint>
#include <string>

#include <boost/json.hpp>

#include "platform/core/signal.hpp"

namespace drovik {

class Sfx;

// The player state every screen shares: the local save record, kept in a JSON file in the
// per-user data folder, and the latest player snapshot from the server, kept in memory.
class Store {
 public:
  static constexpr const char* FILE_NAME = "drovik.json";
  // The scripted modes keep their own file so they never touch the player's save.
  static constexpr const char* TEST_FILE_NAME = "drovik_test.json";

  // Picks the file in the per-user data folder from the command line, clears the temporary
  // files that interrupted saves of it left behind, loads it and hands the saved volumes to
  // `sound`.
  explicit Store(Sfx& sound);
  // The same with an explicit save file (tests).
  Store(Sfx& sound, std::string path);

  // A fresh save record: account {}, name "", avatar 0, sfx 0.8, music 0.5, last_room "",
  // seen_rules false, kind_marks false, in that order.
  static boost::json::object defaults();
  // "drovik_test.json" under --autotest or --scrolltest, else "drovik.json".
  static const char* file_name_for_args();

  // The save record; callers change single keys and then call save().
  boost::json::object data;
  // The latest player snapshot exactly as the server sent it; empty until the first one.
  boost::json::object me;

  const std::string& path() const { return _path; }

  // Writes `data` whole. The old file stays intact until the new one is complete on disk; false
  // when it could not be written (the change then lives in memory for this run only).
  bool save();
  // Replaces the snapshot, copies the profile's name and avatar into the save record and raises
  // `changed`.
  void set_me(boost::json::object snapshot);

  // The snapshot's profile, or an empty object.
  boost::json::object profile() const;
  std::int64_t coins() const;
  // Rewards that can be collected now: the daily login, finished unclaimed quests, the bonus.
  int claimable() const;

  core::Signal<> changed;

 private:
  void _load();
  void _apply_volumes(Sfx& sound);

  std::string _path;
};

// The installed store.
Store& store();

}  // namespace drovik
