#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <boost/json.hpp>

#include "client/selfplay/run_options.hpp"
#include "client/selfplay/shot_folder.hpp"
#include "platform/anim/task.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class Main;
class TableScreen;

// The self-play capture mode ("--autotest"): makes a fresh account through the onboarding
// screen, claims the daily login, tours every lobby screen and the rules, then plays rounds at a
// table with a fixed policy, saving numbered screenshots and printing progress lines. It only
// replaces the player's taps; the screens and the server are the real ones. It quits the app at
// the end. With "--host" it opens a friends' table instead, prints its code ("INVITE <code>")
// and starts it once a friend sits; with "--join=CODE" it plays at that friends' table. When
// the link to the table is lost for good it prints "TABLE_LOST <the message shown>", captures
// "table_lost" and ends the run as failed (fewer rounds than asked).
class SelfPlay : public gui::Control {
 public:
  // Play ends after this long even when fewer rounds were played.
  static constexpr double PLAY_LIMIT_SECONDS = 300.0;
  static constexpr double POLL_SECONDS = 0.25;
  // Below this many pile cards an own action is worth one "table_mid" capture.
  static constexpr int MID_PILE = 12;

  // Reads the options, makes the screenshot folder, resets the save record to a fresh one (so
  // every run makes a new account) and starts the run at the end of this frame.
  explicit SelfPlay(Main& main, ShotFolder shots = ShotFolder());
  const char* kind() const override { return "SelfPlay"; }

  const SelfPlayOptions& options() const { return _options; }
  int rounds_played() const { return _rounds_played; }

 private:
  anim::Task<> _run();
  anim::Task<> _tour();
  anim::Task<> _play();
  // One turn of the play loop; false when play must end (the table is gone).
  anim::Task<bool> _play_turn();
  anim::Task<> _round_result(boost::json::object result);
  anim::Task<> _act(TableScreen& table);
  // Captures `name` the first time only.
  anim::Task<> _first(std::string name);
  TableScreen* _table() const;
  // Resumes once a table screen is up (or after a while without one).
  anim::Task<> _until_table();
  // At a friends' table before its start: the host prints the code and starts once a friend is
  // seated and connected.
  void _host_friends(const TableScreen& table);

  Main& _main;
  ShotFolder _shots;
  SelfPlayOptions _options;
  int _rounds_played = 0;
  double _play_started = 0.0;
  std::set<std::string> _seen;
  // The round whose result was counted last. Known by its number, not by a phase seen between
  // results: a round that ends at its own deal goes from result to result between two polls.
  std::int64_t _result_round = -1;
  bool _left_table = false;
  bool _invite_printed = false;
  bool _start_sent = false;
};

}  // namespace drovik
