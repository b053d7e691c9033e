#pragma once

#include <optional>
#include <string>

#include "platform/core/child_process.hpp"

namespace drovik {

// How the game finds a server when the player named none: the built-in address first, else its
// own server, started on a free port of this machine.
struct OwnServerPlan {
  std::string built_in;  // the address tried first
  std::string program;   // the server program to start when nothing answers there
  std::string database;  // the database it keeps the player's accounts in
  std::string log;       // where its output goes

  // The built-in address; the drovik-server beside the game (else the build's own); the
  // database and log in the per-user data folder.
  static OwnServerPlan for_this_user();
};

// The game's own server while it runs: started on a free port, stopped with this object.
class OwnServer {
 public:
  // Starts the plan's program; false (with `error`) when it could not be started.
  bool start(const OwnServerPlan& plan, std::string& error);
  // The address it listens on, once its log says so.
  std::optional<std::string> address();
  bool running() { return _process.running(); }

 private:
  core::ChildProcess _process;
  std::string _log;
};

}  // namespace drovik
