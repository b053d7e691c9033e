/*
 * Builds one large JSON string and hands the same one to each caller in the process. The first
 * call of message() runs make_update, which fills a mostly fixed state object and then appends
 * random events until the target size is reached. The helpers draw from one generator passed by
 * reference, so adding, removing or reordering a draw changes the text after it. The constant seed
 * keeps the text the same from run to run, which keeps timings comparable.
 */
#pragma once
// A table update of about 1 MiB (the largest message the client accepts), shaped like the
// server's: the table state with seats, the player's view (hand, floor, captures, scores) and a
// long list of events. The same text for every parser the JSON benchmarks compare.
#include <boost/json.hpp>
#include <string>

#include "platform/core/random.hpp"

namespace drovik::bench {

using boost::json::array;
using boost::json::object;
using drovik::core::SeededRandom;

// Draws are independent, so a card can repeat within a list or across lists; the result has the
// shape of a hand, not a legal position.
inline array card_list(SeededRandom& rng, int count) {
  array list;
  for (int i = 0; i < count; ++i) list.emplace_back(rng.next_int(0, 49));
  return list;
}

inline object score_card(SeededRandom& rng) {
  object score;
  score["total"] = rng.next_int(0, 12);
  score["gwang"] = rng.next_int(0, 5);
  score["yeol"] = rng.next_int(0, 4);
  score["tti"] = rng.next_int(0, 3);
  score["pi"] = rng.next_int(0, 6);
  score["godori"] = rng.next_int(0, 1) == 1;
  score["nextMult"] = rng.next_int(1, 4);
  return score;
}

inline object table_event(SeededRandom& rng, int i) {
  static const char* const KINDS[] = {"play",  "flip",    "capture", "steal",
                                      "bonus", "special", "pass",    "go"};
  object event;
  const char* kind = KINDS[rng.next_int(0, 7)];
  event["e"] = kind;
  event["seat"] = rng.next_int(0, 2);
  event["card"] = rng.next_int(0, 49);
  // The conversion to std::string makes this compare the text; two char pointers would compare by
  // address.
  if (std::string(kind) == "capture") event["cards"] = card_list(rng, rng.next_int(2, 4));
  if (std::string(kind) == "steal") {
    event["from"] = rng.next_int(0, 2);
    event["to"] = rng.next_int(0, 2);
  }
  if (std::string(kind) == "special") {
    event["kind"] = "ppeok";
    event["pts"] = rng.next_int(1, 3);
  }
  if (std::string(kind) == "go") event["n"] = rng.next_int(1, 3);
  event["seq"] = i;
  return event;
}

inline std::string make_update(std::size_t target_bytes) {
  SeededRandom rng(2026);
  object state;
  state["you"] = 0;
  state["phase"] = "playing";
  state["round"] = 14;
  state["mult"] = 2;
  state["room"] = object{{"id", "r-1000"}, {"name", "Gold Room"}, {"stake", 1000}};
  array seats;
  const char* const NAMES[] = {"KIM", "Bot Hana", "Bot Duri"};
  for (int s = 0; s < 3; ++s) {
    // Seats get coins 125000, 128370 and 131740 and avatars 0, 4 and 8; only seat 0 is not a bot.
    seats.emplace_back(object{{"name", NAMES[s]},
                              {"avatar", s * 4},
                              {"coins", 125000 + s * 3370},
                              {"bot", s > 0},
                              {"online", true},
                              {"auto", false}});
  }
  state["seats"] = std::move(seats);
  object view;
  view["turn"] = 0;
  view["dealer"] = 2;
  view["phase"] = "play";
  view["floor"] = card_list(rng, 8);
  view["hand"] = card_list(rng, 7);
  view["hands"] = array{7, 6, 6};
  view["pile"] = 21;
  view["go"] = array{0, 1, 0};
  view["shakes"] = array{0, 0, 1};
  view["bombs"] = array{0, 0, 0};
  view["passes"] = array{0, 0, 0};
  // Items in a braced list are evaluated left to right, so the draws keep a fixed order, which
  // function arguments would not promise.
  view["scores"] = array{score_card(rng), score_card(rng), score_card(rng)};
  view["captured"] = array{card_list(rng, 9), card_list(rng, 12), card_list(rng, 5)};
  view["threshold"] = 3;
  view["mission"] = object{{"mult", 2}, {"cards", card_list(rng, 2)}, {"done", false}};
  state["view"] = std::move(view);
  array legal;
  for (int i = 0; i < 7; ++i) {
    legal.emplace_back(object{{"t", "play"}, {"card", rng.next_int(0, 49)}, {"canShake", i == 2}});
  }
  state["legal"] = std::move(legal);
  state["deadline"] = 15000;

  object update;
  update["t"] = "update";
  update["st"] = std::move(state);
  array events;
  // Sizes are added up event by event, with one byte for the comma, to avoid serializing the
  // growing update on every pass. The finished text is 7 bytes longer than this sum: the "ev" key
  // with its brackets and leading comma takes 8, and the last event has no comma. If the state
  // alone reaches the target, the event list stays empty.
  std::size_t size = boost::json::serialize(update).size();
  for (int i = 0; size < target_bytes; ++i) {
    events.emplace_back(table_event(rng, i));
    size += boost::json::serialize(events.back()).size() + 1;
  }
  update["ev"] = std::move(events);
  return boost::json::serialize(update);
}

inline const std::string& message() {
  // Built once, on the first call; callers fetch it before their timing loop so that this work is
  // not measured.
  static const std::string TEXT = make_update(1 << 20);
  return TEXT;
}

}  // namespace drovik::bench
