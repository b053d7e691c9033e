#pragma once
// Everything a table message brings is bounded here, where it enters the table screen, so that
// no part of the table (the redraw, the prompts, the animations, the result panel) ever sees a
// count, list, seat, number or text that the table cannot hold, whatever the server sent.
//
//   numbers   integers in any JSON form (-3E2 is -300), saturated into +-MAX_NUMBER, so a sum of
//             a record's entries always fits in 64 bits
//   texts     at most MAX_TEXT bytes (MAX_NOTICE for an error or kick message), cut on a UTF-8
//             character boundary; object keys the same
//   lists     at most DECK entries (no list of cards can be longer than the deck), records at
//             most MAX_KEYS keys; the event list is not cut, as events are played within a time
//             budget and the rest only applied
//   seats     a seat outside the table (`you`, `turn`, `dealer`, an event's seat, the winner)
//             reads as no seat (-1); per-seat lists hold at most one entry per seat
//   counts    cards in hands and pile, GO, shake, bomb and pass counts, kind counts: 0 to DECK
//   cards     ids from -1 (face down) up to the largest int; a pick or mission names two cards
//
// Missing fields stay missing and fields of another type stay as they are: the loose readers
// give them their defaults.

#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>

namespace drovik {

struct TableBounds {
  static constexpr std::size_t DECK = 51;
  static constexpr std::size_t MAX_KEYS = 64;
  static constexpr std::size_t MAX_TEXT = 96;
  static constexpr std::size_t MAX_NOTICE = 240;
  static constexpr std::int64_t MAX_NUMBER = 1'000'000'000'000'000;  // 10^15
  static constexpr std::size_t MAX_PICK = 2;

  // Bounds one received message in place for a table of `players` seats.
  static void apply(boost::json::object& message, int players);
};

}  // namespace drovik
