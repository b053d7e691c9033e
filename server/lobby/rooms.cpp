/*
 * Keeps the lobby's fixed table of rooms and looks rooms up by id with a plain scan from the top.
 * Both functions hand out read-only views into the same constant array, so the results are not
 * copies and need no freeing.
 */
#include "server/lobby/rooms.hpp"

#include <array>

namespace drovik::server {

namespace {

// The order of the rows is the order rooms() yields. Rows that leave out the last value get
// strong_bots = false.
const std::array<Room, 8> ROOMS = {{
    {"dv-rookie", "Rookie Table", 3, 100, 3000, false,
     "Three players, small stakes. Learn the ropes."},
    {"dv-pro", "Pro Table", 3, 1000, 30000, false, "Three players for those who know their months.",
     true},
    {"dv-master", "Master Table", 3, 10000, 300000, false, "Three players, big stakes, bold GOs.",
     true},
    {"dv-legend", "Legend Table", 3, 100000, 3000000, false,
     "Three players. Only legends sit here.", true},
    {"mg-rookie", "Matgo Rookie", 2, 100, 3000, false, "Head to head, small stakes."},
    {"mg-pro", "Matgo Pro", 2, 1000, 30000, false, "Head to head for seasoned players.", true},
    {"mg-master", "Matgo Master", 2, 10000, 300000, false, "Head to head, high stakes.", true},
    {"practice", "Practice", 3, 0, 0, true, "Play against bots. No coins change hands."},
}};

}  // namespace

std::span<const Room> rooms() {
  return ROOMS;
}

const Room* find_room(const std::string& id) {
  for (const Room& room : ROOMS) {
    if (room.id == id) return &room;
  }
  // An unknown id gives null, so callers must test the pointer before they read the room.
  return nullptr;
}

}  // namespace drovik::server
