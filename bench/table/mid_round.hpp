/*
 * Builds the JSON and the link that the table benchmarks feed to a TableScreen. mid_round_state
 * assembles one fixed state from ids and score, and big_update wraps that state in an update
 * message padded with events. Each call returns a fresh value, so a benchmark may edit its copy
 * without touching the next.
 */
#pragma once
// A full mid-round table message, a 1 MiB one and a link that never connects, shared by the
// table benchmarks.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "client/services/net.hpp"
#include "client/services/net_transport.hpp"

namespace drovik::bench {

using boost::json::array;
using boost::json::object;

// Nothing leaves the process: the match request is never answered.
class SilentTransport : public drovik::NetTransport {
 public:
  // The callback is dropped without being called, so a requester sees neither a reply nor an
  // error.
  void request(drovik::net::HttpRequest, drovik::net::HttpCallback) override {}
  std::unique_ptr<drovik::TableSocket> connect(const std::string&, std::size_t) override {
    return nullptr;
  }
};

inline array ids(std::initializer_list<int> cards) {
  array out;
  for (int id : cards) out.push_back(id);
  return out;
}

// Only the total varies; the counts and parts are the same for each seat.
inline object score(int total) {
  return object{{"total", total},
                {"counts", object{{"gwang", 2}, {"yeol", 4}, {"tti", 3}, {"pi", 11}}},
                {"parts", object{{"pi", 1}, {"godori", 5}}}};
}

// Three seats deep into a round: a full floor, a full hand, many captured cards each.
inline object mid_round_state() {
  array seats;
  for (int i = 0; i < 3; ++i) {
    seats.push_back(object{{"name", "Seat " + std::to_string(i)},
                           {"avatar", i},
                           {"coins", 125000},
                           {"bot", i > 0},
                           {"auto", i == 2}});
  }
  const array captured = ids({0, 8, 4, 12, 16, 20, 1, 5, 9, 2, 3, 6, 7, 10, 11, 14, 15, 18, 41});
  // The hand has seven ids, matching the first entry of hands. BM_TypicalUpdate pops the last hand
  // card and adds 48 to the floor, so 48 must stay last in the hand.
  object view{{"turn", 0},
              {"dealer", 1},
              {"phase", "play"},
              {"floor", ids({13, 17, 21, 25, 29, 33, 37, 42, 46, 22, 23, 26})},
              {"hand", ids({24, 28, 32, 36, 40, 44, 48})},
              {"hands", ids({7, 6, 6})},
              {"pile", 12},
              {"go", ids({1, 0, 0})},
              {"shakes", ids({0, 1, 0})},
              {"bombs", ids({0, 0, 1})},
              {"passes", ids({1, 0, 0})},
              {"scores", array{score(5), score(3), score(1)}},
              {"captured", array{captured, captured, captured}},
              {"threshold", 3},
              {"mission", object{{"mult", 2}, {"cards", ids({8, 45})}}}};
  // One play for each id in the hand above, plus a flip: eight moves. Keep the two id lists in
  // step.
  array legal;
  for (int id : {24, 28, 32, 36, 40, 44, 48}) legal.push_back(object{{"t", "play"}, {"card", id}});
  legal.push_back(object{{"t", "flip"}});
  return object{{"you", 0},
                {"phase", "playing"},
                {"round", 7},
                {"mult", 2},
                {"room", object{{"id", "dv-rookie"}, {"name", "Rookie Table"}, {"stake", 100}}},
                {"seats", seats},
                {"view", view},
                {"legal", legal},
                {"deadline", 15000}};
}

// The mid-round state with events appended until the message is about 1 MiB.
inline std::string big_update() {
  array events;
  object message{{"t", "update"}, {"st", mid_round_state()}, {"ev", array()}};
  // The size is kept as a running sum because serializing the growing message on each pass would
  // be quadratic.
  std::size_t size = boost::json::serialize(message).size();
  int i = 0;
  while (size < (1u << 20)) {
    object event{{"e", "capture"}, {"seat", i % 3}, {"cards", ids({i % 48, (i + 1) % 48})}};
    // The extra byte is the comma between events. The first event has none, so the sum ends one
    // byte above the real length.
    size += boost::json::serialize(event).size() + 1;
    events.push_back(std::move(event));
    ++i;
  }
  // Replaces the empty list that was there for the first measurement.
  message["ev"] = std::move(events);
  return boost::json::serialize(message);
}

}  // namespace drovik::bench
