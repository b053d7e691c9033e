#pragma once
// The rooms of the lobby, in the order the client lists them.

#include <cstdint>
#include <span>
#include <string>

namespace drovik::server {

struct Room {
  std::string id;
  std::string name;
  int mode = 3;       // players at a table
  int64_t stake = 0;  // coins per point; 0 moves no coins
  int64_t min = 0;    // the least balance allowed to sit
  bool bots_only = false;
  std::string desc;
  bool strong_bots = false;  // the searching bot sits here; the easy one otherwise
};

std::span<const Room> rooms();
const Room* find_room(const std::string& id);

}  // namespace drovik::server
