#pragma once
// The table's pauses and limits, in milliseconds at a time scale of 1. A smaller scale shortens
// every one of them so that scripted runs finish in seconds.

#include <cstdint>

namespace drovik::server {

struct TableTiming {
  double scale = 1.0;
  int64_t wait_ms = 10000;      // a waiting table seats bots after this
  int64_t turn_ms = 20000;      // a human's time for one move before the bot moves for them
  int64_t result_ms = 9000;     // from a result to the next deal
  int64_t bot_min_ms = 700;     // bots pause this long at least before a move ...
  int64_t bot_max_ms = 1500;    // ... and at most this long
  int64_t emote_gap_ms = 1000;  // a player's emotes are at least this far apart (not scaled)
  int64_t auto_gap_ms = 500;    // updates caused by "auto" toggles are this far apart (not scaled)
  // A deal waits at most this long for the client seeds of the seated humans (not scaled: it
  // is one message's trip, which no time scale shortens).
  int64_t seed_wait_ms = 2000;
  // A private table waits this long for its host to start it, then closes (not scaled: friends
  // need the real time to arrive).
  int64_t private_wait_ms = 15 * 60 * 1000;
  // For scripted runs and tests, whose client may lag far behind the wall clock: no clock moves
  // the round on for a human. A matched player's seat waits until they connect, their turn has
  // no time limit, and a result stays until every seated human is ready.
  bool wait_for_players = false;

  int64_t scaled(int64_t ms) const { return static_cast<int64_t>(static_cast<double>(ms) * scale); }
};

}  // namespace drovik::server
